// What a UI object can carry: a 3-D model with its motion (a slot of the 3-D handle pool,
// posed at the object's frame and drawn at its place), a particle effect that follows it
// and a text effect. Each is released with the object.
#include "Scene/Battle/battle_camera.h"
#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_task.h"
#include "engine/core/handle_pool.h"
#include "engine/core/mem_string.h"
#include "engine/render/draw_commands.h"
#include "game/framework/text_effect.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kEffectOwned = 1;
constexpr uint32_t kEffectMask = 4;
constexpr uint32_t kModelFlags = 0x30000000;
constexpr uint32_t kModelMirrorFlags = 0x30001000;
// More than the 3-D handle pool's 100 slots.
constexpr uint32_t kHandleSlots = 256;

// The motion file each handle-pool slot's model instance is bound to.
uint32_t* SlotMotions() {
  static uint32_t motions[kHandleSlots] = {};
  return motions;
}

// The value stored under the name cut at its first ".", or -1.
int64_t FindLoaded(VX_HashTable* names, const char* name) {
  VX_String32 cut;
  cut.Assign(name);
  VX_CutExtension(cut.text);
  return names->FindValue(cut.c_str());
}

// The bone motion of a loaded motion file (made with it when it was loaded), or null.
VX_CBoneMotion* BoneMotionOf(uint32_t motionFile) {
  VX_CMotionFile* file = VX_MotionFileTable::Get().Get(motionFile);
  const uint32_t* binding = file ? file->GetBinding(0) : nullptr;
  return binding ? dynamic_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(*binding)) : nullptr;
}

}  // namespace

int GAME_CETCObjParam::AttachModel(const char* modelName, const char* motionName) {
  GAME_HandleListManager* handles = GAME_GetHandleListManager();
  GAME_CHandlePool* pool = handles->GetPool();
  const int32_t slot = pool->Alloc();
  if (slot < 0) return 0;
  // A slot that is only found, never marked, goes back to the pool by itself.
  const int64_t model = FindLoaded(handles->GetModelNames(), modelName);
  const uint32_t* instanceIndex = pool->Get(uint32_t(slot));
  VX_CModelInstance* instance = instanceIndex ? VX_ModelObjTable::Get().Get(*instanceIndex) : nullptr;
  if (model < 0 || !instance || !instance->SetModel(VX_ModelTable::Get().Get(uint32_t(model)))) return 0;
  const int64_t motion = FindLoaded(handles->GetEffectNames(), motionName);
  if (motion < 0 || uint32_t(slot) >= kHandleSlots) return 0;
  SlotMotions()[slot] = uint32_t(motion);
  pool->MarkUsed(uint32_t(slot));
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
  VX_CBoneMotion* motion = modelHandle < kHandleSlots ? BoneMotionOf(SlotMotions()[modelHandle]) : nullptr;
  for (uint32_t skeleton = 0; skeleton < model->GetSkeletonCount(); ++skeleton) {
    VX_CNodeInst* node = instance->GetNodeInst(skeleton);
    if (!node) continue;
    if (node->firstMatrix == VX_MatrixPool::kNone) VX_MatrixPool::Get().Reserve(node, model->GetNodeCount(skeleton));
    instance->UpdateNodeMatrices(skeleton, 0, frameCount, motion, VX_Matrix::Identity());
  }
  VX_Vector2 origin;
  origin.Transform(world);
  const VX_Vector3 at{origin.x, origin.y, 0.0f};
  const VX_Vector3 size{scale.x, scale.y, 1.0f};
  const VX_Vector3 turn{0.0f, 0.0f, rotationZ};
  const uint32_t cameraFlags = BATTLE_CCamera::GetInstance()->modeFlags;
  uint32_t placement = mirror ? kModelMirrorFlags : kModelFlags;
  if (cameraFlags & 0x1)
    placement |= 0x10;
  else if (cameraFlags & 0x2)
    placement |= 0x20;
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
