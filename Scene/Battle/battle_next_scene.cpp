// The next-scene decision: once a battle is over, the result the round sequence left is
// booked by game mode and the next screen's scene is created.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_scene.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_ReplayPlayback.h"
#include "game/arcade/credit_task.h"
#include "game/framework/game_work.h"
#include "game/framework/match_setup.h"
#include "game/framework/save_sequence.h"
#include "game/framework/scene_resources.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/online/net_sequence.h"
#include "game/online/network_mode.h"
#include "game/online/standalone_network_battle.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screens.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/title_loop.h"
#include "host/app/window.h"

namespace {

// The match as the round sequence left it.
struct Result {
  uint32_t flags;
  uint32_t flags2;
  uint32_t challenger;
  int32_t demoFrames;
  int32_t winner;  // W: 0, 1 or negative for none
  int32_t loser;   // L: the other side; 0 when there is no winner
  int32_t human;   // H
  int32_t winnerFighter, loserFighter;

  bool HasWinner() const { return winner == 0 || winner == 1; }
};

// Queues the scene that Factory builds, at the scene priority. Without an application there is no
// task list, and the call does nothing.
template <class Factory>
void AddScene() {
  VX_TaskList* tasks = SCENE_CBattle::SceneTasks();
  if (!tasks) return;
  Factory factory;
  tasks->AddTask(&factory, SCENE_CBase::kPriority);
}


// The shared winner state is filled before the scene is queued. A game-over result names no
// fighters, so both numbers become 0, while winnerSide is passed on unchanged and stays negative
// when nobody won.
void WinnerScreen(const Result& r, int32_t result) {
  WinnerState& winner = GAME_CETCManager::GetInstance()->winnerState;
  winner.result = result;
  winner.winnerFighter = result == WinnerState::kGameOver ? 0 : r.winnerFighter;
  winner.loserFighter = result == WinnerState::kGameOver ? 0 : r.loserFighter;
  winner.winnerSide = r.winner;
  AddScene<SCENE_CWinnerFactory>();
}

// Both sides' credit tasks are reset first. The mode goes into state and the sub-mode into
// objectHandle; the callers here pass 5 and 2, or 3 and 1 for a title demo with demoFrames above
// 0.
void TitleLoop(uint32_t mode, uint32_t subMode) {
  for (int side = 0; side < 2; ++side) GAME_CCreditTask::ResetPlayer(side);
  TitleLoopState& title = GAME_CETCManager::GetInstance()->titleLoopState;
  title.state = int32_t(mode);
  title.objectHandle = subMode;
  title.stateFrames = 0;
  AddScene<SCENE_CTitleLoopFactory>();
}

void CharSelectAfterChallenger() { AddScene<SCENE_CCharSelectFactory>(); }

// A person on side H beat the computer (or won a lobby battle).
void ArcadeStep(const Result& r, bool lobby) {
  GAME_CGameWork& work = GAME_GetGameWork();
  const int h = r.human;
  GAME_CPlayerRecord& record = work.PlayerRecord[h];
  // Read before the stage advances below, so the choice of the stage-info scene goes by the value
  // the winner had for the stage just fought.
  const bool eventNext = work.PlayerRecord[r.winner].StageEvent >= 0;
  work.PlayerRecord[r.winner].Score.SettleBattle();
  // RankingKind 0 goes through AdvanceArcadeStage, every other kind through AdvanceStage. A zero
  // answer means that no stage follows, and the ending comes instead.
  const int advanced = record.RankingKind == 0 ? work.AdvanceArcadeStage(h) : work.AdvanceStage(h);
  if (!advanced) {
    AddScene<SCENE_CEndingFactory>();
    return;
  }
  work.CommitSelection(h);
  work.CopySelectionToOpponent(h);
  if (!lobby && record.RankingKind != 0) {
    work.RefreshSideSlot(h);
    AddScene<SCENE_CVSInfoFactory>();
    return;
  }
  work.SetupArcadeOpponent(h);
  // The first match decides, on the values after the advance: with EndingFlag clear and Stage 11
  // the VS scene comes even if eventNext is set, and the winner screen is left for a stage below
  // 11 without an event.
  if (record.EndingFlag)
    AddScene<SCENE_CExtraFactory>();
  else if (record.Stage >= 11)
    AddScene<SCENE_CVSInfoFactory>();
  else if (eventNext)
    AddScene<SCENE_CStageInfoFactory>();
  else
    WinnerScreen(r, 0);
}

// Both sides are persons and one won.
void VersusWinner(const Result& r) {
  GAME_CGameWork& work = GAME_GetGameWork();
  const int w = r.winner, l = r.loser;
  // Both are kept before they are overwritten below, because the endless case must know whether
  // this winner was the side already playing an endless run.
  const uint32_t modeBefore = work.GameMode;
  const int sideBefore = work.CurrentSide;
  GAME_CPlayerRecord& winner = work.PlayerRecord[w];
  work.UpdateMatchup(r.winnerFighter, r.loserFighter);
  work.CurrentSide = w;
  // The winner's own kind becomes the game mode, so play goes on in the winner's mode even if the
  // battle was fought in another.
  work.GameMode = winner.RankingKind;
  ++winner.WinCount;
  winner.Score.ClearLog();
  if (work.PlayerRecord[l].RankingKind == kModeSingleBattle)
    GAME_CCreditTask::EndPlayer(l);
  else
    GAME_CCreditTask::BeginNameEntry(l);
  switch (winner.RankingKind) {
    case kModeArcade:
      work.CommitSelection(w);
      work.CopySelectionToOpponent(w);
      work.SetupArcadeOpponent(w);
      WinnerScreen(r, 0);
      break;
    case kModeSingleBattle: {
      const int32_t limit = work.TimeLimitMinutes * 60;
      // A negative RunMark starts with the full time limit and skips the opponent setup. Otherwise
      // the bonus is added and capped at the limit: with 5 minutes (300 seconds), 280 left and a
      // bonus of 60 give 300, while 100 left gives 160.
      if (winner.RunMark < 0) {
        work.TimeLeft = limit;
      } else {
        const uint32_t more = uint32_t(work.TimeLeft + work.TimeBonusSeconds);
        work.TimeLeft = uint32_t(limit) < more ? limit : int32_t(more);
        work.CommitSelection(w);
        work.CopySelectionToOpponent(w);
        SetupOpponentSlot(w);
        work.BattleSlot[l].Colour = work.PlayerRecord[work.CurrentSide & 1].OpponentColour;
      }
      WinnerScreen(r, 0);
      break;
    }
    case kModeEndless:
      // Winning as the side that was playing the endless run keeps its saved clock.
      work.TimeLeftB = modeBefore == kModeEndless && w == sideBefore ? work.TimeSaved : work.TimeLimitBMinutes * 60;
      // Refilled only after TimeLeftB has taken the old value; the other way round the saved clock
      // would be lost.
      work.TimeSaved = work.TimeLimitBMinutes * 60;
      work.CommitSelection(w);
      SetupRandomOpponent(w);
      AddScene<SCENE_CVSInfoFactory>();
      break;
    default:
      work.CommitSelection(w);
      work.CopySelectionToOpponent(w);
      work.RefreshSideSlot(w);
      AddScene<SCENE_CVSInfoFactory>();
      break;
  }
}

// Serves arcade, score attack and single battle. The order of the tests matters: outside a lobby a
// challenger outranks any result, a missing winner is sorted out before r.winner is used as an
// index, and only then does it count who was playing.
void DecideArcade(const Result& r) {
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  if (network->lobbyBattle()) {
    // The lobby battle counts as broken off if bit 1 is set, if bits 20 to 23 hold exactly 1
    // (0x00100000, for example) or if the step is kInviteBreak. No scene is added then.
    const bool broken = (network->battleFlags & 0x2) || ((network->battleFlags >> 20) & 0xF) == 1 ||
                        network->stepId == GAME_CNetworkModeWork::kInviteBreak;
    if (!broken) {
      if (!r.HasWinner()) {
        WinnerScreen(r, 2);
      } else if (r.human == 0 || r.human == 1) {
        // With one person playing, a committed winner's slot is taken as that person's win.
        // Otherwise the person lost, and a loss at stage 11 still leads to the ending.
        if (work.BattleSlot[r.winner].Committed) {
          ArcadeStep(r, true);
        } else if (work.PlayerRecord[r.human].Stage == 11) {
          AddScene<SCENE_CEndingFactory>();
        } else {
          GAME_CCreditTask::SetPlayerLost(r.human);
          WinnerScreen(r, 1);
        }
      }
    }
    // Clears the bits that StepBreakIn works with. It comes last because bit 1 is read above.
    network->battleFlags &= ~0xFu;
    return;
  }
  if (r.challenger) return CharSelectAfterChallenger();
  if ((r.flags & BATTLE_CSequence::kTimeFromWork) || !r.HasWinner()) return WinnerScreen(r, 2);
  if (r.human == 2) return VersusWinner(r);
  // Nobody plays any more: without a scene the program would stand still, so the title.
  if (r.human < 0) return TitleLoop(5, 2);
  if (work.BattleSlot[r.winner].Committed) return ArcadeStep(r, false);
  // Only kind 0 can reach SetPlayerLost below; a loss in the other kinds gets result 2 and leaves
  // the credit task alone.
  if (work.PlayerRecord[r.human].RankingKind != 0) return WinnerScreen(r, 2);
  if (work.PlayerRecord[r.human].Stage == 11) return AddScene<SCENE_CEndingFactory>();
  GAME_CCreditTask::SetPlayerLost(r.human);
  WinnerScreen(r, 1);
}

void DecideVersus(const Result& r) {
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  if (network->lobbyBattle()) {
    work.PlayerRecord[0].SelectResetWord = work.PlayerRecord[1].SelectResetWord = 0;
    network->battleFlags &= ~0xFu;
    return;
  }
  // A battle that a challenger joined books nothing. In the others the matchup needs two persons
  // and a winner, CountResult runs for each human side even in a draw, and Wins also counts
  // against the computer.
  if (!r.challenger) {
    if (r.human == 2 && r.HasWinner()) {
      work.UpdateMatchup(r.winnerFighter, r.loserFighter);
      work.CurrentSide = r.winner;
      ++work.PlayerRecord[r.winner].WinCount;
    }
    for (int side = 0; side < 2; ++side)
      if (work.IsPlayerHuman(side)) work.CountResult(3, work.PlayerRecord[side].Fighter);
    if (r.HasWinner()) ++work.BattleSlot[r.winner].Wins;
  }
  work.PlayerRecord[0].SelectResetWord = work.PlayerRecord[1].SelectResetWord = 0;
  AddScene<SCENE_CCharSelectFactory>();
}

// The winner's share of health that the next fight of a winner-stays series starts from.
void CarryWinnerHealth(const Result& r) {
  GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  const GAME_CNetworkSession* session = GAME_GetNetworkSession();
  // Both sides start from full, so the loser, and both fighters after a draw, keep nothing from
  // this fight.
  network->SetCarriedHealth(0, GAME_CNetworkModeWork::kHealthFull);
  network->SetCarriedHealth(1, GAME_CNetworkModeWork::kHealthFull);
  if (r.HasWinner()) {
    network->SetLastWinner(r.winner);
    const OBJ_CBase* fighter = BATTLE_CObjectManager::GetInstance()->GetPlayer(r.winner);
    if (GAME_CNetSequence::IsHealthCarriedOver() && fighter && fighter->GetMaxHealth() > 0) {
      // Thousandths of maximum health, multiplied in 64 bits so that the product cannot overflow.
      // With 3500 of 10000 left this is 350, and room counter 0 then makes it 650.
      int64_t carried = int64_t(fighter->GetHealth()) * 1000 / fighter->GetMaxHealth();
      switch (session->room.counter) {
        case 0:
          carried += 300;
          break;
        case 1:
          carried += 1000;
          break;
        case 3:
          carried += 100;
          break;
        default:
          break;
      }
      network->SetCarriedHealth(r.winner, int32_t(carried));
    }
  } else {
    network->SetLastWinner(-1);
  }
}

// With an exit code nothing is carried over. A standalone fight passes the code to its end call;
// an ordinary one adds no scene.
void DecideNetwork(const Result& r, uint32_t exitCode) {
  // A standalone fight carries the health too: its tool fights the series' next fight.
  if (!exitCode) CarryWinnerHealth(r);
  if (GAME_IsStandaloneNetworkBattle()) {
    GAME_EndStandaloneNetworkBattle(exitCode);
    return;
  }
  if (exitCode) return;
  // A local spectator only reports ready; the result scene is queued for players alone, with
  // matchDecided set before it.
  if (GAME_GetNetSequence()->IsLocalSpectator()) {
    GAME_GetNetSequence()->SendReady();
  } else {
    GAME_GetNetworkModeWork()->matchDecided = 1;
    AddScene<SCENE_CMatchResultFactory>();
  }
}

void DecideAbyss(const Result& r) {
  GAME_CGameWork& work = GAME_GetGameWork();
  AbyssState* run = GetAbyssState();
  AbyssUIState* ui = GetAbyssUIState();
  const int current = int(run->playerSide & 1);
  ui->OpenMessage(0);
  // A challenger's arrival counts as a win for the run, and the next opponent is set up without
  // looking at the result.
  if (r.challenger) {
    work.Flags &= ~0x10000u;
    work.CommitSelection(current);
    ++run->wins;
    SetupAbyssOpponent(current);
    return AddScene<SCENE_CVSInfoFactory>();
  }
  // Without a winner the loser counts as side 0: a draw is a loss while the player's side
  // is 0, and shows the winner screen without a winner while it is 1.
  if (r.loser == current) {
    run->RecordBestDepth();
    ui->mode = 5;
    return AddScene<SCENE_CAbyssUIFactory>();
  }
  if (r.winner != current && r.human != 2) return WinnerScreen(r, 2);
  const bool over = run->result == kAbyssSuspended;
  if (run->bossBattle) {
    if (GAME_CCreditTask* credits = GAME_CCreditTask::Get()) credits->ClearSide(r.loser);
    run->bossBattle = 0;
    run->UpdateDepthBracket();
    // A checkpoint depth opens the abyss screen with its mode as it stands. If the goal is reached
    // instead, control falls through to the goal branch below, which sets mode 3.
    if (!over && run->IsCheckpointDepth() && !run->CheckGoalReached()) {
      work.CommitSelection(r.winner);
      return AddScene<SCENE_CAbyssUIFactory>();
    }
  }
  if (run->CheckGoalReached()) {
    ui->mode = 3;
    ui->goalFlag = 1;
    return AddScene<SCENE_CAbyssUIFactory>();
  }
  if (over) {
    CSaveSequence::GetInstance()->RequestAutoSaveCheck();
    return StartAbyssMode(int(run->playerSide));
  }
  work.CommitSelection(r.winner);
  SetupAbyssOpponent(r.winner);
  AddScene<SCENE_CVSInfoFactory>();
}

void DecideEndless(const Result& r) {
  GAME_CGameWork& work = GAME_GetGameWork();
  if (r.challenger) return CharSelectAfterChallenger();
  if (!r.HasWinner()) return WinnerScreen(r, 2);
  if (r.human == 2) return VersusWinner(r);
  if (r.human < 0) return TitleLoop(5, 2);  // nobody plays: the title, as in arcade
  GAME_CPlayerRecord& record = work.PlayerRecord[r.human];
  if (r.flags2 & BATTLE_CSequence::kCarryRoundTimedOut) return WinnerScreen(r, 2);
  if (!work.BattleSlot[r.winner].Committed) {
    record.RunEnded = 1;
    return WinnerScreen(r, 2);
  }
  if (work.AdvanceScoreStage(r.human)) {
    work.CommitSelection(r.winner);
    SetupRandomOpponent(r.winner);
    // Saves the running clock, which VersusWinner hands back if this side later beats another
    // person in the endless mode.
    work.TimeSaved = work.TimeLeftB;
    AddScene<SCENE_CVSInfoFactory>();
  } else {
    AddScene<SCENE_CEndingFactory>();
    record.RunEnded = 1;
  }
}

}  // namespace

// Takes one snapshot of the outcome before any branch changes the shared work, lets the mode's
// branch book it and queue a scene, then stops the sounds and ends this scene, also when the
// branch queued none.
void SCENE_CBattle::CreateNextScene() {
  GAME_CGameWork& work = GAME_GetGameWork();
  const BATTLE_CSequence& sequence = BATTLE_CObjectManager::GetInstance()->sequence;
  Result r{};
  r.flags = sequence.flags;
  r.flags2 = sequence.flags2;
  r.challenger = sequence.challenger;
  r.demoFrames = sequence.demoFrames;
  r.winner = sequence.matchWinner;
  r.loser = r.winner == 0 ? 1 : 0;
  r.human = work.GetHumanSide();
  r.winnerFighter = r.HasWinner() ? work.BattleSlot[r.winner].Fighter : 0;
  r.loserFighter = work.BattleSlot[r.loser].Fighter;
  switch (work.GameMode) {
    case kModeArcade:
    case kModeScoreAttack:
    case kModeSingleBattle:
      DecideArcade(r);
      break;
    case kModeStory:
      // Only a win by side 0 is stored as 1; a loss and a draw both give 0.
      GAME_CAdvModeInfo::GetInstance()->battle.battleResult = r.winner == 0 ? 1 : 0;
      AddScene<SCENE_CAdvFactory>();
      break;
    case kModeVersus:
    case kModeTraining:
    case kModeChallenge:
      DecideVersus(r);
      break;
    case kModeNetwork:
      DecideNetwork(r, networkExitCode);
      break;
    case kModeSinglePlayer:
      if (r.challenger) {
        CharSelectAfterChallenger();
      } else {
        WinnerScreen(r, r.HasWinner() ? 3 : 2);
      }
      break;
    case kModeReplay:
      if (CONS_IsStandaloneReplay())
        host::PostQuit(0);
      else
        AddScene<SCENE_CReplayTheaterFactory>();
      break;
    case kModeTitleDemo:
      if (r.demoFrames > 0)
        TitleLoop(3, 1);
      else
        TitleLoop(5, 2);
      break;
    case kModeTutorial:
      AddScene<SCENE_CTutorialUIFactory>();
      break;
    case kModeLegion:
      AddScene<SCENE_CLegionFactory>();
      break;
    case kModeAbyss:
      DecideAbyss(r);
      break;
    case kModeEndless:
      DecideEndless(r);
      break;
    default:
      TitleLoop(5, 2);
      break;
  }
  StopBattleSounds(1);
  Kill();
}
