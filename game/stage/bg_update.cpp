// The active stage's frame: its clock, the ambient volume from the camera position, the
// node event scripts (conditions on the fighters and the camera, particle and sound
// actions), the node motions, the model draw with its shadow settings and the glow
// post-effect over the screen. Allocates nothing.
#include <algorithm>
#include <cmath>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/camera.h"
#include "engine/asset/event_instance.h"
#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
#include "engine/core/class_generator.h"
#include "engine/core/det_math.h"
#include "engine/render/draw_commands.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "game/framework/game_work.h"
#include "game/framework/sound_routing.h"
#include "game/stage/bg_base.h"
#include "game/stage/bg_services.h"
#include "game/stage/stage_events.h"

namespace {

constexpr uint32_t kAmbienceChannelEntry = 22;
constexpr uint32_t kEventSoundKind = 7;
// A mode number compared with an event sound's third value, not a volume. A sound with this mode
// has its volume scaled by the ambient volume.
constexpr uint32_t kAmbientRelativeVolume = 12;
constexpr uint32_t kFirst = 0x1000000, kLast = 0x2000000;
// Event conditions and actions.
enum : uint32_t { kFighterInside = 5, kFightersOutside = 6, kShakeStarted = 7, kFlagSet = 8, kFlagClear = 9 };
enum : uint32_t { kParticleAction = 0, kSoundAction = 1 };
// The model's shadow: engine shader 3 with the shadow map (post-effect target 0) as its
// shadow-map texture, on every mesh not marked.
constexpr uint32_t kShadowShader = 3;
constexpr uint32_t kShadowMapStage = 14;
// Glow: post-effect targets and shader kinds.
constexpr uint32_t kGlowSource = 4, kGlowWork = 6;
constexpr uint32_t kPickLuminance = 42, kBlurX = 43, kBlurY = 44, kComposeOne = 45, kComposeTwo = 50;
constexpr uint32_t kDiffuseStage = 1, kPaletteStage = 12;
// Size of the quads that pick and blur the glow. The result is then stretched over 1280 by 768, so
// the blur works on far fewer pixels than the screen has.
constexpr float kGlowWidth = 512.0f, kGlowHeight = 256.0f;

// The texture list of a post-effect target; 0 when the renderer has none.
uint32_t PostEffectList(uint32_t target) {
  // A missing generator or renderer also gives 0, so callers pass the result on without a check of
  // their own.
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CRenderer* renderer = generator ? generator->GetRenderer() : nullptr;
  const uint32_t* list = renderer ? renderer->GetPostEffectTarget(target) : nullptr;
  return list ? *list : 0;
}

// The ambient volume (0 to 100) at the battle camera's centre from a volume grid.
uint32_t GridVolume(const uint8_t* grid) {
  // A stage without a grid plays its ambience at the full 100 wherever the camera is.
  if (!grid) return 100;
  const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  // The clamps keep x in 0 to 2560 and y in 0 to 1536 after the shift, which is exactly the span
  // of 6 columns and 4 rows of points 512 pixels apart.
  const int32_t x = std::clamp(camera->x, -1280, 1280) + 1280, y = std::clamp(camera->y, 0, 1536);
  const int32_t c = x / 512, r = y / 512;
  const float fx = float(x % 512) / 512.0f, fy = float(y % 512) / 512.0f;
  // Rows are stored highest first, hence 3 - row. The bytes 0 to 255 become 0 to 1.
  auto g = [grid](int32_t column, int32_t row) { return float(grid[(3 - row) * 6 + column]) / 255.0f; };
  // Bilinear blend of the four points around the camera. A camera x of -1024 becomes 256, so c is
  // 0 and fx is 0.5, and columns 0 and 1 count half each.
  float value = g(c, r) * (1 - fx) * (1 - fy);
  // The tests on fx and fy also keep the reads in bounds. At the right edge x is 2560, so c is 5
  // and fx is 0, and column 6, which does not exist, is not read. The top row is guarded by fy in
  // the same way.
  if (fx > 0) value += g(c + 1, r) * fx * (1 - fy);
  if (fy > 0) value += g(c, r + 1) * fy * (1 - fx);
  if (fx > 0 && fy > 0) value += g(c + 1, r + 1) * fx * fy;
  return uint32_t(VX_FloatToInt(value * 100.0f));
}

// The left edge is excluded and the right one included, so zones that share an edge do not both
// claim a fighter standing on it. There is no lower limit on y. A fighter without a position
// counts as not inside.
bool FighterInside(BG_CBattleView* view, uint32_t side, int64_t left, int64_t right, int64_t top, bool topInclusive) {
  int32_t x = 0, y = 0;
  if (!view->GetFighterPosition(side, &x, &y)) return false;
  return x > left && x <= right && (topInclusive ? y <= top : y < top);
}

bool ConditionHolds(const KS_CEventInstance& events, const uint32_t args[4]) {
  // The script's limits are in units of 1000 position steps: 200 means x = 200000. The 64-bit type
  // keeps the products below from overflowing for any 32-bit argument.
  const int64_t a = int32_t(args[1]), b = int32_t(args[2]), c = int32_t(args[3]);
  BG_CBattleView* view = BG_GetBattleView();
  switch (args[0]) {
    case kFighterInside:
      // One fighter inside is enough, and a fighter exactly at the top height counts as inside.
      return FighterInside(view, 0, a * 1000, b * 1000, c * 1000, true) ||
             FighterInside(view, 1, a * 1000, b * 1000, c * 1000, true);
    case kFightersOutside:
      // Both fighters must be out, and the top height itself counts as out here. This also holds
      // when neither fighter has a position.
      return !FighterInside(view, 0, a * 1000, b * 1000, c * 1000, false) &&
             !FighterInside(view, 1, a * 1000, b * 1000, c * 1000, false);
    case kShakeStarted:
      return (BATTLE_CCamera::GetInstance()->flags & BATTLE_CCamera::kShakeStarted) != 0;
    case kFlagSet:
    case kFlagClear: {
      // Integer 7 of the script is a set of 32 flags. The range test keeps the shift defined; an
      // index of 32 or more reads as a clear flag, so kFlagClear holds for it.
      const bool set = args[1] < 32 && (uint32_t(events.GetInt(7)) >> args[1] & 1);
      return args[0] == kFlagSet ? set : !set;
    }
    default:
      return false;
  }
}

void RunConditions(KS_CEventInstance* events) {
  for (uint32_t i = 0; i < events->GetSlotCount(); ++i) {
    uint32_t args[4];
    if (events->GetSubBlockArgs(i, args) && ConditionHolds(*events, args)) events->RunSubBlock(i);
  }
}

// Variants 2, 4 and 5 have a mask bit each; the remaining variants, the normal stage 0 among them,
// share 0x10000.
uint32_t ParticleMask(uint32_t variant) {
  switch (variant) {
    case 2:
      return 0x40000;
    case 4:
      return 0x80000;
    case 5:
      return 0x100000;
    default:
      return 0x10000;
  }
}

// A full-target quad of shader kind `shader` sampling the lists in order.
void PostEffectQuad(uint32_t shader, uint32_t layer, float width, float height, const uint32_t* lists, uint32_t count,
                    const VX_Vector4& exPosition, const VX_Matrix* world, uint32_t colour, uint32_t blend, uint32_t flags) {
  // Two entries here limit a quad to two source lists: the first goes to the diffuse stage, the
  // second to the palette stage. A larger count would read past both tables.
  static const uint32_t kTypes[2] = {kDiffuseStage, kPaletteStage};
  static const uint32_t kIndices[2] = {0, 0};
  VX_MultiTexSpriteParam q;
  // This points at the function's own parameter, so the block must not be kept after the return.
  q.shader = &shader;
  q.color = colour;
  q.blendMode = blend;
  q.flags = flags;
  q.layer = layer;
  q.corners[0] = {0, 0}, q.corners[1] = {width, 0}, q.corners[2] = {0, height}, q.corners[3] = {width, height};
  q.uv0[0] = {0, 0}, q.uv0[1] = {1, 0}, q.uv0[2] = {0, -1}, q.uv0[3] = {1, -1};
  q.exPosition = exPosition;
  q.exScale = {1, 1, 1, 1};
  q.stageCount = count;
  q.listIds = lists;
  q.textureIndices = kIndices;
  q.stageTypes = kTypes;
  q.world = world;
  VX_Draw::Command100D(&q);
}

}  // namespace

uint32_t BG_CBase::Update() {
  if (!active || !record) return 0;
  const BATTLE_CBGManager* manager = BATTLE_CBGManager::GetInstance();
  const bool halted = !animateWhileBusy && BG_GetBattleView()->IsBattleHalted();
  // The manager's freeze flag stops variant 0 alone; the other variants run on under it. A halted
  // battle stops whichever variant lacks animateWhileBusy.
  const bool frozen = variant == 0 && (manager->flags & BATTLE_CBGManager::kFlagEffectsFrozen);
  // A stopped stage skips its clock, ambience, scripts and motions, but the drawing below still
  // runs, so the picture stays on screen.
  if (!halted && !frozen) {
    ++frameCount;
    ambientVolume = GridVolume(GetVolumeGrid());
    uint32_t list = 0;
    // The volume is read back through the virtual GetAmbientVolume, so a stage class can replace
    // the grid's value. Dividing by 0.75 makes 75 come out as 100 and 100 as about 133.
    if (GetSoundRoutingEntry(GetSoundRouting(), &list, kAmbienceChannelEntry))
      BG_GetEffects()->SetListVolume(uint32_t(VX_FloatToInt(float(GetAmbientVolume()) / 0.75f)), &list);
    AnimateNodes();
  }
  DrawModel();
  OnAfterDraw();
  DrawGlow();
  return 0;
}

void BG_CBase::AnimateNodes() {
  VX_CModelInstance* instance = VX_ModelObjTable::Get().Get(modelInstanceHandle);
  VX_CModel* model = instance ? instance->GetModel() : nullptr;
  if (!model) return;
  for (uint32_t s = 0; VX_CNodeInst* node = instance->GetNodeInst(s); ++s) {
    // The cast gives null for a node with no script or one of another kind; such a node simply
    // follows the stage's frameCount.
    auto* events = dynamic_cast<KS_CEventInstance*>(node->script.get());
    uint32_t frame = frameCount;
    if (events) {
      // Conditions come first, so a sub-block they start is already running when Update advances
      // the script. The actions are read after that.
      RunConditions(events);
      events->Update();
      for (uint32_t i = 0; i < events->GetSlotCount(); ++i) {
        uint32_t action[4];
        if (!events->GetAttachment(i, action)) continue;
        if (action[0] == kParticleAction) StartEventParticle(*events, *model, *node, s, action[1], action[2]);
        if (action[0] == kSoundAction) PlayEventSound(*events, action[1], action[2], action[3]);
      }
      // Clearing once the actions are handled keeps the same particle or sound from being started
      // again on the next frame.
      events->ClearAttachments();
      // A scripted node takes its motion frame from the script, so it can hold, jump or loop
      // independently of the stage clock.
      frame = uint32_t(events->GetInt(6));
    }
    const uint32_t bones = model->GetNodeCount(s);
    VX_MatrixPool::Get().Reserve(node, bones);
    if (node->firstMatrix == VX_MatrixPool::kNone) continue;  // the pool is full this frame
    VX_CBoneMotion* motion = ChooseNodeMotion(instance, node, events);
    instance->UpdateNodeMatrices(s, 0, frame, motion, VX_Matrix::Identity());
    node->word = frame;
  }
}

void BG_CBase::StartEventParticle(const KS_CEventInstance& events, VX_CModel& model, const VX_CNodeInst& node,
                                  uint32_t skeleton, uint32_t particle, uint32_t bone) {
  const uint32_t* id = KS_EventBinding(events.GetEvent(), kEventParticles, particle);
  if (!id) return;
  // An unknown bone falls back to bone 0 instead of dropping the effect.
  if (bone >= model.GetNodeCount(skeleton)) bone = 0;
  VX_Vector4 at = {model.GetNodeFloat(4, skeleton, bone), model.GetNodeFloat(5, skeleton, bone),
                   model.GetNodeFloat(6, skeleton, bone), 1.0f};
  // Without a matrix in the pool the bone's position from the model is used untransformed.
  // AnimateNodes calls this before it reserves the node's matrices for the frame.
  if (const VX_Matrix* matrix = VX_MatrixPool::Get().GetMatrix(&node, bone)) at = matrix->Billboard(at);
  ParticleParam p;
  ParticleParam::Init(&p);
  p.templateIndex = *id;
  p.mask = ParticleMask(variant);
  p.layerBack = 7;
  p.layerFront = 29;
  p.position = {at.x, at.y, at.z};
  BG_GetEffects()->StartParticleGroup(&p);
}

void BG_CBase::PlayEventSound(const KS_CEventInstance& events, uint32_t sound, uint32_t volume, uint32_t mode) {
  const char* name = KS_EventRecordName(events.GetEvent(), kEventSounds, sound);
  if (!name) return;
  VX_String32 cue;
  cue.Assign(name);
  uint32_t list = 0, player = 0;
  // The cue has to start before its volume is set, because this call supplies the list and player
  // that SetPlayerVolume needs.
  if (!BG_GetEffects()->PlaySoundCue(kSoundOwnerSystem, kEventSoundKind, cue.text, &list, &player)) return;
  // Volume 80 with an ambient volume of 50 gives 40. If a round call is playing, the next step
  // cuts that to a quarter, 10.
  if (mode == kAmbientRelativeVolume) volume = uint32_t(VX_FloatToInt(double(volume) / 100.0 * GetAmbientVolume()));
  if (BG_GetBattleView()->IsRoundCallPlaying()) volume = uint32_t(VX_FloatToInt(double(volume) * 0.25));
  BG_GetEffects()->SetPlayerVolume(volume, &list, &player);
}

// Besides choosing the bone motion, this rewrites the motions of the model's materials when the
// script selects a file. It can return null, which the caller passes on to UpdateNodeMatrices.
VX_CBoneMotion* BG_CBase::ChooseNodeMotion(VX_CModelInstance* instance, VX_CNodeInst* node, const KS_CEventInstance* events) {
  const int32_t selected = events ? events->GetInt(5) : -1;
  const uint32_t* fileHandle = selected >= 0 ? KS_EventBinding(events->GetEvent(), kEventMotionFiles, uint32_t(selected)) : nullptr;
  VX_CMotionFile* file = fileHandle ? VX_MotionFileTable::Get().Get(*fileHandle) : nullptr;
  // No script, a negative selection or a file that cannot be found falls back to the motion stored
  // in the node; a negative first means it has none.
  if (!file) return node->first >= 0 ? dynamic_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(uint32_t(node->first))) : nullptr;
  // The file's material motions take over the model materials they are bound to.
  for (uint32_t m = 0; VX_CMaterialInst* material = instance->GetMaterialInst(m); ++m) {
    const uint32_t* bound = file->GetNodeMap(kMapBoundFileMaterial, m);
    const uint32_t* motion = bound && *bound != kNoHandle ? file->GetNodeMap(kMapMaterialMotion, *bound) : nullptr;
    if (motion && *motion != kNoHandle) material->first = int32_t(*motion);
  }
  // Once a file is found there is no return to the node's own motion: a file without a bone motion
  // yields null.
  const uint32_t* bones = file->GetBinding(0);
  return bones ? dynamic_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(*bones)) : nullptr;
}

void BG_CBase::DrawModel() {
  if (clearMode == 0) {
    VX_Draw::Command(0, 0.0f, kLast, 0);
    VX_Draw::Command1013(0, 0.0f, kLast);
  } else {
    VX_Draw::Command1014And1015(0, 0.0f, 0);
    VX_Draw::Command1012(0, 0.0f, kFirst, 0);
  }
  const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  const float zoom = camera->zoom;
  VX_Vector3 shade;
  VX_Vector2 offset;
  GetShadeVector(&shade);
  GetShadeOffset(&offset);
  const VX_Vector4 a = {shade.x, shade.y, shade.z, GetShadeLevel()};
  const VX_Vector4 b = {4096.0f * zoom, 3072.0f * zoom, offset.x, offset.y + 66.666664f};

  // Work on a copy: adding the camera's eye to position itself would pile up frame after frame.
  VX_Vector3 translation = position;
  const VX_Vector3 scale = {1, 1, 1}, rotation = {0, 0, 0};
  if (const VX_CCamera* view = camera->GetEngineCamera()) {
    if (followCameraX) translation.x += view->eye.x;
    if (followCameraY) translation.y += view->eye.y;
  }
  const uint32_t tint = GetTintColour();
  // Alpha comes from colour alone, and the tint's top byte is ignored. Each colour channel is
  // multiplied and divided by 255, rounding down: 0x80 with 0x80 gives 64, while 0xFF leaves the
  // other value unchanged.
  uint32_t drawColour = colour & 0xFF000000;
  for (int shift : {16, 8, 0}) drawColour |= ((tint >> shift & 0xFF) * (colour >> shift & 0xFF) / 255) << shift;

  VX_ModelOverride shadow = {};
  shadow.type = 0;
  shadow.shader = kShadowShader;
  shadow.textureCount = 1;
  shadow.listIds[0] = PostEffectList(0);
  shadow.stageTypes[0] = kShadowMapStage;
  VX_Draw::Model(&modelHandle, &modelInstanceHandle, &translation, &scale, &rotation, nullptr, frameCount, 0, drawFlags, 0,
                 drawLayer0, drawLayer1, nullptr, &b, &a, 1, &drawColour, 1, &shadow);
}

// Any one of the four switches is enough, but a LightBloom setting other than 0 turns the glow
// off. DrawGlow and DrawnShaderKinds both ask here, so they agree on whether the glow's shaders
// are in use.
bool BG_CBase::GlowsNow() const {
  const bool on = IsGlowSwitchOn0() || IsGlowSwitchOn1() || IsGlowSwitchOn2() || IsGlowSwitchOn3();
  return on && GAME_GetGameWork().Display.LightBloom == 0;
}

// Must name each kind that DrawModel and DrawGlow use, so a new pass there needs its kind added
// here. Both compose kinds are listed, though a frame draws with at most one of them.
uint64_t BG_CBase::DrawnShaderKinds() const {
  constexpr uint32_t kModelShader = 2;  // the model draw's own kind
  uint64_t kinds = VX_ShaderKindBit(kModelShader) | VX_ShaderKindBit(kShadowShader);
  if (GlowsNow())
    for (uint32_t kind : {kPickLuminance, kBlurX, kBlurY, kComposeOne, kComposeTwo}) kinds |= VX_ShaderKindBit(kind);
  return kinds;
}

void BG_CBase::DrawGlow() {
  const int on[4] = {IsGlowSwitchOn0(), IsGlowSwitchOn1(), IsGlowSwitchOn2(), IsGlowSwitchOn3()};
  if (!GlowsNow()) return;
  // Gaussian weights over four taps; sigma itself in the denominator, not its square.
  const float sigma = GetGlowSpread() * 20.0f + 0.1f;
  float w[4], sum = 0;
  // The taps lie at distances 1, 3, 5 and 7, so the squares are 1, 9, 25 and 49.
  for (int i = 0; i < 4; ++i) sum += w[i] = std::exp(-float((2 * i + 1) * (2 * i + 1)) / (2.0f * sigma));
  VX_Matrix weights;
  // Dividing by twice the sum makes the four weights add up to one half. They travel to the blur
  // shaders in the quad's world matrix, which carries no transform there.
  for (int i = 0; i < 4; ++i) weights.m[i] = w[i] / (2.0f * sum);

  VX_Draw::Command(8, 0.0f, kFirst, kGlowSource);
  VX_Draw::Command1014And1015(9, 0.0f, kGlowSource);
  VX_Draw::Command1013(9, 0.0f, kFirst);
  VX_Draw::Command1014(10, 0.0f, kFirst, kGlowWork);
  VX_Draw::Command1013(10, 0.0f, kFirst);
  const VX_Vector4 size = {kGlowWidth, kGlowHeight, GetGlowLevel(), 0};
  const uint32_t source = PostEffectList(kGlowSource);
  // Picks the bright parts of target 4 into target 6, the starting point of the blur.
  PostEffectQuad(kPickLuminance, 10, kGlowWidth, kGlowHeight, &source, 1, size, nullptr, 0xFFFFFFFF, 0, 0x20000);

  uint32_t composed[2];
  uint32_t count = 0;
  // Each round blurs across into target 4 + k and then down into 6 + k. Both rounds read target 6,
  // so the second blurs the first one's result again into target 7 and comes out wider.
  for (uint32_t k = 0; k < 2; ++k) {
    // Round 0 runs even with switch 0 off, since round 1 needs its output. Switches 2 and 3 start
    // the glow but choose no result.
    if (k == 1 && !on[1]) break;
    const uint32_t from = kGlowSource + k, work = PostEffectList(kGlowWork), passSource = PostEffectList(from);
    VX_Draw::Command1014(10, 0.0f, 0, from);
    VX_Draw::Command1013(10, 0.0f, 0);
    PostEffectQuad(kBlurX, 10, kGlowWidth, kGlowHeight, &work, 1, size, &weights, 0xFFFFFFFF, 0, 0);
    VX_Draw::Command1014(10, 0.0f, 0, kGlowWork + k);
    VX_Draw::Command1013(10, 0.0f, 0);
    PostEffectQuad(kBlurY, 10, kGlowWidth, kGlowHeight, &passSource, 1, size, &weights, 0xFFFFFFFF, 0, 0);
    // Results are packed from the front: with switch 1 alone, target 7's list becomes entry 0 and
    // is drawn by the one-source shader.
    if (on[k]) composed[count++] = PostEffectList(kGlowWork + k);
  }
  VX_Draw::Command1015(10, 0.0f, kLast);
  // Reached with no result when just switch 2 or 3 is on; nothing is then laid over the screen.
  if (!count) return;
  // White with the glow's alpha in the top byte: 128 gives 0x80FFFFFF. The alpha must stay within
  // 0 to 255, as higher bits are lost in the multiplication.
  const uint32_t colour = GetGlowAlpha() * 0x1000000u + 0xFFFFFF;
  PostEffectQuad(count == 1 ? kComposeOne : kComposeTwo, 29, 1280.0f, 768.0f, composed, count, {}, nullptr, colour, 2,
                 count == 1 ? 0x120000 : 0x120001);
}
