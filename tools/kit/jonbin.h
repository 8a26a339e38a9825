// Writes collision and chunk files (".jonbin"): image names, chunks and boxes by kind.
// The writer does not enforce the reader's limits, so tests can build refused files.
#pragma once
#include <cstdint>
#include <cstring>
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
  uint32_t depthType = 0;  // word 8: the depth class
  // Words 9 to 18 as raw bits (floats at 9, 10, 12, 13, 14).
  uint32_t words[10] = {};

  // The words sprite drawing reads, by name.
  void SetDepthOffset(float v) { SetFloat(9, v); }
  void SetAlpha(float v) { SetFloat(10, v); }
  void SetBlend(uint32_t v) { words[11 - 9] = v; }
  void SetRotation(float radians) { SetFloat(12, radians); }
  void SetImage(uint32_t v) { words[15 - 9] = v; }
  void SetType(uint32_t v) { words[16 - 9] = v; }
  void SetNoAura(uint32_t v) { words[17 - 9] = v; }
  void SetPalette(uint32_t v) { words[18 - 9] = v; }
  void SetFloat(uint32_t word, float v) { std::memcpy(&words[word - 9], &v, 4); }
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

// Box kinds of a cell: the hurt boxes and the attack boxes.
constexpr uint32_t kHurtBoxKind = 0;
constexpr uint32_t kAttackBoxKind = 1;

// A cell's collision file: one image with its hurt boxes, its attack boxes (the attack
// kind is written only when there is an attack box) and its picture parts.
Bytes WriteBoxFile(const std::string& image, const std::vector<JonRect>& hurt,
                   const std::vector<JonRect>& attack = {}, const std::vector<JonChunk>& parts = {});

}  // namespace kit
