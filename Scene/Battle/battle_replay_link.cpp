/*
 * Answers the replay record's questions about the running battle through one static object, which
 * BATTLE_InstallReplayLink registers and BATTLE_RemoveReplayLink takes away again. The object
 * holds no state: every call goes to the current object manager.
 */
#include "Scene/Battle/battle_replay_link.h"

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/online/replay_data.h"

namespace {

class BattleReplayLink : public ReplayBattleLink {
 public:
  uint32_t* BurstMarks() override {
    // The table is handed out as one flat array of words, so its size must match the replay's.
    static_assert(sizeof Manager()->burstMarks == ReplayData::kBurstMarks * sizeof(uint32_t));
    return reinterpret_cast<uint32_t*>(&Manager()->burstMarks[0][0]);
  }
  uint32_t RoundsWon(int player) override { return static_cast<uint32_t>(Manager()->sequence.roundWins[player & 1]); }
  uint32_t BurstMarkCount(int player) override {
    const OBJ_CCharBase* fighter = Manager()->GetPlayer(player & 1);
    return fighter ? static_cast<uint32_t>(fighter->GetBurstMarkCount()) : 0;
  }
  uint32_t FlagWord() override { return Manager()->sequence.flags; }
  int32_t RoundNumber() override { return Manager()->sequence.roundNumber; }

 private:
  static BATTLE_CObjectManager* Manager() { return BATTLE_CObjectManager::GetInstance(); }
};

BattleReplayLink g_link;

}  // namespace

void BATTLE_InstallReplayLink() { SetReplayBattleLink(&g_link); }
void BATTLE_RemoveReplayLink() { SetReplayBattleLink(nullptr); }
