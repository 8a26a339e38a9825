// The abyss scene's screens as frames of AbyssUIState: the descent's intro, the descent
// with its elevator and the purse, the goal and the result pages.
#include <cmath>
#include <cstdio>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/modes/abyss_music.h"
#include "game/modes/abyss_param_window.h"
#include "game/modes/abyss_sprites.h"
#include "game/modes/abyss_state.h"
#include "game/modes/abyss_ui_state.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr int16_t kIntroFade = 40;
constexpr int16_t kSkipFade = 10;
// 120 frames of scrolling at 1280 / 120 a frame cover just the way from kMapTop to 0.
constexpr int32_t kIntroScrollStart = 100;
constexpr int32_t kIntroScrollEnd = 220;
constexpr float kMapTop = -1280.0f;
constexpr int32_t kFrameCap = 10000;
constexpr uint16_t kDepartureFrames = 20;
constexpr int32_t kGoalWaitStart = 121;
constexpr int16_t kGoalWaitFrames = 60;
constexpr int16_t kGoalRevealFrames = 20;
constexpr uint16_t kDoorFrames = 40;
constexpr uint16_t kPurseFlashFrames = 10;
constexpr uint32_t kMenuKeyContextDescent = 12;
constexpr uint32_t kDecideKey = 1;
constexpr int32_t kItemsPerPage = 16;
constexpr float kDescentPointerPhaseStep = 0.05235987901687622f;  // 3 degrees a frame

AbyssState* Run() { return GetAbyssState(); }
uint32_t Side() { return Run()->playerSide & 1; }
uint32_t CurrentDepthShown() { return Run()->depth < kAbyssDepthShownCap ? Run()->depth : kAbyssDepthShownCap; }

bool AnyMenuKey() {
  const uint32_t side = Side();
  return GAME_CETCManager::IsMenuKeyTrigger0(side) || GAME_CETCManager::IsMenuKeyTrigger1(side) ||
         GAME_CETCManager::IsMenuKeyTrigger2(side) || GAME_CETCManager::IsMenuKeyTrigger3(side);
}

// One depth is 12.8 units of scroll: depth 100 gives -1280, the same value as kMapTop, where the
// fly-over starts.
float MapScrollOf(uint32_t depth) { return -(float(depth) * 1280.0f / 1000.0f) * 10.0f; }

void ScreenText(const char* text, float x, float y, uint32_t colour, uint32_t literal, uint32_t align) {
  DrawAbyssText(text, x, y, colour, literal, align, kAbyssScreenLayer);
}

void Number(const char* format, uint32_t value, float x, float y, uint32_t align) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  ScreenText(text, x, y, 0xFFFFFFFF, 1, align);
}

// Returns the window's handle, which the caller keeps in `asked` to fetch the answer; 0 there
// means no question is pending.
int32_t OpenQuestion(const char* key, int buttons, int32_t value) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(key);
  if (buttons == 2) MsgWindow_SetYesNo(&request);
  request.value1 = value;
  return MsgWindow_Open(GetMessageWindow(0), request);
}

// The descent screen's places: the meter and its pointer on the left, the elevator shaft in
// the middle, the depth read-out above it.
constexpr float kDescentMeterX = 180.0f;
constexpr float kDescentPointerY = 384.0f;
constexpr float kDescentShaftX = 560.0f;
constexpr float kDescentElevatorY = 420.0f;
constexpr float kDescentDepthY = 110.0f;

// `alpha` must lie in 0 to 1, as the product goes unchecked into the top byte: 0.5 gives 127, so
// 0x7FFFFFFF.
uint32_t AbyssWhite(float alpha) { return uint32_t(alpha * 255.0f) << 24 | 0xFFFFFF; }

void DrawAbyssResultBackground() {
  DrawAbyssImage("result_bg.hip", 640.0f, 384.0f, 0xFFFFFFFF, kAbyssScreenLayer);
  DrawAbyssImage("ally_legion02.hip", 640.0f, 200.0f, 0xC0FFFFFF, kAbyssScreenLayer);
  DrawAbyssImage("ally_legion02.hip", 640.0f, 568.0f, 0xC0FFFFFF, kAbyssScreenLayer);
}

// Lies one layer under the screens' own fade. The test also keeps negative values out of
// AbyssWhite.
void DrawAbyssWhiteVeil(float alpha) {
  if (alpha > 0.0f) DrawUISprite2(0.0f, 0.0f, 1280.0f, 768.0f, 0.1f, AbyssWhite(alpha), kBlendNormal, 0, 0, kAbyssScreenLayer + 2, nullptr);
}

// The map: the meter scrolled to the map's depth, the purse beside it at its depth.
void DrawDescentMap(const AbyssUIState& ui) {
  const AbyssState* run = Run();
  const int32_t goal = run->GetCourseGoal();
  DrawAbyssMeter(kDescentMeterX, kDescentPointerY, ui.mapScroll, goal, kAbyssScreenLayer);
  // A course without a goal (-1) shows the purse at any depth; otherwise a purse deeper than the
  // goal is left off the map.
  if (run->HasDropReward() && (goal < 0 || run->dropDepth <= uint32_t(goal))) {
    const float y = kDescentPointerY + AbyssMeterOffset(run->dropDepth) - AbyssDepthOfScroll(ui.mapScroll) * AbyssMeterOffset(1);
    DrawAbyssImage("abyss_drop.hip", kDescentMeterX + 150.0f, y, 0xFFFFFFFF, kAbyssScreenLayer);
    DrawAbyssImage("abyss_drop_arrow.hip", kDescentMeterX + 100.0f, y, 0xFFFFFFFF, kAbyssScreenLayer);
    char money[16];
    std::snprintf(money, sizeof money, "%u", run->dropMoney);
    DrawAbyssDigits(AbyssDigitFont::kDrop, money, kDescentMeterX + 190.0f, y, 0xFFFFFFFF, kAbyssScreenLayer, false);
  }
}

// The pointer on the meter with the depth shown, bobbing.
void DrawDescentPointer(const AbyssUIState& ui) {
  const float bob = std::sin(ui.pointerPhase) * 4.0f;
  DrawAbyssImage("abyss_depth_pointer.hip", kDescentMeterX + 64.0f + bob, kDescentPointerY, 0xFFFFFFFF, kAbyssScreenLayer);
  DrawAbyssImage("abyss_depth_bar.hip", kDescentShaftX, kDescentDepthY + 30.0f, 0xFFFFFFFF, kAbyssScreenLayer);
  DrawAbyssImage("abyss_depth.hip", kDescentShaftX - 130.0f, kDescentDepthY, 0xFFFFFFFF, kAbyssScreenLayer);
  char depth[16];
  std::snprintf(depth, sizeof depth, "%5u", ui.displayedDepth < kAbyssDepthShownCap ? ui.displayedDepth : kAbyssDepthShownCap);
  DrawAbyssDigits(AbyssDigitFont::kDepth, depth, kDescentShaftX + 110.0f, kDescentDepthY, 0xFFFFFFFF, kAbyssScreenLayer, true);
}

// The shaft: the wire and pipes, the cabin with its doors closed (0) to open (1) and its
// lights, green above depth 501 and red below.
void DrawDescentElevator(const AbyssUIState& ui) {
  DrawAbyssImage("abyss_wire.hip", kDescentShaftX, kDescentElevatorY - 240.0f, 0xFFFFFFFF, kAbyssScreenLayer);
  DrawAbyssImage("abyss_pipe.hip", kDescentShaftX - 150.0f, kDescentElevatorY, 0xFFFFFFFF, kAbyssScreenLayer);
  DrawAbyssImage("abyss_pipe.hip", kDescentShaftX + 150.0f, kDescentElevatorY, 0xFFFFFFFF, kAbyssScreenLayer);
  float open = 1.0f;
  // t runs from 0 to 1 over 40 frames, the length of kDoorFrames, so the doors finish as the state
  // changes. In state 1 at frame 10, t is 0.25, open is 0.75 and the factor handed to the cabin
  // image is 1 - 0.3 * 0.75 = 0.775. States not listed, such as 0 and 4, keep the doors open.
  const float t = float(ui.elevatorFrame < 40 ? ui.elevatorFrame : 40) / 40.0f;
  switch (ui.elevatorState) {
    case 1: case 5: open = 1.0f - t; break;
    case 2: case 6: case 7: case 8: case 9: case 10: open = 0.0f; break;
    case 3: open = t; break;
    default: break;
  }
  DrawAbyssImage("abyss_elevator.hip", kDescentShaftX, kDescentElevatorY, 0xFFFFFFFF, kAbyssScreenLayer, true, 1.0f - 0.3f * open, 1.0f);
  const bool moving = ui.elevatorState == 2 || ui.elevatorState == 6;
  if (!moving || ui.elevatorFrame / 8 % 2 == 0)
    DrawAbyssImage(ui.displayedDepth < 501 ? "abyss_light_gr.hip" : "abyss_light_rd.hip", kDescentShaftX, kDescentElevatorY - 110.0f,
                   0xFFFFFFFF, kAbyssScreenLayer);
}

void DrawDescent(const AbyssUIState& ui) {
  DrawDescentMap(ui);
  DrawDescentElevator(ui);
  DrawDescentPointer(ui);
  if (ui.elevatorState == 9) DrawAbyssImage("winner52.hip", 640.0f, 384.0f, 0xFFFFFFFF, kAbyssScreenLayer + 1);
  // UpdateDescent raises purseFrames before drawing, so the veil starts at 0.5 * 9 / 10 = 0.45 and
  // fades to 0.05.
  if (ui.purseState == 1) DrawAbyssWhiteVeil(0.5f * float(kPurseFlashFrames - ui.purseFrames) / float(kPurseFlashFrames));
  DrawAbyssParamWindow(900.0f, 120.0f, kAbyssScreenLayer);
}

}  // namespace

// Fades in over the map at kMapTop, scrolls it to 0 between frames 100 and 220, then fades out.
// Once the fade out runs, `closing` freezes the map and ignores keys. Setting frame back to 0 at
// the end lets UpdateDescent do its first-frame set-up on the next call.
void AbyssUIState::UpdateIntro() {
  if (frame == 0) {
    mapScroll = kMapTop;
    fade.Start(AbyssScreenFade::kIn, kIntroFade, 0, kAbyssFadeLayer);
  }
  const bool closing = (fade.flags & AbyssScreenFade::kOut) != 0;
  // A menu key skips the fly-over: the screen closes at once as it would at its end.
  if (!closing && AnyMenuKey()) fade.Start(AbyssScreenFade::kOut | AbyssScreenFade::kSkip, kIntroFade, 0, kAbyssFadeLayer);
  if (!closing && frame >= kIntroScrollStart && frame < kIntroScrollEnd) mapScroll += 1280.0f / 120.0f;
  if (!closing && frame == kIntroScrollEnd) {
    mapScroll = 0.0f;
    fade.Start(AbyssScreenFade::kOut, kIntroFade, 0, kAbyssFadeLayer);
  }
  ++frame;
  DrawDescentMap(*this);
  DrawDescentElevator(*this);
  if ((fade.flags & AbyssScreenFade::kOut) && fade.Finished()) {
    introDone = 1;
    frame = 0;
    fade.Start(AbyssScreenFade::kIn, kIntroFade, 0, kAbyssFadeLayer);
    GAME_SetMenuKeyContext(kMenuKeyContextDescent);
  }
}

// Runs the elevator one frame. Going down: 1 doors close, 2 travel, 3 doors open, 4 arrival, then
// 0 at rest. Going up after the run is given up: 5 doors close, 6 travel, 7 and 8 wait, 9 quits to
// the result. A skipped ascent lands on 10, and -1 is the end. elevatorFrame counts from the last
// change, so the timed states rely on `next` resetting it.
void AbyssUIState::UpdateElevator() {
  ++elevatorFrame;
  if (elevatorState >= 1 && elevatorState <= 9 && !skipFading && AnyMenuKey()) {
    skipFading = 1;
    fade.Start(AbyssScreenFade::kOut | AbyssScreenFade::kSkip, kSkipFade, 0, kAbyssFadeLayer);
  }
  if (skipFading) {
    // The state stands still until the screen is covered, so the jump below is not seen.
    if (!fade.Finished()) return;
    skipFading = 0;
    if (elevatorState <= 3) {
      const AbyssState* run = Run();
      // UpdateDescent finds the purse by displayedDepth being equal to its depth, which this jump
      // could step over. A purse on the way is therefore handed on as state 2 and collected
      // without the flash, as with 100 shown, current depth 120 and the purse at 110.
      if (run->HasDropReward() && run->dropDepth > displayedDepth && run->dropDepth <= CurrentDepthShown())
        purseState = 2;
      displayedDepth = CurrentDepthShown();
      mapScroll = MapScrollOf(displayedDepth);
      elevatorState = 4;
    } else {
      displayedDepth = 0;
      mapScroll = 0.0f;
      elevatorState = 10;
    }
    elevatorFrame = 0;
    fade.Start(AbyssScreenFade::kIn, kSkipFade, 0, kAbyssFadeLayer);
    return;
  }
  auto next = [this](int16_t state) { elevatorState = state, elevatorFrame = 0; };
  switch (elevatorState) {
    case 1:
      if (elevatorFrame >= kDoorFrames) next(2);
      break;
    case 2:
      // One depth a frame, so the purse check in UpdateDescent gets to see each depth on the way.
      if (displayedDepth < CurrentDepthShown()) ++displayedDepth;
      mapScroll = MapScrollOf(displayedDepth);
      if (displayedDepth >= CurrentDepthShown()) next(3);
      break;
    case 3:
      if (elevatorFrame >= kDoorFrames) next(4);
      break;
    case 4:
      next(0);
      hintShown = 1;
      break;
    case 5:
      if (elevatorFrame >= kDoorFrames) next(6), ascentSpeed = 1;
      break;
    case 6:
      // Stops at 0 instead of wrapping. 60 frames at speed 1 and 60 at speed 2 climb at most 180
      // depths: from 100 the top is reached at frame 80, while from 500 the state ends at frame
      // 120 with 320 showing.
      displayedDepth = displayedDepth > ascentSpeed ? displayedDepth - ascentSpeed : 0;
      mapScroll = MapScrollOf(displayedDepth);
      if (elevatorFrame % 60 == 0 && ascentSpeed < 5) ++ascentSpeed;
      if (displayedDepth == 0 || elevatorFrame >= 120) next(7);
      break;
    case 7:
      if (elevatorFrame >= 210) next(8);
      break;
    case 8:
      if (elevatorFrame >= 120) next(9);
      break;
    case 9:
    case 10:
      QuitToResult();
      // -1 fails both the >= 1 test before the call and the == 0 test of the first-frame set-up,
      // so the quit happens once.
      elevatorState = -1;
      break;
    default:
      break;
  }
}

void AbyssUIState::QuitToResult() {
  decided = 0;
  quit = 1;
  Run()->QuitRun();
  StartLeaving();
  FadeOutAbyssSound();
}

// Runs one frame in a fixed order: set-up, elevator, purse, message window, keys, departure, goal,
// drawing. The elevator moves before the purse check, so a purse just reached, or passed by a
// skip, is dealt with in the same frame.
void AbyssUIState::UpdateDescent() {
  AbyssState* run = Run();
  if (!introDone) return UpdateIntro();
  // shownDepth is the depth of the last departure; when it differs from the current one, the
  // elevator travels the difference. The other conditions keep this from running again while an
  // open window holds frame at 0.
  if (frame == 0 && !hintShown && elevatorState == 0 && !departure) {
    displayedDepth = shownDepth;
    mapScroll = MapScrollOf(displayedDepth);
    if (displayedDepth == CurrentDepthShown())
      hintShown = 1;
    else
      elevatorState = 1, elevatorFrame = 0;
  }
  if (elevatorState >= 1) UpdateElevator();
  if (purseState == 0 && run->HasDropReward() && displayedDepth == run->dropDepth) {
    purseState = 1;
    purseFrames = 0;
    PlaySoundCue(kSoundOwnerSystem, 2, "select.wav", nullptr, nullptr, 0);
  }
  if (purseState == 1 && ++purseFrames >= kPurseFlashFrames) purseState = 2;
  if (purseState == 2) {
    run->CollectDropReward();
    purseState = 0;
  }
  // Read before the answer is fetched: if the window was open at this point, the key block below
  // is skipped, so the answering key does not also start a departure.
  const bool windowOpen = MsgWindow_IsOpen(GetMessageWindow(0)) != 0;
  const bool atGoal = run->IsAtGoal() != 0;
  if (asked) {
    const int32_t answer = MsgWindow_GetResultIf(GetMessageWindow(0), asked);
    if (answer == 1) elevatorState = 5, elevatorFrame = 0, hintShown = 0;
    if (answer || !windowOpen) asked = 0;
  }
  if (!windowOpen && purseState == 0) {
    if (frame < kFrameCap) ++frame;
    const bool idle = elevatorState <= 0;
    if (GAME_CETCManager::IsMenuKeyTriggerBit25(Side()) && !atGoal && !leave && run->IsPastFirstStage() && idle) {
      asked = OpenQuestion("ABY_MM_INTERRUPTION", 2, 0);
    } else if ((AnyMenuKey() || GAME_IsKeyTrigger(GAME_GetGameWork().PadOfSide[Side()], kDecideKey, VX_String32{})) &&
               !leave && !atGoal && idle && !departure) {
      PlaySoundCue(kSoundOwnerSystem, 2, "start.wav", nullptr, nullptr, 0);
      departure = 1;
      hintShown = 0;
    }
  }
  // The count is set to 1 and raised to 2 in the same call, so it reaches 20 and the fade begins
  // 18 calls after the key.
  if (departure && !leave && ++departure >= kDepartureFrames) {
    shownDepth = CurrentDepthShown();
    StartLeaving();
    FadeOutAbyssSound();
    fade.Start(AbyssScreenFade::kOut, int16_t(kLeaveFrames), 0, kAbyssFadeLayer);
    GAME_SetMenuKeyContext(0);
  }
  // At the goal no key is needed: once frame reaches 121 and the elevator rests, the screen fades
  // to white over 60 frames and leaves by itself.
  if (frame >= kGoalWaitStart && elevatorState <= 0 && atGoal && !leave) {
    if (goalWait == 0) fade.Start(AbyssScreenFade::kOut, kGoalWaitFrames, 0xFFFFFF, kAbyssFadeLayer);
    if (++goalWait >= kGoalWaitFrames) StartLeaving();
  }
  pointerPhase += kDescentPointerPhaseStep;
  if (hintShown)
    UIText_SetIfOwner(GetControlTipsLine(), nullptr, run->IsPastFirstStage() ? "CTRL_ABY_STAGE" : "CTRL_ABY_STAGE_FIRST",
                      VX_String32{}, 0, 1);
  DrawDescent(*this);
}

// The counter stops at 541: it does not return to 0, so the course is cleared once, and it stays
// above 540, where keys are accepted. slide drops by one a frame from count 61 and reaches 0 at
// 188.
void AbyssUIState::UpdateConquest() {
  if (animFrame == 0) {
    Run()->ClearCourse();
    // Both fades clear: the game's layers and the white the goal wait left over the screen.
    GAME_FadeBackAll(kGoalRevealFrames);
    if (fade.flags & AbyssScreenFade::kOut) fade.Start(AbyssScreenFade::kIn, kGoalRevealFrames, fade.colour, fade.layer);
    slide = 128;
  }
  if (animFrame < 541) ++animFrame;
  if (animFrame > 60 && slide > 0) --slide;
  if (animFrame == 360) PlaySoundCue(kSoundOwnerSystem, 6, "ns045.wav", nullptr, nullptr, 0);
  if (animFrame > 540 && !leave && AnyMenuKey()) StartLeaving();
  DrawAbyssResultBackground();
  // The title gains opacity as its two side copies close in: at slide 64 alpha is 0.5 and the
  // copies stand 64 to either side.
  const uint32_t colour = AbyssWhite(float(128 - slide) / 128.0f);
  DrawAbyssImage("conquest.hip", 640.0f, 384.0f, colour, kAbyssScreenLayer + 1);
  if (slide > 0) {
    DrawAbyssImage("conquest.hip", 640.0f - float(slide), 384.0f, colour, kAbyssScreenLayer + 1);
    DrawAbyssImage("conquest.hip", 640.0f + float(slide), 384.0f, colour, kAbyssScreenLayer + 1);
  }
}

// Gathers the slots in state 6, the run's finds. The page count rounds up: 17 items make 2 pages
// and none make 0, in which case UpdateResult passes over the item pages.
void AbyssUIState::CollectFoundItems() {
  foundCount = 0;
  const AbyssState* run = Run();
  for (int slot = 0; slot < kAbyssSlotCount; ++slot)
    if (run->itemSlotStates[slot] == 6) foundItems[foundCount++] = uint32_t(AbyssSlotRecord(slot));
  pageCount = (foundCount + kItemsPerPage - 1) / kItemsPerPage;
}

// Opens the message only once. The handle in `asked` makes UpdateResult wait for the window and
// leave when it is answered or closed.
void AbyssUIState::ShowDropRewardResult() {
  if (purseResultShown) return;
  purseResultShown = 1;
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign("ABY_RESULT_DROPREWARD");
  request.value1 = int32_t(Run()->dropMoney);
  request.value2 = int32_t(Run()->dropDepth);
  asked = MsgWindow_Open(GetMessageWindow(0), request);
}

void AbyssUIState::DrawResult() const {
  const AbyssState* run = Run();
  if (page == 0) {
    // playTime counts 60 to the second: 225,900 gives 3,765 seconds, shown as 01 : 02 : 45. Hours
    // wrap at 100 to keep two digits.
    const uint32_t seconds = run->playTime / 60;
    char time[32];
    std::snprintf(time, sizeof time, "%02u : %02u : %02u", seconds / 3600 % 100, seconds / 60 % 60, seconds % 60);
    ScreenText("ABY_RESULT_TIME", 300.0f, 450.0f, 0xFFFFFFFF, 0, KS_SpriteDrawParam::kAlignLeft);
    ScreenText(time, 980.0f, 450.0f, 0xFFFFFFFF, 1, KS_SpriteDrawParam::kAlignRight);
    ScreenText("ABY_RESULT_WINS", 300.0f, 498.0f, 0xFFFFFFFF, 0, KS_SpriteDrawParam::kAlignLeft);
    Number("%u", run->wins, 980.0f, 498.0f, KS_SpriteDrawParam::kAlignRight);
    ScreenText("ABY_RESULT_EXPENSE", 300.0f, 546.0f, 0xFFFFFFFF, 0, KS_SpriteDrawParam::kAlignLeft);
    char expense[16];
    std::snprintf(expense, sizeof expense, "%u", run->expense);
    DrawAbyssDigits(AbyssDigitFont::kReward, expense, 980.0f, 546.0f, 0xFFFFFFFF, kAbyssScreenLayer, true);
    ScreenText("ABY_RESULT_REWARD_SUB", 300.0f, 580.0f, 0xFFC0C0C0, 0, KS_SpriteDrawParam::kAlignLeft);
    DrawAbyssFighterArt(512.0f, 192.0f, kAbyssScreenLayer, true);
    DrawAbyssImage("abyss_depth.hip", 307.0f, 330.0f, 0xFFFFFFFF, kAbyssScreenLayer, false);
    char depth[16];
    std::snprintf(depth, sizeof depth, "%5u", CurrentDepthShown());
    DrawAbyssDigits(AbyssDigitFont::kDepth, depth, 893.0f, 361.0f, 0xFFFFFFFF, kAbyssScreenLayer, true);
    if (run->newRecord) ScreenText("ABY_RESULT_NEW_RECORD", 640.0f, 300.0f, 0xFFFFD040, 0, KS_SpriteDrawParam::kAlignCentre);
    return;
  }
  ScreenText("ABY_RESULT_ITEM", 640.0f, 120.0f, 0xFFFFFFFF, 0, KS_SpriteDrawParam::kAlignCentre);
  // Page 0 is the summary, so page 2 begins at item 16. Items fill two columns of eight: the tenth
  // on a page has column 1 and row 1, so x 660 and y 228.
  const uint32_t first = (page - 1) * kItemsPerPage;
  for (uint32_t i = first; i < foundCount && i < first + kItemsPerPage; ++i) {
    const AbyssItemRecord& item = GetAbyssItemTable()[foundItems[i]];
    const float x = 320.0f + float((i - first) / 8) * 340.0f, y = 180.0f + float((i - first) % 8) * 48.0f;
    DrawAbyssItemIcon(item.icon, x, y, 0xFFFFFFFF, kAbyssScreenLayer);
    ScreenText(item.key, x + 28.0f, y, 0xFFFFFFFF, 0, KS_SpriteDrawParam::kAlignLeft);
  }
}

// Draws before anything else, so the page stays on screen while leaving. Keys lead through
// summary, item pages, purse message and leaving; a step with nothing to show is passed over on
// the same key press.
void AbyssUIState::UpdateResult() {
  DrawAbyssResultBackground();
  DrawAbyssImage("result.hip", 640.0f, 90.0f, 0xFFFFFFFF, kAbyssScreenLayer);
  DrawResult();
  if (leave) return;
  if (asked) {
    const int32_t answer = MsgWindow_GetResultIf(GetMessageWindow(0), asked);
    if (answer || !MsgWindow_IsOpen(GetMessageWindow(0))) asked = 0, StartLeaving();
    return;
  }
  if (MsgWindow_IsOpen(GetMessageWindow(0)) || !AnyMenuKey()) return;
  if (page == 0) CollectFoundItems();
  if (page < pageCount) {
    ++page;
    if (page == 1) Run()->CheckAllItemsAchievement();
    return;
  }
  if (Run()->HasDropReward() && !purseResultShown)
    ShowDropRewardResult();
  else
    StartLeaving();
}
