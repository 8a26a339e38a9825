// What the replay record reads of the running battle at a round start: the object
// manager's burst-mark table, the round wins and flag word of the round sequence and the
// fighters' burst-mark counts. The battle scene installs it for as long as a battle runs.
#pragma once

void BATTLE_InstallReplayLink();
void BATTLE_RemoveReplayLink();
