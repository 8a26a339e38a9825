// A program run that fights one network battle in place of the title: a tool (netpeer)
// formed the room and brought this machine to the battle wait before the game started, so
// the start-up keeps that online layer (the hub connection, packet queue, session and
// server) instead of bringing up its own. The battle runs in game mode 4 on the match the
// room agreed, through the battle scene's own synchronisation; once it ends the run goes
// on answering the others' requests for a few seconds, then quits.
#pragma once
#include <cstdint>

void GAME_SetStandaloneNetworkBattle(bool standalone);
bool GAME_IsStandaloneNetworkBattle();

// Once the data is loaded: the match's settings into the record and the game work, the VS
// screen that leads into the battle, and a task that dispatches the room's messages each
// frame.
void GAME_StartStandaloneNetworkBattle();

// The battle's next-scene decision in such a run: no result screen follows; the run quits
// with status 0, or 1 when the match broke off (`exitCode` not 0).
void GAME_EndStandaloneNetworkBattle(uint32_t exitCode);
