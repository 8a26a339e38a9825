/*
 * Generates the VS screen's pictures, layouts and script in memory, then packs and writes them.
 * Each fighter's pictures are a flat shade with the code drawn on top, so no source art is needed.
 * The script refers to animations and child entries by number, which ties the two enums, the entry
 * table and the animation list together. WriteSampleVSInfo writes the screen pack first, then the
 * per-fighter packs, the shared plates and the music.
 */
#include "tools/kit/vs_info_pack.h"

#include <vector>

#include "tools/kit/dot_sheet.h"
#include "tools/kit/hip.h"
#include "tools/kit/pac.h"
#include "tools/kit/sound_pack.h"
#include "tools/kit/ui_layout.h"

namespace kit {

namespace {

// Roster codes in file-name case, then the alternate form of fighter 11.
const char* const kVsInfoCodes[] = {"dv", "kd", "vs", "im", "pk", "gb", "sm", "qr", "ts", "os",
                              "zk", "iv", "mi", "vg", "ys", "rp", "gh", "tw", "od", "q1"};

HipImage VsInfoPicture(uint32_t width, uint32_t height, uint32_t colour) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, colour);
  return image;
}

// Only a to z are shifted, so the digit in "q1" survives and gives "Q1".
std::u16string VsInfoUpper(const char* code) {
  std::u16string text;
  for (const char* c = code; *c; ++c) text += char16_t(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
  return text;
}

// Red rises and blue falls by 9 per fighter: index 0 gives red 0x40 and blue 0xBF, index 19 gives
// 0xEB and 0x14. Index 21 is the last for which s fits in its byte.
uint32_t VsInfoShade(size_t fighter) {
  const uint32_t s = 0x40 + uint32_t(fighter) * 9;
  return 0xFF000000u | s << 16 | 0x70 << 8 | (0xFF - s);
}

// A picture of the fighter: its shade with its code in large letters.
Bytes Art(size_t fighter, uint32_t width, uint32_t height, uint32_t dot) {
  HipImage image = VsInfoPicture(width, height, VsInfoShade(fighter));
  // Centres a text block 12 dots wide and 7 high: a 256 by 384 picture with dot 16 starts at 32,
  // 136. The sizes are unsigned, so the block must fit the picture or the subtraction wraps.
  DrawDotText(image, VsInfoUpper(kVsInfoCodes[fighter]), (width - 12 * dot) / 2, (height - 7 * dot) / 2, dot);
  return WriteHip(image);
}

// One image drawn whole, centred on the object, from a source rectangle.
Bytes Layout(const std::string& image, JonRect source) {
  UiLayout layout;
  layout.images = {image};
  // The target rectangle starts at minus half the size, so a 640 by 768 panel placed at 320, 384
  // covers x 0 to 640 and y 0 to 768.
  layout.parts = {{source, {-source.width / 2, -source.height / 2, source.width, source.height}}};
  return WriteUiLayout(layout);
}

// These index script.entries. Entries from kLeftPanel up to the count become ordinary children of
// the main object, so a new child belongs in that range.
enum VsInfoEntry : int32_t { kMain, kTarget, kLeftPanel, kRightPanel, kArt0, kArt1, kBust0, kBust1, kMark0, kMark1,
                       kPlate0, kPlate1, kVersus, kVsInfoEntryCount };
// The values follow the order of the animations list in WriteSampleVSInfoPack; change both
// together.
enum VsInfoAnimation : int32_t { kPanel1, kPanel2, kArtF1, kArtF2, kBustC1, kBustC2, kMarkG1, kMarkG2, kPlateD1, kPlateD2,
                           kVersusMark };

// The extra commands go before label 0, so they run once and the loop only waits. The loop has no
// end of its own: the object stays until the main object deletes its children.
std::vector<UiCommand> Shown(int32_t animation, int32_t x, int32_t y, std::vector<UiCommand> more = {}) {
  std::vector<UiCommand> c = {Ui("ChangeAnimation", {animation}), Ui("SetPosition", {x, y, 0})};
  c.insert(c.end(), more.begin(), more.end());
  c.push_back(Ui("SetLabel", {0}));
  c.push_back(Ui("Wait", {600}));
  c.push_back(Ui("JumpToLabel", {0}));
  return c;
}

Bytes VsInfoScript() {
  UiScript script;
  std::vector<UiEntry>& e = script.entries;
  e.resize(kVsInfoEntryCount);
  // The target child comes first and through its own command, which is why the loop below starts
  // after kTarget.
  std::vector<UiCommand> main = {Ui("VSCreateTargetChild", {kTarget})};
  for (int32_t child = kLeftPanel; child < kVsInfoEntryCount; ++child) main.push_back(Ui("CreateChild", {child}));
  main.push_back(Ui("Wait", {kSampleVSFrames}));
  // The main object ends once its children are gone.
  main.push_back(Ui("DeleteChildren"));
  e[kMain] = {"MainObject", main};
  e[kTarget] = {"TargetControl", {Ui("SetLabel", {0}), Ui("Wait", {600}), Ui("JumpToLabel", {0})}};
  e[kLeftPanel] = {"LeftPanel", Shown(kPanel1, 320, 384)};
  e[kRightPanel] = {"RightPanel", Shown(kPanel2, 960, 384)};
  // The art goes into the targets; the panels show it over each side's colour.
  e[kArt0] = {"Art1P", Shown(kArtF1, 320, 360, {Ui("VSRenderLayer33")})};
  e[kArt1] = {"Art2P", Shown(kArtF2, 960, 360, {Ui("VSRenderLayer34")})};
  e[kBust0] = {"Bust1P", Shown(kBustC1, 120, 120, {Ui("VSRenderLayer36")})};
  e[kBust1] = {"Bust2P", Shown(kBustC2, 1160, 120, {Ui("VSRenderLayer36")})};
  e[kMark0] = {"Mark1P", Shown(kMarkG1, 520, 640, {Ui("VSRenderLayer36")})};
  e[kMark1] = {"Mark2P", Shown(kMarkG2, 760, 640, {Ui("VSRenderLayer36")})};
  e[kPlate0] = {"Plate1P", Shown(kPlateD1, 320, 680, {Ui("VSRenderLayer36")})};
  e[kPlate1] = {"Plate2P", Shown(kPlateD2, 960, 680, {Ui("VSRenderLayer36")})};
  e[kVersus] = {"VersusMark", Shown(kVersusMark, 640, 384, {Ui("VSRenderLayer36")})};
  return WriteUiScript(script);
}

Bytes PerFighterPack(const std::string& prefix, size_t fighter, uint32_t width, uint32_t height, uint32_t dot) {
  return WritePac({{prefix + kVsInfoCodes[fighter] + ".hip", Art(fighter, width, height, dot)}});
}

}  // namespace

Bytes WriteSampleVSInfoPack() {
  HipImage versus = VsInfoPicture(192, 96, 0xFF202020u);
  DrawDotText(versus, u"VS", 36, 13, 10);
  Bytes images = WritePac({{"vs_mark.hip", WriteHip(versus)}});
  // The sources match the picture sizes WriteSampleVSInfo writes, such as 256 by 384 for the f
  // art. Panel 2 reads from x 640 and is centred on 960, so it shows its half at the place it has
  // in the source.
  const std::vector<PacEntry> animations = {
      {"panel1.jon", Layout("prerender1p.bmp", {0, 0, 640, 768})},
      {"panel2.jon", Layout("prerender2p.bmp", {640, 0, 640, 768})},
      {"artf1.jon", Layout("cmn_ch_f1p.bmp", {0, 0, 256, 384})},
      {"artf2.jon", Layout("cmn_ch_f2p.bmp", {0, 0, 256, 384})},
      {"bustc1.jon", Layout("cmn_bl_c1p.bmp", {0, 0, 128, 128})},
      {"bustc2.jon", Layout("cmn_bl_c2p.bmp", {0, 0, 128, 128})},
      {"markg1.jon", Layout("cmn_ch_g1p.bmp", {0, 0, 64, 64})},
      {"markg2.jon", Layout("cmn_ch_g2p.bmp", {0, 0, 64, 64})},
      {"plated1.jon", Layout("cmn_nm_d1p.bmp", {0, 0, 256, 48})},
      {"plated2.jon", Layout("cmn_nm_d2p.bmp", {0, 0, 256, 48})},
      {"vsmark.jon", Layout("vs_mark.bmp", {0, 0, 192, 96})}};
  return WriteCompressedPac(WritePac({{"images.pac", images}, {"animations.pac", WritePac(animations)}, {"vsinfo.etc", VsInfoScript()}}));
}

bool WriteSampleVSInfo(const std::string& dataRoot) {
  const std::string etc = dataRoot + "/etc/";
  bool ok = WriteFile(etc + "vsinfo.pac", WriteSampleVSInfoPack());
  std::vector<PacEntry> plates;
  for (size_t f = 0; f < std::size(kVsInfoCodes); ++f) {
    ok &= WriteFile(etc + "cmn_ch_f_" + kVsInfoCodes[f] + ".pac", PerFighterPack("cmn_ch_f_", f, 256, 384, 16));
    ok &= WriteFile(etc + "cmn_ch_g_" + kVsInfoCodes[f] + ".pac", PerFighterPack("cmn_ch_g_", f, 64, 64, 4));
    ok &= WriteFile(etc + "cmn_bl_c_" + kVsInfoCodes[f] + ".pac", PerFighterPack("cmn_bl_c_", f, 128, 128, 8));
    // Plates of all codes are gathered into one compressed pack, unlike the other art, which gets
    // a file per code.
    plates.push_back({std::string("cmn_nm_d_") + kVsInfoCodes[f] + ".hip", Art(f, 256, 48, 4)});
  }
  ok &= WriteFile(etc + "cmn_nm_d.pac", WriteCompressedPac(WritePac(plates)));
  ok &= WriteFile(dataRoot + "/sound/bgm/04_vsinfo.pac",
                  WriteSoundPack({{"bgm_vsinfo", 88200, 330.0f}}, SoundCodec::OggVorbis, 2, 44100));
  return ok;
}

}  // namespace kit
