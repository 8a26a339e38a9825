#include "Scene/Battle/battle_mission_world.h"

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/shared_services.h"
#include "game/modes/training_mode_info.h"

namespace {

using World = GAME_IMissionWorld;

constexpr uint32_t kTypeHighJump = 0x8;      // typeFlags: the jump is a high jump
constexpr uint32_t kTypeAttackLive = 0x100;  // typeFlags: the object threatens the opponent
static_assert(kTypeHighJump == World::kHighJump && kTypeAttackLive == World::kMovementHeld,
              "the movement flags are the fighter's typeFlags bits");
constexpr uint32_t kStateGuarded = 0x100;    // stateFlags: the contact was guarded
constexpr uint32_t kStateGuard = 0x100000;
constexpr uint32_t kFrameContacted = 0x2;    // frameFlags: the object was contacted this frame
constexpr int kUnlimitedJumpsParam = 30;

class BattleMissionWorld final : public GAME_IMissionWorld {
 public:
  bool HasFighter(int slot) const override { return Fighter(slot) != nullptr; }
  const char* ActionName(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f ? f->actionName.text : "";
  }
  uint32_t StateFlags(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    if (!f) return 0;
    uint32_t bits = 0;
    if (f->typeFlags & kTypeAttackLive) bits |= kAttacking;
    if (f->stateFlags & OBJ_CBase::kStateHitReaction) bits |= kHit;
    if (f->stateFlags & OBJ_CBase::kStateHeldByLink) bits |= kThrown;
    if (f->stateFlags & (kStateGuarded | kStateGuard)) bits |= kGuarding;
    return bits;
  }
  uint32_t Facing(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f ? f->facing : 0;
  }
  // A high jump in progress, and an attack still live (the recipe survives on it).
  uint32_t MovementFlags(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f ? f->typeFlags & (kTypeHighJump | kTypeAttackLive) : 0;
  }
  // The fighter's third state word: its bit 0x2 (an attack of the other side close above)
  // is the challenge's special flag.
  uint32_t ExtraStateFlags(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f ? f->statusFlags : 0;
  }
  int32_t ContactWord(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f && (f->frameFlags & kFrameContacted) ? 1 : 0;
  }
  // The air-action count is the jumps left; air dashes have their own.
  int32_t AirActionsLeft(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f ? f->airJumpsLeft : 0;
  }
  int32_t ComboHitCount(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f ? f->comboHitCount : 0;
  }
  // The combo record's frame word is 1 on the frame after a running combo ended.
  int32_t ComboEnded(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f && f->comboFrames == 1 ? 1 : 0;
  }
  int32_t GuardPrimer(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f ? f->guardPrimer : 0;
  }
  int32_t BurstKind(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f ? f->burstKind : 0;
  }
  int32_t GaugeValue(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f ? f->GetGaugeValue() : 0;
  }
  int32_t Character(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f ? f->character : 0;
  }
  int32_t HealthRatio(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    return f ? f->GetHealthRatio() : 0;
  }
  const char* LastAttackerName(int slot) const override {
    const OBJ_CCharBase* f = Fighter(slot);
    const OBJ_CBase* attacker = f ? f->lastAttacker.Get() : nullptr;
    if (!attacker) return "";
    // A fighter's hit goes by the move it performs (a recipe names moves), else by action.
    if (attacker->isFighter)
      if (const SkillRecord* move = static_cast<const OBJ_CCharBase*>(attacker)->PerformedMove())
        if (move->name.text[0]) return move->name.text;
    return attacker->actionName.text;
  }
  bool HasObject(const char* name, int player) const override {
    return CountObjectsYoungerThan(name, player, UINT32_MAX) > 0;
  }
  int32_t CountObjectsYoungerThan(const char* name, int player, uint32_t age) const override {
    BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
    const VX_String32 wanted = VX_String32::Of(name);
    int32_t cursor = 0, n = 0;
    while (const OBJ_CBase* o = manager->FindObject(-1, &wanted, player, -1, &cursor))
      if (o->frameCount < age) ++n;
    return n;
  }
  int32_t RoundPhase() const override { return BATTLE_CObjectManager::GetInstance()->sequence.phase; }
  bool UnlimitedJumps() const override { return GetGlobalParam(kUnlimitedJumpsParam) != 0; }

 private:
  static const OBJ_CCharBase* Fighter(int slot) { return BATTLE_CObjectManager::GetInstance()->GetPlayer(slot); }
};

const BattleMissionWorld g_world;

}  // namespace

void BATTLE_ConnectMissionWorld() { GAME_CMissionModeInfo::SetWorld(&g_world); }
