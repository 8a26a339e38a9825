/*
 * Builds archives in memory and transforms them. WritePac lays out a header, a table of
 * equal-sized entries and then the data; RewritePac reads an archive back into entries and passes
 * them through WritePac again. Compressing and scrambling are separate steps that take finished
 * bytes.
 */
#include "tools/kit/pac.h"

#include <zlib.h>

#include <algorithm>

#include "engine/core/pac_archive.h"
#include "engine/core/pac_scramble.h"

namespace kit {

Bytes WritePac(const std::vector<PacEntry>& entries, const PacOptions& options) {
  uint32_t nameLength = options.nameLength;
  if (nameLength == 0 && options.withNames)
    for (const PacEntry& e : entries) nameLength = std::max<uint32_t>(nameLength, e.name.size() + 1);
  // The stride must hold the name and three 32-bit fields, 12 bytes, as the padding below
  // subtracts both.
  const auto stride = static_cast<uint32_t>(VX_PacArchive::StrideFor(nameLength));
  const auto count = static_cast<uint32_t>(entries.size());
  const uint32_t base = VX_PacArchive::kHeaderSize + count * stride;

  ByteWriter w;
  w.Raw("FPAC", 4);
  w.U32(base);
  w.U32(0);  // total size, patched below
  w.U32(count);
  w.U32(options.withNames ? 0 : VX_PacArchive::kFlagNoNames);
  w.U32(nameLength);
  w.Zeros(8);
  uint32_t offset = 0;
  for (const PacEntry& e : entries) {
    if (options.withNames)
      w.FixedText(e.name, nameLength);
    else
      w.Zeros(nameLength);
    w.U32(0);
    w.U32(offset);
    w.U32(static_cast<uint32_t>(e.data.size()));
    w.Zeros(stride - nameLength - 12);
    // Offsets count from the start of the data and must follow the Align(16) below: 20 bytes of
    // data move the next entry on by 32.
    offset += (static_cast<uint32_t>(e.data.size()) + 15) & ~15u;
  }
  for (const PacEntry& e : entries) {
    w.Raw(e.data);
    w.Align(16);
  }
  w.PatchU32(8, static_cast<uint32_t>(w.Size()));
  return w.Take();
}

Bytes WriteCompressedPac(const Bytes& archive) {
  // Goes in as the buffer's capacity and comes back as the length actually used.
  uLongf packedSize = compressBound(archive.size());
  Bytes stream(packedSize);
  compress2(stream.data(), &packedSize, archive.data(), archive.size(), Z_BEST_SPEED);
  ByteWriter w;
  w.Raw("DFASFPAC", 8);
  w.U32(static_cast<uint32_t>(archive.size()));
  w.U32(static_cast<uint32_t>(packedSize));
  w.Raw(stream.data(), packedSize);
  return w.Take();
}

Bytes ScramblePac(const Bytes& contents, const std::string& fileName) {
  Bytes out(contents.size());
  VX_PacScramble(out.data(), contents.data(), static_cast<uint32_t>(contents.size()), VX_PacNameSeed(fileName.c_str()));
  return out;
}

Bytes RewritePac(const Bytes& pac, const std::vector<PacEntry>& replaced, const std::vector<PacEntry>& added) {
  const VX_PacArchive archive(pac.data(), pac.size());
  std::vector<PacEntry> entries;
  for (uint32_t i = 0; i < archive.GetCount(); ++i) {
    PacEntry entry{archive.GetName(i), Bytes(archive.GetData(i), archive.GetData(i) + archive.GetSize(i))};
    // If a name is listed twice, the later data wins; names not in the archive are ignored.
    for (const PacEntry& r : replaced)
      if (r.name == entry.name) entry.data = r.data;
    entries.push_back(std::move(entry));
  }
  entries.insert(entries.end(), added.begin(), added.end());
  return WritePac(entries);
}

}  // namespace kit
