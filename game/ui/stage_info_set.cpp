/*
 * Gives each object of the stage information layout its behaviour. Script commands arrive through
 * Execute; the child commands create an object and tag it with a kind, and from then on UpdateKind
 * recomputes that object's position or quads from its own frame count. Draw sends the
 * render-target commands for two of the kinds and an ordinary sprite for the others. All of this
 * works on currentObject, so it must be set before any of these methods run. The stage id and
 * fight number are read from the game work on each call and not kept here.
 */
#include "game/ui/stage_info_set.h"

#include "engine/render/draw_commands.h"
#include "engine/render/draw_payloads.h"
#include "game/framework/game_work.h"
#include "game/ui/etc_manager.h"

namespace {

// Front puts a command at the start of its layer and Back at the end, so a Front and Back pair
// encloses what is drawn on the layers between them.
constexpr uint32_t kStageInfoFront = 0x1000000, kStageInfoBack = 0x2000000;

// One flight as whole-pixel offsets: x[k] and y[k] together are keyframe k.
struct FlightRow {
  int16_t x[StageInfo_CBase::kKeyframes];
  int16_t y[StageInfo_CBase::kKeyframes];
};

// The flights, one row each; kRowOfStage names the row of each stage id.
constexpr FlightRow kRows[] = {
    {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
    {{-340, -160, 0, 122, 155, 100, -12}, {290, 230, 170, 85, -30, -115, -102}},
    {{-510, -330, -170, -20, 30, -20, -95}, {290, 230, 170, 50, -100, -210, -173}},
    {{-340, -160, 0, 150, 200, 150, 78}, {290, 230, 170, 50, -100, -210, -170}},
    {{410, 200, 30, -100, -200, -170, -88}, {-60, -150, -170, -130, -40, 60, 78}},
    {{200, 15, -86, -58, 50, 116, 140}, {-330, -200, -60, 84, 132, 100, 45}},
    {{410, 200, 30, -100, -200, -180, -86}, {-60, -150, -170, -130, -20, 110, 180}},
    {{430, 240, 100, -24, -16, 80, 162}, {280, 235, 170, 64, -64, -100, -60}},
    {{0, 0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 0, 126}},
    {{450, 240, 70, -60, -160, -140, -48}, {-240, -330, -350, -310, -205, -75, -5}},
    {{0, 0, 0, 0, 0, 0, 0}, {290, 230, 170, 50, -100, -210, -170}},
    {{-340, -160, 0, 150, 200, 150, 98}, {320, 260, 200, 80, -70, -180, -140}},
    {{-340, -160, 0, 150, 200, 150, 75}, {290, 230, 170, 50, -100, -210, -210}},
    {{0, 0, 0, 0, 0, 0, 0}, {290, 230, 170, 50, -100, -210, -210}},
    {{-340, -160, 0, 122, 155, 100, -30}, {290, 230, 170, 85, -30, -115, -45}},
};

// Each value must be a valid index into kRows (0 to 14), because Keyframe checks the stage id but
// not the row. Stage 27, for example, uses row 14 and ends at (-30, -45). Stages that share a path
// share a row, so editing a row changes all of them; row 0 keeps the object at (0, 0).
constexpr uint8_t kRowOfStage[StageInfo_CBase::kStages] = {
    0, 1, 1, 2, 3, 0, 0, 4, 5, 6, 7, 8, 8, 8, 9, 10, 11, 12, 13, 1,   // 0 to 19
    5, 7, 3, 4, 8, 6, 0, 14, 8, 12, 5, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0,  // 20 to 40
};

int32_t StageId() { return GAME_GetGameWork().StageId; }

// The fight number comes from the current side's record; the mask keeps the index at 0 or 1.
int32_t Fight() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  return work.PlayerRecord[work.GetCurrentSide() & 1].Stage;
}

bool IsOneOf(int32_t id, std::initializer_list<int32_t> ids) {
  for (int32_t i : ids)
    if (i == id) return true;
  return false;
}

// A quad showing the rectangle at `at` of `size` of the object's image 0 at the same place.
void ImageRect(KS_ColorQuad& quad, VX_Vector2 at, VX_Vector2 size) {
  // points[1] and uvPoints[1] hold a size, not a second corner. As the screen and image rectangles
  // are equal, a narrower quad uncovers less of the picture instead of squeezing it.
  quad.Reset();
  quad.kind = KS_ColorQuad::kImageRect;
  quad.imageSlot = 0;
  quad.points[0] = quad.uvPoints[0] = at;
  quad.points[1] = quad.uvPoints[1] = size;
}

// Reaches one pixel past the 1280 by 768 screen on every side, so no edge is left uncovered.
void BlackQuad(uint32_t layer) {
  VX_RectDrawParam rect;
  rect.layer = layer;
  rect.corner[0] = {-1.0f, -1.0f};
  rect.corner[1] = {1281.0f, 769.0f};
  rect.depth = 1.0f;
  rect.color = 0xFF000000u;
  rect.blendMode = 2;
  rect.flags = 77;  // drawn at the end of the layer
  VX_Draw::Command1007(&rect);
}

}  // namespace

VX_Vector2 StageInfo_CBase::Keyframe(int32_t stageId, uint32_t k) {
  if (stageId < 0 || stageId >= int32_t(kStages) || k >= kKeyframes) return {0.0f, 0.0f};
  const FlightRow& row = kRows[kRowOfStage[stageId]];
  return {float(row.x[k]), float(row.y[k])};
}

// The .def list is expanded here into one case per command, and the header expands the same list
// into the method declarations, so a command added there appears in both. Opcodes without a case
// go on to the common commands.
int StageInfo_CBase::Execute(uint32_t opcode, const uint32_t* args) {
  switch (opcode) {
#define ETC_COMMAND ETC_DISPATCH_CASE
#include "game/ui/stage_info_commands.def"
#undef ETC_COMMAND
  }
  return ExecuteCommon(opcode, args);
}

// Kinds not listed need no computed geometry and keep the position and quads their script gave
// them.
void StageInfo_CBase::UpdateKind() {
  switch (currentObject->kind) {
    case kSplitWindow:
      return UpdateSplitWindow();
    case kFlyIn:
    case kGrowOut:
    case kEndPoint:
      return UpdateFlight();
    case kFightNumber:
      return UpdateFightNumber();
    default:
      return;
  }
}

void StageInfo_CBase::UpdateSplitWindow() {
  GAME_CETCObjParam& o = *currentObject;
  constexpr float kSide = 358.4f, kHalf = 179.2f, kCentre = 640.0f, kTop = 384.0f - kHalf;
  const float f = float(o.frameCount);
  float x0, w0, x1, w1;
  if (o.frameCount <= 30) {
    const float h = kHalf * (1.0f - f / 30.0f);
    x0 = kCentre - h, w0 = h, x1 = kCentre, w1 = kHalf;
  } else {
    const float w = kHalf * (f - 30.0f) / 30.0f;
    x0 = kCentre, w0 = w, x1 = kCentre + w, w1 = kHalf - w;
  }
  // The quads are rebuilt from scratch each frame, so the count is set to 2 and never added to.
  o.quadCount = 0;
  ImageRect(o.quads[0], {x0, kTop}, {w0, kSide});
  ImageRect(o.quads[1], {x1, kTop}, {w1, kSide});
  // Set after ImageRect, which resets the quad.
  o.quads[1].layerCountOverride = 0;
  o.quadCount = 2;
}

// Places an object on the current stage's flight. The end-point kind sits on keyframe 6 from the
// start. The grow-out kind waits at (0, 0) for 30 frames and then moves straight to the end in
// ten. The fly-in kind runs through keyframes 0 to 5 at two frames each, then glides to keyframe 6
// until frame 30.
void StageInfo_CBase::UpdateFlight() {
  GAME_CETCObjParam& o = *currentObject;
  const int32_t stage = StageId();
  const int32_t f = int32_t(o.frameCount);
  const VX_Vector2 end = Keyframe(stage, 6);
  if (o.kind == kEndPoint) {
    o.position = end;
  } else if (o.kind == kGrowOut) {
    // On stage 4, whose end is (78, -170), frame 35 gives (39, -85).
    if (f <= 30)
      o.position = {0.0f, 0.0f};
    else if (f <= 40)
      o.position = {end.x * float(f - 30) / 10.0f, end.y * float(f - 30) / 10.0f};
    else
      o.position = end;
  } else if (f < 10) {
    // Even frames land on a keyframe, odd ones between two. The highest index read is 5, at frame
    // 9, which is where the glide below begins.
    const VX_Vector2 a = Keyframe(stage, uint32_t(f / 2));
    if (f % 2 == 0) {
      o.position = a;
    } else {
      // Halfway, in whole pixels.
      const VX_Vector2 b = Keyframe(stage, uint32_t(f / 2 + 1));
      // The integer division drops the fraction: on stage 1, frame 5 lies between (0, 170) and
      // (122, 85) and gives (61, 127).
      o.position = {float((int32_t(a.x) + int32_t(b.x)) / 2), float((int32_t(a.y) + int32_t(b.y)) / 2)};
    }
  } else if (f <= 30) {
    // Frame 10 gives exactly keyframe 5 and frame 30 exactly keyframe 6, so there is no jump at
    // either end. On stage 4, frame 20 is halfway between (150, -210) and (78, -170), at (114,
    // -190).
    const VX_Vector2 a = Keyframe(stage, 5);
    o.position = {a.x + (end.x - a.x) * float(f - 10) / 20.0f, a.y + (end.y - a.y) * float(f - 10) / 20.0f};
  } else {
    o.position = end;
  }
}

// Writes the number of fights before this one as two digits, with a leading zero: the first fight
// shows "00".
void StageInfo_CBase::UpdateFightNumber() {
  GAME_CETCObjParam& o = *currentObject;
  const int32_t d = Fight() - 1;
  // Tens of the fights shown so far; fight 11 reads "10".
  const int32_t cells[2] = {d / 10, d % 10};
  // The digits start 46 pixels apart although each cell is 64 wide, so the cells overlap by 18.
  const float left[2] = {18.0f, 64.0f};
  o.quadCount = 0;
  for (int q = 0; q < 2; ++q) {
    KS_ColorQuad& quad = o.quads[q];
    quad.Reset();
    quad.kind = KS_ColorQuad::kImageRect;
    quad.imageSlot = 0;
    quad.points[0] = {left[q], -32.0f};
    quad.points[1] = quad.uvPoints[1] = {64.0f, 64.0f};
    const int32_t c = cells[q];
    // The digits lie four to a row in 64-pixel cells, beginning in the second row of the image:
    // digit 7 is taken from (192, 128).
    quad.uvPoints[0] = {float(64 * (c % 4)), float(64 * (c / 4 + 1))};
  }
  o.quadCount = 2;
}

// The two target kinds only send commands that act on whole layers, and return without drawing a
// sprite of their own.
void StageInfo_CBase::Draw() {
  switch (currentObject->kind) {
    case kScreenCopy:
      // The screen so far into target 1 at the end of layer 36; layer 38 is drawn into it.
      VX_Draw::Command(36, 0.0f, kStageInfoBack, 1);
      VX_Draw::Command1014And1015(38, 0.0f, 1);
      return;
    case kTargetRouting:
      // Layers 12 to 33 into target 2 over black, layer 36 into target 1 over white.
      VX_Draw::Command1014(12, 0.0f, kStageInfoFront, 2);
      // Sent after the switch to target 2, with the same layer and flag, so that the fill belongs
      // to the new target.
      VX_Draw::Command1012(12, 0.0f, kStageInfoFront, 0xFF000000u);
      BlackQuad(33);
      VX_Draw::Command1015(33, 0.0f, kStageInfoBack);
      VX_Draw::Command1014(36, 0.0f, kStageInfoFront, 1);
      VX_Draw::Command1012(36, 0.0f, kStageInfoFront, 0xFFFFFFFFu);
      BlackQuad(36);
      VX_Draw::Command1015(36, 0.0f, kStageInfoBack);
      return;
    default:
      currentObject->DrawSprite();
  }
}

// The sign is tested before the cast, since a negative entry would turn into a huge unsigned ID. A
// negative entry or a failed creation leaves nothing to tag and is ignored.
void StageInfo_CBase::ChildOfKind(int32_t entry, uint32_t kind) {
  GAME_CETCObjParam* child = entry >= 0 ? currentObject->CreateChildByID(uint32_t(entry)) : nullptr;
  if (child) child->kind = kind;
}

void StageInfo_CBase::SIChildSplitWindow(int32_t a0) { ChildOfKind(a0, kSplitWindow); }
void StageInfo_CBase::SIChildPlain(int32_t a0) { ChildOfKind(a0, kPlain); }
void StageInfo_CBase::SIChildScreenCopy(int32_t a0) { ChildOfKind(a0, kScreenCopy); }
void StageInfo_CBase::SIChildTargetRouting(int32_t a0) { ChildOfKind(a0, kTargetRouting); }
void StageInfo_CBase::SIChildFlyIn(int32_t a0) { ChildOfKind(a0, kFlyIn); }
void StageInfo_CBase::SIChildGrowOut(int32_t a0) { ChildOfKind(a0, kGrowOut); }
void StageInfo_CBase::SIChildEndPoint(int32_t a0) { ChildOfKind(a0, kEndPoint); }
void StageInfo_CBase::SIChildFightNumber(int32_t a0) { ChildOfKind(a0, kFightNumber); }

// Does the same as ChildOfKind, but needs the child itself in order to leave a1 in its first user
// word.
void StageInfo_CBase::SIChildWithWord(int32_t a0, int32_t a1) {
  GAME_CETCObjParam* child = a0 >= 0 ? currentObject->CreateChildByID(uint32_t(a0)) : nullptr;
  if (!child) return;
  child->kind = kWithWord;
  child->userInt[0] = uint32_t(a1);
}

// This list is the tower and hall lists below put together, so for any stage id exactly one of the
// three commands creates its child. A stage added to either of those lists must be added here too.
void StageInfo_CBase::SIChildOnPlainStage(int32_t a0) {
  if (!IsOneOf(StageId(), {5, 6, 11, 12, 13, 24, 26, 28})) CreateChild(a0);
}

void StageInfo_CBase::SIChildOnTowerStage(int32_t a0) {
  if (IsOneOf(StageId(), {11, 12, 13, 24, 28})) CreateChild(a0);
}

void StageInfo_CBase::SIChildOnHallStage(int32_t a0) {
  if (IsOneOf(StageId(), {5, 6, 26})) CreateChild(a0);
}

// Matches one fight only, unlike SIAddRowQuad, which applies from a given fight onwards.
void StageInfo_CBase::SIChildOnFight(int32_t a0, int32_t a1) {
  if (Fight() == a1) CreateChild(a0);
}

// a0 is the animation for stage 5 and a1 the one for stage 6; on other stages the object keeps its
// animation.
void StageInfo_CBase::SIStageAnimation(int32_t a0, int32_t a1) {
  if (StageId() == 5) currentObject->SetAnimation(a0);
  if (StageId() == 6) currentObject->SetAnimation(a1);
}

// Adds the a3 by a4 rectangle at (a1, a2) of image a0, centred on the object, once fight a5 is
// reached. Because later fights pass the test too, pictures added for earlier fights stay. A 64 by
// 48 picture gets its top left corner at (-32, -24).
void StageInfo_CBase::SIAddRowQuad(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  GAME_CETCObjParam& o = *currentObject;
  // An object holds twelve quads; further ones are not added.
  if (Fight() < a5 || o.quadCount >= GAME_CETCObjParam::kQuads) return;
  KS_ColorQuad& quad = o.quads[o.quadCount];
  quad.kind = KS_ColorQuad::kImageRect;
  quad.imageSlot = uint32_t(a0);
  quad.points[0] = {float(-(a3 / 2)), float(-(a4 / 2))};
  quad.points[1] = {float(a3), float(a4)};
  quad.uvPoints[0] = {float(a1), float(a2)};
  quad.uvPoints[1] = {float(a3), float(a4)};
  ++o.quadCount;
}

// Sends the object to another script entry when the fight matches. An entry outside the script is
// refused before the table address is formed from it.
void StageInfo_CBase::SIJumpToEntryOnFight(int32_t a0, int32_t a1) {
  const CETCScriptFile* script = GAME_CETCManager::GetInstance()->GetScriptFile(GAME_CETCManager::kSceneLayer);
  if (Fight() != a1 || a0 < 0 || uint32_t(a0) >= script->GetEntryCount()) return;
  GAME_CETCObjParam& o = *currentObject;
  // entry, commands and entryIndex describe the same script entry and must change together.
  o.entry = script->entryTable + uint64_t(a0) * GAME_CETCEntry::kSize;
  o.commands = script->GetFirstCommand(uint32_t(a0));
  o.entryIndex = uint32_t(a0);
  // Clears any remaining wait, and puts pc one before the new entry's first command instead of on
  // it.
  o.wait = 0;
  o.pc = -1;
}

// Packs three components with a0 highest: 255, 128, 0 becomes 0xFF8000. Each must be 0 to 255, or
// it spills into its neighbour.
void StageInfo_CBase::SIAddColourOnFight(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  if (Fight() == a3) currentObject->addColourFrom = ((uint32_t(a0) << 8 | uint32_t(a1)) << 8) | uint32_t(a2);
}

// The layer decides which target an object ends up in while a target-routing object is drawn: 12
// to 33 go to target 2 and 36 to target 1, while 34 and 35 lie outside both ranges.
void StageInfo_CBase::SIRenderLayer12() { currentObject->renderLayer = 12; }
void StageInfo_CBase::SIRenderLayer33() { currentObject->renderLayer = 33; }
void StageInfo_CBase::SIRenderLayer34() { currentObject->renderLayer = 34; }
void StageInfo_CBase::SIRenderLayer35() { currentObject->renderLayer = 35; }
void StageInfo_CBase::SIRenderLayer36() { currentObject->renderLayer = 36; }
void StageInfo_CBase::SIRenderLayer37() { currentObject->renderLayer = 37; }
void StageInfo_CBase::SIRenderLayer38() { currentObject->renderLayer = 38; }
void StageInfo_CBase::SIRenderLayer40() { currentObject->renderLayer = 40; }
