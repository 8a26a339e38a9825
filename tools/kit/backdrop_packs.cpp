#include "tools/kit/backdrop_packs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/dot_sheet.h"
#include "tools/kit/pac.h"

namespace kit {

namespace {

constexpr uint32_t kClear = 0x00000000;

std::vector<uint32_t> Pixels(uint32_t width, uint32_t height, uint32_t colour) {
  return std::vector<uint32_t>(size_t(width) * height, colour);
}

// Rings of `colour` between the radii (fractions of half the side), `spokes` dark gaps
// round them so a turn shows.
std::vector<uint32_t> Disc(uint32_t side, float inner, float outer, uint32_t colour, int spokes) {
  std::vector<uint32_t> p = Pixels(side, side, kClear);
  const float half = float(side) / 2.0f;
  for (uint32_t y = 0; y < side; ++y)
    for (uint32_t x = 0; x < side; ++x) {
      const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r < inner || r > outer) continue;
      const float turn = std::atan2(dy, dx) / 6.2831853f + 0.5f;
      if (spokes && int(turn * float(spokes) * 2.0f) % 2) continue;
      p[size_t(y) * side + x] = colour;
    }
  return p;
}

DdsImage Dxt(const std::vector<uint32_t>& argb, uint32_t width, uint32_t height, uint32_t fourcc) {
  return DdsImage{width, height, fourcc, {CompressDxt(argb, width, height, fourcc)}};
}

// A screen-sized frame: a band of `colour` round a clear middle.
std::vector<uint32_t> ScreenFrame(uint32_t colour) {
  std::vector<uint32_t> p = Pixels(1280, 768, kClear);
  for (uint32_t y = 0; y < 768; ++y)
    for (uint32_t x = 0; x < 1280; ++x)
      if (x < 24 || x >= 1256 || y < 24 || y >= 744) p[size_t(y) * 1280 + x] = colour;
  return p;
}

// Horizontal lines every `step` rows.
HipImage Lines(uint32_t step, uint32_t colour) {
  HipImage image = FramedImage(1280, 768, kClear);
  for (uint32_t y = 0; y < 768; ++y)
    for (uint32_t x = 0; x < 1280; ++x) image.pixels[size_t(y) * 1280 + x] = y % step < 2 ? colour : kClear;
  return image;
}

// White in the middle fading to clear at the edges: the line layers' window.
HipImage Mask() {
  HipImage image = FramedImage(64, 64, kClear);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) {
      const float dx = std::fabs(float(x) - 31.5f) / 32.0f, dy = std::fabs(float(y) - 31.5f) / 32.0f;
      const uint32_t a = uint32_t(255.0f * (1.0f - std::max(dx, dy)));
      image.pixels[size_t(y) * 64 + x] = a << 24 | 0xFFFFFF;
    }
  return image;
}

HipImage BoardOf(const char* group, const char* image) {
  for (const ScreenBoardLook& look : ScreenBoardLooks())
    if (std::string(look.group) == group && std::string(look.image) == image) return ScreenBoard(look);
  return {};
}

// A plate with its name in the middle; dark letters on the bright highlight plates.
HipImage Plate(uint32_t width, uint32_t height, uint32_t colour, const std::u16string& name,
               uint32_t ink = 0xFFFFFFFF) {
  HipImage plate = FramedImage(width, height, colour);
  constexpr uint32_t kDot = 3, kLetter = 6 * kDot, kHigh = 7 * kDot;
  const uint32_t wide = uint32_t(name.size()) * kLetter - kDot;
  DrawDotText(plate, name, (width - wide) / 2, (height - kHigh) / 2, kDot, ink);
  return plate;
}

constexpr uint32_t kDark = 0xFF182030;

// The images every group shares; the story boards stand in where a group draws no board of
// its own. A group's own boards and named plates replace them (GroupLooks).
NamedHips PlainImages() {
  return {
      {"geoline_1.hip", Lines(48, 0xFF40C0FF)},
      {"geoline_2.hip", Lines(80, 0xFF80FFC0)},
      {"geoline_mask.hip", Mask()},
      {"redline.hip", FramedImage(8, 160, 0xFFE02020)},
      {"titleboard_1.hip", BoardOf("gr_background", "titleboard_1.hip")},
      {"titleboard_2.hip", BoardOf("gr_background", "titleboard_2.hip")},
      {"mode.hip", FramedImage(240, 48, 0xFF4060A0)},
      {"category_eff.hip", FramedImage(300, 44, 0xFFFFE080)},
      {"arrow.hip", FramedImage(32, 32, 0xFFFFFFFF)},
      // The boards' entries, each named for the menu it stands for (plain and highlighted).
      {"storyselect_1.hip", Plate(280, 36, 0xFF505868, u"STORY SELECT")},
      {"storyselect_2.hip", Plate(280, 36, 0xFFE0C040, u"STORY SELECT", kDark)},
      {"load_1.hip", Plate(280, 36, 0xFF505868, u"LOAD")},
      {"load_2.hip", Plate(280, 36, 0xFF40C0E0, u"LOAD", kDark)},
      {"tips_1.hip", Plate(280, 36, 0xFF586850, u"TIPS")},
      {"tips_2.hip", Plate(280, 36, 0xFF80E040, u"TIPS", kDark)},
      {"dlc_2.hip", Plate(280, 36, 0xFFE06080, u"FIRST STEPS", kDark)},
      {"visual_1.hip", Plate(260, 36, 0xFF505868, u"VISUAL")},
      {"visual_2.hip", Plate(260, 36, 0xFFE0C040, u"VISUAL", kDark)},
      {"sound_1.hip", Plate(260, 36, 0xFF505868, u"SOUND")},
      {"sound_2.hip", Plate(260, 36, 0xFF40C0E0, u"SOUND", kDark)},
      {"abyss_title.hip", FramedImage(320, 48, 0xFF602080)},
      {"abyss_item_shop.hip", FramedImage(400, 48, 0xFF806020)},
  };
}

struct GroupLook {
  const char* group;
  std::vector<std::pair<const char*, HipImage>> images;  // replacing the plain ones
};

// Each group's boards and named plates, as its screens draw them.
std::vector<GroupLook> GroupLooks() {
  return {
      {"gr_background", {{"mode.hip", Plate(240, 48, 0xFF4060A0, u"STORY")}}},
      {"gr_tutorial_bg",
       {{"titleboard_1.hip", BoardOf("gr_tutorial_bg", "titleboard_1.hip")},
        {"mode.hip", Plate(240, 48, 0xFF4060A0, u"TUTORIAL")}}},
      {"gr_network_bg", {{"titleboard_1.hip", BoardOf("gr_network_bg", "titleboard_1.hip")}}},
      {"gr_gallery_bg",
       {{"titleboard_1.hip", GalleryBoard()}, {"mode.hip", Plate(240, 48, 0xFF4060A0, u"GALLERY")}}},
      {"gr_abyss_bg",
       {{"titleboard_1.hip", BoardOf("gr_abyss_bg", "titleboard_1.hip")},
        {"abyss_title.hip", Plate(320, 48, 0xFF602080, u"ABYSS")},
        {"abyss_item_shop.hip", Plate(400, 48, 0xFF806020, u"ABYSS SHOP")}}},
  };
}

}  // namespace

const std::vector<ScreenBoardLook>& ScreenBoardLooks() {
  constexpr uint32_t kPanel = 0xE0162030, kEdge = 0xFF6080B0, kBlue = 0xFF40C0FF;
  static const std::vector<ScreenBoardLook> looks = {
      // Over the story menus (layer 117), under the mode plate and the entry row: no foot band.
      {"gr_background", "titleboard_1.hip", u"", 394, 64, 176, 0, 0, 0xE0182838, 0xFF8098C0, 0xFFE0C040},
      {"gr_background", "titleboard_2.hip", u"", 394, 64, 176, 0, 0, 0xE0183020, 0xFF80C090, 0xFF80E040},
      // Under the menus (layer 45; the abyss shop's 65): a foot band under the tips and help line.
      {"gr_tutorial_bg", "titleboard_1.hip", u"", 384, 52, 136, 604, 704, 0xE0202418, 0xFFA0A070, 0xFFE0C040},
      {"gr_network_bg", "titleboard_1.hip", u"ONLINE", 384, 52, 136, 604, 704, kPanel, kEdge, kBlue},
      {"gr_abyss_bg", "titleboard_1.hip", u"", 384, 52, 136, 604, 704, 0xE0201430, 0xFF9070B0, 0xFFC060E0},
  };
  return looks;
}

HipImage ScreenBoard(const ScreenBoardLook& look) {
  // Twice the centre's height, so it reaches from the screen's top row past its bottom.
  HipImage board;
  board.width = 1280;
  board.height = 2 * std::max(look.centreY, 384u);
  board.pixels = Pixels(board.width, board.height, 0);
  const uint32_t top = look.centreY - board.height / 2;  // the screen row of the image's first row
  const auto fill = [&](uint32_t from, uint32_t to, uint32_t left, uint32_t right, uint32_t colour) {
    for (uint32_t y = from; y < to; ++y)
      for (uint32_t x = left; x < right; ++x) board.pixels[size_t(y - top) * 1280 + x] = colour;
  };
  fill(look.titleTop, look.titleBottom, 0, 1280, look.panel);
  fill(look.titleTop, look.titleTop + 2, 0, 1280, look.accent);
  fill(look.titleBottom - 2, look.titleBottom, 0, 1280, look.edge);
  if (!std::u16string(look.name).empty()) {
    // The board's own name at its left, and a marker before the menus' titles.
    DrawDotText(board, look.name, 40, (look.titleTop + look.titleBottom) / 2 - 10 - top, 3, look.edge);
    fill(look.titleTop + 16, look.titleBottom - 16, 290, 298, look.accent);
  }
  if (look.footBottom > look.footTop) {
    fill(look.footTop, look.footBottom, 0, 1280, look.panel);
    fill(look.footTop, look.footTop + 2, 0, 1280, look.edge);
    fill(look.footBottom - 2, look.footBottom, 0, 1280, look.accent);
  }
  return board;
}

HipImage GalleryBoard() {
  constexpr uint32_t kWidth = 1280, kHeight = 2 * (768 - kGalleryBoardY), kTop = kHeight / 2 - kGalleryBoardY;
  constexpr uint32_t kPanel = 0xFF1A2436, kEdge = 0xFF8098C0, kOpen = 0;
  HipImage board = FramedImage(kWidth, kHeight, kOpen);
  for (uint32_t y = kTop; y < kHeight; ++y) {  // the rows above kTop are above the screen
    const uint32_t screenY = y - kTop;
    const bool edge = (screenY + 2 >= kGalleryWindowTop && screenY < kGalleryWindowTop) ||
                      (screenY >= kGalleryWindowBottom && screenY < kGalleryWindowBottom + 2);
    const bool panel = screenY < kGalleryWindowTop || screenY >= kGalleryWindowBottom;
    for (uint32_t x = 0; x < kWidth; ++x) board.pixels[size_t(y) * kWidth + x] = edge ? kEdge : panel ? kPanel : kOpen;
  }
  // A title bar on the top panel.
  const HipImage bar = FramedImage(1200, 56, 0xC0203050);
  for (uint32_t y = 0; y < bar.height; ++y)
    for (uint32_t x = 0; x < bar.width; ++x)
      board.pixels[size_t(kTop + kGalleryBoardY - bar.height / 2 + y) * kWidth + 40 + x] = bar.pixels[size_t(y) * bar.width + x];
  return board;
}

NamedHips BackdropImages(const std::string& group) {
  NamedHips images = PlainImages();
  for (const GroupLook& look : GroupLooks()) {
    if (group != look.group) continue;
    for (auto& [name, image] : images)
      for (const auto& [own, ownImage] : look.images)
        if (name == own) image = ownImage;
  }
  return images;
}

NamedDds BackdropDds(bool pageArt) {
  NamedDds dds = {
      {"bg1.dds", Dxt(Pixels(1280, 768, 0xFF182848), 1280, 768, kDxt1)},
      {"ring.dds", Dxt(Disc(1024, 0.80f, 0.86f, 0xFF3080C0, 12), 1024, 1024, kDxt1)},
      {"device1.dds", Dxt(Disc(1024, 0.55f, 0.60f, 0xC060A0E0, 6), 1024, 1024, kDxt5)},
      {"device2.dds", Dxt(Disc(2048, 0.70f, 0.72f, 0xFF2060A0, 24), 2048, 2048, kDxt1)},
      {"device3.dds", Dxt(Disc(512, 0.30f, 0.45f, 0xFF204080, 8), 512, 512, kDxt1)},
      {"flash_red.dds", Dxt(Pixels(1280, 768, 0xFF801010), 1280, 768, kDxt1)},
      {"glad_waku.dds", Dxt(ScreenFrame(0xFF304060), 1280, 768, kDxt5)},
  };
  if (pageArt)
    for (const auto& [name, colour] : {std::pair<const char*, uint32_t>{"bg_player.dds", 0xFF283818},
                                       {"bg_rank.dds", 0xFF382818},
                                       {"bg_ranking.dds", 0xFF182838}})
      dds.push_back({name, Dxt(Pixels(1280, 768, colour), 1280, 768, kDxt1)});
  return dds;
}

bool WriteSampleBackdrops(const std::string& dataRoot) {
  static const char* const kGroups[] = {"gr_background", "gr_tutorial_bg", "gr_network_bg", "gr_replaytheater_bg",
                                        "gr_gallery_bg", "gr_abyss_bg",    "gr_legion_bg"};
  static const char* const kCodes[8] = {"jpn", "eng", "chi", "kor", "fre", "ita", "ger", "spa"};
  const Bytes empty = WriteGroupArchive({}, {});
  bool ok = true;
  for (const char* group : kGroups) {
    const std::string base = dataRoot + "/gr/" + group + "_";
    const std::string name = group;
    ok &= WriteFile(base + "cmn.pac",
                    WriteCompressedPac(WriteGroupArchive(BackdropImages(name), BackdropDds(name == "gr_network_bg"))));
    for (const char* code : kCodes) ok &= WriteFile(base + code + ".pac", empty);
  }
  return ok;
}

}  // namespace kit
