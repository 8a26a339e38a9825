// Test switches for replays. KS_REPLAY_RECORD=<file> records every battle (as global
// parameter 289 does) and writes its whole record (settings, each side's computer,
// checksums: a replay the theater plays) to the file when the battle ends;
// KS_REPLAY_PLAY=<file> plays a replay file back (game mode 8) in place of the battle the
// character select starts, on the record's own fighters, stage, music and computers, so a
// recording and its playback can run in two processes and their KS_HASH_LOGs be compared.
// Main thread only.
#pragma once

// The character select starts a battle: with KS_REPLAY_PLAY the file is checked as the
// theater checks a replay and played back; one it refuses stops the program (a fatal
// report naming the file and the reason, and 0). With KS_REPLAY_RECORD forced recording
// is set. 1 otherwise.
int BATTLE_ApplyReplaySwitches();
// A battle ended: with KS_REPLAY_RECORD its record is finalised and written to the file.
void BATTLE_WriteSwitchedReplay();
