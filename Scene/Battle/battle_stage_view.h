// What the stage reads of the running battle: the fighters' world positions (its node
// events' conditions on them) and the round sequence's quiet moments (its event sounds
// play at a quarter while an event is being called). The battle scene installs it for as
// long as a battle runs.
#pragma once

void BATTLE_InstallStageView();
void BATTLE_RemoveStageView();
