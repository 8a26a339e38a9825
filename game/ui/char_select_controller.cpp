/*
 * Runs fighter, colour and stage selection for two sides, one frame per Step call. Setup must come
 * first: it derives the flags, lists and starting slot states from the game mode. Players and
 * slots are indexed separately, because one player may choose for both slots; playerState and
 * playerSlot tie them together. Input handlers end in ConfirmSlot, and AdvancePlayer then hands
 * out the next free slot or the stage step. Once both slots are decided and no stage choice is
 * open, Step counts exit frames and finally returns 1. Network mode branches off to its own step
 * routine.
 */
#include "game/ui/char_select_controller.h"

#include <algorithm>
#include <cstring>

#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/byte_view.h"
#include "engine/core/random.h"
#include "game/arcade/credit_task.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/legion_info.h"
#include "game/modes/challenge_mode.h"
#include "game/online/char_select_link.h"
#include "game/ui/char_select_team_windows.h"
#include "game/ui/etc_manager.h"

namespace {

using C = CharSelectController;

constexpr uint32_t kUp = 0x1, kRight = 0x2, kDown = 0x4, kLeft = 0x8;
constexpr uint32_t kRepeatDelay = 8, kRepeatPeriod = 4;
constexpr int32_t kInputDelay = 30;
constexpr uint32_t kJoinAllowed = 0x1;  // game work flag: a second player may press start
constexpr uint32_t kSideJoinPending = 0x10000;
constexpr uint32_t kDialogOpen = 255;
constexpr int32_t kRandomCell = 254;
constexpr uint32_t kMaxHitMapSide = 4096;

const int32_t kStages[] = {512, 256, 1,  2,  4,  15, 5,  6,  7,  8,  9,  10, 11, 12, 3,  14,
                           19,  22,  26, 23, 20, 25, 21, 24, 16, 17, 27, 28, 29, 30, 31, 33};
const int32_t kMusicHead[] = {512, 256, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                              56,  55,  30, 57, 31, 14, 15, 16, 17, 54, 53, 47, 49, 68};
const int32_t kMusicTail[] = {79, 80, 81, 82, 84};

GAME_CGameWork& Work() { return GAME_GetGameWork(); }

// May return null, so the three helpers below treat a side without a key controller as having
// nothing pressed.
GAME_KeyControler* Keys(uint32_t player) { return VX_GetSystemManager()->GetMenuKeyControlerOfSide(int(player & 1)); }

uint32_t Held(uint32_t player, uint32_t mask) {
  GAME_KeyControler* keys = Keys(player);
  return keys ? keys->TestOn(mask) : 0;
}

int Repeat(uint32_t player, uint32_t mask) {
  GAME_KeyControler* keys = Keys(player);
  return keys ? keys->TestRepeat(mask, kRepeatDelay, kRepeatPeriod) : 0;
}

int Pressed(uint32_t player, uint32_t mask) {
  GAME_KeyControler* keys = Keys(player);
  return keys && keys->TestTrigger(mask) ? 1 : 0;
}

// Configured menu key 5 or 6 of the player's pad.
int ConfiguredKey(uint32_t player, uint32_t entry) {
  if (IsChallengeMenuActive()) return 0;
  // A zero mask means the entry yields no button, and it then counts as not pressed.
  const uint32_t mask = GAME_GetButtonMaskCfg(Work().GetSideValue(int(player)), entry);
  return mask && Pressed(player, mask);
}

int ColourKey(uint32_t player) { return GAME_CETCManager::IsMenuKeyTriggerBit24(player); }
int CancelKey(uint32_t player) { return GAME_CETCManager::IsMenuKeyTriggerBit25(player); }

// Configured key 0 to 3 pressed this frame, or -1.
int32_t ColourButton(uint32_t player) {
  // The lowest number wins when several keys go down in one frame. SlotInputStep uses the result
  // directly as the colour index.
  if (GAME_CETCManager::IsMenuKeyTrigger0(player)) return 0;
  if (GAME_CETCManager::IsMenuKeyTrigger1(player)) return 1;
  if (GAME_CETCManager::IsMenuKeyTrigger2(player)) return 2;
  if (GAME_CETCManager::IsMenuKeyTrigger3(player)) return 3;
  return -1;
}

int AnyConfirm(uint32_t player) {
  return ColourButton(player) >= 0 || GAME_CETCManager::IsMenuKeyTrigger4(player) || ColourKey(player);
}

void PlayUi(const char* cue) { PlaySoundCue(2, 2, cue, nullptr, nullptr, 25); }

int ColourUnlocked(int32_t fighter, uint32_t colour, uint32_t alternate) {
  return CSaveDataManager::GetInstance()->IsCharacterUnlocked(fighter, int(colour), int(alternate));
}

int32_t IndexOf(const int32_t* list, uint32_t count, int32_t entry) {
  for (uint32_t i = 0; i < count; ++i)
    if (list[i] == entry) return int32_t(i);
  return -1;
}

int32_t PickOther(const int32_t* list, uint32_t count) {
  // The pool holds kMusicCapacity entries and is not checked while filling, so count must not
  // exceed that for either list. With nothing left after the two special entries are dropped, the
  // auto entry is returned.
  int32_t pool[C::kMusicCapacity];
  uint32_t n = 0;
  for (uint32_t i = 0; i < count; ++i)
    if (list[i] != C::kRandomEntry && list[i] != C::kAutoEntry) pool[n++] = list[i];
  return n ? pool[VX_Random() % n] : C::kAutoEntry;
}

}  // namespace

// Indexed by fighter, in the pointer's coordinates: x and y run from a centre origin, and
// HitTestPortraitMap shifts them by 320.
const C::Point C::kPortraitPositions[kFighters] = {
    {-57, 198},  {57, 199},    {-132, 155}, {133, 155}, {-185, 89}, {-186, -104}, {-212, -10},
    {215, -6},   {188, -102},  {187, 90},   {132, -165}, {-131, -163}, {53, -208}, {-48, -208},
    {-68, 64},   {-150, 278},  {150, 278},  {0, 324},   {68, 64}};

CharSelectController::CharSelectController() {
  std::copy(std::begin(kPortraitPositions), std::end(kPortraitPositions), portraitPositions);
  Reset();
}

void CharSelectController::Reset() {
  std::fill(std::begin(portraitEnabled), std::end(portraitEnabled), 0u);
  std::fill(std::begin(portraitPresent), std::end(portraitPresent), 0u);
  std::fill(std::begin(alternateAvailable), std::end(alternateAvailable), 0u);
  std::fill(std::begin(stageList), std::end(stageList), 0);
  std::fill(std::begin(musicList), std::end(musicList), 0);
  stageCount = musicCount = 0;
  flags = 0;
  for (uint32_t s = 0; s < 2; ++s) {
    pointer[s] = {0, 0};
    choosing[s] = assigned[s] = colourMode[s] = cpuLevelSelect[s] = challengeWait[s] = 0;
    hoveredButton[s] = operated[s] = slotState[s] = 0;
    fighter[s] = 0;
    colour[s] = presetControlType[s] = alternate[s] = easy[s] = 0;
    cpuLevel[s] = 2;
    // Unused step-back entries hold -1; stepBackCount tells how many are valid.
    std::fill(std::begin(stepBackList[s]), std::end(stepBackList[s]), -1);
    stepBackCount[s] = playerState[s] = playerSlot[s] = 0;
    // Both players start as joined; Setup clears this for a player who has nothing to choose yet.
    joined[s] = 1;
    inputDelay[s] = kInputDelay;
    shownFighter[s][0] = shownFighter[s][1] = 0;
    shownIndex[s] = 0;
    cpu[s] = 0;
  }
  stagePhase = 0;
  stageCursor = musicCursor = listFocus = 0;
  finished = fading = exitCounter = 0;
  seconds = 99;
  // Agrees with the 99 seconds above under the formula Step uses: 5939 / 60 is 98, plus 1 gives
  // 99.
  countdownFrames = 5939;
  frameCounter = 0;
  dialogRequest = -1;
  dialogHandle = 0;
  timeUp = 0;
  charsel::ForgetTeamWindows();
  teamOrderCursor = 0;
}

int32_t CharSelectController::LoadHitMap(const void* data, size_t size) {
  // The old map is dropped before any check, so a failed load leaves a width and height of 0 and
  // every later hit test returns -1.
  hitMap.clear();
  hitMapWidth = hitMapHeight = 0;
  const VX_ByteView image(data, size);
  if (!image.Has(0, 32) || image.U32(0) != 0x00504948) return 0;  // "HIP\0"
  const uint32_t width = image.U32(16), height = image.U32(20), format = image.U32(24);
  // Only raw 8-bit indices: a run-coded, cropped or wider map is not a map of cells.
  if ((format & ~0xFFu) || (format != 1 && format != 2)) return 0;
  if (!width || !height || width > kMaxHitMapSide || height > kMaxHitMapSide) return 0;
  // Pixels start after the 32 header bytes, the extra bytes given at offset 28, and four bytes for
  // each entry counted at offset 12. The sum is 64-bit so that large header values cannot wrap
  // around to a small offset.
  const uint64_t offset = 32ull + image.U32(28) + uint64_t(image.U32(12)) * 4;
  const VX_ByteView pixels = image.Sub(offset, uint64_t(width) * height);
  if (!pixels.Size()) return 0;
  hitMap.assign(pixels.Data(), pixels.Data() + pixels.Size());
  hitMapWidth = width;
  hitMapHeight = height;
  return 1;
}

int32_t CharSelectController::HitTestPortraitMap(int32_t x, int32_t y) const {
  // Map cells are stored one above their number. The pointer at (0, 0) reads column 320, row 320;
  // a byte of 0 there gives -1, 1 gives fighter 0, and 255 gives 254, which is kRandomCell.
  // Widening to 64 bits keeps the addition from overflowing.
  const int64_t column = int64_t(x) + 320, row = int64_t(y) + 320;
  if (column < 0 || row < 0 || column >= hitMapWidth || row >= hitMapHeight) return -1;
  return int32_t(hitMap[size_t(row) * hitMapWidth + size_t(column)]) - 1;
}

int32_t CharSelectController::IsOverButton(uint32_t button, uint32_t slot, float x, float y) const {
  struct Rect {
    float cx, cy, w, h;
  };
  static constexpr Rect kButtons[3] = {{0, -97, 192, 56}, {-410, 180, 250, 35}, {-410, 240, 250, 35}};
  if (button < 1 || button > 3) return 0;
  const Rect& r = kButtons[button - 1];
  float left = r.cx - r.w / 2;
  // Buttons 2 and 3 are mirrored for slot 1, while button 1 is centred and shared. Button 2 spans
  // x from -535 to -285 for slot 0; for slot 1, left becomes 535 - 250 = 285 and the span ends at
  // 535.
  if (button != 1 && (slot & 1)) left = -left - r.w;
  const float top = r.cy - r.h / 2;
  return x > left && x < left + r.w && y > top && y < top + r.h;
}

void CharSelectController::SnapPointerToFighter(uint32_t slot) {
  const int32_t f = fighter[slot & 1];
  if (f < 0 || f >= kFighters) return;
  pointer[slot & 1] = portraitPositions[f];
}

void CharSelectController::UpdateShownFighter(uint32_t slot) {
  slot &= 1;
  // Fighter 11 with the alternate set has its own shown id, so toggling the alternate on that
  // fighter counts as a change here.
  const int32_t id = fighter[slot] == 11 && alternate[slot] ? kAlternateShown : fighter[slot];
  if (id == ShownFighter(slot)) return;
  // Writes into the other of the two entries, so the previously shown fighter stays available
  // beside the new one. The early return above keeps the cue from playing while nothing changes.
  shownIndex[slot] ^= 1;
  shownFighter[slot][shownIndex[slot]] = id;
  PlayUi("select.wav");
}

void CharSelectController::PlayFighterVoice(int32_t fighter, uint32_t alternate) {
  // A negative id other than kHidden gives an empty name, and then no voice is played.
  const char* name = fighter == kHidden ? "ns059.wav"
                     : fighter >= 0    ? GAME_CETCManager::GetFighterVoiceSelect(uint32_t(fighter), alternate)
                                       : "";
  if (*name) PlaySoundCue(2, 6, name, nullptr, nullptr, 1);
}

int32_t CharSelectController::IsColourFree(int32_t f, uint32_t c) const {
  if (Work().GameMode == kModeNetwork) return 1;
  // Only confirmed and preset slots hold a colour. A slot still choosing does not block itself,
  // which is why callers must look for a free colour before they confirm the slot. Network play
  // lets both sides share one.
  for (uint32_t s = 0; s < 2; ++s)
    if ((slotState[s] == kSlotConfirmed || slotState[s] == kSlotPreset) && fighter[s] == f && colour[s] == c) return 0;
  return 1;
}

int32_t CharSelectController::IsAlternateAvailable(int32_t f) const {
  return (flags & kAlternates) && f >= 0 && f < kFighters && alternateAvailable[f];
}

int32_t CharSelectController::IsSelectionComplete() const {
  // A mode without a stage step sits in kNoStage, which passes this test just as kStageDecided
  // does.
  return IsSlotDecided(0) && IsSlotDecided(1) && stagePhase != kStageBefore && stagePhase != kStageRunning;
}

int32_t CharSelectController::PickRandomStage() const { return PickOther(stageList, stageCount); }
int32_t CharSelectController::PickRandomMusic() const { return PickOther(musicList, musicCount); }

void CharSelectController::SetupSlot(uint32_t s) {
  GAME_CGameWork& work = Work();
  const GAME_CPlayerRecord& record = work.PlayerRecord[s];
  if (record.Fighter < 0 || record.Fighter >= kFighters) {
    // An out-of-range record falls back to fighter 0 for slot 0 and fighter 1 for slot 1; colour,
    // alternate and easy keep their values from Reset.
    fighter[s] = int32_t(s);
  } else {
    fighter[s] = record.Fighter;
    // The unsigned cast turns a negative colour into a huge number, so this one comparison rejects
    // both ends of the range.
    colour[s] = uint32_t(record.Colour) < 24 ? uint32_t(record.Colour) : 0;
    if (flags & kAlternates) alternate[s] = work.BattleSlot[s].BossFlag ? 1 : 0;
    easy[s] = !(flags & kNoEasy) && record.ControlStyle == 2;
  }
  SnapPointerToFighter(s);
  if (!work.IsPlayerHuman(int(s))) {
    cpu[s] = 1;
    // The easy setting belongs to human slots; MovePointer and SlotInputStep also refuse to change
    // it on a CPU slot.
    easy[s] = 0;
  }
}

void CharSelectController::Setup() {
  // Everything below adds to a cleared state: the list counts must start at 0, and the mode's
  // flags must be set before SetupSlot reads them.
  Reset();
  GAME_CGameWork& work = Work();
  const uint32_t mode = work.GameMode;
  int32_t countdown = kCountdownFrames;
  switch (mode) {
    case kModeArcade:
    case kModeScoreAttack:
    case kModeSinglePlayer:
    case kModeLegion:
    case kModeEndless:
      flags = kCountdown | kMayStepBack | kReturnDialog;
      break;
    case kModeSingleBattle:
      flags = kCountdown | kNoEasy;
      break;
    case kModeAbyss:
      flags = kMayStepBack | kReturnDialog;
      countdown = 0;
      break;
    case kModeChallenge:
      flags = kStageSelect | kMayStepBack | kNoEasy | kReturnDialog;
      // Written into the record before SetupSlot runs, so that slot 1 picks up fighter 8 and its
      // pointer position from there.
      work.PlayerRecord[1].Fighter = 8;
      break;
    case kModeNetwork:
      flags = kStageSelect | kCountdown | (GAME_RoomHasRule(GAME_kRuleAlternates) ? kAlternates : 0);
      countdown = kNetworkCountdownFrames;
      break;
    default:
      flags = kStageSelect | kMayStepBack | kAlternates | kReturnDialog;
  }
  if (countdown) {
    countdownFrames = countdown;
    // Adding 1 rounds a partly used second up, the same way Step does, and a countdown of 0 keeps
    // the values from Reset.
    seconds = uint32_t(countdown / 60 + 1);
  }
  for (int32_t f = 0; f < kFighters; ++f) {
    if (!work.FighterEnabled[f]) continue;
    portraitEnabled[f] = portraitPresent[f] = 1;
    if ((flags & kAlternates) && GAME_IsAlternateSelectable(f)) alternateAvailable[f] = 1;
  }
  // Under this rule only the saved quick-select fighter stays enabled. portraitPresent is left
  // alone, so the other fighters still count as present though they cannot be picked.
  if (mode == kModeNetwork && GAME_RoomHasRule(GAME_kRuleFixedFighters)) {
    const int32_t quick = CSaveDataManager::GetSaveData()->GetI32(kSaveQuickSelectFighter);
    for (int32_t f = 0; f < kFighters; ++f)
      if (f != quick) portraitEnabled[f] = 0;
  }
  // With no alternate to offer, the flag is dropped before SetupSlot runs, so a stored alternate
  // is not carried over and the alternate button stays inactive.
  if (mode != kModeNetwork && (flags & kAlternates) && std::none_of(std::begin(alternateAvailable), std::end(alternateAvailable),
                                            [](uint32_t a) { return a != 0; }))
    flags &= ~kAlternates;
  if (flags & kStageSelect) {
    for (int32_t s : kStages) stageList[stageCount++] = s;
    for (int32_t m : kMusicHead) musicList[musicCount++] = m;
    // Fighters 14 to 17 bring music entries 58 to 61, but only when selectable, so the list length
    // and the positions after it can vary.
    for (int32_t f = 14; f <= 17; ++f)
      if (GAME_IsCharacterSelectable(f)) musicList[musicCount++] = 58 + (f - 14);
    for (int32_t m : kMusicTail) musicList[musicCount++] = m;
  }
  if (mode == kModeNetwork) SetupNetworkSlots();
  else
    for (uint32_t s = 0; s < 2; ++s) SetupSlot(s);
  if ((flags & kStageSelect) && mode != kModeNetwork) {
    // The choice is remembered as an entry, not as an index, because an index could point at
    // different music once the list changes. An entry that is no longer listed gives -1 and
    // becomes cursor 0.
    stageCursor = uint32_t(std::max(0, IndexOf(stageList, stageCount, rememberedStage)));
    musicCursor = uint32_t(std::max(0, IndexOf(musicList, musicCount, rememberedMusic)));
  }
  for (uint32_t s = 0; s < 2; ++s) {
    const int32_t id = fighter[s] == 11 && alternate[s] ? kAlternateShown : fighter[s];
    // Both entries start equal to the current fighter, so the first UpdateShownFighter call
    // neither switches nor plays the cue.
    shownFighter[s][0] = shownFighter[s][1] = id;
  }
  for (uint32_t s = 0; s < 2; ++s) {
    const GAME_CPlayerRecord& record = work.PlayerRecord[s];
    auto preset = [&] {
      if (!record.PresetFlag) return uint32_t(kSlotFree);
      // Control styles 0 and 1 become types 1 and 2, and anything else becomes 3. That leaves 0,
      // set by Reset, to mean that no type was preset.
      presetControlType[s] = record.ControlStyle == 0 ? 1 : record.ControlStyle == 1 ? 2 : 3;
      return uint32_t(kSlotPreset);
    };
    switch (mode) {
      case kModeArcade:
      case kModeScoreAttack:
      case kModeSinglePlayer:
      case kModeLegion:
      case kModeAbyss:
      case kModeEndless:
        slotState[s] = cpu[s] ? uint32_t(kSlotCpu) : preset();
        break;
      case kModeSingleBattle:
        // Unlike the modes above, a CPU slot stays free here, because the human player also picks
        // the opponent.
        slotState[s] = cpu[s] ? uint32_t(kSlotFree) : preset();
        break;
      case kModeChallenge:
        // Slot 1 is fixed to fighter 8 and closed to input; slot 0 keeps the state Reset gave it
        // and is handed to its player below.
        if (s == 1) {
          slotState[s] = kSlotCpu;
          fighter[s] = 8;
          colour[s] = 0;
          shownFighter[s][0] = shownFighter[s][1] = 8;
          presetControlType[s] = record.ControlStyle == 0 ? 1 : record.ControlStyle == 1 ? 2 : 3;
        }
        break;
      default:
        break;
    }
  }
  const uint32_t current = uint32_t(work.GetCurrentSide() & 1), other = current ^ 1;
  // The current player's own fighter is already preset, so that player goes straight to choosing
  // the CPU opponent in the other slot.
  if (mode == kModeSingleBattle && slotState[current] == kSlotPreset && cpu[other] && slotState[other] == kSlotFree) {
    TakeSlot(current, other);
    joined[other] = 0;
  } else {
    for (uint32_t p = 0; p < 2; ++p) {
      if (!cpu[p] && slotState[p] == kSlotFree) {
        TakeSlot(p, p);
      } else {
        // A player with nothing to choose waits as idle, the only state from which JoinPlayer lets
        // a player in.
        playerState[p] = kIdle;
        joined[p] = 0;
      }
    }
  }
  stagePhase = (flags & kStageSelect) ? kStageBefore : kNoStage;
  PlaySoundCue(2, 6, "ns041.wav", nullptr, nullptr, 9);
}

void CharSelectController::RunReturnDialog() {
  MsgWindow* window = GetMessageWindow(0);
  GAME_CGameWork& work = Work();
  // dialogRequest has three uses: -1 means no dialog, a smaller value from 0 up names the pad that
  // asked, and 255 means the window is already open. The first call opens it and later calls poll
  // the result.
  if (dialogRequest != int32_t(kDialogOpen)) {
    GAME_CMessageBoxParam request;
    request.Init();
    request.textureSource = GetResidentGroup_Johchu();
    MsgWindow_SetYesNo(&request);
    const int network = GAME_GetNetworkModeWord();
    request.text.Assign(work.GameMode == kModeLegion ? "BTPM_ReturnToLegionTopYesNo"
                        : network == 3               ? "NTWK_DoYouGoBackToRoom"
                        : network != 0               ? "NTWK_DoYouGoBackToNetworkMenu"
                                                     : "BTPM_ReturnToMainMenuYesNo");
    // Only the pad that asked may answer. Step calls this with dialogRequest at 0 or above, so
    // just the upper bound needs a check.
    if (dialogRequest < GAME_CMessageBoxParam::kPads) request.allowedPads[dialogRequest] = 1;
    dialogHandle = uint32_t(MsgWindow_Open(window, request));
    dialogRequest = kDialogOpen;
    return;
  }
  if (MsgWindow_IsOpen(window)) return;
  if (MsgWindow_GetResult(window) == 1) {
    if (work.GameMode == kModeLegion) {
      GAME_CLegionInfo::GetInstance()->pendingFlag = 0;
      work.RequestedTopMode = 9;
    } else if (GAME_GetNetworkModeWord() != 0) {
      // Inside the network mode the scene leaves and the mode takes the player back.
      flags |= kReturnToNetwork;
    } else {
      work.RequestedTopMode = 2;
    }
    // dialogRequest stays at kDialogOpen after a yes, so Step keeps returning 0 and selection
    // takes no more input while the mode change is pending.
    return;
  }
  // Any other answer closes the request, and Step carries on with selection in the same frame.
  dialogRequest = -1;
}

int32_t CharSelectController::Step() {
  GAME_CGameWork& work = Work();
  // The destructor advances frameCounter on whichever return path Step takes, after the body has
  // used the old value.
  struct Counter {
    uint32_t& frames;
    ~Counter() { ++frames; }
  } counter{frameCounter};
  if (work.GameMode == kModeNetwork) return NetworkStep();
  if (work.GameMode == kModeChallenge) {
    UpdateChallengeSelectPanel(GetChallengeState(), fighter[0]);
    DrawChallengeSelectPanel(GetChallengeState(), exitCounter, exitCounter ? exitCounter : frameCounter);
  }
  if (work.GameMode == kModeAbyss) DrawAbyssMaxDepth(fighter[GetAbyssState()->playerSide & 1]);
  if (dialogRequest >= 0) {
    RunReturnDialog();
    if (dialogRequest >= 0) return 0;
  }
  // Selection ignores input for the opening frames. Frame 45 is spent once on allowing a second
  // player to join, and input starts on frame 46.
  if (frameCounter < 45) return 0;
  if (frameCounter == 45) {
    work.Flags |= kJoinAllowed;
    return 0;
  }
  if (fading) {
    // exitCounter carries on from the 70 reached below rather than restarting, so kExitFrames
    // counts from the moment selection finished.
    if (++exitCounter <= kExitFrames) return 0;
    if (flags & kStageSelect) {
      if (stageCursor < stageCount) rememberedStage = stageList[stageCursor];
      if (musicCursor < musicCount) rememberedMusic = musicList[musicCursor];
    }
    return 1;
  }
  const uint32_t joining = uint32_t(work.GetCurrentSide() & 1) ^ 1;
  // A join is accepted until the fade starts, even after selection has finished. It gives a full
  // countdown again and cancels the pending exit, because the new player has a slot to choose.
  if (GAME_CCreditTask::StartPlayer(int(joining), 0)) {
    JoinPlayer(joining);
    countdownFrames = kCountdownFrames;
    finished = exitCounter = 0;
  }
  if (work.Flags & kSideJoinPending) return 0;
  if (finished) {
    // The finished screen holds for 70 frames so that the last choice can be seen, then a 30-frame
    // fade begins and joining is closed.
    if (++exitCounter == 70) {
      GAME_FadeOut(30);
      fading = 1;
      work.Flags &= ~kJoinAllowed;
    }
    return 0;
  }
  if (flags & kCountdown) {
    --countdownFrames;
    // 60 frames left shows 2 and 59 shows 1; the 0 comes only from TimeUp.
    seconds = uint32_t(std::max(countdownFrames, 0) / 60 + 1);
    if (countdownFrames <= 0) {
      TimeUp();
      return 0;
    }
  }
  for (uint32_t p = 0; p < 2; ++p) {
    // A step back uses up the player's frame, so one cancel press cannot also act on the slot or
    // stage it leads to.
    if (!IsSelectionComplete() && playerState[p] != kIdle && StepBack(p)) continue;
    if (playerState[p] == kChoosingSlot) SlotInputStep(p, playerSlot[p]);
    else if (playerState[p] == kChoosingStage) StageSelectStep(p);
  }
  if (IsSelectionComplete()) {
    finished = 1;
    exitCounter = 0;
  }
  return 0;
}

void CharSelectController::MoveToFreeColour(uint32_t s) {
  // Only the other slot can hold the colour, so one of the next few is free.
  while (!IsColourFree(fighter[s], colour[s])) {
    // With colour select open the search runs through a row of 12 and restarts at 0 from either
    // row's end, so 11 and 23 both lead to 0. Otherwise it stays within the four button colours,
    // and 3 leads to 0.
    if (colourMode[s]) colour[s] = colour[s] + 1 == 12 || colour[s] + 1 >= 24 ? 0 : colour[s] + 1;
    else colour[s] = colour[s] >= 3 ? 0 : colour[s] + 1;
  }
}

// Settles a slot without its player, for TimeUp. The order matters: MoveToFreeColour reads
// colourMode, so that is cleared afterwards, and the slot is confirmed last because a confirmed
// slot would find its own colour taken whatever it tried, and the search would not end.
void CharSelectController::CompleteSlot(uint32_t s) {
  if (!ColourUnlocked(fighter[s], colour[s], alternate[s])) colour[s] = 0;
  if (alternate[s] && !IsAlternateAvailable(fighter[s])) alternate[s] = 0;
  MoveToFreeColour(s);
  colourMode[s] = choosing[s] = 0;
  slotState[s] = kSlotConfirmed;
  UpdateShownFighter(s);
  PlayFighterVoice(fighter[s], alternate[s]);
  PlayUi("decision.wav");
}

void CharSelectController::TimeUp() {
  seconds = 0;
  ResetKeyConfig();
  // Slots are settled in order, so if both hold the same fighter and colour, slot 1 is the one
  // that moves. CPU, preset and confirmed slots are left as they are.
  for (uint32_t s = 0; s < 2; ++s)
    if (slotState[s] == kSlotFree || slotState[s] == kSlotChoosing) CompleteSlot(s);
  if (stagePhase == kStageBefore || stagePhase == kStageRunning) stagePhase = kStageDecided;
  Work().Flags &= ~kJoinAllowed;
  if (IsSelectionComplete()) {
    finished = 1;
    exitCounter = 0;
  }
}

// Returns 1 when the cancel press was used. With no earlier step on the list, cancel asks for the
// return dialog, which Step opens on its next call.
int32_t CharSelectController::StepBack(uint32_t p) {
  if (playerState[p] == kIdle || IsSelectionComplete()) return 0;
  const uint32_t own = p;
  if (!stepBackCount[p]) {
    if (!(flags & kReturnDialog) || !CancelKey(p) || colourMode[own]) return 0;
    dialogRequest = Work().GetSideValue(int(p));
    return 1;
  }
  const uint32_t current = playerSlot[p];
  // During the stage step current is 2, which is no fighter slot, so it must be tested before
  // indexing colourMode. With colour select open, cancel is left to ColourSelectStep.
  if (!joined[p] || !(flags & kMayStepBack) || !CancelKey(p) || (current < 2 && colourMode[current])) return 0;
  switch (playerState[p]) {
    case kChoosingSlot:
      slotState[current] = colourMode[current] = choosing[current] = assigned[current] = 0;
      hoveredButton[current] = 0;
      SnapPointerToFighter(current);
      break;
    case kChoosingStage:
      flags &= ~kStageWindows;
      // Putting the phase back lets AdvancePlayer offer the stage step again once the slots are
      // confirmed.
      stagePhase = kStageBefore;
      inputDelay[p] = kInputDelay;
      break;
    case kDone:
      break;
    default:
      return 0;
  }
  // Takes the newest step off the list. A player who confirmed slots 0 and 1 has {0, 1, -1};
  // cancelling in the stage step reopens slot 1 and leaves {0, -1, -1}, and the next cancel frees
  // slot 1 and reopens slot 0.
  const int32_t entry = stepBackList[p][--stepBackCount[p]];
  stepBackList[p][stepBackCount[p]] = -1;
  if (entry == kStageStep) EnterStageSelect(p);
  else TakeSlot(p, uint32_t(entry));
  return 1;
}

void CharSelectController::ConfirmSlot(uint32_t p) {
  if (Work().GameMode == kModeNetwork) {
    if (playerState[p] == kChoosingSlot && !GAME_RoomHasRule(GAME_kRuleFixedFighters))
      CSaveDataManager::GetSaveData()->SetU32(kSaveLastNetworkFighter, uint32_t(fighter[playerSlot[p] & 1] + 1));
    return ConfirmNetworkSlot(p, 1);
  }
  auto push = [&](int32_t entry) {
    // Three entries are enough for one player's longest path: both slots and the stage.
    if (stepBackCount[p] < 3) stepBackList[p][stepBackCount[p]++] = entry;
  };
  if (playerState[p] == kChoosingStage) {
    push(kStageStep);
    stagePhase = kStageDecided;
  } else {
    const uint32_t s = playerSlot[p] & 1;
    push(int32_t(s));
    slotState[s] = kSlotConfirmed;
    choosing[s] = 0;
    SnapPointerToFighter(s);
  }
  AdvancePlayer(p);
}

void CharSelectController::AdvancePlayer(uint32_t p) {
  if (playerState[p] == kChoosingStage) {
    playerState[p] = kDone;
    return;
  }
  // Takes the lowest free slot first, whichever side it belongs to. With none free, the first
  // player to get here takes the stage step, and a player arriving later is done.
  for (uint32_t s = 0; s < 2; ++s)
    if (slotState[s] == kSlotFree) return TakeSlot(p, s);
  if (stagePhase != kStageBefore) playerState[p] = kDone;
  else EnterStageSelect(p);
}

void CharSelectController::TakeSlot(uint32_t p, uint32_t s) {
  s &= 1;
  playerState[p] = kChoosingSlot;
  playerSlot[p] = s;
  choosing[s] = assigned[s] = 1;
  slotState[s] = kSlotChoosing;
  hoveredButton[s] = 0;
}

void CharSelectController::EnterStageSelect(uint32_t p) {
  playerState[p] = kChoosingStage;
  // Slot 2 marks the stage step, so this player no longer counts as working on either fighter
  // slot.
  playerSlot[p] = 2;
  flags |= kStageWindows;
  stagePhase = kStageRunning;
}

void CharSelectController::JoinPlayer(uint32_t p) {
  if (playerState[p] != kIdle) return;
  const uint32_t o = p ^ 1;
  // The other player is choosing this side's fighter at the moment of joining. The newcomer takes
  // the slot over, the other player moves on, and half-finished colour, level or challenge steps
  // are cleared so that the newcomer starts at the pointer.
  if (slotState[p] == kSlotChoosing && playerState[o] == kChoosingSlot && playerSlot[o] == p) {
    TakeSlot(p, p);
    AdvancePlayer(o);
    colourMode[p] = cpuLevelSelect[p] = challengeWait[p] = 0;
  } else {
    const bool confirmed = slotState[p] == kSlotConfirmed;
    TakeSlot(p, p);
    if (confirmed) {
      // The slot now has an owner, so it is removed from both step-back lists; otherwise a cancel
      // could hand it to the other player. With p = 1, {0, 1, -1} becomes {0, -1, -1} and the
      // count drops to 1.
      for (uint32_t q = 0; q < 2; ++q) {
        int32_t* list = stepBackList[q];
        int32_t* end = std::remove(list, list + stepBackCount[q], int32_t(p));
        std::fill(end, list + 3, -1);
        stepBackCount[q] = uint32_t(end - list);
      }
    }
  }
  joined[p] = 1;
  // The slot is human from now on, which also opens the easy setting to it.
  cpu[p] = 0;
}

// Returns 1 when the colour is confirmed. Colours 0 to 11 form the first row and are not tested
// for being unlocked; 12 to 23 form the second, where locked ones are skipped.
int32_t CharSelectController::ColourSelectStep(uint32_t p, uint32_t s) {
  if (inputDelay[s] > 0) {
    --inputDelay[s];
    return 0;
  }
  if (joined[p] && (flags & kMayStepBack) && CancelKey(p)) {
    colourMode[s] = 0;
    return 0;
  }
  if (AnyConfirm(p)) return 1;
  const bool secondRow = colour[s] >= 12;
  auto unlocked = [&](uint32_t c) { return ColourUnlocked(fighter[s], c, alternate[s]); };
  uint32_t& c = colour[s];
  if (Repeat(p, kDown)) {
    PlayUi("select.wav");
    // From 11 with 12 and 13 locked and 14 unlocked, this lands on 14. If the rest of the row is
    // locked, n reaches 24 and wraps to 0.
    uint32_t n = c + 1;
    while (n >= 12 && n <= 23 && !unlocked(n)) ++n;
    c = n > 23 ? 0 : n;
  } else if (Repeat(p, kUp)) {
    PlayUi("select.wav");
    // From 0 the search starts at 23 and walks down; with the whole second row locked it stops at
    // 11.
    int32_t n = c == 0 ? 23 : int32_t(c) - 1;
    while (n >= 12 && !unlocked(uint32_t(n))) --n;
    c = uint32_t(n);
  } else if (Repeat(p, kRight) || Repeat(p, kLeft)) {
    // Left and right both switch rows. From 3 the target is 15, then 14, 13 and 12 are tried, then
    // 16 to 23. found == c can stand for nothing found yet, because each candidate is at least 12;
    // if all are locked the colour stays at 3.
    if (c < 12) {
      const uint32_t t = c + 12;
      uint32_t found = c;
      if (unlocked(t)) found = t;
      for (uint32_t n = t - 1; found == c && n >= 12; --n)
        if (unlocked(n)) found = n;
      for (uint32_t n = t + 1; found == c && n <= 23; ++n)
        if (unlocked(n)) found = n;
      c = found;
    } else {
      c -= 12;
    }
  }
  // Changing rows blocks input for kInputDelay frames, so a held direction does not flip straight
  // back.
  if ((c >= 12) != secondRow) inputDelay[s] = kInputDelay;
  return 0;
}

int32_t CharSelectController::CpuLevelSelectStep(uint32_t p, uint32_t s) {
  if (inputDelay[s] > 0) {
    --inputDelay[s];
    return 0;
  }
  if (AnyConfirm(p)) return 1;
  if (Repeat(p, kLeft)) {
    // Levels run from 0 to 4 and wrap both ways.
    cpuLevel[s] = cpuLevel[s] == 0 ? 4 : cpuLevel[s] - 1;
    PlayUi("select.wav");
  } else if (Repeat(p, kRight)) {
    cpuLevel[s] = cpuLevel[s] >= 4 ? 0 : cpuLevel[s] + 1;
    PlayUi("select.wav");
  }
  return 0;
}

void CharSelectController::StageSelectStep(uint32_t p) {
  // A player can reach the stage step while the other is still choosing a fighter; input waits
  // here until both slots are decided.
  if (!IsSlotDecided(0) || !IsSlotDecided(1)) return;
  if (inputDelay[p] > 0) {
    --inputDelay[p];
    return;
  }
  if (ColourButton(p) >= 0 || GAME_CETCManager::IsMenuKeyTrigger4(p)) {
    PlayUi("decision.wav");
    ConfirmSlot(p);
    return;
  }
  // The reference makes the moves below act on whichever list has the focus. An empty list ignores
  // left and right, which also keeps count - 1 from wrapping.
  uint32_t& cursor = listFocus ? musicCursor : stageCursor;
  const uint32_t count = listFocus ? musicCount : stageCount;
  if (Repeat(p, kRight) && count) {
    cursor = cursor + 1 >= count ? 0 : cursor + 1;
    PlayUi("select.wav");
  } else if (Repeat(p, kLeft) && count) {
    cursor = cursor == 0 ? count - 1 : cursor - 1;
    PlayUi("select.wav");
  } else if (Pressed(p, kUp | kDown)) {
    listFocus ^= 1;
    PlayUi("select.wav");
  }
}

void CharSelectController::ConfirmChoice(uint32_t p, uint32_t s) {
  // Must run before the slot is confirmed, or the slot would clash with its own colour, and before
  // colourMode is cleared, since that selects which colours are searched.
  MoveToFreeColour(s);
  if (!IsAlternateAvailable(fighter[s])) alternate[s] = 0;
  colourMode[s] = 0;
  PlayUi("decision.wav");
  PlayFighterVoice(fighter[s], alternate[s]);
  inputDelay[s] = kInputDelay;
  const uint32_t mode = Work().GameMode;
  // A player choosing for the other slot is picking a CPU opponent, so its level comes next and
  // CpuLevelSelectStep leads to ConfirmSlot instead.
  if (mode == kModeSingleBattle && p != s) {
    cpuLevelSelect[s] = 1;
  } else if (mode == kModeChallenge && p == s) {
    // The slot stays unconfirmed until the challenge panel reports a decision, which SlotInputStep
    // polls.
    challengeWait[s] = 1;
    SelectChallengeFighter(GetChallengeState(), fighter[0]);
  } else {
    ConfirmSlot(p);
  }
}

void CharSelectController::MovePointer(uint32_t p, uint32_t s) {
  if (colourMode[s] || cpuLevelSelect[s] || challengeWait[s] || IsKeyConfigMenuFocused()) return;
  Point& at = pointer[s];
  if (!IsChallengeMenuActive()) {
    if (Held(p, kRight)) at.x += 5;
    if (Held(p, kLeft)) at.x -= 5;
    if (Held(p, kDown)) at.y += 5;
    if (Held(p, kUp)) at.y -= 5;
  }
  // When slot 0 alone is a CPU slot, x stops at -320, and when slot 1 alone is one, it stops at
  // 320. Otherwise the range is -640 to 640.
  const float low = slotState[0] == kSlotCpu && slotState[1] != kSlotCpu ? -320.0f : -640.0f;
  const float high = slotState[1] == kSlotCpu && slotState[0] != kSlotCpu ? 320.0f : 640.0f;
  at.x = std::clamp(at.x, low, high);
  at.y = std::clamp(at.y, -320.0f, 400.0f);
  const bool human = !cpu[s];
  const bool over2 = IsOverButton(2, s, at.x, at.y), over3 = IsOverButton(3, s, at.x, at.y);
  if (IsOverButton(1, s, at.x, at.y)) hoveredButton[s] = 1;
  else if (over2 && !(flags & kNoEasy) && human) hoveredButton[s] = 2;
  else if (over3 && (flags & kAlternates)) hoveredButton[s] = 3;
  else if (!over2 && !over3) hoveredButton[s] = 0;
  const int32_t hit = HitTestPortraitMap(int32_t(at.x), int32_t(at.y));
  // A disabled portrait or a spot between portraits keeps the last fighter, so there is still a
  // choice to confirm there.
  if (hit >= 0 && hit < kFighters && portraitEnabled[hit]) {
    fighter[s] = hit;
  } else if (hit == kRandomCell && frameCounter % 8 == 4 * s) {
    int32_t pool[kFighters];
    uint32_t n = 0;
    for (int32_t f = 0; f < kFighters; ++f)
      if (portraitEnabled[f] && f != fighter[s]) pool[n++] = f;
    if (n) fighter[s] = pool[VX_Random() % n];
  }
  UpdateShownFighter(s);
}

// Sub-steps are tested from the latest to the earliest: CPU level, challenge panel, colour select,
// then the pointer. Each one takes the whole frame, so a press cannot fall through to the step
// beneath it.
void CharSelectController::SlotInputStep(uint32_t p, uint32_t s) {
  s &= 1;
  const bool human = !cpu[s];
  operated[s] = 2;
  if (cpuLevelSelect[s]) {
    if (CpuLevelSelectStep(p, s)) {
      cpuLevelSelect[s] = 0;
      PlayUi("decision.wav");
      inputDelay[s] = kInputDelay;
      ConfirmSlot(p);
    }
    return;
  }
  if (challengeWait[s]) {
    GAME_CChallengeState* challenge = GetChallengeState();
    const uint32_t chosen = challenge->decided, cancelled = challenge->cancelled;
    // Both results are cleared once read, so each is acted on one time. If both are set, the
    // decision wins.
    challenge->decided = challenge->cancelled = 0;
    if (chosen) {
      challengeWait[s] = 0;
      PlayUi("decision.wav");
      inputDelay[s] = kInputDelay;
      ConfirmSlot(p);
      return;
    }
    if (!cancelled) return;
    // Cleared before MovePointer, which returns at once while the wait is on.
    challengeWait[s] = 0;
    return MovePointer(p, s);
  }
  if (colourMode[s]) {
    if (ColourSelectStep(p, s)) ConfirmChoice(p, s);
    return;
  }
  if (IsKeyConfigMenuFocused()) return;
  // During the delay the pointer still moves; only confirming and toggling are held off.
  if (inputDelay[s] > 0) {
    --inputDelay[s];
    return MovePointer(p, s);
  }
  const int key5 = ConfiguredKey(p, 5), key6 = ConfiguredKey(p, 6);
  // These presses end the frame even when the setting may not be changed, so they do not also
  // count as a confirm.
  if (key5 || key6) {
    if (key5 && !(flags & kNoEasy) && human) {
      easy[s] ^= 1;
      PlayUi("select.wav");
    }
    if (key6 && (flags & kAlternates)) {
      alternate[s] ^= 1;
      PlayUi("select.wav");
    }
    return MovePointer(p, s);
  }
  const int32_t button = ColourButton(p);
  const int colourKey = ColourKey(p);
  // Over a button a confirm press works the button and not the portrait, so the slot cannot be
  // confirmed from here.
  if (hoveredButton[s]) {
    if (button >= 0 || colourKey) {
      if (hoveredButton[s] == 1 && dialogRequest < 0) {
        OpenKeyConfigMenu(Work().GetSideValue(int(p)));
      } else if (hoveredButton[s] == 2) {
        easy[s] ^= 1;
        PlayUi("select.wav");
      } else if (hoveredButton[s] == 3) {
        alternate[s] ^= 1;
        PlayUi("select.wav");
      }
    }
    return MovePointer(p, s);
  }
  const bool confirm = button >= 0 || colourKey;
  // Confirming works only with x inside the 640-wide portrait area; a press further out just lets
  // the pointer move.
  if (confirm && pointer[s].x >= -320 && pointer[s].x <= 320) {
    // An alternate this fighter does not have is refused with a cue and a notice flag, shifted by
    // s so that each slot has its own bit.
    if (alternate[s] && !IsAlternateAvailable(fighter[s])) {
      PlayUi("zmmse_08.wav");
      flags |= kAlternateNotice0 << s;
      return MovePointer(p, s);
    }
    if (Work().GameMode == kModeLegion) {
      // This mode offers no colour choice: each confirm starts from 0, and ConfirmChoice moves on
      // only if the other slot holds that colour.
      colour[s] = 0;
      return ConfirmChoice(p, s);
    }
    if (colourKey) {
      inputDelay[s] = 15;
      PlayUi("decision.wav");
      colourMode[s] = 1;
      // A locked second-row colour, left from the record or from another fighter, must not be the
      // starting point, so it falls back to 0.
      if (colour[s] >= 12 && !ColourUnlocked(fighter[s], colour[s], alternate[s])) colour[s] = 0;
      return;
    }
    // button is at least 0 here, since a confirm without the colour key needs one. Button 2 asks
    // for colour 2; if the other slot holds it with the same fighter, ConfirmChoice moves to 3.
    colour[s] = uint32_t(button);
    return ConfirmChoice(p, s);
  }
  MovePointer(p, s);
}
