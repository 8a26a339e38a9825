/*
 * Generates the title sequence's data: logos, ranking fonts, per-fighter pictures, title music, an
 * opening movie and the script that ties the screens together. TitleScript fills a table of
 * entries that create one another by index, from the two ranking runs down through pages and rows
 * to single cells. Small helpers build the command lists, nearly all ending in the same endless
 * hold, so a parent has to delete or outlive its children. Animation and texture numbers in the
 * script are positions in lists built elsewhere in this code, and have to be changed together with
 * them.
 */
#include "tools/kit/title_pack.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/kit/dds.h"
#include "tools/kit/dot_sheet.h"
#include "tools/kit/hip.h"
#include "tools/kit/movie.h"
#include "tools/kit/pac.h"
#include "tools/kit/sound_pack.h"
#include "tools/kit/ui_layout.h"

namespace kit {

namespace {

// Roster codes in file-name case.
const char* const kTitleCodes[] = {"dv", "kd", "vs", "im", "pk", "gb", "sm", "qr", "ts", "os",
                              "zk", "iv", "mi", "vg", "ys", "rp", "gh", "tw", "od"};
// Must equal the number of codes above, since the loops below index that list up to this count.
constexpr int32_t kFighters = 19;

// The default colour has zero alpha, so a picture made without a colour starts out transparent.
HipImage Blank(uint32_t width, uint32_t height, uint32_t colour = 0) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, colour);
  return image;
}

// Parts that reach past the right or bottom edge are cut off, so a rectangle may overhang the
// image.
void Fill(HipImage& image, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t colour) {
  for (uint32_t j = y; j < y + h && j < image.height; ++j)
    for (uint32_t i = x; i < x + w && i < image.width; ++i) image.pixels[size_t(j) * image.width + i] = colour;
}

Bytes Hip(uint32_t width, uint32_t height, uint32_t colour) { return WriteHip(Blank(width, height, colour)); }

Bytes Dds(uint32_t width, uint32_t height, uint32_t colour) {
  DdsImage page;
  page.width = width;
  page.height = height;
  // A single level is written, the full-size page without smaller copies.
  page.levels.push_back(ArgbBytes(std::vector<uint32_t>(size_t(width) * height, colour)));
  return WriteDds(page);
}

// One image drawn whole, centred on the object.
Bytes TitleLayout(const std::string& image, float width, float height) {
  UiLayout layout;
  layout.images = {image};
  // The target rectangle starts at minus half the size: a 256 by 64 logo runs from (-128, -32), so
  // SetPosition places its middle.
  layout.parts = {{{0, 0, width, height}, {-width / 2, -height / 2, width, height}}};
  return WriteUiLayout(layout);
}

// Waits in steps of 600 frames and jumps back, so the entry stays until something else removes it.
// Commands placed after it are not reached.
std::vector<UiCommand> Hold() { return {Ui("SetLabel", {0}), Ui("Wait", {600}), Ui("JumpToLabel", {0})}; }

// Takes the first list by value and appends to that copy; the second list is left unchanged.
std::vector<UiCommand> TitleThen(std::vector<UiCommand> first, const std::vector<UiCommand>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

// TitleEntry indices of the script below.
enum TitleEntry : int32_t {
  // The values are positions in the script's entry table, starting at 0. A new entry goes before
  // kEntryCount, which sizes the table, and needs its own assignment in TitleScript.
  kCorpLogo,
  kTitleCons,
  kOpening,
  kRankingA,
  kRankingB,
  kStartLine,
  kPageTitle,
  kRankPage,
  kStandingRankPage,
  kRankRows,
  kRankPlace,
  kRankNumber,
  kRankFighter,
  kRankValue,
  kRankInitials,
  kRecordPage,
  kRecordFighter,
  kRecordPortrait,
  kRecordBackground,
  kRecordName,
  kRecordLabel,
  kRecordValue,
  kRecordInitials,
  kDiagramPage,
  kDiagramCell,
  kEntryCount
};
// Names the commands refer to by index.
enum Name : int32_t { kDigitSheet, kIconSheet };

// A rank page of the current type: the title, then fighterCount rows scrolling in, or ten
// rows that stand (the page restarts on the standing form when it has ten rows or fewer).
std::vector<UiCommand> RankPage() {
  // The restart check comes first, so a short ranking changes to the standing form before this
  // page has made its title and scroller.
  return TitleThen({Ui("RestartOnEntryUpToRows", {kStandingRankPage, 10}), Ui("CreatePageTitle", {kPageTitle}),
               Ui("CreateRowScroller", {kRankRows})},
              Hold());
}

std::vector<UiCommand> StandingRankPage() {
  return TitleThen({Ui("CreatePageTitle", {kPageTitle}), Ui("CreateChild", {kRankRows})}, Hold());
}

std::vector<UiCommand> RankRows() {
  std::vector<UiCommand> rows;
  // Ranks count from 1, unlike the fighter indices elsewhere, which count from 0. Both the
  // scrolling and the standing page use this same list of 19.
  for (int32_t r = 1; r <= kFighters; ++r) rows.push_back(Ui("CreateRankPlace", {kRankPlace, r}));
  return TitleThen(rows, Hold());
}

std::vector<UiCommand> RankPlace() {
  // The place follows the row list and its four cells follow the place, so a scrolling list
  // carries whole rows along.
  return TitleThen({Ui("SetFollowParent", {1}), Ui("CreateRankNumber", {kRankNumber}), Ui("CreateRankFighter", {kRankFighter}),
               Ui("CreateRankValue", {kRankValue}), Ui("CreateRankInitials", {kRankInitials})},
              Hold());
}

// A child at an offset from its rank, following it.
std::vector<UiCommand> Follower(int32_t x, int32_t y, std::vector<UiCommand> more = {}) {
  // Following is set before the position, and the extra commands come after both but ahead of the
  // hold, so they run once.
  return TitleThen(TitleThen({Ui("SetFollowParent", {1}), Ui("SetPosition", {x, y, 0})}, more), Hold());
}

// Per-fighter records of the first four fighters, 90 frames each.
std::vector<UiCommand> RecordPage() {
  std::vector<UiCommand> page = {Ui("CreatePageTitle", {kPageTitle})};
  for (int32_t f = 0; f < 4; ++f) {
    page.push_back(Ui("CreateNumberedChild", {kRecordFighter, f}));
    // Two frames more than the 90 a fighter's script lasts, so one fighter's records are gone
    // before the next are created. Four fighters take 4 * 92 = 368 frames.
    page.push_back(Ui("Wait", {92}));
  }
  return TitleThen(page, Hold());
}

std::vector<UiCommand> RecordFighter() {
  std::vector<UiCommand> c = {Ui("CreateFighterBackground", {kRecordBackground}),
                              Ui("CreateFighterPortrait", {kRecordPortrait}),
                              Ui("CreateFighterName", {kRecordName, 320, 150})};
  // Three record groups 170 apart: labels at y 180, 350 and 520, each with three values 40 apart
  // below it. The first group's last value is at 180 + 120 = 300, clear of the next label.
  for (int32_t t = 0; t < 3; ++t) {
    c.push_back(Ui("CreateRecordLabel", {kRecordLabel, t, 900, 180 + 170 * t}));
    for (int32_t p = 1; p <= 3; ++p) c.push_back(Ui("CreateRecordValue", {kRecordValue, t, p, 1000, 180 + 170 * t + 40 * p}));
  }
  // The fighter's records end with its script, and its children with it.
  c.push_back(Ui("Wait", {90}));
  return c;
}

// Seven pages in one order (A) or another (B); the run ends after the last.
std::vector<UiCommand> Ranking(const std::vector<int32_t>& pages) {
  // Page numbers index this list, so they must be 0 to 6; both callers pass each number once, in
  // different orders.
  const char* show[] = {"ShowNormalRanking", "ShowScoreAttackRanking", "ShowWinsRecord", "ShowCharacterUse",
                        "ShowCharacterRecord", "ShowDiagram", "ShowZarnithRanking"};
  std::vector<UiCommand> c;
  for (int32_t page : pages) {
    // The ranking type is selected before the page is created, because a rank page builds itself
    // for the type current at that moment.
    c.push_back(Ui(show[page]));
    const int32_t entry = page == 4 ? kRecordPage : page == 5 ? kDiagramPage : kRankPage;
    c.push_back(Ui("CreateChild", {entry}));
    // 380 frames leave room for the record page's 368; the other pages get 420. A whole run takes
    // 6 * 420 + 380 = 2900 frames.
    c.push_back(Ui("Wait", {page == 4 ? 380 : 420}));
    // Pages hold forever, so each is removed here before the next one is shown.
    c.push_back(Ui("DeleteChildren"));
  }
  c.push_back(Ui("EndRankingPages"));
  return TitleThen(c, Hold());
}

Bytes TitleScript() {
  UiScript script;
  // The order must match the Name enum, as ChangeTexture picks a sheet by its position in this
  // list.
  script.names = {"rank_digits.hip", "rank_icons.hip"};
  std::vector<UiEntry>& e = script.entries;
  e.resize(kEntryCount);
  // Has no hold: the logo's script ends after 120 frames. Animations 0 and 1 are the first and
  // second layouts in the sample's animations pack.
  e[kCorpLogo] = {"CorpLogo", {Ui("ChangeAnimation", {0}), Ui("SetPosition", {640, 384, 0}), Ui("Wait", {120})}};
  e[kTitleCons] = {"KSTitleCons", TitleThen({Ui("ChangeAnimation", {1}), Ui("SetPosition", {640, 300, 0}),
                                        Ui("CreateStartLine", {kStartLine})},
                                       Hold())};
  e[kOpening] = {"KSOpening", TitleThen({Ui("SetPosition", {640, 384, 0}), Ui("FitToOpeningMovie")}, Hold())};
  e[kRankingA] = {"RankingBaseA", Ranking({0, 1, 2, 6, 3, 4, 5})};
  e[kRankingB] = {"RankingBaseB", Ranking({5, 3, 4, 2, 6, 1, 0})};
  e[kStartLine] = {"TitleStartLine", TitleThen({Ui("SetPosition", {640, 560, 0})}, Hold())};
  e[kPageTitle] = {"RankPageTitle", TitleThen({Ui("SetPosition", {640, 40, 0}), Ui("TitleRenderLayer37")}, Hold())};
  e[kRankPage] = {"RankPage", RankPage()};
  e[kStandingRankPage] = {"StandingRankPage", StandingRankPage()};
  e[kRankRows] = {"RankRows", RankRows()};
  e[kRankPlace] = {"RankPlace", RankPlace()};
  e[kRankNumber] = {"RankNumber", Follower(-200, 0, {Ui("ChangeTexture", {0, kDigitSheet})})};
  e[kRankFighter] = {"RankFighter", Follower(-40, 0)};
  e[kRankValue] = {"RankValue", Follower(140, 0)};
  e[kRankInitials] = {"RankInitials", Follower(60, 24)};
  e[kRecordPage] = {"RecordPage", RecordPage()};
  e[kRecordFighter] = {"RecordFighter", RecordFighter()};
  // Picture and backdrop stay left of the records.
  e[kRecordPortrait] = {"RecordPortrait", TitleThen({Ui("SetPosition", {330, 420, 0}), Ui("SetScale", {400, 400})}, Hold())};
  e[kRecordBackground] = {"RecordBackground", TitleThen({Ui("SetPosition", {170, 400, 0}), Ui("SetScale", {600, 600})}, Hold())};
  e[kRecordName] = {"RecordName", Hold()};
  e[kRecordLabel] = {"RecordLabel", Hold()};
  // Each value makes its own initials, which follow it 260 pixels to the left, so moving a value
  // moves both.
  e[kRecordValue] = {"RecordValue", TitleThen({Ui("CreateRecordInitials", {kRecordInitials})}, Hold())};
  e[kRecordInitials] = {"RecordInitials", Follower(-260, 0)};
  e[kDiagramPage] = {"DiagramPage", TitleThen({Ui("CreatePageTitle", {kPageTitle}), Ui("CreateDiagramHeaderRow", {kDiagramCell}),
                                          Ui("CreateDiagramRows", {kDiagramCell})},
                                         Hold())};
  e[kDiagramCell] = {"DiagramCell", TitleThen({Ui("ChangeTexture", {0, kIconSheet})}, Hold())};
  return WriteUiScript(script);
}

// Per-fighter pictures named prefix + code + ".hip", a shade of their own each.
Bytes FighterPack(const std::string& prefix, uint32_t width, uint32_t height) {
  std::vector<PacEntry> entries;
  for (int32_t f = 0; f < kFighters; ++f) {
    // The shade rises by 9 per fighter, from 64 to 64 + 18 * 9 = 226. It has to stay within 255 to
    // fit its colour byte, which leaves room for 22 fighters.
    const uint32_t shade = 0x40 + uint32_t(f) * 9;
    entries.push_back({prefix + kTitleCodes[f] + ".hip", Hip(width, height, 0xFF000000u | shade << 16 | 0x60 << 8 | (0xFF - shade))});
  }
  return WritePac(entries);
}

// Digit sheet of 64-pixel cells, four a row, and the diagram's 32-pixel fighter icons.
Bytes TitleDigitSheet() { return WriteHip(DotCellSheet({256, 192, 64, 64, 4}, u"0123456789")); }
Bytes IconSheet() {
  // Four columns and five rows of 32 pixels give 20 cells for 19 fighters. Each icon is 24 square
  // with a 4-pixel transparent border; fighter 18 is in column 2, row 4, and is drawn from (68,
  // 132).
  HipImage image = Blank(128, 160);
  for (int32_t f = 0; f < kFighters; ++f)
    Fill(image, uint32_t(f % 4) * 32 + 4, uint32_t(f / 4) * 32 + 4, 24, 24, 0xFF000000u | uint32_t(0x40 + f * 9) << 16 | 0x8080u);
  return WriteHip(image);
}

}  // namespace

Bytes WriteSampleTitlePack() {
  HipImage corpLogo = Blank(256, 64, 0xFF404040u);
  // Seven letters at dot 5 are 7 * 30 = 210 wide, so starting at 23 centres them in 256. The
  // second logo works out alike: 8 * 60 = 480 in 512 starts at 16.
  DrawDotText(corpLogo, u"TORVANE", 23, 15, 5);
  HipImage titleLogo = Blank(512, 128, 0xFF3060C0u);
  DrawDotText(titleLogo, u"KESTRION", 16, 29, 10);
  Bytes hips = WritePac({{"title_corplogo.hip", WriteHip(corpLogo)},
                         {"title_logo.hip", WriteHip(titleLogo)},
                         {"rank_digits.hip", TitleDigitSheet()},
                         {"rank_icons.hip", IconSheet()}});
  Bytes dds = WritePac({{"title_glow.dds", Dds(64, 64, 0x80FFFFFFu)}});
  // The six ranking fonts' sheets, in factory-id order.
  const std::u16string capitals = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ'";
  // The entry names skip from 4 to 7. In the second sheet, 12 characters and four spaces fill two
  // rows of eight, so its second set of digits begins on the third row.
  Bytes fonts = WritePac({{"rankfont0.hip", WriteHip(DotCellSheet({128, 64, 16, 32, 8}, u"0123456789,."))},
                          {"rankfont1.hip", WriteHip(DotCellSheet({128, 128, 16, 32, 8}, u"0123456789-.    0123456789"))},
                          {"rankfont2.hip", WriteHip(DotCellSheet({512, 512, 32, 32, 12, 3}, FullCellMapGlyphs()))},
                          {"rankfont3.hip", WriteHip(DotCellSheet({256, 256, 32, 64, 8}, capitals))},
                          {"rankfont4.hip", WriteHip(DotCellSheet({128, 128, 16, 32, 8}, capitals))},
                          {"rankfont7.hip", WriteHip(DotCellSheet({512, 512, 32, 32, 12, 5}, FullCellMapGlyphs()))}});
  Bytes backgrounds = FighterPack("rank_bg_", 32, 64);
  // This order gives the script its animation numbers, 0 for the first logo and 1 for the second.
  Bytes animations = WritePac({{"corplogo.jon", TitleLayout("title_corplogo.bmp", 256, 64)},
                               {"titlelogo.jon", TitleLayout("title_logo.bmp", 512, 128)}});
  return WriteCompressedPac(WritePac({{"images.pac", hips},
                                      {"dds.pac", dds},
                                      {"fonts.pac", fonts},
                                      {"backgrounds.pac", backgrounds},
                                      {"animations.pac", animations},
                                      {"title.etc", TitleScript()}}));
}

// A small stand-alone version of the pack, left uncompressed, with 4 by 4 pictures and two
// fighters. It carries the full script, which therefore also names things this pack lacks, such as
// animation 1.
Bytes WriteTitleFuzzSeed() {
  const Bytes tiny = Hip(4, 4, 0xFF808080u);
  Bytes hips = WritePac({{"title_corplogo.hip", tiny}, {"rank_digits.hip", tiny}, {"rank_icons.hip", tiny}});
  Bytes dds = WritePac({{"title_glow.dds", Dds(4, 4, 0x80FFFFFFu)}});
  std::vector<PacEntry> fonts, backgrounds;
  // Numbered straight from 0 to 5, unlike the sample's font names.
  for (int32_t i = 0; i < 6; ++i) fonts.push_back({"rankfont" + std::to_string(i) + ".hip", tiny});
  for (int32_t f = 0; f < 2; ++f) backgrounds.push_back({std::string("rank_bg_") + kTitleCodes[f] + ".hip", tiny});
  Bytes animations = WritePac({{"corplogo.jon", TitleLayout("title_corplogo.bmp", 4, 4)}});
  return WritePac({{"images.pac", hips},
                   {"dds.pac", dds},
                   {"fonts.pac", WritePac(fonts)},
                   {"backgrounds.pac", WritePac(backgrounds)},
                   {"animations.pac", animations},
                   {"title.etc", TitleScript()}});
}

bool WriteSampleTitle(const std::string& dataRoot) {
  const std::string etc = dataRoot + "/etc/";
  bool ok = WriteFile(etc + "title.pac", WriteSampleTitlePack());
  // The prefix serves for the entries inside the pack, giving names such as "cmn_ch_m_dv.hip"; the
  // packs differ only in prefix and picture size.
  ok &= WriteFile(etc + "cmn_ch_m.pac", WriteCompressedPac(FighterPack("cmn_ch_m_", 64, 64)));
  ok &= WriteFile(etc + "cmn_ch_n.pac", WriteCompressedPac(FighterPack("cmn_ch_n_", 64, 8)));
  ok &= WriteFile(etc + "cmn_ch_o.pac", WriteCompressedPac(FighterPack("cmn_ch_o_", 64, 16)));
  ok &= WriteFile(etc + "cmn_nm_g.pac", WriteCompressedPac(FighterPack("cmn_nm_g_", 64, 8)));
  ok &= WriteFile(dataRoot + "/sound/bgm/02_title.pac",
                  WriteSoundPack({{"bgm_title", 88200, 262.0f}}, SoundCodec::OggVorbis, 2, 44100));
  MovieShape shape;
  shape.width = 320;
  shape.height = 192;
  shape.frames = 48;
  shape.fps = 24;
  const Bytes movie = WriteTinyMovie(shape);
  // An empty result means there is no movie to write; the file is then skipped and the function
  // can still return true.
  if (!movie.empty()) ok &= WriteFile(dataRoot + "/movie/didirazizavez.wmv", movie);
  return ok;
}

}  // namespace kit
