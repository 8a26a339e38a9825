// Texture capabilities the device reports beside its caps: whether textures must have
// power-of-two sizes (never on GL; tests may turn it on to exercise that path).
#pragma once

namespace host::gfx {

inline int& Pow2TexturesRequiredFlag() {
  static int required = 0;
  return required;
}
inline int Pow2TexturesRequired() { return Pow2TexturesRequiredFlag(); }
inline void SetPow2TexturesRequired(int required) { Pow2TexturesRequiredFlag() = required; }

}  // namespace host::gfx
