/*
 * Feeds collision files, made by the kit's writer or byte by byte, to the JON reader and compares
 * what it returns with the numbers that went in. Attach takes a whole file and has to succeed
 * before the getters have anything to report. SetOffsetX and SetOffsetY then shift what GetBox,
 * GetChunkDest and GetClippedChunk return, while source rectangles stay as stored. Other tests
 * cover refused files, clipping against a window, and the fixed tables of box kinds and depth
 * types.
 */
#include "engine/asset/collision.h"

#include <gtest/gtest.h>

#include "tools/kit/byte_writer.h"
#include "tools/kit/jonbin.h"

namespace {

// One chunk, one box of kind 0 and two of kind 1, with skipped records of both sorts, so a wrong
// skip length would spoil the values read after them. words[0] is word 9 of the chunk record,
// because words 0 to 8 hold the two rectangles and the depth type.
kit::JonFile TwoKindFile() {
  kit::JonFile f;
  f.images = {"body", "arm"};
  kit::JonChunk c;
  c.source = {10, 20, 30, 40};
  c.dest = {-15, -80, 60, 80};
  c.depthType = 2;
  c.words[0] = 0x3F800000;  // word 9: 1.0f
  c.words[2] = 7;           // word 11
  f.chunks = {c};
  f.boxes = {{{1, {-10, -100, 20, 100}}}, {{2, {5, -50, 30, 10}}, {3, {6, -40, 10, 10}}}};
  f.skippedA = 2;
  f.skippedB = 1;
  return f;
}

TEST(Collision, ReadsNamesChunksAndBoxesAcrossSkippedRecords) {
  kit::Bytes bytes = kit::WriteJonbin(TwoKindFile());
  VX_CCollision_JON jon;
  ASSERT_EQ(jon.Attach(bytes.data(), bytes.size()), 1);
  EXPECT_EQ(jon.GetImageNameCount(), 2);
  EXPECT_STREQ(jon.GetImageName(1), "arm");
  EXPECT_EQ(jon.GetImageName(2), nullptr);
  EXPECT_EQ(jon.GetChunkCount(), 1u);
  EXPECT_EQ(jon.GetChunkWord(0, 8), 2u);
  EXPECT_FLOAT_EQ(jon.GetChunkFloat(0, 9), 1.0f);
  EXPECT_EQ(jon.GetChunkWord(0, 11), 7u);
  EXPECT_EQ(jon.GetBoxCount(0), 1u);
  EXPECT_EQ(jon.GetBoxCount(1), 2u);
  // Kind 2 lies past the two kinds of this file and counts as empty.
  EXPECT_EQ(jon.GetBoxCount(2), 0u);

  // The offset reaches boxes and destinations but not sources: box x is 6 + 100 = 106, destination
  // x is -15 + 100 = 85, source x is still 10.
  jon.SetOffsetX(100);
  VX_CollisionRect r;
  ASSERT_EQ(jon.GetBox(&r, 1, 1), 1);
  EXPECT_FLOAT_EQ(r.x, 106);
  EXPECT_FLOAT_EQ(r.y, -40);
  jon.GetChunkDest(&r, 0);
  EXPECT_FLOAT_EQ(r.x, 85);
  jon.GetChunkSource(&r, 0);
  EXPECT_FLOAT_EQ(r.x, 10);
  EXPECT_EQ(jon.GetBox(&r, 1, 2), 0);
  EXPECT_EQ(jon.GetChunkSource(&r, 1), 0);
}

TEST(Collision, DetachAndFilesWithoutBoxKinds) {
  kit::JonFile f = TwoKindFile();
  f.boxes.clear();
  kit::Bytes bytes = kit::WriteJonbin(f);
  VX_CCollision_JON jon;
  ASSERT_EQ(jon.Attach(bytes.data(), bytes.size()), 1);
  for (uint32_t k = 0; k < kCollisionBoxKinds; ++k) EXPECT_EQ(jon.GetBoxCount(k), 0u);
  // Attaching null with size 0 succeeds and detaches: the names and chunks of the earlier file are
  // gone.
  EXPECT_EQ(jon.Attach(nullptr, 0), 1);
  EXPECT_EQ(jon.GetImageNameCount(), 0);
  EXPECT_EQ(jon.GetImageName(0), nullptr);
  EXPECT_EQ(jon.GetChunkCount(), 0u);
}

TEST(Collision, RefusesFilesBeyondTheLimitsOrTheirSize) {
  kit::JonFile names = TwoKindFile();
  names.images.assign(9, "img");
  kit::JonFile kinds = TwoKindFile();
  // Eighteen kinds are one too many; the file with seventeen further down is accepted, with 16 as
  // its last index.
  kinds.boxes.resize(18);
  kit::JonFile unterminated = TwoKindFile();
  unterminated.images[0] = std::string(40, 'x');
  // One byte short, the final box record is incomplete.
  kit::Bytes cut = kit::WriteJonbin(TwoKindFile());
  cut.pop_back();
  kit::Bytes cases[] = {kit::WriteJonbin(names), kit::WriteJonbin(kinds), cut, kit::Bytes(5, 0)};
  kit::Bytes good = kit::WriteJonbin(TwoKindFile());
  for (const auto& bytes : cases) {
    VX_CCollision_JON jon;
    // A good file goes in first, so the zero counts below show that a refused Attach also drops
    // the earlier contents.
    jon.Attach(good.data(), good.size());
    EXPECT_EQ(jon.Attach(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(jon.GetImageNameCount(), 0);
    EXPECT_EQ(jon.GetBoxCount(1), 0u);
  }
  kit::JonFile seventeen = TwoKindFile();
  seventeen.boxes.resize(17);
  seventeen.boxes[16] = {{0, {1, 2, 3, 4}}};
  kit::Bytes bytes = kit::WriteJonbin(seventeen);
  VX_CCollision_JON jon;
  ASSERT_EQ(jon.Attach(bytes.data(), bytes.size()), 1);
  EXPECT_EQ(jon.GetBoxCount(16), 1u);
}

TEST(Collision, ClipsChunksToTheStoredWindow) {
  // The wanted destination leaves out the Y offset, which the loop adds as 7. In the second case
  // the window starts at 10: the source loses 10 of its 40 units, and the destination, two units
  // wide for each of them, loses 20 of 80 and starts at 20.
  struct Case {
    kit::JonRect source, dest, clip;
    VX_CollisionRect wantSource, wantDest;
  };
  const Case cases[] = {
      // Wholly inside: only the shift into window coordinates.
      {{10, 10, 20, 20}, {0, 0, 20, 20}, {5, 5, 100, 100}, {5, 5, 20, 20}, {0, 0, 20, 20}},
      // Cut 10 on the left with the destination twice as wide.
      {{0, 0, 40, 10}, {0, 0, 80, 10}, {10, 0, 100, 100}, {0, 0, 30, 10}, {20, 0, 60, 10}},
      // Cut on the right and at the bottom.
      {{0, 0, 40, 40}, {0, 0, 40, 40}, {0, 0, 30, 20}, {0, 0, 30, 20}, {0, 0, 30, 20}},
  };
  for (const Case& c : cases) {
    kit::JonFile f;
    kit::JonChunk chunk;
    chunk.source = c.source;
    chunk.dest = c.dest;
    f.chunks = {chunk};
    kit::Bytes bytes = kit::WriteJonbin(f);
    VX_CCollision_JON jon;
    ASSERT_EQ(jon.Attach(bytes.data(), bytes.size()), 1);
    jon.SetOffsetY(7);
    VX_CollisionRect s, d;
    ASSERT_EQ(jon.GetClippedChunk(0, &s, &d, c.clip.x, c.clip.y, c.clip.width, c.clip.height), 1);
    EXPECT_FLOAT_EQ(s.x, c.wantSource.x);
    EXPECT_FLOAT_EQ(s.y, c.wantSource.y);
    EXPECT_FLOAT_EQ(s.width, c.wantSource.width);
    EXPECT_FLOAT_EQ(s.height, c.wantSource.height);
    EXPECT_FLOAT_EQ(d.x, c.wantDest.x);
    EXPECT_FLOAT_EQ(d.y, c.wantDest.y + 7);
    EXPECT_FLOAT_EQ(d.width, c.wantDest.width);
    EXPECT_FLOAT_EQ(d.height, c.wantDest.height);
  }
}

TEST(Collision, KindAndDepthTables) {
  EXPECT_STREQ(VX_GetBoxKind(kCollisionPushBox)->name, "CTYPE_PUSH");
  EXPECT_EQ(VX_GetBoxKind(4)->shape, kBoxVector);
  EXPECT_EQ(VX_GetBoxKind(16)->colour, 0xFF00FFFFu);
  // Kinds run from 0 to 16, so 17 has no entry.
  EXPECT_EQ(VX_GetBoxKind(17), nullptr);
  EXPECT_FLOAT_EQ(VX_GetDepthOffset(6), -1.0f);
  EXPECT_FLOAT_EQ(VX_GetDepthOffset(3), 0.1f);
  EXPECT_STREQ(VX_GetDepthTypeName(5), "ZTYPE_NEAR");
}

// A file written byte by byte from the format's table: one name, counts of two box
// kinds, one record of each skipped kind, one chunk; the u16 counts sit at odd offsets.
TEST(Collision, HandWrittenFile) {
  kit::ByteWriter b;
  b.Text("JON", true);     // 0-3 not read
  b.U16(1);                // N
  b.FixedText("cell_a", 32);
  b.U8(3 + 2);             // K: two box kinds follow the three record counts
  b.U16(1);                // A
  b.U16(1);                // C
  b.U16(1);                // B
  b.U16(1);                // boxes of kind 0
  b.U16(2);                // boxes of kind 1
  // 4 unread bytes, 2 for N, 32 of name, 1 for K, three record counts and two box counts: 4 + 2 +
  // 32 + 1 + 6 + 4 = 49.
  ASSERT_EQ(b.Size(), 49u);
  // The skipped records take 52 bytes before the chunk and 308 after it; their filler bytes would
  // surface as absurd values if a getter read from the wrong place.
  b.Raw(kit::Bytes(52, 0xAA));
  for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 10.0f, 20.0f, 6.0f, 8.0f}) b.F32(f);  // source, destination
  b.U32(5);                // depth type
  b.F32(0.5f);
  b.F32(1.5f);
  b.U32(7);
  for (float f : {2.5f, 3.5f, 4.5f}) b.F32(f);
  b.U32(9);
  // Words 16 to 19, which complete the chunk's 20 words or 80 bytes.
  for (uint32_t w : {10u, 11u, 12u, 0xEEEEEEEEu}) b.U32(w);
  b.Raw(kit::Bytes(308, 0xBB));
  // A box is 20 bytes, one word and then x, y, width and height; boxes follow kind by kind with
  // nothing between the kinds.
  auto box = [&b](uint32_t word, float x, float y, float w, float h) {
    b.U32(word);
    for (float f : {x, y, w, h}) b.F32(f);
  };
  box(99, -5, -6, 7, 8);
  box(1, 1, 2, 3, 4);
  box(2, 11, 12, 13, 14);
  const kit::Bytes bytes = b.Take();
  ASSERT_EQ(bytes.size(), 49u + 52 + 80 + 308 + 3 * 20);

  VX_CCollision_JON jon;
  ASSERT_EQ(jon.Attach(bytes.data(), bytes.size()), 1);
  EXPECT_EQ(jon.GetImageNameCount(), 1);
  EXPECT_STREQ(jon.GetImageName(0), "cell_a");
  ASSERT_EQ(jon.GetChunkCount(), 1u);
  VX_CollisionRect r;
  jon.GetChunkSource(&r, 0);
  EXPECT_EQ(r.height, 4.0f);
  EXPECT_EQ(jon.GetChunkWord(0, 8), 5u);
  EXPECT_FLOAT_EQ(VX_GetDepthOffset(jon.GetChunkWord(0, 8)), -0.5f);
  EXPECT_EQ(jon.GetChunkFloat(0, 10), 1.5f);
  EXPECT_EQ(jon.GetChunkWord(0, 11), 7u);
  EXPECT_EQ(jon.GetChunkFloat(0, 14), 4.5f);
  EXPECT_EQ(jon.GetChunkWord(0, 15), 9u);
  EXPECT_EQ(jon.GetChunkWord(0, 18), 12u);
  EXPECT_EQ(jon.GetBoxCount(0), 1u);
  EXPECT_EQ(jon.GetBoxCount(1), 2u);
  EXPECT_EQ(jon.GetBoxCount(2), 0u);
  jon.SetOffsetX(100);
  jon.SetOffsetY(-10);
  jon.GetBox(&r, 0, 0);
  EXPECT_EQ(r.x, 95.0f);
  EXPECT_EQ(r.y, -16.0f);
  EXPECT_EQ(r.width, 7.0f);
  jon.GetBox(&r, 1, 1);
  EXPECT_EQ(r.height, 14.0f);
  jon.GetChunkDest(&r, 0);
  EXPECT_EQ(r.x, 110.0f);
  EXPECT_EQ(r.y, 10.0f);
  // Clipped to a window starting at (2, 0): one unit cut on the left, twice that on the sprite.
  VX_CollisionRect s, d;
  // The source spans x 1 to 4, so the window leaves 2 of its 3 units. The destination has 6 / 3 =
  // 2 units for each, so it starts 2 later and shrinks to 4: x is 10 + 2 + 100 = 112.
  jon.GetClippedChunk(0, &s, &d, 2, 0, 100, 100);
  EXPECT_EQ(s.x, 0.0f);
  EXPECT_EQ(s.width, 2.0f);
  EXPECT_EQ(d.x, 112.0f);
  EXPECT_EQ(d.width, 4.0f);
}

}  // namespace
