/*
 * Serialises a box file: image names, a table of counts, then the records in the order of those
 * counts. WriteBoxFile is a shortcut that builds a one-image file from plain rectangles.
 */
#include "tools/kit/jonbin.h"

namespace kit {

namespace {

void Rect(ByteWriter& w, const JonRect& r) {
  w.F32(r.x);
  w.F32(r.y);
  w.F32(r.width);
  w.F32(r.height);
}

}  // namespace

Bytes WriteJonbin(const JonFile& file) {
  ByteWriter w;
  w.Text("JON", true);
  w.U16(static_cast<uint16_t>(file.images.size()));
  for (const auto& name : file.images) w.FixedText(name, 32);
  // Three other counts share the table with the box kinds, hence the 3.
  w.U8(static_cast<uint8_t>(file.boxes.size() + 3));
  w.U16(static_cast<uint16_t>(file.skippedA));
  w.U16(static_cast<uint16_t>(file.chunks.size()));
  w.U16(static_cast<uint16_t>(file.skippedB));
  for (const auto& kind : file.boxes) w.U16(static_cast<uint16_t>(kind.size()));
  // Skipped records are written as zeros, 52 bytes each, so that what follows lies where the
  // counts place it.
  w.Zeros(52 * file.skippedA);
  for (const auto& c : file.chunks) {
    Rect(w, c.source);
    Rect(w, c.dest);
    w.U32(c.depthType);
    for (uint32_t word : c.words) w.U32(word);
    w.U32(0);
  }
  w.Zeros(308 * file.skippedB);
  for (const auto& kind : file.boxes) {
    for (const auto& box : kind) {
      w.U32(box.tag);
      Rect(w, box.rect);
    }
  }
  return w.Take();
}

Bytes WriteBoxFile(const std::string& image, const std::vector<JonRect>& hurt, const std::vector<JonRect>& attack,
                   const std::vector<JonChunk>& parts) {
  JonFile file;
  file.images = {image};
  file.chunks = parts;
  // The attack kind gets a slot only when there are attack boxes; the hurt kind's index must lie
  // below it to be valid either way.
  file.boxes.resize(attack.empty() ? kAttackBoxKind : kAttackBoxKind + 1);
  for (const JonRect& r : hurt) file.boxes[kHurtBoxKind].push_back(JonBox{0, r});
  for (const JonRect& r : attack) file.boxes[kAttackBoxKind].push_back(JonBox{0, r});
  return WriteJonbin(file);
}

}  // namespace kit
