// The re-simulation harness: whole battles run headless through the battle scene's own
// step (its battle start, network synchronisation, frames and catch-up steps) from a match
// description and both sides' input words, keeping the state hash of every battle frame
// (frame 0 the start; a frozen frame is no battle frame). Runs are compared frame by frame
// and the first difference is shown as the two text dumps side by side.
//
// Kinds of run: a local battle whose pads give the input words (under forced recording it
// writes the replay record); the playback of a record in game mode 8 (normal or fast play,
// with a round jump); one network peer fighting on side 0 or 1 in a room, whose other
// side's words reach its sequencer as that machine's 0x29 messages on a random schedule of
// delays and stalls; a watcher joining late, fed the host's 0x27 and 0x2A messages; a
// fighter or watcher of a room over a real network (other processes' copies). Each
// run draws every frame, none, or a random pattern. One run at a time: the battle lives in
// singletons.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Scene/Battle/test/world_fixture.h"
#include "game/online/net_sequence.h"
#include "game/online/replay_data.h"

// GAME_InputWord values per side and frame: the numpad direction in bits 0 to 3 (5 neutral,
// 0 none) and the five buttons from bit 4.
struct MatchInputs {
  std::vector<uint16_t> words[2];
  uint16_t At(int side, uint32_t frame) const {
    return frame < words[side].size() ? words[side][frame] : uint16_t(5);
  }
};

// One side's exchange words by round id and exchange frame, flag bits included.
using RoundWords = std::vector<std::vector<uint16_t>>;

// Random directions with a button now and then, held for a few frames as a player would.
MatchInputs RandomInputs(uint32_t seed, uint32_t frames);

struct MatchDescription {
  uint32_t mode = 12;  // a local mode whose round sequence is set up as in playback
  int32_t fighters[2] = {0, 1};
  int32_t roundsToWin = 1;  // the record's word: playback and network matches
  int32_t roundTime = 30;   // seconds, one of 30, 45, 60, 75, 99
  uint32_t seeds[ReplayData::kRounds][2] = {};
  std::vector<std::pair<int, int32_t>> params;  // global parameters
  bool sampleFighters = false;  // the sample data set's fighters instead of the test fighter
  MatchDescription();
};

enum class DrawPattern { kEvery, kNever, kRandom };

struct RunOptions {
  DrawPattern draw = DrawPattern::kEvery;
  uint32_t drawSeed = 1;
  uint32_t maxFrames = 30000;  // battle frames; the run also ends with the battle
  // False: every frame's hash is kept as 0 (the frames are followed all the same).
  bool hashFrames = true;
  // The dump of this battle frame goes to *dump.
  int32_t dumpFrame = -1;
  std::string* dump = nullptr;
  // Playback: its state word (fast play 2) and a round jump asked for at a battle frame.
  uint32_t playbackState = ReplayData::kPlay;
  int32_t jumpAtFrame = -1;
  uint32_t jumpTarget = 0;
  // Network: the seed of the other side's delivery schedule.
  uint32_t scheduleSeed = 1;
};

// The round sequence entering a phase at a battle frame (frame 0: the phase it starts in).
struct PhaseChange {
  uint32_t frame;
  int32_t phase;
};

struct RunResult {
  std::vector<uint64_t> hashes;
  std::vector<PhaseChange> phases;
  // The battle frames at which the round number became 1, 2, ...; it also moves on once
  // more when the match ends.
  std::vector<uint32_t> roundStarts;
  bool finished = false;              // the battle ended by itself
  std::vector<uint8_t> record;        // the replay record afterwards
  // Network: the round state handed over at each round start after the first (what a
  // spectator joining then starts from).
  std::vector<GAME_CNetRoundState> roundStates;
  // Network: the input delay each round started with, and the own side's words as its
  // 0x29 messages carried them.
  std::vector<uint32_t> roundDelays;
  RoundWords sent;
};

// A test's hand on a local run: `setup` runs once the game work is set for the match and
// before the battle starts (modes' stand-ins, the current side); `before` runs before
// every wall frame, after the pads are set, with the battle frame the step will simulate.
struct FlowHooks {
  std::function<void()> setup;
  std::function<void(uint32_t frame)> before;
};

class Resimulation {
 public:
  // A local battle in desc.mode; the pads give the words.
  static RunResult RunLocal(const MatchDescription& desc, const MatchInputs& inputs, const RunOptions& options,
                            const FlowHooks& hooks = FlowHooks());
  // The record played back in game mode 8.
  static RunResult RunPlayback(const MatchDescription& desc, const std::vector<uint8_t>& record,
                               const RunOptions& options);
  // A network match seen by the fighter of `side`: both sides' words are inputs' by exchange
  // frame, round after round (0 in the first 12 frames of a round, the input delay).
  // `side0` is what a side-0 run sent (its delay raises marked); without it side 0's
  // words are the pads' alone. Side 1 marks nothing, so its words are always the pads'.
  static RunResult RunPeer(const MatchDescription& desc, const MatchInputs& inputs, int side,
                           const RunOptions& options, const RoundWords* side0 = nullptr);
  // A spectator joining the same match at the start of round `round` (2 or later) from the
  // round state handed over then; the host's batches of both sides' words arrive 0 to 7
  // frames late, starting 300 frames behind the host, so it catches up with undrawn steps.
  static RunResult RunSpectator(const MatchDescription& desc, const MatchInputs& inputs, int32_t round,
                                const GAME_CNetRoundState& join, const RunOptions& options,
                                const RoundWords* side0 = nullptr);
  // A network match over a real network: in the room the caller formed (with copies of
  // the game in other processes) and brought to the battle wait, this machine fights or
  // watches as its member record says. The record takes the match's settings and seeds
  // from the session; `desc` gives the fighters' data set. `network` runs each wall
  // frame's network tasks (receive, dispatch, send) before the battle's step; a fighter's
  // pad plays `inputs` by exchange frame. The session and sequencer stay as the match left
  // them, so the caller can go on answering the others' requests.
  static RunResult RunOnline(const MatchDescription& desc, const MatchInputs& inputs, const RunOptions& options,
                             const std::function<void()>& network);
};

// Two dumps side by side, differing lines marked with "|" (only differing lines and a few
// around them).
std::string SideBySide(const std::string& a, const std::string& b);
