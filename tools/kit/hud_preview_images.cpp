#include "tools/kit/hud_preview_images.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/kit/dot_sheet.h"

namespace kit {

namespace {

void Fill(HipImage& image, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t colour) {
  for (uint32_t y = y0; y < y0 + h && y < image.height; ++y)
    for (uint32_t x = x0; x < x0 + w && x < image.width; ++x) image.pixels[size_t(y) * image.width + x] = colour;
}

// A gauge: a dark trough in a light frame, filled `share` of its length from the end
// nearer the screen's middle, as a battle drains it.
void Gauge(HipImage& image, uint32_t x, uint32_t y, uint32_t w, uint32_t h, float share, bool fillsLeftward, uint32_t fill) {
  Fill(image, x, y, w, h, 0xFFE8E8F0);
  Fill(image, x + 2, y + 2, w - 4, h - 4, 0xFF201418);
  const uint32_t length = uint32_t(float(w - 6) * share);
  Fill(image, fillsLeftward ? x + 3 : x + w - 3 - length, y + 3, length, h - 6, fill);
  Fill(image, fillsLeftward ? x + 3 : x + w - 3 - length, y + 3, length, (h - 6) / 3, fill | 0xFF404040);
}

// The top of the battle HUD: both fighters' life bars and the round clock between them,
// low enough (44 rows about y 128) to clear the settings window's title.
HipImage TopBars() {
  HipImage image = BlankHip(1160, 44);
  Gauge(image, 20, 8, 500, 28, 0.85f, false, 0xFFF0C020);
  Gauge(image, 640, 8, 500, 28, 0.6f, true, 0xFFF0C020);
  Fill(image, 546, 0, 68, 44, 0xFFE8E8F0);
  Fill(image, 549, 3, 62, 38, 0xFF101828);
  DrawDotText(image, u"99", 557, 8, 4);
  return image;
}

// The foot of the battle HUD: each side's power gauge in three stocks, its stock count
// in a box at the screen's edge.
HipImage BottomGauges() {
  HipImage image = BlankHip(1160, 44);
  Fill(image, 20, 4, 36, 36, 0xFFE8E8F0);
  Fill(image, 23, 7, 30, 30, 0xFF102040);
  DrawDotText(image, u"2", 30, 11, 4);
  Gauge(image, 62, 12, 360, 20, 0.7f, true, 0xFF40A0F0);
  Fill(image, 1104, 4, 36, 36, 0xFFE8E8F0);
  Fill(image, 1107, 7, 30, 30, 0xFF102040);
  DrawDotText(image, u"1", 1114, 11, 4);
  Gauge(image, 738, 12, 360, 20, 0.4f, false, 0xFF40A0F0);
  for (uint32_t stock = 1; stock < 3; ++stock) {
    Fill(image, 62 + stock * 120, 12, 2, 20, 0xFFE8E8F0);
    Fill(image, 738 + stock * 120, 12, 2, 20, 0xFFE8E8F0);
  }
  return image;
}

struct Limb {
  float x0, y0, x1, y1, radius;
  uint32_t colour;
};

// A fighter in its guard, facing right (or left, mirrored), at 0.7 of a 200 x 340 sketch:
// narrow enough to stand between the window's names and values. Limbs are rounded strokes
// over a dark outline, with a coloured mark (belt or headband) of its own.
HipImage Fighter(uint32_t cloth, uint32_t skin, uint32_t hair, uint32_t mark, bool headband, bool facingLeft) {
  constexpr uint32_t kW = 140, kH = 238;
  constexpr float kSketch = 1.0f / 0.7f;
  const std::vector<Limb> limbs = {
      {78, 200, 48, 268, 15, cloth},     {48, 268, 40, 326, 14, cloth},   // back leg
      {116, 200, 140, 262, 15, cloth},   {140, 262, 150, 326, 14, cloth},  // front leg
      {96, 96, 100, 196, 30, cloth},                                       // body
      {80, 198, 118, 198, 17, mark},                                       // belt
      {84, 104, 104, 150, 11, skin},     {104, 150, 132, 118, 10, skin},  // back arm
      {112, 102, 146, 132, 11, skin},    {146, 132, 168, 96, 10, skin},   // front arm
      {108, 52, 108, 52, 26, skin},                                        // head
      {104, 34, 112, 34, 20, hair},                                        // hair
  };
  HipImage image = BlankHip(kW, kH);
  const auto inside = [](const Limb& l, float x, float y, float grow) {
    const float dx = l.x1 - l.x0, dy = l.y1 - l.y0, length = dx * dx + dy * dy;
    const float t = length > 0 ? std::clamp(((x - l.x0) * dx + (y - l.y0) * dy) / length, 0.0f, 1.0f) : 0.0f;
    const float ex = x - (l.x0 + t * dx), ey = y - (l.y0 + t * dy);
    return ex * ex + ey * ey <= (l.radius + grow) * (l.radius + grow);
  };
  for (uint32_t y = 0; y < kH; ++y)
    for (uint32_t x = 0; x < kW; ++x) {
      const float px = float(facingLeft ? kW - 1 - x : x) * kSketch, py = float(y) * kSketch;
      uint32_t colour = 0;
      for (const Limb& l : limbs)
        if (inside(l, px, py, 3.0f)) colour = 0xFF101010;
      for (const Limb& l : limbs)
        if (inside(l, px, py, 0.0f)) colour = l.colour;
      if (headband && py >= 36 && py <= 44 && inside(limbs[10], px, py, 1.0f)) colour = mark;
      if (colour == skin && py >= 46 && py <= 52 && px >= 118 && px <= 124) colour = 0xFF101010;  // the eye
      image.pixels[size_t(y) * kW + x] = colour;
    }
  return image;
}

}  // namespace

NamedHips HudPreviewImages() {
  return {{"bar_1.hip", TopBars()},
          {"bar_2.hip", BottomGauges()},
          {"dv_1.hip", Fighter(0xFF2850C0, 0xFFE8B890, 0xFF302010, 0xFFD02020, false, false)},
          {"kd_1.hip", Fighter(0xFFC83028, 0xFFD8A070, 0xFF181818, 0xFFF0F0F0, true, true)}};
}

}  // namespace kit
