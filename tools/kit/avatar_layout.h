// Writes portrait (avatar) layout files and whole avatar packs: a packed archive of three
// packed archives (the layout, the ".jonbin" box files and the HIP part images). Names are
// stored in 16-byte fields (at most 15 characters), patterns in 64-byte fields.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/pac.h"

namespace kit {

struct AvatarLayoutMask {
  std::string name;
  int32_t eyeSet = 0, thirdSet = -1, mouthSet = 0;
};

struct AvatarLayoutFace {
  std::string blink, lip;
  // (x, y) of the face image, eyes, third part, mouth and extra image.
  float positions[10] = {};
  std::vector<AvatarLayoutMask> masks;
};

struct AvatarLayoutExpression {
  std::string name, baseImage;
  // Per face: face image, eye stem, third stem, mouth stem, extra image.
  std::vector<std::vector<std::string>> faceParts;
};

struct AvatarLayoutOption {
  std::string name;
  float x = 0, y = 0;
};

struct AvatarLayoutBase {
  std::string name;
  std::vector<AvatarLayoutExpression> expressions;
  std::vector<AvatarLayoutFace> faces;
  bool hasOptions = true;  // false: the option count is -1
  std::vector<AvatarLayoutOption> options;
};

Bytes WriteAvatarLayout(const std::vector<AvatarLayoutBase>& bases);

// An avatar pack of a layout file, box files (named stem + ".jonbin") and images (named
// stem + ".hip").
Bytes WriteAvatarPack(const Bytes& layout, const std::vector<PacEntry>& boxes, const std::vector<PacEntry>& images);

// The sample portrait of a speaker code: one base "normal" with expressions "normal" and
// "smile", one face whose eyes blink and whose mouth follows the voice, masks "def" and
// "close" (eyes shut), an overlay option stem + "_sweat"; bases tinted by `tint`.
Bytes SampleAvatarPack(const std::string& stem, uint32_t tint);

}  // namespace kit
