/*
 * Answers the stage's questions about the battle from one static object, which looks up the object
 * manager on each call and keeps no state. Installing passes its address to the stage code;
 * removing passes null.
 */
#include "Scene/Battle/battle_stage_view.h"

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/stage/bg_services.h"

namespace {

class BattleStageView : public BG_CBattleView {
 public:
  // Returns 0 and leaves both outputs unwritten for a side above 1 or a missing fighter.
  int GetFighterPosition(uint32_t side, int32_t* x, int32_t* y) override {
    const OBJ_CCharBase* fighter = side < 2 ? Manager()->GetPlayer(static_cast<int>(side)) : nullptr;
    if (!fighter) return 0;
    *x = fighter->GetWorldPosX();
    *y = fighter->GetWorldPosY();
    return 1;
  }
  bool IsRoundCallPlaying() override {
    const BATTLE_CSequence& s = Manager()->sequence;
    return (s.phase == BATTLE_CSequence::kIntroEvent && s.step == 2) ||
           (s.phase == BATTLE_CSequence::kMatchEndEvent && s.step == 0);
  }

 private:
  static BATTLE_CObjectManager* Manager() { return BATTLE_CObjectManager::GetInstance(); }
};

BattleStageView g_view;

}  // namespace

void BATTLE_InstallStageView() { BG_SetBattleView(&g_view); }
void BATTLE_RemoveStageView() { BG_SetBattleView(nullptr); }
