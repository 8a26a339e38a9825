// The main menu's frame logic: the save check of a visit, the decision and exit counts,
// the entry list and the side panel where pads take the two sides.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MainOption.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SystemMessages.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/framework/key_assign.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_sequence.h"

namespace {

// Runs the menu from frame to frame in one static work object. StartVisit resets it; each Update
// then advances the counters and passes the keys to the entry list or, while sidesNeeded is not
// zero, to the side panel. A final choice or a cancel starts decisionDelay, and when that runs out
// exitCounter rises until the scene leaves. Keys are ignored from then on, so cursor, flags and
// side pads stay fixed for the scene change.
constexpr uint32_t kKeyDecide = 3, kKeyCancel = 4, kKeyUp = 7, kKeyDown = 8, kKeyLeft = 9, kKeyRight = 10,
                   kKeyNorth = 11;
constexpr uint32_t kSidePanelContext = 13;
constexpr int32_t kPanelClosingClock = 60;
// Closing takes 21 updates: 20 steps bring the clock from 60 to 0, and the next goes below zero
// and ends it.
constexpr int32_t kPanelCloseStep = 3;

// Indexed by entry number, so the order must match the kMainMenu values. Too few labels would
// still compile and leave null pointers at the end.
constexpr const char* kMainMenuEntryLabels[kMainMenuEntries] = {
    "MMT_Tutorial", "MMT_Arcade",    "MMT_Versus",  "MMT_ScoreSTEAM", "MMT_ZarnithSTEAM",
    "MMT_Training", "MMT_Challenge", "MMT_Abyss",   "MMT_Story",      "MMT_Gallery",
    "MMT_Replay",   "MMT_NetworkSTEAM", "MMT_Legion", "MMT_Option", "MMT_Exit"};
constexpr const char* kSparkleImages[5] = {"ks15eneyo_blue.hip", "ks15eneyo_green.hip", "ks15eneyo_paple.hip",
                                           "ks15eneyo_sky.hip", "ks15eneyo_yellow.hip"};

// Built before the game main runs and never freed: the cursor outlives every visit.
MainMenuWork g_work{};

// The empty focus name: nothing answers while a menu or window holds the focus.
int Pressed(int pad, uint32_t key) { return GAME_IsKeyTrigger(pad, key, VX_String32{}) != 0; }
int Repeated(int pad, uint32_t key) { return GAME_IsKeyRepeat(pad, key, VX_String32{}) != 0; }

void SelectContext(uint32_t context) {
  GAME_SetMenuKeyContext(context);
  for (int player = 0; player < 2; ++player) {
    GAME_ApplyKeyboardAssign(player);
    GAME_ApplyPadAssign(player);
  }
}

}  // namespace

MainMenuWork* GetMainMenuWork() { return &g_work; }

void MainMenu_SetVisited(int32_t visited) { g_work.visited = visited; }
int32_t MainMenu_IsVisited() { return g_work.visited; }
// Init keeps the cursor, so a new visit opens on the last entry unless this is called.
void MainMenu_ResetCursor() { g_work.cursor = kMainMenuTutorial; }

const char* MainMenu_EntryLabel(int32_t entry) {
  return entry >= 0 && entry < kMainMenuEntries ? kMainMenuEntryLabels[entry] : nullptr;
}

// Leaves cursor, visited and saveChecked alone. In the counters -1 means not running: no panel, no
// exit under way, no decision yet.
void MainMenuWork::Init() {
  panelClock = -1;
  side1Pad = side2Pad = -1;
  panelClosing = backToTitle = ranking = restart = 0;
  frameCounter = 0;
  exitCounter = -1;
  decisionDelay = 0;
  CResidentPack* group = GetResidentGroup("gr_mainmenu");
  for (CUISprite& s : sparkles) CUISprite::Init(&s), s.textureSource = group;
  for (CUISprite& s : panelSprites) CUISprite::Init(&s), s.textureSource = group;
  for (float& h : highlight) h = 0.0f;
  framesSinceMove = 0;
  moveDirection = 0;
  previousEntry = cursor;
  framesSinceDecide = -1;
  sidesNeeded = sidesTaken = 0;
  framePhase = 0;
  computerAlpha[0] = computerAlpha[1] = 0.0f;
  std::snprintf(playerName, sizeof playerName, "%s", GetLocalPlayerName());
}

void MainMenuWork::StartVisit() {
  Init();
  // Reads visited before it is set: a first visit counts as checked, a later one makes Update
  // request the check.
  saveChecked = visited == 0 ? 1 : 0;
  visited = 1;
}

void MainMenuWork::SeedSparkles() {
  constexpr float kAnchorX = 670.0f, kAnchorY = 294.0f, kRadius = 563.0f;
  VX_MTRandom& random = VX_Random::Presentation();
  for (int32_t i = 0; i < kSparkles; ++i) {
    CUISprite& s = sparkles[i];
    s.flags = CUISprite::kVisible | CUISprite::kCentred;
    s.image.Assign(kSparkleImages[random.Next31() % 5]);
    // Radians along an arc: sprite 0 is at -0.66, and sprite 22 at 0, which gives x 1233, y 294
    // before the jitter of up to 90 each way.
    const float a = 0.03f * float(i) - 0.66f;
    const int32_t r1 = int32_t(random.Next31() % 181) - 90, r2 = int32_t(random.Next31() % 181) - 90;
    s.position[0] = kAnchorX + kRadius * std::cos(a) + float(r1);
    s.position[1] = kAnchorY + kRadius * std::sin(a) + float(r2);
    // Values 0 to 70 hide the sprite, 71 in 100. The flags were assigned afresh above, so one
    // hidden last time can show now.
    if (random.Next31() % 100 <= 70) s.flags |= CUISprite::kHidden;
    const float scale = float(50 + random.Next31() % 51) / 100.0f;
    s.scale[0] = s.scale[1] = s.scale[2] = scale;
    s.layer = 74;
  }
}

void MainMenuWork::Update() {
  // Queued one-time system notices open first; the save check then waits for a free window.
  UpdateSystemMessages(0);
  if (!saveChecked && CanOpenSystemMessage()) {
    saveChecked = 1;
    CSaveSequence::GetInstance()->RequestAutoSaveCheck();
  }
  ++framesSinceMove;
  // On the frame the delay ends exitCounter becomes 0 here and 1 on the next line, so the input
  // test below never sees a gap between the two counts.
  if (decisionDelay != 0 && --decisionDelay == 0 && exitCounter == -1) exitCounter = 0;
  if (exitCounter >= 0) ++exitCounter;
  if (frameCounter >= kFirstInputFrame && exitCounter == -1 && decisionDelay == 0) {
    if (sidesNeeded == 0)
      UpdateEntryList();
    else
      UpdateSidePanel();
  }
  // The count is still 0 on a visit's first update, so the sparkles are seeded at once and then
  // every 360 frames.
  framePhase = frameCounter % 360;
  if (framePhase == 0) SeedSparkles();
  if (framesSinceDecide >= 0) ++framesSinceDecide;
  ++frameCounter;
  if (!panelClosing) {
    if (panelClock >= 0 && panelClock < kPanelClockLimit) ++panelClock;
  } else if (panelClock >= 0) {
    panelClock -= kPanelCloseStep;
    if (panelClock < 0) panelClock = -1, panelClosing = 0;
  }
}

void MainMenuWork::UpdateEntryList() {
  if (Pressed(kCurrentSidePlayer, kKeyCancel)) {
    backToTitle = 1;
    decisionDelay = kDecisionDelay;
    PlayMenuSE_01();
  } else if (Pressed(kCurrentSidePlayer, kKeyNorth)) {
  } else if (Pressed(kCurrentSidePlayer, kKeyDecide)) {
    Decide();
  } else if (Repeated(kCurrentSidePlayer, kKeyDown)) {
    previousEntry = cursor;
    moveDirection = 1;
    cursor = (cursor + 1) % kMainMenuEntries;
    framesSinceMove = 0;
    PlayMenuSE_02();
  } else if (Repeated(kCurrentSidePlayer, kKeyUp)) {
    previousEntry = cursor;
    moveDirection = -1;
    // Adding the count first avoids a negative remainder: entry 0 goes to the last entry, where -1
    // % n would stay -1.
    cursor = (cursor + kMainMenuEntries - 1) % kMainMenuEntries;
    framesSinceMove = 0;
    PlayMenuSE_02();
  }
}

// Panel entries start no delay until a pad confirms there, and the option entry starts none, so
// the menu stays open behind it.
void MainMenuWork::Decide() {
  switch (cursor) {
    case kMainMenuArcade:
    case kMainMenuScore:
    case kMainMenuZarnith:
    case kMainMenuTraining: OpenSidePanel(1); break;
    case kMainMenuVersus: OpenSidePanel(2); break;
    case kMainMenuOption: GetMainOptionManager()->SetActive(1); break;
    default: decisionDelay = kDecisionDelay; break;
  }
  PlayMenuSE_00();
  framesSinceDecide = 0;
}

// Update has already chosen the list for this frame, so the press that opens the panel is not read
// by the panel too.
void MainMenuWork::OpenSidePanel(int32_t needed) {
  sidesNeeded = needed;
  VX_String32 cue;
  cue.Assign("airdash_h.wav");
  PlayMenuSE_Default(cue);
  panelClock = 0;
  panelClosing = 0;
  side1Pad = side2Pad = -1;
  SelectContext(kSidePanelContext);
}

// The list gets the keys back on the next frame, while the clock is still running down.
void MainMenuWork::CloseSidePanel() {
  panelClosing = 1;
  panelClock = kPanelClosingClock;
  PlayMenuSE_01();
  sidesNeeded = 0;
  side1Pad = side2Pad = -1;
  SelectContext(0);
}

void MainMenuWork::UpdateSidePanel() {
  for (int32_t pad = 0; pad < kPads; ++pad) {
    const int left = Pressed(pad, kKeyLeft), right = Pressed(pad, kKeyRight);
    // Frees the sides before the count below, so they can be taken again in the same pass.
    if (!IsMode0or1(uint32_t(pad))) {
      if (side1Pad == pad) side1Pad = -1;
      if (side2Pad == pad) side2Pad = -1;
    }
    // Counted again for each pad: when one side is needed and pad 0 takes it, pad 1 is refused in
    // the same frame.
    sidesTaken = (side1Pad >= 0) + (side2Pad >= 0);
    const bool holds = side1Pad == pad || side2Pad == pad;
    if (Pressed(pad, kKeyCancel)) {
      if (panelClock < kPanelCancelFrom) continue;
      CloseSidePanel();
      return;
    }
    if (Pressed(pad, kKeyDecide)) {
      // One holder is enough, even for versus with two sides open. The side pads are kept for the
      // scene change to read.
      if (holds) {
        PlayMenuSE_00();
        decisionDelay = kDecisionDelay;
        SelectContext(0);
        return;
      }
      PlayMenuSE_08();
      continue;
    }
    if (side1Pad == pad) {
      // Changing sides takes two presses: the first only frees this side, the second claims the
      // other.
      if (right) side1Pad = -1, PlayMenuSE_02();
    } else if (side2Pad == pad) {
      if (left) side2Pad = -1, PlayMenuSE_02();
    } else if (sidesTaken < sidesNeeded) {
      if (left && side1Pad < 0)
        side1Pad = pad, PlayMenuSE_02();
      else if (right && side2Pad < 0)
        side2Pad = pad, PlayMenuSE_02();
    }
  }
}
