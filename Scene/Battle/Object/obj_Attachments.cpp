// What a battle object carries besides its picture, moved and drawn every drawn frame: a
// particle group that follows it, a 3-D model at its place (posed by the model's motion
// and its nodes' event timelines, which start particles at bones) and a textured decal on
// the floor below it. World positions turn into 3-D units with the camera's world scale.
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/event.h"
#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_task.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/det_math.h"
#include "engine/render/draw_commands.h"
#include "game/framework/effect_sprites.h"
#include "game/stage/bg_base.h"
#include "game/stage/stage_events.h"

namespace {

// One full turn in radians; Radians divides by 360 to get the share of one degree.
constexpr float kAttachmentTurnRadians = 6.2831855f;
// Flags word B bits of the three attachments; flags word A bits of the model draw.
constexpr uint32_t kParticleFollows = 1u << 0;
constexpr uint32_t kModelDrawn = 1u << 1;
constexpr uint32_t kDecalDrawn = 1u << 2;
// This bit and the next are read from behaviourFlags, while the three above are read from
// featureFlags. When both are set, DrawAttachedModel takes the special material branch.
constexpr uint32_t kModelSpecialMaterial = 1u << 11;
constexpr uint32_t kModelScreenSpace = 1u << 12;

constexpr uint32_t kModelShaderScreen = 19;
constexpr uint32_t kModelShaderSpecial = 51;
constexpr uint32_t kModelLayerDefault = 26;
constexpr uint32_t kSkeletonEventSlot = 19;
constexpr uint32_t kKeyParticle = 0;
constexpr uint32_t kBoneOffsetX = 4, kBoneOffsetY = 5, kBoneOffsetZ = 6;
constexpr uint32_t kEventValueMotionFile = 5;
constexpr uint32_t kEventValueFrame = 6;
// Marks an empty entry in a motion file's node maps; DrawAttachedModel skips such a pair and reads
// on.
constexpr uint32_t kNone = 0xFFFFFFFF;

// Turns thousandths of a degree into radians: 90000 is 90 degrees and gives about 1.5708.
float Radians(int32_t thousandths) { return float(thousandths) / 1000.0f * kAttachmentTurnRadians / 360.0f; }

// Null when the node has no script or one of another type, so callers must test the result. The
// node keeps ownership.
KS_CEventInstance* EventsOf(VX_CNodeInst* node) { return dynamic_cast<KS_CEventInstance*>(node->script.get()); }

// Starts the particle group a key names at its bone of skeleton m.
void StartKeyParticle(const KS_CEvent* event, VX_CModel* model, const VX_CNodeInst& node, uint32_t m,
                      const uint32_t key[4], const VX_Vector3& scale, const VX_Vector3& position) {
  const uint32_t* templateIndex = KS_EventBinding(event, kEventParticles, key[1]);
  uint32_t bone = key[2];
  if (bone > model->GetNodeCount(m)) bone = 0;
  // The caller gets here before its Reserve and UpdateNodeMatrices calls for this node, so the
  // lookup sees what the pool held before them. Without a matrix or a template no particle starts.
  const VX_Matrix* matrix = VX_MatrixPool::Get().GetMatrix(&node, bone);
  if (!templateIndex || !matrix) return;
  const VX_Vector4 offset{model->GetNodeFloat(kBoneOffsetX, m, bone) * scale.x,
                          model->GetNodeFloat(kBoneOffsetY, m, bone) * scale.y,
                          model->GetNodeFloat(kBoneOffsetZ, m, bone) * scale.z, 1.0f};
  const VX_Vector4 at = matrix->Billboard(offset);
  ParticleParam param;
  ParticleParam::Init(&param);
  param.templateIndex = *templateIndex;
  // The skeleton is posed from an identity root, so the bone's point is relative to the model and
  // the model's own position is added here.
  param.position = {at.x + position.x, at.y + position.y, at.z + position.z};
  param.mask = 1;
  param.layerFront = 7;  // the block's last two words
  param.camera = 29;
  VX_ParticleManager::Get().StartGroup(&param);
}

}  // namespace

// Hands the object's current placement, facing and alpha to its particle group. Answers 1 when it
// did so and 0 when the flag is off. The position stays in world units; unlike the model and the
// decal, no camera zoom is applied here.
uint32_t OBJ_CBase::UpdateAttachedParticle() {
  if (!(featureFlags & kParticleFollows)) return 0;
  VX_Vector3 position{float(GetWorldPosX()), float(GetWorldPosY()), float(GetWorldPosZ())};
  const VX_Vector3 rotation{0.0f, 0.0f, Radians(GetWorldRotation())};
  const VX_Vector3 scale{float(GetRootScaleX()) / 1000.0f, float(GetRootScaleY()) / 1000.0f,
                         float(GetRootScaleZ()) / 1000.0f};
  const uint32_t flags = GetRootFacing() == 0 ? 5u : 1u;
  const float alpha = float(mainColor.alpha) / 255.0f;
  // The block holds only pointers to the locals above, so they must stay in scope until the call
  // below returns.
  ParticleModify block;
  block.position = &position;
  block.rotation = &rotation;
  block.scale = &scale;
  block.flags = &flags;
  block.alpha = &alpha;
  ModifyParticleScaled(attachedParticle, &block);
  return 1;
}

// Steps each skeleton's event timeline, poses the skeleton, then issues one draw for the whole
// model. Every path answers 0, so the result does not tell whether anything was drawn.
uint32_t OBJ_CBase::DrawAttachedModel(uint32_t blend) {
  if (!(featureFlags & kModelDrawn)) return 0;
  VX_CModelInstance* instance = VX_ModelObjTable::Get().Get(attachedModelInstance);
  VX_CModel* model = VX_ModelTable::Get().Get(attachedModel);
  if (!instance || !model) return 0;
  const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  const uint32_t frame = actionFrame2;
  const int32_t shake = GetShakeOffset();
  const float k = camera->zoom;
  // The shake moves x only, and the sum is formed in 64 bits so that an extreme position cannot
  // overflow. With zoom 0.5, a world x of 200000 becomes 100 in the position below; a screen-space
  // model stays at the origin there and gets its place from the screen vector.
  const float worldX = float(int64_t(GetWorldPosX()) + shake), worldY = float(GetWorldPosY());
  const VX_Vector3 position = (behaviourFlags & kModelScreenSpace)
                                  ? VX_Vector3{0.0f, 0.0f, 0.0f}
                                  : VX_Vector3{worldX * k / 1000.0f, worldY * k / 1000.0f, 0.0f};
  const VX_Vector3 scale{float(GetRootScaleX()) / 1000.0f, float(GetRootScaleY()) / 1000.0f,
                         float(GetRootScaleZ()) / 1000.0f};
  const uint32_t facing = GetRootFacing();
  const float r = Radians(GetWorldRotation());
  // The angle changes sign with the facing: facing 1 keeps it, facing 0 negates it.
  const VX_Vector3 rotation{0.0f, 0.0f, facing == 1 ? r : -r};
  uint32_t modelFlags = facing == 0 ? 0x1000u : 0u;
  if (camera->viewFlags & 0x1)
    modelFlags |= 0x10;
  else if (camera->viewFlags & 0x2)
    modelFlags |= 0x20;

  for (uint32_t m = 0; m < model->GetSkeletonCount(); ++m) {
    VX_CNodeInst* node = instance->GetNodeInst(m);
    if (!node) continue;
    KS_CEventInstance* events = EventsOf(node);
    uint32_t nodeFrame = frame;
    if (events) {
      // The word was stored at the end of this loop: the frame the skeleton was last posed at,
      // which for a node with events is the timeline's own value. When it equals the action frame,
      // the timeline is not stepped and no particles start.
      if (node->word != frame) {
        for (uint32_t i = 0; i < events->GetSlotCount(); ++i) events->RunSubBlock(i);
        events->Update();
        const uint32_t* bound = model->GetItemBinding(model->GetNodeWord(kSkeletonEventSlot, m, 0));
        // An event bound to the skeleton takes precedence for the particle names; without one, the
        // instance's own event is used below.
        const auto* event = bound ? dynamic_cast<const KS_CEvent*>(VX_EventTable::Get().Get(*bound)) : nullptr;
        for (uint32_t i = 0; i < events->GetSlotCount(); ++i) {
          uint32_t key[4];
          // The key is filled by GetAttachment, so its result must be tested before key[0] is
          // read.
          if (events->GetAttachment(i, key) && key[0] == kKeyParticle)
            StartKeyParticle(event ? event : events->GetEvent(), model, *node, m, key, scale, position);
        }
        events->ClearAttachments();
      }
      // Read after the step above, so the timeline, not the action's frame counter, decides which
      // frame is posed.
      nodeFrame = uint32_t(events->GetInt(kEventValueFrame));
    }
    VX_MatrixPool::Get().Reserve(node, model->GetNodeCount(m));
    int32_t motionHandle = node->first;
    // A negative value means that the timeline names no motion file, and the node's own motion
    // stays in use.
    if (events && events->GetInt(kEventValueMotionFile) >= 0) {
      const uint32_t* fileIndex =
          KS_EventBinding(events->GetEvent(), kEventMotionFiles, uint32_t(events->GetInt(kEventValueMotionFile)));
      VX_CMotionFile* file = fileIndex ? VX_MotionFileTable::Get().Get(*fileIndex) : nullptr;
      const uint32_t* boneMotion = file ? file->GetBinding(0) : nullptr;
      if (boneMotion) motionHandle = int32_t(*boneMotion);
      // The two maps are read in parallel and end at the first index missing from either. Each
      // complete pair sets the motion of one material.
      for (uint32_t i = 0; file; ++i) {
        const uint32_t* materialMotion = file->GetNodeMap(kMapMaterialMotion, i);
        const uint32_t* material = file->GetNodeMap(kMapBoundFileMaterial, i);
        if (!materialMotion || !material) break;
        VX_CMaterialInst* target = *material != kNone ? instance->GetMaterialInst(*material) : nullptr;
        if (*materialMotion != kNone && target) target->first = int32_t(*materialMotion);
      }
    }
    // A negative handle, or a motion of another type, leaves this null, and the skeleton is
    // updated without a motion.
    auto* motion = motionHandle >= 0 ? dynamic_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(uint32_t(motionHandle)))
                                     : nullptr;
    instance->UpdateNodeMatrices(m, 0, nodeFrame, motion, VX_Matrix::Identity());
    node->word = nodeFrame;
  }

  uint32_t multiply = mainColor.GetColor();
  // This also changes multiply in place, so it must run before the draws that pass that colour.
  const uint32_t add = ComputeFlashColor(&multiply);
  const float z = float(camera->zoomPerMille) / 1000.0f;
  // World y points up and screen y down, hence the reversed subtraction. With zoomPerMille 2000,
  // leftEdge 40 and worldX 100000, x is 2 * 100 - 2 * 40 = 120.
  const VX_Vector4 screen{z * worldX / 1000.0f - z * float(camera->leftEdge),
                          z * float(camera->topEdge) - z * worldY / 1000.0f, 0.0f, 0.0f};
  const uint32_t layer = drawLayer == 0 ? kModelLayerDefault : ScriptLayerToDrawLayer(drawLayer);
  if (behaviourFlags & kModelSpecialMaterial) {
    const uint32_t shader = kModelShaderSpecial;
    // White comes first, then the five material colours in reverse order. The object's multiply
    // colour is not used in this branch; the flash still arrives through add.
    const uint32_t colours[6] = {0xFFFFFFFFu,     modelMaterial[4], modelMaterial[3],
                                 modelMaterial[2], modelMaterial[1], modelMaterial[0]};
    VX_Draw::Model(&attachedModel, &attachedModelInstance, &position, &scale, &rotation, &shader, frame, blend,
                   modelFlags, add, layer, layer, &screen, nullptr, nullptr, 6, colours, 0, nullptr);
  } else if (behaviourFlags & kModelScreenSpace) {
    const uint32_t shader = kModelShaderScreen;
    VX_Draw::Model(&attachedModel, &attachedModelInstance, &position, &scale, &rotation, &shader, frame, blend,
                   modelFlags, add, layer, layer, &screen, nullptr, nullptr, 1, &multiply, 0, nullptr);
  } else {
    VX_Draw::Model(&attachedModel, &attachedModelInstance, &position, &scale, &rotation, nullptr, frame, blend,
                   modelFlags, add, layer, layer, nullptr, nullptr, nullptr, 1, &multiply, 0, nullptr);
  }
  return 0;
}

// Draws the first texture of the decal's list at the object's place, tinted by its own colour and
// the stage's. Every path answers 0, and a missing list or texture draws nothing.
uint32_t OBJ_CBase::DrawFloorDecal() {
  if (!(featureFlags & kDecalDrawn)) return 0;
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(floorDecalTexture);
  VX_CTexture* texture = list ? list->GetTexture(0) : nullptr;
  if (!texture) return 0;
  const float k = BATTLE_CCamera::GetInstance()->zoom;
  const VX_Vector2 position{float(GetWorldPosX()) * k / 1000.0f, float(GetWorldPosY()) * k / 1000.0f};
  // The decal lies on the floor, so its height follows the z scale instead of y. A 256 pixel wide
  // texture at x scale 500 becomes 128 wide.
  const VX_Vector2 size{float(texture->GetWidth()) * float(GetRootScaleX()) / 1000.0f,
                        float(texture->GetHeight()) * float(GetRootScaleZ()) / 1000.0f};
  const BG_CBase* stage = BATTLE_CBGManager::GetInstance()->shownStage;
  // White is the neutral factor, so without a stage the object's own colour passes unchanged.
  const uint32_t stageColour = stage ? stage->colour : 0xFFFFFFFFu;
  const uint32_t own = mainColor.GetColor();
  float channels[4];  // a, r, g, b
  for (int c = 0; c < 4; ++c) {
    // The shifts run 24, 16, 8, 0, matching the a, r, g, b order of the array.
    const int shift = 24 - 8 * c;
    channels[c] = float((own >> shift) & 0xFF) / 255.0f * (float((stageColour >> shift) & 0xFF) / 255.0f);
  }
  if (stage && stage->IsWaterAt(GetWorldPosX()) == 1) {
    // Over water the decal fades to 30 percent alpha and loses half its red and green; blue is
    // kept, which tints it blue.
    channels[0] *= 0.3f;
    channels[1] *= 0.5f;
    channels[2] *= 0.5f;
  }
  uint32_t colour = 0;
  // Each channel is a product of factors from 0 to 1, so it fits its byte and the OR cannot spill
  // into a neighbour.
  for (int c = 0; c < 4; ++c) colour |= uint32_t(VX_FloatToInt(channels[c] * 255.0f)) << (24 - 8 * c);
  const VX_Vector2 uvA{0.0f, 0.0f}, uvB{1.0f, 1.0f};
  VX_DrawFloorDecal(&floorDecalTexture, 0, 1, colour, &position, &size, &uvA, &uvB, Radians(GetWorldRotation()));
  return 0;
}
