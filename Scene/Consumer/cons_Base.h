// Front-end services the framework calls: closing every menu, the menu sounds, the
// resident packs and the language the localisation tables were loaded for. A header-only
// stand-in until the front end exists; it records what was asked of it.
#pragma once
#include <cstdint>

struct GAME_CFrontEndState {
  uint32_t menusClosed = 0;
  uint32_t menuSoundsPlayed = 0;
  uint32_t residentLoads = 0;
  uint32_t residentReady = 1;
  int32_t loadedLanguage = 0;
};

inline GAME_CFrontEndState& GetFrontEndState() {
  static GAME_CFrontEndState state;
  return state;
}

struct CMenuItemManager {
  static void CloseAll() { ++GetFrontEndState().menusClosed; }
};

inline void PlayMenuSE_00() { ++GetFrontEndState().menuSoundsPlayed; }

struct CResidentPack {
  static void Reset() {}
  static void Load() { ++GetFrontEndState().residentLoads; }
  static bool IsReady() { return GetFrontEndState().residentReady != 0; }
  static void Setup() {}
};
