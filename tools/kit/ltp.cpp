/*
 * Serialises particle data into three files that share one 16-byte header holding the element
 * count. Tracks and names follow it directly, while the template file first lists fixed 72-byte
 * records and then the appearance, area and motion blocks of each template in the same order.
 * Because the records carry byte offsets into the blocks, the sizes declared at the top must equal
 * what the block writers emit.
 */
#include "tools/kit/ltp.h"

namespace kit {

namespace {

constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kRecordSize = 72;
// 43 words of four bytes; a field added to Appearance without raising this moves the later blocks
// away from their offsets.
constexpr uint32_t kAppearanceSize = 172;
constexpr uint32_t kAreaSize = 52;
constexpr uint32_t kMotionSize = 156;

void Header(ByteWriter& w, size_t count) {
  w.Text("LTP ", false);
  w.U32(0x102);
  w.U32(static_cast<uint32_t>(count));
  w.U32(0);
}

void Floats(ByteWriter& w, const float* v, int n) {
  for (int i = 0; i < n; ++i) w.F32(v[i]);
}

void Appearance(ByteWriter& w, const LtpAppearance& a) {
  w.U32(a.flagsA), w.U32(a.flagsB), w.U32(a.spinCycleMax), w.U32(a.spinCycleMin);
  for (float f : {a.spinAngleMax, a.spinAngleMin, a.spinSpeedMax, a.spinSpeedMin, a.spinAccelMax, a.spinAccelMin,
                  a.spinDamping, a.rollAngleMax, a.rollAngleMin, a.rollSpeedMax, a.rollSpeedMin})
    w.F32(f);
  w.U32(a.colourCycleMax), w.U32(a.colourCycleMin), w.U32(a.colourStart), w.U32(a.colourEnd), w.U32(a.colourMiddle);
  w.F32(a.colourSplit);
  w.U32(a.sizeCycleMax), w.U32(a.sizeCycleMin);
  Floats(w, a.startSize, 4), Floats(w, a.endSize, 4), Floats(w, a.middleSize, 4);
  w.F32(a.sizeSplit), w.F32(a.depthBias), w.I32(a.trackIndex);
  w.F32(a.uLeft), w.F32(a.vTop), w.F32(a.uRight), w.F32(a.vBottom);
  w.U32(0);
}

void Area(ByteWriter& w, const LtpArea& a) {
  w.U32(a.flags), w.U32(0), w.F32(a.radius), w.F32(a.angleRange), w.F32(a.angleOffset);
  Floats(w, a.min, 3), Floats(w, a.max, 3);
  w.F32(a.restitution), w.F32(a.drawScale);
}

void Motion(ByteWriter& w, const LtpMotion& m) {
  w.U32(m.flags), w.U32(0);
  Floats(w, m.velMax, 3), Floats(w, m.velMin, 3);
  for (float f : {m.azimuthMax, m.polarMax, m.azimuthMin, m.polarMin, m.speedMax, m.speedMin, m.speedAngleRange,
                  m.speedAngleOffset})
    w.F32(f);
  Floats(w, m.accelMax, 3), Floats(w, m.accelMin, 3);
  w.F32(m.drag);
  Floats(w, m.orbitRadiusStart, 3), Floats(w, m.orbitRadiusEnd, 3), Floats(w, m.orbitAngleStart, 3);
  Floats(w, m.orbitAngleEnd, 3), Floats(w, m.orbitAngleFixed, 3);
  w.F32(m.forceScale);
}

// Offset 0 lies in the header, where no record can start, so it stands for no child. Index 1 gives
// 16 + 72 = 88.
uint32_t RecordOffset(int32_t index) { return index < 0 ? 0 : kHeaderSize + uint32_t(index) * kRecordSize; }

}  // namespace

Bytes WriteLtpTemplates(const std::vector<LtpTemplate>& templates) {
  ByteWriter w;
  Header(w, templates.size());
  uint32_t blocks = kHeaderSize + uint32_t(templates.size()) * kRecordSize;
  uint32_t blockSize = kAppearanceSize + kAreaSize + kMotionSize;
  for (size_t i = 0; i < templates.size(); ++i) {
    const LtpTemplate& t = templates[i];
    // With two templates the blocks start at 160, and the second template's at 160 + 380 = 540.
    uint32_t at = blocks + uint32_t(i) * blockSize;
    for (uint32_t v : {t.flags, 0u, t.countMax, t.countMin, t.lifeMax, t.lifeMin, t.delayMax, t.delayMin, t.birthDelay,
                       t.childInterval, t.deathDelay, at, at + kAppearanceSize, at + kAppearanceSize + kAreaSize,
                       RecordOffset(t.birthChild), RecordOffset(t.periodicChild), RecordOffset(t.deathChild), 0u})
      w.U32(v);
  }
  // This second pass must keep the order of the first, as the offsets are already written.
  for (const LtpTemplate& t : templates) {
    Appearance(w, t.appearance);
    Area(w, t.area);
    Motion(w, t.motion);
  }
  return w.Take();
}

Bytes WriteLtpTracks(const std::vector<std::vector<LtpFrame>>& tracks) {
  ByteWriter w;
  Header(w, tracks.size());
  for (const auto& track : tracks) {
    // Tracks have no offset table; the frame count in the third word tells where the next one
    // begins, 20 bytes per frame further on.
    w.U32(0), w.U32(0), w.U32(static_cast<uint32_t>(track.size())), w.U32(0);
    for (const LtpFrame& f : track) w.U32(f.hold), w.F32(f.x), w.F32(f.y), w.F32(f.width), w.F32(f.height);
  }
  return w.Take();
}

Bytes WriteLtpNames(const std::vector<std::string>& names) {
  ByteWriter w;
  Header(w, names.size());
  for (const auto& name : names) w.FixedText(name, 32);
  return w.Take();
}

}  // namespace kit
