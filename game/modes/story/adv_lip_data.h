// Voice and lip file names of story messages, and the lip files of an adventure scene's
// voice pack: one byte per frame of a voice, 1 where the speaker's mouth (re)starts moving.
// A lip pack is read in place (its buffer must outlive it); a file whose frame count does
// not fit its entry is refused and its name finds nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr uint32_t kVoiceNameBytes = 64;
constexpr uint32_t kVoiceKeyCharacters = 28;
constexpr uint32_t kLipHeaderBytes = 16;

// Variant 0 keeps the key's case, 1 lowers and 2 raises ASCII letters; line k > 0 adds "_C"
// (variant 2: "_c") and the digit k. The voice file ends in ".wav", the lip file in ".lip".
void MakeVoiceFileName(char (&name)[kVoiceNameBytes], const char* key, uint32_t variant, uint32_t line);
void MakeLipFileName(char (&name)[kVoiceNameBytes], const char* key, uint32_t variant, uint32_t line);

struct StoryLipData {
  const uint8_t* data = nullptr;
  const uint8_t* header = nullptr;
  const uint8_t* frames = nullptr;
  uint32_t frameCount = 0;
};

class StoryLipPack {
 public:
  // Registers every lip file of the packed archive; answers the files taken.
  uint32_t Load(const void* pack, size_t size);
  void Free();
  // -1 for a null or unknown name.
  int32_t Find(const char* name) const;
  const StoryLipData* Get(int32_t index) const;
  // The byte of frame n, 0 past the file's end or for an index it does not hold.
  uint8_t FrameByte(int32_t index, uint32_t frame) const;

 private:
  std::vector<StoryLipData> records_;
  std::vector<std::pair<std::string, int32_t>> names_;  // sorted by name
};
