/*
 * Finds who speaks a message by a linear, case-sensitive search of the code table, and reads that
 * speaker's settings from the save data. Text colours and voice switches are two groups of
 * four-byte words with the same layout, so one mapping from speaker to position serves both.
 * UTF-16 codes are first narrowed to ASCII and then go through the same search.
 */
#include "game/modes/story/speaker_codes.h"

#include <cstring>

#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"

// Entries 18 to 25 and 27 to 29 are the story's own characters.
const char* const SpeakerCodeTable[kSpeakerCodeCount] = {
    "dv", "kd", "vs", "im", "pk", "gb", "sm", "qr", "ts", "os", "zk", "iv", "mi", "vg", "ys",
    "rp", "gh", "tw", "sa", "sb", "sc", "sd", "se", "sf", "sg", "sh", "od", "si", "sj", "sk",
    "c0", "c1", "c2", "c3", "c4", "b0", "b1", "b2", "b3", "naration", "other", "e0", "e1", "e2", "e3"};

namespace {

constexpr uint32_t kSharedPosition = 26;

// Position 1 to 26 of a speaker within its group of save words.
uint32_t SettingPosition(int speaker) {
  if (speaker == 24) return 12;  // shares index 11's
  if (speaker == 23) return 14;  // shares index 13's
  if (speaker >= 0 && speaker <= 17) return uint32_t(speaker) + 1;
  switch (speaker) {
    case 26: return 19;
    case 21: return 20;
    case 22: return 21;
    case 18: return 22;
    case 19: return 23;
    case 29: return 24;
    case 28: return 25;
    // Indexes 20, 25, 27, 30 to 44 and any value outside the table, such as -1, end here, so a
    // lookup stays within the 26 words of its group.
    default: return kSharedPosition;
  }
}

uint32_t SaveWordOfPosition(uint32_t groupStart, int speaker) {
  // Positions count from 1: speaker 24 has position 12 and reads the word 44 bytes into the group.
  return CSaveDataManager::GetSaveData()->GetU32(groupStart + 4 * (SettingPosition(speaker) - 1));
}

}  // namespace

int GetSpeakerIndex(const char* code) {
  if (!code) return -1;
  for (int i = 0; i < kSpeakerCodeCount; ++i)
    if (std::strcmp(code, SpeakerCodeTable[i]) == 0) return i;
  return -1;
}

int GetSpeakerIndexOrOther(const char* code) {
  const int speaker = GetSpeakerIndex(code);
  return speaker < 0 ? kSpeakerOther : speaker;
}

int GetSpeakerIndexW(const char16_t* code) {
  constexpr int kLongest = 15;
  if (!code) return -1;
  char narrow[kLongest + 1] = {};
  for (int n = 0;; ++n) {
    const char16_t c = code[n];
    if (c == 0) break;
    const bool ascii = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    // The length test comes before the write: a sixteenth character is refused, so the last
    // element of narrow stays the terminating zero.
    if (!ascii || n == kLongest) return -1;
    narrow[n] = char(c);
  }
  return GetSpeakerIndex(narrow);
}

uint32_t GetSpeakerTextColor(int speaker) { return SaveWordOfPosition(kSaveColours, speaker); }

int IsSpeakerVoiceOn(int speaker) { return SaveWordOfPosition(kSaveSpeakerVoiceSwitches, speaker) != 0; }
