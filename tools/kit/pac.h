// Writes packed archives: plain "FPAC" archives (with or without entry names), compressed
// "DFASFPAC" packs, and scrambled archives, whose transform depends on the file's name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

struct PacEntry {
  std::string name;
  Bytes data;
};

struct PacOptions {
  // Bytes reserved for each name; 0 picks the longest name plus its terminator.
  uint32_t nameLength = 0;
  bool withNames = true;
};

// An "FPAC" archive; entry data is 16-byte aligned in the order given.
Bytes WritePac(const std::vector<PacEntry>& entries, const PacOptions& options = {});
// A "DFASFPAC" pack holding the archive (or any bytes) as a zlib stream.
Bytes WriteCompressedPac(const Bytes& archive);
// A plain archive's entries with the named ones' data replaced and `added` appended, as
// one new archive.
Bytes RewritePac(const Bytes& pac, const std::vector<PacEntry>& replaced, const std::vector<PacEntry>& added);
// The contents (an archive or a compressed pack) scrambled for the file name it will be
// stored under; only its base name counts.
Bytes ScramblePac(const Bytes& contents, const std::string& fileName);

}  // namespace kit
