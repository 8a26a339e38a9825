/*
 * Fits dot-letter captions into images. DrawCaption works out the dot size the text gets on one
 * line and on two, takes the layout with the larger dots and draws it centred. The other functions
 * build on it: one captions the images a table names, another makes a framed image and captions it
 * inside the frame.
 */
#include "tools/kit/caption_image.h"

#include <algorithm>

#include "engine/core/dot_glyphs.h"
#include "tools/kit/dot_sheet.h"

namespace kit {

namespace {

// A letter is five dots and a space wide, seven dots high; lines stand two dots apart.
constexpr uint32_t kCaptionLetterDots = 6;
constexpr uint32_t kCaptionLineDots = kDotGlyphRows + 2;

// Answers the pixels per dot, or 0 when not even one fits. The last letter has no space after it
// and the last line no gap, hence the - 1 and - 2. Eleven letters on one line in 256 x 40 with a
// margin of 4: 248 / 65 = 3 across, 32 / 7 = 4 down, so 3.
uint32_t CaptionDot(uint32_t width, uint32_t height, uint32_t margin, size_t longest, size_t lines) {
  // The sizes are unsigned: a margin that eats the whole image would wrap the subtractions below
  // to huge values.
  if (longest == 0 || width <= 2 * margin || height <= 2 * margin) return 0;
  const uint32_t across = (width - 2 * margin) / (uint32_t(longest) * kCaptionLetterDots - 1);
  const uint32_t down = (height - 2 * margin) / (uint32_t(lines) * kCaptionLineDots - 2);
  return std::min(across, down);
}

// The text in two lines at its middle space (none without a space).
std::pair<std::u16string, std::u16string> CaptionHalves(const std::u16string& text) {
  // The chosen space makes the longer half shortest, the earlier one on a tie. "A BB CCC" has
  // spaces at 1 and 4, with longer halves of 6 and 4, so it splits into "A BB" and "CCC".
  size_t best = std::u16string::npos;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == u' ' && (best == std::u16string::npos ||
                            std::max(i, text.size() - i - 1) < std::max(best, text.size() - best - 1)))
      best = i;
  if (best == std::u16string::npos) return {text, u""};
  return {text.substr(0, best), text.substr(best + 1)};
}

void CaptionLine(HipImage& image, const std::u16string& line, uint32_t dot, uint32_t y) {
  const uint32_t width = uint32_t(line.size()) * kCaptionLetterDots * dot - dot;
  DrawDotText(image, line, (image.width - width) / 2, y, dot);
}

}  // namespace

void DrawCaption(HipImage& image, const std::u16string& text, uint32_t margin) {
  const uint32_t single = CaptionDot(image.width, image.height, margin, text.size(), 1);
  const auto [first, second] = CaptionHalves(text);
  const uint32_t split =
      second.empty() ? 0 : CaptionDot(image.width, image.height, margin, std::max(first.size(), second.size()), 2);
  // Two lines must give strictly larger dots; on a tie the text stays on one line.
  if (split > single) {
    const uint32_t height = (2 * kCaptionLineDots - 2) * split;
    const uint32_t top = (image.height - height) / 2;
    CaptionLine(image, first, split, top);
    CaptionLine(image, second, split, top + kCaptionLineDots * split);
  } else if (single > 0) {
    CaptionLine(image, text, single, (image.height - kDotGlyphRows * single) / 2);
  }
}

void AddCaptions(NamedHips& images, const Captions& captions) {
  // The letters stand inside the frame a framed image has: they may meet its inner edge.
  for (auto& [name, image] : images)
    for (const auto& [captioned, text] : captions)
      if (name == captioned) DrawCaption(image, text, std::max(2u, FrameWidth(image.width, image.height)));
}

HipImage PlacedImage(uint32_t canvasWidth, uint32_t canvasHeight, uint32_t x, uint32_t y, const HipImage& image) {
  HipImage canvas;
  canvas.width = canvasWidth;
  canvas.height = canvasHeight;
  canvas.pixels.assign(size_t(canvasWidth) * canvasHeight, 0);
  // Whatever reaches past the right or bottom edge of the canvas is cut off, which also keeps the
  // writes inside its pixels.
  for (uint32_t row = 0; row < image.height && y + row < canvasHeight; ++row)
    for (uint32_t col = 0; col < image.width && x + col < canvasWidth; ++col)
      canvas.pixels[size_t(y + row) * canvasWidth + x + col] = image.pixels[size_t(row) * image.width + col];
  return canvas;
}

HipImage CaptionedImage(uint32_t width, uint32_t height, uint32_t colour, const std::u16string& text) {
  HipImage image = FramedImage(width, height, colour);
  // Two pixels of the back between the letters and the frame.
  DrawCaption(image, text, FrameWidth(width, height) + 2);
  return image;
}

}  // namespace kit
