/*
 * Checks reading, unscrambling, unpacking and copying of FPAC archives, and the refusal of damaged
 * ones. Some inputs come from the kit writer and others are built byte by byte, so a mistake
 * shared by writer and reader would still show. A compressed pack goes into a file slot and is
 * replaced there by its archive. The slot tests share one table and one error code, which the
 * fixture resets after each test. CopyWithout is used in two calls, first to learn the size and
 * then to write.
 */
#include "tools/kit/pac.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/pac_scramble.h"
#include "engine/core/pac_unpack.h"
#include "engine/core/test/temp_folder.h"

namespace {

using kit::Bytes;

// A short entry, one longer than 32 bytes, and one with neither name nor data, so ordinary and
// empty entries are read together.
std::vector<kit::PacEntry> ThreeEntries() {
  return {{"first", Pattern(5, 1)}, {"second.bin", Pattern(33, 2)}, {"", Pattern(0)}};
}

// Overwrites four bytes that must already exist, in the machine's own byte order; it does not grow
// the vector.
void PutU32(Bytes& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

TEST(PacArchive, EntryTableFollowsTheStrideOfEachNameLength) {
  struct Case {
    // An entry is its name plus three 4-byte words, and the stride is the next multiple of 16
    // strictly above that sum. Length 3 gives 15 and so 16, but length 4 gives exactly 16 and
    // still moves up to 32. Likewise 20 gives 32 and moves up to 48.
    uint32_t nameLength;
    uint32_t stride;
  } cases[] = {{11, 32}, {4, 32}, {3, 16}, {20, 48}, {32, 48}, {36, 64}};
  for (const Case& c : cases) {
    std::vector<kit::PacEntry> entries = {{"a", Pattern(7, 1)}, {"bc", Pattern(16, 2)}, {"d", Pattern(1, 3)}};
    Bytes bytes = kit::WritePac(entries, {c.nameLength, true});
    VX_PacArchive pac(bytes.data(), bytes.size());
    ASSERT_EQ(pac.GetCount(), 3u) << c.nameLength;
    EXPECT_EQ(pac.GetEntryStride(), c.stride) << c.nameLength;
    for (uint32_t i = 0; i < 3; ++i) {
      // The table starts right after the 32-byte header, and the name is the first field of an
      // entry.
      EXPECT_EQ(reinterpret_cast<const uint8_t*>(pac.GetName(i)) - bytes.data(), 32 + i * c.stride);
      EXPECT_STREQ(pac.GetName(i), entries[i].name.c_str());
      ASSERT_EQ(pac.GetSize(i), entries[i].data.size());
      EXPECT_EQ(std::memcmp(pac.GetData(i), entries[i].data.data(), entries[i].data.size()), 0);
    }
  }
}

TEST(PacArchive, LookupsTellAMissingNameFromEntryZero) {
  Bytes bytes = kit::WritePac(ThreeEntries());
  VX_PacArchive pac(bytes.data(), bytes.size());
  EXPECT_EQ(pac.GetData(3), nullptr);
  EXPECT_EQ(pac.GetSize(3), 0u);
  EXPECT_EQ(pac.GetName(3), nullptr);
  EXPECT_EQ(pac.FindIndex("first"), 0u);
  // FindIndex answers 0 for a missing name as well, so a caller that must know whether the name
  // exists needs Find.
  EXPECT_EQ(pac.FindIndex("missing"), 0u);
  EXPECT_EQ(pac.Find("first"), 0);
  EXPECT_EQ(pac.Find("second.bin"), 1);
  EXPECT_EQ(pac.Find("missing"), -1);

  Bytes nameless = kit::WritePac(ThreeEntries(), {16, false});
  VX_PacArchive plain(nameless.data(), nameless.size());
  ASSERT_EQ(plain.GetCount(), 3u);
  // Without names an archive can still be read by index, but a lookup by name finds nothing.
  EXPECT_EQ(plain.GetName(0), nullptr);
  EXPECT_EQ(plain.Find("first"), -1);
  EXPECT_EQ(plain.GetSize(1), 33u);
}

TEST(PacArchive, RefusesArchivesThatPointOutsideTheirData) {
  const Bytes good = kit::WritePac(ThreeEntries());
  // Byte 20 is the low byte of the name length, which is enough here because the length is below
  // 256.
  const uint32_t stride = VX_PacArchive::StrideFor(good[20]);
  // Three words follow the name: reserved at +0, data offset at +4 and data size at +8. The damage
  // functions below count from this position.
  const size_t entry1 = 32 + stride + good[20];  // entry 1's reserved word
  // Each case spoils one field of a good archive. Some values are chosen to wrap in 32 bits:
  // 0x10000000 entries of 16 bytes or more make a multiple of 2^32, which would look like a table
  // of size 0. A name length of 0xFFFFFFF0 wraps the stride to 0 in the same way.
  struct Case {
    const char* what;
    void (*damage)(Bytes&, size_t);
  } cases[] = {
      {"short header", [](Bytes& b, size_t) { b.resize(31); }},
      {"magic", [](Bytes& b, size_t) { b[0] = 'X'; }},
      {"count", [](Bytes& b, size_t) { PutU32(b, 12, 0x10000000); }},
      {"name length", [](Bytes& b, size_t) { PutU32(b, 20, 0xFFFFFFF0); }},
      {"data base", [](Bytes& b, size_t) { PutU32(b, 4, static_cast<uint32_t>(b.size()) + 1); }},
      {"data offset", [](Bytes& b, size_t at) { PutU32(b, at + 4, 0xFFFFFFF0); }},
      {"data size", [](Bytes& b, size_t at) { PutU32(b, at + 8, static_cast<uint32_t>(b.size())); }},
      {"unterminated name", [](Bytes& b, size_t) { std::memset(b.data() + 32, 'n', b[20]); }},
      {"cut data", [](Bytes& b, size_t) { b.resize(b.size() - 20); }},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    c.damage(bytes, entry1);
    VX_PacArchive pac;
    EXPECT_EQ(pac.Open(bytes.data(), bytes.size()), 0) << c.what;
    // A refused archive must behave like an empty one, so a caller that ignores the result of Open
    // still gets no pointer.
    EXPECT_EQ(pac.GetCount(), 0u) << c.what;
    EXPECT_EQ(pac.GetData(0), nullptr) << c.what;
  }
  VX_PacArchive empty;
  EXPECT_EQ(empty.Open(nullptr, 100), 0);
}

TEST(PacScramble, UnscramblingRestoresEverySize) {
  // The sizes cover whole 4-byte words as well as tails of one, two and three bytes, and no data
  // at all.
  for (uint32_t size : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 13u, 1001u}) {
    Bytes plain = Pattern(size, size);
    Bytes scrambled = kit::ScramblePac(plain, "data\\Chr\\ab_col.pac");
    // Empty data cannot change, and a few short bytes could match by chance, so a difference is
    // required from one full word up.
    if (size >= 4) {
      EXPECT_NE(scrambled, plain) << size;
    }
    Bytes restored(size);
    // The seed comes from a bare upper-case name while the scrambling used a path in mixed case:
    // neither folder nor case may matter.
    VX_PacUnscramble(restored.data(), scrambled.data(), size, VX_PacNameSeed("AB_COL.PAC"));
    EXPECT_EQ(restored, plain) << size;
    VX_PacUnscrambleInPlace(scrambled.data(), size, VX_PacNameSeed("ab_col.pac"));
    EXPECT_EQ(scrambled, plain) << size;
  }
}

TEST(PacScramble, SeedsComeFromTheBaseNameAndNamesFromTheirEnding) {
  EXPECT_EQ(VX_PacNameSeed("data/x/Ab.pac"), VX_PacNameSeed("AB.PAC"));
  EXPECT_NE(VX_PacNameSeed("ab.pac"), VX_PacNameSeed("ac.pac"));
  // Nothing follows the separator, so the base name is empty and the seed is 0.
  EXPECT_EQ(VX_PacNameSeed("dir\\"), 0u);
  // The last three letters decide, in either case, with at least one character before them. That
  // is why xpac counts without a full stop and pac alone does not.
  struct Case {
    const char* name;
    int scrambled;
  } cases[] = {{"a.pac", 1}, {"B.PAC", 1}, {"x.PaC", 1}, {"xpac", 1}, {"pac", 0}, {"a.pak", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(VX_PacIsScrambledName(c.name), c.scrambled) << c.name;
}

// Gives each test slot 200 of the shared table. Freeing it and clearing the queue's error code
// afterwards keeps one test's buffer capacity or failure from reaching the next.
class PackedSlot : public ::testing::Test {
 protected:
  void TearDown() override {
    GAME_GetFileSlotTable()->Free(kSlot);
    VX_FileRequestQueue::Get()->ErrorCode = 0;
  }
  // Store sets the size and zeroes the buffer before the bytes are copied in. A capacity of 0
  // means the exact size of the bytes; a given one must not be smaller than that.
  void Fill(const Bytes& bytes, uint32_t capacity = 0) {
    GAME_CFileSlotTable* table = GAME_GetFileSlotTable();
    ASSERT_EQ(table->Store(kSlot, capacity ? capacity : static_cast<uint32_t>(bytes.size())), 1);
    std::memcpy(table->GetBuffer(kSlot), bytes.data(), bytes.size());
  }
  // Takes the length from the slot, so a comparison with the result also checks the size the slot
  // reports.
  Bytes SlotBytes() const {
    const GAME_CFileSlotTable* table = GAME_GetFileSlotTable();
    return Bytes(table->GetBuffer(kSlot), table->GetBuffer(kSlot) + table->GetSize(kSlot));
  }
  static constexpr uint32_t kSlot = 200;
};

TEST_F(PackedSlot, ACompressedPackIsReplacedByItsArchive) {
  Bytes archive = kit::WritePac(ThreeEntries());
  Fill(kit::WriteCompressedPac(archive));
  EXPECT_EQ(GAME_UnpackFileSlot(kSlot), 1);
  EXPECT_EQ(SlotBytes(), archive);
  // The result is 0 both for nothing to do and for a broken pack. The error code tells them apart:
  // it stays 0 through these calls.
  EXPECT_EQ(GAME_UnpackFileSlot(kSlot), 0);  // already an archive
  EXPECT_EQ(SlotBytes(), archive);
  EXPECT_EQ(GAME_UnpackFileSlot(300), 0);
  EXPECT_EQ(GAME_UnpackFileSlot(kSlot + 1), 0);  // empty
  EXPECT_EQ(VX_FileRequestQueue::Get()->ErrorCode, 0u);
}

TEST_F(PackedSlot, ADamagedPackIsRefusedAndLeftAsItWas) {
  const Bytes archive = kit::WritePac(ThreeEntries());
  const Bytes good = kit::WriteCompressedPac(archive);
  // A pack has an 8-byte magic, the unpacked size at 8, the packed size at 12 and the stream from
  // 16. Setting the packed size to the whole length therefore claims 16 bytes too many. Bytes 8
  // and 9 are enough to read the unpacked size because this archive is under 64 KB.
  struct Case {
    const char* what;
    void (*damage)(Bytes&);
  } cases[] = {
      {"short header", [](Bytes& b) { b.resize(12); }},
      {"packed size past the end", [](Bytes& b) { PutU32(b, 12, static_cast<uint32_t>(b.size())); }},
      {"absurd unpacked size", [](Bytes& b) { PutU32(b, 8, 0xFFFFFFF0); }},
      {"unpacked size too large", [](Bytes& b) { PutU32(b, 8, b[8] + 256 * b[9] + 1); }},
      {"unpacked size too small", [](Bytes& b) { PutU32(b, 8, b[8] + 256 * b[9] - 1); }},
      {"zero unpacked size", [](Bytes& b) { PutU32(b, 8, 0); }},
      {"broken stream",
       [](Bytes& b) {
         b[b.size() / 2] ^= 0x55;
         b[b.size() / 2 + 1] ^= 0x55;
       }},
      {"cut stream", [](Bytes& b) { PutU32(b, 12, static_cast<uint32_t>(b.size()) - 16 - 5); }},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    c.damage(bytes);
    Fill(bytes);
    // The pointer is kept as well as the bytes, so a refusal that swapped in an equal buffer would
    // also be caught.
    const uint8_t* before = GAME_GetFileSlotTable()->GetBuffer(kSlot);
    // Cleared for each case, or the code left by one case would satisfy the check of the next.
    VX_FileRequestQueue::Get()->ErrorCode = 0;
    EXPECT_EQ(GAME_UnpackFileSlot(kSlot), 0) << c.what;
    EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(kSlot), before) << c.what;
    EXPECT_EQ(SlotBytes(), bytes) << c.what;
    EXPECT_EQ(VX_FileRequestQueue::Get()->ErrorCode, VX_FileRequest::kBrokenError) << c.what;
  }
}

TEST_F(PackedSlot, ASlotThatHeldTheArchiveUnpacksTheNextOpenInItsOwnBuffer) {
  const Bytes archive = kit::WritePac(ThreeEntries());
  const Bytes packed = kit::WriteCompressedPac(archive);
  Fill(packed);
  ASSERT_EQ(GAME_UnpackFileSlot(kSlot), 1);
  // This buffer has grown to hold the archive, so its capacity is enough both for the pack and for
  // unpacking it again.
  const uint8_t* held = GAME_GetFileSlotTable()->GetBuffer(kSlot);
  Fill(packed);  // the pack opened again: the slot keeps its buffer
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(kSlot), held);
  EXPECT_EQ(GAME_UnpackFileSlot(kSlot), 1);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(kSlot), held);
  EXPECT_EQ(SlotBytes(), archive);

  Bytes damaged = packed;
  // The damage lies three bytes from the end, so it shows only after most of the pack has been
  // unpacked. The slot must still end up with the damaged pack as it was loaded.
  damaged[packed.size() - 3] ^= 0xFF;
  Fill(damaged);
  EXPECT_EQ(GAME_UnpackFileSlot(kSlot), 0);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(kSlot), held);
  EXPECT_EQ(SlotBytes(), damaged);
}

TEST_F(PackedSlot, UnpackingInPlaceNeedsRoomAndRestoresADamagedPack) {
  const Bytes archive = kit::WritePac(ThreeEntries());
  const Bytes packed = kit::WriteCompressedPac(archive);
  Bytes buffer = packed;
  // Room for exactly the unpacked archive is enough; the second part takes one byte away and
  // expects a refusal that changes nothing.
  buffer.resize(archive.size());
  EXPECT_EQ(GAME_UnpackPacked(buffer.data(), static_cast<uint32_t>(archive.size())), 1);
  EXPECT_EQ(buffer, archive);

  buffer = packed;
  buffer.resize(archive.size() - 1);
  Bytes before = buffer;
  EXPECT_EQ(GAME_UnpackPacked(buffer.data(), static_cast<uint32_t>(buffer.size())), 0);
  EXPECT_EQ(buffer, before);

  // The buffer's room past the pack is scratch; the pack itself comes back.
  Bytes damaged = packed;
  damaged[packed.size() - 3] ^= 0xFF;
  buffer = damaged;
  buffer.resize(archive.size());
  EXPECT_EQ(GAME_UnpackPacked(buffer.data(), static_cast<uint32_t>(buffer.size())), 0);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + damaged.size()), damaged);
}

}  // namespace

namespace {

// Writes the low byte first by shifting, so the hand-written data does not depend on the machine's
// byte order.
void AppendU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// An archive written byte by byte: name length 4 (stride 32), two entries "ab" (3 bytes)
// and "c" (2 bytes), the data area at 96.
Bytes HandWrittenArchive() {
  Bytes b = {'F', 'P', 'A', 'C'};
  AppendU32(b, 96);  // data base
  AppendU32(b, 0);
  AppendU32(b, 2);  // entries
  AppendU32(b, 0);  // flags: named
  AppendU32(b, 4);  // name length
  AppendU32(b, 0);
  AppendU32(b, 0);
  b.insert(b.end(), {'a', 'b', 0, 0});
  AppendU32(b, 0);
  AppendU32(b, 0);  // data offset
  AppendU32(b, 3);  // data size
  // Name and words fill 16 bytes but the stride is 32, so zeros fill up to 64, where entry 1
  // begins.
  b.resize(64, 0);
  b.insert(b.end(), {'c', 0, 0, 0});
  AppendU32(b, 0);
  AppendU32(b, 4);
  AppendU32(b, 2);
  b.resize(96, 0);
  // Offsets count from the data base: entry 1 has offset 4 and so starts at 100. The zero after
  // xyz is padding that belongs to no entry.
  b.insert(b.end(), {'x', 'y', 'z', 0, 'p', 'q'});
  return b;
}

TEST(PacArchive, HandWrittenArchiveReadsInPlace) {
  const Bytes b = HandWrittenArchive();
  VX_PacArchive pac(b.data(), b.size());
  ASSERT_EQ(pac.GetCount(), 2u);
  EXPECT_EQ(pac.GetEntryStride(), 32u);
  // The reader hands out pointers into the caller's bytes instead of copies, so those bytes must
  // outlive the archive object.
  EXPECT_EQ(pac.GetEntries(), b.data() + 32);
  EXPECT_STREQ(pac.GetName(1), "c");
  EXPECT_EQ(pac.GetData(0), b.data() + 96);
  EXPECT_EQ(pac.GetData(1), b.data() + 100);
  EXPECT_EQ(pac.GetSize(1), 2u);
  EXPECT_EQ(pac.GetData(2), nullptr);
  EXPECT_EQ(pac.GetSize(2), 0u);
  EXPECT_EQ(pac.FindIndex("c"), 1u);
  EXPECT_EQ(pac.FindIndex("ab"), 0u);
  // The longer name abc must not match ab; the 0 here means missing, as the -1 from Find confirms.
  EXPECT_EQ(pac.FindIndex("abc"), 0u);
  EXPECT_EQ(pac.Find("abc"), -1);
  Bytes nameless = b;
  // Byte 16 is the flags word, and the value 2 turns names off while sizes stay readable.
  nameless[16] = 2;
  VX_PacArchive unnamed(nameless.data(), nameless.size());
  EXPECT_EQ(unnamed.GetName(0), nullptr);
  EXPECT_EQ(unnamed.GetSize(0), 3u);
  // Entry 1 covers bytes 100 and 101. With 101 bytes left it runs over by one, and the whole
  // archive is refused, not just that entry.
  Bytes cut(b.begin(), b.end() - 1);  // entry 1's data runs past the end
  EXPECT_EQ(VX_PacArchive(cut.data(), cut.size()).GetCount(), 0u);
}

// A compressed pack written by hand around the archive above: a zlib stream of one stored
// (uncompressed) deflate block and its Adler-32 check.
TEST_F(PackedSlot, HandWrittenCompressedPackUnpacksIntoItsSlot) {
  const Bytes archive = HandWrittenArchive();
  Bytes stream = {0x78, 0x01, 0x01};  // zlib header, final stored block
  const uint16_t length = uint16_t(archive.size());
  // A stored block gives its length and then the inverted length, low byte first: 102 bytes are
  // written as 66 00 99 FF.
  stream.insert(stream.end(), {uint8_t(length), uint8_t(length >> 8), uint8_t(~length), uint8_t(~length >> 8)});
  stream.insert(stream.end(), archive.begin(), archive.end());
  // Adler-32 keeps a sum of the bytes, starting at 1, and a sum of those sums. After F (70) both
  // are 71; after P (80) they are 151 and 222.
  uint32_t a = 1, s = 0;
  for (uint8_t c : archive) {
    a = (a + c) % 65521;
    s = (s + a) % 65521;
  }
  const uint32_t adler = s << 16 | a;
  // The check is stored high byte first, as zlib requires, unlike the pack's own sizes.
  stream.insert(stream.end(), {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)});
  Bytes pack = {'D', 'F', 'A', 'S', 'F', 'P', 'A', 'C'};
  AppendU32(pack, uint32_t(archive.size()));
  AppendU32(pack, uint32_t(stream.size()));
  pack.insert(pack.end(), stream.begin(), stream.end());

  Fill(pack);
  ASSERT_EQ(GAME_UnpackFileSlot(kSlot), 1);
  EXPECT_EQ(SlotBytes(), archive);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetSize(kSlot), archive.size());
}

// The reference generator seeded with 5489 opens with 0xD091BB5C and 0x22AE9EF6: each plain
// word is the previous plain word (the chain start first) XOR the stored word XOR the key.
TEST(PacScramble, HandWrittenWordsUnscrambleByTheChain) {
  const uint32_t plain0 = 0x43415046;  // "FPAC"
  // XOR undoes itself, so building the stored word from the same three values makes unscrambling
  // return plain0.
  const uint32_t stored0 = plain0 ^ kPacChainStart ^ 0xD091BB5Cu;
  // A tail byte uses the low bytes of the previous plain word and of the next key: 0x78 ^ 0x46 ^
  // 0xF6 is 0xC8. A fifth byte is thus enough to show that the chain moves on.
  const uint8_t stored1 = uint8_t('x' ^ plain0 ^ 0x22AE9EF6u);
  Bytes data;
  AppendU32(data, stored0);
  data.push_back(stored1);
  VX_PacUnscrambleInPlace(data.data(), 5, 5489);
  EXPECT_EQ(data, (Bytes{'F', 'P', 'A', 'C', 'x'}));
}

}  // namespace

namespace {

// Opens the copy of `archive` without `dropped`, written into a buffer of exactly its size.
Bytes CopyWithout(const Bytes& archive, std::span<const uint32_t> dropped) {
  uint32_t size = 0;
  // Both calls answer null on success and a message on refusal, the reverse of the 0 and 1 used by
  // Open.
  EXPECT_EQ(VX_PacArchive::SizeWithout(archive.data(), archive.size(), dropped, &size), nullptr);
  Bytes copy(size, 0xAA);  // padding the copy leaves must come out zero
  EXPECT_EQ(VX_PacArchive::CopyWithout(archive.data(), archive.size(), dropped, copy.data(), size), nullptr);
  return copy;
}

TEST(PacCopyWithout, KeepsTheOtherEntriesNamesAndBytes) {
  const std::vector<kit::PacEntry> entries = {{"hip", Pattern(37, 1)},     {"dds", Pattern(16, 2)},
                                              {"fonts", Pattern(300, 3)},  {"backgrounds", Pattern(1000, 4)},
                                              {"empty", Pattern(0)},       {"script", Pattern(5, 6)}};
  const Bytes archive = kit::WritePac(entries);
  // Nothing, two neighbours, the first, the last, one index given twice, and everything. A
  // repeated index must have the same effect as a single one.
  const std::vector<std::vector<uint32_t>> droppedSets = {{}, {2, 3}, {0}, {5}, {3, 3}, {0, 1, 2, 3, 4, 5}};
  for (const std::vector<uint32_t>& dropped : droppedSets) {
    const std::string what = ::testing::PrintToString(dropped);
    const Bytes copy = CopyWithout(archive, dropped);
    VX_PacArchive pac;
    ASSERT_EQ(pac.Open(copy.data(), copy.size()), 1) << what;
    // Dropping an entry empties it but keeps its row, so the indices of the other entries stay
    // valid.
    ASSERT_EQ(pac.GetCount(), entries.size()) << what;
    EXPECT_EQ(Bytes(copy.begin(), copy.begin() + 32), Bytes(archive.begin(), archive.begin() + 32)) << what;
    // Starts at the end of the entry table and then follows the end of the last kept entry.
    // Whatever lies between it and the next entry is padding and must be zero.
    uint64_t end = pac.GetEntries() + entries.size() * pac.GetEntryStride() - copy.data();
    for (uint32_t i = 0; i < entries.size(); ++i) {
      EXPECT_STREQ(pac.GetName(i), entries[i].name.c_str()) << what << " entry " << i;
      if (std::find(dropped.begin(), dropped.end(), i) != dropped.end()) {
        EXPECT_EQ(pac.GetSize(i), 0u) << what << " entry " << i;
        continue;
      }
      const uint64_t at = pac.GetData(i) - copy.data();
      // Kept data is aligned to 16 bytes counted from the start of the copy, not from the data
      // base.
      EXPECT_EQ(at % 16, 0u) << what << " entry " << i;
      ASSERT_EQ(Bytes(pac.GetData(i), pac.GetData(i) + pac.GetSize(i)), entries[i].data) << what << " entry " << i;
      EXPECT_TRUE(std::all_of(copy.begin() + end, copy.begin() + at, [](uint8_t b) { return b == 0; })) << what << " entry " << i;
      end = at + pac.GetSize(i);
    }
    EXPECT_EQ(copy.size(), end) << what << ": the copy ends with its last kept entry";
  }
  // Set 1 drops the entries of 300 and 1000 bytes, so the copy must be shorter by at least their
  // sum.
  EXPECT_LE(CopyWithout(archive, droppedSets[1]).size() + 300 + 1000, archive.size());
}

void AppendEntry(Bytes& b, const char* name, uint32_t reserved, uint32_t offset, uint32_t size) {
  // The length stops at 4, so a name may fill its field with no closing zero, as abcd does below.
  const size_t length = strnlen(name, 4);
  for (size_t k = 0; k < 4; ++k) b.push_back(k < length ? uint8_t(name[k]) : 0);
  AppendU32(b, reserved);
  AppendU32(b, offset);
  AppendU32(b, size);
  b.resize(b.size() + 16, 0);  // name length 4: a stride of 32
}

// Written from the format table: three entries, name length 4, the data area at 130 (not a
// multiple of 16) holding the entries' data out of order, reserved words set.
Bytes HandWrittenArchiveToCopy(uint32_t flags, const char* firstName) {
  Bytes b = {'F', 'P', 'A', 'C'};
  AppendU32(b, 130);  // data base
  AppendU32(b, 0xDEADBEEF);
  AppendU32(b, 3);
  AppendU32(b, flags);
  AppendU32(b, 4);
  AppendU32(b, 0x11111111);
  AppendU32(b, 0x22222222);
  // The data lies in the order big, z, first, at offsets 0, 5 and 9, so a copy that assumed table
  // order would pick up the wrong bytes.
  AppendEntry(b, firstName, 0x33333333, 9, 3);
  AppendEntry(b, "big", 0, 0, 5);
  AppendEntry(b, "z", 0x44444444, 5, 4);
  // Header and table take 32 + 3 x 32 = 128 bytes, which leaves two filler bytes before the data
  // base at 130.
  b.resize(130, 0xEE);
  b.insert(b.end(), {'B', 'B', 'B', 'B', 'B', 'z', 'z', 'z', 'z', 'a', 'a', 'a'});
  return b;
}

TEST(PacCopyWithout, HandWrittenArchivesNamedAndUnnamed) {
  struct Case {
    const char* what;
    uint32_t flags;
    char firstName[5];
  } cases[] = {{"named", 0, "ab"}, {"unnamed, name bytes unterminated", VX_PacArchive::kFlagNoNames, "abcd"}};
  for (const Case& c : cases) {
    const Bytes archive = HandWrittenArchiveToCopy(c.flags, c.firstName);
    ASSERT_EQ(VX_PacArchive(archive.data(), archive.size()).GetCount(), 3u) << c.what;
    const uint32_t dropped[] = {1};
    // The prefix as it was but for the entry words; entry 0 at 144 (offset 14), entry 2 at
    // 160 (offset 30), zeros between.
    Bytes expected(archive.begin(), archive.begin() + 130);
    // Offsets are relative to the base of 130 while alignment counts from the start of the copy:
    // the first multiple of 16 is 144, hence 14. Entry 0 ends at 147, so entry 2 goes to 160,
    // hence 30. Reserved words and filler bytes stay as they were.
    PutU32(expected, 32 + 8, 14);
    // The dropped entry has both its offset and its size set to 0.
    PutU32(expected, 64 + 8, 0);
    PutU32(expected, 64 + 12, 0);
    PutU32(expected, 96 + 8, 30);
    expected.resize(144, 0);
    expected.insert(expected.end(), {'a', 'a', 'a'});
    expected.resize(160, 0);
    expected.insert(expected.end(), {'z', 'z', 'z', 'z'});
    EXPECT_EQ(CopyWithout(archive, dropped), expected) << c.what;
  }
}

TEST(PacCopyWithout, RefusesBadArchivesAndIndicesWithoutWriting) {
  const Bytes good = kit::WritePac(ThreeEntries());
  const uint32_t stride = VX_PacArchive::StrideFor(good[20]);
  const size_t entry1 = 32 + stride + good[20];  // entry 1's reserved word
  // Cases with capacity 0 must already fail in SizeWithout. The last case is a good archive whose
  // output buffer is too small, so only CopyWithout can refuse it.
  struct Case {
    const char* what;
    void (*damage)(Bytes&, size_t);
    std::vector<uint32_t> dropped;
    int64_t capacity;  // added to the copy's size, or 0 for a 1024-byte buffer
  } cases[] = {
      {"short header", [](Bytes& b, size_t) { b.resize(31); }, {}, 0},
      {"cut data", [](Bytes& b, size_t) { b.resize(b.size() - 20); }, {}, 0},
      {"cut table", [](Bytes& b, size_t) { b.resize(32 + 20); }, {}, 0},
      {"count past the end", [](Bytes& b, size_t) { PutU32(b, 12, 0x10000000); }, {}, 0},
      {"count one past the end",
       [](Bytes& b, size_t) { PutU32(b, 12, uint32_t((b.size() - 32) / VX_PacArchive::StrideFor(b[20]) + 1)); },
       {},
       0},
      {"data base past the end", [](Bytes& b, size_t) { PutU32(b, 4, static_cast<uint32_t>(b.size()) + 1); }, {}, 0},
      {"data base inside the table", [](Bytes& b, size_t) { PutU32(b, 4, 40); }, {}, 0},
      {"data offset past the end", [](Bytes& b, size_t at) { PutU32(b, at + 4, 0xFFFFFFF0); }, {}, 0},
      {"data size past the end", [](Bytes& b, size_t at) { PutU32(b, at + 8, static_cast<uint32_t>(b.size())); }, {}, 0},
      {"dropped index at the count", [](Bytes&, size_t) {}, {0, 3}, 0},
      {"buffer one byte short", [](Bytes&, size_t) {}, {1}, -1},
  };
  for (const Case& c : cases) {
    Bytes damaged = good;
    c.damage(damaged, entry1);
    // Exactly sized, so a read past the end is caught by the address sanitizer.
    const std::vector<uint8_t> bytes(damaged.begin(), damaged.end());
    // Starts at 1 so that the 0 expected after a refusal is known to have been written by the
    // call.
    uint32_t size = 1;
    const char* sized = VX_PacArchive::SizeWithout(bytes.data(), bytes.size(), c.dropped, &size);
    size_t capacity = 1024;
    if (c.capacity) {
      ASSERT_EQ(sized, nullptr) << c.what;
      capacity = size + c.capacity;
    } else {
      EXPECT_NE(sized, nullptr) << c.what;
      EXPECT_EQ(size, 0u) << c.what;
    }
    // The buffer is larger than the capacity passed in the last case, so a write past that
    // capacity would also disturb the 0xAA fill.
    Bytes out(1024, 0xAA);
    const char* refusal = VX_PacArchive::CopyWithout(bytes.data(), bytes.size(), c.dropped, out.data(), capacity);
    ASSERT_NE(refusal, nullptr) << c.what;
    EXPECT_GT(std::strlen(refusal), 0u) << c.what;
    EXPECT_EQ(out, Bytes(1024, 0xAA)) << c.what << ": a refused copy writes nothing";
  }
  EXPECT_NE(VX_PacArchive::CopyWithout(good.data(), good.size(), {}, nullptr, 1024), nullptr);
  uint32_t size = 1;
  EXPECT_NE(VX_PacArchive::SizeWithout(nullptr, 100, {}, &size), nullptr);
}

// Entries that share one blob can make a copy larger than 4 GB, which no 32-bit size or
// offset holds.
TEST(PacCopyWithout, RefusesACopyPast4GB) {
  // 2^14 entries of 2^18 bytes each come to 2^32 bytes of copied data, yet the archive itself
  // takes about half a megabyte.
  constexpr uint32_t kCount = 1u << 14, kBlob = 1u << 18;
  Bytes b(32 + kCount * 16 + kBlob, 0);
  std::memcpy(b.data(), "FPAC", 4);
  PutU32(b, 4, 32 + kCount * 16);
  PutU32(b, 12, kCount);
  // The offsets stay 0, so every entry points at the same blob at the data base.
  for (uint32_t i = 0; i < kCount; ++i) PutU32(b, 32 + i * 16 + 8, kBlob);  // name length 0: stride 16
  ASSERT_EQ(VX_PacArchive(b.data(), b.size()).GetCount(), kCount);
  uint32_t size = 1;
  EXPECT_NE(VX_PacArchive::SizeWithout(b.data(), b.size(), {}, &size), nullptr);
  EXPECT_EQ(size, 0u);
  // Dropping one entry would leave 2^32 + 32 bytes with header and table, still too many. Dropping
  // two gives 4,294,705,184, which fits in 32 bits.
  const uint32_t lastTwo[] = {kCount - 2, kCount - 1};
  EXPECT_EQ(VX_PacArchive::SizeWithout(b.data(), b.size(), lastTwo, &size), nullptr);
  EXPECT_EQ(size, 32 + kCount * 16 + uint64_t(kCount - 2) * kBlob);
}

}  // namespace
