/*
 * Works out positions, texts and animation steps for the network character select's team windows
 * and name plates, without drawing anything. The layout functions are plain arithmetic on the
 * window's position, and the name functions turn a fighter or order number into a resource name.
 * State is kept in two places: the caller's TeamWindowFrame, stepped once a frame, and a file-wide
 * table of which members already have a window, which lasts until ForgetTeamWindows clears it.
 */
#include "game/ui/char_select_team_windows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

#include "game/framework/roster.h"

namespace charsel {

namespace {

// The fighter's two-letter file code in the case asked for; false outside the roster.
bool FileCode(int32_t fighter, bool upper, char (&code)[3]) {
  if (fighter < 0 || fighter >= 19) return false;
  for (int i = 0; i < 2; ++i) {
    // The cast matters: toupper and tolower are undefined for a negative char.
    const auto ch = static_cast<unsigned char>(kRosterCodes[fighter][i]);
    code[i] = char(upper ? std::toupper(ch) : std::tolower(ch));
  }
  code[2] = 0;
  return true;
}

bool teamWindowMade[6];

}  // namespace

bool IsTeamWindowMade(uint32_t member) { return member < 6 && teamWindowMade[member]; }

void MarkTeamWindowMade(uint32_t member) {
  if (member < 6) teamWindowMade[member] = true;
}

void ForgetTeamWindows() { std::fill(std::begin(teamWindowMade), std::end(teamWindowMade), false); }

void FighterShortNameId(int32_t fighter, char (&id)[32]) {
  char code[3];
  // Emptied first, so a fighter outside the roster leaves an empty string rather than old
  // contents.
  id[0] = 0;
  if (FileCode(fighter, true, code)) std::snprintf(id, sizeof id, "Chara_Name%s_Short", code);
}

void FighterIconName(int32_t fighter, char (&name)[32]) {
  char code[3];
  name[0] = 0;
  if (FileCode(fighter, false, code)) std::snprintf(name, sizeof name, "icon2_%s_color.hip", code);
}

// The order number takes no slide, so it stands still while the name and icon move. At x 500 with
// slide 30, team B's short name is at 546, its icon at 418 and its number at 367.
TeamWindowLayout LayOutTeamWindow(float x, float y, float slide, bool teamB) {
  // Team B's window stands 112 pixels further right of its parts, except the member name.
  const float shift = teamB ? 112.0f : 0.0f;
  TeamWindowLayout l;
  l.memberName = {x - (teamB ? 96.0f : 208.0f), y - 72.0f};
  l.shortName = {x - 96.0f + shift + slide, y - 36.0f};
  l.icon = {x - 224.0f + shift + slide, y - 56.0f};
  l.orderNumber = {x - 245.0f + shift, y - 56.0f};
  return l;
}

// From the start value 30 the steps give 24, 18, 12, 6 and 0, so the slide ends after five frames.
int32_t NextTeamWindowSlide(int32_t slide) { return std::max(0, slide - kTeamWindowSlideStep); }

// Starting from 0, the fade reaches 1 on the fourteenth step, where the limit cuts 1.05 down.
float NextTeamWindowAlpha(float alpha) { return std::min(1.0f, alpha + kTeamWindowFadeStep); }

bool QuickMessageHold::Step(int32_t sent) {
  // A negative number neither ends the hold nor clears the stored message. Sending the same number
  // again therefore starts no new hold, even once the old one has run out.
  if (sent >= 0 && sent != message) {
    message = sent;
    framesLeft = kHoldFrames;
  }
  if (framesLeft <= 0) return false;
  --framesLeft;
  return true;
}

bool StepTeamWindow(TeamWindowFrame& f, bool chosen, int32_t message, bool messagesShown) {
  if (chosen) {
    f.slide = NextTeamWindowSlide(f.slide);
    f.alpha = NextTeamWindowAlpha(f.alpha);
  }
  // Step stands on the left of the test so that the hold counts down even while messages are
  // hidden.
  return f.hold.Step(message) && messagesShown;
}

float TeamDescriptionX(float x, bool teamB) { return x - (teamB ? 100.0f : 208.0f); }

TeamOrderWindowLayout LayOutTeamOrderWindow(float x, float y, float childAlpha) {
  TeamOrderWindowLayout l;
  // A child alpha of 0.5 or less gives no shade; 1.0 gives 0.5.
  l.shadeAlpha = std::max(0.0f, childAlpha - 0.5f);
  l.title = {x + 256.0f, y - 40.0f};
  l.choice = {x + 256.0f, y + 16.0f};
  l.timeTitle = {x + 256.0f, y - 240.0f};
  l.seconds = {x + 256.0f, y - 208.0f};
  return l;
}

TeamVsPanelLayout LayOutTeamVsPanel(float x, float y, bool teamB) {
  // Only team A's window moves for a member of team B; team B's own window stays put.
  return {{{x - (teamB ? 110.0f : 136.0f), y - 348.0f}, {x - 136.0f, y - 36.0f}}};
}

const char* TeamOrderChoiceText(uint32_t order) {
  static constexpr const char* kTexts[6] = {"TRI_GuardV4", "1", "2", "3", "4", "5"};
  return order < 6 ? kTexts[order] : nullptr;
}

const char* TeamOrderNumberImage(uint8_t order) {
  static constexpr const char* kImages[6] = {"team_battle_num00.hip", "team_battle_num01.hip",
                                             "team_battle_num02.hip", "team_battle_num03.hip",
                                             "team_battle_num04.hip", "team_battle_num05.hip"};
  return order < 6 ? kImages[order] : nullptr;
}

NamePlateText LayOutNamePlate(float x, float y, const NamePlateInput& in) {
  NamePlateText t{};
  NamePlateLine& name = t.lines[t.count++];
  name.x = x + 32.0f;
  name.y = y - 16.0f;
  if (in.teamBattle) {
    std::snprintf(name.text, sizeof name.text, "%s", in.localName ? in.localName : "");
    name.colour = kNamePlateOwnColour;
    if (in.ratingsShown) {
      NamePlateLine& rating = t.lines[t.count++];
      std::snprintf(rating.text, sizeof rating.text, "PSR:%5d", int(in.rating));
      rating.x = x + 368.0f;
      rating.y = y - 16.0f;
      rating.colour = kNamePlateOwnColour;
    }
    return t;
  }
  // Only the lowest bit of the side counts in the fallback name, so it is Player1 or Player2.
  if (in.sideName && in.sideName[0])
    std::snprintf(name.text, sizeof name.text, "%s", in.sideName);
  else
    std::snprintf(name.text, sizeof name.text, "Player%u", unsigned(in.side & 1) + 1);
  name.colour = in.own ? kNamePlateOwnColour : kNamePlateOtherColour;
  return t;
}

}  // namespace charsel
