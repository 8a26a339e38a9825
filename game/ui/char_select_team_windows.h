// Where the network character select's team windows put their parts, and how a member's
// window animates: the short name slides in and fades in once the member has chosen, a
// quick message holds for a while, and the team order window names the chosen order.
// The member window's draw reads these; tests check them without a renderer.
#pragma once
#include <cstdint>

namespace charsel {

struct TeamWindowPoint {
  float x, y;
};

// Which room members have their team member window: one each, made one at a time by the
// screen's script. Forgotten when the controller resets for a new screen.
bool IsTeamWindowMade(uint32_t member);
void MarkTeamWindowMade(uint32_t member);
void ForgetTeamWindows();

// The fighter-keyed names the windows show: the short name's text ID ("Chara_Name" + the
// upper-case file code + "_Short") and the icon ("icon2_" + lower-case code + "_color.hip");
// empty for a fighter outside the roster.
void FighterShortNameId(int32_t fighter, char (&id)[32]);
void FighterIconName(int32_t fighter, char (&name)[32]);

// The parts of a team member window at (x, y), the short name and icon moved right by
// `slide`; team B's window is mirrored.
struct TeamWindowLayout {
  TeamWindowPoint memberName, shortName, icon, orderNumber;
};
TeamWindowLayout LayOutTeamWindow(float x, float y, float slide, bool teamB);

// The slide a short name starts at, its step a frame, and the fade-in step a frame.
constexpr int32_t kTeamWindowSlideStart = 30;
constexpr int32_t kTeamWindowSlideStep = 6;
constexpr float kTeamWindowFadeStep = 0.075f;
int32_t NextTeamWindowSlide(int32_t slide);
float NextTeamWindowAlpha(float alpha);

// A member's quick message as shown: the number and the frames it stays. A message number
// other than the one shown (or the first one) starts a fresh hold; -1 is no message.
struct QuickMessageHold {
  static constexpr int32_t kHoldFrames = 120;
  int32_t message = -1;
  int32_t framesLeft = 0;
  // One frame with the member's message byte; answers whether a message shows this frame.
  bool Step(int32_t sent);
};

// A member window's frame of animation once its member has chosen: the slide and the text
// alpha step on; the quick message is held, shown only when the platform allows it.
// The window's user words carry it: 1 the message shown, 3 its frames left, 4 the slide;
// user float 0 the text alpha.
struct TeamWindowFrame {
  int32_t slide;
  float alpha;
  QuickMessageHold hold;
};
// Answers whether the quick message shows this frame; `chosen` steps the slide and fade.
bool StepTeamWindow(TeamWindowFrame& f, bool chosen, int32_t message, bool messagesShown);

// The team description text's x (kind 20): x - 208, x - 100 in team B.
float TeamDescriptionX(float x, bool teamB);

// The team order window at (x, y): the screen shade's alpha (the child's alpha less 0.5),
// its title, the choice and the time title with the seconds 32 pixels below it.
struct TeamOrderWindowLayout {
  float shadeAlpha;
  TeamWindowPoint title, choice, timeTitle, seconds;
};
TeamOrderWindowLayout LayOutTeamOrderWindow(float x, float y, float childAlpha);
constexpr float kScreenShadeWidth = 1282.0f, kScreenShadeHeight = 770.0f;

// A team VS panel at (x, y): the top-left of team A's and team B's window images, both at
// x - 136 except team A's at x - 110 when the local member is in team B; each window's
// title at (+115, +145) and its members one per line 36 pixels apart below the title.
struct TeamVsPanelLayout {
  TeamWindowPoint window[2];
};
TeamVsPanelLayout LayOutTeamVsPanel(float x, float y, bool teamB);
constexpr float kVsTitleX = 115.0f, kVsTitleY = 145.0f, kVsLineStep = 36.0f;

// The text of order index 0..5 in the team order window: the guard text for 0, a digit
// otherwise; nullptr beyond.
const char* TeamOrderChoiceText(uint32_t order);

// The order number image of an order byte ("team_battle_num00.hip" ..), nullptr when open.
const char* TeamOrderNumberImage(uint8_t order);

// The texts of a side's name plate at (x, y). Outside a team battle: the side's player name
// ("Player1" or "Player2" without one), green when it is the local player's own, else white.
// In a team battle: the local member's name in green and, when ratings may be shown,
// "PSR:%5d" in green further right.
struct NamePlateLine {
  char text[32];
  float x, y;
  uint32_t colour;
};
struct NamePlateText {
  NamePlateLine lines[2];
  uint32_t count;
};
struct NamePlateInput {
  uint32_t side;
  const char* sideName;  // null or empty when the side has no profile
  bool own;
  bool teamBattle;
  const char* localName;
  bool ratingsShown;
  int32_t rating;
};
constexpr uint32_t kNamePlateOwnColour = 0xFF00FF00u, kNamePlateOtherColour = 0xFFFFFFFFu;
NamePlateText LayOutNamePlate(float x, float y, const NamePlateInput& in);

}  // namespace charsel
