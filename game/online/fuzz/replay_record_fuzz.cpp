// Arbitrary replay-record bytes checked and played back as the theater and mode 8 take
// them: the input is laid over a zeroed record from offset 0 (with an odd first byte the
// record's checksum is then made to hold, so the range checks behind it are reached); the
// catalogue's header check, the version check, Verify, the header's summary both ways and
// ApplySettings in modes 8 and 4 run on it; then 60 frames feed both sides' words into their battle
// key controllers, starting the next round whenever a round's recorded frame count runs
// out (as the round sequence does) and once from the record's own last-round word. A
// round's frames are read the same way whatever their number, so 60 frames (30 before the
// jump to the last round, 30 after) reach every round change an input's frame counts ask.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/random.h"
#include "engine/core/save_util.h"
#include "game/framework/save_checksum.h"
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
  int32_t RoundNumber() override { return 1; }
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
  if (n > 0 && (data[0] & 1)) SaveDataChecksum(replay->image, ReplayData::kFileSize, 0);

  const bool listed = SaveDataChecksumOK(replay->Header(), ReplayData::kHeaderSize) &&
                      ReplayData::IsVersionValid(replay->Header());
  const bool sound = replay->Verify();
  if (sound != (replay->Refusal() == nullptr)) abort();
  GAME_CReplaySummary summary;
  GAME_CReplayHeader::ToSummary(&summary, replay->Header());
  uint8_t header[ReplayData::kHeaderSize];
  std::memcpy(header, replay->Header(), sizeof header);
  GAME_CReplayHeader::FromSummary(header, summary);
  if (header[GAME_CReplayHeader::kNames + 31] != 0 || header[GAME_CReplayHeader::kNames + 63] != 0) abort();
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeNetwork;
  replay->ApplySettings();
  work.GameMode = kModeReplay;
  replay->ApplySettings();
  for (const GAME_CBattleSlot& slot : work.BattleSlot)
    if (slot.Colour < 0 || slot.Colour >= int32_t(ReplayData::kColours)) abort();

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
  volatile uint32_t sink = sum + static_cast<uint32_t>(replay->GetRoundsToWin()) +
                           static_cast<uint32_t>(replay->GetRoundTime()) + listed + sound + summary.fighters[0];
  (void)sink;
  return 0;
}
