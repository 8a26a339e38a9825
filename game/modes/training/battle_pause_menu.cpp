/*
 * Runs the pause menu over a battle and the mission command window opened from it.
 * UpdateBattlePauseMenuOpen opens or shuts the menu as pausing becomes allowed or not, and each
 * opening rebuilds the rows for the current game mode. Decide acts at once, leaves a request flag
 * for the battle to poll and clear, or asks a yes/no question. IsInputBlocked picks up the answer
 * on a later call and hands it to Answer, which mostly requests another top mode. Both menus are
 * single objects in this file and share the command display setting, which the pause menu stores.
 */
#include "game/modes/training/battle_pause_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Consumer/cons_FrontEndRecords.h"
#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_TextIconPad.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/shared_services.h"
#include "game/framework/system_manager.h"
#include "game/modes/challenge_mode.h"
#include "game/modes/legion_info.h"
#include "game/modes/training/command_list.h"
#include "game/modes/training_mode_info.h"
#include "game/online/network_mode.h"

namespace {

using Menu = CBattlePauseMenu;

// Indexed by item id, so the order must match the ids and the rows of kShownKinds; BuildItems also
// uses the same index for the row itself.
constexpr const char* kPauseItemKeys[Menu::kItems] = {
    "BTPM_PositionReset",          "BTPM_TutorialSamplePlay",          "BTPM_TutorialCommandDisplay",
    "BTPM_ChallengeDemoPlay",      "BTPM_ChallengeCommandDisplay",     "BTPM_ChallengeChangeMission",
    "BTPM_CommandList",            "BTPM_KeyConfig",                   "BTPM_CharacterSelect",
    "BTPM_HideMenu",               "BTPM_ExitRankedMatch",             "BTPM_ExitPlayerMatch",
    "BTPM_Restart",                "BTPM_ReturnToReplayTheater",       "BTPM_ReturnToStorySelect",
    "BTPM_TutorialRestart",        "BTPM_ReturnToTutorialSelect",      "BTPM_ReturnToChallengeSelect",
    "BTPM_ReturnToLegion",         "BTPM_ReturnToMainMenu",            "NTWK_GoBackToNetworkMenu",
    "BTPM_Exit"};

// Bit k: shown in menu kind k (kinds 0 to 10). Items 19 and 20 in kind 0 follow the network step.
constexpr uint32_t kShownKinds[Menu::kItems] = {
    1u << 7 | 1u << 8,  // 0
    1u << 7,            // 1
    0,                  // 2
    1u << 8,            // 3
    1u << 8,            // 4
    1u << 8,            // 5
    0x797,              // 6: 0, 1, 2, 4, 7, 8, 9, 10
    0x797,              // 7
    1u << 2,            // 8
    0x19F,              // 9: 0, 1, 2, 3, 4, 7, 8
    0,
    0,
    0,
    1u << 3,            // 13
    1u << 4,            // 14
    1u << 7,            // 15
    1u << 7,            // 16
    1u << 8,            // 17
    1u << 9,            // 18
    0x79E,              // 19: 1, 2, 3, 4, 7, 8, 9, 10 (kind 0 by the network step)
    0,                  // 20: kind 0 by the network step
    0x7FF,              // 21: 0 to 10
};

constexpr uint32_t kPauseTopMainMenu = 2, kPauseTopCharacterSelect = 3, kPauseTopStoryMenus = 4;
constexpr uint32_t kPauseTopReplayTheater = 6, kPauseTopTutorialMenus = 7, kPauseTopChallengeSelect = 8;
constexpr uint32_t kPauseTopLegion = 9;
constexpr uint32_t kNoPauseWorkFlag = 0x10000;
constexpr uint32_t kPauseMenuContextOpen = 0, kPauseMenuContextClosed = 5, kPauseMenuContextReplay = 16;
constexpr int32_t kPauseEventBackToNetworkMenu = 66;
constexpr int32_t kPauseOffEvent = 6;
// Lower bounds for focusLockout: both are applied through std::max, so a longer lockout already
// running is not cut short.
constexpr int32_t kCloseLockout = 20, kReleaseLockout = 10;
constexpr int32_t kMissionChangeFade = 30;
constexpr uint32_t kDecideKey = 3, kCancelKey = 4;

bool InNetworkRankWait() { return GAME_GetNetworkModeWork()->stepId == GAME_CNetworkModeWork::kRankBattleWait; }

// Pausing needs a fight in progress and no veto from the game work. The network veto counts only
// in the two waiting steps; in other steps waitFlags is ignored, even with kNoPauseInWait set.
bool IsBattlePausingAllowed() {
  if (!(BATTLE_CObjectManager::GetInstance()->sequence.flags & BATTLE_CSequence::kFighting)) return false;
  if (GAME_GetGameWork().Flags & kNoPauseWorkFlag) return false;
  const GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  const bool waitStep =
      network->stepId == GAME_CNetworkModeWork::kRankBattleWait || network->stepId == GAME_CNetworkModeWork::kPlayerTrainingWait;
  return !(waitStep && (network->waitFlags & GAME_CNetworkModeWork::kNoPauseInWait));
}

// The pause menu must stay defined before g_missionSpec. Objects in one file are constructed in
// order of definition, and the second constructor reads commandDisplay from the first through
// GetCommandDisplaySetting. Both constructors also call BuildItems, so the game work and the
// mission info must be usable during static initialisation.
Menu g_pauseMenu;
CChallengeCommandListManager g_missionSpec;

}  // namespace

CBattlePauseMenu* GetBattlePauseMenu() { return &g_pauseMenu; }
CChallengeCommandListManager* GetChallengeCommandListMenu() { return &g_missionSpec; }

// ----- the pause menu -----

CBattlePauseMenu::CBattlePauseMenu() {
  MenuWindowLayout::Init(&window);
  Setup("Pause Menu", rows, kItems, nullptr, &window);
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kPadIcon);
  BuildItems();
}

// The result is a bit position in the kShownKinds masks, so renumbering a kind means changing the
// masks too. No mode gives 6. A mode not listed gives kNoKind, for which IsShownInKind refuses
// each row.
int32_t CBattlePauseMenu::KindOfMode(uint32_t gameMode) {
  switch (gameMode) {
    case kModeArcade: return 0;
    case kModeScoreAttack: return 1;
    case kModeVersus: return 2;
    case kModeReplay: return 3;
    case kModeStory: return 4;
    case kModeNetwork: return 5;
    case kModeTutorial: return 7;
    case kModeChallenge: return 8;
    case kModeLegion: return 9;
    case kModeAbyss: return 10;
    default: return kNoKind;
  }
}

// Out-of-range kinds and ids are simply not shown, which also keeps the shift and the table index
// valid.
bool CBattlePauseMenu::IsShownInKind(int32_t kind, int32_t id) {
  if (kind < 0 || kind >= kNoKind || id < 0 || id >= kItems) return false;
  // In kind 0 exactly one of these two rows appears: the network menu row while waiting for a
  // ranked match, the main menu row otherwise. This has to come before the mask test, because
  // neither mask has bit 0 set.
  if (kind == 0 && (id == kReturnToMainMenu || id == kGoBackToNetworkMenu))
    return (id == kGoBackToNetworkMenu) == InNetworkRankWait();
  return (kShownKinds[id] >> kind) & 1;
}

// Counts the visible rows first, since the layout is centred on that count. Versus is kind 2 and
// shows items 6, 7, 8, 9, 19 and 21, so n is 6: the rows start at 360 - 120 = 240, the frame is
// 240 - 66 = 174 high from y 320 - 87 = 233, and the title sits at 310 - 120 = 190.
void CBattlePauseMenu::BuildItems() {
  menuKind = KindOfMode(GAME_GetGameWork().GameMode);
  int32_t n = 0;
  for (int32_t i = 0; i < kItems; ++i) n += IsShownInKind(menuKind, i) ? 1 : 0;
  const int32_t top = 360 - 20 * n;
  for (int32_t i = 0; i < kItems; ++i) {
    const bool two = i == kTutorialCommandDisplay;
    // The previous and next links run over all ids in a ring, hidden rows included: row 0 links
    // back to the last row and the last row on to row 0.
    rows[i].Set(kPauseItemKeys[i], two ? 1 : 0, two ? 1 : 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink,
                (i + kItems - 1) % kItems, (i + 1) % kItems, 432, top, 416, 30, nullptr, 0);
    if (!IsShownInKind(menuKind, i)) rows[i].ClearFlags(CMenuItem::kShown);
  }
  rows[kTutorialCommandDisplay].SetFlags(CMenuItem::kOnOff | CMenuItem::kSteps);
  // The mission to change to: the running one to start with, within the fighter's missions.
  CMenuItem& mission = rows[kChallengeChangeMission];
  const int32_t number = int32_t(GAME_CMissionModeInfo::GetInstance()->missionNumber);
  mission.value = mission.storedValue = number;
  mission.min = 0;
  // Mission numbers count from zero, so ten missions give a range of 0 to 9 and none gives -1, the
  // case tested below. The count is for the fighter in battle slot 0.
  mission.max = int32_t(GetChallengeMissionCount(uint32_t(GAME_GetGameWork().BattleSlot[0].Fighter))) - 1;
  mission.SetFlags(CMenuItem::kSteps | CMenuItem::kNumbered | CMenuItem::kTipsForceOK);
  // A fighter without missions has none to change to.
  if (mission.max < 0) mission.ClearFlags(CMenuItem::kShown);
  const int32_t height = 40 * n - 66;
  frameRect[0] = 465.0f;
  frameRect[1] = float(320 - height / 2);
  frameRect[2] = 350.0f;
  frameRect[3] = float(height);
  frameImage.Assign("pose_1.hip");
  cursorPad[0] = -61.0f, cursorPad[1] = -34.0f;
  titlePos[0] = 640;
  titlePos[1] = 310 - 20 * n;
  flags |= kCancelKeepsOpen;
  openStyle = 11;
  closeDelay = 8;
  priority = kPriority;
}

// Rows are rebuilt here because the mode, network step, fighter or mission may have changed since
// the last build. Position reset, sample play and lesson restart requests that nobody has taken
// yet are dropped, so they cannot fire after this new pause.
int32_t CBattlePauseMenu::OnOpen() {
  BuildItems();
  closeWhenReleased = 0;
  ResetCursor();
  GetUIInputState()->ClearPadRemoved();
  positionResetRequest = samplePlayRequest = lessonRestartRequest = 0;
  PlayMenuSE_04();
  GAME_SetMenuKeyContext(kPauseMenuContextOpen);
  return 0;
}

int32_t CBattlePauseMenu::OnClose() {
  GAME_SetMenuKeyContext(GAME_GetGameWork().GameMode == kModeReplay ? kPauseMenuContextReplay : kPauseMenuContextClosed);
  return 0;
}

// Only starts the closing: the menu stays active until IsInputBlocked sees both the decide and
// cancel keys up. Code that needs it gone at once calls SetActive(0) instead.
void CBattlePauseMenu::Close() {
  closeWhenReleased = 1;
  focusLockout = std::max(focusLockout, kCloseLockout);
}

// Opens the question for a row that leaves the battle; ids without a text open nothing. The row is
// not stored, so Answer depends on the cursor still being on it when the reply arrives.
void CBattlePauseMenu::Ask(int32_t id) {
  const char* text = "";
  switch (id) {
    case kCharacterSelect: text = "BTPM_CharacterSelectYesNo"; break;
    case kReturnToReplayTheater: text = "BTPM_ReturnToReplayTheaterYesNo"; break;
    case kReturnToStorySelect: text = "BTPM_ReturnToStorySelectYesNo"; break;
    case kReturnToTutorialSelect: text = "BTPM_ReturnToTutorialSelectYesNo"; break;
    case kReturnToChallengeSelect: text = "BTPM_ReturnToChallengeSelectYesNo"; break;
    case kReturnToLegion: text = "BTPM_ReturnToLegionYesNo"; break;
    case kReturnToMainMenu:
      text = GAME_GetGameWork().GameMode == kModeReplay ? "BTPM_ReturnToMainMenuYesNo" : "BTPM_ReturnToMainMenuYesNoEx";
      break;
    case kGoBackToNetworkMenu: text = "NTWK_DoYouGoBackToNetworkMenu"; break;
    default: return;
  }
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(text);
  MsgWindow_SetYesNo(&request);
  // Only the pad that opened the menu may answer. With player out of range, no pad is allowed.
  for (int32_t& pad : request.allowedPads) pad = 0;
  if (player >= 0 && player < GAME_CMessageBoxParam::kPads) request.allowedPads[player] = 1;
  // The ticket ties the reply to this question, so IsInputBlocked does not act on the result of
  // another one.
  questionTicket = MsgWindow_Open(GetMessageWindow(0), request);
}

int32_t CBattlePauseMenu::Decide() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  switch (cursor) {
    // Here and in the similar cases below the action itself is left to the battle: the flag stays
    // set until its Clear function is called.
    case kPositionReset: Close(), positionResetRequest = 1; break;
    case kTutorialSamplePlay: Close(), samplePlayRequest = 1; break;
    case kChallengeDemoPlay: Close(), challengeDemoRequest = 1; break;
    case kChallengeCommandDisplay: g_missionSpec.SetActive(1); break;
    case kChallengeChangeMission: ChangeChallengeMission(rows[kChallengeChangeMission].value); break;
    case kCommandList:
      GetCommandListManager()->Open(player, work.BattleSlot[0].Fighter, work.BattleSlot[1].Fighter);
      break;
    case kKeyConfig: OpenKeyConfigMenu(player); break;
    case kHideMenu:
      // Returns early, so hiding the menu does not reset the timer as the other actions do.
      SetUIHidden(1, player);
      PlayMenuSE_00();
      return 0;
    case kTutorialRestart: Close(), lessonRestartRequest = 1; break;
    case kExit: Close(); break;
    default:
      // These ids have no action and stay silent. What remains are the rows that return to another
      // menu, each of which has a question in Ask.
      if (cursor < 0 || cursor >= kItems || cursor == kTutorialCommandDisplay || (cursor >= kExitRankedMatch && cursor <= kRestart))
        return 0;
      Ask(cursor);
      break;
  }
  ResetTimer();
  PlayMenuSE_00();
  return 0;
}

// Restarts the challenge on mission m, counted from zero, without leaving the battle. The old
// mission's progress is wiped before the new number and script entry go in, so Reset cannot
// overwrite them.
void CBattlePauseMenu::ChangeChallengeMission(int32_t m) {
  Close();
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  manager->RequestEvent(kPauseOffEvent);
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  mission->guideAlpha = 0.0f;
  mission->conditionIndex = mission->stepsDone = mission->requiredCount = 0;
  mission->ClearFirstWords();
  mission->Reset();
  mission->flags |= GAME_CMissionModeInfo::kGuideHidden;
  mission->stepsDoneShown = mission->stepsDone;
  mission->missionNumber = uint32_t(m);
  AttachLessonScriptEntry(uint32_t(m));
  mission->lessonPosition = uint32_t(m);
  BATTLE_CSequence& sequence = manager->sequence;
  // Clearing kFighting also makes IsBattlePausingAllowed false. If the menu is still active at the
  // next UpdateBattlePauseMenuOpen, it is shut there without waiting for the keys to be released.
  sequence.flags &= ~(BATTLE_CSequence::kNoRoundCall | BATTLE_CSequence::kMatchOver | BATTLE_CSequence::kFighting);
  // The mission begins again from the phase between missions.
  sequence.phase = BATTLE_CSequence::kResult;
  sequence.step = 1;
  GAME_FadeOut(kMissionChangeFade);
}

// Runs only after a yes. Most cases just write RequestedTopMode; an id without a case changes
// nothing.
void CBattlePauseMenu::Answer(int32_t id) {
  GAME_CGameWork& work = GAME_GetGameWork();
  switch (id) {
    case kCharacterSelect: work.RequestedTopMode = kPauseTopCharacterSelect; break;
    case kReturnToReplayTheater: work.RequestedTopMode = kPauseTopReplayTheater; break;
    case kReturnToStorySelect: work.RequestedTopMode = kPauseTopStoryMenus; break;
    case kReturnToTutorialSelect: work.RequestedTopMode = kPauseTopTutorialMenus; break;
    case kReturnToChallengeSelect: work.RequestedTopMode = kPauseTopChallengeSelect; break;
    case kReturnToLegion: {
      work.RequestedTopMode = kPauseTopLegion;
      GAME_CLegionInfo* legion = GAME_CLegionInfo::GetInstance();
      legion->SetPauseMenuChoice(1);
      const OBJ_CCharBase* fighter = BATTLE_CObjectManager::GetInstance()->GetPlayer(work.GetCurrentSide());
      // Legion mode is handed the fighter's health as the battle is left; without a fighter object
      // both values are 0.
      legion->SetPlayerFighterState(fighter ? fighter->GetHealth() : 0, fighter ? fighter->GetMaxHealth() : 0);
      break;
    }
    case kReturnToMainMenu:
      if (work.GameMode == kModeTutorial || work.GameMode == kModeChallenge)
        GAME_CMissionModeInfo::GetInstance()->ClearFirstWords();
      work.RequestedTopMode = kPauseTopMainMenu;
      break;
    case kGoBackToNetworkMenu: {
      const MsgWindow* window = GetMessageWindow(0);
      // The network step can move on while the question is open, so the event is sent only if
      // window 0 still holds this question and the ranked wait is still running.
      if (std::strcmp(window->request.text.text, "NTWK_DoYouGoBackToNetworkMenu") == 0 && InNetworkRankWait())
        GAME_GetNetworkModeWork()->PushEvent(kPauseEventBackToNetworkMenu, -1, -1);
      break;
    }
    default:
      break;
  }
}

int32_t CBattlePauseMenu::Cancel() {
  Close();
  PlayMenuSE_01();
  return 0;
}

int32_t CBattlePauseMenu::OnStart() {
  // Closes directly, because the wait begun by Close watches only the decide and cancel keys.
  SetActive(0);
  PlayMenuSE_00();
  return 0;
}

int32_t CBattlePauseMenu::OnButton6() {
  // Network mode has no row for hiding the menu either, as item 9 lacks bit 5 in kShownKinds.
  if (GAME_GetGameWork().GameMode == kModeNetwork) return 0;
  SetUIHidden(1, player);
  PlayMenuSE_00();
  return 0;
}

// Returns 1 when the menu must ignore input. A pending close comes first and blocks on each call,
// keeping the lockout at 10 or more until the keys are up; the closing test prevents a second
// SetActive(0). Otherwise the question decides: 0 means no reply yet and lets input through, 1 is
// yes and runs Answer, and any other result just blocks this call.
int32_t CBattlePauseMenu::IsInputBlocked() {
  if (closeWhenReleased) {
    focusLockout = std::max(focusLockout, kReleaseLockout);
    const VX_String32 focus = FocusName();
    if (!GAME_IsKeyOn(player, kDecideKey, focus) && !GAME_IsKeyOn(player, kCancelKey, focus) && !closing) SetActive(0);
    return 1;
  }
  const int32_t answer = MsgWindow_GetResultIf(GetMessageWindow(0), questionTicket);
  if (answer == 0) return 0;
  if (answer == 1) Answer(cursor);
  return 1;
}

// ----- the battle's calls -----

void UpdateBattlePauseMenuOpen() {
  Menu& menu = g_pauseMenu;
  const bool allowed = IsBattlePausingAllowed();
  if (allowed && !menu.active) {
    const int32_t pad = GetPauseRequestingPad();
    if (pad < 0) return;
    menu.SetActive(1);
    menu.player = pad;
    CMenuTextRecord::Reset(GetControlTipsLine());
    CMenuTextRecord::Reset(GetHelpLine());
    SetTextIconPad(pad);
  } else if (!allowed && menu.active) {
    MsgWindow* window = GetMessageWindow(0);
    const VX_String32* owner = MsgWindow_GetSavedFocusName(window);
    // A message window is closed only if its saved focus name is this menu's, meaning the question
    // was opened from here. One belonging to another owner stays open.
    if (MsgWindow_IsOpen(window) && owner && std::strcmp(owner->text, menu.FocusName().text) == 0) MsgWindow_Close(window);
    if (!menu.closing) menu.SetActive(0);
  }
}

bool IsBattlePauseMenuOpen() { return g_pauseMenu.active != 0; }

// The position, sample play and restart queries hold back while the battle is halted, so the
// action starts once it runs again. GetPositionResetRequest and the demo query report the raw flag
// without that wait. Reading never clears a request.
bool IsPositionResetRequested() { return g_pauseMenu.positionResetRequest && !IsBattleHalted(); }
uint32_t GetPositionResetRequest() { return g_pauseMenu.positionResetRequest; }
void ClearPositionResetRequest() { g_pauseMenu.positionResetRequest = 0; }
bool IsTutorialSamplePlayRequested() { return g_pauseMenu.samplePlayRequest && !IsBattleHalted(); }
void ClearTutorialSamplePlayRequest() { g_pauseMenu.samplePlayRequest = 0; }
bool IsTutorialRestartRequested() { return g_pauseMenu.lessonRestartRequest && !IsBattleHalted(); }
void ClearTutorialRestartRequest() { g_pauseMenu.lessonRestartRequest = 0; }
bool IsChallengeDemoPlayRequested() { return g_pauseMenu.challengeDemoRequest != 0; }
void ClearChallengeDemoPlayRequest() { g_pauseMenu.challengeDemoRequest = 0; }
uint32_t GetCommandDisplaySetting() { return g_pauseMenu.commandDisplay; }
void SetCommandDisplaySetting(uint32_t on) { g_pauseMenu.commandDisplay = on; }

// ----- the mission command window -----

CChallengeCommandListManager::CChallengeCommandListManager() {
  MenuWindowLayout::Init(&window);
  Setup("Mission Spec.", rows, kItems, nullptr, &window);
  closeDelay = 8;
  priority = kPriority;
  BuildItems();
}

void CChallengeCommandListManager::BuildItems() {
  const GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  // Taking the minimum while still unsigned keeps a large condition count from turning negative in
  // the cast.
  const int32_t n = int32_t(std::min<uint32_t>(mission->conditionCount, kItems));
  const bool commands = GetCommandDisplaySetting() == 1;
  for (int32_t i = 0; i < kItems; ++i) {
    if (i >= n) {
      rows[i].ClearFlags(CMenuItem::kShown);
      continue;
    }
    char label[80];
    std::snprintf(label, sizeof label, "%s%s", mission->conditions[i].textId.text, commands ? "_CMD" : "");
    // The links form a ring over the n shown rows: with five conditions, row 0 links to 4 and 1,
    // and row 4 to 3 and 0. With no conditions each row has already been skipped above, so the
    // modulo never divides by zero.
    rows[i].Set(label, 0, 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (n + i - 1) % n, (i + 1) % n, 0, 0, 0, 0, nullptr,
                0);
  }
}

int32_t CChallengeCommandListManager::OnOpen() {
  BuildItems();
  ResetCursor();
  window.centreY = 335;
  window.left = 96;
  window.visibleRows = 12;
  window.width = 1050;
  return 0;
}

int32_t CChallengeCommandListManager::Decide() {
  // Flips between 0 and 1, which relies on the setting holding nothing else: it is unsigned, so 2
  // would wrap to a huge value. The rows are rebuilt afterwards because the setting decides
  // whether labels carry the _CMD suffix.
  SetCommandDisplaySetting(1 - GetCommandDisplaySetting());
  PlayMenuSE_00();
  BuildItems();
  return 0;
}

int32_t CChallengeCommandListManager::OnStart() {
  SetActive(0);
  PlayMenuSE_06();
  return 0;
}

// Despite its name this also writes: with focus it puts its own control tips and help text in the
// shared lines and returns 1. Without focus it leaves both lines alone and returns 0.
int32_t CChallengeCommandListManager::IsControlTipsHidden() {
  if (!HasFocus()) return 0;
  CResidentPack* johchu = GetResidentGroup_Johchu();
  const VX_String32 owner = FocusName();
  UIText_SetIfOwner(GetControlTipsLine(), johchu, "CTRL_ChallengeCommand", owner, 0, 1);
  UIText_SetIfOwner(GetHelpLine(), johchu, "TIPS_ChallengeCommand", owner, 0, 1);
  return 1;
}
