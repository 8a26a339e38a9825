// Starting the playback of the replay record loaded in GetReplayData() (its list header
// included): the theater does it for the chosen replay, and a program run given one replay
// file (the network peer tool's --play) does it in place of the title once its data is
// loaded, and quits when the replay's battle ends.
#pragma once
#include <string>

// Game mode 8 on the record's settings, fighters and computers, pads 0 and 1 on sides 0
// and 1.
void CONS_SetUpReplayPlayback();
// CONS_SetUpReplayPlayback, and the VS screen that leads into its battle.
void CONS_StartReplayPlayback();

// Reads a replay file into the replay record for playback. A file of another size, a header
// or record whose checksum fails, a record out of its ranges or a header of another version
// is refused with the reason, and the record is left as it was.
bool CONS_LoadReplayFile(const std::string& path, std::string* refusal);

// Whether the loaded record was played on a settings record this data has (not newer than
// its newest); false with the reason.
bool CONS_CheckReplaySettingsRecord(std::string* refusal);

// A run that plays the loaded replay once, in place of the title.
void CONS_SetStandaloneReplay(bool standalone);
bool CONS_IsStandaloneReplay();
// Once the data is loaded: starts the playback, or, when the record was played on a settings
// record newer than the data's newest, keeps the reason and quits without playing.
void CONS_StartStandaloneReplay();
// Why the standalone replay was not played; empty when it was.
const std::string& CONS_StandaloneReplayRefusal();
