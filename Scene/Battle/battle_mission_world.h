// The battle as a lesson or challenge mission sees it: the two fighters' actions and
// words, objects by name and the round phase. The battle hands it to the mission runtime
// when a lesson or challenge battle is set up (BATTLE_ConnectMissionWorld).
#pragma once

// Makes the running battle the mission runtime's world (once; it reads the live manager).
void BATTLE_ConnectMissionWorld();
