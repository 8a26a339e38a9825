// Test switches for replays, until the replay screens exist. KS_REPLAY_RECORD=<file>
// records every battle (as global parameter 289 does) and writes its record to the file
// when the battle ends; KS_REPLAY_PLAY=<file> plays the file's record back (game mode 8)
// in place of the battle the character select starts, so a recording and its playback
// can run in two processes and their KS_HASH_LOGs be compared. Main thread only.
#pragma once

// The character select starts a battle: with KS_REPLAY_PLAY the record is loaded and
// the game mode made 8 (a fatal report and 0 when the file is no record), and a record
// that verifies (a saved replay) applies its settings; with
// KS_REPLAY_RECORD forced recording is set. 1 otherwise.
int BATTLE_ApplyReplaySwitches();
// A battle ended: with KS_REPLAY_RECORD its record is written to the file.
void BATTLE_WriteSwitchedReplay();
