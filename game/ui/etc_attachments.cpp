// What a UI object can carry: a 3-D model with its motion (a slot of the 3-D handle pool,
// posed at the object's frame and drawn at its place; the event timelines of its nodes
// follow that frame and start their particle effects at the nodes), a particle effect
// that follows it and a text effect. Each is released with the object.
#include "Scene/Battle/battle_camera.h"
#include "engine/asset/event.h"
#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_task.h"
#include "engine/core/handle_pool.h"
#include "engine/core/mem_string.h"
#include "engine/render/draw_commands.h"
#include "game/framework/text_effect.h"
#include "game/stage/stage_events.h"
#include "game/ui/etc_camera_space.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kEffectOwned = 1;
constexpr uint32_t kEffectMask = 4;
constexpr uint32_t kModelFlags = 0x30000000;
constexpr uint32_t kModelMirrorFlags = 0x30001000;
constexpr uint32_t kMirrorX = 0x1000;
// The skeleton word naming the model's event slot and the kind of event attachment that
// starts a particle.
constexpr uint32_t kSkeletonEventSlot = 19;
constexpr uint32_t kParticleAttachment = 0;
// Node float ids of a bone's offset from its matrix.
constexpr uint32_t kBoneOffsetX = 4, kBoneOffsetY = 5, kBoneOffsetZ = 6;
// A node instance's frame word before the first pose after attaching.
constexpr uint32_t kNotPosed = 0xFFFFFFFF;

// The value stored under the name cut at its first ".", or -1.
int64_t FindLoaded(VX_HashTable* names, const char* name) {
  VX_String32 cut;
  cut.Assign(name);
  VX_CutExtension(cut.text);
  return names->FindValue(cut.c_str());
}

// The bone motion a loaded motion file was made with (its binding 0), -1 when none.
int32_t BoneMotionOf(uint32_t motionFile) {
  VX_CMotionFile* file = VX_MotionFileTable::Get().Get(motionFile);
  const uint32_t* binding = file ? file->GetBinding(0) : nullptr;
  const bool bone = binding && dynamic_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(*binding));
  return bone ? int32_t(*binding) : -1;
}

// The event file bound to a skeleton's event slot, null when it names none.
const KS_CEvent* EventOf(VX_CModel* model, uint32_t skeleton) {
  if (skeleton >= model->GetSkeletonCount()) return nullptr;
  const uint32_t* bound = model->GetItemBinding(model->GetNodeWord(kSkeletonEventSlot, skeleton, 0));
  const auto* event = bound ? dynamic_cast<const KS_CEvent*>(VX_EventTable::Get().Get(*bound)) : nullptr;
  return event && event->IsLoaded() ? event : nullptr;
}

KS_CEventInstance* EventsOf(VX_CNodeInst* node) { return dynamic_cast<KS_CEventInstance*>(node->script.get()); }

// Every node instance takes its skeleton's event file and the motion, and waits for its
// first pose.
void Bind(VX_CModelInstance* instance, VX_CModel* model, int32_t boneMotion) {
  for (uint32_t s = 0; VX_CNodeInst* node = instance->GetNodeInst(s); ++s) {
    if (KS_CEventInstance* events = EventsOf(node)) {
      events->SetEvent(EventOf(model, s));
      events->Reset();
    }
    node->first = node->second = boneMotion;
    node->word = kNotPosed;
  }
}

// Brings a node's event timeline to the frame: one step when it is the next frame,
// otherwise from the start to that frame, so that only that frame's events are queued.
void StepEvents(KS_CEventInstance* events, uint32_t lastFrame, uint32_t frame) {
  if (lastFrame == frame) return;
  if (lastFrame != kNotPosed && lastFrame + 1 == frame) {
    events->Update();
    return;
  }
  events->Reset();
  events->Restart(frame);
  events->Update();
}

// Starts the particle of an event attachment at its bone: the bone's offset through the
// bone's matrix and the model's placement gives the screen point, placed in the battle
// camera's world like the object's own effect.
void StartNodeParticle(const KS_CEvent& event, VX_CModel* model, const VX_CNodeInst& node, uint32_t skeleton,
                       const uint32_t attachment[4], const VX_Matrix& placement, uint32_t layer) {
  const uint32_t* templateIndex = KS_EventBinding(&event, kEventParticles, attachment[1]);
  uint32_t bone = attachment[2];
  if (bone >= model->GetNodeCount(skeleton)) bone = 0;
  const VX_Matrix* matrix = VX_MatrixPool::Get().GetMatrix(&node, bone);
  if (!templateIndex || !matrix) return;
  const VX_Vector4 offset{model->GetNodeFloat(kBoneOffsetX, skeleton, bone),
                          model->GetNodeFloat(kBoneOffsetY, skeleton, bone),
                          model->GetNodeFloat(kBoneOffsetZ, skeleton, bone), 1.0f};
  const VX_Vector4 screen = placement.Billboard(matrix->Billboard(offset));
  ParticleParam param;
  ParticleParam::Init(&param);
  param.templateIndex = *templateIndex;
  param.mask = kEffectMask;
  param.layerBack = param.layerFront = layer;
  param.position = etc::ScreenToBattle(screen.x, screen.y);
  VX_ParticleManager::Get().StartGroup(&param);
}

// Where the model draw puts model space: mirror, scale, rotation about z, then the place.
VX_Matrix ModelPlacement(uint32_t flags, const VX_Vector3& scale, const VX_Vector3& rotation, const VX_Vector3& at) {
  VX_Matrix m = flags & kMirrorX ? VX_Matrix::MirrorX() : VX_Matrix::Identity();
  m.Scale(scale.x, scale.y, scale.z, 1);
  m.RotateZ(rotation.z, 1);
  m.Translate(at.x, at.y, at.z, 1);
  return m;
}

}  // namespace

int GAME_CETCObjParam::AttachModel(const char* modelName, const char* motionName) {
  GAME_HandleListManager* handles = GAME_GetHandleListManager();
  GAME_CHandlePool* pool = handles->GetPool();
  const int32_t slot = pool->Alloc();
  if (slot < 0) return 0;
  const uint32_t* instanceIndex = pool->Get(uint32_t(slot));
  VX_CModelInstance* instance = instanceIndex ? VX_ModelObjTable::Get().Get(*instanceIndex) : nullptr;
  const int64_t model = FindLoaded(handles->GetModelNames(), modelName);
  VX_CModel* loaded = model >= 0 ? VX_ModelTable::Get().Get(uint32_t(model)) : nullptr;
  const int64_t motion = loaded && instance ? FindLoaded(handles->GetEffectNames(), motionName) : -1;
  if (motion < 0) {
    pool->Release(uint32_t(slot));
    return 0;
  }
  instance->SetModel(loaded);
  Bind(instance, loaded, BoneMotionOf(uint32_t(motion)));
  pool->MarkUsed(uint32_t(slot));
  // A second model replaces the first, whose slot would otherwise never return to the pool.
  DetachModel();
  modelIndex = uint32_t(model);
  modelInstance = *instanceIndex;
  modelHandle = uint32_t(slot);
  flags |= kModel;
  return 1;
}

void GAME_CETCObjParam::DetachModel() {
  if (!(flags & kModel)) return;
  GAME_GetHandleListManager()->GetPool()->Release(modelHandle);
  flags &= ~kModel;
}

void GAME_CETCObjParam::DrawModel() {
  VX_CModelInstance* instance = VX_ModelObjTable::Get().Get(modelInstance);
  VX_CModel* model = instance ? instance->GetModel() : nullptr;
  if (!model) return;
  VX_Vector2 origin;
  origin.Transform(world);
  const VX_Vector3 at{origin.x, origin.y, 0.0f};
  const VX_Vector3 size{scale.x, scale.y, 1.0f};
  const VX_Vector3 turn{0.0f, 0.0f, rotationZ * etc::kRadiansPerDegree};
  const uint32_t cameraFlags = BATTLE_CCamera::GetInstance()->viewFlags;
  uint32_t placement = mirror ? kModelMirrorFlags : kModelFlags;
  if (cameraFlags & 0x1)
    placement |= 0x10;
  else if (cameraFlags & 0x2)
    placement |= 0x20;
  const VX_Matrix modelToScreen = ModelPlacement(placement, size, turn, at);
  for (uint32_t skeleton = 0; skeleton < model->GetSkeletonCount(); ++skeleton) {
    VX_CNodeInst* node = instance->GetNodeInst(skeleton);
    if (!node) continue;
    KS_CEventInstance* events = EventsOf(node);
    if (events && events->GetEvent()) StepEvents(events, node->word, frameCount);
    node->word = frameCount;
    // Reservations last one frame: every pose reserves again.
    VX_MatrixPool::Get().Reserve(node, model->GetNodeCount(skeleton));
    auto* motion = node->first >= 0 ? dynamic_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(uint32_t(node->first)))
                                    : nullptr;
    instance->UpdateNodeMatrices(skeleton, 0, frameCount, motion, VX_Matrix::Identity());
    if (!events || !events->GetEvent()) continue;
    for (uint32_t i = 0; i < events->GetSlotCount(); ++i) {
      uint32_t attachment[4];
      if (events->GetAttachment(i, attachment) && attachment[0] == kParticleAttachment)
        StartNodeParticle(*events->GetEvent(), model, *node, skeleton, attachment, modelToScreen, renderLayer);
    }
    events->ClearAttachments();
  }
  const uint32_t tint = uint32_t(int32_t(alpha * 255.0f)) << 24 | (colour & 0xFFFFFF);
  VX_Draw::Model(&modelIndex, &modelInstance, &at, &size, &turn, nullptr, frameCount, blendMode, placement, addColour,
                 renderLayer, renderLayer, nullptr, nullptr, nullptr, 1, &tint, 0, nullptr);
}

int GAME_CETCObjParam::StartTextEffect() {
  uint32_t id = GAME_CTextEffect::kNoEffect;
  GAME_CTextEffect::Alloc(&id);
  if (id == GAME_CTextEffect::kNoEffect) return 0;
  textEffect = id;
  flags |= kTextEffect;
  return 1;
}

void GAME_CETCObjParam::StopTextEffect() {
  if (!(flags & kTextEffect)) return;
  GAME_CTextEffect::Stop(&textEffect);
  flags &= ~kTextEffect;
}

int GAME_CETCObjParam::StartEffect(const char* name) {
  if (flags & kParticle) return 0;
  ParticleParam param;
  ParticleParam::Init(&param);
  param.layerBack = param.layerFront = renderLayer;
  param.flags = kEffectOwned;
  param.mask = kEffectMask;
  uint32_t id = 0;
  param.idOut = &id;
  if (PlayParticleByNameScaled(&param, name)) {
    effectHandle = int32_t(id);
    flags |= kParticle;
  }
  return 1;
}

void GAME_CETCObjParam::StopEffect() {
  if (!(flags & kParticle)) return;
  VX_ParticleManager::Get().KillGroup(uint32_t(effectHandle));
  flags &= ~kParticle;
}
