// The battle object's frame step: Execute runs one to ten script frames, then the
// per-frame hooks, the fighter timers and voice slots, auras, status-effect particles,
// and the fighters' achievement checks; ScriptFrame is one script frame with its events;
// PreDraw records the afterimage ring.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_InputLayout.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/asset/particle_manager.h"
#include "engine/core/random.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/shared_services.h"
#include "game/modes/abyss_mode.h"
#include "game/online/network_mode.h"
#include "game/ui/etc_manager.h"

namespace {

// Includes the frame Execute runs before its loop, so the loop adds at most nine more. Without the
// limit, a script that requests a new action on each frame would keep Execute from ending.
constexpr int kMaxScriptFrames = 10;
constexpr uint32_t kPointBody = 105;
constexpr uint32_t kPointAura = 107;
constexpr uint32_t kRequestCancelsHitStop = 0x20;
constexpr uint32_t kPostureEntryMask = 0x30000000;
constexpr uint32_t kPostureVoiceLock = 0x40000000;
constexpr int kZanzohType = 159;
constexpr uint32_t kFeatureWorkTextures = 0x40;  // extra textures pass through the work record

// A draw of the battle generator taken as a signed number: the aura tests pass for
// r mod 100 of 86 and more, so a negative draw never passes.
bool AuraDrawPasses() { return static_cast<int32_t>(VX_Random::Next(1)) % 100 >= 86; }

// The fighters' achievement counters live in the save block, one word per achievement.
uint32_t Counter(uint32_t id) { return CSaveDataManager::GetInstance()->GetAchievementStat(id); }
// Writes the save word directly, at 4 × id bytes from the start of the table: id 30 lies 120 bytes
// in.
void SetCounter(uint32_t id, uint32_t value) {
  CSaveDataManager::GetSaveData()->SetU32(kSaveAchievementStats + 4 * id, value);
}

}  // namespace

int OBJ_CBase::Execute() {
  int r = ScriptFrame(0);
  AfterScriptFrame();
  // Another script frame runs in the same step only while a request is pending and the last frame
  // really ran. A stopped frame returns 0, which ends the loop and leaves a request still pending
  // for a later step.
  for (int i = 1; i < kMaxScriptFrames && pendingRequest.name.text[0] && r != 0; ++i) {
    r = ScriptFrame(i);
    AfterScriptFrame();
  }
  // From here on the work is done once per step, however many script frames ran above, so the
  // timers below count steps.
  RaiseEvent(44);
  Command10(script_name::OnFrameStep);
  auto* fighter = isFighter ? static_cast<OBJ_CCharBase*>(this) : nullptr;
  if (fighter && !(fighter->charStateFlags & kPostureEntryMask) && actionName == script_name::CmnActEntry) {
    RaiseEvent(56);
    Command17(56);
  }
  if (fighter) StepFighterTimers(fighter);
  if (auxCountdown > 0) --auxCountdown;
  PlayStatusEffects();
  if (fighter) StepFighterCounters(fighter);
  if (featureFlags & 0x4000) GAME_CETCManager::GetInstance()->stateBits |= GAME_CETCManager::kHideObjects;
  if (!fighter) return 1;
  if (GAME_GetGameWork().IsSideEligible(player, 1, 1)) CheckAchievements(fighter);
  // The mark is only lowered here, so a side that heals back to full health keeps its 0.
  if (GAME_GetGameWork().GameMode == kModeNetwork && health < maxHealth && player >= 0 && player < 2)
    GAME_GetNetworkModeWork()->sideResults[player].fullHealth = 0;
  return 1;
}

void OBJ_CBase::StepFighterTimers(OBJ_CCharBase* f) {
  f->CheckGuard();
  f->UpdateGaugeRules();
  // The decrement sits inside the condition: the countdown pauses while the object is stopped, and
  // Command18008 runs on the step that takes it from 1 to 0.
  if (!IsStopped() && f->word127188 > 0 && --f->word127188 <= 0) Command18008();
  bool allSilent = true;
  for (OBJ_CCharBase::VoiceChannel& channel : f->voiceChannels) {
    // The count drops before it is tested, so a channel going from 1 to 0 is already silent on
    // this step.
    if (channel.voiceFrames > 0) --channel.voiceFrames;
    if (channel.voiceFrames != 0) allSilent = false;
  }
  if (allSilent && (f->charStateFlags & kPostureVoiceLock)) Command18008();
  for (int32_t n = 0; n < OBJ_CCharBase::kVoiceSlots; ++n) {
    OBJ_CCharBase::VoiceSlot& slot = f->voiceSlots[n];
    // An idle slot (timer 0) is passed over without a decrement; the others act only on the step
    // their timer reaches 0.
    if (slot.timer == 0 || --slot.timer != 0) continue;
    if (slot.flags & OBJ_CCharBase::VoiceSlot::kPlayed) {
      // The loop visits slot n + 1 next in this same pass, so a timer that is set there is
      // decremented on the same step.
      if (slot.flags & OBJ_CCharBase::VoiceSlot::kPlayNext) f->PlayVoiceSlot(n + 1);
      f->ClearVoiceSlot(n);
    } else if (slot.flags & OBJ_CCharBase::VoiceSlot::kPlayOnTimer) {
      f->PlayVoiceSlot(n);
    }
  }
  const int32_t zanzoh = GetGlobalParam(kZanzohType);
  if (zanzoh != 0 || (VX_StrEqual(f->charCode.c_str(), "mi") && (workValues[7] != 0 || workValues[8] != 0))) {
    if (AuraDrawPasses()) Command4004(KS_Name32(zanzoh == 2 ? "AuraDark" : "Aura"), kPointAura);
  }
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  // The draw comes after the mode and slow-motion tests but before IsAuraOn, so in this mode a
  // number is taken even with the aura off. Reordering the conditions would change how many
  // numbers the battle generator gives out and shift every later draw.
  if (GAME_GetGameWork().GameMode == kModeAbyss && manager->slowMotion == 0 && AuraDrawPasses() &&
      GetAbyssState()->IsAuraOn(player)) {
    static const char* const kAuras[] = {"AuraRed", "AuraBlack", "AuraSilver", "AuraGold"};
    // The first active item wins: with items 39 and 42 both active, AuraRed is shown.
    for (int32_t i = 0; i < 4; ++i) {
      if (GetAbyssState()->IsItemActive(player, 39 + i, 1)) {
        Command4004(KS_Name32(kAuras[i]), kPointAura);
        break;
      }
    }
  }
}

void OBJ_CBase::PlayStatusEffects() {
  const bool inReaction = (stateFlags & kStateHitReaction) != 0;
  if (magnetFrames > 0 && BATTLE_CObjectManager::GetInstance()->sequence.phase == BATTLE_CSequence::kFight)
    Command4001(KS_Name32("tgef_plasD"), kPointBody);
  if (burnTimer > 0 && inReaction && resolvedHitParams.header[2] != 0)
    Command4001(KS_Name32("ef_firedamage"), kPointBody);
  if (poisonTimer > 0) {
    OBJ_CBase* o = opponent.Get();
    // An opponent in hit reaction ends the poison; the damage is cleared with the timer, so the
    // tick just below passes an amount of 0.
    if (o && (o->stateFlags & kStateHitReaction)) poisonTimer = poisonDamage = 0;
    // Tested before the decrement: a timer of 180 with damage 5 passes -5 at 180, 120 and 60, the
    // first time on the very first step.
    if (poisonTimer % 60 == 0) Command21001(0u - static_cast<uint32_t>(poisonDamage));
    --poisonTimer;
    Command4001(KS_Name32("ef_poisondamage"), kPointBody);
  }
  if (inReaction && resolvedHitParams.header[4] != 0 && (frameCount & 1))
    Command4001(KS_Name32("ef_icedamage"), kPointBody);
}

void OBJ_CBase::StepFighterCounters(OBJ_CCharBase* f) {
  // guardTimer waits while the object is stopped; scriptTimer on the next line runs on through the
  // stop.
  if (f->guardTimer > 0 && GetStopState() == 0) --f->guardTimer;
  if (f->scriptTimer > 0) --f->scriptTimer;
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  if (f->IsNegativePenalty() && manager->sequence.phase == BATTLE_CSequence::kFight && (frameCount & 1) == 0 && manager->slowMotion == 0)
    Command4004(KS_Name32("ef_danger"), kPointBody);
  // Runs from the last skill down to 0. The bound test keeps a skillCount larger than the table
  // from reaching past its records.
  for (int32_t i = f->skillTable.skillCount; i-- > 0;)
    if (i < OBJ_CCharBase::SkillTable::kRecords && f->skillTable.records[i].cpuCooldown > 0)
      --f->skillTable.records[i].cpuCooldown;
}

void OBJ_CBase::CheckAchievements(OBJ_CCharBase* self) {
  OBJ_CBase* o = opponent.Get();
  OBJ_CBase* enemy = o ? o->owner.Get() : nullptr;
  if (!enemy) return;
  const bool enemyReeling = (enemy->stateFlags & kStateHitReaction) != 0;
  // Only sets the mark and never lowers it; CountHitAchievements needs it non-zero when it checks
  // the comeback knock-out.
  if (enemy->health <= 1000 && !enemyReeling) SetCounter(30, 1);
  if (player < 0 || player > 1) return;
  switch (GAME_GetGameWork().BattleSlot[player].Fighter) {
    case 8:
      // One step without the stock or without health writes the counter back to 0, so progress has
      // to come from consecutive steps.
      if (self->specialStock >= 5 && GetHealthRatio() > 0)
        CSaveDataManager::GetInstance()->AddAchievementProgress(39, 1, 1800);
      else
        SetCounter(39, 0);
      break;
    case 5:
      SetCounter(36, health < enemy->health ? 1 : 0);
      break;
    case 9:
      if (actionName == KS_Name32("Rolling_A") || actionName == KS_Name32("Rolling_B")) {
        const uint32_t b = enemyReeling ? 1 : 0;
        // This is bit 1 of the set of three; bits 2 and 4 are added by CountHitAchievements, which
        // can also complete the word 7.
        SetCounter(40, Counter(40) | b);
        if (b && Counter(40) == 7) CSaveDataManager::PushFromSave(40);
      }
      break;
    case 14:
      if (enemyReeling) CountDriveBitCombo();
      break;
    case 17:
      if (actionName == script_name::NmlAtk5D || actionName == script_name::NmlAtkAIR5D) {
        const int32_t s = self->selectorWord;
        // Twelve selector values fold onto six bits: 1 and 7 both give 1, 6 and 12 both give 32,
        // and a value outside 1 to 12 gives no bit. All six together make 63.
        const uint32_t bit = s >= 1 && s <= 12 ? 1u << ((s - 1) % 6) : 0;
        SetCounter(48, Counter(48) | bit);
        if (bit && Counter(48) == 63) {
          CSaveDataManager::PushFromSave(48);
          SetCounter(48, 0);
        }
      }
      break;
    default:
      break;
  }
}

void OBJ_CBase::CountDriveBitCombo() {
  static constexpr const VX_String32* kStrikes[] = {
      &script_name::NmlAtk5D,    &script_name::NmlAtk2D,    &script_name::NmlAtk4D,    &script_name::NmlAtk6D,
      &script_name::NmlAtkAIR5D, &script_name::NmlAtkAIR2D, &script_name::NmlAtkAIR4D, &script_name::NmlAtkAIR6D};
  // Counts on the action's first frame, not on each frame the strike lasts. ScriptFrame has
  // already raised actionFrame by the time this runs.
  if (actionFrame == 1) {
    for (const VX_String32* strike : kStrikes)
      if (actionName == *strike) SetCounter(45, Counter(45) + 1);
    // Adds 4 at once, enough to meet the threshold below without any strike.
    if (actionName == KS_Name32("UltimateExtendLock2nd")) SetCounter(45, Counter(45) + 4);
  }
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  const VX_String32 bit = KS_Name32("DriveBit");
  int32_t cursor = 0, found = 0;
  for (int i = 0; i < 4; ++i)
    if (manager->FindObject(-1, &bit, player, -1, &cursor)) ++found;
  if (found == 4 && Counter(45) >= 4) CSaveDataManager::PushFromSave(45);
}

int OBJ_CBase::ScriptFrame(int) {
  // Lets a marked request through hit stop: the remaining stop is moved to the pending stop, so
  // that 12 frames leave stopFrames 0 and pendingStopFrames 12. With kStateKeepHitStop, stopFrames
  // stays as it is. GetStopState reads the end of the link chain, so an object linked to a stopped
  // one still does not step.
  if (pendingRequest.name.text[0] && (pendingRequest.flags & kRequestCancelsHitStop) && stopFrames != 0) {
    const int32_t stop = stopFrames;
    pendingStopFrames = pendingStopPriority = 0;
    if (!(stateFlags & kStateKeepHitStop)) stopFrames = 0;
    pendingStopFrames = stop;
    pendingStopPriority = 2;
  }
  int result = 0;
  if (!GetStopState()) {
    ScriptStep();
    // Raised after ScriptStep and before the events, so the handlers below see a count that
    // includes the present frame.
    ++actionFrame;
    ++actionFrame2;
    result = 1;
    RaiseEvent(3);
    Command10(script_name::OnIdling);
    if (behaviourFlags & 0xC00000) RaiseEvent(54);
    if (static_cast<int32_t>(actionFrame) == eventSlots[17].param1) RaiseEvent(17);
    if (velocityY < 0) RaiseEvent(4);
    if (behaviourFlags & 0xF00000) RaiseEvent(7);
    RaiseButtonEvents();
    if (OBJ_CBase* o = owner.Get(); o && GetDistance3D(o) <= eventSlots[28].param1) RaiseEvent(28);
    if ((behaviourFlags & 0x40000000) && (GetWorldPosX() >= 2000000 || GetWorldPosX() <= -2000000)) Command12();
    if (featureFlags & kFeatureOwnsParticle) VX_ParticleManager::Get().StepGroup(attachedParticle);
    // The comparison is strict: a limit of 30 acts when actionFrame reaches 31. A limit of 0 means
    // none, and fighters are exempt.
    if (frameLimit != 0 && frameLimit < actionFrame && !isFighter)
      BATTLE_CObjectManager::GetInstance()->SetObjectState(this, 0);
  }
  // Outside the stop test, so actionTicks, event 16 and its script hook go on during hit stop
  // while actionFrame stands still.
  ++actionTicks;
  RaiseEvent(16);
  Command10(script_name::OnNoStopIdling);
  return result;
}

void OBJ_CBase::RaiseButtonEvents() {
  OBJ_CBase* o = owner.Get();
  if (!o || !o->isFighter) return;
  const auto* f = static_cast<const OBJ_CCharBase*>(o);
  // The held entries of the five buttons in the half of the fighter's saved facing.
  const uint8_t* half = f->inputTable[f->inputSide & 1];
  uint8_t held[5];
  for (int b = 0; b < 5; ++b) held[b] = half[char_input::ButtonBlock(b) + char_input::kHeld];
  const int32_t w = f->easyButton;
  // Each button that is not held raises its own event, 23 to 27.
  if (!o->IsHumanControlStyle2() || w == -1) {
    for (int b = 0; b < 5; ++b)
      if (held[b] == 0) RaiseEvent(23 + b);
  } else if (w >= 0 && w <= 3) {
    // One button stands for four here: while it is not held, events 23 to 26 are raised together,
    // and 27 is not raised.
    if (held[w] == 0)
      for (int e = 23; e <= 26; ++e) RaiseEvent(e);
  } else if (GAME_CGameEnv::GetEtcFunction(GAME_GetCurrentSystemSettings()) != 0 && w == -2) {
    for (int e = 23; e <= 26; ++e) RaiseEvent(e);
  }
}

int OBJ_CBase::PreDraw() {
  RaiseEvent(47);
  Command10(script_name::OnPreDraw);
  // The index moves before the write, so between calls it names the newest record; once the ring
  // is full, the oldest record is overwritten.
  afterimageIndex = (afterimageIndex + 1) % kAfterimageCount;
  AfterimageRecord& r = afterimages[afterimageIndex];
  r.collisionData = collision.GetData();
  r.collisionSize = collision.GetSize();
  // World values are resolved now because a link walk made later would follow the parents to
  // wherever they have moved since.
  r.x = GetWorldPosX();
  r.y = GetWorldPosY();
  r.z = GetWorldPosZ();
  r.facing = static_cast<uint8_t>(links[kFacingParent] ? GetRootFacing() : facing);
  r.boxOffsetX = collision.GetOffsetX();
  r.boxOffsetY = collision.GetOffsetY();
  r.layerWord = layerWord;
  r.valid = 1;
  r.frame = frameCount;
  r.rotation = GetWorldRotation();
  for (int i = 0; i < kCellTextureCount; ++i) {
    r.textures[i] = cellTextures[i];
    r.textureInfo[i] = cellTextureInfo[i];
  }
  // The work record that the trail drawing reads is taken here, in the step, so that
  // drawing never changes the pool.
  if (featureFlags & kFeatureWorkTextures) GetExtraWork();
  return 0;
}
