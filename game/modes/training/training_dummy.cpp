// The dummy's state machine: modes, recording and playback of the four save-data slots,
// and the answers the battle and the fighters ask for each frame.
#include <cstdint>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "engine/core/name_buffer.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/key_queries.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/shared_services.h"
#include "game/framework/system_manager.h"
#include "game/modes/training/training_info.h"

namespace {

constexpr uint32_t kKeyStart = 5;
constexpr uint32_t kKeyRecord = 32;
constexpr uint32_t kKeyPlay = 33;
// The dummy's draws come from the battle's generator 1, which the state hash carries.
constexpr uint32_t kDummyGenerator = 1;

GAME_CGameWork& Work() { return GAME_GetGameWork(); }
bool InTraining() { return Work().GameMode == kModeTraining; }
// Masking with 1 keeps the result at 0 or 1, so it can index the two sides in PadOfSide and
// BattleSlot.
int OtherSide() { return (Work().GetCurrentSide() & 1) ^ 1; }

// The dummy's fighter's facing copy for input; 0 when no battle runs.
int32_t DummyFacing() {
  const OBJ_CCharBase* f = BATTLE_CObjectManager::GetInstance()->GetPlayer(OtherSide());
  return f ? static_cast<int32_t>(f->inputSide) : 0;
}

// The input word of what the player's battle keys hold, unmirrored, in `config`'s keys.
uint32_t HeldWord(int playerPad, int config) {
  // A missing key controller reads as nothing held, so the word is still built from a mask of 0.
  // Direction goes in the low four bits, where 5 is neutral.
  const GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControler(playerPad);
  const uint32_t held = keys ? keys->TestOn(0xFFFFFFFFu) : 0;
  return GAME_BuildDirectionFromMask(config, held, 0) & 0xFFFFu;
}

bool Pressed(int pad, uint32_t key) { return GAME_IsKeyTrigger(pad, key, VX_String32{}) != 0; }

}  // namespace

int GAME_CTrainingModeInfo::IsActive() const { return InTraining() && (flags & kMenuOpen) ? 1 : 0; }

// Recording swaps the roles: the player's keys are recorded for the other side's fighter, so the
// player's own side becomes the dummy. With current side 0, idle answers 1 for side 1, while
// stand-by and recording answer 1 for side 0. The remaining modes have no dummy side.
int GAME_CTrainingModeInfo::IsDummySide(int side) const {
  if (!InTraining()) return 0;
  if (dummyMode == kDummyIdle) return side != Work().GetCurrentSide() ? 1 : 0;
  if (dummyMode == kDummyStandBy || dummyMode == kDummyRecording) return side == Work().GetCurrentSide() ? 1 : 0;
  return 0;
}

// Covers stand-by and recording. Playback answers 0 here; IsDummyActive adds it for pads other
// than the player's.
int GAME_CTrainingModeInfo::IsDummyRecordingOrPlaying() const {
  return InTraining() && (dummyMode == kDummyStandBy || dummyMode == kDummyRecording) ? 1 : 0;
}

int GAME_CTrainingModeInfo::IsDummyActive(int pad) const {
  if (IsDummyRecordingOrPlaying()) return 1;
  return InTraining() && dummyMode == kDummyPlayback && pad != Work().GetCurrentSidePad() ? 1 : 0;
}

// The player's pad never poses. Any other pad does, unless it is the other side's pad and a second
// player holds it.
int GAME_CTrainingModeInfo::IsPosingSide(int pad) const {
  if (!InTraining() || pad == Work().GetCurrentSidePad()) return 0;
  return pad == Work().GetOtherSidePad() && dummyMode == kPadControlledDummy ? 0 : 1;
}

int GAME_CTrainingModeInfo::GetPosing(int pad) const {
  if (!InTraining() || pad == Work().GetCurrentSidePad()) return 0;
  if (dummyMode != kDummyIdle && dummyMode != kDummyStandBy && dummyMode != kDummyRecording) return 0;
  const TrainingSettingRow* row = const_cast<GAME_CTrainingModeInfo*>(this)->FindSetting("TRI_Posing");
  // Shifted by one so that 0 can mean no posing at all: row value 0 answers 1, as does a missing
  // row.
  return row ? GetSettingValue(row) + 1 : 1;
}

// The rows are read again on each call, so a changed slot row would switch slots in mid-playback.
// ChangeSettingValue therefore stops playback before it stores such a change.
int32_t GAME_CTrainingModeInfo::PlaybackSlot() const {
  if (GetTrainingSettingByName("TRI_RandomPlay") != 0) return randomSlot < 0 ? -1 : ClampSlot(randomSlot);
  return ClampSlot(GetTrainingSettingByName("TRI_ActiveSlot"));
}

int GAME_CTrainingModeInfo::GetDummyInput(int pad, uint32_t* mask) const {
  if (!InTraining() || pad != Work().GetOtherSidePad()) return 0;
  if (dummyMode == kDummyPlayback) {
    const int32_t slot = PlaybackSlot();
    if (slot < 0) return 0;
    // Entries are stored unmirrored. The facing saved when recording began is compared with the
    // one taken when playback began, so a dummy that turns round midway does not flip the
    // remaining input.
    const int mirror = SlotFacing(slot) != playbackFacing ? 1 : 0;
    *mask = GAME_BuildDirectionMask(Work().GetCurrentSidePad(), SlotEntry(slot, playbackPosition), mirror);
    return 1;
  }
  // The button is down for one frame in four and released for three, which makes repeated presses
  // instead of one long hold. The released frames also return 1: an empty mask is still the
  // dummy's input. The counter stands still while the menu is open.
  if (dummyMode == kDummyAttack) {
    *mask = attackCounter % 4 == 0 ? GAME_BuildDirectionMask(pad, 0x40, 0) : 0;
    return 1;
  }
  return 0;
}

// Leaves recording, playback and the second pad: `mode` with "TRI_Enemy" 0.
void GAME_CTrainingModeInfo::Stop(int32_t mode) {
  // The row is written directly, not through ChangeSettingValue, which itself calls Stop.
  dummyMode = mode;
  SetSettingByName("TRI_Enemy", 0);
  recordPosition = randomSlot = playbackPosition = controller = -1;
}

// Enters a mode from outside the per-frame key handling, and keeps TRI_Enemy in agreement with it.
// The lines after the switch clear the positions that the new mode does not use; `pad` matters
// only for kPadControlledDummy.
void GAME_CTrainingModeInfo::SetDummyMode(int32_t mode, int32_t pad) {
  dummyMode = mode;
  switch (mode) {
    case kDummyIdle:
    case kDummyStandBy:
      SetSettingByName("TRI_Enemy", 0);
      break;
    case kDummyRecording: {
      SetSettingByName("TRI_Enemy", 0);
      const int32_t slot = ClampSlot(GetTrainingSettingByName("TRI_ActiveSlot"));
      CSaveDataBlock& save = *CSaveDataManager::GetSaveData();
      save.SetU32(kSlotFighters + 4 * uint32_t(slot), static_cast<uint32_t>(Work().BattleSlot[OtherSide()].Fighter));
      // A cleared slot has length -1. Starting from 0 lets the recorder's SlotLength + 1 give 1
      // after the first frame. Old entries stay in place, since the length decides how many count.
      save.SetU32(kSlotLengths + 4 * uint32_t(slot), 0);
      save.SetU32(kSlotFacings + 4 * uint32_t(slot), static_cast<uint32_t>(DummyFacing()));
      recordPosition = 0;
      break;
    }
    case kDummyPlayback:
      if (GetTrainingSettingByName("TRI_RandomPlay") != 0) {
        static constexpr const char* kRandomRows[kSlots] = {"TRI_RandomSlot1", "TRI_RandomSlot2", "TRI_RandomSlot3",
                                                            "TRI_RandomSlot4"};
        int32_t candidates[kSlots];
        uint32_t count = 0;
        // A slot takes part in the draw when its row is 0 and it holds at least one frame; lengths
        // 0 and -1 are both left out.
        for (int32_t k = 0; k < kSlots; ++k)
          if (GetTrainingSettingByName(kRandomRows[k]) == 0 && SlotLength(k) > 0) candidates[count++] = k;
        // If slots 0 and 2 qualify, count is 2 and a draw of 7 picks candidates[1], which is slot
        // 2. Without candidates nothing is drawn, so generator 1 does not advance.
        if (count > 0) randomSlot = candidates[VX_Random::Next(kDummyGenerator) % count];
      }
      SetSettingByName("TRI_Enemy", 0);
      playbackPosition = 0;
      playbackFacing = DummyFacing();
      recordPosition = -1;
      controller = -1;
      // Returns early because the shared lines below would reset randomSlot and playbackPosition,
      // which playback has just set.
      return;
    case kDummyWaitingForPad:
      SetSettingByName("TRI_Enemy", 1);
      break;
    case kPadControlledDummy:
      SetSettingByName("TRI_Enemy", 1);
      controller = pad;
      Work().PadOfSide[OtherSide()] = pad;
      break;
    case kDummyComputer:
      SetSettingByName("TRI_Enemy", 2);
      break;
    case kDummyAttack:
      SetSettingByName("TRI_Enemy", 3);
      break;
    default:
      break;
  }
  if (mode != kDummyRecording) recordPosition = -1;
  randomSlot = playbackPosition = -1;
  if (mode != kPadControlledDummy) controller = -1;
}

// Turns a TRI_Enemy value into a mode. Value 1 has two outcomes: a pad already in control keeps
// the dummy, otherwise the dummy waits for one to press start. Values outside 0 to 3 change
// nothing.
void GAME_CTrainingModeInfo::SetEnemyMode(int32_t value) {
  switch (value) {
    case 0:
      dummyMode = kDummyIdle;
      break;
    case 1:
      if (controller != -1) {
        dummyMode = kPadControlledDummy;
        Work().PadOfSide[OtherSide()] = controller;
      } else {
        dummyMode = kDummyWaitingForPad;
      }
      break;
    case 2:
      dummyMode = kDummyComputer;
      break;
    case 3:
      dummyMode = kDummyAttack;
      break;
    default:
      return;
  }
  SetSettingByName("TRI_Enemy", value);
  recordPosition = randomSlot = playbackPosition = -1;
  if (dummyMode != kPadControlledDummy) controller = -1;
}

// Enters the mode of the stored value again. Recording and playback keep that row at 0, so a call
// during either ends it in idle.
void GAME_CTrainingModeInfo::UpdateEnemySetting() { SetEnemyMode(GetTrainingSettingByName("TRI_Enemy")); }

void GAME_CTrainingModeInfo::ChangeSettingValue(const TrainingSettingRow* row, int32_t value) {
  // Choosing the value already stored must not enter the mode again, as that would reset
  // positions.
  if (!row || GetSettingValue(row) == value) return;
  // Compares addresses, so `row` has to point into the settings table. A copy would miss the
  // special cases below and only have its value stored.
  const auto is = [this, row](const char* name) { return FindSetting(name) == row; };
  if (is("TRI_Enemy")) {
    SetEnemyMode(value);
  } else if (is("TRI_ActiveSlot") || is("TRI_RandomPlay") || is("TRI_RandomSlot1") || is("TRI_RandomSlot2") ||
             is("TRI_RandomSlot3") || is("TRI_RandomSlot4")) {
    // Stopping comes before the store because the recorder reads TRI_ActiveSlot each frame and
    // would otherwise carry on in the new slot at the old position.
    if (dummyMode == kDummyRecording || dummyMode == kDummyPlayback) Stop(kDummyIdle);
  }
  SetSettingValue(row, value);
}

// Runs in three stages: key presses may change the mode, the input history is fed, then the mode
// advances by one frame. Nothing moves while the menu is open.
void GAME_CTrainingModeInfo::UpdateDummyRecording() {
  if (IsActive()) return;
  const int playerPad = Work().GetCurrentSidePad();
  const bool record = Pressed(playerPad, kKeyRecord);
  const bool play = Pressed(playerPad, kKeyPlay);
  // The mode at the start of the frame picks both the key handling and the step, so a change made
  // in between cannot trigger the new mode's step at once.
  const int32_t m0 = dummyMode;
  if (m0 != kPadControlledDummy) controller = -1;
  int joining = -1;
  // The lowest-numbered pad wins when several press start in one frame; the player's own pad is
  // passed over.
  for (int pad = 0; pad < GAME_GetConstant2() && joining < 0; ++pad)
    if (pad != playerPad && Pressed(pad, kKeyStart)) joining = pad;
  const bool leave = controller != -1 && joining >= 0 && Pressed(controller, kKeyStart);
  // Leaves the same state as SetDummyMode(kPadControlledDummy, joining), so a change to one
  // belongs in the other too.
  const auto join = [&] {
    dummyMode = kPadControlledDummy;
    controller = joining;
    SetSettingByName("TRI_Enemy", 1);
    Work().PadOfSide[OtherSide()] = joining;
    recordPosition = randomSlot = playbackPosition = -1;
  };
  switch (m0) {
    case kDummyIdle:
      // The record key walks from idle to stand-by, to recording and back to idle. In idle it
      // takes precedence over play, and play over a joining pad.
      if (record) {
        Stop(kDummyStandBy);
        PlayMenuSE_ChainSnap();
      } else if (play) {
        SetDummyMode(kDummyPlayback, -1);
      } else if (joining >= 0) {
        join();
      }
      break;
    case kDummyStandBy:
      if (record) {
        SetDummyMode(kDummyRecording, -1);
        PlayMenuSE_00();
      } else if (play) {
        Stop(kDummyIdle);
        PlayMenuSE_01();
      }
      break;
    case kDummyRecording:
      if (record || play) {
        Stop(kDummyIdle);
        PlayMenuSE_01();
      }
      break;
    case kDummyPlayback:
      if (record) {
        Stop(kDummyIdle);
        PlayMenuSE_01();
      } else if (play) {
        // Starts over from the beginning, with a new draw under random play.
        SetDummyMode(kDummyPlayback, -1);
      }
      break;
    case kDummyWaitingForPad:
      if (joining >= 0) join();
      break;
    case kPadControlledDummy:
      if (leave) Stop(kDummyIdle);
      break;
    default:
      break;
  }
  // Comes before the early return below, so the history also catches the input of a frame that
  // changes the mode.
  if (GetTrainingSettingByName("TRI_InputInfo") != 0) FeedInputHistory();
  // Entering playback from another mode leaves the position at 0 for this frame, so GetDummyInput
  // answers entry 0 before the first advance.
  if (dummyMode != m0) return;
  if (m0 == kDummyRecording) {
    if (recordPosition < 0 || recordPosition >= kSlotFrames) {  // the slot is full already
      Stop(kDummyStandBy);
      return;
    }
    const int32_t slot = ClampSlot(GetTrainingSettingByName("TRI_ActiveSlot"));
    CSaveDataBlock& save = *CSaveDataManager::GetSaveData();
    // Slots lie one after another, 1200 words each: slot 2, frame 5 is entry 2405, 9620 bytes past
    // kSlotEntries.
    save.SetU32(kSlotEntries + 4 * uint32_t(kSlotFrames * slot + recordPosition), HeldWord(playerPad, Work().GetOtherSidePad()));
    ++recordPosition;
    const int32_t length = SlotLength(slot) + 1;
    save.SetU32(kSlotLengths + 4 * uint32_t(slot), static_cast<uint32_t>(length));
    // Frame 1200 fills the slot and returns to stand-by, where one more press records again.
    // Ending by key goes to idle.
    if (length >= kSlotFrames) Stop(kDummyStandBy);
  } else if (m0 == kDummyPlayback) {
    if (IsBattleHalted()) return;
    ++playbackPosition;
    const int32_t slot = PlaybackSlot();
    // With length 100, playback ends when the position reaches 99. The slot is checked first
    // because random play may have none.
    if (slot < 0 || playbackPosition >= SlotLength(slot) - 1) Stop(kDummyIdle);
  } else if (m0 == kDummyAttack) {
    ++attackCounter;
  }
}

void GAME_CTrainingModeInfo::FeedInputHistory() {
  constexpr uint32_t kButtons = 0x10 | 0x20 | 0x40 | 0x80 | 0x100;
  const int pad = Work().GetCurrentSidePad();
  const uint32_t word = HeldWord(pad, pad);
  const auto store = [this](uint32_t event) {
    // The index names the next place to write. After 99 it wraps to 0 and overwrites the oldest
    // event.
    inputHistory[inputHistoryIndex] = event;
    inputHistoryIndex = (inputHistoryIndex + 1) % kInputHistoryLength;
  };
  // Only buttons that went down since the last frame raise an event, but the whole word is stored.
  // From 0x15 to 0x35 the new bit is 0x20 and the event is 0x40000035; letting go stores nothing.
  if (word & ~previousInput & kButtons) store(word | 0x40000000u);
  // A return to neutral, 5, is not an event. Going from 5 to 6 stores 0x80000006. One frame can
  // store both kinds, the button event first.
  if ((word & 0xF) != 5 && (word & 0xF) != (previousInput & 0xF)) store(word | 0x80000000u);
  previousInput = word;
}

void GAME_CTrainingModeInfo::UpdateThrowReject(uint32_t condition) {
  switch (GetTrainingSettingByName("TRI_ThrowReject")) {
    case 1:
      throwReject = 1;
      break;
    case 2:
      throwReject = condition != 0 ? 1 : 0;
      break;
    case 3:
      // The generator advances for this setting alone; the others leave the battle's random
      // sequence untouched.
      throwReject = static_cast<int32_t>(VX_Random::Next(kDummyGenerator) & 1);
      break;
    default:
      throwReject = 0;
      break;
  }
}

void GAME_CTrainingModeInfo::UpdateGuardType(int side) {
  int32_t& type = guardType[side & 1];
  type = GetTrainingSettingByName("TRI_GuardType");
  // Setting 4 asks for a draw, replaced here by 0 to 3. The stored setting stays 4, so each call
  // draws anew.
  if (type == 4) type = static_cast<int32_t>(VX_Random::Next(kDummyGenerator) % 4);
}

void GAME_CTrainingModeInfo::DrawRandomWords() {
  // Fills all ten words although RandomWord names five. The number of draws moves generator 1 on,
  // so resizing the array would change the later random results.
  for (uint32_t& word : randomWords) word = VX_Random::Next(kDummyGenerator);
}

void GAME_CTrainingModeInfo::ResetMenuState() {
  maxComboDamage = 0;
  playbackFacing = 0;
  inputHistoryIndex = 0;
  for (uint32_t& e : inputHistory) e = 0;
  previousInput = 0;
  // The mode itself is kept. A recording caught here finds its position below 0 at the next step
  // and falls back to stand-by.
  playbackPosition = recordPosition = controller = -1;
}
