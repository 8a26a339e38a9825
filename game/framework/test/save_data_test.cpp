#include <cstring>
#include <utility>
#include <vector>

#include "game/framework/key_config.h"
#include "game/framework/save_checksum.h"
#include "game/framework/test/game_state_fixture.h"
#include "game/modes/story/adv_mode_info.h"
#include "tools/kit/save_files.h"

using SaveDataTest = GameStateTest;

TEST_F(SaveDataTest, NewSaveHoldsItsDefaultsAtTheirOffsets) {
  CSaveDataBlock& b = save->Live();
  EXPECT_EQ(std::memcmp(b.bytes + kSaveTag, "Save", 4), 0);
  EXPECT_EQ(b.GetU32(kSaveSize), kSaveBlockSize);
  EXPECT_EQ(b.GetU32(kSaveVersionField), 7000u);
  struct Word {
    uint32_t offset, value;
  } words[] = {
      {20, 2},      {24, 1},      {36, 4},      {76, 75},        {92, 1},      {100, 1},      {112, 25},
      {927824, 1},  {930068, 5},  {930084, 1},  {932488, ~0u},   {932532, ~0u}, {932536, 0},  {kSaveColours, 0xFFFFFF},
      {kSaveSpeakerVoiceSwitches + 27 * 4, 1},
  };
  for (const Word& w : words) EXPECT_EQ(b.GetU32(w.offset), w.value) << w.offset;
  EXPECT_EQ(b.GetU8(714), 1);
  EXPECT_EQ(b.GetU8(779), 1);
  EXPECT_EQ(b.GetU8(kSaveKeyBytes + 20 * 3), 14);
  EXPECT_EQ(b.GetU32(kSavePadKeys + 80 + 4 * 10), 17u);
  EXPECT_EQ(b.GetU32(kSaveKeyWords + 11 * 4) & 3, 3u);
  EXPECT_STREQ(reinterpret_cast<const char*>(b.bytes + kSaveStorySlots + kSlotName), "STRSAVE_NODATA");
  EXPECT_STREQ(save->GetStorySlotName(0), "SVID_NoSaveData");
  GAME_CPlayRecord mirror;
  b.CopyOut(kSavePlayRecord, &mirror, sizeof mirror);
  EXPECT_EQ(mirror.TableA[0].score, 100000u);
}

// The save the content kit starts a player with carries the key configuration of a new
// save: without it no button and no keyboard direction reaches a fighter.
TEST_F(SaveDataTest, TheKitsNewSaveHoldsTheKeyConfigurationOfANewSave) {
  const kit::Bytes file = kit::WriteDefaultSave(99);
  const CSaveDataBlock& b = save->Live();
  const struct {
    uint32_t offset, size;
  } regions[] = {{kSaveKeyBytes, 80}, {kSaveKeyWords, 48}, {kSaveKeyboardKeys, 160}, {kSavePadKeys, 160}};
  for (const auto& r : regions)
    EXPECT_EQ(std::memcmp(file.data() + r.offset, b.bytes + r.offset, r.size), 0) << r.offset;
  EXPECT_EQ(b.GetU32(kSaveKeyboardKeys + 4 * 3), 205u) << "player 1's right arrow";
  EXPECT_EQ(b.GetU32(kSaveKeyboardKeys + 80 + 4 * 3), 32u) << "player 2's D";

  // A save the kit wrote before: the configuration is added, the rest kept.
  kit::Bytes old = file;
  for (const auto& r : regions) std::memset(old.data() + r.offset, 0, r.size);
  old[kSaveMoney] = 42;
  SaveDataChecksum(old.data(), kSaveBlockSize, 7);
  ASSERT_TRUE(kit::AddMissingKeyConfiguration(old));
  for (const auto& r : regions) EXPECT_EQ(std::memcmp(old.data() + r.offset, b.bytes + r.offset, r.size), 0) << r.offset;
  EXPECT_EQ(old[kSaveMoney], 42);
  EXPECT_EQ(old[4], 7) << "the time stamp";
  EXPECT_EQ(SaveDataChecksumOK(old.data(), kSaveBlockSize), 1);
  EXPECT_FALSE(kit::AddMissingKeyConfiguration(old)) << "a configured save is left alone";
}

// The kit's new save carries training's settings as the game's new save holds them: with
// every setting 0 the training fighters start with no health and the rounds end at once.
TEST_F(SaveDataTest, TheKitsNewSaveHoldsTheTrainingSettingsOfANewSave) {
  constexpr uint32_t kTraining = 927828, kTrainingBytes = 360, kKeptApart = 930096, kSlots = 932488, kSlotBytes = 48;
  const kit::Bytes file = kit::WriteDefaultSave(99);
  const CSaveDataBlock& b = save->Live();
  ASSERT_EQ(b.GetU32(kTraining + 4 * 12), 100u) << "the game's defaults";
  for (const auto& [offset, size] : {std::pair{kTraining, kTrainingBytes}, {kKeptApart, 16u}, {kSlots, kSlotBytes}})
    EXPECT_EQ(std::memcmp(file.data() + offset, b.bytes + offset, size), 0) << offset;

  // A save the kit wrote before: the settings and empty slots are added, the rest kept.
  kit::Bytes old = file;
  std::memset(old.data() + kTraining, 0, kTrainingBytes);
  std::memset(old.data() + kSlots, 0, kSlotBytes);
  SaveDataChecksum(old.data(), kSaveBlockSize, 7);
  ASSERT_TRUE(kit::AddMissingTrainingDefaults(old));
  EXPECT_EQ(std::memcmp(old.data() + kTraining, b.bytes + kTraining, kTrainingBytes), 0);
  EXPECT_EQ(std::memcmp(old.data() + kSlots, b.bytes + kSlots, kSlotBytes), 0);
  EXPECT_EQ(SaveDataChecksumOK(old.data(), kSaveBlockSize), 1);
  EXPECT_FALSE(kit::AddMissingTrainingDefaults(old)) << "a save with settings is left alone";
}

// The kit's new save holds the item marks of the game's new save: the gallery's two movies
// open, roster slot 23's unlock byte set; without them every gallery item is locked.
TEST_F(SaveDataTest, TheKitsNewSaveHoldsTheItemMarksOfANewSave) {
  constexpr uint32_t kMarks = 352, kMarkBytes = 1024;
  const kit::Bytes file = kit::WriteDefaultSave(99);
  const CSaveDataBlock& b = save->Live();
  ASSERT_EQ(b.bytes[714], 1) << "the game's defaults";
  EXPECT_EQ(std::memcmp(file.data() + kMarks, b.bytes + kMarks, kMarkBytes), 0);
}

// The kit's new save has every story speaker's voice on, as the game's new save: with them
// off no story message is voiced.
TEST_F(SaveDataTest, TheKitsNewSaveHasTheStorySpeakersVoicesOfANewSave) {
  constexpr uint32_t kVoiceBytes = kSaveColours - kSaveSpeakerVoiceSwitches;
  const kit::Bytes file = kit::WriteDefaultSave(99);
  const CSaveDataBlock& b = save->Live();
  ASSERT_EQ(b.GetU32(kSaveSpeakerVoiceSwitches), 1u) << "the game's defaults";
  EXPECT_EQ(std::memcmp(file.data() + kSaveSpeakerVoiceSwitches, b.bytes + kSaveSpeakerVoiceSwitches, kVoiceBytes), 0);

  // A save the kit wrote before: the voices are switched on, the rest kept.
  kit::Bytes old = file;
  std::memset(old.data() + kSaveSpeakerVoiceSwitches, 0, kVoiceBytes);
  old[kSaveMoney] = 42;
  SaveDataChecksum(old.data(), kSaveBlockSize, 7);
  ASSERT_TRUE(kit::AddMissingSpeakerVoices(old));
  EXPECT_EQ(std::memcmp(old.data() + kSaveSpeakerVoiceSwitches, b.bytes + kSaveSpeakerVoiceSwitches, kVoiceBytes), 0);
  EXPECT_EQ(old[kSaveMoney], 42);
  EXPECT_EQ(old[4], 7) << "the time stamp";
  EXPECT_EQ(SaveDataChecksumOK(old.data(), kSaveBlockSize), 1);
  // One voice switched off is the player's choice.
  old[kSaveSpeakerVoiceSwitches] = 0;
  EXPECT_FALSE(kit::AddMissingSpeakerVoices(old));
  EXPECT_EQ(old[kSaveSpeakerVoiceSwitches], 0);
}

TEST_F(SaveDataTest, OptionRangesAndPerManagerDefaults) {
  int32_t def = 0, max = 0, min = 0;
  save->GetDefaultMaxMin(52, &def, &max, &min);
  EXPECT_EQ(min, -50);
  EXPECT_EQ(max, 50);
  save->defaultLanguage = 3;
  save->option96Default = 1;
  save->GetDefaultMaxMin(kSaveLanguage, &def, nullptr, nullptr);
  EXPECT_EQ(def, 3);
  save->GetDefaultMaxMin(kSaveSoundOption96, &def, nullptr, &min);
  EXPECT_EQ(def, 1);
  save->SetSoundOptionDefaults();
  EXPECT_EQ(save->Live().GetU32(kSaveSoundOption96), 1u);
  save->languageSource = 0;
  save->ValidateOptions();
  EXPECT_EQ(save->Live().GetU32(kSaveLanguage), 0u);  // only Japanese without a source
  save->languageSource = 2;
  save->Live().SetU32(kSaveLanguage, 6);
  save->Live().SetU32(kSaveSystemVoice, 40);
  save->ValidateOptions();
  EXPECT_EQ(save->Live().GetU32(kSaveLanguage), 3u);
  EXPECT_EQ(save->Live().GetU32(kSaveSystemVoice), 5u);
  save->defaultLanguage = 0;
  save->option96Default = 0;
}

// Sums worked out by hand with the end-around carry, word by word.
TEST(SaveDataSum, AddsLittleEndianWordsWithEndAroundCarry) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint32_t sum;
  } cases[] = {
      {{}, 0},
      {{0x34, 0x12}, 0x1234},
      {{0x34, 0x12, 0x99}, 0x1234},                                                // a trailing odd byte is left out
      {{0xFF, 0xFF, 0x01, 0x00}, 0x0001},                                          // 0xFFFF + 1 carries round to 1
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFF},                                          // never folds to 0
      {{0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80}, 0x8002},      // five words past the eight-byte step
      {std::vector<uint8_t>(4000, 0), 0},
      {std::vector<uint8_t>(4002, 0xFF), 0xFFFF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaveDataSum(c.bytes.data(), uint32_t(c.bytes.size())), c.sum) << c.bytes.size() << " bytes";
}

TEST_F(SaveDataTest, ChecksumVerifiesUntilAnyByteChanges) {
  uint8_t header[528];
  for (int i = 0; i < 528; ++i) header[i] = static_cast<uint8_t>(i * 13);
  SaveDataChecksum(header, sizeof header, 1234);
  EXPECT_EQ(SaveDataChecksumOK(header, sizeof header), 1);
  for (int at : {0, 5, 300, 527}) {
    header[at] ^= 0x40;
    EXPECT_EQ(SaveDataChecksumOK(header, sizeof header), 0) << at;
    header[at] ^= 0x40;
  }
  EXPECT_EQ(SaveDataChecksumOK(header, 1), 0);
  // By hand: 0x1234 + 0xFFFF with the carry brought round is 0x1234, whose complement
  // 0xEDCB is the checksum word.
  const uint8_t small[8] = {0xCB, 0xED, 0, 0, 0x34, 0x12, 0xFF, 0xFF};
  EXPECT_EQ(SaveDataChecksumOK(small, sizeof small), 1);
  kit::Bytes file = kit::WriteDefaultSave(99);
  EXPECT_EQ(SaveDataChecksumOK(file.data(), kSaveBlockSize), 1);
  kit::Bytes replay = kit::WriteReplayFile(kit::SampleReplayMatch(1), 99);
  EXPECT_EQ(SaveDataChecksumOK(replay.data() + 8, 528), 1);
  EXPECT_EQ(SaveDataChecksumOK(replay.data(), static_cast<uint32_t>(replay.size())), 1);
}

TEST_F(SaveDataTest, LoadedBlockIsCheckedBeforeItIsApplied) {
  kit::Bytes file = kit::WriteDefaultSave(99);
  file[kSaveMoney] = 42;  // changed after the checksum
  std::memcpy(save->IoBlock().bytes, file.data(), kSaveBlockSize);
  save->Live().SetU32(kSaveMoney, 7);
  EXPECT_EQ(save->ApplyLoadedSave(), 0);
  EXPECT_EQ(save->GetMoney(), 7u);
  struct Patch {
    uint32_t offset, value;
  } patches[] = {{kSaveSize, 953127}, {kSaveVersionField, 8000}, {kSaveVersionField, 7999}};
  for (const Patch& p : patches) {
    kit::Bytes f = kit::WriteDefaultSave(99);
    for (int i = 0; i < 4; ++i) f[p.offset + i] = static_cast<uint8_t>(p.value >> (8 * i));
    SaveDataChecksum(f.data(), kSaveBlockSize, 99);
    std::memcpy(save->IoBlock().bytes, f.data(), kSaveBlockSize);
    EXPECT_EQ(save->ApplyLoadedSave(), p.value == 7999 ? 1 : 0) << p.offset << " " << p.value;
  }
  // A checksum word of 0 skips the checksum, not the tag, the size or the version: a block
  // of zeros is no save.
  struct Unstamped {
    const char* what;
    uint32_t offset;
    uint8_t value;
    int loads;
  } unstamped[] = {{"as written", 0, 0, 1},   {"tag", kSaveTag, 's', 0},          {"size", kSaveSize, 0, 0},
                   {"version", kSaveVersionField + 1, 0, 0}, {"money", kSaveMoney, 42, 1}};
  for (const Unstamped& u : unstamped) {
    kit::Bytes f = kit::WriteDefaultSave(99);
    f[0] = f[1] = 0;
    f[u.offset] = u.value;
    std::memcpy(save->IoBlock().bytes, f.data(), kSaveBlockSize);
    EXPECT_EQ(save->ApplyLoadedSave(), u.loads) << u.what;
  }
  std::memset(save->IoBlock().bytes, 0, kSaveBlockSize);
  EXPECT_EQ(save->ApplyLoadedSave(), 0) << "zeros";
  EXPECT_STREQ(save->LoadedSaveRefusal(), "its tag is not \"Save\"");
}

TEST_F(SaveDataTest, LanguageCodesByIndexOrTheSavedLanguage) {
  const struct {
    int32_t index;
    const char* code;
  } kCases[] = {{0, "jpn"}, {3, "kor"}, {7, "spa"}, {8, ""}, {-2, ""}, {-1, "fre"}};
  save->Live().SetU32(kSaveLanguage, 4);
  for (const auto& c : kCases) EXPECT_STREQ(GAME_GetLanguageCode(c.index), c.code) << c.index;
  save->Live().SetU32(kSaveLanguage, 12);
  EXPECT_STREQ(GAME_GetLanguageCode(-1), "");
}

TEST_F(SaveDataTest, PlayCountsByKindMode) {
  save->CountPlay(6, 3);
  save->CountPlay(6, 3);
  save->CountPlay(6, 4);
  save->CountPlay(11, 0);
  save->CountPlay(11, 0);
  uint32_t count = 0, currency = 0, experience = 0;
  save->GetPlayReward(6, &count, &currency, &experience);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(currency, 2000u);
  save->GetPlayReward(11, &count, nullptr, nullptr);
  EXPECT_EQ(count, 1u);
  save->Refresh();
  save->CountPlay(11, 0);
  save->GetPlayReward(11, &count, nullptr, nullptr);
  EXPECT_EQ(count, 2u);
  save->Live().SetU16(kSavePlayCounters, 9999);
  save->CountPlay(0, 0);
  EXPECT_EQ(save->Live().GetU16(kSavePlayCounters), 9999);
  save->CountPlay(17, 0);
  save->SettlePlayCounts();
  EXPECT_EQ(save->IsPlayCounted(), 0);
  EXPECT_EQ(save->GetMoney(), 999999u);
}

TEST_F(SaveDataTest, MoneyExperienceAndProgress) {
  save->AddMoney(999000);
  save->AddMoney(5000);
  EXPECT_EQ(save->GetMoney(), 999999u);
  save->SpendMoney(2000000);
  EXPECT_EQ(save->GetMoney(), 0u);
  save->SetExperience(0xFFFFFFFF, 0xFFFFFFFF);
  EXPECT_EQ(save->GetLevel(), 100);
  EXPECT_EQ(save->GetExperience(), 7812997300u);
  save->SetExperience(uint32_t(7812997000u), uint32_t(7812997000u >> 32));
  save->AddMoneyAndTotal(1000, 0, 0);
  EXPECT_EQ(save->GetExperience(), 7812997300u);
  save->SetExperience(249, 0);
  EXPECT_EQ(save->GetLevel(), 1);
  save->goals[3] = 4;
  save->Live().SetU32(kSaveProgress + 12, 3);
  EXPECT_EQ(save->GetProgressPercent(3), 75);
  EXPECT_EQ(save->GetProgressPercent(-1), 0);
  EXPECT_EQ(save->GetProgressPercent(43), 0);
}

TEST_F(SaveDataTest, DatesUnlocksAndItems) {
  VX_DateTime date;
  date.year = 2014;
  date.month = 7;
  date.day = 7;
  char text[32];
  save->languageSource = 2;
  save->FormatSaveDate(text, sizeof text, date);
  EXPECT_STREQ(text, "07-JLY-14 ");
  save->languageSource = 0;
  save->FormatSaveDate(text, sizeof text, date);
  EXPECT_STREQ(text, "07-JLY-'14");
  EXPECT_EQ(save->IsCharacterUnlocked(0, 20, 5, 1), 1);
  EXPECT_EQ(save->IsCharacterUnlocked(23, 23, 0), 1);
  EXPECT_EQ(save->IsCharacterUnlocked(11, 15, 1), 0);
  EXPECT_EQ(save->IsCharacterUnlocked(5000, 15, 0), 0);
  AdvStore<uint8_t> flags = GAME_CAdvModeInfo::GetInstance()->commonFlags;
  std::memset(flags.data, 0, flags.size);
  EXPECT_EQ(save->IsItemLocked(10), 1);
  flags.data[51] = flags.data[53] = flags.data[62] = 1;
  EXPECT_EQ(save->IsItemLocked(10), 0);
  EXPECT_EQ(save->IsItemOpen(-1), 1);
  EXPECT_EQ(save->IsItemOpen(24), 0);
  EXPECT_EQ(save->IsItemNew(19), 1);
  EXPECT_EQ(save->GetOpenTipCount(), 1);
  flags.data[134] = 1;
  EXPECT_EQ(save->GetOpenTipCount(), 5);
  std::memset(flags.data, 0, flags.size);
}

// The online-rank conditions read progress counters 8 and 9: 1 and 2 at half the goal, 3
// and 4 at the whole goal; without a goal none is met, and other numbers always are.
TEST_F(SaveDataTest, RankConditionsReadTheTwoRankCounters) {
  struct Case {
    uint32_t goal, counter8, counter9;
    int met[4];
  } const cases[] = {
      {0, 50, 50, {0, 0, 0, 0}},   {100, 49, 0, {0, 0, 0, 0}},  {100, 50, 0, {1, 0, 0, 0}},
      {100, 100, 99, {1, 1, 1, 0}}, {100, 0, 150, {0, 1, 0, 1}},
  };
  const uint32_t goals[2] = {save->goals[8], save->goals[9]};
  for (const Case& c : cases) {
    save->goals[8] = save->goals[9] = c.goal;
    save->Live().SetU32(kSaveProgress + 4 * 8, c.counter8);
    save->Live().SetU32(kSaveProgress + 4 * 9, c.counter9);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(save->IsRankAllowed(n), c.met[n - 1]) << n << " of " << c.counter8;
  }
  EXPECT_EQ(save->IsRankAllowed(0), 1);
  EXPECT_EQ(save->IsRankAllowed(5), 1);
  save->goals[8] = goals[0];
  save->goals[9] = goals[1];
}
