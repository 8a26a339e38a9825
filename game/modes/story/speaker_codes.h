// Who speaks a story message: a speaker index is a position in the 45-code table (roster
// fighters by their file codes, the story's own characters, crowd, narration, "other").
// Each speaker's text colour and voice switch live in the save data.
#pragma once
#include <cstdint>

constexpr int kSpeakerCodeCount = 45;
// The speaker of a message that names none.
constexpr int kSpeakerOther = 40;

extern const char* const SpeakerCodeTable[kSpeakerCodeCount];

// The first exact match, else -1.
int GetSpeakerIndex(const char* code);
// The speaker of a message: its code's index, or kSpeakerOther for a code not in the table.
int GetSpeakerIndexOrOther(const char* code);
// The same as GetSpeakerIndex for a UTF-16 code of fewer than 16 ASCII letters and digits; anything else -1.
int GetSpeakerIndexW(const char16_t* code);
// 0x00RRGGBB.
uint32_t GetSpeakerTextColor(int speaker);
int IsSpeakerVoiceOn(int speaker);
