// The portrait layout file of an avatar pack: bases (costumes) with their expressions,
// faces (blink and lip patterns, part positions, masks) and overlay options, every name the
// stem of an image of the pack. ParseAvatarLayout copies a file image into AvatarLayout;
// nothing refers back to the file afterwards. A file whose tables, counts or offsets do not
// fit its size is refused whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct AvatarName {
  char text[16] = {};
  bool Empty() const { return text[0] == 0; }
};

struct AvatarFaceParts {
  enum { kFace, kEyes, kThird, kMouth, kExtra, kParts };
  AvatarName names[kParts];
};

struct AvatarExpression {
  AvatarName name, baseImage;
  std::vector<AvatarFaceParts> faceParts;  // one per face
};

struct AvatarMask {
  char name[64] = {};
  int32_t eyeSet = 0, thirdSet = 0, mouthSet = 0;
};

struct AvatarFace {
  char blink[64] = {};
  char lip[64] = {};
  // (x, y) in the portrait texture of the face image, eyes, third part, mouth and extra image.
  float positions[10] = {};
  std::vector<AvatarMask> masks;
};

struct AvatarOption {
  AvatarName name;
  float x = 0.0f, y = 0.0f;
};

struct AvatarBase {
  AvatarName name;
  std::vector<AvatarExpression> expressions;
  std::vector<AvatarFace> faces;
  int32_t optionCount = -1;  // negative: none
  std::vector<AvatarOption> options;
};

struct AvatarLayout {
  std::vector<AvatarBase> bases;
};

// 1 with the whole layout copied; 0 when an argument is null or the file is malformed
// (then *why names the fault and the layout is left empty).
int ParseAvatarLayout(const void* file, size_t size, AvatarLayout* out, const char** why = nullptr);
