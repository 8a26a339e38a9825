/*
 * Keeps a fixed table of fighter looks and turns it into colour schemes and small icons. A fighter
 * code first finds its entry, falling back to "vs". A scheme is one of that entry's two colour
 * sets, used as it stands or with its suit, shade and accent hues shifted. An icon is painted in
 * layers from the first set: suit fill, frame, code letters, then an optional pass to grey. The
 * table is built once and never changes, so references into it stay valid while the program runs.
 */
#include "tools/kit/fighter_looks.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/kit/dot_sheet.h"

namespace kit {

namespace {

// Built on the first call and kept for good. In each entry the numbers are the torso, limb and
// head half widths, then the marks, then two schemes whose columns follow the Ink order from
// kOutline on. A new row must keep that order, since colours are picked by position.
const std::map<std::string, FighterLook>& Looks() {
  // Outline, suit, suit shade, skin, hair, accent, spark.
  static const std::map<std::string, FighterLook> looks = {
      {"vs",
       {10, 5, 12, kHeadband,
        {{{0xFF1A1014, 0xFFD23A30, 0xFF8E2620, 0xFFF0C090, 0xFF2A1A10, 0xFFF4F4F4, 0xFFFFE060},
          {0xFF101A22, 0xFF2E6CD8, 0xFF1C4690, 0xFFF0C090, 0xFF2A1A10, 0xFFF8D030, 0xFFFFE060}}}}},
      {"pk",
       {17, 8, 14, kShoulderPads,
        {{{0xFF101018, 0xFF4A3CB4, 0xFF2C2474, 0xFFC88A5A, 0xFFE8E8E8, 0xFFE8B020, 0xFF80F0FF},
          {0xFF101810, 0xFF3C9A48, 0xFF24622C, 0xFFC88A5A, 0xFF303030, 0xFFE04040, 0xFF80F0FF}}}}},
      {"dv",
       {12, 6, 13, kPonytail | kSash | kGloves,
        {{{0xFF101014, 0xFF3C3C48, 0xFF24242E, 0xFFF0C090, 0xFF181820, 0xFFE0B040, 0xFFFFE060},
          {0xFF101014, 0xFFE8E8F0, 0xFFA8A8B8, 0xFFF0C090, 0xFF181820, 0xFFC02040, 0xFFFFE060}}}}},
      {"kd",
       {13, 6, 12, kTopknot | kGloves | kBoots,
        {{{0xFF180C04, 0xFFE88020, 0xFF9E5414, 0xFFE8B080, 0xFF3A2410, 0xFF282828, 0xFFFFF0A0},
          {0xFF041414, 0xFF209080, 0xFF125A50, 0xFFE8B080, 0xFF3A2410, 0xFFF0F0F0, 0xFFFFF0A0}}}}},
      {"im",
       {11, 5, 12, kCap | kCoatTails,
        {{{0xFF141418, 0xFFD8D8D0, 0xFF8C8C98, 0xFFF4C8A0, 0xFFF0D878, 0xFF1890A0, 0xFFA0FFF0},
          {0xFF0C0C10, 0xFF303848, 0xFF1C2028, 0xFFF4C8A0, 0xFFF0D878, 0xFFE07020, 0xFFA0FFF0}}}}},
      {"gb",
       {16, 9, 13, kMohawk | kGloves | kBoots,
        {{{0xFF101408, 0xFF5C7430, 0xFF3A4C1C, 0xFFC08060, 0xFF202020, 0xFFE03020, 0xFFFFC040},
          {0xFF141008, 0xFFB8A070, 0xFF807048, 0xFFC08060, 0xFF202020, 0xFF3060E0, 0xFFFFC040}}}}},
      {"sm",
       {9, 4, 12, kTwinTails | kScarf,
        {{{0xFF180C14, 0xFFD04890, 0xFF8C2C60, 0xFFF8D0B0, 0xFF603080, 0xFFF8F8F8, 0xFFFFA0E0},
          {0xFF081420, 0xFF40B0E0, 0xFF2878A0, 0xFFF8D0B0, 0xFFF0E060, 0xFFFF80C0, 0xFFFFA0E0}}}}},
      {"qr",
       {12, 6, 13, kHorns | kCape,
        {{{0xFF081010, 0xFF1E6E70, 0xFF124446, 0xFFB0C8D8, 0xFFE8E8F8, 0xFFB02020, 0xFF60FFC0},
          {0xFF100818, 0xFF602080, 0xFF3C1450, 0xFFB0C8D8, 0xFFE8E8F8, 0xFFE0C040, 0xFF60FFC0}}}}},
      {"ts",
       {11, 6, 12, kVisor | kSash | kBoots,
        {{{0xFF141004, 0xFFE8C820, 0xFFA08810, 0xFFF0C090, 0xFF4A2A10, 0xFF202028, 0xFFFFFFA0},
          {0xFF08080C, 0xFF202028, 0xFF101014, 0xFFF0C090, 0xFF4A2A10, 0xFFE8C820, 0xFFFFFFA0}}}}},
      {"os",
       {14, 7, 14, kBeard | kCoatTails,
        {{{0xFF140C04, 0xFF8A5A30, 0xFF5A3A1C, 0xFFE0A878, 0xFFB0B0B0, 0xFFE0D0A0, 0xFFFFE0A0},
          {0xFF040C14, 0xFF3C5A8A, 0xFF263C5C, 0xFFE0A878, 0xFFB0B0B0, 0xFFE0D0A0, 0xFFFFE0A0}}}}},
      {"zk",
       {10, 5, 12, kScarf | kVisor | kGloves,
        {{{0xFF04081A, 0xFF203A78, 0xFF142450, 0xFFE8B888, 0xFF10101A, 0xFFD02828, 0xFFA0C0FF},
          {0xFF101010, 0xFFE8E8E8, 0xFFA0A0A8, 0xFFE8B888, 0xFF10101A, 0xFF202020, 0xFFA0C0FF}}}}},
      {"iv",
       {13, 6, 13, kCape | kSash | kBoots,
        {{{0xFF14040A, 0xFF901830, 0xFF5A0E1E, 0xFFF8E0D0, 0xFFF0F0F0, 0xFFE0B040, 0xFFFF6080},
          {0xFF08080C, 0xFF202030, 0xFF101018, 0xFFF8E0D0, 0xFFF0F0F0, 0xFFC0C0D0, 0xFFFF6080}}}}},
      {"mi",
       {9, 4, 11, kTwinTails | kCap,
        {{{0xFF081018, 0xFF80C8F0, 0xFF4888B0, 0xFFF8D8B8, 0xFFF0E070, 0xFFF04080, 0xFFFFFFFF},
          {0xFF180C04, 0xFFF0A040, 0xFFB07020, 0xFFF8D8B8, 0xFFF0E070, 0xFF4060E0, 0xFFFFFFFF}}}}},
      {"vg",
       {15, 7, 14, kHorns | kGloves | kBoots,
        {{{0xFF0C0810, 0xFF402850, 0xFF281834, 0xFFC89070, 0xFF801020, 0xFFE8E0C8, 0xFFC080FF},
          {0xFF080C04, 0xFF507030, 0xFF344820, 0xFFC89070, 0xFF801020, 0xFFE8E0C8, 0xFFC080FF}}}}},
      {"ys",
       {11, 6, 12, kTopknot | kScarf,
        {{{0xFF081004, 0xFF80C030, 0xFF507C1C, 0xFFF0C090, 0xFF202020, 0xFFF8F0E0, 0xFFE0FF80},
          {0xFF14040C, 0xFFC03060, 0xFF801C3C, 0xFFF0C090, 0xFF202020, 0xFFF8F0E0, 0xFFE0FF80}}}}},
      {"rp",
       {16, 8, 13, kShoulderPads | kVisor | kBoots,
        {{{0xFF0C1014, 0xFF7888A0, 0xFF4C5868, 0xFFD8A080, 0xFF303030, 0xFFE04020, 0xFFFFA060},
          {0xFF141004, 0xFFC0A040, 0xFF806820, 0xFFD8A080, 0xFF303030, 0xFF2040A0, 0xFFFFA060}}}}},
      {"gh",
       {10, 5, 13, kPonytail | kCape,
        {{{0xFF101828, 0xFFE8F0F8, 0xFFA0B0C8, 0xFFE0E8F0, 0xFF90A0E0, 0xFF4060C0, 0xFFC0E0FF},
          {0xFF0C0C14, 0xFF303040, 0xFF1C1C28, 0xFFE0E8F0, 0xFFF0F0F8, 0xFFC04080, 0xFFC0E0FF}}}}},
      {"tw",
       {12, 6, 12, kCap | kSash | kGloves,
        {{{0xFF140C04, 0xFFC89860, 0xFF8C6838, 0xFFE8B080, 0xFFC04020, 0xFF2C8040, 0xFFFFE080},
          {0xFF040C10, 0xFF405868, 0xFF283844, 0xFFE8B080, 0xFFC04020, 0xFFE0A020, 0xFFFFE080}}}}},
      {"od",
       {14, 7, 14, kCape | kMohawk | kShoulderPads,
        {{{0xFF100C04, 0xFFD0A030, 0xFF8C6818, 0xFFB07050, 0xFF181818, 0xFF202020, 0xFFFFF080},
          {0xFF0C0C10, 0xFFE0E0E8, 0xFF9898A8, 0xFFB07050, 0xFF181818, 0xFF802020, 0xFFFFF080}}}}},
  };
  return looks;
}

// A colour turned round the colour wheel by `degrees`; a grey takes some colour first, so
// that it turns too.
uint32_t Turned(uint32_t argb, float degrees) {
  const float r = float((argb >> 16) & 0xFF) / 255.0f, g = float((argb >> 8) & 0xFF) / 255.0f,
              b = float(argb & 0xFF) / 255.0f;
  // The highest and lowest channels give the hue, saturation and value that the rest of the
  // function works on. With no range between them the colour is a grey, and its hue stays 0, which
  // is red.
  const float high = std::max({r, g, b}), low = std::min({r, g, b}), range = high - low;
  float hue = 0;
  if (range > 0) {
    // This is negative when blue exceeds green: 0xFFD04890 gives about -32 degrees. The 360 added
    // below brings it back into range.
    if (high == r) hue = 60.0f * std::fmod((g - b) / range, 6.0f);
    else if (high == g) hue = 60.0f * ((b - r) / range + 2.0f);
    else hue = 60.0f * ((r - g) / range + 4.0f);
  }
  // The floors on value and saturation let dark and grey colours show a turn at all. Turned by 30
  // degrees, 0xFF282828 becomes the brown 0xFF403123.
  const float value = std::max(high, 0.25f);
  // Black has a high of 0, so the test avoids dividing by it.
  const float saturation = std::max(high > 0 ? range / high : 0.0f, 0.45f);
  hue = std::fmod(hue + degrees + 360.0f, 360.0f);
  const float chroma = value * saturation, x = chroma * (1.0f - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1.0f));
  const float m = value - chroma;
  // The remainder keeps the index inside the six rows below, even if the division rounds up to 6.
  const int sector = int(hue / 60.0f) % 6;
  const float rgb[6][3] = {{chroma, x, 0}, {x, chroma, 0}, {0, chroma, x}, {0, x, chroma}, {x, 0, chroma}, {chroma, 0, x}};
  // The sum never exceeds the value, which is at most 1, so the result fits in one byte.
  auto channel = [m](float c) { return uint32_t(std::lround((c + m) * 255.0f)); };
  // For example, 0xFFD23A30 turned by 30 degrees goes from hue 3.7 to 33.7, sector 0, and gives
  // 0xFFD28B30. Alpha passes through unchanged.
  return (argb & 0xFF000000u) | channel(rgb[sector][0]) << 16 | channel(rgb[sector][1]) << 8 | channel(rgb[sector][2]);
}

}  // namespace

const FighterLook& LookOf(const std::string& code) {
  const auto found = Looks().find(code);
  // The "vs" entry must stay in the table, or at() throws for an unknown code.
  return found != Looks().end() ? found->second : Looks().at("vs");
}

Scheme SchemeOf(const FighterLook& look, uint32_t colour) {
  Scheme scheme = look.schemes[colour % 2];
  // Returns before any turning, because even a turn of 0 degrees would lift dark or greyish
  // colours to the floors in Turned.
  if (colour < 2) return scheme;
  // Each pair of colours shares a step: 2 and 3 turn by 30 degrees, 22 and 23 by 330. Colour 5 is
  // scheme 1 turned by 60.
  const float degrees = 30.0f * float(colour / 2);
  // A scheme has no slot for kClear, so an ink's colour sits at its index less one.
  for (Ink ink : {kSuit, kShade, kAccent}) scheme[ink - 1] = Turned(scheme[ink - 1], degrees);
  return scheme;
}

namespace {

uint32_t IconLuma(uint32_t argb) {
  // The weights add up to 1000, so white gives 255 and the result always fits the byte that
  // IconGrey copies into three channels.
  return (((argb >> 16) & 0xFF) * 299 + ((argb >> 8) & 0xFF) * 587 + (argb & 0xFF) * 114) / 1000;
}

uint32_t IconGrey(uint32_t argb) {
  const uint32_t y = IconLuma(argb);
  return (argb & 0xFF000000u) | y << 16 | y << 8 | y;
}

}  // namespace

HipImage FighterIcon(const std::string& code, uint32_t width, uint32_t height, bool grey) {
  const Scheme& scheme = LookOf(code).schemes[0];
  const uint32_t suit = scheme[kSuit - 1], accent = scheme[kAccent - 1], outline = scheme[kOutline - 1];
  HipImage icon;
  icon.width = width;
  icon.height = height;
  icon.pixels.assign(size_t(width) * height, suit);
  // A dark line outside the accent frame keeps a pale frame visible on a pale suit.
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // Distance to the nearest border: 0 is the outline, 1 and 2 the accent, and the rest stays
      // suit.
      const uint32_t edge = std::min(std::min(x, width - 1 - x), std::min(y, height - 1 - y));
      if (edge == 0) icon.pixels[size_t(y) * width + x] = outline;
      else if (edge < 3) icon.pixels[size_t(y) * width + x] = accent;
    }
  // Expects a code that starts with two lower-case letters. An unknown code still shows its own
  // letters, in the colours of "vs".
  const std::u16string letters = {char16_t(code[0] - 'a' + 'A'), char16_t(code[1] - 'a' + 'A')};
  // The largest letters that stand inside the frame with a pixel to spare (two 6-dot cells).
  const uint32_t dot = std::max(1u, std::min(width > 8 ? (width - 8) / 12 : 0u, height > 8 ? (height - 8) / 7 : 0u));
  // The last cell's blank column is left out so the text centres. A 32 x 32 icon gets dot 2 and 22
  // x 14 text at (5, 9); a 64 x 32 one gets dot 3 and 33 x 21 text at (15, 5).
  const uint32_t textWidth = 12 * dot - dot, textHeight = 7 * dot;
  // Pale suits take dark letters: a suit of 0xFFD8D8D0 has luma 215 and gets the outline colour,
  // while 0xFFD23A30 has 102 and gets white.
  const uint32_t ink = IconLuma(suit) > 150 ? outline : 0xFFFFFFFFu;
  // Text larger than the icon starts at 0, as the unsigned subtraction would otherwise wrap.
  DrawDotText(icon, letters, width > textWidth ? (width - textWidth) / 2 : 0, height > textHeight ? (height - textHeight) / 2 : 0,
              dot, ink);
  // Runs last so that the frame and letters turn grey along with the fill.
  if (grey)
    for (uint32_t& pixel : icon.pixels) pixel = IconGrey(pixel);
  return icon;
}

}  // namespace kit
