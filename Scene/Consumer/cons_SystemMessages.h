// The notices a save file shows once (the easy-mode question, the tips that have opened,
// the challenge milestones at 20, 50 and 100 percent) and, until the counters are settled,
// the play-counter notice. The main menu, the story menus and the challenge panel call
// UpdateSystemMessages once a frame; it opens at most one notice a call in message window
// 0, and a once-only notice counts as shown from the moment it opens. Main thread only.
#pragma once
#include <cstdint>

// Only the story menus allow the easy-mode question. Answers 1 when it opened a once-only
// notice in this call, else 0.
int32_t UpdateSystemMessages(int32_t allowEasyModeQuestion);
