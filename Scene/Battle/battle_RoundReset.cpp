// Battle start and round reset: the scripts of the three script sets, the creation of both
// fighters in a random order at every round, and the manager's and camera's per-round
// values.
#include <cstring>
#include <string>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_content.h"
#include "engine/asset/particle_manager.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/random.h"
#include "engine/core/refusal_log.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/shared_services.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/modes/training_mode_info.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kFirstScriptSlot = 81;
constexpr uint32_t kSlotsPerSet = 8;

void ResetFadeLayers() {
  for (int32_t layer = 5; layer <= 7; ++layer) GAME_FadeReset(layer);
}

// The file code of a script set: the fighter of battle slot 0 or 1, "e0" for set 2.
std::string SetCode(int32_t set) {
  return set == 2 ? std::string("e0") : battle_content::FileCode(GAME_GetGameWork().BattleSlot[set].Fighter);
}

}  // namespace

// At most 15 characters are copied and the rest of the 16 bytes is zeroed, so the result is always
// terminated: a 20-character name keeps its first 15, and a short one leaves no old bytes behind.
void CopyName16(char* buffer, const char* text) {
  size_t n = 0;
  while (n < 15 && text && text[n]) ++n;
  std::memcpy(buffer, text, n);
  std::memset(buffer + n, 0, 16 - n);
}

// Stops at the first set that can't be built, returning 0 and reporting its file slot; sets built
// before it keep their scripts.
int BATTLE_CObjectManager::LoadScripts(uint32_t* failedSlot) {
  // The mark makes fatal reports from before this point count as old, so IsHalted reacts to later
  // ones only.
  reportMark = VX_FatalReportCount();
  halted = 0;
  bool built[kScriptSets] = {};
  for (int32_t p = 0; p < kScriptSets; ++p) {
    const int32_t set = scriptSetIndex[p];
    if (set < 0 || set >= kScriptSets) {
      KS_Assert(kManagerSourcePath, __LINE__, "Player slot %d names script set %d", p, set);
      continue;
    }
    // Several player slots may name the same set, which is then built once.
    if (built[set]) continue;
    built[set] = true;
    const GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    // Each set owns a run of eight file slots and its pack sits in the first: sets 0, 1 and 2 read
    // slots 81, 89 and 97.
    const uint32_t slot = kFirstScriptSlot + kSlotsPerSet * static_cast<uint32_t>(set);
    const VX_PacArchive pack(slots->GetBuffer(slot), slots->GetSize(slot));
    VX_String64 name;
    name.Assign("scr_");
    name.Append(SetCode(set).c_str());
    name.Append(".bin");
    VX_String64 effects;
    effects.Assign("scr_");
    effects.Append(SetCode(set).c_str());
    effects.Append("ea.bin");
    // A set fills two neighbouring scripts, the main one at 2 * set and the effects at 2 * set +
    // 1. Set 2 thus puts scr_e0.bin in 4 and scr_e0ea.bin in 5. If the main script fails, the
    // effects aren't tried.
    if (!BuildScript(pack, name.c_str(), &scripts[2 * set]) ||
        !BuildScript(pack, effects.c_str(), &scripts[2 * set + 1])) {
      if (failedSlot) *failedSlot = slot;
      return 0;
    }
  }
  return 1;
}

int BATTLE_CObjectManager::BuildScript(const VX_PacArchive& pack, const char* name, KSScript* script) {
  const int32_t index = pack.Find(name);
  if (index < 0) {
    // A missing entry empties the script, so the one built for an earlier battle can't stay in use
    // under this set.
    script->Clear();
    VX_LogDataRefusal(pack.GetEntries(), "%s is missing from the pack", name);
    return 0;
  }
  VX_String128 refusal;
  if (script->Build(pack.GetData(uint32_t(index)), pack.GetSize(uint32_t(index)), &refusal)) return 1;
  VX_LogDataRefusal(pack.GetEntries(), "%s is refused: %s", name, refusal.c_str());
  return 0;
}

int BATTLE_CObjectManager::ResetRound() {
  // The in-use marks and the storage itself are both zeroed, so work taken in the new round starts
  // out as zeros.
  std::memset(largeExtraWorkInUse, 0, sizeof largeExtraWorkInUse);
  std::memset(largeExtraWorkPool, 0, sizeof largeExtraWorkPool);
  std::memset(extraWorkInUse, 0, sizeof extraWorkInUse);
  std::memset(extraWorkPool, 0, sizeof extraWorkPool);
  GAME_CETCManager::GetInstance()->stateBits &= ~GAME_CETCManager::kHideObjects;
  flags &= ~kFlagNoCloseUp;
  // Numbering restarts with each round, so serials don't depend on how many objects earlier rounds
  // created.
  nextSerial = 1;
  serialWrapped = 0;
  contactCounter = 0;
  actionCounter = 0;
  ResetFadeLayers();
  darkeningFrames1 = darkeningFrames2 = darkeningFrames3[0] = darkeningFrames3[1] = 0;
  darkeningMode = 0;
  slowMotion = slowMotionFrames = 0;

  int order[2] = {0, 1};
  for (int i = 0; i < 2; ++i) {
    // Two draws are made whatever the outcome, so the random stream advances equally each round.
    // Draws of 0 and 0, or 1 and 1, put player 1 first; mixed draws keep player 0 first, so both
    // orders are equally likely.
    const int j = static_cast<int>(VX_Random::Next(0) & 1);
    const int t = order[i];
    order[i] = order[j];
    order[j] = t;
  }
  // Whatever the fighters held from the last round is let go first, so pool objects they
  // pointed at become free.
  for (int p = 0; p < 2; ++p) GetPlayer(p)->ReleaseReferences();
  GAME_CGameWork& work = GAME_GetGameWork();
  // Only the order of creation is random: each fighter keeps its own player number, battle slot
  // and facing.
  for (int p : order) {
    ObjectCreateParam param;
    param.kind = work.BattleSlot[p].Fighter;
    param.player = p;
    param.isFighter = 1;
    param.parent = nullptr;
    param.facing = p == 1 ? 1 : 0;
    // The last round's action is not the new round's previous action: a round plays alike
    // whether its fighters fought before it or were just built (a spectator joining later).
    GetPlayer(p)->actionName = VX_String32();
    GetPlayer(p)->Init(param);
    work.FighterObject[p] = GetPlayer(p);
  }
  for (int k = 0; k < 2; ++k)
    if (GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControler(k)) keys->externallyDriven = 1;
  // The fighters are linked in a loop of their own, because each needs the other to have been
  // through Init. Each starts with the other as opponent, first hit target and last hit target.
  for (int p = 0; p < 2; ++p) {
    OBJ_CCharBase* self = GetPlayer(p);
    OBJ_CCharBase* other = GetPlayer(1 - p);
    AssignObjectRef(self->opponent, other);
    AssignObjectRef(self->hitTargets[0], other);
    AssignObjectRef(self->lastHitTarget, other);
  }
  AllActiveCheck();
  for (int p = 0; p < 2; ++p) {
    CopyName16(GetPlayer(p)->charCode.text, "");
    // The PreInit script runs once both fighters are built and linked, so it can already reach the
    // opponent.
    GetPlayer(p)->Command10(script_name::PreInit);
  }
  return 0;
}

// Clears counters alone: unlike ResetRoundValues, it leaves the super flash owner, the camera, the
// sounds and the fighters as they are.
void BATTLE_CObjectManager::ClearRoundCounters() {
  fightFrame = 0;
  koSlowCounter = 0;
  slowMotionFrames = 0;
  slowMotion = 0;
  darkeningFrames1 = darkeningFrames2 = 0;
  darkeningFrames3[0] = darkeningFrames3[1] = 0;
  darkeningMode = 0;
}

// Needs the fighters that ResetRound creates, since it ends by running MatchInit on both.
int BATTLE_CObjectManager::ResetRoundValues() {
  fightFrame = 0;
  koSlowCounter = 0;
  ReleaseObjectRef(superFlashOwner);
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  // A lesson's or challenge's corner flags place the fighters and the camera from now on.
  const uint32_t mode = GAME_GetGameWork().GameMode;
  if (mode == kModeTutorial || mode == kModeChallenge) mission->cornerArmed = 1;
  // The coach corner is tested first and wins if both flags are set. The two corner cases set just
  // the camera's previous position, to 1280 or -1280, and skip the full camera reset.
  if ((mission->flags & GAME_CMissionModeInfo::kCornerCoach) && mission->cornerArmed)
    camera->previousX = 1280;
  else if ((mission->flags & GAME_CMissionModeInfo::kCornerPlayer) && mission->cornerArmed)
    camera->previousX = -1280;
  else
    camera->Reset(0, 0, 1280);
  // Stops six cues in all: kinds 3, 4 and 5 in each of the two categories.
  for (uint32_t kind = 3; kind <= 5; ++kind)
    for (uint32_t category = 0; category <= 1; ++category) StopSoundCue(category, kind);
  VX_ParticleManager::Get().KillGroupsByMask(1);
  ResetFadeLayers();
  // Control stays off after the reset until event 5 turns it on.
  flags &= ~kFlagPlayerControl;
  // The round words are zeroed before MatchInit, so anything written there during that call is
  // kept.
  for (int32_t& word : roundExtraWords) word = 0;
  for (int32_t& word : roundWords) word = 0;
  for (int p = 0; p < 2; ++p) GetPlayer(p)->MatchInit(0);
  GAME_CETCManager::GetInstance()->stateBits &= ~GAME_CETCManager::kHideObjects;
  flags &= ~kFlagNoCloseUp;
  return 0;
}
