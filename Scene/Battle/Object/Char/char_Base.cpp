// The fighter's construction, defaults, set-up for a battle and a round, destruction, its
// counter records, its idle test and its burst marks.
#include "Scene/Battle/Object/Char/char_Base.h"

#include <cstring>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_work.h"

namespace {

// Puts a fighter into a known state at each stage of its life and gives guarded access to a few of
// its registers. Construction and the per-battle Init both go through ResetDefaults, so a new
// fighter and a reused one start from the same constants, while MatchInit leaves those constants
// to InitForRound. The register accessors check or clamp their index before touching an array.
constexpr uint32_t kDefaultMaxHealth = 10000;
constexpr int32_t kFullGuardPrimer = 60000;
constexpr uint32_t kCancelFlag40 = 0x40;

}  // namespace

OBJ_CCharBase::OBJ_CCharBase() {
  // Names, tables, the computer player's block, voices and counters start empty; the
  // member initialisers above did that, and the computer player takes its two factors.
  InitCPUParams();
  // ResetDefaults does not write these two factors, so a later Init does not restore them if they
  // change.
  cpuParams.cpuJumpFactor = 500;
  cpuParams.cpuBackFactor = 1000;
  ClearCommonVoices();
  ResetDefaults();
}

OBJ_CCharBase::~OBJ_CCharBase() {
  ClearCommonVoices();
  for (VoiceSlot& slot : voiceSlots) slot.voiceName = OBJ_String16();
  // Only the counts drop to 0; the entries themselves stay until the members are destroyed.
  skillTable.skillCount = skillTable.cpuKeyFill = 0;
  faceScriptTable.count = 0;
}

// Writes only the fields listed here; sprite names and counter records, for example, keep what
// they held.
void OBJ_CCharBase::ResetDefaults() {
  isFighter = 1;
  charStateFlags = 0;
  inputSide = GetRootFacing();
  walkFwdSpeed = 5300;
  walkBackSpeed = 4100;
  dashFwdInitialSpeed = 14000;
  dashFwdAcceleration = 440;
  dashFwdMaxSpeed = 28000;
  backDashSpeedX = 18000;
  backDashSpeedY = 8800;
  backDashGravity = 1450;
  airDashFwdSpeed = 31000;
  airDashFwdDuration = 20;
  airDashBackSpeed = 24000;
  airDashBackDuration = 16;
  airDashFwdHold = airDashBackHold = 0;
  constant18216 = 0;
  jumpSpeedY = 29000;
  highJumpSpeedY = 36000;
  jumpFwdSpeedX = 7875;
  highJumpFwdSpeedX = 12600;
  jumpBackSpeedX = 7875;
  highJumpBackSpeedX = 12600;
  jumpGravity = 1450;
  airJumpCount = 1;
  airDashCount = 1;
  constant18256 = 1;
  ratioKneeShown = 30;
  ratioKneeReal = 35;
  constant18259 = 90;
  constant18260 = 100;
  weightClass = 2;
  crouchConstant = 1;
  soleType = 0;
  constant18268 = 0;
  landingRecoveryPending = landingRecovery = 0;
  damageRateA = damageRateB = 100;
  negativeClass = 4;
  const int32_t proration[6] = {82, 84, 86, 89, 92, 94};
  // The size comes from the local array, so both arrays must keep six 32-bit entries.
  std::memcpy(forcedProrationDefaults, proration, sizeof proration);
  constant18316 = 20;
  constant18320 = 0;
  guardPrimerCount = 6;
  // Rises by 10 per entry, from 100 at entry 0 to 250 at entry 15.
  for (int k = 0; k < 16; ++k) repeatRate[k] = 100 + 10 * k;
  constantFlags = 0;
  for (int32_t& timer : workTimers) timer = 0;
  actionMoveFlags = 0;
  curvePeak = airJumpsLeft = airDashesLeft = hitStunFrames = guardTimer = 0;
  guardPrimer = kFullGuardPrimer;
  primerSetUpCounter = primerSetUpFlag = 0;
  pushHeight = 100;
  pushWidth = 120;
  pushFrontExtent = 0;
  Command23020(kDefaultMaxHealth);
  // Reads the maximum back, so it has to follow the command that sets it.
  Command23021(static_cast<uint32_t>(GetMaxHealth()));
  buttonCounters = ButtonCounters();
  curveFramesLeft = curveFrames = curveVelocity = 0;
  for (int32_t& word : scriptWords) word = 0;
}

int OBJ_CCharBase::Init(const ObjectCreateParam& param) {
  // Runs before the base's Init, so whatever that writes stands over the defaults.
  ResetDefaults();
  OBJ_CBase::Init(param);
  return 0;
}

int OBJ_CCharBase::MatchInit(uint32_t zero) {
  OBJ_CBase::MatchInit(zero);
  InitForRound();
  return 0;
}

void OBJ_CCharBase::SetCancelFlag40(bool on) {
  cancelFlags2 = on ? cancelFlags2 | kCancelFlag40 : cancelFlags2 & ~kCancelFlag40;
}

void OBJ_CCharBase::Command12018(uint32_t index, VX_String32 name) {
  const int32_t i = static_cast<int32_t>(index);
  // The signed cast sends an index above 0x7FFFFFFF to entry 0, while 30 lands on entry 29.
  spriteNames[i < 0 ? 0 : i >= kSpriteNames ? kSpriteNames - 1 : i] = name;
}

int32_t OBJ_CCharBase::GetSlotCounter(int32_t n) const {
  // An index out of range also answers 0, so callers cannot tell it from an empty counter.
  return n >= 0 && n < kCounterRecords ? counterRecords[n].value : 0;
}

void OBJ_CCharBase::SetSlotCounter(int32_t n, int32_t value) {
  if (n < 0 || n >= kCounterRecords) return;
  CharCounterRecord& record = counterRecords[n];
  // With a maximum of 5, writing 7 stores 5 and writing -3 stores 0.
  record.value = value < 0 ? 0 : value > record.maximum ? record.maximum : value;
}

int32_t OBJ_CCharBase::GetBurstMarkCount() const { return static_cast<int32_t>(GetBurstMarksInPlay()); }
