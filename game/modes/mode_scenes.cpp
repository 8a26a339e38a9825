/*
 * Keeps one integer, initially 0, behind a setter and a getter.
 */
#include "game/modes/mode_scenes.h"

namespace {

int32_t g_storyUIStarted = 0;

}  // namespace

void SetStoryUIStarted(int32_t started) { g_storyUIStarted = started; }
int32_t IsStoryUIStarted() { return g_storyUIStarted; }
