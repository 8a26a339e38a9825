#include "Scene/Battle/test/resim_fixture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_hash_log.h"
#include "Scene/Battle/battle_scene.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/shared_services.h"
#include "game/modes/story/event_manager.h"
#include "engine/core/net_packet_queue.h"
#include "game/online/net_input_messages.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/modes/legion_info.h"
#include "game/modes/training_mode_info.h"
#include "game/online/network_mode.h"
#include "game/online/network_server.h"

namespace {

using Seq = BATTLE_CSequence;

constexpr int32_t kGoSignalFrames = 40;
// A round's first exchange frames lie in the input delay, which starts at up to 11 frames:
// no machine sends words for them, so the scripted words there are 0.
constexpr uint32_t kDelayFrames = 12;

// The word a machine sends for a pad that shows the mask of this word and of the word its
// mask reads back as (a shortcut button reads back as every attack it stands for).
uint16_t ExchangeWord(const MatchInputs& inputs, int side, uint32_t frame) {
  if (frame < kDelayFrames) return 0;
  uint32_t word = inputs.At(side, frame), previous;
  do {
    previous = word;
    word = GAME_BuildDirectionFromMask(side, GAME_BuildDirectionMask(side, word, 0), 0);
  } while (word != previous);
  return static_cast<uint16_t>(word);
}

uint32_t TimeOption(int32_t seconds) {
  const int32_t options[5] = {30, 45, 60, 75, 99};
  for (uint32_t i = 0; i < 5; ++i)
    if (options[i] == seconds) return i;
  return 0;
}

void PutRecordWord(uint32_t offset, int32_t value) { std::memcpy(GetReplayData()->image + offset, &value, 4); }

// One run: the world, the scene and what the observer collects.
class Run {
 public:
  // With `callersRoom` the session and sequencer hold a room the caller formed: they are
  // left as they are, before the battle and after it.
  Run(const MatchDescription& desc, uint32_t mode, const RunOptions& options, bool callersRoom = false)
      : options_(options), callersRoom_(callersRoom) {
    GAME_CGameWork& work = GAME_GetGameWork();
    // The computer's level is the save's difficulty option in playback (the world sets it to
    // 0) and the node's in a legion battle (mode 12), whose node also gives the round time.
    GAME_CLegionInfo* legion = GAME_CLegionInfo::GetInstance();
    legion->nodeLevel = 0;
    legion->battleTime = desc.roundTime;
    work.GameMode = mode;
    work.CurrentSide = 0;
    work.ControllingPad = 0;
    work.Flags = 0;
    for (int side = 0; side < 2; ++side) {
      work.PlayerRecord[side].State = 1;
      work.BattleSlot[side] = GAME_CBattleSlot();
    }
    CSaveDataManager::GetSaveData()->SetU32(kSaveRoundTime, TimeOption(desc.roundTime));
    CSaveDataManager::GetSaveData()->SetU32(kSaveVersusRoundTime, TimeOption(desc.roundTime));
    CSaveDataManager::GetSaveData()->SetU32(kSaveVersusRounds, static_cast<uint32_t>(desc.roundsToWin - 1));
    // An arcade match's rounds are the save's own option: another test may have left it set.
    CSaveDataManager::GetSaveData()->SetU32(kSaveArcadeRounds, static_cast<uint32_t>(desc.roundsToWin - 1));
    for (const auto& [id, value] : desc.params) SetGlobalParam(id, value);
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    if (!callersRoom) {
      GAME_GetNetSequence()->Reset();
      GAME_GetNetworkSession()->Reinitialise();
    }
    GetBattlePauseMenu()->active = 0;
    for (int side = 0; side < 2; ++side) setup_.fighters[side] = desc.fighters[side];
    setup_.sampleFighters = desc.sampleFighters;
    setup_.seeds[0] = desc.seeds[0][0];
    setup_.seeds[1] = desc.seeds[0][1];
    setup_.controlOn = false;
    draws_.seed(options.drawSeed);
  }
  ~Run() {
    BATTLE_CHashLog::GetInstance()->SetObserver(nullptr, nullptr);
    if (!callersRoom_) {
      GAME_GetNetworkSession()->Reinitialise();
      GAME_GetNetSequence()->Reset();
    }
    GAME_GetGameWork().GameMode = kModeVersus;
  }

  // A fresh record holding the match's settings, as the match set-up writes it.
  static void WriteSettings(const MatchDescription& desc) {
    GetReplayData()->Reset();
    PutRecordWord(ReplayData::kRoundsToWinOffset, desc.roundsToWin);
    PutRecordWord(ReplayData::kRoundTimeOffset, desc.roundTime);
    for (uint32_t r = 0; r < ReplayData::kRounds; ++r)
      GetReplayData()->SetSeeds(static_cast<int32_t>(r), desc.seeds[r][0], desc.seeds[r][1]);
  }

  // Builds the world and starts the battle as the scene's set-up does.
  void Start() {
    BATTLE_CHashLog::GetInstance()->SetObserver(&Run::OnStep, this, options_.hashFrames);
    world_.Start(setup_);
    scene_ = std::make_unique<SCENE_CBattle>();
    scene_->StartFight();
  }

  // Steps wall frames until the battle ends or has run its frames; before each, `before`
  // plays the devices and the network.
  template <class Before>
  RunResult Finish(Before before) {
    // A paused playback or a peer left waiting steps no battle frame: wall frames end it too.
    const uint32_t wallFrames = 4 * options_.maxFrames + 2000;
    for (uint32_t wall = 0; wall < wallFrames; ++wall) {
      if (scene_->phase == 9) {
        result_.finished = true;
        break;
      }
      if (result_.hashes.size() > options_.maxFrames) break;
      before();
      if (scene_->phase == 10)
        scene_->Synchronize();
      else if (Draws())
        scene_->ExecuteScene();
      else
        scene_->ExecuteSceneSub(0);
      // The task list runs the event-control task after the scene in every wall frame.
      eventControl_.Update();
    }
    result_.record.assign(GetReplayData()->image, GetReplayData()->image + ReplayData::kFileSize);
    return result_;
  }

  RunResult& Result() { return result_; }
  // The battle frame the next step simulates.
  uint32_t NextFrame() const { return static_cast<uint32_t>(result_.hashes.size()); }
  BattleWorld& World() { return world_; }

 private:
  bool Draws() {
    switch (options_.draw) {
      case DrawPattern::kEvery:
        return true;
      case DrawPattern::kNever:
        return false;
      case DrawPattern::kRandom:
        return (draws_() & 1) != 0;
    }
    return true;
  }

  static void OnStep(void* context, uint32_t frame, uint64_t hash) {
    auto* run = static_cast<Run*>(context);
    run->result_.hashes.push_back(hash);
    BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
    if (static_cast<int32_t>(frame) == run->options_.dumpFrame && run->options_.dump)
      manager->HashState(frame, run->options_.dump);
    Seq& seq = manager->sequence;
    if (run->result_.phases.empty() || run->result_.phases.back().phase != seq.phase)
      run->result_.phases.push_back({frame, seq.phase});
    if (seq.roundNumber != run->round_) {
      run->round_ = seq.roundNumber;
      run->result_.roundStarts.push_back(frame);
    } else if (run->result_.roundStarts.size() > 1 && frame == run->result_.roundStarts.back() + 1 &&
               GAME_GetGameWork().GameMode == kModeNetwork) {
      // The round start's events ran in this step: the state is handed over.
      run->result_.roundStates.push_back(GAME_GetNetSequence()->RoundState());
    }
    // The HUD's round call gives the go signal 40 frames into the call.
    const bool calling = seq.phase == Seq::kRoundCall && seq.step == 2 &&
                         (seq.announcement == Seq::kRebelAction || seq.announcement == Seq::kLaterRoundCall ||
                          seq.announcement == Seq::kMissionRoundCall);
    run->callFrames_ = calling ? run->callFrames_ + 1 : 0;
    if (run->callFrames_ == kGoSignalFrames) seq.goSignal = 1;
  }

  const RunOptions& options_;
  bool callersRoom_;
  BattleWorld::Setup setup_;
  std::unique_ptr<SCENE_CBattle> scene_;  // outlives the world: the world lets go of its files first
  GAME_CEventControlTask eventControl_;
  BattleWorld world_;
  RunResult result_;
  std::mt19937 draws_;
  int32_t round_ = 0;
  int32_t callFrames_ = 0;
};

// The pad of `side` shows the mask of `word`, as the key task reads it.
void Press(BattleWorld& world, int side, uint16_t word) {
  const uint32_t mask = GAME_BuildDirectionMask(side, word, 0);
  world.Keys(side).device = mask;
  world.Keys(side).rawMask = mask;
}

// The words of a side as its own machine, whose local pad it is, sends them: the same in
// every round.
RoundWords PadWords(const MatchInputs& inputs, int side) {
  GAME_CGameWork& work = GAME_GetGameWork();
  const int32_t pad = work.ControllingPad;
  work.ControllingPad = side;
  std::vector<uint16_t> words(GAME_CNetExchange::kFrames);
  for (uint32_t k = 0; k < GAME_CNetExchange::kFrames; ++k) words[k] = ExchangeWord(inputs, side, k);
  work.ControllingPad = pad;
  return RoundWords(ReplayData::kRounds, words);
}

uint16_t WordAt(const RoundWords& words, uint8_t roundId, uint32_t frame) {
  if (roundId >= words.size() || frame >= words[roundId].size()) return 0;
  return words[roundId][frame];
}

VX_NetAddress RoomPeer(int n) { return VX_NetAddress::FromId(0x5100000000ull + static_cast<uint64_t>(n)); }

// The room of a network match as member `self` sees it: the host (record 0) fights side 0,
// so the fighters are linked directly, member 1 fights side 1 and member 2 watches; the
// players wait for the battle, the watcher for its round. The scripted peers send no
// keep-alive, so the room's silence limits are off.
class ScriptedRoom {
 public:
  explicit ScriptedRoom(int self) {
    VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
    queue->Init(0x10000, 0x10000, 0);
    queue->InitResend(GAME_CNetSequence::kRequestSlot + 1, 64);
    GAME_CNetworkSession* session = GAME_GetNetworkSession();
    GAME_CRoomBlock& room = session->room;
    const uint16_t flags[3] = {GAME_CMemberState::kHost | GAME_CMemberState::kFighter,
                               GAME_CMemberState::kMember | GAME_CMemberState::kFighter | GAME_CMemberState::kSide,
                               GAME_CMemberState::kMember | GAME_CMemberState::kWatcher};
    for (int i = 0; i < 3; ++i) {
      GAME_CMemberRecord& m = room.members[i];
      m.presence = GAME_CMemberRecord::kPresent;
      m.address = RoomPeer(i);
      m.profile.playerId = RoomPeer(i).Id();
      m.st.flags = flags[i];
      m.st.state = i == 2 ? kMemberWatchWait : kMemberBattleWait;
    }
    room.memberCount = 3;
    room.self = static_cast<int8_t>(self);
    room.host = 0;
    room.fighter[0] = 0, room.fighter[1] = 1;
    room.flagByte |= GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
    room.state = GAME_CRoomBlock::kInRoom;
    GAME_GetNetworkServer()->noticesEnabled = 0;
  }
  ~ScriptedRoom() {
    GAME_GetNetworkServer()->noticesEnabled = 1;
    VX_NetPacketQueue::Free();
  }

  // Empties what this machine sent since the last call; its 0x29 messages of `side` go
  // into `sent` word by word.
  static void TakeSent(int side, RoundWords* sent) {
    VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
    const uint8_t* message;
    VX_NetAddress to;
    while (queue->PopSend(&message, &to)) {
      GAME_CNetInputRun run;
      if (VX_NetMessageType(message) != kNetInputs ||
          GAME_ReadInputs(message, VX_NetMessageSize(message), &run) != nullptr || run.sideOrMark != side)
        continue;
      if (sent->size() <= run.roundId)
        sent->resize(run.roundId + 1u, std::vector<uint16_t>(GAME_CNetExchange::kFrames));
      for (uint32_t k = 0; k < run.n; ++k) (*sent)[run.roundId][run.count - 1u - k] = run.Word(k);
    }
    queue->FlushSent();
  }

  // Before the frame's dispatch: from wall frame `arrival` on, once this machine reported
  // its start (the host needs no report), the other machine's handshake message arrives.
  bool Answered() const { return answered_; }
  void Answer(uint32_t arrival, int from, const std::vector<uint8_t>& message) {
    const GAME_CMemberRecord* self = GAME_GetNetworkSession()->Self();
    const bool asked = self->Has(GAME_CMemberState::kHost) || self->requestedState >= kMemberBattleStart;
    if (answered_ || !asked || GAME_GetNetSequence()->dispatchCount < arrival) return;
    VX_NetPacketQueue::Get()->PushReceived(message.data(), RoomPeer(from));
    answered_ = true;
  }

 private:
  bool answered_ = false;
};

// Messages of another machine on their way: each reaches the packet queue at the wall frame
// (dispatch count) it is due, in the order it was due.
class Wire {
 public:
  void Send(uint32_t arrival, const uint8_t* message, uint32_t size, const VX_NetAddress& from) {
    Message m{arrival, from, {}};
    std::memcpy(m.bytes.data(), message, size);
    const auto at = std::upper_bound(due_.begin(), due_.end(), arrival,
                                     [](uint32_t a, const Message& d) { return a < d.arrival; });
    due_.insert(at, m);
  }
  void Deliver() {
    const uint32_t now = GAME_GetNetSequence()->dispatchCount;
    size_t n = 0;
    for (; n < due_.size() && due_[n].arrival <= now; ++n)
      VX_NetPacketQueue::Get()->PushReceived(due_[n].bytes.data(), due_[n].from);
    due_.erase(due_.begin(), due_.begin() + static_cast<std::ptrdiff_t>(n));
  }

 private:
  struct Message {
    uint32_t arrival;
    VX_NetAddress from;
    std::array<uint8_t, GAME_kSpectatorInputBytes> bytes;
  };
  std::vector<Message> due_;
};

// The other fighter of a network match: it sends its words a frame at a time as 0x29
// messages, each arriving 0 to 7 frames later, and now and then stalls for up to ten frames.
class RemotePeer {
 public:
  RemotePeer(int side, uint32_t seed, RoundWords words) : side_(side), random_(seed), words_(std::move(words)) {}

  // `started`: the other machine plays, which it does only once the handshake passed.
  void BeforeFrame(bool started) {
    GAME_CNetSequence* sequencer = GAME_GetNetSequence();
    const GAME_CNetExchange& e = sequencer->Exchange();
    const uint8_t id = e.roundId[e.slot];
    if (id != round_) {
      round_ = id;
      count_ = e.receivedCount[e.slot][side_];
    }
    if (started) Play(*sequencer, id);
    wire_.Deliver();
    sequencer->DispatchMessages();
  }

 private:
  // A frame of the other machine: a stall goes on or begins, or its next message leaves.
  void Play(GAME_CNetSequence& sequencer, uint8_t id) {
    if (stall_ > 0) {
      --stall_;
      return;
    }
    if (Draw(60) == 0) {
      stall_ = 1 + Draw(10);
      return;
    }
    if (id >= words_.size()) return;
    const GAME_CNetExchange& e = sequencer.Exchange();
    const uint32_t ahead = e.currentFrame + 10u;
    count_ = static_cast<uint16_t>(std::min<uint32_t>({count_ + 1u, ahead, GAME_CNetExchange::kFrames}));
    const uint32_t n = std::min<uint32_t>(count_, GAME_kInputsPerMessage);
    uint8_t message[GAME_kInputMessageBytes];
    const uint32_t size = GAME_WriteInputRunHead(message, kNetInputs, 2, n, count_, id, static_cast<uint8_t>(side_));
    for (uint32_t k = 0; k < n; ++k) GAME_PutNetWord(message + 10 + 2 * k, WordAt(words_, id, count_ - 1u - k));
    wire_.Send(sequencer.dispatchCount + Draw(8), message, size, RoomPeer(side_));
  }

  uint32_t Draw(uint32_t n) { return static_cast<uint32_t>(random_() % n); }

  int side_;
  std::minstd_rand random_;
  RoundWords words_;
  Wire wire_;
  uint8_t round_ = 255;
  uint16_t count_ = 0;
  uint32_t stall_ = 0;
};

// Notes the delay each round starts with and takes what this machine sent.
void FollowExchange(int side, uint8_t* roundId, RunResult* result) {
  const GAME_CNetExchange& e = GAME_GetNetSequence()->Exchange();
  if (e.roundId[e.slot] != *roundId) {
    *roundId = e.roundId[e.slot];
    result->roundDelays.push_back(e.inputDelay);
  }
  ScriptedRoom::TakeSent(side, &result->sent);
}

}  // namespace

MatchDescription::MatchDescription() {
  for (uint32_t r = 0; r < ReplayData::kRounds; ++r) {
    seeds[r][0] = 1000 + 7 * r;
    seeds[r][1] = 2000 + 13 * r;
  }
}

MatchInputs RandomInputs(uint32_t seed, uint32_t frames) {
  MatchInputs inputs;
  std::mt19937 random(seed);
  for (auto& words : inputs.words) {
    words.reserve(frames);
    while (words.size() < frames) {
      uint16_t word = static_cast<uint16_t>(1 + random() % 9);
      if (random() % 4 == 0) word |= static_cast<uint16_t>(0x10u << (random() % 5));
      const uint32_t hold = 1 + random() % 20;
      for (uint32_t i = 0; i < hold && words.size() < frames; ++i) words.push_back(word);
    }
  }
  return inputs;
}

RunResult Resimulation::RunLocal(const MatchDescription& desc, const MatchInputs& inputs, const RunOptions& options,
                                 const FlowHooks& hooks) {
  Run run(desc, desc.mode, options);
  Run::WriteSettings(desc);
  if (hooks.setup) hooks.setup();
  run.Start();
  return run.Finish([&] {
    for (int side = 0; side < 2; ++side) Press(run.World(), side, inputs.At(side, run.NextFrame() - 1));
    if (hooks.before) hooks.before(run.NextFrame());
  });
}

RunResult Resimulation::RunPlayback(const MatchDescription& desc, const std::vector<uint8_t>& record,
                                    const RunOptions& options) {
  Run run(desc, kModeReplay, options);
  ReplayData* replay = GetReplayData();
  std::memcpy(replay->image, record.data(), std::min<size_t>(record.size(), ReplayData::kFileSize));
  replay->ResetPlaybackControls();
  run.Start();
  replay->playbackState = options.playbackState;
  RunResult result = run.Finish([&] {
    if (options.jumpAtFrame >= 0 && run.NextFrame() - 1 == static_cast<uint32_t>(options.jumpAtFrame)) {
      replay->seekRequest = 1;
      replay->seekTarget = options.jumpTarget;
    }
  });
  replay->ResetPlaybackControls();
  return result;
}

RunResult Resimulation::RunPeer(const MatchDescription& desc, const MatchInputs& inputs, int side,
                                const RunOptions& options, const RoundWords* side0) {
  Run run(desc, kModeNetwork, options);
  Run::WriteSettings(desc);
  ScriptedRoom room(side);
  GAME_CNetSequence* sequencer = GAME_GetNetSequence();
  sequencer->SetRole(side == 0 ? GAME_CNetSequence::kFighter0 : GAME_CNetSequence::kFighter1, side == 0);
  // The member's battle start reaches the host; the host's start order reaches the member.
  const std::vector<uint8_t> answer =
      side == 0 ? std::vector<uint8_t>{6, 0, kNetBattleStart, 0, 0, 0} : std::vector<uint8_t>{4, 0, kNetStartToPlayers, 0};
  RemotePeer remote(1 - side, options.scheduleSeed,
                    side == 1 && side0 ? *side0 : PadWords(inputs, 1 - side));
  GAME_GetGameWork().ControllingPad = side;
  uint8_t roundId = 255;
  run.Start();
  return run.Finish([&] {
    FollowExchange(side, &roundId, &run.Result());
    const GAME_CNetExchange& e = sequencer->Exchange();
    // This machine's pad shows the word of the exchange frame it is about to send.
    Press(run.World(), side, ExchangeWord(inputs, side, e.receivedCount[e.slot][side]));
    Press(run.World(), 1 - side, 5);
    room.Answer(3 + static_cast<uint32_t>(side), 1 - side, answer);
    remote.BeforeFrame(room.Answered());
  });
}

RunResult Resimulation::RunSpectator(const MatchDescription& desc, const MatchInputs& inputs, int32_t round,
                                     const GAME_CNetRoundState& join, const RunOptions& options,
                                     const RoundWords* side0) {
  Run run(desc, kModeNetwork, options);
  Run::WriteSettings(desc);
  ScriptedRoom room(2);
  GAME_CNetSequence* sequencer = GAME_GetNetSequence();
  sequencer->SetRole(GAME_CNetSequence::kSpectator, 0);
  // The host's answer to the watcher: the running round's id and start state.
  std::vector<uint8_t> roundState = {16, 0, kNetRoundState, 0, static_cast<uint8_t>(round - 1), 0,
                                     join.wins[0], join.wins[1], join.marksLeft[0], join.marksLeft[1],
                                     join.marksAvailable[0], join.marksAvailable[1]};
  for (int shift = 0; shift < 32; shift += 8) roundState.push_back(static_cast<uint8_t>(join.flags >> shift));
  const RoundWords words[2] = {side0 ? *side0 : PadWords(inputs, 0), PadWords(inputs, 1)};
  GAME_GetGameWork().ControllingPad = 0;
  std::minstd_rand random(options.scheduleSeed);
  Wire wire;
  uint32_t hostFrame = 300;
  uint16_t sent = 1;
  uint32_t arrival = 0;
  uint8_t roundId = static_cast<uint8_t>(round - 1);
  uint16_t lastFrame = 0;
  run.Start();
  return run.Finish([&] {
    for (int side = 0; side < 2; ++side) Press(run.World(), side, 5);
    // The host sends a batch of up to 40 frames every wall frame until the spectator has
    // all it has played; the mark tells how far behind the batch leaves it. At the next
    // round both start again, the host as far ahead as it was.
    const GAME_CNetExchange& e = sequencer->Exchange();
    if (e.roundId[e.slot] != roundId) {
      roundId = e.roundId[e.slot];
      hostFrame = hostFrame > lastFrame ? hostFrame - lastFrame : 0;
      sent = 1;
    }
    lastFrame = e.currentFrame;
    if (sequencer->roundStateReceived) {
      ++hostFrame;
      if (sent < hostFrame && random() % 4 != 0) {
        sent = static_cast<uint16_t>(std::min<uint32_t>({sent + 40u, hostFrame, GAME_CNetExchange::kFrames}));
        const uint32_t behind = hostFrame - sent;
        const uint8_t mark = behind == 0 ? 0 : behind < 40 ? 1 : 2;
        const uint32_t n = std::min<uint32_t>(sent, GAME_kPairsPerMessage);
        uint8_t batch[GAME_kSpectatorInputBytes];
        const uint32_t size = GAME_WriteInputRunHead(batch, kNetSpectatorInputs, 4, n, sent, roundId, mark);
        for (uint32_t k = 0; k < n; ++k)
          for (int side = 0; side < 2; ++side)
            GAME_PutNetWord(batch + 10 + 4 * k + 2 * side, WordAt(words[side], roundId, sent - 1u - k));
        // One connection keeps its messages in order.
        arrival = std::max(arrival, sequencer->dispatchCount + static_cast<uint32_t>(random() % 8));
        wire.Send(arrival, batch, size, RoomPeer(0));
      }
    }
    VX_NetPacketQueue::Get()->FlushSent();
    room.Answer(3, 0, roundState);
    wire.Deliver();
    sequencer->DispatchMessages();
  });
}

RunResult Resimulation::RunOnline(const MatchDescription& desc, const MatchInputs& inputs, const RunOptions& options,
                                  const std::function<void()>& network) {
  Run run(desc, kModeNetwork, options, true);
  // The record of the match as the room agreed it (rounds, time, choices, seeds).
  GetReplayData()->CaptureSettings();
  GAME_CNetSequence* sequencer = GAME_GetNetSequence();
  sequencer->TakeRoleFromRoom();
  const GAME_CMemberRecord* self = GAME_GetNetworkSession()->Self();
  const int side = self && self->IsFighter() ? self->FighterSide() : -1;
  GAME_GetGameWork().ControllingPad = side < 0 ? 0 : side;
  uint8_t roundId = 255;
  run.Start();
  return run.Finish([&] {
    const GAME_CNetExchange& e = sequencer->Exchange();
    if (e.roundId[e.slot] != roundId) {
      roundId = e.roundId[e.slot];
      run.Result().roundDelays.push_back(e.inputDelay);
    }
    // A fighter's pad shows the word of the exchange frame it is about to send.
    for (int pad = 0; pad < 2; ++pad)
      Press(run.World(), pad, pad == side ? ExchangeWord(inputs, side, e.receivedCount[e.slot][side]) : 5);
    network();
  });
}

std::string SideBySide(const std::string& a, const std::string& b) {
  std::istringstream left(a), right(b);
  std::vector<std::pair<std::string, std::string>> lines;
  std::string l, r;
  while (true) {
    const bool moreLeft = static_cast<bool>(std::getline(left, l));
    const bool moreRight = static_cast<bool>(std::getline(right, r));
    if (!moreLeft && !moreRight) break;
    lines.emplace_back(moreLeft ? l : "", moreRight ? r : "");
  }
  constexpr size_t kContext = 3, kWidth = 60;
  std::string out;
  size_t shownTo = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].first == lines[i].second) continue;
    const size_t from = std::max(shownTo, i >= kContext ? i - kContext : 0);
    if (from > shownTo) out += "...\n";
    for (size_t j = from; j <= std::min(lines.size() - 1, i + kContext); ++j) {
      std::string left = lines[j].first.substr(0, kWidth);
      left.resize(kWidth, ' ');
      out += left + (lines[j].first == lines[j].second ? "   " : " | ") + lines[j].second + "\n";
      shownTo = j + 1;
    }
  }
  return out;
}
