// The program entry: reads the command line and hands over to the game main. With
// KS_RENDERER=null in the environment it runs without a window or graphics device (whole
// runs under test; KS_UNPACED=1 and KS_PAD_SCRIPT go with it).
#include "engine/core/program_entry.h"
#include "game/framework/game_main.h"
#include "host/app/window.h"
#include "host/gfx/device.h"

int main(int argc, char** argv) {
  host::CatchQuitSignalsForLife();
  host::gfx::SelectNullBackendsWhenAsked();
  return VX_ProgramEntry(argc, argv, GAME_Main);
}
