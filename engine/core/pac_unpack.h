// Compressed packs: a pack that begins with "DFASFPAC" holds the unpacked size, the packed
// size and a zlib stream of a whole archive. Unpacking checks both sizes against the data
// and the stream's result against the unpacked size; a damaged pack is refused (answer 0,
// a logged reason, the file-error word set to "broken") and left as it was.
#pragma once
#include <cstdint>

constexpr uint32_t kPackedHeaderSize = 16;

// Replaces preloaded-file slot n's compressed pack by its archive; answers 1, or 0 when
// the slot holds no compressed pack or the pack is damaged.
int GAME_UnpackFileSlot(uint32_t n);
// Unpacks a compressed pack in place in a buffer of `capacity` bytes; answers 0 when the
// buffer holds no compressed pack, the archive would not fit or the pack is damaged.
int GAME_UnpackPacked(void* buffer, uint32_t capacity);
// 1 when the bytes begin with the compressed-pack magic.
int GAME_IsPacked(const void* data, uint32_t size);
