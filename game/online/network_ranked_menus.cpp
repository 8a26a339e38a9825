/*
 * Drives a fighter grid and a two-player waiting window, both of which turn input into posted
 * network events instead of changing the match themselves. The grid rebuilds its list on opening,
 * slides in by recomputing its item positions, and writes the fighter under the cursor to the save
 * data before it posts. The waiting window copies cards and marks from the pair on each update, so
 * a ready press shows up only when the mark comes back that way. Its leave question is opened in
 * Cancel and answered in IsInputBlocked, which therefore has to keep being polled.
 */
#include "game/online/network_ranked_menus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_Keyframes.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "game/framework/game_work.h"
#include "game/framework/roster.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/online/char_select_link.h"
#include "game/online/network_ui.h"
#include "game/online/room_queries.h"
#include "game/ui/screen_shots.h"
#include "host/input/pad_script.h"

namespace {

constexpr uint32_t kRankedWhite = 0xFFFFFFFF;
// Fighters 0 to 13 are listed without asking; 14 to 18 only when GAME_IsCharacterSelectable
// agrees.
constexpr int32_t kAlwaysListed = 14;
constexpr const char* kAskCancel = "RMPB_AskCancel";

CQuickCharSelect g_quickCharSelect;
CRankedMatchPreBattleWindow g_preBattleWindow;

// Grid neighbours over the cells that exist (below `cells`): a row wraps within itself, a
// column wraps from its last existing cell to its first and back.
int32_t GridAcross(int32_t at, int32_t step, int32_t cells) {
  // Adding kColumns keeps the remainder from going negative for a step of -1: from cell 3
  // leftwards, (0 - 1 + 3) % 3 is column 2, so cell 5. In a short last row missing columns are
  // skipped, and a cell alone in its row links to itself.
  const int32_t rowStart = at - at % CQuickCharSelect::kColumns;
  for (int32_t n = 1; n < CQuickCharSelect::kColumns; ++n) {
    const int32_t column = (at % CQuickCharSelect::kColumns + step * n + CQuickCharSelect::kColumns) %
                           CQuickCharSelect::kColumns;
    if (rowStart + column < cells) return rowStart + column;
  }
  return at;
}

int32_t GridDown(int32_t at, int32_t cells) {
  const int32_t below = at + CQuickCharSelect::kColumns;
  // With 19 cells, going down from 16 would reach 19, so it returns to 16 % 3 = 1, the top of the
  // same column.
  return below < cells ? below : at % CQuickCharSelect::kColumns;
}

int32_t GridUp(int32_t at, int32_t rows, int32_t cells) {
  int32_t above = at - CQuickCharSelect::kColumns;
  // With 7 rows and 19 cells, going up from 1 gives -2, then 19. That cell does not exist, so the
  // loop drops one row to 16.
  if (above < 0) above += rows * CQuickCharSelect::kColumns;
  while (above >= cells) above -= CQuickCharSelect::kColumns;
  return above;
}

// A null idle name leaves the part's idle image as it was.
void SetImagePart(CMenuItemPart* part, const char* name, const char* idle, float x, float y) {
  part->kind = CMenuItemPart::kImage;
  part->name.Assign(name);
  if (idle) part->nameIdle.Assign(idle);
  part->offsetX = x, part->offsetY = y;
}

void PlayNetworkCue(const char* cue) { PlaySoundCue(kSoundOwnerSystem, 2, cue, nullptr, nullptr, 25); }

void DrawRankedIcon(const char* keyword, float x, float y, int32_t layer, float alpha) {
  DrawTextIcon(GetResidentGroup_Johchu(), LookupDeviceKeyword(keyword), x, y, 0.5f,
               layer, WithAlpha(kRankedWhite, alpha), 1, nullptr, int32_t(kBlendNormal));
}

// A mark read from the room: the sound of it being set or cleared when it changes.
void FollowMark(int32_t* kept, int32_t now, void (*onSet)(), void (*onCleared)()) {
  // Sound follows a change only, so calling this on each update does not repeat it.
  if (now == *kept) return;
  *kept = now;
  (now ? onSet : onCleared)();
}

}  // namespace

// ----- quick fighter choice -----

CQuickCharSelect::CQuickCharSelect() {
  Setup("QuickCharSelect", slots, kSlots, GetResidentGroup_Johchu(), nullptr);
  priority = kPriority;
  SetFlags(kCancelKeepsOpen | kRepeatWraps);
  frameImage = VX_String64{};
  // Until the first opening fills the grid, -1 keeps StoreChoice from saving anything.
  for (int32_t& f : fighters) f = -1;
}

void CQuickCharSelect::BuildList() {
  // The list is packed, so a cell number is not a fighter number: if 14 is not selectable and 15
  // is, fighter 15 sits in cell 14. Code that needs the fighter has to go through fighters[].
  listed = 0;
  for (int32_t& f : fighters) f = -1;
  for (int32_t f = 0; f < kSlots; ++f)
    if (f < kAlwaysListed || GAME_IsCharacterSelectable(f)) fighters[listed++] = f;
  // Rounds up, so 16 fighters take 6 rows.
  rows = (listed + kColumns - 1) / kColumns;
}

void CQuickCharSelect::BuildItems() {
  // Seven rows would make 21 cells, more than the slots array holds, hence the cap at 19.
  const int32_t cells = std::min(rows * kColumns, kSlots);
  const float left = kLeft + slideOffset;
  // The height left over by the rows is shared among the gaps above, between and below them: 7
  // rows give (460 - 140) / 8 = 40.
  const float rowGap = (kHeight + 200.0f - float(kItemHeight * rows)) / float(rows + 1);
  for (int32_t i = 0; i < kSlots; ++i) {
    const int32_t c = i % kColumns, r = i / kColumns;
    const bool inGrid = i < cells;
    // The same sharing across: 1020 less three 200-wide items leaves 420, or 105 for each of four
    // gaps, so columns stand 305 apart.
    const float x = (left - 50.0f) + float(c + 1) * (kWidth + 100.0f - 600.0f) * 0.25f + float(kItemWidth * c);
    const float y = float(r + 1) * rowGap + (kTop - 100.0f) + float(kItemHeight * r);
    CMenuItem& item = slots[i];
    item.Set("NTTP_RankedMatchEasyCharaSelect", 0, 0, 0, i, inGrid ? GridAcross(i, -1, cells) : CMenuItem::kNoLink,
             inGrid ? GridAcross(i, 1, cells) : CMenuItem::kNoLink, inGrid ? GridUp(i, rows, cells) : CMenuItem::kNoLink,
             inGrid ? GridDown(i, cells) : CMenuItem::kNoLink, int32_t(x), int32_t(y), kItemWidth, kItemHeight,
             GetResidentGroup_Johchu(), 0);
    item.SetFlags(CMenuItem::kNoLabel);
    const int32_t fighter = fighters[i];
    // Leaving here for an empty cell also keeps -1 from indexing kRosterCodes below.
    if (fighter < 0) {
      item.ClearFlags(CMenuItem::kShown);
      continue;
    }
    // The icons are named by the lower-case file code, as the kit and the player cards name them.
    std::string code = std::string("icon2_") + kRosterCodes[fighter];
    // The cast matters because tolower is undefined for a negative char.
    std::transform(code.begin(), code.end(), code.begin(), [](char ch) { return char(std::tolower(uint8_t(ch))); });
    SetImagePart(&item.valueSlots[0], (code + "_color.hip").c_str(), (code + "_mono.hip").c_str(), 40.0f, 10.0f);
    SetImagePart(&item.valueSlots[1], "ks15dcode_back.hip", nullptr, 180.0f, -5.0f);
    SetImagePart(&item.valueSlots[2], "ks15option_waku.hip", nullptr, 180.0f, -5.0f);
    CMenuItemPart& rating = item.valueSlots[3];
    rating.kind = CMenuItemPart::kText;
    char text[16];
    std::snprintf(text, sizeof text, "%d", GAME_GetLocalRating(fighter));
    rating.name.Assign(text);
    rating.raw = 1;
    // The number hangs inside the 32-pixel box centred at (180, -5), from just below its top.
    rating.offsetX = 180.0f, rating.offsetY = -20.0f;
  }
}

int32_t CQuickCharSelect::OnOpen() {
  slideFrame = 0;
  // Ten steps of 256 put the start 2560 to the left. The offset and the list must both be set
  // before BuildItems, which reads them.
  slideOffset = -float(kSlideFrames) * kSlideStep;
  framesOpen = 0;
  BuildList();
  BuildItems();
  const int32_t stored = CSaveDataManager::GetSaveData()->GetI32(kSaveQuickSelectFighter);
  // A stored fighter that is not in the list leaves the cursor on the first cell.
  cursor = 0;
  for (int32_t i = 0; i < listed; ++i)
    if (fighters[i] == stored) cursor = i;
  return 0;
}

int32_t CQuickCharSelect::PreUpdate() {
  // Counting stops at kHeldFrames, the value at which IsInputBlocked lets input through; the slide
  // is over after 10 updates, well before that.
  if (framesOpen < kHeldFrames) ++framesOpen;
  if (slideFrame < kSlideFrames) {
    ++slideFrame;
    slideOffset = float(slideFrame - kSlideFrames) * kSlideStep;
    // Item positions contain the slide offset, so they are rebuilt for each step. Once the slide
    // ends the rebuilding stops, and the ratings stay as last read.
    BuildItems();
  }
  DrawFrameWindow(kFrameWindowGeneral, kLeft + slideOffset, kTop, kWidth, kHeight, 0.5f, layer, kRankedWhite, -1, 0, 0);
  return 0;
}

int32_t CQuickCharSelect::IsInputBlocked() { return framesOpen < kHeldFrames ? 1 : 0; }

void CQuickCharSelect::StoreChoice() const {
  // An empty cell leaves the previously stored fighter in place.
  if (cursor >= 0 && cursor < kSlots && fighters[cursor] >= 0)
    CSaveDataManager::GetSaveData()->SetU32(kSaveQuickSelectFighter, uint32_t(fighters[cursor]));
}

int32_t CQuickCharSelect::Decide() {
  StoreChoice();
  PostLockedNetworkEvent(kNetEventFighterChosen);
  PlayNetworkCue("decision.wav");
  return 0;
}

// Backing out also saves the fighter under the cursor, just as deciding does; only the event and
// the sound differ.
int32_t CQuickCharSelect::Cancel() {
  StoreChoice();
  PostLockedNetworkEvent(kNetEventFighterChoiceBack);
  PlayMenuSE_01();
  return 0;
}

// ----- pre-battle window -----

CRankedMatchPreBattleWindow::CRankedMatchPreBattleWindow() {
  Setup("RankedMatchPreBattleWindow", &dummy, 1, NetworkMenuGroup(), nullptr);
  priority = kPriority;
  waitsForNetworkUI = 1;
  SetFlags(kCancelKeepsOpen);
  cursorImage.Assign("akawaku.hip");
  frameImage = VX_String64{};
  listHidden = 1;  // nothing to choose: no rows and no cursor drawn
  BuildItem();
}

void CRankedMatchPreBattleWindow::BuildItem() {
  // The rectangle serves both the frame and the single hidden item, which exists so that the menu
  // has an entry at all.
  frameRect[0] = 465.0f, frameRect[1] = 349.0f, frameRect[2] = 350.0f, frameRect[3] = 70.0f;
  dummy.Set("RMPB_Dummy", 0, 0, 0, 0, CMenuItem::kNoLink, CMenuItem::kNoLink, CMenuItem::kNoLink, CMenuItem::kNoLink,
            int32_t(frameRect[0]), int32_t(frameRect[1]), int32_t(frameRect[2]), int32_t(frameRect[3]),
            NetworkMenuGroup(), 0);
  dummy.ClearFlags(CMenuItem::kShown);
}

int32_t CRankedMatchPreBattleWindow::OnOpen() {
  BuildItem();
  GetNetworkUIState()->SetBannerPage(NetworkUIState::kRankedMatchBanner);
  cursor = 0;
  for (int32_t side = 0; side < 2; ++side) {
    cards[side] = PlayerCardData{};
    // Starting from cleared marks means a mark that is already set sounds on the first update.
    uploadRefused[side] = ready[side] = 0;
  }
  ownSide = 0;
  // SecondsLeft counts 60 frames to the second, so 1200 frames are 20 seconds.
  countdown = kCountdownFrames;
  framesOpen = 0;
  if (CSaveDataManager::GetSaveData()->GetI32(kSaveNetworkOption1) == 0) PostNetworkEvent(kNetEventUploadRefused);
  // A scripted pad may wait for the two players to meet.
  host::script::SyncPadScript(host::script::kSyncRoom);
  return 0;
}

int32_t CRankedMatchPreBattleWindow::PreUpdate() {
  BuildItem();
  GAME_CScreenShots::GetInstance()->Shown(name.text, uint32_t(framesOpen));
  ++framesOpen;
  // The test before the decrement makes the event go out once per opening, on the step from 1 to
  // 0.
  if (countdown > 0 && --countdown == 0) PostNetworkEvent(kNetEventCountdownOver);
  ownSide = GAME_GetOwnPairSide();
  for (int32_t side = 0; side < 2; ++side) {
    GAME_GetPairPlayerCard(side, &cards[side]);
    FollowMark(&uploadRefused[side], GAME_GetSecondReadyMark(side), PlayMenuSE_ChainSnap, PlayMenuSE_Electric);
    FollowMark(&ready[side], GAME_GetFirstReadyMark(side), PlayMenuSE_00, PlayMenuSE_01);
  }
  return 0;
}

int32_t CRankedMatchPreBattleWindow::Decide() {
  // Once the countdown has run out, readiness can no longer be switched on from here.
  if (countdown > 0) PostNetworkEvent(kNetEventToggleReady);
  return 0;
}

int32_t CRankedMatchPreBattleWindow::Cancel() {
  // A ready player's first cancel only takes readiness back; the question about leaving comes with
  // the next cancel, after the mark has cleared.
  if (ready[ownSide]) {
    PostNetworkEvent(kNetEventToggleReady);
    return 0;
  }
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(kAskCancel);
  MsgWindow_SetYesNo(&request);
  MsgWindow_Open(GetMessageWindow(0), request);
  return 0;
}

int32_t CRankedMatchPreBattleWindow::IsInputBlocked() {
  // This query also acts: a yes posts the leave event. Matching on the question's text keeps
  // answers to other questions in the shared window from counting.
  if (MsgWindow_GetResultIfText(GetMessageWindow(0), kAskCancel) != 1) return 0;
  PostLockedNetworkEvent(kNetEventLeaveMatch);
  return 1;
}

int32_t CRankedMatchPreBattleWindow::IsControlTipsHidden() {
  // Without focus the tip lines are left to the menu that has it. With focus this menu writes its
  // own tips, and either way it returns 1.
  if (!HasFocus()) return 1;
  const VX_String32 owner = FocusName();
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(), "RMPB_ControlPS3", owner, 0, 1);
  UIText_SetIfOwner(GetHelpLine(), GetResidentGroup_Johchu(), "RMPB_RankedMatchPreBattle", owner, 0, 1);
  return 1;
}

int32_t CRankedMatchPreBattleWindow::DrawExtra(const KS_TextTransform*) {
  const float frame = float(framesOpen);
  const float fade = InterpolateKeyframes(frame, 0.0f, 10.0f, 0.0f, 30.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  const float slide = InterpolateKeyframes(frame, 800.0f, 14.0f, 20.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  // The slide is subtracted on the left and added on the right, so the cards close in from
  // opposite sides: at 800 they stand at x -446 and 1739.
  DrawPlayerCardPage(354.0f - slide, 480.0f, 0.5f, layer, &cards[0], 0, ownSide == 0, ready[0]);
  DrawPlayerCardPage(939.0f + slide, 480.0f, 0.5f, layer, &cards[1], 1, ownSide == 1, ready[1]);
  DrawUISprite(MenuImage(NetworkMenuGroup(), "vs_2.hip"), 640.0f, 416.0f, 0.5f, WithAlpha(kRankedWhite, fade), kBlendNormal,
               uint32_t(layer), 1, 0.5f, 0.5f, nullptr, 0);
  static constexpr const char* kLines[] = {"LineD", "LineC", "LineB", "LineA", "LineS"};
  const int32_t bars = GAME_GetOwnConnectionBars();
  // Bars outside 0 to 4 draw no icon, which also keeps the index inside kLines.
  if (bars >= 0 && bars <= 4) DrawRankedIcon(kLines[bars], 98.0f, 164.0f, layer, fade);
  if (uploadRefused[0] || uploadRefused[1]) DrawRankedIcon("UploadNG", 140.0f, 164.0f, layer, fade);
  char seconds[16];
  // The seconds are rounded up, so 1 frame left still shows 1, and 0 appears only when the
  // countdown is over.
  std::snprintf(seconds, sizeof seconds, "%d", SecondsLeft());
  DrawMenuText(seconds, 242.0f, 160.0f, WithAlpha(kRankedWhite, fade), KS_SpriteDrawParam::kAlignLeft, 1, 0, layer, nullptr);
  return 0;
}

CQuickCharSelect* GetQuickCharSelect() { return &g_quickCharSelect; }
CRankedMatchPreBattleWindow* GetRankedMatchPreBattleWindow() { return &g_preBattleWindow; }
