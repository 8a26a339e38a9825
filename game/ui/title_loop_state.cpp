/*
 * Runs the title loop as a state machine, advanced by TitleLoopState::Step: logo, then movie, then
 * menu, from which a long idle returns to the movie and an accepted start ends the loop. A step
 * function treats stateFrames 0 as the entry to its state and creates its screen object there
 * through Enter; Leave deletes that object, picks the next state and zeroes the counter. To go out
 * with a fade, a step calls Cover, sets a flag and waits on later calls until the fade is done.
 * PrepareRanking gathers the fighter count and orders for the ranking pages.
 */
#include <utility>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/platform/movie_texture.h"
#include "engine/platform/sound_request.h"
#include "game/arcade/credit_task.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/sound_routing.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/system_manager.h"
#include "game/online/networker_steam.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"
#include "host/app/window.h"
#include "host/input/pad_script.h"

namespace {

// Step sends a value not handled by its other cases to the logo, so the state may start out as any
// unlisted number.
enum : int32_t {
  kLogo = 1,
  kMenu = 3,
  kMovie = 4,
  kAttractRanking = 5,
  kMenuRanking = 6,
  kToMainMenu = 7,
  kStarted = 9,
};

constexpr int32_t kIdleTimeoutFrames = 1800;
// With this setting the movie and ranking are passed over on entry and the menu's idle timeout is
// switched off.
constexpr uint32_t kArcadeOperationNoAttract = 3;
constexpr uint32_t kCreditJoinPending = GAME_CCreditTask::kJoining;
constexpr uint32_t kKeyDecide = 1;
constexpr uint32_t kKeyBack = 2;
constexpr uint32_t kKeyStart = 3;
constexpr uint32_t kKeyStartButton = 5;
constexpr uint32_t kKeyQuit = 6;
constexpr uint32_t kKeyHideTips = 14;
constexpr uint32_t kMenuSceneNumbers[] = {2, 3, 4, 6};  // logo, movie, menu, ranking


bool Pressed(int player, uint32_t key) { return GAME_IsKeyTrigger(player, key, VX_String32{}) != 0; }
bool HeldOnCurrentPad(uint32_t key) { return GAME_IsKeyOn(kCurrentSidePlayer, key, VX_String32{}) != 0; }

bool CabinetStart() { return GAME_CCreditTask::IsStartRequested(0) || GAME_CCreditTask::IsStartRequested(1); }
bool NoAttract() { return GAME_GetGameWork().Cabinet.Credit[0] == kArcadeOperationNoAttract; }

void Enter(TitleLoopState& s, const char* entry, uint32_t sceneNumber) {
  GAME_CETCObjParam* object = UiManager()->CreateObjectByName(entry, 0, GAME_CETCManager::kSceneLayer);
  // Handle 0 stands for an object that could not be created.
  s.objectHandle = object ? object->handle : 0;
  GAME_GetGameWork().SceneId = sceneNumber;
}

void Leave(TitleLoopState& s, int32_t next) {
  UiManager()->DeleteObjectByHandle(s.objectHandle);
  s.state = next;
  // Zero makes the next Step run the entry block of the new state.
  s.stateFrames = 0;
  // The title menu takes keys from its first frame, the next one.
  if (next == kMenu) host::script::SyncPadScript(host::script::kSyncTitle);
}

void Cover(int32_t frames) { GAME_FadeOut(frames); }
void Reveal(int32_t frames) { GAME_FadeBackAll(frames); }

void FadeMusicOut() { FadeSoundCue(2, 0, 0, 20); }

void StepLogo(TitleLoopState& s) {
  if (s.stateFrames == 0) {
    // Settles the state when Step came here through its default case with some other number.
    s.state = kLogo;
    Enter(s, "CorpLogo", kMenuSceneNumbers[0]);
    Reveal(7);
  }
  ++s.stateFrames;
  if (s.fadingOut) {
    if (!GAME_IsFadeDone(0)) return;
    s.fadingOut = 0;
    Leave(s, kMovie);
    return;
  }
  // The logo object ending by itself moves on at once, without a fade; a key press or a cabinet
  // start fades out first.
  if (!UiManager()->IsObjectAlive(s.objectHandle)) {
    Leave(s, kMovie);
  } else if (IsSkipPressed() || CabinetStart()) {
    Cover(30);
    s.fadingOut = 1;
  }
}

void StepMovie(TitleLoopState& s) {
  VX_CMovieTexture* movie = TitleLoop_GetMovie();
  if (s.stateFrames == 0) {
    // Without a movie (it could not be opened) the state passes straight to the menu.
    if (CabinetStart() || NoAttract() || !movie) {
      Leave(s, kMenu);
      return;
    }
    GAME_FadeBlackNow();
    Reveal(30);
    Enter(s, "KSOpening", kMenuSceneNumbers[1]);
    // The same movie object is used on each visit, so it is rewound before playing.
    movie->SetPosition(0.0f);
    movie->Play();
  }
  ++s.stateFrames;
  if (s.fadingOut) {
    if (IsScreenFading()) return;
    s.fadingOut = 0;
    if (movie) movie->Stop();
    Leave(s, kMenu);
    return;
  }
  // The end is polled first, so a key press cannot short-circuit it.
  if ((movie && movie->PollEnd()) || IsSkipPressed() || CabinetStart()) {
    Cover(10);
    s.fadingOut = 1;
  }
}

void AskQuit(TitleLoopState& s) {
  // Holds off the idle timeout while the question is open. The value is 1 because 0 would run the
  // menu's entry block again.
  s.stateFrames = 1;
  MsgWindow* window = GetMessageWindow(0);
  // Stage 1 opens the window and moves to 2, so later frames only poll for the answer.
  if (s.quitStage <= 1) {
    GAME_CMessageBoxParam request;
    request.Init();
    request.text.Assign("MSG_AskQuit");
    request.text2.Assign("TITL_AskQuitApplication");
    request.textureSource = GetResidentGroup_Johchu();
    MsgWindow_SetYesNo(&request);
    MsgWindow_Close(window);
    MsgWindow_Open(window, request);
    ++s.quitStage;
  }
  const int32_t answer = MsgWindow_GetResultIfText(window, "MSG_AskQuit");
  if (answer == 1) host::PostQuit(0);
  // Back at stage 0 the menu scans for keys again on the next frame.
  if (answer == 2) s.quitStage = 0;
}

void FinishStart(TitleLoopState& s) {
  CSaveSequence* save = CSaveSequence::GetInstance();
  // Called again each frame with startPending still set until the save check has finished.
  if (save->IsBusy()) return;
  s.startPending = 0;
  VXSTEAM_CNetworker* networker = VXSTEAM_CNetworker::Get();
  // A lobby named on the command line: the save is loaded now, so the mode controller may
  // take the player into network mode.
  if (networker->GetInviteState() == VXSTEAM_CNetworker::kInviteFromCommandLine)
    networker->SetInviteState(VXSTEAM_CNetworker::kInviteAcceptedOutside);
  // Without a good result the menu stays up: startPending is already clear, so ScanForStart
  // listens again on the next frame.
  if (!save->GetResult()) return;
  s.startAccepted = 1;
  Cover(20);
  FadeMusicOut();
  MainMenu_SetVisited(0);
  CSaveDataManager* data = CSaveDataManager::GetInstance();
  // Only a save made this run takes the first start's voice language, once: a player's
  // later choice stands.
  if (!data->TestFlagBit(CSaveDataManager::kFirstStartDone)) {
    data->SetFlagBit(CSaveDataManager::kFirstStartDone);
    // A save that already holds 1 only gets the flag and keeps MainMenu_SetVisited at 0.
    if (data->Live().GetU32(kSaveVoiceLanguage) != 1) {
      data->Live().SetU32(kSaveVoiceLanguage, 1);
      MainMenu_SetVisited(1);
    }
  }
  if (auto* manager = dynamic_cast<VXSTEAM_SystemManager*>(VX_GetSystemManager()))
    manager->TakeOverPad(GAME_GetGameWork().GetSideOfPad(GAME_GetGameWork().ControllingPad));
}

void ScanForStart(TitleLoopState& s) {
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(), "CTRL_TitleMenuTIPS", VX_String32(), 0, 1);
  VXSTEAM_CNetworker* networker = VXSTEAM_CNetworker::Get();
  if (networker->GetInviteState() == VXSTEAM_CNetworker::kInviteFromCommandLine) {
    CSaveSequence::GetInstance()->RequestStartupCheck(GAME_GetGameWork().ControllingPad);
    s.startPending = 1;
    return;
  }
  // Player 0 is looked at first and the first match ends the scan, so a quit from player 0 wins
  // over a start from player 1 in the same frame.
  for (int player = 0; player < 2; ++player) {
    if (Pressed(player, kKeyStart) || Pressed(player, kKeyStartButton)) {
      CSaveSequence::GetInstance()->RequestStartupCheck(player);
      GAME_GetGameWork().ControllingPad = player;  // the menus then answer this player
      s.startPending = 1;
      PlaySoundCue(2, 2, "start.wav", nullptr, nullptr, 25);
      return;
    }
    if (Pressed(player, kKeyQuit)) {
      s.quitStage = 1;
      return;
    }
  }
}

void StepMenu(TitleLoopState& s) {
  if (s.stateFrames == 0) {
    Reveal(10);
    Enter(s, "KSTitleCons", kMenuSceneNumbers[2]);
    const uint32_t cue = 0;
    PlaySoundBank4ByIndex(&cue, nullptr, nullptr, 0);
    VX_Sound::FadeAll(100, 1);
    s.idleTimeoutOn = 1;
    s.startPending = 0;
  }
  // Has to follow the entry block, which needs to see 0; from here on it only restarts the idle
  // count.
  if (CabinetStart()) s.stateFrames = 1;
  // Stays off until the menu is next entered, since only the entry block turns it on.
  if (NoAttract() || (GAME_GetGameWork().Flags & kCreditJoinPending)) s.idleTimeoutOn = 0;
  ++s.stateFrames;
  if (!s.fadingOut && !s.startAccepted) {
    // The entry frame already counts as 1, so without any restart this is reached on the menu's
    // 1800th frame.
    if (s.idleTimeoutOn && s.stateFrames >= kIdleTimeoutFrames) {
      Cover(20);
      FadeMusicOut();
      s.fadingOut = 1;
      return;
    }
    if (!s.startPending && !s.quitStage) ScanForStart(s);
    // ScanForStart may have set quitStage just above, so the question opens in the same frame as
    // the key press.
    if (s.quitStage) {
      AskQuit(s);
    } else if (s.startPending) {
      FinishStart(s);
    }
    if (s.startPending) s.stateFrames = 1;
  }
  if ((s.fadingOut || s.startAccepted) && !IsScreenFading()) {
    // Remembered before both flags are cleared, because it decides between leaving the loop and
    // going back to the movie.
    const bool started = s.startAccepted != 0;
    s.fadingOut = s.startAccepted = 0;
    VX_Sound::StopAll();
    if (started) GAME_SetMenuKeyContext(0);
    Leave(s, started ? kStarted : kMovie);
  }
}

void ShowRankingTips() {
  if (HeldOnCurrentPad(kKeyHideTips)) {
    GetControlTipsLine()->text.Assign("");
    return;
  }
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(), "RANKING_CTRLTIPS_C", VX_String32(), 0, 1);
}

int32_t AfterRanking(const TitleLoopState& s) {
  if (s.state == kMenuRanking) return kToMainMenu;
  // Pages that ran to their end continue with the logo; a ranking cut short goes to the menu.
  return s.pagesFinished ? kLogo : kMenu;
}

void StepRanking(TitleLoopState& s) {
  if (s.stateFrames == 0) {
    if (CabinetStart() || NoAttract()) {
      Leave(s, AfterRanking(s));
      return;
    }
    Reveal(7);
    Enter(s, s.rankingVariantB ? "RankingBaseB" : "RankingBaseA", kMenuSceneNumbers[3]);
    // Flipped after use, so visits alternate: A first, then B, then A.
    s.rankingVariantB ^= 1;
    s.PrepareRanking();
    // A flag left from the last visit would otherwise end this one on its first frame.
    s.pagesFinished = 0;
    GAME_SetMenuKeyContext(10);
  }
  ++s.stateFrames;
  if (s.fadingOut) {
    if (!IsScreenFading()) {
      s.fadingOut = 0;
      Leave(s, AfterRanking(s));
      return;
    }
  } else if (HeldOnCurrentPad(kKeyBack) || s.pagesFinished || CabinetStart()) {
    Cover(20);
    s.fadingOut = 1;
  }
  ShowRankingTips();
}

}  // namespace

TitleLoopState::TitleLoopState()
    : state(kMenu),
      objectHandle(0),
      stateFrames(0),
      fadingOut(0),
      startAccepted(0),
      idleTimeoutOn(0),
      rankingVariantB(0),
      pagesFinished(0),
      pageType(0),
      fighterCount(10),
      fighterList{},
      usageOrder{},
      diagramOrder{},
      usageTotal(0),
      startPending(0),
      quitStage(0) {
  CMenuTextRecord::Reset(GetControlTipsLine());
}

// Answers 1 once the loop has ended. Both end states do nothing, so further calls keep answering 1
// until the state is changed.
int32_t TitleLoopState::Step() {
  switch (state) {
    case kMenu:
      StepMenu(*this);
      break;
    case kMovie:
      StepMovie(*this);
      break;
    case kAttractRanking:
    case kMenuRanking:
      StepRanking(*this);
      break;
    case kToMainMenu:
    case kStarted:
      break;
    default:
      StepLogo(*this);
      break;
  }
  return state == kToMainMenu || state == kStarted;
}

uint32_t TitleLoopState::GetRowCount() const {
  return pageType == 3 || pageType == 4 || pageType == 5 ? uint32_t(fighterCount) : 10;
}

int32_t TitleLoopState::PrepareRanking() {
  // The highest unlocked fighter sets the count, and everyone below it is included: with 17
  // unlocked (i = 2) the count is 18 even if 15 and 16 are locked. The range is 14 to 19, which
  // the three lists must be able to hold.
  fighterCount = 14;
  if (GAME_IsCharacterSelectable(14)) fighterCount = 15;
  for (int i = 0; i < 4; ++i)
    if (GAME_IsCharacterUnlocked(15 + i)) fighterCount = 16 + i;
  const uint32_t* uses = GAME_GetGameWork().PlayRecord.ResultsByFighter;
  // Cleared first because this runs on each ranking visit; the total covers only the fighters
  // counted above.
  usageTotal = 0;
  for (int k = 0; k < fighterCount; ++k) {
    fighterList[k] = k;
    usageOrder[k] = k;
    usageTotal += uses[k];
  }
  // Selection sort, largest first: equal counts need not keep roster order.
  for (int i = 0; i < fighterCount; ++i) {
    int best = i;
    for (int j = i + 1; j < fighterCount; ++j)
      if (uses[usageOrder[j]] > uses[usageOrder[best]]) best = j;
    // With uses 5, 5, 9 the first swap turns the order 0, 1, 2 into 2, 1, 0, and the strict
    // comparison then leaves fighter 1 ahead of fighter 0.
    std::swap(usageOrder[i], usageOrder[best]);
  }
  for (int k = 0; k < fighterCount; ++k) diagramOrder[k] = fighterList[k];
  return 1;
}

// Two fades are tracked, and the screen counts as fading until both are done.
uint32_t IsScreenFading() { return !GAME_IsFadeDone(0) || !GAME_IsFadeDone(1) ? 1 : 0; }

uint32_t IsSkipPressed() {
  for (int player = 0; player < 2; ++player)
    if (Pressed(player, kKeyStartButton) || Pressed(player, kKeyDecide)) return 1;
  return 0;
}

// Null means the name has no texture list or the list is not a movie; callers have to check for
// it.
VX_CMovieTexture* TitleLoop_GetMovie() {
  uint32_t list = 0;
  if (!UiManager()->GetTextureInfo(kTitleMovieName, &list, nullptr, nullptr, nullptr)) return nullptr;
  return dynamic_cast<VX_CMovieTexture*>(VX_TextureListTable::Get()->Get(list));
}
