// The character select of a network match: the local slot is chosen here, the other one
// mirrors what the room holds of the peer, and the stage, the team order and the end of
// the screen wait for the room's steps so that both machines leave together.
#include <algorithm>

#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/match_setup.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/online/char_select_link.h"
#include "game/online/network_session.h"
#include "game/online/network_ui.h"
#include "game/online/room_membership.h"
#include "game/ui/char_select_controller.h"
#include "game/ui/etc_manager.h"

namespace {

using C = CharSelectController;

constexpr uint32_t kNetRight = 0x2, kNetLeft = 0x8;
// Frames for which a slot's input is held back after it is confirmed.
constexpr int32_t kNetInputDelay = 30;
constexpr int32_t kMessageListMenu = 26;
// Highest order a member can choose; together with order 0 this caps the cursor at six choices.
constexpr int32_t kLastOrder = 5;

void NetUi(const char* cue) { PlaySoundCue(2, 2, cue, nullptr, nullptr, 25); }

// Returns 0 when the side has no key controller, which callers treat as no key pressed.
int NetRepeat(uint32_t player, uint32_t mask) {
  GAME_KeyControler* keys = VX_GetSystemManager()->GetMenuKeyControlerOfSide(int(player & 1));
  return keys ? keys->TestRepeat(mask, 8, 4) : 0;
}

// Any of the five menu triggers confirms the team order.
int NetOrderKey(uint32_t p) {
  return GAME_CETCManager::IsMenuKeyTrigger0(p) || GAME_CETCManager::IsMenuKeyTrigger1(p) ||
         GAME_CETCManager::IsMenuKeyTrigger2(p) || GAME_CETCManager::IsMenuKeyTrigger3(p) ||
         GAME_CETCManager::IsMenuKeyTrigger4(p);
}

// Slot 0 for local side 1 (team A), slot 1 for side 2 (team B), -1 for anyone else.
int32_t SlotOf(int32_t sideOrTeam) { return sideOrTeam == 1 ? 0 : sideOrTeam == 2 ? 1 : -1; }

bool InList(const int32_t* list, uint32_t count, int32_t v) { return std::find(list, list + count, v) != list + count; }

// A peer's stage or music word as a list entry: the random and automatic bits read as
// their entries; a value the list does not hold is the automatic entry.
int32_t PeerEntry(int32_t word, const int32_t* list, uint32_t count) {
  // The automatic bit is tested first, so it wins if both bits are set.
  const int32_t v = word & GAME_kStageAutoBit ? C::kAutoEntry : word & GAME_kStageRandomBit ? C::kRandomEntry : word;
  return InList(list, count, v) ? v : C::kAutoEntry;
}

// A fresh 30 s for the stage or the team order.
void RestartNetworkCountdown(C& c) {
  // The flag must be cleared along with the counter, or the new step would act as if its time had
  // already run out.
  c.timeUp = 0;
  c.countdownFrames = C::kNetworkCountdownFrames;
  c.seconds = uint32_t(c.countdownFrames / 60 + 1);
}

void Finish(C& c) {
  c.finished = 1;
  // NetworkFinishing counts from here, so its delay before the fade is measured from the moment of
  // finishing.
  c.exitCounter = 0;
}

// The screen finishes once the room's members stand at the start step.
void WaitForNetworkStart(C& c) {
  if (GAME_IsRoomAtStartStep()) Finish(c);
}

}  // namespace

void CharSelectController::SetupNetworkSlots() {
  // For a viewer this is -1: neither slot matches, both keep the default fighters 0 and 1, and no
  // preview is sent.
  const int32_t local = SlotOf(GAME_GetLocalBattleSide());
  const CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  for (uint32_t s = 0; s < 2; ++s) {
    fighter[s] = int32_t(s);
    cpu[s] = 0;
    if (int32_t(s) == local) {
      int32_t start = -1;
      if (GAME_RoomHasRule(GAME_kRuleFixedFighters)) {
        start = save->GetI32(kSaveQuickSelectFighter);
      } else {
        // The saved value is one-based with 0 for none: 5 means fighter 4, and 0 becomes -1 and
        // fails the range test, which has to precede portraitEnabled[last].
        const int32_t last = save->GetI32(kSaveLastNetworkFighter) - 1;
        if (last >= 0 && last < kFighters && portraitEnabled[last]) start = last;
      }
      if (start >= 0 && start < kFighters) {
        fighter[s] = start;
        // Tells the peer about the restored fighter at once, because LocalNetworkSlot sends a
        // preview only when something changes.
        GAME_SendSelectionPreview(uint8_t(s), uint8_t(start), 0, 0);
      }
    }
    // Comes last so that the pointer lands on the restored fighter and not on the default.
    SnapPointerToFighter(s);
  }
}

void CharSelectController::NetworkCountdown() {
  --countdownFrames;
  // The added one makes the display change as a second ends: 119 frames left show 2, 59 down to 1
  // show 1, and 0 is set separately when the time is up.
  seconds = uint32_t(std::max(countdownFrames, 0) / 60 + 1);
  if (countdownFrames > 0) return;
  seconds = 0;
  // Once: an open key-configuration menu would otherwise be rebuilt every frame.
  if (!timeUp) ResetKeyConfig();
  timeUp = 1;
}

// Returns 1 when the screen may be left. The counter reaches 70 before the 30-frame fade starts,
// and then runs on in the first line until it passes kExitFrames.
int32_t CharSelectController::NetworkFinishing() {
  if (fading) return ++exitCounter > kExitFrames ? 1 : 0;
  if (++exitCounter == 70) {
    GAME_FadeOut(30);
    fading = 1;
  }
  return 0;
}

void CharSelectController::LocalNetworkSlot(uint32_t s, bool preview) {
  if (!timeUp) {
    // The choice is copied before the input step, so that a preview goes out only for a frame that
    // changed the fighter, the alternate or the easy flag. Team battles pass preview as false and
    // send none.
    const int32_t f = fighter[s];
    const uint32_t alt = alternate[s], ez = easy[s];
    SlotInputStep(s, s);
    if (preview && (f != fighter[s] || alt != alternate[s] || ez != easy[s]))
      GAME_SendSelectionPreview(uint8_t(s), uint8_t(fighter[s]), uint8_t(alternate[s]), uint8_t(easy[s]));
    return;
  }
  // The time ran out, so the current choice is confirmed for the player. A colour or alternate
  // that may not be used falls back to 0 before anything is shown or sent.
  if (!CSaveDataManager::GetInstance()->IsCharacterUnlocked(fighter[s], int(colour[s]), int(alternate[s]))) colour[s] = 0;
  if (alternate[s] && !IsAlternateAvailable(fighter[s])) alternate[s] = 0;
  UpdateShownFighter(s);
  NetUi("decision.wav");
  PlayFighterVoice(fighter[s], alternate[s]);
  ConfirmNetworkSlot(s, 1);
}

void CharSelectController::ShowHiddenChoice(uint32_t s) {
  // Both display entries are hidden, since UpdateStrip reads its own entry whether or not it is
  // the current one.
  shownFighter[s][0] = shownFighter[s][1] = kHidden;
  shownIndex[s] = 0;
  fighter[s] = kHidden;
  alternate[s] = easy[s] = 0;
  choosing[s] = assigned[s] = hoveredButton[s] = 0;
}

void CharSelectController::MirrorRemoteSlot(uint32_t s, bool hidden) {
  if (hidden) {
    ShowHiddenChoice(s);
  } else {
    choosing[s] = 0;
    // A fighter the roster does not hold leaves the slot as it was.
    const int32_t f = GAME_GetRemoteFighter(int(s));
    if (f >= 0 && f < kFighters) {
      const uint32_t alt = uint32_t(GAME_GetRemoteAlternate(int(s))), ez = uint32_t(GAME_GetRemoteEasyFlag(int(s)));
      // Compared before the values are overwritten below; afterwards no change could be heard.
      if (alt != alternate[s] || ez != easy[s]) NetUi("select.wav");
      fighter[s] = f;
      alternate[s] = alt;
      easy[s] = ez;
      UpdateShownFighter(s);
    }
  }
  // Until the peer confirms, the mirroring simply repeats each frame. Confirming moves playerState
  // on, so NetworkStep stops calling this and the sound and voice play once.
  if (!GAME_IsRemoteConfirmed(int(s))) return;
  NetUi("decision.wav");
  PlayFighterVoice(fighter[s], alternate[s]);
  // Sends nothing, because the choice came from the peer in the first place.
  ConfirmNetworkSlot(s, 0);
}

void CharSelectController::EnterNetworkStageStep(bool fixedFighters, int32_t local) {
  stagePhase = kStageRunning;
  // One player state is enough for the stage: ConfirmNetworkSlot(0, ...) works on playerState[0],
  // so the other is retired here.
  playerState[1] = kDone;
  if (!fixedFighters) {
    flags |= kStageWindows;
    RestartNetworkCountdown(*this);
    return;
  }
  // With fixed fighters there is no stage window: the entries under the cursors are confirmed at
  // once, and only the machine owning slot 0 sends them. This has to follow the phase assignment
  // above, since the confirmation moves stagePhase on again.
  ConfirmNetworkSlot(0, local == 0 ? 1 : 0);
}

void CharSelectController::ChooseNetworkStage() {
  if (timeUp) {
    NetUi("decision.wav");
    return ConfirmNetworkSlot(0, 1);
  }
  const uint32_t stage = stageCursor, music = musicCursor;
  StageSelectStep(0);
  // The step may itself confirm the stage and change the phase; a preview after that would follow
  // the final choice, so the phase is tested again.
  if (stagePhase == kStageRunning && (stage != stageCursor || music != musicCursor))
    GAME_SendStagePreview(uint16_t(stageList[stageCursor]), uint16_t(musicList[musicCursor]));
}

void CharSelectController::MirrorRemoteStage() {
  // Guards the list lookups below against an empty list or a cursor outside it.
  if (stageCursor >= stageCount || musicCursor >= musicCount) return;
  const int32_t stage = PeerEntry(GAME_GetRemoteStage(), stageList, stageCount);
  const int32_t music = PeerEntry(GAME_GetRemoteMusic(), musicList, musicCount);
  if (stage != stageList[stageCursor] || music != musicList[musicCursor]) NetUi("select.wav");
  stageList[stageCursor] = stage;
  musicList[musicCursor] = music;
  if (!GAME_IsRemoteStageConfirmed()) return;
  NetUi("decision.wav");
  ConfirmNetworkSlot(0, 0);
}

// Serves two steps, told apart by playerState[p]: the first call confirms the player's slot, a
// later one the stage. Any other state is ignored. With send at 0 the local state still advances,
// but nothing goes to the room.
void CharSelectController::ConfirmNetworkSlot(uint32_t p, uint32_t send) {
  const bool team = GAME_IsTeamBattleSession() != 0;
  if (playerState[p] == kChoosingSlot) {
    const uint32_t s = playerSlot[p] & 1;
    slotState[s] = kSlotConfirmed;
    choosing[s] = colourMode[s] = 0;
    playerState[p] = kChoosingStage;
    inputDelay[s] = kNetInputDelay;
    if (!send) return;
    // Bit 0 of the fighter's flag byte (which the senders take and ignore) and option
    // word 23 go to the sender.
    const CSaveDataBlock* save = CSaveDataManager::GetSaveData();
    // The fighter can be the hidden value or otherwise outside the roster, which must not be used
    // as an offset into the save data.
    const bool known = fighter[s] >= 0 && fighter[s] < kFighters;
    const uint32_t fighterFlag = known ? save->GetU8(kSaveCharacterUnlocks + uint32_t(fighter[s])) & 1u : 0u;
    const uint8_t word23 = uint8_t(save->GetU32(kSaveSelectionWord));
    // Both senders must keep the same parameter list for this choice to compile.
    const auto sender = team ? GAME_SendTeamSelection : GAME_SendSelection;
    sender(uint8_t(s), uint8_t(fighter[s]), uint8_t(colour[s]), uint8_t(alternate[s]), fighterFlag, word23,
           uint8_t(easy[s]));
    return;
  }
  if (playerState[p] != kChoosingStage) return;
  // Moves on before the send test, so the mirroring machine leaves the stage step too. The
  // player's state stays at kChoosingStage; it is the phase that keeps the stage from being
  // confirmed again.
  stagePhase = team ? kTeamOrderWait : kStageDecided;
  if (!send || stageCursor >= stageCount || musicCursor >= musicCount) return;
  const GAME_CNetworkSession& session = *GAME_GetNetworkSession();
  const int a = session.ChoiceCharacter(0), b = session.ChoiceCharacter(1);
  // A random or automatic entry is settled on this machine and sent as the result plus its bit.
  // The peer thus gets a definite stage, while PeerEntry can still show which entry was chosen.
  // The picks are arguments, so they are made even when the entry does not need them.
  auto resolve = [&](int32_t entry, int32_t random, int automatic) {
    if (entry == kRandomEntry) return uint16_t(random | GAME_kStageRandomBit);
    if (entry == kAutoEntry) return uint16_t(automatic | GAME_kStageAutoBit);
    return uint16_t(entry);
  };
  GAME_SendStageChoice(resolve(stageList[stageCursor], PickRandomStage(), GAME_GetStageForCharacter(a, b)),
                       resolve(musicList[musicCursor], PickRandomMusic(), GAME_GetPairMusicId(a, b)));
}

int32_t CharSelectController::NetworkStep() {
  if (GAME_IsTeamBattleSession()) return TeamNetworkStep();
  if (finished) return NetworkFinishing();
  const int32_t local = SlotOf(GAME_GetLocalBattleSide());
  const bool fixedFighters = GAME_RoomHasRule(GAME_kRuleFixedFighters) != 0;
  // Runs before the phase switch, so the frame on which time runs out already confirms the open
  // choice.
  NetworkCountdown();
  switch (stagePhase) {
    case kStageBefore:
      for (uint32_t i = 0; i < 2; ++i) {
        // A slot that is already confirmed is left alone while the other one is still open.
        if (playerState[i] != kChoosingSlot) continue;
        if (int32_t(i) == local) LocalNetworkSlot(i, true);
        else MirrorRemoteSlot(i, fixedFighters);
      }
      // Both local states and the room's step are needed, as the room may lag behind what this
      // machine has seen.
      if (playerState[0] == kChoosingStage && playerState[1] == kChoosingStage && GAME_IsRoomAtStageStep())
        EnterNetworkStageStep(fixedFighters, local);
      break;
    case kStageRunning:
      // The machine that owns slot 0 chooses the stage; the peer and viewers mirror it.
      if (local == 0) ChooseNetworkStage();
      else MirrorRemoteStage();
      break;
    case kStageDecided:
      WaitForNetworkStart(*this);
      break;
    default:
      break;
  }
  return 0;
}

void CharSelectController::TeamOrderStep(int32_t local) {
  // Members without a battle slot have no order to give in this step.
  if (local < 0) return;
  const uint32_t p = uint32_t(local);
  const bool open = GAME_GetOwnOrderByte() == GAME_kOrderOpen;
  if (timeUp) {
    if (CMenuItemManager* menu = FindActiveNetworkMenu()) menu->SetActive(0);
    // When time runs out, order 0 is sent in place of the cursor's choice, and the sound plays
    // only if the send reports success.
    if (open && GAME_SendTeamOrder(GAME_GetOwnTeamByte(), 0)) NetUi("decision.wav");
    return;
  }
  if (GAME_CETCManager::IsMenuKeyTriggerBit25(p) && GAME_IsPlatformOverlayAllowed())
    GetNetworkUIState()->OpenMenu(kMessageListMenu, -1, -1);
  // The cursor stays still while a network menu is open and once the order has been given.
  if (FindActiveNetworkMenu() || !open) return;
  // Order 0 plus one per team member, up to five: three members give four choices, 0 to 3.
  const int32_t choices = std::min(GAME_CountTeamMembers(), kLastOrder) + 1;
  if (NetRepeat(p, kNetRight)) {
    teamOrderCursor = (teamOrderCursor + 1) % choices;
    NetUi("select.wav");
  } else if (NetRepeat(p, kNetLeft)) {
    // Adding choices - 1 steps back without going negative: with four choices, 0 becomes 3.
    teamOrderCursor = (teamOrderCursor + choices - 1) % choices;
    NetUi("select.wav");
  } else if (NetOrderKey(p)) {
    GAME_SendTeamOrder(GAME_GetOwnTeamByte(), uint8_t(teamOrderCursor));
    NetUi("decision.wav");
  }
}

int32_t CharSelectController::TeamNetworkStep() {
  if (finished) return NetworkFinishing();
  // The slot comes from the team role here, not from the battle side used in NetworkStep.
  const int32_t local = SlotOf(GAME_GetTeamRole());
  NetworkCountdown();
  switch (stagePhase) {
    case kStageBefore:
      for (uint32_t i = 0; i < 2; ++i) {
        if (playerState[i] != kChoosingSlot) continue;
        if (int32_t(i) == local) {
          LocalNetworkSlot(i, false);
        } else {
          // The other slot is not mirrored but hidden and confirmed immediately, so this machine
          // waits only for its own choice and the room.
          ShowHiddenChoice(i);
          ConfirmNetworkSlot(i, 0);
        }
      }
      if (playerState[0] == kChoosingStage && playerState[1] == kChoosingStage && GAME_IsRoomAtStageStep())
        EnterNetworkStageStep(false, local);
      break;
    case kStageRunning:
      // In a team battle the room's host chooses the stage, whichever slot that member has.
      if (GAME_IsRoomHostMember()) ChooseNetworkStage();
      else MirrorRemoteStage();
      break;
    case kTeamOrderWait:
      if (GAME_IsRoomAtTeamOrderStep()) {
        stagePhase = kTeamOrder;
        // The stage step has used up part or all of the countdown, so the team order gets its own.
        RestartNetworkCountdown(*this);
      }
      break;
    case kTeamOrder:
      if (GAME_IsRoomAtTeamOrderEndStep()) stagePhase = kStageDecided;
      else TeamOrderStep(local);
      break;
    case kStageDecided:
      // The order is set: the team-battle information screen that follows moves the room
      // on to each fight, so the select must not wait for the fight's battle wait.
      Finish(*this);
      break;
    default:
      break;
  }
  return 0;
}
