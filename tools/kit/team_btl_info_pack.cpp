/*
 * Generates the team-battle information screen as one compressed pack: flat pictures with dot
 * lettering, a layout for each picture, and a script that puts them on screen. Pictures are
 * registered one at a time, and the index each receives is what the script's ChangeAnimation
 * commands use. The root entry creates its children by entry number, while the lines and marks are
 * further entries with names of their own, added after the numbered ones. Most children loop in
 * place, and the root's timeline decides when results appear and when everything is removed.
 */
#include "tools/kit/team_btl_info_pack.h"

#include <vector>

#include "tools/kit/dot_sheet.h"
#include "tools/kit/hip.h"
#include "tools/kit/pac.h"
#include "tools/kit/ui_layout.h"

namespace kit {

namespace {

// Five rows 90 apart from y 240 put the last at 600. Left and right are the inner edges of the
// member columns, with the middle at 640.
constexpr int32_t kTeamInfoRow = 90, kTeamInfoTop = 240, kTeamInfoLeft = 420, kTeamInfoRight = 860;
constexpr int32_t kTeamInfoMiddle = (kTeamInfoLeft + kTeamInfoRight) / 2;

HipImage TeamInfoPicture(uint32_t width, uint32_t height, uint32_t colour) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, colour);
  return image;
}

// Centres the text on a plain block; an empty text leaves just the block. "EXTRA MATCH" at dot 4
// is 11 * 6 * 4 = 264 wide, so in 360 pixels it starts at 48. Text that is too wide starts at the
// left edge, but the height must be at least 7 * dot, since that subtraction is unsigned.
Bytes TeamInfoLabel(uint32_t width, uint32_t height, uint32_t colour, const std::u16string& text, uint32_t dot) {
  HipImage image = TeamInfoPicture(width, height, colour);
  const uint32_t textWidth = uint32_t(text.size()) * 6 * dot;
  DrawDotText(image, text, textWidth < width ? (width - textWidth) / 2 : 0, (height - 7 * dot) / 2, dot);
  return WriteHip(image);
}

// A white line between the columns `rows` rows apart: its left end the lower one, or its
// right end with `downRight`.
Bytes TeamInfoLine(int32_t rows, bool downRight) {
  // The 8 extra rows hold the line's thickness at its lowest point, and give a level line (rows =
  // 0) a picture 8 high.
  const uint32_t width = uint32_t(kTeamInfoRight - kTeamInfoLeft), height = uint32_t(rows * kTeamInfoRow + 8);
  HipImage image = TeamInfoPicture(width, height, 0x00000000u);
  for (uint32_t x = 0; x < width; ++x) {
    const uint32_t along = downRight ? x : width - 1 - x;
    // For one row, the far end has along = 439, so y = 439 * 90 / 440 = 89 and the stroke covers
    // 89 to 96 of a 98-pixel picture.
    const uint32_t y = rows ? uint32_t(uint64_t(along) * uint32_t(rows * kTeamInfoRow) / width) : 0;
    for (uint32_t t = 0; t < 8 && y + t < height; ++t) image.pixels[size_t(y + t) * width + x] = 0xFFFFFFFFu;
  }
  return WriteHip(image);
}

// One image drawn whole from its top-left corner at the object.
Bytes TeamInfoLayout(const std::string& image, int32_t width, int32_t height, int32_t x = 0, int32_t y = 0) {
  UiLayout layout;
  layout.images = {image};
  const float w = float(width), h = float(height);
  // The first rectangle is the part of the image taken, the second where it lands relative to the
  // object. Both have the same size, so nothing is scaled.
  layout.parts = {{{0, 0, w, h}, {float(x), float(y), w, h}}};
  return WriteUiLayout(layout);
}

// The extra commands run once, between choosing the picture and the label, and stay out of the
// endless wait loop. An entry built this way does not end by itself, so whoever creates it has to
// remove it.
std::vector<UiCommand> Held(int32_t animation, std::vector<UiCommand> more = {}) {
  std::vector<UiCommand> c = {Ui("ChangeAnimation", {animation})};
  c.insert(c.end(), more.begin(), more.end());
  c.push_back(Ui("SetLabel", {0}));
  c.push_back(Ui("Wait", {600}));
  c.push_back(Ui("JumpToLabel", {0}));
  return c;
}

// A named picture that follows the object that made it.
std::vector<UiCommand> Following(int32_t animation, std::vector<UiCommand> more = {}) {
  // Inserted in front of the caller's commands, so following is switched on before any of them
  // run.
  more.insert(more.begin(), Ui("SetFollowParent", {1}));
  return Held(animation, more);
}

}  // namespace

Bytes WriteSampleTeamBtlInfoPack() {
  std::vector<PacEntry> images, animations;
  UiScript script;
  std::vector<UiEntry>& e = script.entries;
  // Adds the image and its layout together and returns the layout's index. The pack entry ends in
  // ".hip" while the layout names the same picture with ".bmp". Changing the order of these calls
  // changes the indices, which is why callers keep the returned value.
  auto picture = [&](const std::string& name, Bytes hip, int32_t w, int32_t h, int32_t x, int32_t y) {
    images.push_back({name + ".hip", std::move(hip)});
    animations.push_back({name + ".jon", TeamInfoLayout(name + ".bmp", w, h, x, y)});
    return int32_t(animations.size() - 1);
  };
  const int32_t back = picture("tbi_back", TeamInfoLabel(1080, 520, 0xE0182038u, u"", 1), 1080, 520, 100, 130);
  // Offsets of minus half the size centre the slot on its object; the marker and the extra label
  // do the same.
  const int32_t slot = picture("tbi_slot", TeamInfoLabel(300, 72, 0xFF304070u, u"", 1), 300, 72, -150, -36);
  const int32_t marker = picture("tbi_marker", TeamInfoLabel(40, 40, 0xFFFFD040u, u">", 4), 40, 40, -20, -20);
  const int32_t extra = picture("tbi_extra", TeamInfoLabel(360, 60, 0xFFC03030u, u"EXTRA MATCH", 4), 360, 60, -180, -30);
  const int32_t teams = picture("tbi_teams", TeamInfoLabel(440, 48, 0xFF202020u, u"TEAM A  VS  TEAM B", 3), 440, 48, 420, 150);
  // Entries the root makes by number, then the pictures the kinds make by name.
  enum : int32_t { kRootEntry, kBackEntry, kSlotEntry, kLineEntry, kMarkerEntry, kHolderEntry, kExtraEntry, kTeamsEntry };
  // The numbered places are reserved first, so the named entries pushed later come after them and
  // leave the enum's values valid.
  e.resize(kTeamsEntry + 1);
  // The root draws the backdrop itself: the back and the title are plain children.
  std::vector<UiCommand> root = {Ui("CreateChild", {kBackEntry}), Ui("CreateChild", {kTeamsEntry})};
  // Slots are centred at x 270 and 1010. Being 300 wide, their inner edges fall on 420 and 860,
  // exactly where the connecting lines begin and end.
  for (int32_t team = 0; team < 2; ++team)
    for (int32_t row = 0; row < 5; ++row)
      root.push_back(Ui("TBChildMemberSlot", {kSlotEntry, team ? kTeamInfoRight + 150 : kTeamInfoLeft - 150,
                                               kTeamInfoTop + kTeamInfoRow * row, team, row, 1}));
  for (int32_t match = 0; match < 5; ++match)
    root.push_back(Ui("TBChildResultLine", {kLineEntry, kTeamInfoMiddle, kTeamInfoTop, match}));
  root.push_back(Ui("TBChildDeciderLine", {kLineEntry, kTeamInfoMiddle, kTeamInfoTop}));
  root.push_back(Ui("TBChildNextBattleLine", {kLineEntry, kTeamInfoMiddle, kTeamInfoTop}));
  root.push_back(Ui("TBChildNextMarker", {kMarkerEntry, kTeamInfoLeft - 330, kTeamInfoTop, 0}));
  root.push_back(Ui("TBChildNextMarker", {kMarkerEntry, kTeamInfoRight + 330, kTeamInfoTop, 1}));
  root.push_back(Ui("TBChildExtraMatch", {kExtraEntry, 640, 700}));
  // For the first 60 frames the screen stands without results; the marks and team results come
  // after this wait.
  root.push_back(Ui("Wait", {60}));
  root.push_back(Ui("TBShowResults", {1}));
  root.push_back(Ui("TBChildAnimatedMark", {kHolderEntry, kTeamInfoLeft - 60, kTeamInfoTop, 0}));
  root.push_back(Ui("TBChildAnimatedMark", {kHolderEntry, kTeamInfoRight + 60, kTeamInfoTop, 1}));
  root.push_back(Ui("TBFinalShown", {1}));
  root.push_back(Ui("TBChildTeamResult", {kHolderEntry, 330, 190, 0}));
  root.push_back(Ui("TBChildTeamResult", {kHolderEntry, 950, 190, 1}));
  // Takes the 60 frames already waited off the total, 240 - 60 = 180, so a change of the constant
  // changes the closing part and it must stay above 60.
  root.push_back(Ui("Wait", {kSampleTeamInfoFrames - 60}));
  // The children loop without end, so they are removed explicitly before the root's script runs
  // out.
  root.push_back(Ui("DeleteChildren"));
  e[kRootEntry] = {"WinBase", root};
  e[kBackEntry] = {"Back", Held(back)};
  e[kSlotEntry] = {"MemberSlot", Held(slot)};
  // The line and mark holders pass -1 instead of a picture index; the pictures come from the named
  // entries below.
  e[kLineEntry] = {"LineHolder", Held(-1)};
  e[kMarkerEntry] = {"Marker", Held(marker)};
  e[kHolderEntry] = {"MarkHolder", Held(-1)};
  e[kExtraEntry] = {"ExtraMatch", Held(extra)};
  e[kTeamsEntry] = {"Teams", Held(teams)};
  // The digit is the number of rows a line spans, from 0 for a level pair to 4 for first against
  // last, whose picture is 4 * 90 + 8 = 368 high.
  for (int32_t d = 0; d < 5; ++d) {
    const std::string n = std::to_string(d);
    // Centred between the columns, so that a flip turns the slope; result lines show once
    // the screen reveals the results.
    const int32_t w = kTeamInfoRight - kTeamInfoLeft, h = d * kTeamInfoRow + 8;
    const int32_t line = picture("tbi_line0" + n, TeamInfoLine(d, false), w, h, -w / 2, 0);
    const int32_t rev = picture("tbi_line0" + n + "rev", TeamInfoLine(d, true), w, h, -w / 2, 0);
    e.push_back({"ResultLine0" + n, Following(line, {Ui("SetAlpha", {0})})});
    e.push_back({"NextBattleLine0" + n, Following(line)});
    // A level line looks the same in both directions, so there is no reversed entry for 0.
    if (d) e.push_back({"NextBattleLine0" + n + "rev", Following(rev)});
  }
  const struct {
    const char* word;
    uint32_t colour;
  } kResults[] = {{"Win", 0xFFD03030u}, {"Draw", 0xFF808080u}, {"Lose", 0xFF3050C0u}};
  for (const auto& r : kResults) {
    std::u16string text;
    // The word keeps its mixed case in file and entry names and is raised to capitals for drawing,
    // so "Win" is lettered WIN.
    for (const char* c = r.word; *c; ++c) text += char16_t(*c >= 'a' ? *c - 'a' + 'A' : *c);
    const int32_t mark = picture(std::string("tbi_mark_") + r.word, TeamInfoLabel(96, 40, r.colour, text, 3), 96, 40, -48, -20);
    const int32_t big = picture(std::string("tbi_result_") + r.word, TeamInfoLabel(240, 72, r.colour, text, 6), 240, 72, -120, -36);
    // The fixed mark and both animated ones share the small picture; the team result has the big
    // one.
    e.push_back({std::string("WinLoseFix") + r.word, Following(mark)});
    e.push_back({std::string("WinLoseAnim") + r.word, Following(mark)});
    e.push_back({std::string("WinLoseAnim") + r.word + "Rev", Following(mark)});
    e.push_back({std::string("ResultWinLose") + r.word, Following(big)});
  }
  // The three inner parts are packed plainly and the compression is applied once, around the
  // whole.
  return WriteCompressedPac(
      WritePac({{"images.pac", WritePac(images)}, {"animations.pac", WritePac(animations)}, {"teambtlinfo.etc", WriteUiScript(script)}}));
}

bool WriteSampleTeamBtlInfo(const std::string& dataRoot) {
  return WriteFile(dataRoot + "/etc/teambtlinfo.pac", WriteSampleTeamBtlInfoPack());
}

}  // namespace kit
