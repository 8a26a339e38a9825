#include "tools/kit/cockpit_calls.h"

#include <string>

#include "tools/kit/caption_image.h"
#include "tools/kit/hip.h"

namespace kit {

namespace {

constexpr uint32_t kBandWidth = 720, kBandHeight = 120;
constexpr uint32_t kRoundWidth = 480;  // "ROUND" with its number beside it
constexpr uint32_t kBandColour = 0xC0102040u;
// The round-number element reads digit d from (80 d, 640), 80 x 128, and draws it
// centred on itself.
constexpr uint32_t kDigitWidth = 80, kDigitHeight = 128, kDigitRow = 640;
constexpr int32_t kNumberOffset = 280;
constexpr int32_t kShownFrames = 60, kFadeFrames = 8;

int32_t CallBandsOf(const CockpitCall& call) {
  return (call.words[0] ? 1 : 0) + (call.secondWords && call.secondWords[0] ? 1 : 0);
}

struct CallBand {
  std::string name;
  const char16_t* words;
  uint32_t width;
};

std::vector<CallBand> CallBands() {
  std::vector<CallBand> bands;
  int n = 0;
  for (const CockpitCall& call : CockpitCalls()) {
    const uint32_t width = call.roundNumber ? kRoundWidth : kBandWidth;
    for (const char16_t* words : {call.words, call.secondWords})
      if (words && words[0]) bands.push_back({"cp_call" + std::to_string(n++), words, width});
  }
  return bands;
}

Bytes CallLayout(const std::string& image, float width, float height) {
  UiLayout layout;
  layout.images = {image + ".bmp"};
  layout.parts = {{{0, 0, width, height}, {-width / 2, -height / 2, width, height}}};
  return WriteUiLayout(layout);
}

HipImage CallDigitSheet() {
  HipImage sheet;
  sheet.width = 10 * kDigitWidth;
  sheet.height = kDigitRow + kDigitHeight;
  sheet.pixels.assign(size_t(sheet.width) * sheet.height, 0);
  for (uint32_t d = 0; d < 10; ++d) {
    const HipImage cell = CaptionedImage(kDigitWidth, kDigitHeight, kBandColour, std::u16string(1, char16_t(u'0' + d)));
    for (uint32_t y = 0; y < kDigitHeight; ++y)
      for (uint32_t x = 0; x < kDigitWidth; ++x)
        sheet.pixels[size_t(kDigitRow + y) * sheet.width + d * kDigitWidth + x] = cell.pixels[size_t(y) * kDigitWidth + x];
  }
  return sheet;
}

}  // namespace

const std::vector<CockpitCall>& CockpitCalls() {
  static const std::vector<CockpitCall> calls = {
      {"CPEF_FINISH", u"FINISH", nullptr, false, false},
      {"CPEF_DISTORTIONFINISH", u"DISTORTION FINISH", nullptr, false, false},
      {"CPEF_ASTRALFINISH", u"ASTRAL FINISH", nullptr, false, false},
      {"CPEF_TIMEUP", u"TIME UP", nullptr, false, false},
      {"CPEF_WIN", u"1P WINS", u"2P WINS", false, false},
      {"CPEF_WIN_GH", u"1P WINS", u"2P WINS", false, false},
      {"CPEF_LOSE", u"YOU LOSE", nullptr, false, false},
      {"CPEF_LOSE_GH", u"YOU LOSE", nullptr, false, false},
      {"CPEF_DKO", u"DOUBLE K.O.", nullptr, false, false},
      {"CPEF_DRAW", u"DRAW", nullptr, false, false},
      {"CPEF_PERFECT", u"PERFECT", nullptr, false, false},
      {"CPEF_SCORECALC", u"SCORE", nullptr, false, false},
      // The first round: "ROUND 1", then the go signal in the call that follows; later
      // rounds show their number above the go signal.
      {"CPEF_ROUNDSTART", u"ROUND", nullptr, false, true},
      {"CPEF_BOXMAIN0", u"", nullptr, false, false},
      {"CPEF_REBELACTION", u"FIGHT!", nullptr, true, false},
      {"CPEF_BOXMAIN1", u"ROUND", nullptr, false, true},
      {"CPEF_321ACTION", u"READY... GO!", nullptr, true, false},
      {"CPEF_SUCCESS", u"SUCCESS", nullptr, false, false},
      {"CPEF_TUTORIALCLEAR", u"LESSON CLEAR", nullptr, false, false},
      {"CPEF_CHALLENGECLEAR", u"MISSION CLEAR", nullptr, false, false},
      {"StageInfo", u"", nullptr, false, false},
      {"StageInfo_Bar", u"", nullptr, false, false},
      {"UltimateCharge", u"", nullptr, false, false}};
  return calls;
}

std::vector<UiCommand> CockpitCallScript(size_t i, int32_t firstAnimation, int32_t numberEntry) {
  int32_t band = firstAnimation;
  for (size_t k = 0; k < i; ++k) band += CallBandsOf(CockpitCalls()[k]);
  const CockpitCall& call = CockpitCalls()[i];
  // A later round's number stands above the go signal, the first round's in the middle.
  const int32_t y = call.roundNumber && std::string(call.entry) != "CPEF_ROUNDSTART" ? 250 : 384;
  // Calls draw on render layer 40, over the fighters, their effects and the gauges.
  std::vector<UiCommand> commands = {Ui("SetRenderLayer40"),
                                     Ui("SetPosition", {call.roundNumber ? 640 - kNumberOffset / 2 : 640, y, 0})};
  if (CallBandsOf(call) == 2)
    commands.push_back(Ui("SetAnimationByWinner", {band, band + 1}));
  else if (CallBandsOf(call) == 1)
    commands.push_back(Ui("ChangeAnimation", {band}));
  const int32_t numbers = firstAnimation + int32_t(CallBands().size());
  if (call.roundNumber) commands.push_back(Ui("CreateRoundNumber", {numberEntry, numbers}));
  commands.push_back(Ui("TweenAlpha255", {0, 255, kFadeFrames, 0}));
  // The go signal comes half a second in; the call stays a second after it.
  if (call.signalsGo) commands.insert(commands.end(), {Ui("Wait", {kShownFrames / 2}), Ui("SignalRoundCall")});
  commands.push_back(Ui("Wait", {kShownFrames}));
  return commands;
}

std::vector<UiCommand> CockpitRoundNumberScript() {
  // The number ends before its call: a call whose script has ended lives on while it has
  // children, and the battle waits for the call, so a longer number would delay the fight.
  return {Ui("SetRenderLayer40"), Ui("SetFollowParent", {1}), Ui("SetPosition", {kNumberOffset, 0, 0}),
          Ui("Wait", {kShownFrames - 2})};
}

std::vector<PacEntry> CockpitCallAnimations() {
  std::vector<PacEntry> animations;
  for (const CallBand& band : CallBands())
    animations.push_back({band.name + ".jon", CallLayout(band.name, float(band.width), float(kBandHeight))});
  UiLayout numbers;
  numbers.images = {"cp_roundnum.bmp"};
  animations.push_back({"cp_roundnum.jon", WriteUiLayout(numbers)});
  return animations;
}

std::vector<PacEntry> CockpitCallPictures() {
  std::vector<PacEntry> pictures;
  for (const CallBand& band : CallBands())
    pictures.push_back({band.name + ".hip", WriteHip(CaptionedImage(band.width, kBandHeight, kBandColour, band.words))});
  pictures.push_back({"cp_roundnum.hip", WriteHip(CallDigitSheet())});
  return pictures;
}

}  // namespace kit
