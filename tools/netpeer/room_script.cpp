#include "tools/netpeer/room_script.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "engine/core/net_packet_queue.h"
#include "game/framework/game_env.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_mode.h"
#include "game/online/network_ranked_menus.h"
#include "game/online/network_steps_ranked.h"
#include "game/online/network_steps_ranked_room.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/room_membership.h"
#include "game/online/room_settings.h"
#include "game/online/search_results.h"
#include "tools/netpeer/peer_copy.h"

namespace {

// Each verb with the number of words it takes.
const std::map<std::string, size_t>& Verbs() {
  static const std::map<std::string, size_t> verbs = {
      {"sign-in", 1}, {"create", 5},    {"join", 2},    {"join-room", 3}, {"wait-members", 1}, {"ready", 0},
      {"wait-locked", 0},
      {"enter", 1},   {"choose", 3},    {"stage", 2},   {"battle", 0},       {"result", 0}, {"back", 0},
      {"wait-idle", 0}, {"settle", 1},  {"snapshot", 0}, {"signal", 1},      {"wait-signal", 1},
      {"match", 0},   {"wait-status", 1},   {"close", 0},     {"wait-closed", 0}, {"search-times", 4},
      {"rank-quick", 2}, {"rank-room", 2}, {"fight", 1}, {"rules", 2}};
  return verbs;
}

// The pre-battle window's event: get ready (or withdraw).
constexpr uint32_t kReadyToggle = 56;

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

bool IsHost() {
  const GAME_CMemberRecord* self = Session().Self();
  return self && self->Has(GAME_CMemberState::kHost);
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
    WindowFrame();
  }
  template <class... Args>
  void Log(const char* format, Args... args) {
    std::string text(size_t(std::snprintf(nullptr, 0, format, args...)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    std::fprintf(run_.transcript, "%llu %s\n", static_cast<unsigned long long>(run_.copy->FrameNumber()), text.c_str());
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
    const int32_t fighter = CSaveDataManager::GetSaveData()->GetI32(kSaveQuickSelectFighter);
    GAME_CPlayerProfile* own = Session().OwnProfileBlock();
    own->SetCounters(fighter, 100, 50, 0);
    own->SetRating(fighter, (float(psr) + 0.5f) * 2645.0f / 999.0f);
    Log("rating %d", GAME_GetOwnRankedRating());
    GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
    work->rankSearch = GAME_CNetworkModeWork::RankSearch();
    work->rankSearch.mode = uint32_t(mode);
    work->ChangeStep(GAME_CNetworkModeWork::kRankQuick);
    work->stepChanged = 0;
    auto step = std::make_unique<GAME_CNetworkModeStep_RankQuick>();
    step->Enter();
    const bool moved = Until([&] {
      step->RunPhase();
      return work->stepId != GAME_CNetworkModeWork::kRankQuick;
    });
    Log("level %d", step->search.level);
    if (const GAME_CMemberRecord* other = Session().OppositeFighter()) Log("opponent %.20s", other->profile.name);
    return moved && work->stepId == GAME_CNetworkModeWork::kRankRoom;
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

  // The game takes the room over at the battle wait; it ends its online layer with the
  // battle, so this is the script's last action.
  bool Fight(uint32_t seed) {
    if (!run_.fight) return false;
    const std::string saved = run_.fight(seed);
    if (!saved.empty()) Log("saved %s", saved.c_str());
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

  RoomScriptRun& run_;
  uint64_t lastStatus_ = 0;
  size_t receivedLogged_ = 0, statesLogged_ = 0;
  uint32_t posted_ = 0;
  std::map<uint64_t, uint16_t> lastType_;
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
    if (why.empty() && (a.verb == "join" || a.verb == "join-room") && a.words[seatAt] != "player" &&
        a.words[seatAt] != "spectator" && a.words[seatAt] != "any")
      why = "a join seat is player, spectator or any";
    for (size_t n = 0; why.empty() && n < a.words.size(); ++n) {
      const bool named = (n == 0 && (a.verb == "create" || a.verb == "join" || a.verb == "join-room" ||
                                     a.verb == "signal" || a.verb == "wait-signal")) ||
                         (n == seatAt && a.verb == "join-room");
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
