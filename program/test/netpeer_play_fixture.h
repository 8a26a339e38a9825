// Runs of netpeer --play (KS_NETPEER) beside runs of the real program, on the sample data set
// in the test's own folder.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/framework/save_checksum.h"
#include "program/test/program_run_fixture.h"

namespace replay_layout {

// The record's layout, by hand: its size, the header at 8 (528 bytes) with its valid flag,
// names, fighters, version and settings-record index; the match settings, the two side
// blocks of 104 bytes (fighter at 8, intro side at 16, colour at 20, computer at 24), the round blocks of
// 36,112 bytes from 760 (seeds, frame count, then 9,000 words a side), the last round
// index and the battle-started flag.
constexpr size_t kRecordSize = 361960, kHeader = 8, kHeaderSize = 528;
constexpr size_t kValid = kHeader + 8, kNames = kHeader + 148, kHeaderFighters = kHeader + 212;
constexpr size_t kVersion = kHeader + 396, kEnvironment = kHeader + 416;
constexpr size_t kRoundsToWin = 536, kRoundTime = 540, kSides = 552, kSideSize = 104;
constexpr size_t kRounds = 760, kRoundSize = 36112, kSideWords = 18000;
constexpr size_t kLastRound = 361880, kBattleStarted = 361884;
constexpr const char* kSampleReplay = "Save/Replay/replay0.dat";

inline void PutWord(std::vector<uint8_t>* bytes, size_t at, uint32_t value) { std::memcpy(bytes->data() + at, &value, 4); }

// Both checksums, the header's first, as saving a replay writes them.
inline void Seal(std::vector<uint8_t>* record) {
  SaveDataChecksum(record->data() + kHeader, kHeaderSize, 1);
  SaveDataChecksum(record->data(), kRecordSize, 1);
}

// One round to win of 30 seconds between the sample fighters (2 and 4) on stage 0: side 0
// walks forward and presses a button now and then, side 1 holds back (the direction words
// are numpad digits relative to facing, button bits from 0x10), unless the record says the
// computer played side 1 at the level given (the side block's word 24: level + 1).
inline std::vector<uint8_t> HandWrittenReplay(int32_t side1Computer = -1) {
  std::vector<uint8_t> record(kRecordSize, 0);
  PutWord(&record, kRoundsToWin, 1);
  PutWord(&record, kRoundTime, 30);
  const uint32_t fighters[2] = {2, 4}, colours[2] = {1, 2};
  for (uint32_t side = 0; side < 2; ++side) {
    PutWord(&record, kSides + kSideSize * side + 8, fighters[side]);
    PutWord(&record, kSides + kSideSize * side + 16, side);
    PutWord(&record, kSides + kSideSize * side + 20, colours[side]);
    if (side == 1 && side1Computer >= 0) PutWord(&record, kSides + kSideSize * side + 24, uint32_t(side1Computer) + 1);
    PutWord(&record, kHeaderFighters + 4 * side, fighters[side]);
    std::memcpy(record.data() + kNames + 32 * side, side == 0 ? "Left hand" : "Right hand", 10);
  }
  constexpr uint32_t kFrames = 3000;
  for (uint32_t round = 0; round < 10; ++round) {
    const size_t block = kRounds + kRoundSize * round;
    PutWord(&record, block, 0x1234 + round);
    PutWord(&record, block + 4, 0x4321 + round);
  }
  PutWord(&record, kRounds + 8, kFrames);
  for (uint32_t f = 0; f < kFrames; ++f) {
    const uint16_t forward = (f % 90) < 6 ? 0x16 : 6, back = 4;
    std::memcpy(record.data() + kRounds + 12 + 2 * f, &forward, 2);
    std::memcpy(record.data() + kRounds + 12 + kSideWords + 2 * f, &back, 2);
  }
  PutWord(&record, kLastRound, 0);
  PutWord(&record, kBattleStarted, 1);
  PutWord(&record, kValid, 1);
  PutWord(&record, kVersion, 3);
  Seal(&record);
  return record;
}

}  // namespace replay_layout

// netpeer --play in the run's folder on the sample data: unpaced, headless unless another
// renderer setting is given, its battle's hash log kept; answers the exit status, with what
// it wrote on stderr in `errors`. It is stopped after fifteen minutes: only a hung run meets
// that, while a window on the software renderer takes minutes.
class NetpeerPlayRunTest : public ProgramRunTest {
 protected:
  int Play(const std::string& file, const std::string& log, std::string* errors = nullptr,
           const char* renderer = "KS_RENDERER=null") const {
    std::ostringstream command;
    command << "cd '" << root_ << "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " << renderer << " "
            << "KS_UNPACED=1 KS_FRAMES=" << kFrameLimit << " XDG_DOCUMENTS_DIR='" << root_
            << "/documents' KS_HASH_LOG=" << log << " timeout 900 '" << KS_NETPEER << "' --play " << file
            << " > /dev/null 2> netpeer.err";
    const int status = std::system(command.str().c_str());
    if (errors) *errors = Read("netpeer.err");
    return status;
  }

  // The program's own replay theater playing the replay in Save/Replay (the only one listed):
  // up five entries from Tutorial to Replay Theater, confirm on the first row.
  void PlayInTheTheater(const std::string& log) const {
    constexpr uint32_t kFrames = 12000;
    std::ofstream(PathOf("walk.txt")) << ToTheMainMenuEntry(-5, 30, kFrames) << "sync menu\n"
                                      << "30 a\n32 -\n"
                                      << "sync\n1 -\n";
    ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=" + log, kFrames), 0);
    ASSERT_EQ(Log(), "");
  }

  // The hash log's lines.
  std::vector<std::string> Lines(const std::string& log) const {
    std::vector<std::string> lines;
    std::istringstream in(Read(log));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

