// Feeds arbitrary bytes to the tool-font reader as main and sub-font data, then walks
// and measures texts through every glyph path.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/asset/tool_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VX_CFont_Tool font;
  if (!font.SetData(data, size)) return 0;
  font.SetSubFontData(0, data, size);
  static const std::vector<uint16_t> wide = [] {
    std::vector<uint16_t> text;
    for (uint32_t c = 1; c < 0x180; ++c) text.push_back(static_cast<uint16_t>(c));
    text.insert(text.end(), {kSubFontEscape, '1', 'A', 13, 'x', '\\', 'n', 0});
    return text;
  }();
  static const std::vector<uint8_t> narrow = [] {
    std::vector<uint8_t> text;
    for (uint32_t c = 1; c < 256; ++c) text.push_back(static_cast<uint8_t>(c));
    text.push_back(0);
    return text;
  }();
  int32_t w, h;
  uint32_t n;
  font.MeasureEx(wide.data(), &w, &h, 1, 1, kTextWide | kTextLoneReturn, 1, &n);
  font.Measure(narrow.data(), &w, &h, 0, 0, kTextFixedPitch);
  font.SetTextureSize(256, 256);
  font.MeasureEx(wide.data(), &w, &h, 0, 0, kTextWide, 0, &n);
  return 0;
}
