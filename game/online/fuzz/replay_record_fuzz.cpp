// Arbitrary replay-record bytes played back as mode 8 plays them: the input is laid over a
// zeroed record from offset 0, then 60 frames feed both sides' words into their battle
// key controllers, starting the next round whenever a round's recorded frame count runs
// out (as the round sequence does) and once from the record's own last-round word. A
// round's frames are read the same way whatever their number, so 60 frames (30 before the
// jump to the last round, 30 after) reach every round change an input's frame counts ask.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/system_manager.h"
#include "game/online/replay_data.h"

namespace {

constexpr int kFrames = 60;

class PadKeys : public GAME_KeyControler {
 public:
  PadKeys() {
    const uint32_t none = 0;
    Setup(&none, 26);
  }
  int TestDeviceButton(uint32_t) override { return 0; }
  void BindDefaults() override {
    for (uint32_t i = 0; i < buttonCount; ++i) SetButtonId(i, i);
  }
};

class Battle : public ReplayBattleLink {
 public:
  uint32_t* BurstMarks() override { return marks; }
  uint32_t RoundsWon(int) override { return 0; }
  uint32_t BurstMarkCount(int) override { return 4; }
  uint32_t FlagWord() override { return 0; }
  uint32_t marks[8] = {};
};

struct Rig {
  Rig() {
    VX_Random::CreateGenerators(2);
    for (int pad = 0; pad < 2; ++pad) VX_GetSystemManager()->battleKey[pad] = &keys[pad];
    SetReplayBattleLink(&battle);
    GAME_GetGameWork().GameMode = kModeReplay;
  }
  PadKeys keys[2];
  Battle battle;
  // Playback writes nothing in the record, so only the bytes the last input laid over it
  // need zeroing again.
  size_t laid = ReplayData::kFileSize;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  ReplayData* replay = GetReplayData();
  const size_t n = size < ReplayData::kFileSize ? size : ReplayData::kFileSize;
  std::memcpy(replay->image, data, n);
  if (rig.laid > n) std::memset(replay->image + n, 0, rig.laid - n);
  rig.laid = n;
  for (PadKeys& keys : rig.keys) keys.ResetHistory();

  int32_t round = 0;
  replay->StartRound(round);
  uint32_t sum = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (round >= 0 && round < 10 && replay->frameInRound >= replay->GetFrameCount(round)) replay->StartRound(++round);
    if (frame == kFrames / 2) {
      uint32_t last;
      std::memcpy(&last, replay->image + ReplayData::kLastRoundOffset, 4);
      round = static_cast<int32_t>(last);
      replay->StartRound(round);
    }
    for (int player = 0; player < 4; ++player) replay->FeedInput(player);
    for (PadKeys& keys : rig.keys) keys.UpdateHistory();
    replay->AdvanceFrame();
    sum += rig.keys[0].Newest()->mask + rig.keys[1].Newest()->mask + replay->GetRoundResult(round);
  }
  volatile uint32_t sink =
      sum + static_cast<uint32_t>(replay->GetRoundsToWin()) + static_cast<uint32_t>(replay->GetRoundTime());
  (void)sink;
  return 0;
}
