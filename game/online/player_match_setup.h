// The player-match menus' choices turned into the network server's search conditions and
// room settings, and the room-name check before a room is created. The settings records
// live in the network-mode work; the menus write them, the player-match steps hand them
// here. Each start answers as the server's start does (0 begun).
#pragma once
#include <cstdint>

#include "game/online/network_mode.h"

// Forgets the last results and their order, fills the server's conditions and starts the
// room search.
int GAME_StartPlayerSearch(const GAME_CNetworkModeWork::PlayerSearch& settings);
// Fills the server's room settings and starts creating the room.
int GAME_CreatePlayerRoom(const GAME_CNetworkModeWork::RoomCreate& settings);
// Gives the server the room's name and starts its check.
int GAME_StartRoomNameCheck(const GAME_CNetworkModeWork::RoomCreate& settings);
