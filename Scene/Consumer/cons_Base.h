// Front-end services the framework calls: closing every menu, the menu sounds, the
// resident packs and the language the localisation tables were loaded for. A header-only
// stand-in until the front end exists; it records what was asked of it. The resident packs
// load nothing yet: a load is ready when residentReady is set, and Setup takes the save
// data's language as the one the tables hold.
#pragma once
#include <cstdint>

#include "game/framework/save_data_manager.h"

struct GAME_CFrontEndState {
  static constexpr int32_t kNoLanguage = -2;

  uint32_t menusClosed = 0;
  uint32_t menuSoundsPlayed = 0;
  uint32_t residentLoads = 0;
  uint32_t residentResets = 0;
  uint32_t residentSetups = 0;
  uint32_t residentReady = 1;
  int32_t loadingLanguage = kNoLanguage;
  int32_t loadedLanguage = 0;
  uint32_t keyConfigFocused = 0;
};

inline GAME_CFrontEndState& GetFrontEndState() {
  static GAME_CFrontEndState state;
  return state;
}

struct CMenuItemManager {
  static void CloseAll() { ++GetFrontEndState().menusClosed; }
  // Opens (1) or closes (0) the menu.
  void SetActive(uint32_t on) { open = on; }
  uint32_t open = 0;
};

// True while the key-configuration menu holds the input focus.
inline bool IsKeyConfigMenuFocused() { return GetFrontEndState().keyConfigFocused != 0; }

inline void PlayMenuSE_00() { ++GetFrontEndState().menuSoundsPlayed; }

struct CResidentPack {
  static void Reset() {
    GAME_CFrontEndState& s = GetFrontEndState();
    ++s.residentResets;
    s.loadingLanguage = s.loadedLanguage = GAME_CFrontEndState::kNoLanguage;
  }
  static void Load() {
    GAME_CFrontEndState& s = GetFrontEndState();
    ++s.residentLoads;
    s.loadingLanguage = static_cast<int32_t>(CSaveDataManager::GetInstance()->GetField96());
  }
  static bool IsReady() { return GetFrontEndState().residentReady != 0; }
  static void Setup() {
    GAME_CFrontEndState& s = GetFrontEndState();
    ++s.residentSetups;
    s.loadedLanguage = s.loadingLanguage;
  }
};

// The save-data language the localisation tables were last loaded for.
inline int32_t GetLocalizeLanguage() { return GetFrontEndState().loadedLanguage; }
