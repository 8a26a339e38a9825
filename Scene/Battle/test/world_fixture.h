// Headless battle worlds: the kit's test fighters put straight into the battle's file
// slots 80 to 100, the sprite sets and the object manager built as the fight set-up
// builds them, the round started, and then frames stepped with both sides' input words
// in numpad notation ("6*60 5*30": forward for 60 frames, then neutral for 30; 4 is back,
// 2 down, 8 up, each side read from its own start facing). Every frame's state hash is
// kept, so runs can be compared frame by frame and their dumps side by side.
//
// One world at a time: the battle lives in singletons. The world installs its own pads,
// generators, texture-list table and class generator and puts the previous ones back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/key_controler.h"
#include "tools/kit/fighter_packs.h"

class OBJ_CBase;
class OBJ_CCharBase;
class GAME_CClassGenerator;

// A battle key controller whose device is a mask the test sets (bit n is button n); words
// can also be injected.
class HeadlessKeys : public GAME_KeyControler {
 public:
  HeadlessKeys();
  int TestDeviceButton(uint32_t id) override { return id < 32 && ((device >> id) & 1); }
  void BindDefaults() override {
    for (uint32_t bit = 0; bit < kMaxButtons; ++bit) SetButtonId(bit, bit);
  }
  uint32_t device = 0;
};

class BattleWorld {
 public:
  struct Setup {
    int32_t fighters[2] = {0, 1};  // roster indices of battle slots 0 and 1
    uint32_t seeds[2] = {1, 2};    // generators 0 and 1
    bool controlOn = true;         // the control-on event after the round start
    bool sampleFighters = false;   // the sample data set's fighters instead of the test fighter
  };

  BattleWorld();
  ~BattleWorld();
  BattleWorld(const BattleWorld&) = delete;
  BattleWorld& operator=(const BattleWorld&) = delete;

  // Packs into the slots, sprite sets, scripts, pools, the first round reset, the round
  // start (event 2) and the control-on event (5); keeps the hash of frame 0. Packs already
  // placed with Place stay as they are.
  void Start(const Setup& setup);
  void Start() { Start(Setup()); }
  // Puts bytes into a preloaded-file slot (a test's own pack).
  void Place(uint32_t slot, const kit::Bytes& bytes);

  // One battle frame with both sides' input words; answers its hash.
  uint64_t Step(uint32_t word0 = 5, uint32_t word1 = 5);
  // The same with both pads' masks as given (buttons, opposite directions).
  uint64_t StepMasks(uint32_t mask0, uint32_t mask1);
  // Steps both sides' input scripts (the shorter one is padded with 5).
  void Run(const std::string& side0, const std::string& side1 = "");
  // Steps n frames, hashing them or not (hashing never changes the state).
  void Idle(int frames, bool hash = true);

  OBJ_CCharBase* Fighter(int n) const;
  HeadlessKeys& Keys(int pad) { return keys_[pad & 1]; }
  uint64_t HashNow(std::string* dump = nullptr) const;

  // Per frame: hashes[0] after the start, hashes[n] after frame n.
  std::vector<uint64_t> hashes;
  uint32_t frame = 0;

  // The mask of a numpad word for a side, and the words of an input script.
  static uint32_t MaskOf(uint32_t word, int side);
  static std::vector<uint32_t> Words(const std::string& script);

 private:
  // One battle step as the scene runs it, without drawing.
  void StepBattle();
  void PlacePacks(uint32_t firstSlot, const kit::BattlePacks& packs);
  void RegisterSprites(int set);

  HeadlessKeys keys_[2];
  GAME_KeyControler* savedKeys_[2] = {};
  std::unique_ptr<GAME_CClassGenerator> generator_;
  std::vector<uint32_t> placed_;
};

// The first frame at which two hash sequences differ, -1 when equal (a length difference
// counts at the shorter one's end).
int32_t FirstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b);

// One value for a run's every frame (the per-frame hashes folded in order), so a golden
// value holds the whole run.
uint64_t FoldHashes(const std::vector<uint64_t>& hashes);

// The per-frame hashes of a run's result: the result itself, or its `hashes`.
inline const std::vector<uint64_t>& HashesOf(const std::vector<uint64_t>& hashes) { return hashes; }
template <class Result>
const std::vector<uint64_t>& HashesOf(const Result& result) {
  return result.hashes;
}

// Runs `run` (which makes its own world) twice, expects the same hash on every frame, and
// answers both results, the first run's first.
template <class Run>
auto RunTwice(const Run& run) {
  using Result = decltype(run());
  std::pair<Result, Result> results{run(), run()};
  EXPECT_EQ(FirstDifference(HashesOf(results.first), HashesOf(results.second)), -1) << "first differing frame";
  return results;
}

// Golden values of a run: its hashes at the frames given and the fold of every frame. A
// failure prints "<name> frame <n> 0x<hash>" and "<name> every frame 0x<fold>".
void ExpectGoldenHashes(const char* name, const std::vector<uint64_t>& hashes, const std::vector<size_t>& frames,
                        const std::vector<uint64_t>& golden, uint64_t goldenFold);

// True when `passes` occur in `actions` in this order (others may come between).
bool PassesInOrder(const std::vector<std::string>& actions, const std::vector<const char*>& passes);
// The actions in one line, for failure messages.
std::string Join(const std::vector<std::string>& actions);
