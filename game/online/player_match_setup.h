// The player-match menus' choices turned into the network server's search conditions and
// room settings, and the room-name check before a room is created. The settings records
// live in the network-mode work; the menus write them, the player-match steps hand them
// here. Each start answers as the server's start does (0 begun).
#pragma once
#include <cstdint>

// What the custom-search menu chose; 0 (and catalog -1) is "any".
struct GAME_CPlayerSearchSettings {
  int32_t rounds = 0, roundTime = 0, unlimitedChars = 0, voiceChat = 0, level = 0, roundTrip = 0;
  int16_t catalogVersion = -1;
};

// What the create menu chose, by menu choice index.
struct GAME_CRoomCreationSettings {
  char name[32] = {};
  int32_t memberLimit = 2, privateSeats = 0, spectators = 0, rotation = 0, rounds = 1, roundTime = 4;
  int32_t limitedChars = 1;  // 0: any fighter may be chosen
  int32_t voiceChat = 0, level = 0;
  uint16_t rttFilter = 0;
  uint16_t catalogVersion = 0;
};

// Forgets the last results and their order, fills the server's conditions and starts the
// room search.
int GAME_StartPlayerSearch(const GAME_CPlayerSearchSettings& settings);
// Fills the server's room settings and starts creating the room.
int GAME_CreatePlayerRoom(const GAME_CRoomCreationSettings& settings);
// Gives the server the room's name and starts its check.
int GAME_StartRoomNameCheck(const GAME_CRoomCreationSettings& settings);
