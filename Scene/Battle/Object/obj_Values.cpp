// The built-in script values 0 to 105: read live by GetOperandValue, written (the writable
// ones among 0 to 102) by SetOperandValue. Fighter words are read on the owner; a value
// that needs an owner fighter or an opponent reads 0 without one, and a write to it does
// nothing.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_SharedValues.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/modes/training_mode_info.h"

namespace {

// Maps script ids to the battle's state in both directions. Each direction first handles the runs
// of consecutive ids as array indexes and then switches over the single ones. Plain words are
// stored directly, while positions, velocities, rotation, health and scale are written through the
// object's numbered commands. Reading and writing one id can therefore use different routes, and a
// new id has to be considered in both functions.
constexpr int32_t kWallX = 1920000;
constexpr uint32_t kEntryFlags = OBJ_CCharBase::kPostureEntryA | OBJ_CCharBase::kPostureEntryB;
constexpr int kReceivedWord102 = 102;

// One record serves the whole battle code: a shared word written through one object is read back
// through any other.
OBJ_SharedValues g_sharedValues;

using ks_cmd_math::Wrap;
// Takes the difference in 64 bits, so two positions at opposite ends of the 32-bit range do not
// overflow before the sign is dropped.
int32_t Abs(int64_t v) { return Wrap(v < 0 ? -v : v); }
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

using ks_cmd_math::AsFighter;

// A missing object gives 0, the same answer as two objects at one spot.
int32_t CentreDistance(const OBJ_CBase* a, const OBJ_CBase* b) { return a && b ? a->GetDistanceToObject(b) : 0; }

}  // namespace

OBJ_SharedValues& OBJ_GetSharedValues() { return g_sharedValues; }

int32_t OBJ_CBase::GetOperandValue(uint32_t kind, int32_t value) {
  // Kind 0 marks a literal, returned as it is; with every other kind the value is an id.
  if (kind == 0) return value;
  const int32_t id = value;
  OBJ_CCharBase* fighter = AsFighter(owner.Get());
  const OBJ_CBase* opp = opponent.Get();
  OBJ_SharedValues& shared = OBJ_GetSharedValues();
  const BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  const GAME_CGameWork& work = GAME_GetGameWork();
  if (id >= 4 && id <= 7) return fighter ? fighter->fighterCounters[id - 4] : 0;
  // Ids 27 to 31 go through the fighter's accessor as slots 0 to 4 instead of indexing an array
  // here.
  if (id >= 27 && id <= 31) return fighter ? fighter->GetSlotCounter(id - 27) : 0;
  // Each of the four ids asks about one variant, 0 to 3, so at most one of them reads 1. The
  // player test comes first because player indexes BattleSlot.
  if (id >= 39 && id <= 42)
    return player >= 0 && player <= 1 && work.BattleSlot[player].IntroVariant == id - 39 ? 1 : 0;
  if (id >= 47 && id <= 62) return workValues[id - 47];
  // The offset is 62, not 63, because word 0 has its own id, 43: id 63 reads word 1 and id 70 word
  // 8.
  if (id >= 63 && id <= 70) return shared.globalWork[id - 62];
  if (id >= 97 && id <= 99) return fighter ? fighter->scriptWords[id - 97] : 0;
  switch (id) {
    case 0:
      return resultValue;
    case 1:
      return rotation;
    case 2:
      return userFlags;
    case 3:
      return userWord;
    case 8:
      return GetFacingVelocityX();
    case 9:
      return velocityY;
    // Gives the bit itself, 32768, not 1. Ids 26 and 73 likewise answer 4 and 128, so a script
    // must test them against 0 or that exact number.
    case 10:
      return (moveInputFlags & 0x8000) ? 0x8000 : 0;
    // Ids 11 and 12 each accept an input bit or the sign of the facing velocity. Both read 1 when
    // the 0x20000 bit is set during positive velocity, and both read 0 at rest without either bit.
    case 11:
      return (moveInputFlags & 0x20000) || GetFacingVelocityX() < 0 ? 1 : 0;
    case 12:
      return (moveInputFlags & 0x10000) || GetFacingVelocityX() > 0 ? 1 : 0;
    case 13:
      return fighter && (fighter->charStateFlags & kEntryFlags) ? 1 : 0;
    case 14:
      return static_cast<int32_t>(actionFrame);
    // Ids 15 and 16 give the distance and 36 and 37 the signed offset: with the opponent at 100000
    // and this object at 300000, id 15 reads 200000 and id 36 reads -200000.
    case 15:
      return opp ? Abs(int64_t(opp->GetWorldPosX()) - GetWorldPosX()) : 0;
    case 16:
      return opp ? Abs(int64_t(opp->GetWorldPosY()) - GetWorldPosY()) : 0;
    case 17:
      return manager->sequence.phase == BATTLE_CSequence::kFight ? 1 : 0;
    case 18:
      return GetWorldPosX();
    case 19:
      return GetWorldPosY();
    case 20:
      return GetGlobalParam(156);
    case 21:
    // Id 21 measures to the wall ahead and id 22 to the one behind. With facing 1 at X -1000000,
    // id 21 gives 920000 to the left wall and id 22 gives 2920000 to the right one.
    case 22: {
      BATTLE_CCamera::GetInstance();
      const bool facingLeft = GetRootFacing() == 1;
      const bool leftWall = (id == 21) == facingLeft;
      return Abs(int64_t(leftWall ? -kWallX : kWallX) - GetWorldPosX());
    }
    case 23:
      return pointCharges;
    case 24:
      return fighter ? static_cast<int32_t>(fighter->collision.GetBoxCount(13)) : 0;
    // Measures to the opponent of the owner fighter, whereas id 94 uses this object's own
    // opponent; the two references are kept separately.
    case 25:
      return fighter ? CentreDistance(this, fighter->opponent.Get()) : 0;
    case 26:
      return fighter && (fighter->stateFlags & kStateHitReaction) ? 4 : 0;
    case 32:
      return IsAirborne() ? 1 : 0;
    case 33:
      return IsAirborne() ? 0 : 1;
    case 34:
      return static_cast<int32_t>(GetRootFacing());
    case 35:
      return fighter ? static_cast<int32_t>(fighter->opponentSide) : 0;
    case 36:
      return opp ? Wrap(int64_t(opp->GetWorldPosX()) - GetWorldPosX()) : 0;
    case 37:
      return opp ? Wrap(int64_t(opp->GetWorldPosY()) - GetWorldPosY()) : 0;
    // Wider than id 26: guard stun counts here as well as a hit reaction.
    case 38:
      return fighter && ((fighter->stateFlags & kStateHitReaction) || fighter->guardStunFrames != 0) ? 1 : 0;
    case 43:
      return shared.globalWork[0];
    case 44:
    case 45:
      return shared.eventArgs[id - 44];
    case 46:
      return CentreDistance(owner.Get(), this);
    case 71:
      return health;
    case 72:
      return maxHealth;
    case 73:
      return (featureFlags & 0x80) ? 128 : 0;
    case 74:
      return fighter ? fighter->attackRate : 0;
    case 75:
      return fighter ? fighter->defenceRate : 0;
    case 76:
      return fighter ? fighter->altGauge : 0;
    case 77:
      return GetStopState() ? 1 : 0;
    case 78:
      return fighter ? fighter->scriptRate : 0;
    case 79:
      // Reads the same as id 18; the two differ only when written, where they run different
      // commands.
      return GetWorldPosX();
    case 80:
      return fighter ? fighter->specialStock : 0;
    case 81:
      return GetPlayerTeam();
    // The bit on either fighter is enough, so one side can still answer 1 when the other is
    // absent.
    case 82: {
      const OBJ_CCharBase* other = AsFighter(opponent.Get());
      return (other && (other->constantFlags & 1)) || (fighter && (fighter->constantFlags & 1)) ? 1 : 0;
    }
    // Without an owner fighter this reads 0, as does id 84, so a 0 here does not prove that the
    // timer is running.
    case 83:
      return manager->sequence.phase == BATTLE_CSequence::kFight && fighter && fighter->scriptTimer < 1 ? 1 : 0;
    case 84:
      return fighter ? fighter->scriptTimer : 0;
    case 85:
      return projectileDamageRate;
    case 86:
      return fighter ? fighter->BothNeutral() : 0;
    case 87:
      return IsTrainingMode() ? 1 : 0;
    case 88:
      return GetGlobalParam(243);
    case 89:
      return (moveInputFlags & 0x4000) ? 1 : 0;
    case 90:
      return fighter && fighter->IsHumanControlStyle2() ? 1 : 0;
    case 91:
      return player;
    case 92:
      return team;
    case 93:
      return fighter && fighter->faceScript.text[0] ? 1 : 0;
    case 94:
      return CentreDistance(this, opp);
    case 95:
      return GetWorldRotation();
    case 96:
      return IsStorySideFlagSet() ? 1 : 0;
    case 100:
      return GetRootScaleX();
    case 101:
      return xScaleSpeed;
    case 102:
      return scaleFactor;
    case 103:
      return opp && (opp->stateFlags & kStateHitReaction) && opp->receivedAttack.words[kReceivedWord102] != 30 ? 1 : 0;
    case 105:
      return (manager->sequence.flags & BATTLE_CSequence::kTimeUp) ? 1 : 0;
    default:
      return 0;  // 104, ids past 105 and negative ids
  }
}

// The unnamed first argument is ignored: the id is taken as an id whatever the kind. Every path
// returns 0, so a caller cannot tell a refused write from a completed one.
int32_t OBJ_CBase::SetOperandValue(int32_t, int32_t id, int32_t value) {
  // The commands take unsigned words; a negative value keeps its bit pattern in the conversion.
  const uint32_t v = static_cast<uint32_t>(value);
  OBJ_CCharBase* fighter = AsFighter(owner.Get());
  OBJ_SharedValues& shared = OBJ_GetSharedValues();
  if (id >= 4 && id <= 7) {
    if (fighter) fighter->fighterCounters[id - 4] = value;
    return 0;
  }
  if (id >= 27 && id <= 31) {
    if (fighter) fighter->SetSlotCounter(id - 27, value);
    return 0;
  }
  if (id >= 47 && id <= 62) {
    workValues[id - 47] = value;
    return 0;
  }
  if (id >= 63 && id <= 70) {
    shared.globalWork[id - 62] = value;
    return 0;
  }
  if (id >= 97 && id <= 99) {
    if (fighter) fighter->scriptWords[id - 97] = value;
    return 0;
  }
  switch (id) {
    case 0:
      resultValue = value;
      break;
    case 1:
    // Ids 1 and 95 read different rotations, the object's own and the world one, but share this
    // one write.
    case 95:
      Command1072(v);
      break;
    case 2:
      userFlags = value;
      break;
    case 8:
      Command1013(v);
      break;
    case 9:
      Command1020(v);
      break;
    case 18:
      Command1000(v);
      break;
    case 19:
      Command1006(v);
      break;
    case 23:
      pointCharges = value;
      break;
    // Stores the object's own facing, while the read asks GetRootFacing, so the value read back
    // need not be the one written.
    case 34:
      facing = v;
      break;
    case 35:
      if (fighter) fighter->opponentSide = v;
      break;
    case 43:
      shared.globalWork[0] = value;
      break;
    case 44:
    case 45:
      shared.eventArgs[id - 44] = value;
      break;
    case 71:
      Command23021(v);
      break;
    case 72:
      Command23020(v);
      break;
    case 74:
      if (fighter) fighter->attackRate = value;
      break;
    case 75:
      if (fighter) fighter->defenceRate = value;
      break;
    // The gauge is held within 0 to 1000000 and the stock of id 80 within 0 to 5: writing 7 there
    // stores 5. The rates and the timer take the value unchecked.
    case 76:
      if (fighter) fighter->altGauge = Clamp(value, 0, 1000000);
      break;
    case 78:
      if (fighter) fighter->scriptRate = value;
      break;
    case 79:
      Command1001(v);
      break;
    case 80:
      if (fighter) fighter->specialStock = Clamp(value, 0, 5);
      break;
    case 84:
      if (fighter) fighter->scriptTimer = value;
      break;
    case 85:
      projectileDamageRate = value;
      break;
    case 100:
      Command1096(v);
      break;
    case 101:
      Command1099(v);
      break;
    case 102:
      Command20009(v);
      break;
    default:
      break;  // read-only ids and ids past 102
  }
  return 0;
}
