// Arbitrary bytes as a portrait layout file: a file taken whole is walked through every
// base, expression, face, mask and option it built.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/modes/story/adv_avatar_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);  // exactly the input's size
  AvatarLayout layout;
  if (!ParseAvatarLayout(file.data(), file.size(), &layout)) return layout.bases.empty() ? 0 : 1;
  size_t sum = 0;
  for (const AvatarBase& base : layout.bases) {
    sum += std::strlen(base.name.text);
    for (const AvatarExpression& e : base.expressions)
      for (const AvatarFaceParts& parts : e.faceParts)
        for (const AvatarName& name : parts.names) sum += std::strlen(name.text);
    for (const AvatarFace& face : base.faces) {
      sum += std::strlen(face.blink) + std::strlen(face.lip);
      for (const AvatarMask& mask : face.masks) sum += std::strlen(mask.name) + size_t(mask.eyeSet & 1);
    }
    for (const AvatarOption& option : base.options) sum += std::strlen(option.name.text);
  }
  return int(sum & 0);
}
