// The fighter's round start and action begin. The round start runs at every round reset,
// before the round's first frame: its steps keep their order, because the scripts'
// "MatchInit" and "MatchInit2" run at fixed points between them. The action begin runs at
// every action change and clears what must not outlive an action.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_InputLayout.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/det_math.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"
#include "game/online/network_session.h"

namespace {

// Brings a fighter to its round-start state and prepares it for each new action. InitForRound
// empties the per-round state, lets the scripts fill the move table, places and turns the fighter,
// and resets the gauges before the mode rules adjust health, heat and speeds. The story, handicap
// and abyss steps pass health to the same command, so a later one replaces or builds on an earlier
// one. ActionBegin wraps the base class's begin: it saves and masks flags before that call, then
// compares and cleans up after it.
constexpr uint32_t kRoundStartKeptPosture = 0xC2FFFFFF;
constexpr uint32_t kPostureRoundPose = 0x02000000;
constexpr uint32_t kRoundStartKeptState = 0xFF3BFEFF;
constexpr uint32_t kActionKeptPosture = 0x36C83E48;
constexpr uint32_t kConstantOwnDash = 0x8;
constexpr uint32_t kHandicapRule = 0x1;
constexpr int32_t kFighterKind = 16;
constexpr int32_t kStartX = 260000;
constexpr int32_t kPushWidthBase = 110;

VX_String32 Name(const char* text) {
  VX_String32 name;
  name.Assign(text);
  return name;
}

using ks_cmd_math::Word;

// The round-start x of a player: the mission positions while a mission runs, else either
// side of the middle.
int32_t StartX(int32_t player) {
  const GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  if (mission->cornerArmed && (mission->flags & 0x40000)) return player == 0 ? 1465000 : 1865000;
  if (mission->cornerArmed && (mission->flags & 0x20000)) return player == 0 ? -1865000 : -1465000;
  return player == 0 ? -kStartX : kStartX;
}

// The factor of the first of three abyss items in effect (70, 80, 90 %), else 0.
int32_t ItemFactor(const AbyssState* abyss, int side, int worst, int middle, int mildest) {
  if (abyss->IsItemActive(side, worst, 1)) return 70;
  if (abyss->IsItemActive(side, middle, 1)) return 80;
  if (abyss->IsItemActive(side, mildest, 1)) return 90;
  return 0;
}

}  // namespace

void OBJ_CCharBase::InitForRound() {
  Command7015();
  burstFlags = 0;
  easyModeTable = EasyModeTable();
  inputPage = -1;
  easyBarrierTimer = 0;
  autoBarrier = 0;
  for (int32_t& counter : holdCounters) counter = 0;
  for (CharCounterRecord& record : counterRecords) record = CharCounterRecord();
  guardPrimerDelay = 0;
  for (int i = 0; i < 16; ++i) inputFlags[i] = char_input::kRoundStartInputFlags[i];
  for (VoiceChannel& channel : voiceChannels) channel = VoiceChannel();
  // Just the name is emptied; the slot's other fields keep their values.
  for (VoiceSlot& slot : voiceSlots) slot.voiceName = OBJ_String16();
  ClearCommonVoices();
  autoActionLevel = 0;
  SetHitStop(0);
  Command1006(0);
  // Bit 0x02000000 passes this mask on purpose: it stays readable during MatchInit and is cleared
  // further down, after the stand action has been looked up and the fighter placed.
  charStateFlags &= kRoundStartKeptPosture;
  Command23021(static_cast<uint32_t>(GetMaxHealth()));
  behaviourFlags |= 0xF0;
  // The table must be empty before MatchInit, or last round's moves would stay beside the new
  // ones.
  skillTable.skillCount = 0;
  skillTable.nameIndex.Clear();
  Command14000();
  hitStats[2] = 0;
  roundResetDone = 1;
  Command10(script_name::MatchInit);
  if (constantFlags & kConstantOwnDash) DefineOwnForwardDash();
  SortFaceScriptTable();
  // Must follow MatchInit and the built-in dash: Add appends in call order, while Search is a
  // binary search that needs sorted names.
  skillTable.nameIndex.Sort();
  // From here on the easy entries that scripts add are the current action's combo list.
  easyModeTable.easyListMode = 1;

  const GAME_CGameWork& work = GAME_GetGameWork();
  if (work.GameMode == kModeStory) {
    const int32_t p = GAME_CAdvModeInfo::GetInstance()->battle.life[player & 1];
    // A life value outside 1 to 99 leaves health as it is. With a maximum of 10000, a value of 30
    // passes 3000; the maximum is read again here, so a change made by MatchInit counts.
    if (p >= 1 && p <= 99) Command23021(Word(int64_t(GetMaxHealth()) * p / 100));
  }
  Command21(script_name::CmnActStand);
  stateFlags &= kRoundStartKeptState;
  Command1001(static_cast<uint32_t>(StartX(player)));
  // Measured from the facing the fighter has before it is turned below.
  Command1002(Word((int64_t(GetPushWidth()) - kPushWidthBase) * 500));
  // Player 0 gets side 0 and player 1 side 1, matching their places left and right of each other
  // in StartX.
  inputSide = facing = static_cast<uint32_t>(player & 1);
  for (int32_t& counter : fighterCounters) counter = 0;
  scriptBits = 0;
  blinkTimer = 0;
  faceScript = VX_String128();
  faceScriptPos = 0;
  faceKey = 0;
  faceKeyFrames = 0;
  ClearComboRecord();
  charStateFlags &= ~kPostureRoundPose;
  // Has to come before the abyss bonuses, since it zeroes the heat gauge that they may fill.
  ResetRoundGauges();
  RequestActionForced(script_name::CmnActStand);
  scriptTimer = 0;
  ResetNegative();
  SetupCPUParams();
  ApplyHandicaps();
  if (work.GameMode == kModeAbyss) ApplyAbyssBonuses();
  // Runs last, so the scripts see the finished health, gauges and speeds and can still change
  // them.
  Command10(script_name::MatchInit2);
}

// Ties the name FDash to the common forward dash action from code. It runs between MatchInit and
// the index sort, so a name it adds is sorted with the scripts' own.
void OBJ_CCharBase::DefineOwnForwardDash() {
  Command14001(Name("FDash"), 0);
  Command14009(6);
  Command14003(0x2000);
  Command14012(char_input::kForwardDoubleTapLong);
  Command14013(script_name::CmnActFDash);
  Command15017(90, 180);
  Command14017(500, 50000, 0, 0);
  Command14002();
}

// Rates are in thousandths, and 1000 or more changes nothing: 750 of a 10000 maximum passes 7500.
// Both rules work from the maximum, so if both apply the network rate replaces the carried one
// instead of multiplying it. The CPU is excused from the first rule alone.
void OBJ_CCharBase::ApplyHandicaps() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  auto applyRate = [this](int32_t rate) {
    if (rate < 1000) Command23021(Word(int64_t(GetMaxHealth()) * rate / 1000));
  };
  if ((BATTLE_CObjectManager::GetInstance()->ruleFlags2 & kHandicapRule) && !IsCPU())
    applyRate(work.PlayerRecord[player & 1].HealthCarry);
  if (work.GameMode == kModeNetwork) {
    const GAME_CMatchBlock& match = GAME_GetNetworkSession()->match;
    if (match.ruleWord == GAME_CMatchBlock::kHealthRateRule) applyRate(match.healthRate[player & 1]);
  }
}

void OBJ_CCharBase::ApplyAbyssBonuses() {
  const AbyssState* abyss = GetAbyssState();
  const int side = AbyssState::IsPlayerSide(player);

  // The factors are doubles: trunc(speed x 1.05 x 1.5) then lands on trunc(speed x 1.575)
  // where single precision would fall a unit short.
  double m = double(abyss->GetStatLevel(player, 1) + 100) / 100.0;
  // Stat level 20 gives 1.2, and with item 53 active 1.2 * 80 / 100 = 0.96.
  if (const int32_t f = ItemFactor(abyss, side, 54, 53, 52)) m = m * double(f) / 100.0;
  Command23020(Word(VX_FloatToInt(double(GetMaxHealth()) * m)));
  // The abyss player's health comes from its stored percentage of the maximum. The other fighter's
  // current health takes the same factor as its maximum, so an earlier handicap keeps its
  // proportion.
  if (player == int(abyss->playerSide))
    Command23021(Word(int64_t(GetMaxHealth()) * abyss->sides[player & 1].hpPercent / 100));
  else
    Command23021(Word(VX_FloatToInt(double(GetHealth()) * m)));

  int32_t heat = abyss->GetStatLevel(player, 2);
  // Level 50 with item 56 active gives 80 * 50 / 100 = 40, so the gauge is set to 4000. At 0 or
  // below the gauge stays as the reset left it.
  if (const int32_t f = ItemFactor(abyss, side, 57, 56, 55)) heat = f * heat / 100;
  if (heat > 0) SetHeatGauge(heat * 100);

  double s = double(abyss->GetStatLevel(player, 3)) / 100.0 + 1.0;
  if (const int32_t f = ItemFactor(abyss, side, 60, 59, 58)) s = s * double(f) / 100.0;
  auto scaled = [](int32_t v, double by) { return Word(VX_FloatToInt(double(v) * by)); };
  const bool ownWalk = kind != kFighterKind;  // that kind scales its walk speeds as it sets them
  if (s > 1.0) {
    Command12038(scaled(airDashFwdSpeed, s));
    // Dividing the duration by the factor that raised the speed keeps the dash distance about the
    // same. The slower branch below leaves durations alone, so its dashes cover less ground.
    Command12034(Word(VX_FloatToInt(double(airDashFwdDuration) / s)));
    Command12039(scaled(airDashBackSpeed, s));
    Command12035(Word(VX_FloatToInt(double(airDashBackDuration) / s)));
    if (ownWalk) {
      Command12000(Word(VX_FloatToInt(double(walkFwdSpeed) * s * 1.5)));
      Command12001(Word(VX_FloatToInt(double(walkBackSpeed) * s * 1.5)));
      Command12013(Word(int64_t(abyss->GetStatLevel(player, 4)) + airDashCount));
    }
    Command12012(Word(int64_t(abyss->GetStatLevel(player, 5)) + airJumpCount));
  } else if (s < 1.0) {
    Command12038(scaled(airDashFwdSpeed, s));
    Command12039(scaled(airDashBackSpeed, s));
    if (ownWalk) {
      Command12000(scaled(walkFwdSpeed, s));
      Command12001(scaled(walkBackSpeed, s));
    }
  }

  // The highest active item decides the number of marks; lower ones add nothing.
  const int32_t marks = abyss->IsItemActive(player, 23, 1)   ? 3
                        : abyss->IsItemActive(player, 22, 1) ? 2
                        : abyss->IsItemActive(player, 21, 1) ? 1
                                                             : 0;
  for (int32_t i = 0; i < marks; ++i) ChangeBurstStock(1);
}

void OBJ_CCharBase::ActionBegin(const VX_String32& name) {
  burstFlags &= ~0x20u;
  // Read before the base begin can change the flag; the combo ends below only if the fighter was
  // in a hit reaction and the new action is not one.
  const bool wasInStun = (stateFlags & kStateHitReaction) != 0;
  actionTag = VX_String32();
  moveWindowTimer = dashCancelDelay = autoActionLevel = 0;
  Command2021(0);
  easyModeTable.ClearCombo();
  inputPage = -1;
  if (!(name == script_name::CmnActStand) && !(name == script_name::CmnActCrouch)) facing = inputSide;
  behaviourFlags |= 0xB0;
  drawPriority = 0;
  skillTable.ClearCancelKinds();
  // Moves a request in bit 0x4 to bit 0x8 for the coming action. The mask on the next line keeps
  // 0x8 and drops 0x4, so without a new request 0x8 is gone at the action after that.
  charStateFlags = (charStateFlags & ~0x8u) | ((charStateFlags & 0x4u) << 1);
  charStateFlags &= kActionKeptPosture;
  prevCancelFlags = cancelFlags;
  // Set after the mask, which would otherwise remove bit 0x10 again.
  if (moveInputFlags & 0x1) charStateFlags |= 0x10;
  if ((moveInputFlags & 0x80000) && IsAirborne()) Command1043();
  actionMoveFlags = 0;
  OBJ_CBase::ActionBegin(name);
  // Colour pulses do not outlive the action, nor the drawing word after the colour block.
  Command23131();
  Command23120();
  modelMaterial[0] = 0;
  if (!IsAirborne()) {
    Command22002();
    Command22000();
    charStateFlags &= ~0x400u;
    curveFramesLeft = 0;
  }
  if (stateFlags & kStateHitReaction)
    charStateFlags &= ~0x800u;
  else if (wasInStun)
    EndCombo();
  if (!(charStateFlags & 0x40)) curveFramesLeft = 0;
  Command2057(0);
  stateFlags &= ~0x100u;
  // The mask above dropped bit 0x100, so hit stun survives only if something since then, such as
  // the base begin, raised it again.
  if (!(charStateFlags & 0x100)) hitStunFrames = 0;
  // Scripts can prevent this call by setting feature bit 0x100 through Command23069.
  if (commonActionIndex != -1 && !(featureFlags & 0x100)) Command3031();
  if (GAME_GetGameWork().GameMode == kModeStory) GAME_CAdvModeInfo::GetInstance()->CountSkillUse(name, player);
  if (IsCPU()) cpuParams.cpuActionFrames = cpuParams.cpuRangeLock = 0;
}

void OBJ_CCharBase::ResetRoundGauges() {
  slowTimer = slowRamp = postStunFrames = techWindow = techLockout = techLockedOut = hitTimerA = 0;
  // Starts at the cap, so a fresh round reads as if the last guard were long ago.
  framesSinceGuard = kGuardAgeCap;
  hitTimerB = heatGauge = heatRegenAccum = heatCooldown = gaugeWork = 0;
  barrierLevel = burstKind = 0;
  barrierGauge = 10000;
  barrierRegenDelay = barrierBreakTimer = guardPrimerDelay = 0;
  for (int32_t& word : inputWork) word = 0;
  word127188 = dashCancelDelay = 0;
  attackRate = defenceRate = scriptRate = 100;
  altGauge = altGaugeMax = specialStock = moveWindowTimer = 0;
}
