#include "tools/kit/char_select_pack.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tools/kit/dot_sheet.h"
#include "tools/kit/fighter_looks.h"
#include "tools/kit/pac.h"
#include "tools/kit/sample_fighter.h"
#include "tools/kit/stage_pack.h"
#include "tools/kit/ui_layout.h"

namespace kit {

namespace {

const char* const kSelectCodes[] = {"dv", "kd", "vs", "im", "pk", "gb", "sm", "qr", "ts", "os",
                              "zk", "iv", "mi", "vg", "ys", "rp", "gh", "tw", "od", "q1"};
constexpr int32_t kSelectFighters = 19;
constexpr int32_t kShown = 20;  // the roster and fighter 11's alternate version

// Where each fighter's portrait is, in pointer units (the screen centre at 0, 0).
constexpr int32_t kPortraits[kSelectFighters][2] = {
    {-57, 198}, {57, 199},   {-132, 155}, {133, 155},  {-185, 89},  {-186, -104}, {-212, -10},
    {215, -6},  {188, -102}, {187, 90},   {132, -165}, {-131, -163}, {53, -208},  {-48, -208},
    {-68, 64},  {-150, 278}, {150, 278},  {0, 324},    {68, 64}};
constexpr int32_t kRandomCell[2] = {0, 0};
constexpr int32_t kCellRadius = 40, kRandomRadius = 30;
// The map's columns and rows are pointer x + 320 and y + 320.
constexpr uint32_t kMapWidth = 640, kMapHeight = 720, kMapOrigin = 320;

uint32_t Shade(int32_t f) {
  const uint32_t s = 0x40 + uint32_t(f) * 9;
  return 0xFF000000u | s << 16 | 0x60 << 8 | (0xFF - s);
}

HipImage SelectBlank(uint32_t width, uint32_t height, uint32_t colour) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, colour);
  return image;
}

bool Within(int32_t x, int32_t y, const int32_t (&centre)[2], int32_t radius) {
  const int32_t dx = x - centre[0], dy = y - centre[1];
  return dx * dx + dy * dy <= radius * radius;
}

// Calls paint(pixel, value) for each map pixel inside a cell.
template <typename Paint>
void ForEachCell(uint32_t width, uint32_t height, Paint paint) {
  for (uint32_t row = 0; row < height; ++row)
    for (uint32_t column = 0; column < width; ++column) {
      const int32_t x = int32_t(column) - int32_t(kMapOrigin), y = int32_t(row) - int32_t(kMapOrigin);
      const size_t at = size_t(row) * width + column;
      if (Within(x, y, kRandomCell, kRandomRadius)) paint(at, 255);
      for (int32_t f = 0; f < kSelectFighters; ++f)
        if (Within(x, y, kPortraits[f], kCellRadius)) paint(at, uint32_t(f + 1));
    }
}

std::u16string SelectUpper(const char* code) { return {char16_t(code[0] - 'a' + 'A'), char16_t(code[1] - 'a' + 'A')}; }

// The board under the pointers: each fighter's cell in its shade with its code, a "?" in
// the random cell.
HipImage Board() {
  HipImage board = SelectBlank(kMapWidth, kMapHeight, 0);
  ForEachCell(kMapWidth, kMapHeight, [&](size_t at, uint32_t value) {
    board.pixels[at] = value == 255 ? 0xFF505050u : Shade(int32_t(value) - 1);
  });
  for (int32_t f = 0; f < kSelectFighters; ++f)
    DrawDotText(board, SelectUpper(kSelectCodes[f]), uint32_t(kPortraits[f][0] + int32_t(kMapOrigin) - 16),
                uint32_t(kPortraits[f][1] + int32_t(kMapOrigin) - 10), 3);
  DrawDotText(board, u"?", kMapOrigin - 7, kMapOrigin - 10, 3);
  return board;
}

HipImage Labelled(uint32_t width, uint32_t height, uint32_t colour, const std::u16string& text, uint32_t dot) {
  HipImage image = SelectBlank(width, height, colour);
  const uint32_t textWidth = uint32_t(text.size()) * 6 * dot;
  DrawDotText(image, text, width > textWidth ? (width - textWidth) / 2 : 0, height > 7 * dot ? (height - 7 * dot) / 2 : 0,
              dot);
  return image;
}

// The colour column: twelve 16-pixel rows, one a colour, 17 pixels apart.
HipImage ColourColumn() {
  HipImage column = SelectBlank(24, 12 * 17, 0);
  for (uint32_t c = 0; c < 12; ++c)
    for (uint32_t y = c * 17; y < c * 17 + 16; ++y)
      for (uint32_t x = 0; x < 24; ++x) column.pixels[y * 24 + x] = 0xFF000000u | (c * 21) << 16 | (255 - c * 21) << 8 | 0x80;
  return column;
}

// A frame round a 32 x 20 box, for the colour cursor.
HipImage Frame(uint32_t colour) {
  HipImage frame = SelectBlank(32, 20, 0);
  for (uint32_t y = 0; y < 20; ++y)
    for (uint32_t x = 0; x < 32; ++x)
      if (x < 2 || x >= 30 || y < 2 || y >= 18) frame.pixels[y * 32 + x] = colour;
  return frame;
}

// The easy-controls toggle: "EASY OFF" on the upper row, "EASY ON" on the lower.
HipImage Toggle() {
  HipImage toggle = Labelled(512, 64, 0xC0202020u, u"EASY OFF", 4);
  const HipImage on = Labelled(512, 64, 0xC0206020u, u"EASY ON", 4);
  toggle.height = 128;
  toggle.pixels.insert(toggle.pixels.end(), on.pixels.begin(), on.pixels.end());
  return toggle;
}

// The 8-bit swatch: palette entries 1 to 3 in three bands.
HipImage Swatch() {
  HipImage swatch;
  swatch.width = 128;
  swatch.height = 16;
  swatch.format = 1;
  swatch.palette = {0, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 128; ++x) swatch.pixels.push_back(1 + x * 3 / 128);
  return swatch;
}

// One part drawing the whole image (named, or the object's image slot 0 when unnamed) centred.
Bytes Layout(const std::string& image, float width, float height, float drawnWidth = 0, float drawnHeight = 0) {
  UiLayout layout;
  if (!image.empty()) layout.images = {image};
  const float w = drawnWidth ? drawnWidth : width, h = drawnHeight ? drawnHeight : height;
  layout.parts = {{{0, 0, width, height}, {-w / 2, -h / 2, w, h}}};
  return WriteUiLayout(layout);
}

// One part drawing a large portrait's tile (the object's image slot 0) centred.
Bytes PortraitLayout() {
  UiLayout layout;
  const float at = float(kPortraitTileAt), size = float(kPortraitTile);
  layout.parts = {{{at, at, size, size}, {-size / 2, -size / 2, size, size}}};
  return WriteUiLayout(layout);
}

// One part drawing the whole image with its top-left corner at (left, top) from the object.
Bytes PlacedLayout(const std::string& image, float width, float height, float left, float top) {
  UiLayout layout;
  layout.images = {image};
  layout.parts = {{{0, 0, width, height}, {left, top, width, height}}};
  return WriteUiLayout(layout);
}

// A framed plate: the colour inside a lighter border two pixels wide.
HipImage FramedPlate(uint32_t width, uint32_t height, uint32_t colour, uint32_t border) {
  HipImage plate = SelectBlank(width, height, colour);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      if (x < 2 || y < 2 || x + 2 >= width || y + 2 >= height) plate.pixels[size_t(y) * width + x] = border;
  return plate;
}

// The network windows' images: the name plate, the team member windows (team A red, team B
// blue), the team description band, both teams' VS windows, the order numbers 0 to 5, the
// quick-message balloon and each fighter's icon.
std::vector<PacEntry> NetworkWindowImages(bool tiny) {
  auto image = [&](HipImage full) { return WriteHip(tiny ? SelectBlank(4, 4, 0xFF808080u) : full); };
  std::vector<PacEntry> images = {
      {"cs_plate.hip", image(FramedPlate(440, 40, 0xC0182838u, 0xFF60A0D0u))},
      {"cs_team_window_a.hip", image(FramedPlate(320, 88, 0xC0381818u, 0xFFD06060u))},
      {"cs_team_window_b.hip", image(FramedPlate(320, 88, 0xC0181838u, 0xFF6060D0u))},
      {"cs_team_desc.hip", image(FramedPlate(440, 40, 0xC0202020u, 0xFFA0A0A0u))},
      {"team_battle_window_A01.hip", image(FramedPlate(272, 300, 0xC0401818u, 0xFFE07070u))},
      {"team_battle_window_B01.hip", image(FramedPlate(272, 300, 0xC0181840u, 0xFF7070E0u))},
      {"ks15miniwaku_tips.hip", image(FramedPlate(220, 40, 0xE0103010u, 0xFF40C040u))}};
  for (int32_t n = 0; n <= 5; ++n) {
    const std::u16string digit(1, char16_t(u'0' + n));
    images.push_back({"team_battle_num0" + std::to_string(n) + ".hip", image(Labelled(20, 32, 0xFFC08020u, digit, 3))});
  }
  if (tiny) return images;
  for (int32_t f = 0; f < kSelectFighters; ++f)
    images.push_back({std::string("icon2_") + kSelectCodes[f] + "_color.hip",
                      WriteHip(FighterIcon(kSelectCodes[f], 32, 32, false))});
  return images;
}

std::vector<UiCommand> SelectThen(std::vector<UiCommand> first, const std::vector<UiCommand>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

std::vector<UiCommand> SelectHold() { return {Ui("SetLabel", {0}), Ui("Wait", {600}), Ui("JumpToLabel", {0})}; }

enum SelectAnimation : int32_t { kBackAnim, kBoardAnim, kPointer1Anim, kPointer2Anim, kPortraitAnim, kNameAnim, kColumnAnim,
                           kCursorAnim, kMarkAnim, kTitleAnim, kCountdownAnim, kToggleAnim, kPlateAnim,
                           kTeamWindowAAnim, kTeamWindowBAnim, kTeamDescAnim };
enum SelectEntry : int32_t { kMain, kBack, kBoard, kPointer1, kPointer2, kPortrait, kName, kPreview, kMark, kColumn, kCursor,
                       kTitle, kCountdown, kColourFrame, kFrame1P, kFrame2P, kSwatchEntry, kToggle, kPlate,
                       kTeamWindowA, kTeamWindowB, kTeamDescA, kTeamDescB, kOrderHolder, kOrderWindow, kVsA, kVsB,
                       kVsPanelA, kVsPanelB, kEntries };
enum SelectName : int32_t { kPortrait1P0, kPortrait1P1, kPortrait2P0, kPortrait2P1 };

std::vector<UiCommand> Follower(std::vector<UiCommand> more) {
  return SelectThen(SelectThen({Ui("SetFollowParent", {1})}, more), SelectHold());
}

Bytes SelectScript() {
  UiScript script;
  script.names = {"cm_ch_a_1p0.hip", "cm_ch_a_1p1.hip", "cm_ch_a_2p0.hip", "cm_ch_a_2p1.hip"};
  std::vector<UiEntry>& e = script.entries;
  e.resize(kEntries);
  std::vector<UiCommand> main = {Ui("SetPosition", {640, 344, 0}), Ui("RegisterCountdownFont", {0, kCountdownAnim}),
                                 Ui("CreateCountdown", {kCountdown, -450, -130}), Ui("CreateChild", {kBack}),
                                 Ui("CreatePlainSprite", {kBoard, 0, 40}), Ui("CreatePlainSprite", {kTitle, 0, -320})};
  const int32_t portraitX[2] = {-450, 450};
  for (int32_t side = 0; side < 2; ++side) {
    for (int32_t entry = 0; entry < 2; ++entry)
      main.push_back(Ui("CreateLargePortrait", {kPortrait, portraitX[side], 60, side, entry, side * 2 + entry}));
    // The 32-pixel name plate lies over the portrait's foot, between the portrait's letters
    // (to screen y 460) and the stage choice's music band (from 494), so that band hides
    // none of it; the challenge panel's "Version Update" band starts at 518.
    main.push_back(Ui("CreateFighterNameImage", {kName, portraitX[side], 134, side}));
    main.push_back(Ui("CreateChildForSideAt", {kColumn, side, portraitX[side] + (side ? 170 : -170), -150}));
    main.push_back(Ui("CreateColourFrame", {kColourFrame, side}));
    main.push_back(Ui("CreateToggle", {kToggle, side ? 380 : -380, 350, side, 0}));
  }
  main.push_back(Ui("CreateStagePreview", {kPreview}));
  main.push_back(Ui("CreateListFocusMark", {kMark, 0, -160, 8}));
  main.push_back(Ui("CreateListFocusMark", {kMark, 1, -540, 182}));
  main.push_back(Ui("CreateSelectPointer", {kPointer1}));
  main.push_back(Ui("CreateSelectPointer", {kPointer2}));
  // Network rooms only (the commands check): the name plates, and in a team battle the
  // local team's member windows, its description, the team order window and the VS window.
  // Their positions are screen pixels, so these elements do not follow the main object.
  main.push_back(Ui("CreateNamePlate", {kPlate, 40, 728, 0}));
  main.push_back(Ui("CreateNamePlate", {kPlate, 800, 728, 1}));
  for (int32_t member = 0; member < 6; ++member) main.push_back(Ui("CreateTeamMemberWindow", {300, 0, 0}));
  main.push_back(Ui("CreateTeamDescription", {300, 96}));
  main.push_back(Ui("CreateTeamOrderWindow", {kOrderHolder, 384, 480}));
  main.push_back(Ui("CreateVsWindow", {kVsA, kVsB}));
  e[kMain] = {"MainAct", SelectThen(main, SelectHold())};
  // The back lies behind the stage preview's dimming band (the preview's priority + 300).
  e[kBack] = {"SelectBack", SelectThen({Ui("SetPosition", {640, 384, 0}), Ui("SetPriority", {1000}),
                                        Ui("ChangeAnimation", {kBackAnim})}, SelectHold())};
  e[kBoard] = {"PortraitBoard", Follower({Ui("ChangeAnimation", {kBoardAnim})})};
  e[kTitle] = {"SelectTitle", Follower({Ui("ChangeAnimation", {kTitleAnim})})};
  e[kCountdown] = {"Countdown", Follower({})};
  e[kPointer1] = {"Pointer1P", Follower({Ui("SetSide", {0}), Ui("SetPriority", {-50}), Ui("ChangeAnimation", {kPointer1Anim})})};
  e[kPointer2] = {"Pointer2P", Follower({Ui("SetSide", {1}), Ui("SetPriority", {-50}), Ui("ChangeAnimation", {kPointer2Anim})})};
  e[kPortrait] = {"LargePortrait", Follower({Ui("ChangeAnimation", {kPortraitAnim})})};
  // Drawn over the portrait, which slides across it in the modes against the computer.
  e[kName] = {"FighterName", Follower({Ui("SetPriority", {-20}), Ui("ChangeAnimation", {kNameAnim})})};
  e[kPreview] = {"StagePreview", Follower({Ui("SetPosition", {0, 40, 0}), Ui("SetPriority", {-100})})};
  e[kMark] = {"ListMark", Follower({Ui("SetPriority", {-110}), Ui("ChangeAnimation", {kMarkAnim})})};
  e[kColumn] = {"ColourColumn", Follower({Ui("ChangeAnimation", {kColumnAnim}), Ui("CreateColourCursor", {kCursor})})};
  // In the colour sub-step each side's frame shows the row's twelve swatches beside the
  // column; it ends (with its swatches) once the element clears its first switch.
  e[kColourFrame] = {"ColourFrame", Follower({})};
  for (int32_t side = 0; side < 2; ++side) {
    std::vector<UiCommand> frame = {Ui("SetFollowParent", {1}), Ui("SetPosition", {side ? 520 : -520, -150, 0})};
    for (int32_t c = 0; c < 12; ++c) frame.push_back(Ui("CreateSwatch", {kSwatchEntry, c, 0, -94 + 17 * c}));
    frame = SelectThen(frame, {Ui("SetLabel", {0}), Ui("Wait", {1}), Ui("JumpIfSwitch", {0, 0}), Ui("DeleteChildren")});
    e[side ? kFrame2P : kFrame1P] = {side ? "ColorSelectFrame2P" : "ColorSelectFrame1P", frame};
  }
  e[kSwatchEntry] = {"Swatch", Follower({Ui("SetPriority", {-60})})};
  e[kToggle] = {"EasyToggle", Follower({Ui("SetPriority", {-40}), Ui("ChangeAnimation", {kToggleAnim})})};
  e[kPlate] = {"NamePlate", SelectThen({Ui("SetPriority", {-30}), Ui("ChangeAnimation", {kPlateAnim})}, SelectHold())};
  e[kTeamWindowA] = {"TeamBattleWindowA", SelectThen({Ui("ChangeAnimation", {kTeamWindowAAnim})}, SelectHold())};
  e[kTeamWindowB] = {"TeamBattleWindowB", SelectThen({Ui("ChangeAnimation", {kTeamWindowBAnim})}, SelectHold())};
  e[kTeamDescA] = {"TeamBattleWindowDesc_A", SelectThen({Ui("ChangeAnimation", {kTeamDescAnim})}, SelectHold())};
  e[kTeamDescB] = {"TeamBattleWindowDesc_B", SelectThen({Ui("ChangeAnimation", {kTeamDescAnim})}, SelectHold())};
  // The order window covers the screen: it draws on layer 36, above the board.
  e[kOrderHolder] = {"TeamOrderHolder", SelectThen({Ui("SelectRenderLayer36")}, SelectHold())};
  e[kOrderWindow] = {"TeamOrderWindow", SelectHold()};
  e[kVsA] = {"TeamVsHolderA", SelectThen({Ui("SetPosition", {1000, 400, 0})}, SelectHold())};
  e[kVsB] = {"TeamVsHolderB", SelectThen({Ui("SetPosition", {1000, 400, 0})}, SelectHold())};
  // The panel ends once its window clears its first switch.
  for (int32_t team = 0; team < 2; ++team)
    e[team ? kVsPanelB : kVsPanelA] = {team ? "TeamBattleVSWinB" : "TeamBattleVSWinA",
                                       {Ui("SetLabel", {0}), Ui("Wait", {1}), Ui("JumpIfSwitch", {0, 0}), Ui("DeleteChildren")}};
  e[kCursor] = {"ColourCursor", Follower({Ui("SetPosition", {0, -94, 0}), Ui("SetPriority", {-5}), Ui("ChangeAnimation", {kCursorAnim})})};
  return WriteUiScript(script);
}

// Stage and music preview images, each with its name. Each is a flat plate with its label,
// stored in runs: the screen keeps its unpacked pack while it lives, and sixty-nine raw
// previews made it 18 MB.
std::vector<PacEntry> PreviewImages() {
  auto runs = [](HipImage image) {
    image.scheme = HipScheme::RunA;
    return WriteHip(image);
  };
  std::vector<std::string> stages = {"bg_random", "bg_auto", "bg_main_daylight", "bg_main_night", "bg_town", "bg_church",
                                     "bg_halloween", "bg_halloween_2", "bg_village", "bg_chinatown", "bg_pipe",
                                     "bg_bridge", "bg_gate_1", "bg_gate_2", "bg_circus", "bg_church_2",
                                     "bg15_100garden", "bg15_101monolis", "bg15_103main_rain",
                                     "bg15_104chinatown_night", "bg15_105bridge_night", "bg15_106church_3",
                                     "bg15_107village_2", "bg15_108gate_3", "bg15_109pipe_2", "bg15_110halloween_3",
                                     "bg15_111bascule", "bg15_112gate_4", "bg15_113monolis_2", "bg15_114museum",
                                     "bg15_115training", "bg20_backstg"};
  std::vector<PacEntry> images;
  for (size_t i = 0; i < stages.size(); ++i) {
    std::string label = stages[i].substr(stages[i].find('_') + 1);
    if (label.size() > 10) label.resize(10);
    for (char& ch : label) ch = ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch == '_' ? ' ' : ch;
    images.push_back({stages[i] + ".hip", runs(Labelled(256, 256, 0xFF000000u | uint32_t(0x30 + i * 5) << 8 | 0x60,
                                                        std::u16string(label.begin(), label.end()), 4))});
  }
  std::vector<int32_t> music = {900, 901, 52, 54, 62, 63, 64, 65, 66, 67, 68, 69, 70, 77, 92, 93, 94, 95, 97};
  for (int32_t m = 16; m <= 33; ++m) music.push_back(m);
  for (int32_t m : music) {
    char name[32];
    std::snprintf(name, sizeof name, "bgm_%03d", int(m));
    const std::string label = m == 900 ? "MUSIC AUTO" : m == 901 ? "MUSIC RANDOM" : "MUSIC " + std::to_string(m);
    images.push_back({std::string(name) + ".hip", runs(Labelled(1024, 64, 0xFF202040u, std::u16string(label.begin(), label.end()), 6))});
  }
  return images;
}

// Per-fighter pictures named prefix + code + ".hip" (the alternate version's "q1" too).
Bytes FighterPack(const std::string& prefix, uint32_t width, uint32_t height, uint32_t dot) {
  std::vector<PacEntry> entries;
  for (int32_t f = 0; f < kShown; ++f)
    entries.push_back({prefix + kSelectCodes[f] + ".hip", WriteHip(Labelled(width, height, Shade(f % kSelectFighters), SelectUpper(kSelectCodes[f]), dot))});
  return WritePac(entries);
}

// The large portraits: the select flash draws the whole 800 x 800 picture over the portrait,
// so each is that size, the fighter's tile in its middle and clear round it (stored cropped,
// in runs: the screens keep the unpacked pack while they live).
Bytes LargePortraitPack() {
  std::vector<PacEntry> entries;
  for (int32_t f = 0; f < kShown; ++f) {
    HipImage portrait =
        Labelled(kPortraitTile, kPortraitTile, Shade(f % kSelectFighters), SelectUpper(kSelectCodes[f]), 16);
    portrait.width = portrait.height = kLargePortrait;
    portrait.cropped = true;
    portrait.cropX = portrait.cropY = kPortraitTileAt;
    portrait.cropWidth = portrait.cropHeight = kPortraitTile;
    portrait.scheme = HipScheme::RunA;
    entries.push_back({std::string("cmn_ch_a_") + kSelectCodes[f] + ".hip", WriteHip(portrait)});
  }
  return WritePac(entries);
}

// The language variant: the title image in the language's own words.
Bytes LanguagePack(const std::u16string& title) {
  return WritePac({{"cs_title.hip", WriteHip(Labelled(640, 48, 0xFF303030u, title, 5))}});
}

// The pack's parts; a tiny pack keeps the names, layouts and script with 4 x 4 images, two
// previews and a small map, small enough for the fuzzer to change every part.
Bytes CharSelectPack(bool tiny) {
  auto image = [&](HipImage full) { return WriteHip(tiny ? SelectBlank(4, 4, 0xFF808080u) : full); };
  std::vector<PacEntry> images = {{"cs_back.hip", image(SelectBlank(16, 16, 0xFF182028u))},
                                  {"cs_board.hip", image(Board())},
                                  {"cs_pointer1p.hip", image(Labelled(40, 24, 0xFFD03030u, u"1P", 3))},
                                  {"cs_pointer2p.hip", image(Labelled(40, 24, 0xFF3050D0u, u"2P", 3))},
                                  {"cs_colours.hip", image(ColourColumn())},
                                  {"cs_cursor.hip", image(Frame(0xFFFFFFFFu))},
                                  {"cs_mark.hip", image(Labelled(24, 24, 0xFFFFD040u, u">", 3))},
                                  {"cs_title.hip", image(Labelled(640, 48, 0xFF303030u, u"SELECT YOUR FIGHTER", 5))},
                                  {"cs_toggle.hip", image(Toggle())},
                                  {"cs_countdown.hip", image(DotCellSheet({512, 128, 64, 64, 8, 8}, u"1234567890"))}};
  for (const PacEntry& network : NetworkWindowImages(tiny)) images.push_back(network);
  std::vector<PacEntry> previews = PreviewImages();
  if (tiny) previews = {{"bg_auto.hip", image({})}, {"bgm_900.hip", image({})}};
  HipImage map = CharSelectHitMap();
  if (tiny) {
    map.width = 64, map.height = 48;
    map.pixels.assign(size_t(64) * 48, 0);
    for (size_t i = 0; i < map.pixels.size(); i += 37) map.pixels[i] = i % 3 ? (i / 37) % 20 : 255;
  }
  Bytes animations = WritePac({{"back.jon", Layout("cs_back.bmp", 16, 16, 1280, 768)},
                               {"board.jon", Layout("cs_board.bmp", kMapWidth, kMapHeight)},
                               {"pointer1p.jon", Layout("cs_pointer1p.bmp", 40, 24)},
                               {"pointer2p.jon", Layout("cs_pointer2p.bmp", 40, 24)},
                               {"portrait.jon", PortraitLayout()},
                               {"name.jon", Layout("", 128, 16, 256, 32)},
                               {"colours.jon", Layout("cs_colours.bmp", 24, 12 * 17)},
                               {"cursor.jon", Layout("cs_cursor.bmp", 32, 20)},
                               {"mark.jon", Layout("cs_mark.bmp", 24, 24)},
                               {"title.jon", Layout("cs_title.bmp", 640, 48)},
                               {"countdown.jon", Layout("cs_countdown.bmp", 64, 64)},
                               {"toggle.jon", Layout("cs_toggle.bmp", 512, 128)},
                               {"plate.jon", PlacedLayout("cs_plate.bmp", 440, 40, 0, -28)},
                               {"team_window_a.jon", PlacedLayout("cs_team_window_a.bmp", 320, 88, -256, -84)},
                               {"team_window_b.jon", PlacedLayout("cs_team_window_b.bmp", 320, 88, -144, -84)},
                               {"team_desc.jon", PlacedLayout("cs_team_desc.bmp", 440, 40, -216, -48)}});
  return WritePac({{"images.pac", WritePac(images)},
                   {"swatch.pac", WritePac({{"cs_swatch.hip", WriteHip(Swatch())}})},
                   {"unused.pac", WritePac({})},
                   {"previews.pac", WritePac(previews)},
                   {"hitmap.pac", WritePac({{"cs_hitmap.hip", WriteHip(map)}})},
                   {"animations.pac", animations},
                   {"charselect.etc", SelectScript()}});
}

}  // namespace

HipImage CharSelectHitMap() {
  HipImage map;
  map.width = kMapWidth;
  map.height = kMapHeight;
  map.format = 1;
  map.pixels.assign(size_t(kMapWidth) * kMapHeight, 0);
  ForEachCell(kMapWidth, kMapHeight, [&](size_t at, uint32_t value) { map.pixels[at] = value; });
  return map;
}

LocalizeEntries CharSelectNetworkTexts() {
  LocalizeEntries texts = {{"BTPM_TeamBattleWindowDesc", u"Your team"},
                           {"BTPM_TeamBattleOrder", u"Choose your place in the order"},
                           {"BTPM_TeamBattleOrderTime", u"Time left"},
                           {"BTPM_TeamNameUseChara_A", u"Team A"},
                           {"BTPM_TeamNameUseChara_B", u"Team B"}};
  const char16_t* const messages[] = {u"Hello!", u"Good luck!", u"Thanks!", u"Nice one!", u"Sorry!",
                                      u"One more?", u"Ready?", u"Wait a moment.", u"Good game!", u"See you!"};
  for (int32_t n = 0; n < 10; ++n) texts.push_back({"PMML_Message0" + std::to_string(n), messages[n]});
  for (int32_t f = 0; f < kSelectFighters; ++f)
    texts.push_back({std::string("Chara_Name") + char(kSelectCodes[f][0] - 'a' + 'A') + char(kSelectCodes[f][1] - 'a' + 'A') + "_Short",
                     SelectUpper(kSelectCodes[f])});
  return texts;
}

Bytes WriteSampleCharSelectPack() { return WriteCompressedPac(CharSelectPack(false)); }

Bytes WriteCharSelectLayoutPack() { return CharSelectPack(false); }

Bytes WriteCharSelectFuzzSeed() { return CharSelectPack(true); }

bool WriteSampleCharSelect(const std::string& dataRoot) {
  const std::string etc = dataRoot + "/etc/";
  bool ok = WriteFile(etc + "charselect.pac", WriteSampleCharSelectPack());
  const char* languages[] = {"fre", "ita", "ger", "spa"};
  const std::u16string titles[] = {u"CHOISISSEZ", u"SCEGLI", u"WAEHLE", u"ELIGE"};
  for (int i = 0; i < 4; ++i)
    ok &= WriteFile(etc + "charselect_" + languages[i] + ".pac", WriteCompressedPac(LanguagePack(titles[i])));
  ok &= WriteFile(etc + "cmn_ch_a.pac", WriteCompressedPac(LargePortraitPack()));
  ok &= WriteFile(etc + "cmn_bl_a.pac", WriteCompressedPac(FighterPack("cmn_bl_a_", 64, 64, 4)));
  ok &= WriteFile(etc + "cmn_nm_a.pac", WriteCompressedPac(FighterPack("cmn_nm_a_", 128, 16, 2)));
  // The screen's stage is the sample stage.
  ok &= WriteFile(dataRoot + "/bg/cmn/bg_etc_charsele.pac", WriteStageModelPack(SampleStage()));
  ok &= WriteFile(dataRoot + "/bg/cmn/bg_etc_charsele_img.pac", WriteStageTexturePack(SampleStageImages()));
  // Fighter 11's alternate version wears the sample fighter's palettes.
  ok &= WriteFile(dataRoot + "/char/char_old_iv_pal.pac", WriteSampleFighterPacks("iv").pal);
  return ok;
}

}  // namespace kit
