// The localisation text object as start-up reaches it: built on first use, told whether
// the language comes from the save data, and asked to prepare its text buffers. A
// header-only stand-in until the localisation tables exist.
#pragma once
#include <cstdint>

class LocalizeText {
 public:
  void PrepareBuffers(uint32_t sets) { preparedSets += sets; }

  uint32_t languageFromSave = 0;
  uint32_t preparedSets = 0;
};

inline LocalizeText* GetLocalizeText(int languageFromSave) {
  static LocalizeText text;
  text.languageFromSave = languageFromSave ? 1 : 0;
  return &text;
}

// The local player's display name: "NoName" while no user is logged on to the platform
// networker, which the offline networker never has. A stand-in until the networker
// signs users on.
inline const char* GetLocalPlayerName() { return "NoName"; }
