#include "tools/kit/boot_packs.h"

#include <algorithm>
#include <string>

#include "tools/kit/caption_image.h"
#include "tools/kit/dds.h"
#include "tools/kit/dot_sheet.h"
#include "tools/kit/event_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/ltp.h"
#include "tools/kit/pac.h"
#include "tools/kit/tool_font.h"
#include "tools/kit/ui_layout.h"

namespace kit {

const char* const kRosterCodes[kRosterFighters] = {"DV", "KD", "VS", "IM", "PK", "GB", "SM", "QR", "TS", "OS",
                                                   "ZK", "IV", "MI", "VG", "YS", "RP", "GH", "TW", "OD"};

namespace {

// Roster slot 14 has no story pack.
constexpr int kFighterWithoutStory = 14;

// A square in one colour with a lighter frame, so images tell apart in pictures.
Bytes Image(uint32_t width, uint32_t height, uint32_t colour) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, colour);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      if (x == 0 || y == 0 || x + 1 == width || y + 1 == height) image.pixels[size_t(y) * width + x] = 0xFFFFFFFFu;
  return WriteHip(image);
}

// A layout of one image drawn whole, centred on the object.
Bytes WholeImageLayout(const std::string& image, float width, float height) {
  UiLayout layout;
  layout.images = {image};
  layout.parts = {{{0, 0, width, height}, {-width / 2, -height / 2, width, height}}};
  return WriteUiLayout(layout);
}

// The persistent layer's script: the now-loading indicator (animation 0) shows in the
// bottom-right corner while a scene loads; the break-in indicator (animation 1) fades in,
// signals the break after half a second and holds until the break is acknowledged.
Bytes StaticScript() {
  UiScript script;
  script.entries.push_back({"NowLoadingMain",
                            {Ui("SetIndicatorLayer"), Ui("ChangeAnimation", {0}), Ui("SetPosition", {1136, 720, 0}),
                             Ui("SetLabel", {0}), Ui("Wait", {60}), Ui("JumpToLabel", {0})}});
  script.entries.push_back({"BreakIntoMain",
                            {Ui("SetIndicatorLayer"), Ui("ChangeAnimation", {1}), Ui("SetPosition", {640, 384, 0}),
                             Ui("TweenAlpha255", {0, 255, 15, 0}), Ui("Wait", {30}), Ui("SignalBreak"),
                             Ui("SetLabel", {0}), Ui("Wait", {1}), Ui("JumpIfSwitch", {0, 0}),
                             Ui("TweenAlpha255", {255, 0, 15, 0}), Ui("Wait", {15})}});
  return WriteUiScript(script);
}

// Slot 1: an archive of animation files, then the persistent UI script.
Bytes StaticPack() {
  Bytes animations = WritePac({{"nowloading.jon", WholeImageLayout("nowloading.bmp", 256, 40)},
                               {"breakin.jon", WholeImageLayout("breakin.bmp", 256, 64)}});
  return WriteCompressedPac(WritePac({{"animations.pac", animations}, {"static.etc", StaticScript()}}));
}

// Slot 11: an archive of the persistent images.
Bytes StaticImagePack() {
  Bytes images = WritePac({{"fade_astral00.hip", Image(64, 64, 0xFF3050A0u)},
                           {"fade_astral01.hip", Image(64, 64, 0xFFA05030u)},
                           {"nowloading.hip", WriteHip(CaptionedImage(256, 40, 0xE0183060u, u"NOW LOADING"))},
                           {"breakin.hip", Image(256, 64, 0xFFE03020u)}});
  return WriteCompressedPac(WritePac({{"static_img.pac", images}}));
}

// The system font's cells of 20 x 24, twelve a row; codes 8 and 9 stand for the accented
// u and o of the start line's texts.
HipImage SystemFontSheet() {
  std::u16string glyphs = FullCellMapGlyphs();
  glyphs.resize(102, u' ');
  glyphs += u"uo";
  return DotCellSheet({256, 256, 20, 24, 12}, glyphs);
}

// Slot 2: a pack of glyph tables and a pack of font images; "Font00.hip" is the tool font,
// the default font of the scene texts, its glyphs drawn as readable dot letters.
Bytes FontPack() {
  const std::u16string characters = u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  ToolFontKit tool = MakeToolFont(4, characters, 16, 16);
  HipImage sheet;
  sheet.width = tool.sheet.width;
  sheet.height = tool.sheet.height;
  sheet.pixels.assign(size_t(sheet.width) * sheet.height, 0);
  for (size_t s = 1; s < tool.font.glyphs.size(); ++s) {
    const char16_t code = char16_t(tool.font.firstCode + s);
    if (code == u' ' || characters.find(code) == std::u16string::npos) continue;
    const ToolGlyph& g = tool.font.glyphs[s];
    DrawDotText(sheet, std::u16string(1, code), uint32_t(g.pixels[0]) + 2, uint32_t(g.pixels[2]) + 1, 2);
  }
  Bytes glyphs = WritePac({{"Font00.fnt", WriteToolFont(tool.font)}});
  Bytes images = WritePac({{"Font00.hip", WriteHip(sheet)}, {"Font01.hip", WriteHip(SystemFontSheet())}});
  return WriteCompressedPac(WritePac({{"glyphs.pac", glyphs}, {"images.pac", images}}));
}

// Slot 9: templates, frame tracks and names; slot 12: the texture pages.
Bytes ParticlePack() {
  LtpTemplate spark;
  spark.countMax = spark.countMin = 8;
  spark.lifeMax = spark.lifeMin = 30;
  spark.motion.speedMax = 4;
  spark.motion.speedMin = 2;
  spark.appearance.colourStart = 0xFFFFE080u;
  spark.appearance.colourEnd = 0x00FF8020u;
  // The legion title's gold sparkle: motes rising from a wide strip, each respawned when
  // it fades, so the effect lasts until it is killed.
  LtpTemplate winner;
  winner.flags = 0x8 | 0x10;
  winner.countMax = winner.countMin = 64;
  winner.lifeMax = 90;
  winner.lifeMin = 50;
  winner.delayMax = 60;
  winner.area.flags = 0x4 | 0x1000;  // a point drawn in the box
  winner.area.min[0] = -260;
  winner.area.max[0] = 260;
  winner.area.max[1] = 40;
  winner.motion.flags = 0x2;  // velocity drawn from the box
  winner.motion.velMin[0] = -0.3f;
  winner.motion.velMax[0] = 0.3f;
  winner.motion.velMin[1] = 1.0f;
  winner.motion.velMax[1] = 2.5f;
  winner.appearance.colourStart = 0xFFFFF0A0u;
  winner.appearance.colourEnd = 0x00FFB020u;
  winner.appearance.startSize[0] = winner.appearance.startSize[1] = 14;
  winner.appearance.startSize[2] = winner.appearance.startSize[3] = 8;
  return WritePac({{"particle.ltp", WriteLtpTemplates({spark, winner})},
                   {"particle_frame.ltp", WriteLtpTracks({{{1, 0, 0, 16, 16}}})},
                   {"particle_name.ltp", WriteLtpNames({"spark", "efbg_winner"})}});
}

Bytes ParticleImagePack() {
  std::vector<uint32_t> pixels(64 * 64);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) {
      int dx = int(x) - 32, dy = int(y) - 32;
      uint32_t alpha = uint32_t(std::max(0, 255 - (dx * dx + dy * dy) / 4));
      pixels[y * 64 + x] = alpha << 24 | 0xFFFFFFu;
    }
  DdsImage page;
  page.width = 64;
  page.height = 64;
  page.levels.push_back(ArgbBytes(pixels));
  return WritePac({{"page00.dds", WriteDds(page)}});
}

// A compiled story scenario with checkpoints, as start-up counts them.
Bytes StoryPack(const std::string& name) { return WritePac({{name + ".scr", SampleStoryScript()}}); }

}  // namespace

bool WriteBootPacks(const std::string& dataRoot) {
  bool ok = WriteFile(dataRoot + "/etc/static.pac", StaticPack());
  ok &= WriteFile(dataRoot + "/etc/static_img.pac", StaticImagePack());
  ok &= WriteFile(dataRoot + "/etc/font.pac", FontPack());
  ok &= WriteFile(dataRoot + "/particle/particle.pac", ParticlePack());
  ok &= WriteFile(dataRoot + "/particle/particle_img.pac", ParticleImagePack());
  const std::string story = dataRoot + "/story/script/";
  for (int fighter = 0; fighter < 19; ++fighter) {
    if (fighter == kFighterWithoutStory) continue;
    std::string name = std::string("storyscr_main") + kRosterCodes[fighter];
    ok &= WriteFile(story + name + ".pac", StoryPack(name));
  }
  ok &= WriteFile(story + "storyscr_ending.pac", StoryPack("storyscr_ending"));
  ok &= WriteFile(story + "storyscr_opening.pac", WritePac({{"storyscr_opening.scr", SampleOpeningScript()}}));
  return ok;
}

}  // namespace kit
