// The game main: makes the two system managers, runs the first start-up steps in order
// (a failing step ends the program with its name as the message), adds the preload task
// that runs the rest, runs the main loop and takes everything down again.
#pragma once

#include "engine/core/ptr_table.h"

class VXSTEAM_SystemManager;

// Answers the main loop's result, or 1 when start-up failed or a fatal error was reported;
// either way everything is taken down. The platform manager as for GAME_Startup.
int GAME_Main(int windowed);
int GAME_Main(int windowed, VX_Factory<VXSTEAM_SystemManager>* platform);

// The halves of the game main around its main loop. Startup answers 1 when every step
// succeeded and the preload task waits in the task list; Shutdown takes everything down.
// The platform manager comes from the factory when one is given (tests), else it is the
// PC manager itself.
int GAME_Startup(int windowed, VX_Factory<VXSTEAM_SystemManager>* platform = nullptr);
void GAME_Shutdown();
// The platform manager between Startup and Shutdown (null otherwise).
VXSTEAM_SystemManager* GAME_GetPlatformManager();
