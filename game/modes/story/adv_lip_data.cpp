/*
 * Builds the file names of message voices and lip data, and indexes a lip pack by file name. Load
 * gives each archive file a record at its archive position and lists the accepted ones by name.
 * Find turns a name into that position, which Get and FrameByte then take as their index.
 */
#include "game/modes/story/adv_lip_data.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/core/byte_view.h"
#include "engine/core/fatal_error.h"
#include "engine/core/mem_string.h"
#include "engine/core/pac_archive.h"

namespace {

constexpr uint32_t kFrameCountAt = 8;

void MakeName(char (&name)[kVoiceNameBytes], const char* key, uint32_t variant, uint32_t line, const char* ext) {
  char base[kVoiceKeyCharacters + 1] = {};
  for (uint32_t i = 0; key && key[i] && i < kVoiceKeyCharacters; ++i) {
    char c = key[i];
    if (variant == 1 && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (variant == 2 && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    base[i] = c;
  }
  if (line == 0) {
    VX_StrJoin(name, sizeof name, {base, ext});
    return;
  }
  // A line whose digit is a zero character ends the name there.
  const char digit[2] = {char('0' + line), 0};
  VX_StrJoin(name, sizeof name, {base, variant == 2 ? "_c" : "_C", digit, digit[0] ? ext : ""});
}

}  // namespace

void MakeVoiceFileName(char (&name)[kVoiceNameBytes], const char* key, uint32_t variant, uint32_t line) {
  MakeName(name, key, variant, line, ".wav");
}

void MakeLipFileName(char (&name)[kVoiceNameBytes], const char* key, uint32_t variant, uint32_t line) {
  MakeName(name, key, variant, line, ".lip");
}

uint32_t StoryLipPack::Load(const void* pack, size_t size) {
  Free();
  VX_PacArchive archive(pack, size);
  // One record per archive file, taken or not, keeps the record index equal to the archive
  // position. A refused file leaves its record's data null, which Get checks.
  records_.resize(archive.GetCount());
  for (uint32_t k = 0; k < archive.GetCount(); ++k) {
    const VX_ByteView file(archive.GetData(k), archive.GetSize(k));
    const char* name = archive.GetName(k);
    if (!name) continue;
    const uint64_t frames = file.Has(kFrameCountAt, 4) ? file.U32(kFrameCountAt) : 0;
    // The sum is made in 64 bits: a frame count of 0xFFFFFFFF plus 16 would wrap to 15 in 32 bits
    // and pass the test.
    if (!file.Has(0, kLipHeaderBytes) || uint64_t(kLipHeaderBytes) + frames > archive.GetSize(k)) {
      VX_LogError("Story: lip file \"%s\" refused: %llu frames do not fit its %u bytes", name,
                  static_cast<unsigned long long>(frames), archive.GetSize(k));
      continue;
    }
    StoryLipData& r = records_[k];
    r.data = r.header = archive.GetData(k);
    r.frames = r.data + kLipHeaderBytes;
    r.frameCount = uint32_t(frames);
    names_.emplace_back(name, int32_t(k));
  }
  // Find's binary search needs this order. Equal names sort by index, so the file that comes first
  // in the archive is the one found.
  std::sort(names_.begin(), names_.end());
  return uint32_t(names_.size());
}

void StoryLipPack::Free() {
  records_.clear();
  names_.clear();
}

int32_t StoryLipPack::Find(const char* name) const {
  if (!name) return -1;
  const std::string_view wanted(name);
  auto at = std::lower_bound(names_.begin(), names_.end(), wanted,
                             [](const std::pair<std::string, int32_t>& e, std::string_view n) { return e.first < n; });
  return at != names_.end() && at->first == wanted ? at->second : -1;
}

const StoryLipData* StoryLipPack::Get(int32_t index) const {
  if (index < 0 || size_t(index) >= records_.size() || !records_[size_t(index)].data) return nullptr;
  return &records_[size_t(index)];
}

uint8_t StoryLipPack::FrameByte(int32_t index, uint32_t frame) const {
  const StoryLipData* r = Get(index);
  return r && frame < r->frameCount ? r->frames[frame] : 0;
}
