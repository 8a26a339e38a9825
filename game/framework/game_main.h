// The game main: makes the two system managers, runs the first start-up steps in order
// (a failing step ends the program with its name as the message), adds the preload task
// that runs the rest, runs the main loop and takes everything down again.
#pragma once

// Answers the main loop's result, or 1 when start-up failed.
int GAME_Main(int windowed);
