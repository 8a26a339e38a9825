// Writes the game's save files: a new system save ("kssave.dat", the 953,128-byte block
// with its header, option defaults, key configuration and checksum) and a replay file
// (the 361,960-byte record of a match that plays back, whose 528-byte header at offset 8
// and whole record both carry valid checksums).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

// A new save, as the game makes one (the abyss shop's starter items available); its
// language word (0 Japanese, 1 English, ...) as given, then the option words given as
// {offset, value} (the save block's offsets).
Bytes WriteDefaultSave(int64_t time, uint32_t language = 0,
                       const std::vector<std::pair<uint32_t, uint32_t>>& options = {});
// A system save whose keyboard tables hold nothing at all (as the kit wrote its save before
// it carried the key configuration) gets the key configuration of a new save, its time
// stamp kept; answers whether it changed.
bool AddMissingKeyConfiguration(Bytes& save);
// A system save whose training settings are all 0 (as the kit wrote its save before it
// carried them) gets those of a new save and empty recording slots, its time stamp kept;
// answers whether it changed.
bool AddMissingTrainingDefaults(Bytes& save);
// A system save whose story speakers' voices are all off (as the kit wrote its save before
// it switched them on, while a new save of the game has them on) gets them on, its time
// stamp kept; answers whether it changed.
bool AddMissingSpeakerVoices(Bytes& save);
// A match as a replay record holds it: its settings, and per round the two seeds, both
// sides' input words (one per frame; the longer side gives the round's frame count, at
// most 9,000), the result and the burst marks the round began with.
struct ReplayMatch {
  struct Round {
    uint32_t seeds[2] = {};
    std::vector<uint16_t> words[2];
    uint32_t result = 2;  // 0 side 0 won, 1 side 1 won, 2 draw
    uint32_t burstMarks[8] = {};
  };
  int32_t roundsToWin = 1;
  int32_t roundTime = 30;
  int32_t stage = 0;
  int32_t music = 0;
  int32_t fighters[2] = {0, 1};
  int32_t colours[2] = {0, 1};
  std::string names[2] = {"Dummy", "Dummy"};
  uint32_t matchResult = 2;
  std::vector<Round> rounds;  // at most ten
};
// A match of the sample fighters on the sample stage: two rounds to win of 30 seconds and
// three rounds of random inputs drawn from `seed`, as a pad player would press them.
ReplayMatch SampleReplayMatch(uint32_t seed);
// The finalised replay file of the match: the record laid out, its header completed
// (recording and save time `saveTime`, version 3, valid) and both checksums stamped with
// that time.
Bytes WriteReplayFile(const ReplayMatch& match, int64_t saveTime);

}  // namespace kit
