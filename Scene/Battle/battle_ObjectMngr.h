// The battle object manager as the framework sees it: clearing the objects of a finished
// scene. A header-only stand-in until the battle core exists.
#pragma once

class BATTLE_CObjectManager {
 public:
  static BATTLE_CObjectManager* GetInstance() {
    static BATTLE_CObjectManager manager;
    return &manager;
  }
  void Clear() {}
};
