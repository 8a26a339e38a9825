// The VS screen's progress, kept in the UI manager so that it outlives the scene: Start
// makes the screen's main object and lets the battle load read; Step answers 1 once the
// screen may end (its main object ran out, a skip's fade ended, or a challenger joined or
// the network match broke off and the battle load is gone).
#pragma once
#include <cstdint>

class BATTLE_CLoadTask;

// The battle load task (priority 0x8000001) while it runs, else null.
BATTLE_CLoadTask* FindBattleLoad();
// A screen before a battle adds the battle load task and starts its stage set with the
// reads held back (it lets them go once built)...
void StartHeldBackBattleLoad();
// ...and asks for its own files once the load has listed the battle's (state 2); a load
// that ended (its set could not be listed) or is gone leaves the battle to report it.
uint32_t IsBattleLoadListed();

struct VSInfoState {
  // Creates "MainObject", clears the flags, lets the battle load task read, reveals.
  void Start();
  uint32_t Step();
  // 1 when the battle's files are all in and a person pressed a skip key this frame.
  uint32_t IsSkipPressed() const;

  uint32_t mainObject = 0xFFFFFFFFu;
  uint32_t challenger = 0;
  uint32_t skipRequested = 0;
  uint32_t finished = 0;
  uint32_t networkBreak = 0;

 private:
  // Deletes the main object and closes joining; answers 1.
  uint32_t End();
};
