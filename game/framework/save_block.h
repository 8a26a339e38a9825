// The save block: everything the game keeps between runs, one 953,128-byte little-endian
// record written whole to the save file. Its offsets are the file format and never move.
// Values are read and written through the typed accessors, which check the range and
// answer 0 (or ignore the write) outside the block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr uint32_t kSaveBlockSize = 953128;
constexpr uint32_t kSaveVersion = 7000;

// Header.
constexpr uint32_t kSaveChecksum = 0;
constexpr uint32_t kSaveTimeStamp = 4;
constexpr uint32_t kSaveTag = 8;
constexpr uint32_t kSaveSize = 12;
constexpr uint32_t kSaveVersionField = 16;

// Options and regions.
constexpr uint32_t kSaveFirstOption = 20;
constexpr uint32_t kSaveArcadeRounds = 24;
constexpr uint32_t kSaveVersusRounds = 28;
constexpr uint32_t kSaveRoundTime = 36;
constexpr uint32_t kSaveVersusRoundTime = 40;
constexpr uint32_t kSaveHudOffset15 = 60;  // the HUD's two vertical offsets (option words 15, 16)
constexpr uint32_t kSaveHudOffset16 = 64;
constexpr uint32_t kSaveMusicVolume = 76;
constexpr uint32_t kSaveVoiceVolume = 80;
constexpr uint32_t kSaveEffectVolume = 84;
constexpr uint32_t kSaveLanguage = 88;
constexpr uint32_t kSaveVoiceLanguage = 92;
constexpr uint32_t kSaveSoundOption96 = 96;
constexpr uint32_t kSaveSpeakerVoiceSwitches = 116;  // one word per speaker position, nonzero for on
constexpr uint32_t kSaveColours = 228;
constexpr uint32_t kSaveColourCount = 28;
constexpr uint32_t kSaveTranslation = 340;
constexpr uint32_t kSaveClearedWord = 344;
constexpr uint32_t kSaveStoryClearBits = 348;
constexpr uint32_t kSaveMarks = 352;
constexpr uint32_t kSaveMarkCount = 1024;
constexpr uint32_t kSaveUnlockBytes = 737;
constexpr uint32_t kSaveCharacterUnlocks = 756;
constexpr uint32_t kSaveProgress = 1376;
constexpr uint32_t kSaveProgressCount = 43;
constexpr uint32_t kSaveStoryArrays0 = 1548;
constexpr uint32_t kSaveStoryArrays1 = 67596;
constexpr uint32_t kSaveStoryArrayBytes = 1536;
constexpr uint32_t kSaveStoryFlags = 133644;
constexpr uint32_t kSaveStoryFlagBytes = 1024;
constexpr uint32_t kSaveStorySlots = 134672;
constexpr uint32_t kSaveStorySlotSize = 131184;
constexpr uint32_t kSaveStorySlotCount = 6;
constexpr uint32_t kSaveKeyBytes = 921776;
constexpr uint32_t kSaveKeyWords = 921856;
constexpr uint32_t kSavePlayRecord = 921960;
constexpr uint32_t kSaveFlagWord = 927816;
constexpr uint32_t kSaveSystemOption0 = 927820;
constexpr uint32_t kSaveAutoSave = 927824;
constexpr uint32_t kSaveTrainingSettings = 927828;
constexpr uint32_t kSaveAchievementStats = 928228;
constexpr uint32_t kSaveAchievementStatCount = 67;
// Lesson clear marks (bit 1 of byte 30 x class + lesson) and challenge clear marks (bit 0
// of byte 20 x character + mission).
constexpr uint32_t kSaveLessonMarks = 928496;
constexpr uint32_t kSaveChallengeMarks = 928616;
constexpr uint32_t kSaveSystemOption1 = 930060;
constexpr uint32_t kSaveSettingsChoice = 930064;
constexpr uint32_t kSaveSystemVoice = 930068;
constexpr uint32_t kSaveNetworkOption0 = 930072;
constexpr uint32_t kSaveBeginnerMode = 930076;
constexpr uint32_t kSaveFlagWord2 = 930080;
constexpr uint32_t kSaveNetworkOption1 = 930084;
constexpr uint32_t kSaveGameOption88 = 930088;
constexpr uint32_t kSaveTrainingKeptApart = 930096;
// Network character select: the last fighter chosen there + 1 (0 none) and the fighter
// of the network quick selection.
constexpr uint32_t kSaveLastNetworkFighter = 930112;
constexpr uint32_t kSaveQuickSelectFighter = 930116;
// Option word 23; the selection message carries its low byte unchanged.
constexpr uint32_t kSaveSelectionWord = 92;
// Non-zero once an online profile was created or restored on this save.
constexpr uint32_t kSaveProfileRegistered = 930120;
constexpr uint32_t kSaveMoney = 930144;
constexpr uint32_t kSaveExperience = 930152;
constexpr uint32_t kSavePlayOnceFlags = 930160;
constexpr uint32_t kSavePlayCounters = 930240;
constexpr uint32_t kSavePlayKinds = 17;
constexpr uint32_t kSaveAbyssBlock = 930284;
constexpr uint32_t kSaveAbyssBlockSize = 1180;
constexpr uint32_t kSaveAbyssRecord = 930876;
constexpr uint32_t kSaveAbyssRecordSize = 588;
constexpr uint32_t kSaveDummyRecordings = 932536;
constexpr uint32_t kSaveDummyRecordingsSize = 19200;
constexpr uint32_t kSaveSkipMode = 951780;
constexpr uint32_t kSavePadKeys = 952968;

// Story slot fields, from the slot's start.
constexpr uint32_t kSlotUsed = 0;
constexpr uint32_t kSlotYear = 16;
constexpr uint32_t kSlotMonth = 20;
constexpr uint32_t kSlotDay = 24;
constexpr uint32_t kSlotValue = 72;
constexpr uint32_t kSlotName = 76;

struct alignas(8) CSaveDataBlock {
  uint8_t bytes[kSaveBlockSize];

  static bool Fits(uint64_t offset, uint64_t length) { return offset <= kSaveBlockSize && length <= kSaveBlockSize - offset; }

  uint8_t GetU8(uint32_t offset) const { return Fits(offset, 1) ? bytes[offset] : 0; }
  uint16_t GetU16(uint32_t offset) const { return static_cast<uint16_t>(Get(offset, 2)); }
  uint32_t GetU32(uint32_t offset) const { return static_cast<uint32_t>(Get(offset, 4)); }
  int32_t GetI32(uint32_t offset) const { return static_cast<int32_t>(GetU32(offset)); }
  uint64_t GetU64(uint32_t offset) const { return Get(offset, 8); }

  void SetU8(uint32_t offset, uint8_t v) {
    if (Fits(offset, 1)) bytes[offset] = v;
  }
  void SetU16(uint32_t offset, uint16_t v) { Set(offset, v, 2); }
  void SetU32(uint32_t offset, uint32_t v) { Set(offset, v, 4); }
  void SetU64(uint32_t offset, uint64_t v) { Set(offset, v, 8); }
  void Fill(uint32_t offset, uint8_t v, uint32_t length) {
    if (Fits(offset, length)) std::memset(bytes + offset, v, length);
  }
  void CopyIn(uint32_t offset, const void* data, uint32_t length) {
    if (Fits(offset, length)) std::memcpy(bytes + offset, data, length);
  }
  void CopyOut(uint32_t offset, void* data, uint32_t length) const {
    if (Fits(offset, length)) std::memcpy(data, bytes + offset, length);
  }
  uint8_t* At(uint32_t offset, uint32_t length) { return Fits(offset, length) ? bytes + offset : nullptr; }

 private:
  uint64_t Get(uint32_t offset, int n) const {
    if (!Fits(offset, n)) return 0;
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | bytes[offset + i];
    return v;
  }
  void Set(uint32_t offset, uint64_t v, int n) {
    if (!Fits(offset, n)) return;
    for (int i = 0; i < n; ++i) bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
  }
};

static_assert(sizeof(CSaveDataBlock) == kSaveBlockSize);
