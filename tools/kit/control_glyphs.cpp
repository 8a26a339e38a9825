#include "tools/kit/control_glyphs.h"

#include <initializer_list>
#include <string>

#include "tools/kit/dot_sheet.h"

namespace kit {

// A named namespace: the kit builds its files eight to a unit.
namespace glyphs {

constexpr uint32_t kCell = 42, kWideCell = 84;
constexpr uint32_t kWhite = 0xFFFFFFFF, kInk = 0xFF202020, kKeyFace = 0xFFE8E8E0, kKeyEdge = 0xFF707070;
constexpr uint32_t kPadBody = 0xFF303038, kPadEdge = 0xFFC0C0C8;
constexpr uint32_t kLetterWidth = 6;  // dots a letter takes, its gap included
constexpr uint32_t kLetterHeight = 7;

struct Sheet {
  HipImage image;
  uint32_t cellWidth, cellHeight, perRow;

  Sheet(uint32_t width, uint32_t height, uint32_t cw, uint32_t ch) : cellWidth(cw), cellHeight(ch), perRow(width / cw) {
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * height, 0);
    image.scheme = HipScheme::RunA;
  }
  uint32_t X(uint32_t cell) const { return (cell % perRow) * cellWidth; }
  uint32_t Y(uint32_t cell) const { return (cell / perRow) * cellHeight; }
  void Put(int32_t x, int32_t y, uint32_t colour) {
    if (x >= 0 && y >= 0 && uint32_t(x) < image.width && uint32_t(y) < image.height)
      image.pixels[size_t(y) * image.width + uint32_t(x)] = colour;
  }
  void Box(uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t colour) {
    for (uint32_t y = y0; y < y0 + h; ++y)
      for (uint32_t x = x0; x < x0 + w; ++x) Put(int32_t(x), int32_t(y), colour);
  }
  void Frame(uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t colour) {
    Box(x0, y0, w, 2, colour);
    Box(x0, y0 + h - 2, w, 2, colour);
    Box(x0, y0, 2, h, colour);
    Box(x0 + w - 2, y0, 2, h, colour);
  }
  void Disc(float cx, float cy, float r, uint32_t colour) {
    for (int32_t y = int32_t(cy - r); y <= int32_t(cy + r); ++y)
      for (int32_t x = int32_t(cx - r); x <= int32_t(cx + r); ++x)
        if ((float(x) + 0.5f - cx) * (float(x) + 0.5f - cx) + (float(y) + 0.5f - cy) * (float(y) + 0.5f - cy) <= r * r)
          Put(x, y, colour);
  }
  // A filled arrow head pointing along (dx, dy) (one of the four axes), its tip at (cx, cy).
  void Arrow(float cx, float cy, int dx, int dy, float size, uint32_t colour) {
    for (float along = 0; along < size; along += 1.0f) {
      const float half = along * 0.8f;
      for (float across = -half; across <= half; across += 1.0f) {
        const float x = cx - float(dx) * along + float(dy) * across;
        const float y = cy - float(dy) * along + float(dx) * across;
        Put(int32_t(x), int32_t(y), colour);
      }
    }
    // The shaft behind the head.
    for (float along = size; along < size * 1.8f; along += 1.0f)
      for (float across = -size * 0.25f; across <= size * 0.25f; across += 1.0f)
        Put(int32_t(cx - float(dx) * along + float(dy) * across), int32_t(cy - float(dy) * along + float(dx) * across), colour);
  }
  // The text centred in the rectangle: two-dot letters on one line or split at a space on
  // two, else one-dot letters.
  void Label(const std::string& text, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t ink) {
    const auto width = [](size_t letters, uint32_t dot) { return uint32_t(letters) * kLetterWidth * dot - dot; };
    const size_t space = text.find(' ');
    const std::string first = space == std::string::npos ? text : text.substr(0, space);
    const std::string second = space == std::string::npos ? std::string() : text.substr(space + 1);
    const size_t longer = std::max(first.size(), second.size());
    for (uint32_t dot : {2u, 1u}) {
      if (width(text.size(), dot) + 4 <= w) return Line(text, x0, y0, w, h, dot, ink);
      if (!second.empty() && width(longer, dot) + 4 <= w && 2 * kLetterHeight * dot + dot <= h) {
        const uint32_t lineHeight = kLetterHeight * dot + dot;
        Line(first, x0, y0 + h / 2 - lineHeight, w, lineHeight, dot, ink);
        return Line(second, x0, y0 + h / 2, w, lineHeight, dot, ink);
      }
    }
    Line(text, x0, y0, w, h, 1, ink);
  }
  void Line(const std::string& text, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t dot, uint32_t ink) {
    const uint32_t tw = uint32_t(text.size()) * kLetterWidth * dot - dot;
    const uint32_t x = x0 + (w > tw ? (w - tw) / 2 : 0), y = y0 + (h > kLetterHeight * dot ? (h - kLetterHeight * dot) / 2 : 0);
    DrawDotText(image, std::u16string(text.begin(), text.end()), x, y, dot, ink);
  }
  // Every cell as a numbered box, for codes that have no glyph.
  void Numbered(uint32_t fill) {
    for (uint32_t n = 0; n < perRow * (image.height / cellHeight); ++n) {
      Box(X(n) + 3, Y(n) + 3, cellWidth - 6, cellHeight - 6, fill);
      Frame(X(n) + 3, Y(n) + 3, cellWidth - 6, cellHeight - 6, kWhite);
      Line(std::to_string(n), X(n) + 3, Y(n) + 3, cellWidth - 6, cellHeight - 6, 2, kWhite);
    }
  }
  void Clear(uint32_t cell) { Box(X(cell), Y(cell), cellWidth, cellHeight, 0); }
  // Key caps from the cell `first` on, one a name; an empty name leaves its cell.
  void Keys(uint32_t first, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (*name) Key(first, name);
      ++first;
    }
  }
  // A key cap: a light key with a dark label.
  void Key(uint32_t cell, const std::string& label) {
    Clear(cell);
    Box(X(cell) + 2, Y(cell) + 3, cellWidth - 4, cellHeight - 6, kKeyFace);
    Frame(X(cell) + 2, Y(cell) + 3, cellWidth - 4, cellHeight - 6, kKeyEdge);
    if (!label.empty()) Label(label, X(cell) + 4, Y(cell) + 5, cellWidth - 8, cellHeight - 10, kInk);
  }
};

enum Direction { kUp, kDown, kLeft, kRight };
constexpr int kDx[] = {0, 0, -1, 1}, kDy[] = {-1, 1, 0, 0};

// A key cap with arrow heads pointing the given ways, side by side.
void ArrowKey(Sheet& s, uint32_t cell, std::initializer_list<Direction> ways) {
  s.Key(cell, "");
  const float step = float(s.cellWidth - 8) / float(ways.size());
  float cx = float(s.X(cell)) + 4.0f + step / 2.0f;
  for (Direction d : ways) {
    const float cy = float(s.Y(cell)) + float(s.cellHeight) / 2.0f;
    s.Arrow(cx + float(kDx[d]) * 7.0f, cy + float(kDy[d]) * 7.0f, kDx[d], kDy[d], 8.0f, kInk);
    cx += step;
  }
}

// A pad's cross, edged light, with the pressed ways lit.
void DPad(Sheet& s, uint32_t cell, std::initializer_list<Direction> lit) {
  s.Clear(cell);
  const uint32_t x = s.X(cell), y = s.Y(cell), arm = 11, width = 14;
  for (uint32_t edge : {2u, 0u}) {
    const uint32_t colour = edge ? kPadEdge : kPadBody;
    s.Box(x + 21 - width / 2 - edge + 2, y + 21 - arm - width / 2 - edge + 2, width + 2 * edge - 4, 2 * arm + width + 2 * edge - 4, colour);
    s.Box(x + 21 - arm - width / 2 - edge + 2, y + 21 - width / 2 - edge + 2, 2 * arm + width + 2 * edge - 4, width + 2 * edge - 4, colour);
  }
  for (Direction d : lit) s.Arrow(21.0f + float(x) + float(kDx[d]) * 14.0f, 21.0f + float(y) + float(kDy[d]) * 14.0f, kDx[d], kDy[d], 6.0f, kWhite);
}

void FaceButton(Sheet& s, uint32_t cell, const char* letter, uint32_t colour) {
  s.Clear(cell);
  s.Disc(float(s.X(cell)) + 21.0f, float(s.Y(cell)) + 21.0f, 17.0f, kPadEdge);
  s.Disc(float(s.X(cell)) + 21.0f, float(s.Y(cell)) + 21.0f, 15.0f, colour);
  s.Line(letter, s.X(cell), s.Y(cell), s.cellWidth, s.cellHeight, 3, kWhite);
}

// A dark pad control with a light label (shoulders, triggers, sticks, Start, Back).
void PadControl(Sheet& s, uint32_t cell, const std::string& label) {
  s.Clear(cell);
  s.Box(s.X(cell) + 2, s.Y(cell) + 8, s.cellWidth - 4, s.cellHeight - 16, kPadBody);
  s.Frame(s.X(cell) + 2, s.Y(cell) + 8, s.cellWidth - 4, s.cellHeight - 16, kPadEdge);
  s.Label(label, s.X(cell) + 3, s.Y(cell) + 9, s.cellWidth - 6, s.cellHeight - 18, kWhite);
}

// A stick with the way it is pushed.
void Stick(Sheet& s, uint32_t cell, Direction way) {
  s.Clear(cell);
  s.Disc(float(s.X(cell)) + 21.0f, float(s.Y(cell)) + 21.0f, 17.0f, kPadEdge);
  s.Disc(float(s.X(cell)) + 21.0f, float(s.Y(cell)) + 21.0f, 15.0f, kPadBody);
  s.Arrow(float(s.X(cell)) + 21.0f + float(kDx[way]) * 11.0f, float(s.Y(cell)) + 21.0f + float(kDy[way]) * 11.0f, kDx[way],
          kDy[way], 7.0f, kWhite);
}

HipImage Pad() {
  Sheet s(512, 1024, kCell, kCell);
  s.Numbered(0xC0305080);
  DPad(s, 24, {kUp});
  DPad(s, 25, {kDown});
  DPad(s, 26, {kLeft});
  DPad(s, 27, {kRight});
  FaceButton(s, 28, "Y", 0xFFC0A020);
  FaceButton(s, 29, "B", 0xFFC03030);
  FaceButton(s, 30, "A", 0xFF30A040);
  FaceButton(s, 31, "X", 0xFF3060C0);
  const char* controls[] = {"LT", "RT", "LB", "RB", "LS", "RS", "Start", "Back"};
  for (uint32_t i = 0; i < 8; ++i) PadControl(s, 32 + i, controls[i]);
  DPad(s, 40, {kUp, kDown});
  DPad(s, 41, {kLeft, kRight});
  DPad(s, 42, {kUp, kDown, kLeft, kRight});
  Stick(s, 43, kUp);
  Stick(s, 44, kDown);
  Stick(s, 45, kLeft);
  Stick(s, 46, kRight);
  PadControl(s, 47, "Home");
  return s.image;
}

HipImage SmallKeys() {
  Sheet s(512, 256, kCell, kCell);
  s.Numbered(0xC0505050);
  ArrowKey(s, 0, {kUp});
  ArrowKey(s, 1, {kDown});
  ArrowKey(s, 2, {kRight});
  ArrowKey(s, 3, {kLeft});
  // Cells 4 to 38 by their keys: the key-name keywords, then the keys the menu key contexts
  // name (numeric pad, page keys and the second player's letters).
  s.Keys(4, {"A",     "BS",    "X",     "Y",     "R",     "L",     "End",   "Esc",   "Home",
             "",      "",      "",      "",      "E",     "Q",     "X",     "Z",     "C",
             "J",     "K",     "Num 0", "Num 1", "Num 2", "Num 3", "Num 4", "Num 5", "Num 6",
             "Num 7", "Num 8", "Num 9", "Pg Up", "Pg Dn", "U",     "M",     "O"});
  // 39 on: the other letters and the digit row, so every key a person may bind has a cap.
  s.Keys(39, {"B", "D", "F", "G", "H", "I", "N", "P", "S", "T", "V", "W", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0"});
  // 13 to 16: the stick keywords, a key with its arrow.
  ArrowKey(s, 13, {kUp});
  ArrowKey(s, 14, {kDown});
  ArrowKey(s, 15, {kRight});
  ArrowKey(s, 16, {kLeft});
  return s.image;
}

HipImage WideKeys() {
  Sheet s(512, 128, kWideCell, kCell);
  s.Numbered(0xC0505050);
  ArrowKey(s, 0, {kLeft, kRight});
  ArrowKey(s, 1, {kUp, kDown});
  ArrowKey(s, 2, {kLeft, kUp, kDown, kRight});
  s.Keys(3, {"Insert", "Delete", "Back Space", "Enter", "L Shift", "R Shift", "L Ctrl", "R Ctrl", "Tab", "A D", "W S",
             "WASD", "L Alt", "R Alt", "Space"});
  return s.image;
}

}  // namespace glyphs

HipImage PadIconSheet() { return glyphs::Pad(); }
HipImage SmallKeySheet() { return glyphs::SmallKeys(); }
HipImage WideKeySheet() { return glyphs::WideKeys(); }

}  // namespace kit
