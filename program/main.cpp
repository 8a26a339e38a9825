// The program entry: reads the command line and hands over to the game main.
#include "engine/core/program_entry.h"
#include "game/framework/game_main.h"

int main(int argc, char** argv) { return VX_ProgramEntry(argc, argv, GAME_Main); }
