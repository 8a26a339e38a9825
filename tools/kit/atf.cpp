/*
 * Lays out labelled texts as one binary table: an 80-byte header, 48 bytes per entry, two 16-byte
 * records per entry (label, then text), the label pool and the text pool. The pools are filled
 * first, because the header needs the place where the texts start.
 */
#include "tools/kit/atf.h"

namespace kit {

Bytes WriteAtf(const std::vector<AtfEntry>& entries) {
  const uint32_t count = static_cast<uint32_t>(entries.size());
  const uint32_t entryTable = 80;
  const uint32_t recordTable = entryTable + count * 48;
  const uint32_t labelPool = recordTable + count * 2 * 16;

  ByteWriter labels;
  ByteWriter texts;
  ByteWriter records;
  for (const AtfEntry& e : entries) {
    records.U32(static_cast<uint32_t>(labels.Size()));
    records.U32(static_cast<uint32_t>(e.label.size()));
    records.Zeros(8);
    labels.Text(e.label);
    // Counted in 16-bit units, not bytes: after a first text of 3 units and its closing zero, the
    // next starts at 4.
    records.U32(static_cast<uint32_t>(texts.Size() / 2));
    records.U32(static_cast<uint32_t>(e.text.size()));
    records.Zeros(8);
    for (char16_t c : e.text) texts.U16(c);
    texts.U16(0);
  }
  // Must come before textPool is computed, so that the 16-bit texts start at an even offset.
  labels.Align(2);
  const uint32_t textPool = labelPool + static_cast<uint32_t>(labels.Size());

  ByteWriter out;
  out.Raw("ATF", 4);
  out.Zeros(12);
  out.U32(entryTable);
  out.U32(count);
  out.Zeros(8);
  out.U32(recordTable);
  out.Zeros(12);
  out.U32(labelPool);
  out.Zeros(12);
  out.U32(textPool);
  out.Zeros(12);
  for (uint32_t i = 0; i < count; ++i) {
    out.U32(i * 2);
    out.U32(i * 2 + 1);
    out.Zeros(40);
  }
  out.Raw(records.Data());
  out.Raw(labels.Data());
  out.Raw(texts.Data());
  return out.Take();
}

}  // namespace kit
