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
#include "engine/asset/pooled_model.h"
#include "engine/core/handle_pool.h"
#include "engine/render/draw_commands.h"
#include "game/framework/text_effect.h"
#include "game/stage/stage_events.h"
#include "game/ui/etc_camera_space.h"
#include "game/ui/etc_command_values.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kEffectOwned = 1;
constexpr uint32_t kEffectMask = 4;
constexpr uint32_t kModelFlags = 0x30000000;
constexpr uint32_t kModelMirrorFlags = 0x30001000;
constexpr uint32_t kMirrorX = 0x1000;
// The kind of event attachment that starts a particle.
constexpr uint32_t kParticleAttachment = 0;
// Node float ids of a bone's offset from its matrix.
constexpr uint32_t kBoneOffsetX = 4, kBoneOffsetY = 5, kBoneOffsetZ = 6;
// A node instance's frame word before the first pose after attaching.
constexpr uint32_t kNotPosed = 0xFFFFFFFF;

KS_CEventInstance* EventsOf(VX_CNodeInst* node) { return dynamic_cast<KS_CEventInstance*>(node->script.get()); }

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
  VX_PooledModel set;
  if (!VX_SetUpPooledModel(modelName, motionName, &set)) return 0;
  // A second model replaces the first, whose slot would otherwise never return to the pool.
  DetachModel();
  modelIndex = set.model;
  modelInstance = set.instance;
  modelHandle = set.slot;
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
  const uint32_t tint = uint32_t(etc::AlphaToByte(alpha)) << 24 | (colour & 0xFFFFFF);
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
