// Texts from the fuzzer through the HUD fonts and the localised-text draw. The input is an
// 8-byte head (font id mod 9, text flags: bit 0 16-bit text, bit 1 packed by drawn width;
// extra spacing and line-height reduction as signed bytes; the draw record's align,
// flags, width limit in 4-pixel steps and scroll window in 4-pixel steps) and the text.
// The text is measured and walked glyph by glyph with the font, then drawn literally, as an
// ID and as an argument with the localisation tables' font (the kit's letter font).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_LocalizeText.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/stream_table.h"
#include "game/hud/cockpit_fonts.h"
#include "tools/kit/localize_pack.h"
#include "tools/testing/null_ui.h"

namespace {

constexpr size_t kHead = 8;
constexpr uint32_t kFontIds = 9;
constexpr uint32_t kMaxGlyphs = 4096;

void WalkFont(const uint8_t* head, const std::vector<uint8_t>& text) {
  KS_CFontFactory_Cockpit factory(head[0] % kFontIds);
  std::unique_ptr<VX_CFontBase> font(factory.Create());
  if (!font) return;
  const uint32_t flags = ((head[1] & 1) ? kTextWide : 0) | ((head[1] & 2) ? kTextFixedPitch : 0);
  int32_t width = 0, height = 0;
  font->Measure(text.data(), &width, &height, int8_t(head[2]), int8_t(head[3]), flags);
  VX_GlyphInfo g;
  const void* at = text.data();
  for (uint32_t n = 0; at && n < kMaxGlyphs; ++n) at = font->GetGlyph(at, &g, flags);
}

// The letter font in the localisation tables, once; without a class generator it has no
// texture, so texts are laid out and drawn but no command is sent.
void AttachLetterFont() {
  static const kit::LetterFont font = kit::MakeLetterFont(kit::LetterCharacters());
  static const kit::Bytes data = kit::WriteToolFont(font.font);
  static const kit::Bytes sheet = kit::WriteHip(font.sheet);
  static const bool attached =
      GetLocalizeText()->AttachFont(data.data(), uint32_t(data.size()), sheet.data(), uint32_t(sheet.size())) != 0;
  (void)attached;
}

void Draw(KS_SpriteDrawParam* p) {
  MeasureLocalizeText(p);
  DrawLocalizeText(p);
  VX_RenderCommandBuffer::Get()->Reset();
  VX_StreamTable::Get()->Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHead) return 0;
  ks_testing::NullUi::Get();
  // Zeros enough to end the text as 16-bit units at either alignment.
  std::vector<uint8_t> text(data + kHead, data + size);
  text.insert(text.end(), {0, 0, 0, 0});
  WalkFont(data, text);

  AttachLetterFont();
  const char* chars = reinterpret_cast<const char*>(text.data());
  KS_TextTransform transform;
  KS_SpriteDrawParam p;
  p.text = chars;
  p.literal = 1;
  p.align = data[4] % 4;
  p.flags = data[5] & 7;
  p.maxWidth = int32_t(data[6]) * 4;
  p.scrollWidth = int32_t(data[7]) * 4 - 4;
  p.scrollClock = int32_t(size);
  p.reveal = float(data[7] % 16) - 1.0f;
  p.centreVertically = data[4] & 4;
  p.transform = (data[5] & 8) ? &transform : nullptr;
  Draw(&p);
  p.Reset();
  p.text = chars;
  Draw(&p);
  p.Reset();
  p.text = "^s0;^s1;^s0;";
  p.args[0] = chars;
  p.flags = KS_SpriteDrawParam::kDropShadow;
  Draw(&p);
  return 0;
}
