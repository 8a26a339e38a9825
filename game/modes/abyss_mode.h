// What the framework needs of abyss mode: clearing its block of the save data and the run
// state that the selection and opponent set-up read. A stand-in until abyss mode exists.
#pragma once
#include <cstdint>

class AbyssState {
 public:
  int IsItemActive(int item) const { return item >= 0 && item < 64 ? items[item] != 0 : 0; }
  void StoreFighter(int fighter) { this->fighter = fighter; }

  uint8_t items[64] = {};
  int32_t fighter = -1;
};

AbyssState* GetAbyssState();
// Zeroes the abyss block of the live save block and gives four items their initial state.
int ClearAbyssSaveData();
