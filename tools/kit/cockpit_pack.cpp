#include "tools/kit/cockpit_pack.h"

#include <algorithm>
#include <string>

#include "tools/kit/cockpit_calls.h"
#include "tools/kit/dot_sheet.h"
#include "tools/kit/hip.h"
#include "tools/kit/ui_layout.h"

namespace kit {
namespace {

// The animation files of the pack, in order; each names one picture.
enum CockpitAnimation : int32_t {
  kGauge,
  kLife,
  kBarrier,
  kHeat,
  kMarkUnlit,
  kMarkLit,
  kBurstMark,
  kFontBeat,
  kFontTime,
  kFontCombo,
  kMessageWindow,
  kWhiteOut,
  kAnimations
};

struct Picture {
  const char* name;
  uint32_t width, height;
  bool centred;  // the layout's part is centred on the object, else it starts at it
};

constexpr Picture kPictures[kAnimations] = {
    {"cp_gauge", 128, 16, true},     {"cp_life", 374, 24, false},   {"cp_barrier", 217, 12, false},
    {"cp_heat", 234, 12, false},     {"cp_mark", 24, 24, true},     {"cp_marklit", 24, 24, true},
    {"cp_burstmark", 32, 32, true},  {"cp_fontbeat", 256, 256, false}, {"cp_fonttime", 512, 128, false},
    {"cp_fontcombo", 512, 256, false}, {"cp_msgwin", 1000, 120, true}, {"cp_whiteout", 1280, 768, false}};

// The height of the combo counters' numbers; their captions stand level with them and their
// damage below.
constexpr int32_t kComboCounterY = 470;

// The caption font's cells as the HUD reads them: the letters from cell 0, five signs from
// 26, the digits from 32, six more signs from 42 and two from 48. Cell 50, which every other
// character (a space too) takes, stays empty.
constexpr const char16_t* kBeatGlyphs = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ&!=\\\" 0123456789.,/%- $@";

void CockpitFill(HipImage& image, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t colour) {
  for (uint32_t j = y; j < y + h && j < image.height; ++j)
    for (uint32_t i = x; i < x + w && i < image.width; ++i) image.pixels[size_t(j) * image.width + i] = colour;
}

// A bitmap-font texture of the picture's size: cell g holds glyphs[g] in dot letters inside
// the drawn part of the cell (the left margin on either side).
HipImage FontPicture(const Picture& p, uint32_t cell, uint32_t cellHeight, uint32_t perRow, uint32_t margin,
                     const std::u16string& glyphs) {
  return DotCellSheet({p.width, p.height, cell, cellHeight, perRow, margin}, glyphs);
}

// A bar picture lighter at its top edge.
HipImage BarPicture(const Picture& p, uint32_t colour, uint32_t light) {
  HipImage image;
  image.width = p.width;
  image.height = p.height;
  image.pixels.assign(size_t(p.width) * p.height, colour);
  CockpitFill(image, 0, 0, p.width, std::max(1u, p.height / 4), light);
  return image;
}

// An event's message window: a dark back, nearly opaque so the fighters behind it do not
// show through its lines, in a light frame. The lines start 19 rows down from its top edge
// (the window's text stands 45 above its middle); no band crosses them.
HipImage MessageWindowPicture(const Picture& p) {
  constexpr uint32_t kBack = 0xE8182030u, kFrame = 0xFFA0B0D0u, kEdge = 3;
  HipImage image;
  image.width = p.width;
  image.height = p.height;
  image.pixels.assign(size_t(p.width) * p.height, kFrame);
  CockpitFill(image, kEdge, kEdge, p.width - 2 * kEdge, p.height - 2 * kEdge, kBack);
  return image;
}

HipImage MarkPicture(const Picture& p, uint32_t colour) {
  HipImage image;
  image.width = p.width;
  image.height = p.height;
  image.pixels.assign(size_t(p.width) * p.height, 0);
  const int32_t r = int32_t(p.width) / 2;
  for (int32_t y = 0; y < int32_t(p.height); ++y)
    for (int32_t x = 0; x < int32_t(p.width); ++x)
      if ((x - r) * (x - r) + (y - r) * (y - r) < r * r) image.pixels[size_t(y) * p.width + size_t(x)] = colour;
  return image;
}

Bytes Layout(const Picture& p) {
  UiLayout layout;
  layout.images = {std::string(p.name) + ".bmp"};
  const float w = float(p.width), h = float(p.height);
  layout.parts = {{{0, 0, w, h}, p.centred ? JonRect{-w / 2, -h / 2, w, h} : JonRect{0, 0, w, h}}};
  return WriteUiLayout(layout);
}

// The script, built by entry name.
class UiScriptWriter {
 public:
  int32_t Entry(const std::string& name) {
    for (size_t i = 0; i < script_.entries.size(); ++i)
      if (script_.entries[i].name == name) return int32_t(i);
    script_.entries.push_back({name, {}});
    return int32_t(script_.entries.size() - 1);
  }
  void Set(const std::string& name, std::vector<UiCommand> commands) {
    script_.entries[size_t(Entry(name))].commands = std::move(commands);
  }
  Bytes Write() const { return WriteUiScript(script_); }

 private:
  UiScript script_;
};

// Commands that keep an object alive until it is deleted.
std::vector<UiCommand> Held(std::vector<UiCommand> first = {}) {
  first.push_back(Ui("SetLabel", {3}));
  first.push_back(Ui("Wait", {60}));
  first.push_back(Ui("JumpToLabel", {3}));
  return first;
}

// Waits while switch 0 is set: an element's update signals the object by clearing it.
std::vector<UiCommand> UntilSignalled(std::vector<UiCommand> first) {
  first.push_back(Ui("SetLabel", {0}));
  first.push_back(Ui("Wait", {1}));
  first.push_back(Ui("JumpIfSwitch", {0, 0}));
  return first;
}

std::vector<UiCommand> CockpitThen(std::vector<UiCommand> a, const std::vector<UiCommand>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void AddAnnouncements(UiScriptWriter& s) {
  const std::vector<CockpitCall>& calls = CockpitCalls();
  for (size_t i = 0; i < calls.size(); ++i) s.Entry(calls[i].entry);
  const int32_t number = s.Entry("CockpitRoundNumber");
  for (size_t i = 0; i < calls.size(); ++i) s.Set(calls[i].entry, CockpitCallScript(i, kAnimations, number));
  s.Set("CockpitRoundNumber", CockpitRoundNumberScript());
}

// One side's gauges, marks and burst row; side 1's stand mirrored at the right.
void AddSide(UiScriptWriter& s, const char* entry, int32_t side, const UiCommand& layer) {
  auto x = [side](int32_t left) { return side == 0 ? left : 1280 - left; };
  s.Set(entry, Held({layer, Ui("CreateLifeGauge", {s.Entry("CockpitLife"), x(36), 36}),
                     Ui("CreateBarrierGauge", {s.Entry("CockpitBarrier"), x(36), 66}),
                     Ui("CreateHeatGauge", {s.Entry("CockpitHeat"), x(40), 730}),
                     Ui("CreateWinMarks", {s.Entry("CockpitWinMarks"), side == 0 ? 352 : 896, 100}),
                     Ui("CreateBurstRow", {s.Entry("CockpitBurstRow"), x(100), 110, side})}));
}

}  // namespace

Bytes CockpitScript() {
  UiScriptWriter s;
  // The battle UI's root object shows nothing itself.
  s.Set("MainAct15", Held());
  // The gauges, marks, clock and counters draw on render layer 33, over the fighters (20)
  // and their effects (31, 32), as the hold-charge gauge does; so do the objects that hold them.
  const UiCommand over = Ui("SetRenderLayer33");
  const std::vector<UiCommand> root = {
      over,
      Ui("RegisterHudFont", {0, kFontBeat}),
      Ui("RegisterHudFont", {3, kFontTime}),
      Ui("RegisterHudFont", {4, kFontCombo}),
      Ui("RegisterHudFont", {5, kFontCombo}),
      Ui("CreateChildForSideAt", {s.Entry("CockpitSide1p"), 0, 0, 0}),
      Ui("CreateChildForSideAt", {s.Entry("CockpitSide2p"), 1, 0, 0}),
      // The clock's digits are centred on its position, 64 pixels high: whole below the
      // top edge, between the two life gauges.
      Ui("CreateTimer", {s.Entry("CockpitTimer"), 640, 52}),
      // A side's counter shows the hits its fighter receives: on the attacker's half, below
      // the rows a lesson's or mission's recipe takes at the left from y 200 (the sample's
      // recipes hold at most four, down to y 412), which draw over the HUD.
      Ui("CreateComboCounter", {s.Entry("CockpitCombo"), 300, kComboCounterY, 1}),
      Ui("CreateComboCounter", {s.Entry("CockpitCombo"), 880, kComboCounterY, 0}),
      Ui("CreatePlayerName", {s.Entry("CockpitName"), 0, 230, 140}),
      Ui("CreatePlayerName", {s.Entry("CockpitName"), 1, 1050, 140})};
  s.Set("CockpitBase15", Held(root));
  s.Set("CockpitBase15NoAction", Held(root));
  AddAnnouncements(s);
  AddSide(s, "CockpitSide1p", 0, over);
  AddSide(s, "CockpitSide2p", 1, over);
  s.Set("CockpitLife", Held({over, Ui("ChangeAnimation", {kLife}), Ui("MirrorForSide", {1})}));
  s.Set("CockpitBarrier", Held({over, Ui("ChangeAnimation", {kBarrier}), Ui("MirrorForSide", {1})}));
  s.Set("CockpitHeat", Held({over, Ui("ChangeAnimation", {kHeat}), Ui("MirrorForSide", {1})}));
  s.Set("CockpitWinMarks", Held({over}));
  s.Set("WinMark", CockpitThen(UntilSignalled({over, Ui("SetFollowParent", {1}), Ui("ChangeAnimation", {kMarkUnlit})}),
                        Held({Ui("ChangeAnimation", {kMarkLit})})));
  s.Set("CockpitBurstRow", Held({over}));
  s.Set("UpGage15_BurstBase", Held({over, Ui("SetFollowParent", {1}), Ui("ChangeAnimation", {kBurstMark})}));
  s.Set("UpGage15_BurstDisable", Held({over, Ui("SetFollowParent", {1}), Ui("ChangeAnimation", {kMarkUnlit})}));
  // A round mark stands on its mark until the mark is used, then leaves.
  for (const char* mark : {"UpGage15_BurstMarkRound", "UpGage15_BurstMarkFirst"})
    s.Set(mark, CockpitThen(UntilSignalled({over, Ui("SetFollowParent", {1}), Ui("ChangeAnimation", {kMarkLit})}),
                     {Ui("Wait", {20})}));
  s.Set("UpGage15_BurstAdd", {over, Ui("SetFollowParent", {1}), Ui("ChangeAnimation", {kMarkLit}), Ui("Wait", {30})});
  s.Set("UpGage175_KeyTypeMarkA", Held({over}));
  s.Set("UpGage175_KeyTypeMarkB", Held({over}));
  s.Set("CockpitTimer", Held({over}));
  s.Set("CockpitCombo", Held({over}));
  s.Set("CockpitName", Held());
  // The event windows (the event sets their height), faces and fade screen. The fighters
  // draw on render layer 20: the fade screen covers them, the windows and faces stand over it.
  // The lessons' coach window (the wide one for the languages of longer lines) is made alike.
  for (const char* window : {"MessageObjectA", "MessageObjectB", "MessageObjectC", "MessageObjectD"})
    s.Set(window, Held({Ui("SetRenderLayer36"), Ui("ChangeAnimation", {kMessageWindow}), Ui("SetPositionX", {640, 0})}));
  s.Set("MessageFace",
        CockpitThen(UntilSignalled({Ui("SetRenderLayer37"), Ui("SetFollowParent", {1})}), {Ui("Wait", {10})}));
  s.Set("WhiteOutMessageBackEx", Held({Ui("SetRenderLayer33"), Ui("ChangeAnimation", {kWhiteOut}), Ui("SetAlpha", {0})}));
  s.Set("CockpitInfo1p15", {over, Ui("SetPosition", {40, 150, 0}), Ui("Wait", {120})});
  s.Set("CockpitInfo2p15", {over, Ui("SetPosition", {1240, 150, 0}), Ui("Wait", {120})});
  return s.Write();
}

std::vector<PacEntry> CockpitAnimations() {
  std::vector<PacEntry> animations;
  for (const Picture& p : kPictures) animations.push_back({std::string(p.name) + ".jon", Layout(p)});
  const std::vector<PacEntry> calls = CockpitCallAnimations();
  animations.insert(animations.end(), calls.begin(), calls.end());
  return animations;
}

Bytes WriteCockpitPack() {
  return WritePac({{"animations.pac", WritePac(CockpitAnimations())}, {"cockpit.etc", CockpitScript()}});
}

HipImage CockpitFontPicture(uint32_t font) {
  // Font cells as the HUD fonts read them: the caption font's 32-texel cells with a margin of
  // 3, the clock's 64 wide with a margin of 12 (40 drawn), the combo's 96 wide.
  if (font == 0) return FontPicture(kPictures[kFontBeat], 32, 32, 8, 3, kBeatGlyphs);
  if (font == 3) return FontPicture(kPictures[kFontTime], 64, 64, 5, 12, u"0123456789");
  return FontPicture(kPictures[kFontCombo], 96, 96, 5, 0, u"0123456789");
}

std::vector<PacEntry> CockpitPictures() {
  const auto hip = [](const char* name, const HipImage& image) { return PacEntry{std::string(name) + ".hip", WriteHip(image)}; };
  std::vector<PacEntry> pictures = {hip("cp_life", BarPicture(kPictures[kLife], 0xFFF0C020u, 0xFFFFF0A0u)),
          hip("cp_barrier", BarPicture(kPictures[kBarrier], 0xFF30C080u, 0xFFA0FFD0u)),
          hip("cp_heat", BarPicture(kPictures[kHeat], 0xFF2080FFu, 0xFFA0D0FFu)),
          hip("cp_mark", MarkPicture(kPictures[kMarkUnlit], 0xFF505050u)),
          hip("cp_marklit", MarkPicture(kPictures[kMarkLit], 0xFFFFD040u)),
          hip("cp_burstmark", MarkPicture(kPictures[kBurstMark], 0xFF40C0FFu)),
          hip("cp_fontbeat", CockpitFontPicture(0)),
          hip("cp_fonttime", CockpitFontPicture(3)),
          hip("cp_fontcombo", CockpitFontPicture(4)),
          hip("cp_msgwin", MessageWindowPicture(kPictures[kMessageWindow])),
          hip("cp_whiteout", BarPicture(kPictures[kWhiteOut], 0xFFFFFFFFu, 0xFFFFFFFFu))};
  const std::vector<PacEntry> calls = CockpitCallPictures();
  pictures.insert(pictures.end(), calls.begin(), calls.end());
  return pictures;
}

}  // namespace kit
