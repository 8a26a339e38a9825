/*
 * Makes the sample packs for the next-fight, winner, continue and profile screens, with the
 * pictures, voices, music and texts that go with them. Each screen pack joins flat pictures,
 * layouts that cut and place them, and a script whose objects select layouts by number; hence the
 * layout numbers in a script function must follow the order of the matching animation list.
 * Layouts name a picture as .bmp, such as sinfo_bg.bmp, where the pack stores sinfo_bg.hip.
 * WriteSampleMatchScreens writes everything under a data root, while the single pack writers only
 * return bytes.
 */
#include "tools/kit/match_screen_packs.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "tools/kit/caption_image.h"
#include "tools/kit/char_select_pack.h"
#include "tools/kit/dds.h"
#include "tools/kit/dot_sheet.h"
#include "tools/kit/hip.h"
#include "tools/kit/languages.h"
#include "tools/kit/pac.h"
#include "tools/kit/sound_pack.h"
#include "tools/kit/stage_pack.h"
#include "tools/kit/story_text_pack.h"
#include "tools/kit/tool_font.h"
#include "tools/kit/ui_layout.h"

namespace kit {

namespace {

// Roster codes in file-name case.
const char* const kCodes[] = {"dv", "kd", "vs", "im", "pk", "gb", "sm", "qr", "ts", "os",
                              "zk", "iv", "mi", "vg", "ys", "rp", "gh", "tw", "od"};
// Stage codes of the stage ids 0 to 40, as the stage table names them.
const char* const kStageCodes[] = {"base", "mdlt", "mngt", "town", "chrc", "hlwn", "hlw2", "vllg", "cntn", "pipe", "brdg",
                                   "gat1", "gat2", "gato", "crcs", "chr2", "grdn", "mnls", "msfl", "mrin", "ctnt", "bdnt",
                                   "chr3", "vlg2", "gat3", "pip2", "hlw3", "bscl", "gat4", "mnl2", "msem", "trng", "gto2",
                                   "bstg", "rsv1", "rsv2", "tst1", "tst2", "tst3", "tst4", "tst5"};

// Widens char by char, so the text has to be ASCII, as the codes, marks and captions passed here
// are.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string MatchUpper(const char* code) {
  std::u16string text;
  for (const char* c = code; *c; ++c) text += char16_t(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
  return text;
}

HipImage Picture(uint32_t width, uint32_t height, uint32_t colour) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, colour);
  return image;
}

uint32_t MatchShade(size_t fighter) {
  // Red climbs by 9 per fighter while blue falls, from 0xFF4070BF for fighter 0 to 0xFFE2701D for
  // fighter 18. Index 21 is the last whose red still fits a byte.
  const uint32_t s = 0x40 + uint32_t(fighter) * 9;
  return 0xFF000000u | s << 16 | 0x70 << 8 | (0xFF - s);
}

// A caption: light dot letters on a dark plate.
Bytes Caption(const std::string& text, uint32_t dot, uint32_t colour = 0xFF182030u) {
  // A letter takes six dots across, five drawn and one of gap, and a margin of one dot runs round
  // the text. "NEXT FIGHT" with dot 6 comes to 372 x 54, and the layout that shows the caption
  // repeats that sum.
  const uint32_t width = uint32_t(text.size()) * 6 * dot + 2 * dot, height = 9 * dot;
  HipImage image = Picture(width, height, colour);
  DrawDotText(image, Wide(text), dot, dot, dot);
  return WriteHip(image);
}

// A picture of the fighter: its shade with its code and a mark in large letters.
Bytes Art(size_t fighter, uint32_t width, uint32_t height, uint32_t dot, const std::string& mark = "") {
  HipImage image = Picture(width, height, MatchShade(fighter));
  const std::u16string text = MatchUpper(kCodes[fighter]) + Wide(mark);
  // The sizes are unsigned, so the text must not be wider than the picture, or the margin wraps
  // round to a huge number. "DV" with dot 12 in 256 pixels takes 144 and starts at x 56.
  DrawDotText(image, text, (width - uint32_t(text.size()) * 6 * dot) / 2, (height - 7 * dot) / 2, dot);
  return WriteHip(image);
}

Bytes DdsArt(size_t fighter, uint32_t width, uint32_t height) {
  DdsImage dds;
  dds.width = width;
  dds.height = height;
  dds.levels = {ArgbBytes(std::vector<uint32_t>(size_t(width) * height, MatchShade(fighter)))};
  return WriteDds(dds);
}

// One image drawn whole, centred on the object.
Bytes Layout(const std::string& image, float width, float height) {
  UiLayout layout;
  layout.images = {image};
  // First the cut from the image, then its place relative to the object. A 256 x 48 plate is
  // placed from -128, -24, so the object's position is the picture's centre. The given size must
  // equal the picture's for it to appear whole.
  layout.parts = {{{0, 0, width, height}, {-width / 2, -height / 2, width, height}}};
  return WriteUiLayout(layout);
}

// The opponent's large portrait: its tile at half size, centred.
Bytes PortraitTileLayout() {
  UiLayout layout;
  layout.images = {"cmn_ch_a.bmp"};
  const float at = float(kPortraitTileAt), tile = float(kPortraitTile);
  // Starting a quarter of the tile to the left and above, with half the tile as size, keeps the
  // centre on the object.
  layout.parts = {{{at, at, tile, tile}, {-tile / 4, -tile / 4, tile / 2, tile / 2}}};
  return WriteUiLayout(layout);
}

// An image that only quads show.
Bytes QuadImage(const std::string& image) {
  UiLayout layout;
  layout.images = {image};
  return WriteUiLayout(layout);
}

// Shows an animation at a place until the parent removes it. The extra commands run once, since
// they stand before the label; the loop after it only waits, and 600 is just the length of one
// round.
std::vector<UiCommand> Held(int32_t animation, int32_t x, int32_t y, std::vector<UiCommand> more = {}) {
  std::vector<UiCommand> c = {Ui("ChangeAnimation", {animation}), Ui("SetPosition", {x, y, 0})};
  c.insert(c.end(), more.begin(), more.end());
  c.push_back(Ui("SetLabel", {0}));
  c.push_back(Ui("Wait", {600}));
  c.push_back(Ui("JumpToLabel", {0}));
  return c;
}

// Has no loop, so the command list runs out after the wait; Held is for objects that a parent
// clears.
std::vector<UiCommand> ShownFor(int32_t animation, int32_t x, int32_t y, int32_t frames) {
  return {Ui("ChangeAnimation", {animation}), Ui("SetPosition", {x, y, 0}), Ui("Wait", {frames})};
}

// The digits 0 to 9 in 64-pixel cells, cell c at column c mod 4 of row c / 4 + 1.
Bytes DigitSheet() {
  HipImage sheet = Picture(256, 256, 0x00000000u);
  for (uint32_t c = 0; c < 10; ++c) {
    // Row 0 of the sheet stays empty: digit 0 starts at (0, 64) and digit 9 in column 1 of row 3,
    // at (64, 192).
    const uint32_t x = 64 * (c % 4), y = 64 * (c / 4 + 1);
    for (uint32_t yy = y + 4; yy < y + 60; ++yy)
      for (uint32_t xx = x + 4; xx < x + 60; ++xx) sheet.pixels[size_t(yy) * 256 + xx] = 0xFF202838u;
    // Dot 6 makes a letter 36 wide with its gap and 42 tall, so 14 and 11 centre it in the
    // 64-pixel cell.
    DrawDotText(sheet, std::u16string(1, char16_t(u'0' + c)), x + 14, y + 11, 6);
  }
  return WriteHip(sheet);
}

Bytes StageInfoScript() {
  // Two number ranges run side by side: this one numbers the script's objects, the next one the
  // layouts in animations.pac. They differ by one because the main object shows no layout, so
  // kBack is 1 while kBackAnim is 0.
  enum : int32_t { kMain, kBack, kTitle, kArt, kPortrait, kPlate, kStage, kNumber, kRow, kEntries };
  enum : int32_t { kBackAnim, kTitleAnim, kArtAnim, kPortraitAnim, kPlateAnim, kStageAnim, kNumberAnim, kRowAnim };
  UiScript script;
  std::vector<UiEntry>& e = script.entries;
  e.resize(kEntries + 10);
  std::vector<UiCommand> main = {Ui("CreateChild", {kBack}),  Ui("CreateChild", {kTitle}), Ui("CreateChild", {kArt}),
                                 Ui("CreateChild", {kPortrait}), Ui("CreateChild", {kPlate}),
                                 Ui("CreateChild", {kStage}), Ui("SIChildFightNumber", {kNumber})};
  // One row picture per fight so far, each shown once the run has reached it.
  for (int32_t n = 1; n <= 10; ++n) main.push_back(Ui("CreateChild", {kRow + n - 1}));
  // The children loop without end, so this wait alone sets how long the screen stays.
  main.push_back(Ui("Wait", {kSampleStageInfoFrames}));
  // The main object ends once its children are gone.
  main.push_back(Ui("DeleteChildren"));
  e[kMain] = {"MainObject", main};
  // Positions are picture centres, so 640, 384 makes the 1280 x 768 backdrop start at 0, 0.
  e[kBack] = {"Backdrop", Held(kBackAnim, 640, 384)};
  e[kTitle] = {"Title", Held(kTitleAnim, 640, 70)};
  e[kArt] = {"OpponentArt", Held(kArtAnim, 900, 340)};
  e[kPortrait] = {"Portrait", Held(kPortraitAnim, 360, 300)};
  e[kPlate] = {"NamePlate", Held(kPlateAnim, 360, 480)};
  e[kStage] = {"StageName", Held(kStageAnim, 900, 560)};
  e[kNumber] = {"FightNumber", Held(kNumberAnim, 1100, 100)};
  // The rows stand 108 pixels apart, from x 100 to x 1072, which leaves 12 between quads 96 wide.
  // Row n uses layout kRowAnim + n - 1, and n itself goes last into the quad command.
  for (int32_t n = 1; n <= 10; ++n)
    e[kRow + n - 1] = {"Row" + std::to_string(n),
                       Held(kRowAnim + n - 1, 100 + 108 * (n - 1), 680, {Ui("SIAddRowQuad", {0, 0, 0, 96, 96, n})})};
  return WriteUiScript(script);
}

Bytes WinnerScript() {
  UiScript script;
  std::vector<UiEntry>& e = script.entries;
  // These are layout numbers, not object numbers; the objects get theirs from add. kDigit0 must
  // stay last, as the eleven count layouts run on from it.
  enum : int32_t { kPortrait, kPlate, kLoser, kContinueCaption, kDoneCaption, kTimeUpCaption, kGameOverCaption,
                   kDigit0 };
  // Appends an entry and returns its index, so children must be added before the main entry that
  // names them.
  auto add = [&](const std::string& name, std::vector<UiCommand> commands) {
    e.push_back({name, std::move(commands)});
    return int32_t(e.size() - 1);
  };
  const int32_t portrait = add("Portrait", Held(kPortrait, 360, 330));
  const int32_t plate = add("NamePlate", Held(kPlate, 360, 560));
  const int32_t loser = add("Defeated", Held(kLoser, 1100, 200));
  const int32_t quote = add("Quote", {Ui("SetPosition", {560, 640, 0}), Ui("SetLabel", {0}), Ui("Wait", {600}),
                                      Ui("JumpToLabel", {0})});
  // The winner's presentation: art, plate, the quote and the voice line; it ends a moment
  // after the voice.
  add("WinnerMain", {Ui("WinShowBackground", {1}), Ui("CreateChild", {portrait}), Ui("CreateChild", {plate}),
                     Ui("CreateChild", {loser}), Ui("WinChildQuote", {quote}), Ui("WinPlayVoice"), Ui("SetLabel", {0}),
                     Ui("Wait", {1}), Ui("WinJumpUntilVoiceDone", {0}), Ui("Wait", {kSampleWinnerFrames - 120}),
                     Ui("DeleteChildren")});
  // The entries from here on are not children of another object in this script, so their returned
  // indices are dropped and their names identify them.
  add("ContinueMain", ShownFor(kContinueCaption, 640, 200, 2000));
  add("ContinueCount10Base", ShownFor(kDigit0 + 10, 640, 400, 150));
  add("TimeUpCount00", ShownFor(kDigit0, 640, 400, 119));
  // The names run from Count_01 to Count_10, always with two digits; zero has its own entry,
  // TimeUpCount00, above.
  for (int d = 1; d <= 10; ++d) {
    char name[16];
    std::snprintf(name, sizeof(name), "Count_%02d", d);
    add(name, ShownFor(kDigit0 + d, 640, 400, 119));
  }
  add("Dummy", {});
  for (int d = 0; d <= 10; ++d) {
    char name[16];
    std::snprintf(name, sizeof(name), "CountEff_%02d", d);
    add(name, ShownFor(kDigit0 + d, 640, 560, 40));
  }
  add("DoContinue", ShownFor(kDoneCaption, 640, 560, 120));
  add("TimeUpMain", ShownFor(kTimeUpCaption, 640, 384, 100));
  add("GameOverMain", ShownFor(kGameOverCaption, 640, 384, kSampleGameOverFrames));
  return WriteUiScript(script);
}

Bytes ProfileScript() {
  // As in StageInfoScript, object and layout numbers differ by one. kStory has no layout number,
  // since its object only has a place and a waiting loop.
  enum : int32_t { kMain, kBack, kPortrait, kPicture, kArt, kPlate, kProfile, kStory, kEntries };
  enum : int32_t { kBackAnim, kPortraitAnim, kPictureAnim, kArtAnim, kPlateAnim, kProfileAnim };
  UiScript script;
  std::vector<UiEntry>& e = script.entries;
  e.resize(kEntries);
  e[kMain] = {"MainObject",
              {Ui("CreateChild", {kBack}), Ui("CreateChild", {kPortrait}), Ui("CreateChild", {kPicture}),
               Ui("PFChildFighterOffset", {kArt}), Ui("CreateChild", {kPlate}), Ui("CreateChild", {kProfile}),
               Ui("PFChildStoryText", {kStory}), Ui("Wait", {kSampleProfileFrames}), Ui("DeleteChildren")}};
  e[kBack] = {"Backdrop", Held(kBackAnim, 640, 384)};
  e[kPortrait] = {"Portrait", Held(kPortraitAnim, 200, 200)};
  e[kPicture] = {"Picture", Held(kPictureAnim, 200, 480)};
  e[kArt] = {"Art", Held(kArtAnim, 1000, 300)};
  e[kPlate] = {"NamePlate", Held(kPlateAnim, 640, 80)};
  e[kProfile] = {"ProfileArt", Held(kProfileAnim, 1000, 560)};
  e[kStory] = {"Story", {Ui("SetPosition", {420, 300, 0}), Ui("SetLabel", {0}), Ui("Wait", {600}),
                         Ui("JumpToLabel", {0})}};
  return WriteUiScript(script);
}

}  // namespace

Bytes WriteSampleTextPack(const std::vector<std::pair<std::string, std::u16string>>& texts) {
  std::vector<AtfEntry> entries;
  for (const auto& [label, text] : texts) entries.push_back({label, text});
  // The story font's layout, its glyphs drawn as readable dot letters.
  constexpr uint32_t kCellWidth = 16, kCellHeight = 24;
  // The font is made from the entries themselves, and the sheet must be drawn with the same cell
  // size, or the glyph positions would not meet the letters.
  const ToolFontKit tool = StoryTextFont(entries, kCellWidth, kCellHeight);
  return WritePac({{"text.hip", WriteHip(DotLetterSheet(tool, kCellWidth, kCellHeight))},
                   {"text.fnt", WriteToolFont(tool.font)},
                   {"text.atf", WriteAtf(entries)}});
}

Bytes WriteEmptyEffectSet() { return WritePac({{"models.pac", WritePac({})}, {"events.pac", WritePac({})},
                                               {"motions.pac", WritePac({})}}); }

Bytes WriteSampleStageInfoPack() {
  // Shared by the stage pictures below and by stage.jon, which cuts out exactly this size.
  constexpr uint32_t kStageNameWidth = 300, kStageNameHeight = 54;
  std::vector<PacEntry> images = {{"sinfo_bg.hip", WriteHip(Picture(1280, 768, 0xFF101828u))},
                                  {"sinfo_num.hip", DigitSheet()}};
  std::vector<PacEntry> captions = {{"sinfo_title.hip", Caption("NEXT FIGHT", 6)}};
  std::vector<PacEntry> stageNames;
  for (const char* code : kStageCodes) {
    // The file name keeps the lower-case code while the picture shows capitals: sinfo_stg_mdlt.hip
    // reads STAGE MDLT.
    std::string upper(code);
    for (char& c : upper) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // Sized to the stage-name frame, the words in the largest dots it holds.
    HipImage name = Picture(kStageNameWidth, kStageNameHeight, 0xFF182030u);
    DrawCaption(name, Wide("STAGE " + upper));
    stageNames.push_back({std::string("sinfo_stg_") + code + ".hip", WriteHip(name)});
  }
  // The position in this list is the number the script uses: back is 0, number is 6, and the rows
  // appended below start at 7, equal to kRowAnim. A layout inserted here needs the same change in
  // the enum of StageInfoScript.
  std::vector<PacEntry> animations = {{"back.jon", Layout("sinfo_bg.bmp", 1280, 768)},
                                      {"title.jon", Layout("sinfo_title.bmp", 6 * 6 * 10 + 12, 54)},
                                      {"art.jon", Layout("cmn_bl_c.bmp", 256, 256)},
                                      {"portrait.jon", PortraitTileLayout()},
                                      {"plate.jon", Layout("cmn_nm_d.bmp", 256, 48)},
                                      {"stage.jon", Layout("stagename.bmp", kStageNameWidth, kStageNameHeight)},
                                      {"number.jon", QuadImage("sinfo_num.bmp")}};
  for (int n = 1; n <= 10; ++n) {
    char name[24];
    std::snprintf(name, sizeof(name), "cmn_ch_j%02d.bmp", n);
    animations.push_back({"row" + std::to_string(n) + ".jon", QuadImage(name)});
  }
  return WriteCompressedPac(WritePac({{"images.pac", WritePac(images)}, {"captions.pac", WritePac(captions)},
                                      {"stagenames.pac", WritePac(stageNames)},
                                      {"animations.pac", WritePac(animations)}, {"stageinfo.etc", StageInfoScript()}}));
}

Bytes WriteSampleWinnerPack() {
  // The dot sizes fix the picture sizes, which the layouts below spell out again: "CONTINUE?" with
  // dot 8 is 9 * 48 + 16 = 448 wide and 72 tall.
  std::vector<PacEntry> images = {{"win_continue.hip", Caption("CONTINUE?", 8)},
                                  {"win_go.hip", Caption("HERE WE GO", 6)},
                                  {"win_timeup.hip", Caption("TIME UP", 8)},
                                  {"win_gameover.hip", Caption("GAME OVER", 10)}};
  for (int d = 0; d <= 10; ++d) {
    char name[24];
    std::snprintf(name, sizeof(name), "win_count%02d.hip", d);
    images.push_back({name, Caption(std::to_string(d), 16)});
  }
  // These seven follow the enum of WinnerScript, so the count layouts appended after them begin at
  // 7, which is kDigit0.
  std::vector<PacEntry> animations = {{"portrait.jon", Layout("cmn_ch_b.bmp", 256, 384)},
                                      {"plate.jon", Layout("cmn_nm_e.bmp", 256, 48)},
                                      {"loser.jon", Layout("cmn_ch_k.bmp", 128, 128)},
                                      {"continue.jon", Layout("win_continue.bmp", 9 * 48 + 16, 72)},
                                      {"go.jon", Layout("win_go.bmp", 10 * 36 + 12, 54)},
                                      {"timeup.jon", Layout("win_timeup.bmp", 7 * 48 + 16, 72)},
                                      {"gameover.jon", Layout("win_gameover.bmp", 9 * 60 + 20, 90)}};
  // A one-digit number is 96 + 32 = 128 wide and "10" is 224, both 9 * 16 = 144 tall, as Caption
  // draws them with dot 16.
  for (int d = 0; d <= 10; ++d) {
    char name[24];
    std::snprintf(name, sizeof(name), "win_count%02d.bmp", d);
    animations.push_back({"count" + std::to_string(d) + ".jon",
                          Layout(name, float(std::to_string(d).size() * 96 + 32), 144)});
  }
  return WriteCompressedPac(WriteUiLayoutPack({images, animations, WinnerScript()}));
}

Bytes WriteSampleProfilePack() {
  std::vector<PacEntry> images = {{"prof_bg.hip", WriteHip(Picture(1280, 768, 0xFF142018u))}};
  std::vector<PacEntry> animations = {{"back.jon", Layout("prof_bg.bmp", 1280, 768)},
                                      {"portrait.jon", Layout("cmn_ch_c.bmp", 256, 256)},
                                      {"picture.jon", Layout("cmn_ch_d1.bmp", 256, 256)},
                                      {"art.jon", Layout("cmn_bl_c.bmp", 256, 256)},
                                      {"plate.jon", Layout("cmn_nm_d.bmp", 256, 48)},
                                      {"profile.jon", Layout("cmn_pf_a1.bmp", 256, 256)}};
  return WriteCompressedPac(WriteUiLayoutPack({images, animations, ProfileScript()}));
}

bool WriteSampleMatchScreens(const std::string& dataRoot) {
  const std::string etc = dataRoot + "/etc/";
  // The &= evaluates its right side whatever ok holds, so a failed write does not stop the later
  // statements, and the result still tells of it.
  bool ok = WriteFile(etc + "stageinfo.pac", WriteSampleStageInfoPack());
  ok &= WriteFile(etc + "winner.pac", WriteSampleWinnerPack());
  ok &= WriteFile(etc + "profile.pac", WriteSampleProfilePack());
  // These four languages get title and continue captions of their own, under the entry names the
  // main packs use.
  for (const char* language : {"fre", "ita", "ger", "spa"}) {
    const std::string code = language;
    ok &= WriteFile(etc + "stageinfo_" + code + ".pac", WritePac({{"sinfo_title.hip", Caption("NEXT " + code, 6)}}));
    ok &= WriteFile(etc + "winner_" + code + ".pac", WritePac({{"win_continue.hip", Caption("CONTINUE " + code, 8)}}));
  }
  ok &= WriteFile(dataRoot + "/eff3d/eff3d_e1.pac", WriteEmptyEffectSet());
  ok &= WriteFile(dataRoot + "/eff3d/eff3d_e1_img.pac", WritePac({}));
  // Packs of every fighter's pictures, named by code.
  auto all = [&](const std::string& prefix, const std::string& suffix, uint32_t w, uint32_t h, uint32_t dot,
                 const std::string& mark = "") {
    std::vector<PacEntry> entries;
    for (size_t f = 0; f < std::size(kCodes); ++f) entries.push_back({prefix + kCodes[f] + suffix, Art(f, w, h, dot, mark)});
    return WriteCompressedPac(WritePac(entries));
  };
  // The portraits "etc/cmn_ch_a.pac" are the character select's.
  ok &= WriteFile(etc + "cmn_bl_c.pac", all("cmn_bl_c_", ".hip", 256, 256, 12));
  ok &= WriteFile(etc + "cmn_ch_c.pac", all("cmn_ch_c_", ".hip", 256, 256, 12));
  // The list is built in place: two pictures per fighter, 38 in all, told apart by the mark drawn
  // after the code, as in DV1.
  ok &= WriteFile(etc + "cmn_pf_a.pac", WriteCompressedPac(WritePac([&] {
                    std::vector<PacEntry> entries;
                    for (size_t f = 0; f < std::size(kCodes); ++f)
                      for (const char* n : {"1", "2"})
                        entries.push_back({std::string("cmn_pf_a_") + kCodes[f] + n + ".hip", Art(f, 256, 256, 8, n)});
                    return entries;
                  }())));
  ok &= WriteFile(etc + "cmn_ch_d.pac", WriteCompressedPac(WritePac([&] {
                    std::vector<PacEntry> entries;
                    for (size_t f = 0; f < std::size(kCodes); ++f)
                      for (const char* n : {"1", "2"})
                        entries.push_back({std::string("cmn_ch_d_") + kCodes[f] + n + ".hip", Art(f, 256, 256, 8, n)});
                    return entries;
                  }())));
  // Picture 0 bears an exclamation mark and picture 1 only the code, so the two can be told apart
  // on screen.
  ok &= WriteFile(etc + "cmn_ch_j.pac", WriteCompressedPac(WritePac([&] {
                    std::vector<PacEntry> entries;
                    for (size_t f = 0; f < std::size(kCodes); ++f)
                      for (const char* n : {"0", "1"})
                        entries.push_back({std::string("cmn_ch_j_") + kCodes[f] + n + ".hip",
                                           Art(f, 96, 96, 3, n[0] == '0' ? "!" : "")});
                    return entries;
                  }())));
  for (size_t f = 0; f < std::size(kCodes); ++f) {
    const std::string code = kCodes[f];
    // The file and its single entry share a name: cmn_ch_b_dv.pac holds cmn_ch_b_dv.hip.
    auto one = [&](const std::string& base, uint32_t w, uint32_t h, uint32_t dot) {
      return WriteFile(etc + base + "_" + code + ".pac", WritePac({{base + "_" + code + ".hip", Art(f, w, h, dot)}}));
    };
    // Within one chain the first failure skips the rest of that line, unlike the separate &=
    // statements.
    ok &= one("cmn_ch_b", 256, 384, 16) && one("cmn_ch_h", 128, 128, 8) && one("cmn_ch_i", 128, 128, 8);
    ok &= one("cmn_ch_k", 128, 128, 8) && one("cmn_nm_e", 256, 48, 4) && one("cmn_nm_f", 256, 48, 4);
    ok &= WriteFile(etc + "cmn_bl_b_" + code + ".pac", WritePac({{"cmn_bl_b_" + code + ".dds", DdsArt(f, 64, 64)}}));
    // The winner's line to each defeated fighter, by roster index.
    std::vector<ToneEntry> lines;
    // Each fighter has 19 lines, one against itself included. Speakers differ in pitch, from 300
    // Hz to 660 Hz, and the lengths repeat after four opponents.
    for (size_t l = 0; l < std::size(kCodes); ++l)
      lines.push_back({"vwin_" + code + "_" + kCodes[l], 22050 + 2205 * uint32_t(l % 4), 300.0f + 20.0f * float(f)});
    const Bytes voices = WriteSoundPack(lines, SoundCodec::Wave, 1, 22050);
    for (const char* folder : {"/sound/voice/", "/sound/voice_eng/"})
      ok &= WriteFile(dataRoot + folder + "vwin_" + code + ".pac", voices);
  }
  std::vector<std::pair<std::string, std::u16string>> quotes, stories;
  for (const char* winner : kCodes) {
    // Makes 19 * 19 = 361 quotes. The labels get their capitals by subtracting 32, which works
    // because every code is two lower-case letters: dv over kd gives Win_DV_KD.
    for (const char* loser : kCodes)
      quotes.push_back({"Win_" + std::string(1, char(winner[0] - 32)) + char(winner[1] - 32) + "_" +
                            char(loser[0] - 32) + char(loser[1] - 32),
                        MatchUpper(winner) + u" BEATS " + MatchUpper(loser) + u"!"});
    stories.push_back({"STORY_" + std::string(1, char(winner[0] - 32)) + char(winner[1] - 32),
                       u"THE STORY OF " + MatchUpper(winner) + u".\nA FIGHTER ON THE ROAD."});
  }
  const Bytes quotePack = WriteSampleTextPack(quotes), storyPack = WriteSampleTextPack(stories);
  for (const char* language : kLanguages) {
    ok &= WriteFile(etc + "text/" + language + "/winmsg.pac", quotePack);
    ok &= WriteFile(etc + "text/" + language + "/profstory.pac", storyPack);
  }
  ok &= WriteFile(dataRoot + "/bg/cmn/bg_etc_winner.pac", WriteStageModelPack(SampleStage()));
  ok &= WriteFile(dataRoot + "/bg/cmn/bg_etc_winner_img.pac", WriteStageTexturePack(SampleStageImages()));
  // The file name also names the tone inside, with bgm_ in front: 12_winner.pac holds
  // bgm_12_winner.
  const struct {
    const char* file;
    float hertz;
  } kMusic[] = {{"12_winner", 392.0f}, {"10_continue", 262.0f}, {"11_gameover", 196.0f}};
  for (const auto& music : kMusic)
    ok &= WriteFile(dataRoot + "/sound/bgm/" + music.file + ".pac",
                    WriteSoundPack({{std::string("bgm_") + music.file, 88200, music.hertz}}, SoundCodec::OggVorbis, 2, 44100));
  return ok;
}

// Writes starting inputs into two fuzz folders: a pack holding an empty effect set beside its
// image pack, and two tiny text packs.
bool WriteMatchScreenFuzzSeeds(const std::string& root) {
  bool ok = WriteFile(root + "/screen_effect_set_fuzz/empty.bin", WritePac({{"eff3d_e1.pac", WriteEmptyEffectSet()},
                                                                            {"eff3d_e1_img.pac", WritePac({})}}));
  ok &= WriteFile(root + "/match_texts_fuzz/quotes.pac",
                  WriteSampleTextPack({{"Win_DV_KD", u"DV BEATS KD!"}, {"Win_KD_DV", u"AGAIN?"}}));
  // STORY_KD is a single run of 600 letters without a space or line feed, next to a short text of
  // two lines.
  ok &= WriteFile(root + "/match_texts_fuzz/story.pac",
                  WriteSampleTextPack({{"STORY_DV", u"THE STORY OF DV.\nA FIGHTER."}, {"STORY_KD", std::u16string(600, u'K')}}));
  return ok;
}

}  // namespace kit
