// The character select's challenge panel: the mode's caption, the total completion, the
// shown fighter's clear figure (the one shown before sliding out as it slides in) and the
// "Version Update" tag, each a completion line sliding in from the screen's side.
#include <algorithm>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_Keyframes.h"
#include "game/modes/challenge_mode.h"

namespace {

constexpr int32_t kChallengePanelLayer = 92;
constexpr float kPanelDepth = 0.5f;
constexpr uint32_t kPanelColour = 0xFFFFFFFF;
constexpr int32_t kLeftSide = 0, kRightSide = 1;
constexpr float kFigureSlideFrames = 8.0f;

int32_t Percent(uint32_t cleared, uint32_t count) { return count ? int32_t(cleared * 100 / count) : 0; }

void PanelLine(const char* name, int32_t side, float x, float y, int32_t percent, int32_t complete) {
  DrawCompletionLine(name, side, x, y, kPanelDepth, kChallengePanelLayer, kPanelColour, percent, complete, 0);
}

}  // namespace

void DrawChallengeSelectPanel(const GAME_CChallengeState* state, uint32_t closing, uint32_t frame) {
  const float f = float(frame);
  const float t = closing ? InterpolateKeyframes(f, 1.0f, 40.0f, 1.0f, 48.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f)
                          : InterpolateKeyframes(f, 0.0f, 20.0f, 0.0f, 30.0f, 0.95f, 40.0f, 1.0f, 0.0f, 0.0f);
  if (t <= 0.0f) return;
  const float away = 1.0f - t;
  PanelLine("CHALLENGE MODE", kLeftSide, -away * 600.0f, -493.0f, -1, 0);
  const int32_t total = GetChallengeCompletionPercent();
  PanelLine("Total Clear", kRightSide, away * 600.0f, 0.0f, total, total > 99 ? 1 : 0);
  const float s = std::min(float(state->framesSinceChange), kFigureSlideFrames) / kFigureSlideFrames;
  const int32_t before = Percent(state->previousCleared, state->previousCount);
  const int32_t shown = Percent(state->clearedCount, state->missionCount);
  if (state->previousFighter >= 0) PanelLine("Clear", kLeftSide, -away * 400.0f - s * 400.0f, 0.0f, before, 0);
  PanelLine("Clear", kLeftSide, -away * 400.0f - (1.0f - s) * 400.0f, 0.0f, shown, 0);
  if (state->updateFade > 0) {
    const float u = 1.0f - float(state->updateFade) / 8.0f;
    PanelLine("Version Update", kLeftSide, -away * 500.0f - u * 500.0f, -50.0f, -1, 0);
  }
}
