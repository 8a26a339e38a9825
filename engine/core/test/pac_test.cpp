#include "tools/kit/pac.h"

#include <gtest/gtest.h>

#include <cstring>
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

std::vector<kit::PacEntry> ThreeEntries() {
  return {{"first", Pattern(5, 1)}, {"second.bin", Pattern(33, 2)}, {"", Pattern(0)}};
}

void PutU32(Bytes& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

TEST(PacArchive, EntryTableFollowsTheStrideOfEachNameLength) {
  struct Case {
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
  EXPECT_EQ(pac.FindIndex("missing"), 0u);
  EXPECT_EQ(pac.Find("first"), 0);
  EXPECT_EQ(pac.Find("second.bin"), 1);
  EXPECT_EQ(pac.Find("missing"), -1);

  Bytes nameless = kit::WritePac(ThreeEntries(), {16, false});
  VX_PacArchive plain(nameless.data(), nameless.size());
  ASSERT_EQ(plain.GetCount(), 3u);
  EXPECT_EQ(plain.GetName(0), nullptr);
  EXPECT_EQ(plain.Find("first"), -1);
  EXPECT_EQ(plain.GetSize(1), 33u);
}

TEST(PacArchive, RefusesArchivesThatPointOutsideTheirData) {
  const Bytes good = kit::WritePac(ThreeEntries());
  const uint32_t stride = VX_PacArchive::StrideFor(good[20]);
  const size_t entry1 = 32 + stride + good[20];  // entry 1's reserved word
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
    EXPECT_EQ(pac.GetCount(), 0u) << c.what;
    EXPECT_EQ(pac.GetData(0), nullptr) << c.what;
  }
  VX_PacArchive empty;
  EXPECT_EQ(empty.Open(nullptr, 100), 0);
}

TEST(PacScramble, UnscramblingRestoresEverySize) {
  for (uint32_t size : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 13u, 1001u}) {
    Bytes plain = Pattern(size, size);
    Bytes scrambled = kit::ScramblePac(plain, "data\\Chr\\ab_col.pac");
    if (size >= 4) {
      EXPECT_NE(scrambled, plain) << size;
    }
    Bytes restored(size);
    VX_PacUnscramble(restored.data(), scrambled.data(), size, VX_PacNameSeed("AB_COL.PAC"));
    EXPECT_EQ(restored, plain) << size;
    VX_PacUnscrambleInPlace(scrambled.data(), size, VX_PacNameSeed("ab_col.pac"));
    EXPECT_EQ(scrambled, plain) << size;
  }
}

TEST(PacScramble, SeedsComeFromTheBaseNameAndNamesFromTheirEnding) {
  EXPECT_EQ(VX_PacNameSeed("data/x/Ab.pac"), VX_PacNameSeed("AB.PAC"));
  EXPECT_NE(VX_PacNameSeed("ab.pac"), VX_PacNameSeed("ac.pac"));
  EXPECT_EQ(VX_PacNameSeed("dir\\"), 0u);
  struct Case {
    const char* name;
    int scrambled;
  } cases[] = {{"a.pac", 1}, {"B.PAC", 1}, {"x.PaC", 1}, {"xpac", 1}, {"pac", 0}, {"a.pak", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(VX_PacIsScrambledName(c.name), c.scrambled) << c.name;
}

class PackedSlot : public ::testing::Test {
 protected:
  void TearDown() override {
    GAME_GetFileSlotTable()->Free(kSlot);
    VX_FileRequestQueue::Get()->ErrorCode = 0;
  }
  void Fill(const Bytes& bytes, uint32_t capacity = 0) {
    GAME_CFileSlotTable* table = GAME_GetFileSlotTable();
    ASSERT_EQ(table->Store(kSlot, capacity ? capacity : static_cast<uint32_t>(bytes.size())), 1);
    std::memcpy(table->GetBuffer(kSlot), bytes.data(), bytes.size());
  }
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
  EXPECT_EQ(GAME_UnpackFileSlot(kSlot), 0);  // already an archive
  EXPECT_EQ(SlotBytes(), archive);
  EXPECT_EQ(GAME_UnpackFileSlot(300), 0);
  EXPECT_EQ(GAME_UnpackFileSlot(kSlot + 1), 0);  // empty
  EXPECT_EQ(VX_FileRequestQueue::Get()->ErrorCode, 0u);
}

TEST_F(PackedSlot, ADamagedPackIsRefusedAndLeftAsItWas) {
  const Bytes archive = kit::WritePac(ThreeEntries());
  const Bytes good = kit::WriteCompressedPac(archive);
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
    const uint8_t* before = GAME_GetFileSlotTable()->GetBuffer(kSlot);
    VX_FileRequestQueue::Get()->ErrorCode = 0;
    EXPECT_EQ(GAME_UnpackFileSlot(kSlot), 0) << c.what;
    EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(kSlot), before) << c.what;
    EXPECT_EQ(SlotBytes(), bytes) << c.what;
    EXPECT_EQ(VX_FileRequestQueue::Get()->ErrorCode, VX_FileRequest::kBrokenError) << c.what;
  }
}

TEST_F(PackedSlot, UnpackingInPlaceNeedsRoomAndRestoresADamagedPack) {
  const Bytes archive = kit::WritePac(ThreeEntries());
  const Bytes packed = kit::WriteCompressedPac(archive);
  Bytes buffer = packed;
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
