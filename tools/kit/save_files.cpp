#include "tools/kit/save_files.h"

#include <cstring>

#include "game/framework/save_checksum.h"

namespace kit {

namespace {

constexpr uint32_t kSaveSize = 953128;
constexpr uint32_t kReplaySize = 361960;
constexpr uint32_t kReplayHeader = 8;
constexpr uint32_t kReplayHeaderSize = 528;
constexpr uint32_t kLanguageWord = 88;
constexpr uint32_t kAbyssSlotStates = 930284 + 84;
constexpr uint32_t kSpeakerVoices = 116, kSpeakerColours = 228, kSpeakers = 28;
constexpr uint32_t kGalleryMovieMarks[2] = {714, 715}, kRosterSlot23Unlock = 779;

void Put32(Bytes& b, uint32_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The key configuration of a new save: each pad's record of logical key ids (attack
// buttons A to D, the fifth button, four shortcuts, two more buttons), the same ids as
// the pad tables of players 1 and 2, three key words with bits 0 and 1 set, and the two
// players' keyboard tables (up, down, left, right, then the keys of the record's entries;
// 0xFFFFFFFF for none).
constexpr uint32_t kKeyRecords = 921776, kKeyWords = 921856, kKeyboardTables = 952808, kPadTables = 952968;
constexpr uint8_t kKeyRecord[11] = {14, 11, 13, 12, 16, 18, 35, 36, 20, 15, 17};
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kKeyboardKeys[2][15] = {
    {200, 208, 203, 205, 71, 72, 73, 75, 79, kNone, kNone, kNone, kNone, 76, 77},
    {17, 31, 30, 32, 22, 23, 24, 36, 50, kNone, kNone, kNone, kNone, 37, 38},
};

void PutKeyConfiguration(Bytes& save) {
  for (uint32_t pad = 0; pad < 4; ++pad) std::memcpy(save.data() + kKeyRecords + 20 * pad, kKeyRecord, sizeof kKeyRecord);
  for (uint32_t word : {0u, 3u, 11u}) Put32(save, kKeyWords + 4 * word, 3);
  for (uint32_t player = 0; player < 2; ++player)
    for (uint32_t entry = 0; entry < 15; ++entry) {
      if (entry < 11) Put32(save, kPadTables + 80 * player + 4 * entry, kKeyRecord[entry]);
      Put32(save, kKeyboardTables + 80 * player + 4 * entry, kKeyboardKeys[player][entry]);
    }
}

// Training's settings and recordings as a new save holds them: the rows with a default
// other than 0 (both health limits, the barrier and guard-primer limits, the computer's
// level, one fighter's nail count) and four empty recording slots.
constexpr uint32_t kTrainingSettings = 927828, kSlotFighters = 932488, kSlotLengths = 932520;
constexpr uint32_t kTrainingDefaults[][2] = {{12, 100}, {13, 100}, {16, 100}, {22, 10}, {32, 50}, {72, 12}};

void PutTrainingDefaults(Bytes& save) {
  for (const auto& [row, value] : kTrainingDefaults) Put32(save, kTrainingSettings + 4 * row, value);
  for (uint32_t slot = 0; slot < 4; ++slot) {
    Put32(save, kSlotFighters + 4 * slot, kNone);
    Put32(save, kSlotLengths + 4 * slot, kNone);
  }
}

void ChecksumKeepingTheTimeStamp(Bytes& save) {
  uint32_t stamp = 0;
  std::memcpy(&stamp, save.data() + 4, 4);
  SaveDataChecksum(save.data(), kSaveSize, stamp);
}

}  // namespace

Bytes WriteDefaultSave(int64_t time, uint32_t language, const std::vector<std::pair<uint32_t, uint32_t>>& options) {
  Bytes save(kSaveSize, 0);
  std::memcpy(save.data() + 8, "Save", 4);
  Put32(save, 12, kSaveSize);
  Put32(save, 16, 7000);
  // Option words of a new save: offset, value.
  static constexpr uint32_t kOptions[][2] = {
      {20, 2},      {24, 1},      {28, 1},      {36, 4},      {40, 4},      {76, 75},     {80, 75},
      {84, 75},     {92, 1},      {100, 1},     {104, 1},     {112, 25},    {927820, 1},  {927824, 1},
      {930060, 1},  {930068, 5},  {930084, 1},  {930088, 1},
  };
  for (const auto& o : kOptions) Put32(save, o[0], o[1]);
  // Every speaker's story text white and voice on.
  for (uint32_t speaker = 0; speaker < kSpeakers; ++speaker) {
    Put32(save, kSpeakerVoices + 4 * speaker, 1);
    Put32(save, kSpeakerColours + 4 * speaker, 0x00FFFFFFu);
  }
  Put32(save, kLanguageWord, language);
  // As the game's new save: the two movies of the gallery are open (item marks 714 and 715)
  // and roster slot 23 is unlocked.
  for (uint32_t mark : {kGalleryMovieMarks[0], kGalleryMovieMarks[1], kRosterSlot23Unlock}) save[mark] = 1;
  for (const auto& [offset, value] : options) Put32(save, offset, value);
  // As the game's new save: the first ATK, DEF, HET and SPD items of the abyss shop are
  // available (item slots 0, 9, 18 and 27 of the abyss block in state 2).
  for (uint32_t slot : {0u, 9u, 18u, 27u}) Put32(save, kAbyssSlotStates + 4 * slot, 2);
  PutKeyConfiguration(save);
  PutTrainingDefaults(save);
  SaveDataChecksum(save.data(), kSaveSize, time);
  return save;
}

bool AddMissingTrainingDefaults(Bytes& save) {
  if (save.size() != kSaveSize) return false;
  // No save the game writes holds a health limit of 0.
  for (uint32_t at = kTrainingSettings; at < kTrainingSettings + 360; ++at)
    if (save[at] != 0) return false;
  PutTrainingDefaults(save);
  ChecksumKeepingTheTimeStamp(save);
  return true;
}

bool AddMissingSpeakerVoices(Bytes& save) {
  if (save.size() != kSaveSize) return false;
  for (uint32_t at = kSpeakerVoices; at < kSpeakerVoices + 4 * kSpeakers; ++at)
    if (save[at] != 0) return false;
  for (uint32_t speaker = 0; speaker < kSpeakers; ++speaker) Put32(save, kSpeakerVoices + 4 * speaker, 1);
  ChecksumKeepingTheTimeStamp(save);
  return true;
}

bool AddMissingKeyConfiguration(Bytes& save) {
  if (save.size() != kSaveSize) return false;
  for (uint32_t at = kKeyboardTables; at < kKeyboardTables + 160; ++at)
    if (save[at] != 0) return false;
  PutKeyConfiguration(save);
  ChecksumKeepingTheTimeStamp(save);
  return true;
}

ReplayMatch SampleReplayMatch(uint32_t seed) {
  ReplayMatch match;
  match.roundsToWin = 2;
  match.fighters[0] = 2;  // the sample fighters, "vs" and "pk"
  match.fighters[1] = 4;
  match.colours[0] = 0;
  match.colours[1] = 3;
  match.names[0] = "Sample one";
  match.names[1] = "Sample two";
  uint32_t state = seed * 2654435761u + 1;
  const auto draw = [&state](uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  constexpr uint32_t kRoundFrames = 30 * 60 + 600;  // the fight and its call and end
  for (uint32_t r = 0; r < 3; ++r) {
    ReplayMatch::Round round;
    round.seeds[0] = 0x5EED0000u + 7 * r;
    round.seeds[1] = 0x5EED1000u + 13 * r;
    for (auto& words : round.words)
      while (words.size() < kRoundFrames) {
        uint16_t word = static_cast<uint16_t>(1 + draw(9));
        if (draw(4) == 0) word |= static_cast<uint16_t>(0x10u << draw(4));
        for (uint32_t held = 1 + draw(20); held > 0 && words.size() < kRoundFrames; --held) words.push_back(word);
      }
    match.rounds.push_back(std::move(round));
  }
  return match;
}

Bytes WriteReplayFile(const ReplayMatch& match, int64_t saveTime) {
  constexpr uint32_t kRoundBlocks = 760, kRoundBlockSize = 36112, kFrames = 9000, kRounds = 10;
  Bytes replay(kReplaySize, 0);
  Put32(replay, 536, static_cast<uint32_t>(match.roundsToWin));
  Put32(replay, 540, static_cast<uint32_t>(match.roundTime));
  Put32(replay, 544, static_cast<uint32_t>(match.stage));
  Put32(replay, 548, static_cast<uint32_t>(match.music));
  for (uint32_t side = 0; side < 2; ++side) {
    const uint32_t at = 552 + 104 * side;
    Put32(replay, at + 8, static_cast<uint32_t>(match.fighters[side]));
    Put32(replay, at + 16, side);  // the intro each side plays
    Put32(replay, at + 20, static_cast<uint32_t>(match.colours[side]));
  }
  const size_t rounds = match.rounds.size() < kRounds ? match.rounds.size() : kRounds;
  for (uint32_t r = 0; r < rounds; ++r) {
    const ReplayMatch::Round& round = match.rounds[r];
    const uint32_t block = kRoundBlocks + r * kRoundBlockSize;
    Put32(replay, block, round.seeds[0]);
    Put32(replay, block + 4, round.seeds[1]);
    size_t frames = 0;
    for (uint32_t side = 0; side < 2; ++side) {
      const size_t n = round.words[side].size() < kFrames ? round.words[side].size() : kFrames;
      for (size_t f = 0; f < n; ++f) {
        replay[block + 12 + 18000 * side + 2 * f] = static_cast<uint8_t>(round.words[side][f]);
        replay[block + 13 + 18000 * side + 2 * f] = static_cast<uint8_t>(round.words[side][f] >> 8);
      }
      frames = n > frames ? n : frames;
    }
    Put32(replay, block + 8, static_cast<uint32_t>(frames));
    Put32(replay, block + 36012, round.result);
    for (uint32_t i = 0; i < 8; ++i) Put32(replay, block + 36016 + 4 * i, round.burstMarks[i]);
  }
  Put32(replay, 361880, rounds > 0 ? static_cast<uint32_t>(rounds - 1) : 0);
  Put32(replay, 361884, 1);  // the battle started
  // The header, as a finished match leaves it.
  uint8_t* header = replay.data() + kReplayHeader;
  const uint64_t t = static_cast<uint64_t>(saveTime);
  for (uint32_t record : {16u, 80u})
    for (int i = 0; i < 8; ++i) header[record + i] = static_cast<uint8_t>(t >> (8 * i));
  Put32(replay, kReplayHeader + 8, 1);  // valid
  Put32(replay, kReplayHeader + 144, match.matchResult);
  for (uint32_t side = 0; side < 2; ++side) {
    const std::string& name = match.names[side];
    std::memcpy(header + 148 + 32 * side, name.data(), name.size() < 31 ? name.size() : 31);
    Put32(replay, kReplayHeader + 212 + 4 * side, static_cast<uint32_t>(match.fighters[side]));
  }
  Put32(replay, kReplayHeader + 396, 3);  // version
  SaveDataChecksum(header, kReplayHeaderSize, saveTime);
  SaveDataChecksum(replay.data(), kReplaySize, saveTime);
  return replay;
}

}  // namespace kit
