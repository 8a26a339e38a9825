// Writes collision and chunk files (".jonbin"): image names, chunks and boxes by kind.
// The writer does not enforce the reader's limits, so tests can build refused files.
#pragma once
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

struct JonRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct JonChunk {
  JonRect source;
  JonRect dest;
  uint32_t depthType = 0;
  // Words 9 to 18 as raw bits (floats at 9, 10, 12, 13, 14).
  uint32_t words[10] = {};
};

struct JonBox {
  uint32_t tag = 0;
  JonRect rect;
};

struct JonFile {
  std::vector<std::string> images;
  std::vector<JonChunk> chunks;
  // boxes[k] are the boxes of kind k; the file carries boxes.size() kinds.
  std::vector<std::vector<JonBox>> boxes;
  uint32_t skippedA = 0;  // 52-byte records the reader skips
  uint32_t skippedB = 0;  // 308-byte records the reader skips
};

Bytes WriteJonbin(const JonFile& file);

}  // namespace kit
