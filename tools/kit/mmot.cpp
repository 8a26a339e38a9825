/*
 * Lays out a motion as eight sections of fixed-size records plus a pool of name text, and builds a
 * small sample to feed it. Records point at each other by index, worked out from how much the
 * target section already holds, so an index must be taken before its records are added. The header
 * goes out last, once the section sizes are known.
 */
#include "tools/kit/mmot.h"

namespace kit {

namespace {

// 32 bytes of tag and zeros, 16 for the two names, eight 16-byte table entries and the pool's
// offset: 32 + 16 + 128 + 4.
constexpr uint32_t kMmotHeaderSize = 180;

}  // namespace

Bytes WriteMmot(const MmotFile& f) {
  ByteWriter s[8];
  ByteWriter pool;
  auto name = [&](const std::string& text) {
    // The offset counts from the start of the pool. Equal names are not merged: each call makes a
    // new entry.
    s[7].U32(static_cast<uint32_t>(pool.Size())), s[7].Zeros(12);
    pool.Text(text);
    return static_cast<uint32_t>(s[7].Size() / 16 - 1);
  };
  uint32_t first = name(f.firstName), second = name(f.secondName);
  for (const MmotBone& b : f.bones) {
    s[0].Zeros(64);
    for (float v : b.matrix) s[0].F32(v);
    s[0].Zeros(64);
    s[0].U32(b.frameCount);
    for (const auto& channel : b.channels) {
      s[0].U32(static_cast<uint32_t>(s[1].Size() / 16));
      s[1].U32(static_cast<uint32_t>(s[2].Size() / 32)), s[1].U32(static_cast<uint32_t>(channel.size())), s[1].Zeros(8);
      for (const KeyFrame& k : channel) {
        for (float v : k.value) s[2].F32(v);
        s[2].U32(k.frame), s[2].Zeros(12);
      }
    }
    // Three 64-byte blocks, the frame count and four channel indices make 53 words, so 12 bytes
    // fill the 224-byte record.
    s[0].Zeros(224 - 4 * 53);
  }
  for (const MmotTrack& t : f.tracks) {
    s[3].U32(t.word0), s[3].U32(name(t.name)), s[3].U32(static_cast<uint32_t>(s[4].Size() / 32)), s[3].U32(t.word3);
    s[3].Zeros(16);
    for (uint32_t e : t.entries) s[4].U32(e), s[4].Zeros(28);
  }
  for (const MmotColourTrack& c : f.colourTracks) {
    s[5].U32(static_cast<uint32_t>(s[6].Size() / 32)), s[5].U32(c.word1), s[5].Zeros(24);
    for (const auto& colour : c.colours) {
      for (float v : colour) s[6].F32(v);
      s[6].Zeros(16);
    }
  }
  const uint32_t counts[8] = {static_cast<uint32_t>(f.bones.size()), 0, 0, static_cast<uint32_t>(f.tracks.size()), 0,
                              static_cast<uint32_t>(f.colourTracks.size()), 0, 0};
  ByteWriter w;
  w.Text("MMOT", false);
  w.Zeros(28);
  w.U32(first), w.U32(second), w.Zeros(8);
  uint32_t at = kMmotHeaderSize;
  for (int i = 0; i < 8; ++i) {
    w.U32(at), w.U32(counts[i]), w.Zeros(8);
    at += static_cast<uint32_t>(s[i].Size());
  }
  w.U32(at);
  for (auto& section : s) w.Raw(section.Data());
  w.Raw(pool.Data());
  return w.Take();
}

MmotFile SampleMmot() {
  MmotFile f;
  for (int b = 0; b < 2; ++b) {
    MmotBone bone;
    bone.frameCount = 61;
    // 0.3826834 is sin 22.5°, so this is a 45° turn about z at frame 30 and back by frame 60, the
    // last of 61.
    bone.channels[2] = {{{0, 0, 0, 1}, 0}, {{0, 0, 0.3826834f, 0.9238795f}, 30}, {{0, 0, 0, 1}, 60}};
    bone.channels[3] = {{{1, 1, 1, 0}, 0}, {{1, 1, 1, 0}, 60}};
    if (b == 1) bone.channels[0] = {{{0, 1, 0, 0}, 0}, {{0, 1, 0, 0}, 60}};
    f.bones.push_back(bone);
  }
  f.tracks.push_back({3, "skin", {7, 8}, 4});
  f.colourTracks.push_back({{{1, 0.5f, 0.25f, 1}}, 9});
  return f;
}

}  // namespace kit
