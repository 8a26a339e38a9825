// The drain particles of the general private-function list: an object holding a drained
// amount hands it out in "drain_tsubu" particles, and each particle gives its share to its
// owner as health.
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

using namespace ks_cmd_math;

namespace {

// The same value id serves both sides: in the object that hands out particles it is the amount
// still held, in a particle it is that particle's own share.
constexpr int32_t kValueAmount = 47;
constexpr int32_t kShareUnit = 26, kShareUnitActiveSide = 40;
constexpr int32_t kLargeShares = 11, kLargeShare = 7;
constexpr int32_t kLargeSize = 3500, kSmallSize = 1000;
constexpr int kItemDrainBoost = 63;
constexpr uint32_t kSelectorCreated = 1, kSelectorSelf = 23;
constexpr uint32_t kPointNone = 0xFFFF;

}  // namespace

// Each call splits off one share. With 300 held and a unit of 26 the limit for a large share is 11
// * 26 = 286, so the first call takes 7 * 26 = 182 and leaves 118; four calls of 26 leave 14,
// which goes out as the last share.
void CreateDrainTsubu(OBJ_CBase& self, OBJ_PrivateArgs) {
  const OBJ_CBase* owner = self.owner.Get();
  const int32_t ownerPlayer = owner ? owner->player : self.player;
  const int32_t amount = PrivateValue(self, kValueAmount);
  const int32_t unit = GAME_GetGameWork().IsSideActive(ownerPlayer) ? kShareUnitActiveSide : kShareUnit;
  int32_t share = 0, size = kSmallSize;
  bool last = false;
  if (amount >= kLargeShares * unit) {
    share = kLargeShare * unit;
    size = kLargeSize;
  } else if (amount >= unit) {
    share = unit;
  } else {
    share = amount;
    last = true;
  }
  if (last) self.Command13(kSelectorSelf);  // this particle is the last
  SetPrivateValue(self, kValueAmount, Wrap(int64_t(amount) - share));
  // The boost comes after the held amount has been reduced, so it does not use up the store
  // faster: 182 leaves the store, 364 is carried, and the size grows from 3500 to 5250.
  if (GAME_GetGameWork().GameMode == kModeAbyss && GetAbyssState()->IsItemActive(ownerPlayer, kItemDrainBoost, 1)) {
    size = size * 150 / 100;
    share = Wrap(int64_t(share) * 200 / 100);
  }
  VX_String32 name;
  name.Assign("drain_tsubu");
  self.Command4004(name, kPointNone);
  OBJ_CBase* particle = self.GetControlObject(kSelectorCreated);
  if (!particle) return;
  SetPrivateValue(*particle, kValueAmount, share);
  particle->Command1096(Word(size));
}

// The share stays in value 47 after it is given, so a second call would give it again.
void DrainTubuKaihuku(OBJ_CBase& self, OBJ_PrivateArgs) {
  const OBJ_CBase* owner = self.owner.Get();
  if (BATTLE_CObjectManager::GetInstance()->sequence.phase != BATTLE_CSequence::kFight || !owner ||
      owner->IsHealthDepleted())
    return;
  self.Command21000(Word(PrivateValue(self, kValueAmount)));
}
