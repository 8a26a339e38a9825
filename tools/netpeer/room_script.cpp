#include "tools/netpeer/room_script.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/net_packet_queue.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/system_manager.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/shared_services.h"
#include "game/online/char_select_link.h"
#include "game/online/entry_replay_download.h"
#include "game/online/match_result_scene.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_mode.h"
#include "game/online/network_ranked_menus.h"
#include "game/online/network_steps_ranked.h"
#include "game/online/network_steps_ranked_room.h"
#include "game/online/network_ui.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/player_profile.h"
#include "game/online/ranking.h"
#include "game/online/rating_record.h"
#include "game/online/ranking_platform.h"
#include "game/online/replay_data.h"
#include "game/online/room_membership.h"
#include "game/online/room_settings.h"
#include "game/online/search_results.h"
#include "game/online/voice_chat_manager.h"
#include "game/online/team_battle.h"
#include "host/online/platform.h"
#include "tools/netpeer/peer_copy.h"
#include "tools/netpeer/team_series.h"

namespace {

// Each verb with the number of words it takes.
const std::map<std::string, size_t>& Verbs() {
  static const std::map<std::string, size_t> verbs = {
      {"sign-in", 1}, {"create", 5},    {"join", 2},    {"join-room", 3}, {"wait-members", 1}, {"ready", 0},
      {"wait-locked", 0},
      {"enter", 1},   {"choose", 3},    {"stage", 2},   {"battle", 0},       {"result", 0}, {"back", 0},
      {"wait-idle", 0}, {"settle", 1},  {"snapshot", 0}, {"signal", 1},      {"wait-signal", 1},
      {"match", 0},   {"wait-status", 1},   {"close", 0},     {"wait-closed", 0}, {"search-times", 4},
      {"rank-quick", 2}, {"rank-room", 2}, {"rank-cancel", 2}, {"rank-select", 2}, {"rank-challenge", 3},
      {"rank-wait", 3}, {"result-screen", 2}, {"fight", 1}, {"rules", 2}, {"give-seat", 0}, {"wait-seat", 1},
      {"wait-linked", 0}, {"block", 2},
      {"team-mode", 2}, {"wait-team-mode", 1}, {"team", 1}, {"team-start", 0}, {"team-select", 0}, {"team-pick", 2},
      {"team-order", 1}, {"team-fights", 1}, {"hostile-answers", 0}};
  return verbs;
}

// The pre-battle window's event: get ready (or withdraw).
constexpr uint32_t kReadyToggle = 56;
// The ranked menus' events: cancel the quick search; quit a waiting battle for a new one,
// or quit waiting.
constexpr uint32_t kCancelSearch = 42, kQuitToNewBattle = 65, kQuitWaiting = 66;
// The ranked room list's event: challenge the room at a list position.
constexpr uint32_t kChallengeRoom = 43;
// The ways rank-wait plays its waiting battle.
const char* const kWaitWays[] = {"match", "pause", "again"};

// A battle's length in frames, long enough for several of the host's battle snapshots.
constexpr int kBattleFrames = 480;
// Frames between two searches that did not find the room to join.
constexpr int kSearchPause = 30;

GAME_CNetworkSession& Session() { return *GAME_GetNetworkSession(); }
GAME_CNetSequence& Sequence() { return *GAME_GetNetSequence(); }

int Number(const RoomAction& a, size_t n) { return std::stoi(a.words[n]); }

bool IsNumber(const std::string& word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos && word.size() <= 9;
}

int PresentMembers() {
  int n = 0;
  for (const GAME_CMemberRecord& m : Session().room.members) n += m.IsPresent();
  return n;
}

bool EveryPresentMemberIn(uint16_t state) {
  for (const GAME_CMemberRecord& m : Session().room.members)
    if (m.IsPresent() && m.st.state != state) return false;
  return PresentMembers() > 0;
}

// Every present member other than the host reported back from the match: in state 14,
// or already idle again (a member that is back in the room says so in its keep-alive, and
// may do so before the last member's report reaches the host).
bool OthersReportedBack() {
  const GAME_CNetworkSession& s = Session();
  for (const GAME_CMemberRecord& m : s.room.members)
    if (m.IsPresent() && m.index != s.room.self && m.st.state != kMemberBackInRoom && m.st.state != kMemberIdle)
      return false;
  return true;
}

// The present member signed in as `name`; null when there is none.
const GAME_CMemberRecord* MemberNamed(const std::string& name) {
  for (const GAME_CMemberRecord& m : Session().room.members)
    if (m.IsPresent() && std::strncmp(m.profile.name, name.c_str(), GAME_CMemberProfile::kNameBytes) == 0) return &m;
  return nullptr;
}

bool IsHost() {
  const GAME_CMemberRecord* self = Session().Self();
  return self && self->Has(GAME_CMemberState::kHost);
}

// The viewer's pad on the result screen: device button n is bit n of the held mask, so
// holding a logical button's mask presses exactly it.
class ViewerKeys : public GAME_KeyControler {
 public:
  ViewerKeys() {
    const uint32_t none = 0;
    Setup(&none, 26);
  }
  int TestDeviceButton(uint32_t id) override { return id < 32 ? int((held >> id) & 1) : 0; }
  void BindDefaults() override {
    for (uint32_t i = 0; i < buttonCount; ++i) SetButtonId(i, i);
  }
  uint32_t held = 0;
};

// The host's own handlers of the character and stage choices, and what its hostile
// answers put after theirs: a fighter past the roster, a stage and music word past their
// tables.
GAME_NetHandler g_charChoice = nullptr, g_stageChoice = nullptr;
constexpr uint8_t kHostileFighter = 200;
constexpr uint16_t kHostileStage = 0xFCFF;

void AnswerCharChoiceHostilely(const uint8_t* message, uint32_t size, const VX_NetAddress& from) {
  g_charChoice(message, size, from);
  if (from.IsLocal() || message[4] > 1) return;
  GAME_CCharChoice choice = Session().match.choice;
  choice.side[message[4]].character = kHostileFighter;
  choice.side[message[4]].fixed = 1;
  uint8_t answer[20] = {20, 0, kNetCharChoiceAnswer, 0};
  std::memcpy(answer + 4, &choice, sizeof choice);
  answer[18] = message[4];
  VX_NetPacketQueue::Get()->Push(answer, from);
}

void AnswerStageChoiceHostilely(const uint8_t* message, uint32_t size, const VX_NetAddress& from) {
  g_stageChoice(message, size, from);
  if (from.IsLocal()) return;
  GAME_CMatchSettings settings = Session().match.settings;
  settings.stage1 = settings.stage2 = kHostileStage;
  settings.fixed = 1;
  uint8_t answer[92] = {92, 0, kNetStageChoiceAnswer, 0};
  std::memcpy(answer + 4, &settings, sizeof settings);
  VX_NetPacketQueue::Get()->Push(answer, from);
}

class Runner {
 public:
  explicit Runner(RoomScriptRun& run) : run_(run) {}

  // Runs frames until `done` holds; false after the frame limit.
  bool Until(const std::function<bool()>& done) {
    for (int n = 0; n < run_.frameLimit; ++n) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  bool UntilBit(uint32_t bit) {
    return Until([&] { return (Sequence().statusWord >> bit & 1) != 0; });
  }
  // A status bit is logged on the first of the frames in a row that raise it; a message
  // type when it differs from the last one logged from its sender (keep-alives and direct
  // link notes not at all); the own member state at each change.
  void Frame() {
    const uint64_t status = run_.copy->Frame();
    for (uint32_t bit = 0; bit < 64; ++bit)
      if ((status & ~lastStatus_) >> bit & 1) Log("status %u", bit);
    lastStatus_ = status;
    const GAME_CNetworkSession& s = Session();
    for (; receivedLogged_ < s.receiveLog.size(); ++receivedLogged_) {
      const GAME_CNetLogEntry& e = s.receiveLog[receivedLogged_];
      if (e.type == kNetKeepAlive || e.type == kNetDirectLink) continue;
      uint16_t& last = lastType_[e.from.Id()];
      if (last != e.type) Log("received 0x%02x from %016llx", e.type, static_cast<unsigned long long>(e.from.Id()));
      last = e.type;
    }
    for (; statesLogged_ < s.stateLog.size(); ++statesLogged_) Log("state %u", s.stateLog[statesLogged_]);
    if (const uint32_t entered = series_.Frame()) Log("step %u", entered);
    if (series_.InfoFlow() != loggedFlow_) Log("information %u", loggedFlow_ = series_.InfoFlow());
    WindowFrame();
  }
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    std::va_list args, copy;
    va_start(args, format);
    va_copy(copy, args);
    std::string text(size_t(std::vsnprintf(nullptr, 0, format, args)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, copy);
    va_end(copy);
    va_end(args);
    std::fprintf(run_.transcript, "%llu %s\n", static_cast<unsigned long long>(run_.copy->FrameNumber()), text.c_str());
    std::fflush(run_.transcript);
    if (run_.onLine) run_.onLine(text);
  }

  bool Run(const RoomAction& a) {
    const std::string& v = a.verb;
    if (v == "sign-in") return run_.copy->SignIn(uint64_t(Number(a, 0)), run_.frameLimit);
    if (v == "create") return Create(a);
    if (v == "rules") {
      GAME_CNetworkServer::RoomSettings& room = GAME_GetNetworkServer()->roomSettings;
      room.rounds = uint8_t(Number(a, 0)), room.roundTime = uint8_t(Number(a, 1));
      return true;
    }
    if (v == "join") return Join(a.words[0], Number(a, 1), nullptr);
    if (v == "join-room") return Join(a.words[1], Number(a, 2), a.words[0].c_str());
    if (v == "wait-members") return Until([&] { return PresentMembers() == Number(a, 0); });
    if (v == "ready") return GAME_SendReadyRequest(0) == 1;
    if (v == "wait-locked") return Until([] { return Session().IsMatchLocked() != 0; });
    if (v == "enter") return Until([&] { return Session().SetOwnState(uint16_t(Number(a, 0))) == 1; });
    if (v == "choose")
      return GAME_SendSelection(uint8_t(Number(a, 0)), uint8_t(Number(a, 1)), uint8_t(Number(a, 2)), 0, 0, 0, 0) == 1;
    if (v == "stage") return GAME_SendStageChoice(uint16_t(Number(a, 0)), uint16_t(Number(a, 1))) == 1;
    if (v == "battle") return Battle();
    if (v == "fight") return Fight(uint32_t(Number(a, 0)));
    if (v == "result") return Result();
    if (v == "back") return Back();
    if (v == "wait-idle") return Until([] { return EveryPresentMemberIn(kMemberIdle); });
    if (v == "settle") {
      for (int n = 0; n < Number(a, 0); ++n) Frame();
      return true;
    }
    if (v == "snapshot") return Snapshot();
    if (v == "match") return Match();
    if (v == "wait-status") return UntilBit(uint32_t(Number(a, 0)) & 63);
    if (v == "signal") return Signal(a.words[0]);
    if (v == "wait-signal") return Until([&] { return std::filesystem::exists(SignalPath(a.words[0])); });
    if (v == "close") return GAME_StartCloseRoom() == 0 && UntilBit(kNetCloseDone);
    if (v == "wait-closed") return UntilBit(kNetLeaveDone) && !Session().IsInRoom();
    if (v == "search-times") return SearchTimes(a);
    if (v == "rank-quick") return RankQuick(Number(a, 0), Number(a, 1));
    if (v == "rank-room") return RankRoom(Number(a, 0), Number(a, 1));
    if (v == "rank-cancel") return RankCancel(Number(a, 0), Number(a, 1));
    if (v == "rank-select") return RankSelect(Number(a, 0), a.words[1]);
    if (v == "rank-challenge") return RankChallenge(Number(a, 0), a.words[1], a.words[2]);
    if (v == "rank-wait") return RankWait(Number(a, 0), a.words[1], a.words[2]);
    if (v == "result-screen") return ResultScreen(Number(a, 0), Number(a, 1));
    if (v == "give-seat") return GiveSeat();
    if (v == "wait-seat") return Until([&] {
      const GAME_CMemberRecord* self = Session().Self();
      return self && self->IsFighter() && self->FighterSide() == Number(a, 0);
    });
    if (v == "wait-linked") return Until([] {
      const uint8_t both = GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
      return (Session().room.flagByte & both) == both;
    });
    if (v == "block") return Block(a.words[0], Number(a, 1));
    if (v == "team-mode") return TeamMode(Number(a, 0), Number(a, 1));
    if (v == "wait-team-mode") return Until([&] { return Session().room.teamMode == Number(a, 0); });
    if (v == "team") return TeamChoice(Number(a, 0));
    if (v == "team-start")
      return Until([] { return GAME_TeamBattle_TeamChoiceComplete() == 1 && GAME_TeamBattle_Start() == 1; });
    if (v == "team-select") return TeamSelect();
    if (v == "team-pick") return TeamPick(Number(a, 0), Number(a, 1));
    if (v == "team-order") return TeamOrder(Number(a, 0));
    if (v == "team-fights") return TeamFights(uint32_t(Number(a, 0)));
    if (v == "hostile-answers") {
      g_charChoice = Sequence().Handler(kNetCharChoice), g_stageChoice = Sequence().Handler(kNetStageChoice);
      Sequence().SetHandler(kNetCharChoice, AnswerCharChoiceHostilely);
      Sequence().SetHandler(kNetStageChoice, AnswerStageChoiceHostilely);
      return g_charChoice && g_stageChoice;
    }
    return false;
  }

 private:
  std::string SignalPath(const std::string& name) const { return run_.signalDir + "/" + name; }
  bool Signal(const std::string& name) const {
    std::FILE* f = std::fopen(SignalPath(name).c_str(), "w");
    return f && std::fclose(f) == 0;
  }

  // The title storage's matchmaking times, as if it had delivered them.
  static bool SearchTimes(const RoomAction& a) {
    GAME_CEnvPac* env = GAME_GetTextTable();
    env->NetNextEventTime_Min = Number(a, 0), env->NetNextEventTime_Max = Number(a, 1);
    env->NetPhaseUpCount_Min = Number(a, 2), env->NetPhaseUpCount_Max = Number(a, 3);
    return true;
  }

  // The ranked quick search as the network task runs it, after the dispatch of each frame,
  // with the own rating of the quick-select fighter made `psr` first (a full hundred
  // matches, so the rating alone decides it); done once the step goes on to the room.
  bool RankQuick(int psr, int mode) {
    GAME_CNetworkModeWork* work = RankedStart(psr, mode);
    auto step = EnterStep<GAME_CNetworkModeStep_RankQuick>(work, GAME_CNetworkModeWork::kRankQuick);
    const bool moved = Until([&] {
      step->RunPhase();
      return work->stepId != GAME_CNetworkModeWork::kRankQuick;
    });
    Log("level %d", step->search.level);
    if (const GAME_CMemberRecord* other = Session().OppositeFighter()) Log("opponent %.20s", other->profile.name);
    return moved && work->stepId == GAME_CNetworkModeWork::kRankRoom;
  }

  // The own rating of the quick-select fighter made `psr` (a full hundred matches, so the
  // rating alone decides it) and the ranked search mode set, as the ranked menus leave them.
  // A step of the network task entered as the task enters it: the work's step changed to its
  // id and the change taken.
  template <typename Step>
  static std::unique_ptr<Step> EnterStep(GAME_CNetworkModeWork* work, uint32_t id) {
    work->ChangeStep(id);
    work->stepChanged = 0;
    auto step = std::make_unique<Step>();
    step->Enter();
    return step;
  }
  GAME_CNetworkModeWork* RankedStart(int psr, int mode) {
    const int32_t fighter = CSaveDataManager::GetSaveData()->GetI32(kSaveQuickSelectFighter);
    GAME_CPlayerProfile* own = Session().OwnProfileBlock();
    own->SetCounters(fighter, 100, 50, 0);
    own->SetRating(fighter, (float(psr) + 0.5f) * 2645.0f / 999.0f);
    Log("rating %d", GAME_GetOwnRankedRating());
    GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
    work->rankSearch = GAME_CNetworkModeWork::RankSearch();
    work->rankSearch.mode = uint32_t(mode);
    return work;
  }
  // Each change of the matchmaking's own room.
  void LogRoomState(uint32_t state) {
    if (state == loggedRoomState_) return;
    loggedRoomState_ = state;
    Log("own room %u", state);
  }

  // The quick search, cancelled (event 42) once its own room is being created; the cancel
  // is taken when the creation has ended. Done once back at the ranked top with no room.
  bool RankCancel(int psr, int mode) {
    GAME_CNetworkModeWork* work = RankedStart(psr, mode);
    auto step = EnterStep<GAME_CNetworkModeStep_RankQuick>(work, GAME_CNetworkModeWork::kRankQuick);
    loggedRoomState_ = 0;
    bool cancelled = false;
    const bool moved = Until([&] {
      step->RunPhase();
      LogRoomState(step->search.roomState);
      if (!cancelled && step->search.roomState == GAME_CRankedSearch::kCreating) {
        work->PushEvent(kCancelSearch, -1, -1);
        cancelled = true;
        Log("cancel");
      }
      return work->stepId != GAME_CNetworkModeWork::kRankQuick;
    });
    Log("step %u in room %d", work->stepId, Session().IsInRoom());
    return moved && cancelled && work->stepId == GAME_CNetworkModeWork::kRankTop && !Session().IsInRoom();
  }

  // The ranked room list (the near window, own +- 100), choosing nothing: the list is shown,
  // the own room opens after its frames of the list and raises `signal` once it stands; done
  // when a challenger has entered it and the step goes on to the pre-battle room.
  bool RankSelect(int psr, const std::string& signal) {
    GAME_CNetworkModeWork* work = RankedStart(psr, 1);
    using Select = GAME_CNetworkModeStep_RankRoomSelect;
    auto step = EnterStep<Select>(work, GAME_CNetworkModeWork::kRankRoomSelect);
    uint64_t shownAt = 0;
    bool shown = false, creating = false, standing = false;
    const bool moved = Until([&] {
      step->RunPhase();
      const uint64_t frame = run_.copy->FrameNumber();
      if (!shown && step->listState == Select::kListShown) shown = true, shownAt = frame, Log("list shown");
      if (shown && !creating && step->roomState == Select::kRoomCreate) {
        creating = true;
        Log("own room on frame %llu of the list", static_cast<unsigned long long>(frame - shownAt + 1));
      }
      if (!standing && step->roomState == Select::kRoomHosting) {
        standing = true;
        Log("own room stands");
        Signal(signal);
      }
      return work->stepId != GAME_CNetworkModeWork::kRankRoomSelect;
    });
    if (const GAME_CMemberRecord* other = Session().OppositeFighter()) Log("opponent %.20s", other->profile.name);
    return moved && work->stepId == GAME_CNetworkModeWork::kRankRoom;
  }

  // The ranked room list (the near window): raises `listed` once shown, challenges its first
  // room once `wait` is raised; done when the join was refused, its message shown and
  // answered, and the list starts over.
  bool RankChallenge(int psr, const std::string& listed, const std::string& wait) {
    GAME_CNetworkModeWork* work = RankedStart(psr, 1);
    using Select = GAME_CNetworkModeStep_RankRoomSelect;
    auto step = EnterStep<Select>(work, GAME_CNetworkModeWork::kRankRoomSelect);
    bool shown = false, challenged = false, answered = false;
    const bool over = Until([&] {
      step->RunPhase();
      if (!shown && step->listState == Select::kListShown) {
        shown = true;
        Log("list shown");
        Signal(listed);
      }
      if (shown && !challenged && std::filesystem::exists(SignalPath(wait))) {
        challenged = true;
        work->PushEvent(kChallengeRoom, 0, -1);
        Log("challenge");
      }
      MsgWindow* window = GetMessageWindow(0);
      if (!answered && MsgWindow_IsOpen(window)) {
        answered = true;
        Log("reason %u error %u shown %s voice %d", unsigned(GAME_GetNetworkServer()->lastReason), work->pendingError,
            window->request.text.c_str(), VXSTEAM_CVoiceChatManager::Get()->IsActive() ? 1 : 0);
        window->Answer(1);
      }
      return answered && step->listState == Select::kListStart;
    });
    return over && work->stepId == GAME_CNetworkModeWork::kRankRoomSelect && !Session().IsInRoom();
  }

  // The waiting battle's break-in as the battle scene runs it each frame: running (or
  // paused), and breaking off once an opponent is found, the break signalled at once.
  void WaitingBattleFrame(bool runs) {
    uint32_t& flags = GAME_GetNetworkModeWork()->battleFlags;
    using W = GAME_CNetworkModeWork;
    if (runs) flags |= W::kWaitBattleRuns;
    else flags &= ~W::kWaitBattleRuns;
    if ((flags & W::kOpponentFound) && !(flags & (W::kWaitBattleLeaving | W::kWaitBattleLeft))) {
      flags = (flags & ~W::kWaitBattleRuns) | W::kWaitBattleLeaving;
      Log("waiting battle breaks off");
    } else if (flags & W::kWaitBattleLeaving) {
      flags = (flags & ~W::kWaitBattleLeaving) | W::kWaitBattleLeft;
    }
  }

  // Matchmaking behind a waiting versus battle (the widening search, its first search at
  // once), the battle played the way `how` names; done when the step has left for the
  // ranked room or the ranked top.
  bool RankWait(int psr, const std::string& how, const std::string& signal) {
    using W = GAME_CNetworkModeWork;
    GAME_CNetworkModeWork* work = RankedStart(psr, 3);
    work->matchKind = W::kRankWaitVersus;
    work->battleFlags = 0;
    SetGlobalParam(GAME_CNetworkModeStep_RankBattleWait::kNoDelayParameter, 1);
    auto step = EnterStep<GAME_CNetworkModeStep_RankBattleWait>(work, W::kRankBattleWait);
    loggedRoomState_ = 0;
    bool runs = true, standing = false, givenUp = false;
    int battles = 0;
    uint32_t lastRoom = 0;
    const bool moved = Until([&] {
      if (step->phase != 0) WaitingBattleFrame(runs);
      const uint32_t phase = step->phase;
      step->RunPhase();
      if (phase == 0 && step->phase == 1) {
        Log("waiting battle %d in room %d delay %d", ++battles, Session().IsInRoom(), step->search.startDelay);
        if (how == "again" && battles == 2) {
          work->PushEvent(kQuitWaiting, -1, -1);
          Log("quit waiting");
        }
      }
      const uint32_t room = step->search.roomState;
      LogRoomState(room);
      if (!standing && room == GAME_CRankedSearch::kHosting) {
        standing = true;
        Log("own room stands");
        Signal(signal);
        if (how == "pause") {
          runs = false;
          Log("waiting battle paused");
        } else if (how == "again") {
          work->PushEvent(kQuitToNewBattle, -1, -1);
          Log("quit for a new battle");
        }
      }
      if (how == "pause" && !givenUp && lastRoom == GAME_CRankedSearch::kClosingToWiden &&
          room == GAME_CRankedSearch::kNoRoom) {
        givenUp = true;
        Log("match given up, in room %d", Session().IsInRoom());
        work->PushEvent(kQuitWaiting, -1, -1);
        Log("quit waiting");
      }
      lastRoom = room;
      return work->stepId != W::kRankBattleWait;
    });
    Log("step %u exit request %u in room %d", work->stepId, work->exitRequest, Session().IsInRoom());
    if (!moved) return false;
    if (how == "match") return work->stepId == W::kReturnRankRoom;
    return work->stepId == W::kReturnRankTop && !Session().IsInRoom();
  }

  // The pre-battle window's own work each frame while it is open (its countdown and the
  // room's marks), as the network UI scene runs it; netpeer presses no keys in it.
  void WindowFrame() {
    CRankedMatchPreBattleWindow* window = GetRankedMatchPreBattleWindow();
    if (!window->active) return;
    window->PreUpdate();
    LogPosted();
  }
  // Every event put on the network-mode ring since the last call, before a step takes it.
  void LogPosted() {
    const GAME_CNetworkModeWork& work = *GAME_GetNetworkModeWork();
    for (; posted_ != work.writeIndex; posted_ = (posted_ + 1) % GAME_CNetworkModeWork::kRingSize)
      Log("posted %u", work.events[posted_].code);
  }

  // The pre-battle room after a ranked search, with the network option that allows the
  // replay's upload set to `upload`: the player gets ready at once when `ready` is 1, else
  // leaves it to the window's countdown; done once both sides were ready and the start was
  // synchronised (the step goes on to the match). The window stays open after it.
  bool RankRoom(int upload, int ready) {
    CSaveDataManager::GetSaveData()->SetU32(kSaveNetworkOption1, uint32_t(upload));
    GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
    work->ChangeStep(GAME_CNetworkModeWork::kRankRoom);
    work->stepChanged = 0;
    GAME_CNetworkModeStep_RankRoom step;
    step.Enter();
    step.RunPhase();
    posted_ = 0;  // the step's entry emptied the ring before it opened the window
    LogPosted();
    if (ready) {
      work->PushEvent(kReadyToggle, -1, -1);
      LogPosted();
    }
    uint8_t marks = 0;
    const bool moved = Until([&] {
      marks = Session().room.flagByte;
      step.RunPhase();
      return work->stepId != GAME_CNetworkModeWork::kRankRoom;
    });
    Log("marks 0x%02x", marks);
    Log("room step phase %u start %u request %u confirm %u error %u", step.phase, step.startFlag, step.requestFlag,
        step.confirmFlag, work->pendingError);
    Log("recent %.32s", Session().recentOpponents[0]);
    return moved && work->stepId == GAME_CNetworkModeWork::kRankMatchBattle;
  }

  // The result screen after the match netpeer did not fight: an empty record of the match's
  // fighters, the winner given; the viewer picks the upload once it is offered and answers
  // No to saving. Then what the platform holds of this player.
  bool ResultScreen(int winner, int upload) {
    CloseAllNetworkMenus();  // as the battle's start does: the screen's keys need the focus
    GAME_GetNetworkModeWork()->SetLastWinner(winner);
    GetOnlineStorageTransfer()->titleStorage = uint8_t(upload);
    ReplayData* replay = GetReplayData();
    replay->Reset();
    for (uint32_t side = 0; side < 2; ++side) {
      const uint32_t fighter = uint32_t(Session().ChoiceCharacter(int(side)));
      std::memcpy(replay->image + ReplayData::kSidesOffset + side * ReplayData::kSideSize + ReplayData::kSideFighter,
                  &fighter, 4);
    }
    ViewerKeys keys;
    VX_SystemManager manager;
    manager.menuKey[0] = &keys;
    VX_SystemManager* previous = VX_GetSystemManager();
    VX_SetSystemManager(&manager);
    GAME_GetGameWork().CurrentSide = 0;
    cardBefore_ = *Session().OwnProfileBlock();
    SCENE_CMatchResult scene;
    scene.Build();
    const uint32_t phase = scene.phase;
    bool picked = false;
    const bool ended = Until([&] {
      const bool offered = scene.state == SCENE_CMatchResult::kCountdown &&
                           scene.answer == GAME_CMatchResultOnline::kAnswerUpload;
      keys.held = upload && offered && !picked ? GAME_GetButtonMask(kPickUploadKey, 0) : 0;
      picked |= keys.held != 0;
      keys.UpdateHistory();
      if (scene.state == SCENE_CMatchResult::kAskSave && MsgWindow_IsOpen(GetMessageWindow(0)))
        GetMessageWindow(0)->Answer(kAnswerNo);
      scene.Step();
      return scene.phase != phase;
    });
    VX_SetSystemManager(previous);
    if (!ended || scene.localSide < 0) return false;
    const GAME_CMatchResultRecord& own = scene.records[scene.localSide];
    Log("result side %d won %u base %llu total %llu psr %u answer %d choice %d", scene.localSide, own.won,
        static_cast<unsigned long long>(own.basePoints), static_cast<unsigned long long>(own.totalAfter), own.psrAfter,
        scene.answer, scene.choice);
    std::vector<uint8_t> sent(replay->image, replay->image + ReplayData::kFileSize);
    return LogCard(int(own.fighter)) && LogOwnEntry(kPointBoard) && LogOwnEntry(kMonthlyBoard) && LogReplay(sent);
  }
  // The card in storage: its points, whether it verifies and whether the fighter's rating
  // moved from the one before the screen.
  bool LogCard(int fighter) {
    GAME_CPlayerProfile card;
    if (host::online::FileRead("DCARD.UMS", card.bytes, GAME_CPlayerProfile::kSize) != int32_t(GAME_CPlayerProfile::kSize))
      return false;
    const bool rated = GetRatingValue(card.RatingRecord(fighter)) != GetRatingValue(cardBefore_.RatingRecord(fighter));
    Log("card points %llu verified %d rated %d", static_cast<unsigned long long>(card.GetPoints()), card.Verify() ? 1 : 0,
        rated ? 1 : 0);
    return true;
  }
  bool LogOwnEntry(int32_t board) {
    RankingReadRequest request;
    request.board = board;
    request.details.flags = RankingReadDetails::kOwnEntry;
    VX_CRankingReader* reader = VX_CRankingReader::Get();
    if (reader->Read(request) != 0) return false;
    RankingEntry entry{};
    RankingReadHead head{};
    int result = ranking::kBusy;
    if (!Until([&] { return (result = reader->GetResult(&entry, 1, &head)) != ranking::kBusy; }) || result != 0)
      return false;
    Log("board %d rank %d score %lld of %u", board, entry.globalRank, static_cast<long long>(entry.Score()), head.count);
    ownFile_ = board == kMonthlyBoard ? entry.fileHandle : ownFile_;
    return true;
  }
  // The replay attached to the own monthly entry, downloaded: 1 when it is one whole
  // record that verifies, and whether it is the record this screen sent.
  bool LogReplay(const std::vector<uint8_t>& sent) {
    if (ownFile_ == 0 || ownFile_ == host::online::kInvalidShareHandle) {
      Log("replay none");
      return true;
    }
    GetReplayData()->Reset();
    if (GAME_StartEntryReplayDownload(ownFile_) != 0) return false;
    int polled = 0;
    if (!Until([&] { return (polled = GAME_PollEntryReplayDownload()) != 0; })) return false;
    const uint8_t* image = GetReplayData()->image;
    Log("replay download %d same %d", polled, std::equal(sent.begin(), sent.end(), image) ? 1 : 0);
    return true;
  }

  bool Create(const RoomAction& a) {
    GAME_CNetworkServer::RoomSettings& room = GAME_GetNetworkServer()->roomSettings;
    std::snprintf(room.name, sizeof room.name, "%s", a.words[0].c_str());
    room.gameVersion = GAME_kNetworkVersion;
    room.memberMax = uint8_t(Number(a, 1)), room.privateMax = uint8_t(Number(a, 2));
    room.spectatorMax = uint8_t(Number(a, 3));
    Session().sideOption = uint8_t(Number(a, 4));
    GAME_FillVersionWords(GAME_GetNetworkServer()->join.versions);
    return GAME_StartCreateRoom() == 0 && UntilBit(kNetCreateDone);
  }

  // The search's result to join: the one room, or the one of this name; -1 when absent.
  static int Found(const GAME_CNetworkServer& server, const char* name) {
    if (!name) return server.ResultCount() == 1 ? 0 : -1;
    for (uint32_t n = 0; n < server.ResultCount(); ++n)
      if (std::strncmp(server.Result(n)->RoomName(), name, GAME_CNetworkServer::kNameBytes) == 0) return int(n);
    return -1;
  }

  bool Join(const std::string& seat, int side, const char* name) {
    GAME_CNetworkServer* server = GAME_GetNetworkServer();
    server->search.gameVersion = GAME_kNetworkVersion;
    server->search.matchType = 1;
    // A host that is still starting lists its room late, or refuses a join before its room
    // stands: search and ask again until the action's frames run out.
    const uint64_t first = run_.copy->FrameNumber();
    while (run_.copy->FrameNumber() - first < uint64_t(run_.frameLimit)) {
      if (GAME_StartSearchRooms() != 0 || !UntilBit(kNetSearchDone)) return false;
      const int found = Found(*server, name);
      if (found >= 0 && AskToJoin(uint8_t(found), seat, side)) return true;
      for (int n = 0; n < kSearchPause; ++n) Frame();
    }
    return false;
  }

  // True once in the room; false when the host refused (the refusal's reason goes to the
  // transcript) or did not answer.
  bool AskToJoin(uint8_t found, const std::string& seat, int side) {
    GAME_CNetworkServer* server = GAME_GetNetworkServer();
    server->join.resultIndex = found;
    server->join.wantsPlayerSeat = seat == "player";
    server->join.wantsSpectatorSeat = seat == "spectator";
    server->join.side = uint8_t(side);
    server->join.playerId = Session().playerId;
    std::memcpy(server->join.name, Session().name, sizeof server->join.name);
    GAME_FillVersionWords(server->join.versions);
    if (GAME_StartJoinRoom() != 0) return false;
    bool joined = false;
    if (!Until([&] {
          const uint64_t status = Sequence().statusWord;
          joined = (status >> kNetJoinDone & 1) != 0;
          return joined || (status >> kNetJoinFailed & 1) || (status >> kNetJoinInvitedFailed & 1);
        }))
      return false;
    if (!joined) Log("join refused, reason %u", unsigned(server->lastReason));
    return joined && Session().room.state == GAME_CRoomBlock::kInRoom;
  }

  // The battle scene's synchronisation: the storage step, then a fighter or member tells
  // the host it is in (0x25), a watcher asks for the round (0x26); the host waits for its
  // players and orders them in (0x28).
  bool Battle() {
    GAME_CNetSequence& net = Sequence();
    if (!Until([&] { return net.StepStorageExchange() == 1; })) return false;
    const int started = GAME_CNetSequence::IsLocalSpectator() ? net.SendSpectatorReady()
                                                             : net.SendBattleStart(GetOnlineStorageTransfer()->counter);
    if (started != 1) return false;
    if (!Until([&] {
          net.WatchSync();
          return net.IsSyncStepReached(kMemberInBattle) == 1;
        }))
      return false;
    net.SendStartToPlayers();
    // The fight itself: netpeer exchanges no inputs, so the battle's room snapshots are
    // what move a player whose start order was lost into the battle.
    for (int n = 0; n < kBattleFrames; ++n) Frame();
    return true;
  }

  // The room menu's give-seat event: with three members taking part, the own fighter seat
  // goes to a waiting member (0x0B); until the own record no longer fights.
  bool GiveSeat() {
    int takingPart = 0;
    for (const GAME_CMemberRecord& m : Session().room.members)
      takingPart += m.IsPresent() && !m.Has(GAME_CMemberState::kWatcher);
    const GAME_CMemberRecord* self = Session().Self();
    if (takingPart < 3 || !self || !self->IsFighter() || GAME_SendStepDown() != 1) return false;
    return Until([] { return Session().Self() && !Session().Self()->IsFighter(); });
  }

  // The datagrams to the member signed in as `name` are dropped from `afterMs` milliseconds
  // on. The faults the peer was started with stay set, their counts and timing started anew.
  bool Block(const std::string& name, int afterMs) {
    const GAME_CMemberRecord* m = MemberNamed(name);
    if (afterMs < 0 || !m || !host::online::LanClient()) return false;
    host::online::PeerLink& link = host::online::LanClient()->Peers();
    host::online::FaultConfig faults = link.FaultSettings();
    faults.blockedPeer = m->address.Id();
    faults.blockAfterMs = uint32_t(afterMs);
    link.ConfigureFaults(faults);
    return true;
  }

  // The host's team mode (1 every pair once, 2 the winner stays) and the winner's recovery
  // between fights (the room counter).
  bool TeamMode(int mode, int life) {
    const GAME_CRoomBlock& room = Session().room;
    for (int n = 0; n < 3 && room.teamMode != mode; ++n) GAME_CycleTeamMode(0);
    for (int n = 0; n < 4 && room.counter != life; ++n) GAME_CycleRoomCounter();
    Log("team mode %u life %u", room.teamMode, room.counter);
    return room.teamMode == mode && room.counter == life;
  }

  // The team choice (1 watch, 2 team 1, 3 team 2), asked again until the host took it: the
  // message is not repeated, and a member that joined before the host set the team mode
  // sends the old mode at first.
  bool TeamChoice(int team) {
    int waited = 0;
    return Until([&] {
      if (waited++ % kTeamChoiceRepeat == 0) GAME_SendTeamChoice(uint8_t(team), 0);
      const GAME_CMemberRecord* self = Session().Self();
      return self && self->st.teamChoice == team;
    });
  }

  // Character select on the host's order, and the team steps from there on, the screen
  // taken as closed (event 63) once the step has entered.
  bool TeamSelect() {
    if (!Until([] { return Session().SetOwnState(kMemberCharacterSelect) == 1; })) return false;
    series_.Begin();
    Frame();
    GAME_GetNetworkModeWork()->PushEvent(kTeamUIClosed, -1, -1);
    return Until([&] { return series_.StepId() == GAME_CNetworkModeWork::kTeamBtlChrSel && series_.Phase() == 1; });
  }

  // The own fighter of the series (0x1F); until the host has fixed it.
  bool TeamPick(int character, int colour) {
    if (GAME_SendTeamSelection(0, uint8_t(character), uint8_t(colour), 0, 0, 0, 0) != 1) return false;
    return Until([] { return Session().match.entries[Session().room.self].fixed != 0; });
  }

  // The own order position (0x21; 0 a random one); until the host has given one.
  bool TeamOrder(int position) {
    const GAME_CMemberRecord* self = Session().Self();
    if (!self || GAME_SendTeamOrder(uint8_t(self->st.teamChoice), uint8_t(position)) != 1) return false;
    return Until([] { return GAME_GetOwnOrderByte() != GAME_kOrderOpen; });
  }

  // Every fight of the series: once the information flow has set a fight up and the fight
  // step has taken over, the game fights it (the own pad random from the seed and the
  // fight's number, KS_HASH_LOG's file with ".N" for fight N), then reports as the result
  // screen does. Until the series is over and the steps are back in the room, which is
  // entered again.
  bool TeamFights(uint32_t seed) {
    if (!run_.fight || !series_.Running()) return false;
    const char* hashLog = std::getenv("KS_HASH_LOG");
    const std::string hashBase = hashLog ? hashLog : "";
    for (uint32_t fight = 1;; ++fight) {
      bool ready = false;
      if (!Until([&] { return (ready = series_.TakeFightReady()) || series_.FinalShown() || !series_.Running(); }))
        return false;
      if (!ready) break;
      if (!Until([&] { return series_.StepId() == GAME_CNetworkModeWork::kTeamBtl && series_.Phase() >= 1; }))
        return false;
      LogTeamFight(fight);
      if (!hashBase.empty()) setenv("KS_HASH_LOG", (hashBase + "." + std::to_string(fight)).c_str(), 1);
      const GAME_CMemberRecord* self = Session().Self();
      const std::string saved = run_.fight(seed + fight - 1, self && self->IsFighter() ? self->FighterSide() : -1);
      if (saved.empty()) return false;
      const GAME_CNetworkModeWork& work = *GAME_GetNetworkModeWork();
      Log("fight %u won %d carried %d %d", fight, work.LastWinner(), work.carriedHealth[0], work.carriedHealth[1]);
      if (GAME_CNetSequence::IsLocalSpectator()) Sequence().SendReady();
      else GAME_ReportTeamMatch();
    }
    if (!Until([&] { return !series_.Running(); })) return false;
    Log("series over in step %u", series_.StepId());
    if (series_.StepId() != GAME_CNetworkModeWork::kReturnRoom) return false;
    GAME_BackInRoom();  // as the room step does when it takes over again
    return true;
  }
  void LogTeamFight(uint32_t fight) {
    const GAME_CNetworkSession& s = Session();
    const GAME_CMatchBlock& m = s.match;
    const GAME_CMemberRecord* self = s.Self();
    const int8_t* fighters = s.room.fighter;
    auto name = [&](int side) { return fighters[side] >= 0 ? s.room.members[fighters[side]].profile.name : "-"; };
    Log("fight %u %.20s against %.20s own side %d handicap %u %d %d", fight, name(0), name(1),
        self && self->IsFighter() ? self->FighterSide() : -1, m.ruleWord, m.healthRate[0], m.healthRate[1]);
  }

  // The game takes the room over at the battle wait and fights the match; the room goes on
  // to a result screen netpeer does not follow, so this is the script's last action. The
  // own direct-link flag and the room's flag byte go to the transcript.
  bool Fight(uint32_t seed) {
    if (!run_.fight) return false;
    const std::string saved = run_.fight(seed, -1);
    if (!saved.empty()) Log("saved %s", saved.c_str());
    const GAME_CMemberRecord* self = Session().Self();
    Log("link %d room 0x%02x", self ? int(self->directLink) : -1, Session().room.flagByte);
    return !saved.empty();
  }

  // The result scene: the host waits for every member's report (0x2D); a member reports
  // and waits for the host's answer.
  bool Result() {
    GAME_StartMatchResult();
    if (IsHost()) return Until(OthersReportedBack);
    if (Sequence().SendReady() != 1) return false;
    return Until([] { return !VX_NetPacketQueue::Get()->IsResending(GAME_CNetSequence::kRequestSlot); });
  }

  // Back to the room for the next battle (0x2F), then in it: the host once every member is
  // back, a member once the host holds it back.
  bool Back() {
    if (GAME_SendBackToRoom() != 1) return false;
    const bool back = IsHost() ? Until(OthersReportedBack)
                               : Until([] { return Session().Self() && Session().Self()->st.state == kMemberBackInRoom; });
    if (!back) return false;
    GAME_BackInRoom();
    return true;
  }

  static std::string Hex(const void* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    std::string hex;
    for (size_t n = 0; n < size; ++n) hex += {digits[bytes[n] >> 4], digits[bytes[n] & 15]};
    return hex;
  }

  bool Snapshot() {
    uint8_t bytes[GAME_CRoomSnapshot::kBaseSize];
    const uint32_t size = GAME_WriteRoomSnapshot(Session(), kNetRoomState, bytes);
    Log("snapshot %s", Hex(bytes, size < sizeof bytes ? size : sizeof bytes).c_str());
    return true;
  }

  // The fighters' choices and the match settings with the battle's seeds.
  bool Match() {
    const GAME_CMatchBlock& m = Session().match;
    Log("match %s %s", Hex(&m.choice, sizeof m.choice).c_str(), Hex(&m.settings, sizeof m.settings).c_str());
    return true;
  }

  static constexpr uint32_t kPickUploadKey = 11;
  // The team steps' event: the character select screen's UI is closed.
  static constexpr uint32_t kTeamUIClosed = 63;
  static constexpr int kTeamChoiceRepeat = 60;
  static constexpr int32_t kAnswerNo = 2;
  static constexpr int32_t kPointBoard = 43, kMonthlyBoard = 21;

  RoomScriptRun& run_;
  uint64_t ownFile_ = 0;
  GAME_CPlayerProfile cardBefore_;
  uint64_t lastStatus_ = 0;
  size_t receivedLogged_ = 0, statesLogged_ = 0;
  uint32_t posted_ = 0;
  uint32_t loggedRoomState_ = 0;
  std::map<uint64_t, uint16_t> lastType_;
  TeamSeries series_;
  uint32_t loggedFlow_ = 0;
};

}  // namespace

bool ParseRoomScript(const std::string& text, std::vector<RoomAction>* actions, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line);
    RoomAction a;
    a.line = number;
    if (!(words >> a.verb) || a.verb[0] == '#') continue;
    for (std::string w; words >> w;) a.words.push_back(w);
    const auto verb = Verbs().find(a.verb);
    std::string why;
    if (verb == Verbs().end()) why = "unknown action \"" + a.verb + "\"";
    else if (a.words.size() != verb->second) why = "\"" + a.verb + "\" takes " + std::to_string(verb->second) + " words";
    const size_t seatAt = a.verb == "join-room" ? 1 : 0;
    if (why.empty() && a.verb == "rank-wait" &&
        std::find(std::begin(kWaitWays), std::end(kWaitWays), a.words[1]) == std::end(kWaitWays))
      why = "a waiting battle goes by match, pause or again";
    if (why.empty() && (a.verb == "join" || a.verb == "join-room") && a.words[seatAt] != "player" &&
        a.words[seatAt] != "spectator" && a.words[seatAt] != "any")
      why = "a join seat is player, spectator or any";
    for (size_t n = 0; why.empty() && n < a.words.size(); ++n) {
      const bool named = (n == 0 && (a.verb == "create" || a.verb == "join" || a.verb == "join-room" ||
                                     a.verb == "signal" || a.verb == "wait-signal" || a.verb == "block")) ||
                         (n == seatAt && a.verb == "join-room") || (n == 1 && a.verb == "rank-select") ||
                         (n >= 1 && (a.verb == "rank-wait" || a.verb == "rank-challenge"));
      if (!named && !IsNumber(a.words[n])) why = "\"" + a.words[n] + "\" is not a number";
    }
    if (!why.empty()) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    if (!actions->empty() && actions->back().verb == "fight") {
      *error = "line " + std::to_string(number) + ": nothing follows \"fight\"";
      return false;
    }
    actions->push_back(a);
  }
  return true;
}

int RunRoomScript(const std::vector<RoomAction>& actions, RoomScriptRun& run) {
  Runner runner(run);
  for (const RoomAction& a : actions) {
    std::string words;
    for (const std::string& w : a.words) words += " " + w;
    runner.Log("%s%s", a.verb.c_str(), words.c_str());
    const bool done = runner.Run(a);
    runner.Log("%s %s", a.verb.c_str(), done ? "done" : "FAILED");
    std::fflush(run.transcript);
    if (!done) return a.line;
  }
  return 0;
}
