// Until the game main exists: open the window and run a task list that draws nothing,
// so the loop, the window and quitting can be exercised. KS_FRAMES=n quits after n frames.
#pragma once

int KS_RunProgram(int windowed);
