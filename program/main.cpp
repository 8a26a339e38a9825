// The program entry: reads the command line and hands over to the game main.
#include "engine/core/program_entry.h"
#include "program/game_main_stub.h"

int main(int argc, char** argv) { return VX_ProgramEntry(argc, argv, KS_RunProgram); }
