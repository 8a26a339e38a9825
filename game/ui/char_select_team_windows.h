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

// The text of order index 0..5 in the team order window: the guard text for 0, a digit
// otherwise; nullptr beyond.
const char* TeamOrderChoiceText(uint32_t order);

// The order number image of an order byte ("team_battle_num00.hip" ..), nullptr when open.
const char* TeamOrderNumberImage(uint8_t order);

}  // namespace charsel
