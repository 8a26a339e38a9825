// Writes ATF text tables: labelled UTF-16 texts.
#pragma once
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

struct AtfEntry {
  std::string label;
  std::u16string text;
};

Bytes WriteAtf(const std::vector<AtfEntry>& entries);

}  // namespace kit
