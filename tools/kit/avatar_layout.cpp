/*
 * Serialises a portrait layout into one flat binary and packs it with box files and images. The
 * bases are walked once: each level appends fixed-size rows to its own table, and a parent row
 * stores the index of its first child row and a count. Texts go to a shared pool, and rows keep
 * only offsets into it. Table positions are worked out after that walk, when the sizes are final.
 * The sample builder feeds a small hand-made portrait through the same writers.
 */
#include "tools/kit/avatar_layout.h"

#include <map>

#include "tools/kit/hip.h"
#include "tools/kit/jonbin.h"

namespace kit {
namespace {

// 32 bytes of signature text plus eight offset entries of 8 bytes each: 32 + 64 = 96. Changing the
// header written at the end means changing this too.
constexpr uint32_t kHeaderBytes = 96;

// The data pool: each name or pattern stored once, at a fixed field size.
class Pool {
 public:
  uint32_t Name(const std::string& s) { return Put(s, 16); }
  uint32_t Pattern(const std::string& s) { return Put(s, 64); }
  const Bytes& Data() { return writer_.Data(); }

 private:
  // Returns an offset from the pool's start, not the file's. The field size is part of the key, so
  // the same text used as a name and as a pattern gets two entries.
  uint32_t Put(const std::string& s, size_t field) {
    const auto key = std::make_pair(s, field);
    auto it = offsets_.find(key);
    if (it != offsets_.end()) return it->second;
    const uint32_t at = uint32_t(writer_.Data().size());
    // Cut to one less than the field, so a 16-byte name keeps 15 characters and a spare last byte.
    writer_.FixedText(s.substr(0, field - 1), field);
    offsets_[key] = at;
    return at;
  }
  ByteWriter writer_;
  std::map<std::pair<std::string, size_t>, uint32_t> offsets_;
};

}  // namespace

Bytes WriteAvatarLayout(const std::vector<AvatarLayoutBase>& bases) {
  Pool pool;
  ByteWriter baseTable, expressionTable, facePartTable, faceTable, maskTable, optionTable;
  uint32_t expressions = 0, faceParts = 0, faces = 0, masks = 0, options = 0;
  for (const AvatarLayoutBase& base : bases) {
    baseTable.U32(pool.Name(base.name));
    // The running totals are read before this base's own rows are added, so each is the index of
    // its first row across all bases.
    baseTable.U32(expressions);
    baseTable.U32(uint32_t(base.expressions.size()));
    baseTable.U32(faces);
    baseTable.U32(uint32_t(base.faces.size()));
    baseTable.U32(options);
    // -1 differs from an empty list's 0; with hasOptions false, any options present are not
    // written.
    baseTable.I32(base.hasOptions ? int32_t(base.options.size()) : -1);
    for (const AvatarLayoutExpression& e : base.expressions) {
      expressionTable.U32(pool.Name(e.name));
      expressionTable.U32(pool.Name(e.baseImage));
      expressionTable.U32(faceParts);
      expressionTable.U32(uint32_t(e.faceParts.size()));
      for (const std::vector<std::string>& row : e.faceParts) {
        // Rows have a fixed five columns: a shorter row is filled with the empty name, and entries
        // past the fifth are dropped.
        for (size_t k = 0; k < 5; ++k) facePartTable.U32(pool.Name(k < row.size() ? row[k] : ""));
        ++faceParts;
      }
      ++expressions;
    }
    for (const AvatarLayoutFace& f : base.faces) {
      faceTable.U32(pool.Pattern(f.blink));
      faceTable.U32(pool.Pattern(f.lip));
      for (float p : f.positions) faceTable.F32(p);
      faceTable.U32(masks);
      faceTable.U32(uint32_t(f.masks.size()));
      for (const AvatarLayoutMask& m : f.masks) {
        maskTable.U32(pool.Name(m.name));
        maskTable.I32(m.eyeSet);
        maskTable.I32(m.thirdSet);
        maskTable.I32(m.mouthSet);
        ++masks;
      }
      ++faces;
    }
    if (base.hasOptions)
      for (const AvatarLayoutOption& o : base.options) {
        optionTable.U32(pool.Name(o.name));
        optionTable.F32(o.x);
        optionTable.F32(o.y);
        ++options;
      }
  }
  // Header, base count, then the tables and the pool in order.
  const uint32_t countAt = kHeaderBytes;
  uint32_t at = countAt + 4;
  auto place = [&at](const Bytes& table) {
    const uint32_t here = at;
    at += uint32_t(table.size());
    return here;
  };
  // The order here must match the order the tables are written in below. For the sample's one
  // base: 100, 128, 160, 200, 256, 288, and the pool at 300.
  const uint32_t baseAt = place(baseTable.Data()), expressionAt = place(expressionTable.Data()),
                 facePartAt = place(facePartTable.Data()), faceAt = place(faceTable.Data()),
                 maskAt = place(maskTable.Data()), optionAt = place(optionTable.Data()), poolAt = at;
  ByteWriter w;
  w.FixedText("AVATARLAYOUT", 32);
  for (uint32_t offset : {countAt, baseAt, expressionAt, facePartAt, faceAt, maskAt, optionAt, poolAt}) {
    w.U32(offset);
    // Each offset takes 8 bytes, the second four zero.
    w.U32(0);
  }
  w.U32(uint32_t(bases.size()));
  for (ByteWriter* table : {&baseTable, &expressionTable, &facePartTable, &faceTable, &maskTable, &optionTable})
    w.Raw(table->Data());
  w.Raw(pool.Data());
  return w.Take();
}

Bytes WriteAvatarPack(const Bytes& layout, const std::vector<PacEntry>& boxes, const std::vector<PacEntry>& images) {
  return WritePac(
      {{"layout", WritePac({{"layout.bin", layout}})}, {"box", WritePac(boxes)}, {"image", WritePac(images)}});
}

Bytes SampleAvatarPack(const std::string& stem, uint32_t tint) {
  auto solid = [](uint32_t w, uint32_t h, uint32_t argb) {
    HipImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(size_t(w) * h, argb);
    image.scheme = HipScheme::RunA;
    return WriteHip(image);
  };
  const std::string base = stem + "_base", smile = stem + "_smile";
  std::vector<PacEntry> images = {
      {base + ".hip", solid(256, 384, 0xFF000000 | tint)},
      {smile + ".hip", solid(256, 384, 0xFF000000 | (tint ^ 0x202020))},
      {stem + "_face.hip", solid(128, 128, 0xFFF0C8A0)},
      {stem + "_eye000.hip", solid(64, 16, 0xFF202020)},
      {stem + "_eye010.hip", solid(64, 16, 0xFFF0C8A0)},
      {stem + "_eye001.hip", solid(64, 16, 0xFF303030)},
      {stem + "_eye100.hip", solid(64, 16, 0xFFD0A880)},
      {stem + "_mouth000.hip", solid(32, 8, 0xFF802020)},
      {stem + "_mouth010.hip", solid(32, 16, 0xFFA03030)},
      {stem + "_sweat.hip", solid(16, 24, 0xC080C0FF)},
  };
  JonFile boxes;
  boxes.images = {base + ".hip"};
  JonChunk chunk;
  chunk.source = {0, 0, 256, 384};
  // Puts the origin at the centre of the 256 x 384 picture.
  chunk.dest = {-128, -192, 256, 384};
  boxes.chunks = {chunk};
  AvatarLayoutFace face;
  face.blink = "0011100";
  face.lip = "1110";
  const float positions[10] = {64, 96, 96, 136, 0, 0, 112, 196, 0, 0};
  for (int i = 0; i < 10; ++i) face.positions[i] = positions[i];
  face.masks = {{"def", 0, -1, 0}, {"close", 1, -1, 0}};
  AvatarLayoutBase layout{"normal", {}, {face}, true, {{stem + "_sweat", 200, 40}}};
  // Image names without ".hip". The longest suffixes have six characters, so a stem over nine is
  // cut in the 16-byte fields.
  const std::vector<std::string> parts = {stem + "_face", stem + "_eye", "", stem + "_mouth", ""};
  layout.expressions = {{"normal", base, {parts}}, {"smile", smile, {parts}}};
  return WriteAvatarPack(WriteAvatarLayout({layout}), {{base + ".jonbin", WriteJonbin(boxes)}}, images);
}

}  // namespace kit
