// The battle object's life: construction and the default state, initialisation from a
// creation request, finalize and release, and its colour records.
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_Geometry.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "engine/asset/particle_manager.h"
#include "engine/core/color.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/handle_pool.h"

namespace {

// Events raised when an object leaves its life.
constexpr int kEventFinalized = 29;
// Preloaded-file slots of the collision packs of script sets 0, 1 and 2.
constexpr uint32_t kCollisionPackSlots[3] = {83, 91, 99};

}  // namespace

OBJ_CBase::OBJ_CBase() {
  // The references, texture handles, names, event slots, requests and extra textures
  // start empty through their member initialisers; the records need their resets.
  mainColor.Clear();
  subColor.Clear();
  ParticleParam::Init(&effectParam);
  // ResetState passes its reference slots to ReleaseObjectRef, which follows a slot that is not
  // null. It may run here because the member initialisers have already emptied the slots.
  ResetState();
}

OBJ_CBase::~OBJ_CBase() = default;

// Sets the object up again from nothing, whether it is new or recycled. ResetState has to come
// first: it clears serialId, the position, the facing and the references that the later steps fill
// in from the request. The result is 0 on every path.
int OBJ_CBase::Init(const ObjectCreateParam& param) {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  ResetState();
  collision.Attach(nullptr, 0);
  collisionName = VX_String32();

  player = param.player;
  kind = param.kind;
  // A team of -1 means the request names none, so the player index stands in: player 1 with team
  // -1 joins team 1.
  team = param.team == -1 ? param.player : param.team;
  shakeFrames = shakeAmplitude = 0;
  wallContactFrames = 0;
  behaviourFlags = featureFlags = retainFlags = 0;
  manager->SetObjectState(this, 1);

  // An empty slot gives an empty view; the view only reads a buffer that is there.
  collisionPack = VX_PacArchive();
  // A player outside the script sets gives -1, which fails the range test below and leaves the
  // collision pack empty. Set 1 opens file slot 91.
  const int32_t set = player >= 0 && player < BATTLE_CObjectManager::kScriptSets ? manager->scriptSetIndex[player] : -1;
  if (set >= 0 && set < BATTLE_CObjectManager::kScriptSets) {
    const GAME_CFileSlotTable* files = GAME_GetFileSlotTable();
    if (const uint8_t* pack = files->GetBuffer(kCollisionPackSlots[set]))
      collisionPack.Open(pack, files->GetSize(kCollisionPackSlots[set]));
  }
  InitScript(manager->GetScript(player, param.isFighter));

  frameCount = initCountdown = 0;
  updatePriority = 0;
  serialId = manager->NewObjectId();
  if (param.isFighter) BATTLE_CCamera::GetInstance()->SetPlayerObject(player, this);

  // An object without a parent becomes its own parent and owner, so its referenceCount includes
  // references it holds on itself until ReleaseReferences drops them.
  OBJ_CBase* p = param.parent;
  if (!p) {
    AssignObjectRef(parent, this);
    AssignObjectRef(owner, this);
  } else {
    AssignObjectRef(parent, p);
    // The owner is taken from the parent and not set to the parent, so a whole line of creations
    // shares the owner of its first object. An empty owner or opponent in the parent simply leaves
    // the slot empty here.
    AssignObjectRef(owner, p->owner.Get());
    AssignObjectRef(opponent, p->opponent.Get());
    // The parent's draw priorities summed along its draw-parent chain.
    drawPriority = p->GetChainOffsetX();
    drawPriority2 = p->GetChainOffsetY();
    drawDepth = p->GetChainOffsetZ();
    // ResetState left the depth at 0 for an object without a parent; its child gets 1 and that
    // child's child gets 2.
    creationDepth = p->creationDepth + 1;
  }

  if (param.actionName.text[0]) Command21(param.actionName);
  if (param.x != ObjectCreateParam::kUnset) Command1001(static_cast<uint32_t>(param.x));
  if (param.y != ObjectCreateParam::kUnset) Command1006(static_cast<uint32_t>(param.y));
  // Handled after x and y, so a reference point overrides both. The coordinates start as the
  // parent's world position, which is what gets used if the lookup leaves them alone.
  if (param.referencePoint != -1 && p) {
    int32_t x = p->GetWorldPosX(), y = p->GetWorldPosY();
    p->GetReferencePoint(param.referencePoint, &x, &y);
    Command1001(static_cast<uint32_t>(x));
    Command1006(static_cast<uint32_t>(y));
  }
  // An explicit facing wins, then the parent's root facing. With neither, the facing the object
  // already has stays.
  if (param.facing != ObjectCreateParam::kUnset)
    facing = static_cast<uint32_t>(param.facing);
  else if (p)
    facing = p->GetRootFacing();

  paletteColor = -1;
  paletteSub = 0;
  paletteSlot = -1;
  paletteSlot2 = -1;
  AssignObjectRef(paletteSource, this);

  // A direct child of a fighter records the owner's current actionSerial, while a child of any
  // other object copies its creator's inherited value. If the fighter's serial was 7 when the
  // first object appeared, later descendants still carry 7 after the fighter has moved on to 9.
  if (owner && parent) {
    const OBJ_CBase* creator = parent.Get();
    inheritedActionSerial = creator->isFighter ? owner->actionSerial : creator->inheritedActionSerial;
  }
  // Kept last, so that the first run already sees the references, position, facing and inherited
  // serial.
  if (param.runAtOnce) Execute();
  return 0;
}

// The two events and the OnFinalize script call run first, while the references and work buffers
// are still in place for whatever they start. Only then is the object marked finalized and
// stripped of what it holds.
int OBJ_CBase::Finalize() {
  RaiseEvent(kEventActionLeft);
  Command10(script_name::OnFinalize);
  RaiseEvent(kEventFinalized);
  poolState = kPoolFinalized;
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  // ResetState clears these two pointers without giving the buffers back, so the return to the
  // manager happens here. Clearing each pointer afterwards keeps a repeated call from returning
  // the same buffer twice.
  if (largeExtraWork) {
    manager->ReturnLargeExtraWork(largeExtraWork);
    largeExtraWork = nullptr;
  }
  if (extraWork) {
    manager->ReturnExtraWork(extraWork);
    extraWork = nullptr;
  }
  ReleaseReferences();
  return 0;
}

// Gives up what the object holds: its counted references, its particle group, its model and its
// palette slot. Calling it again changes nothing, because each slot, flag or index is cleared as
// it is released.
int OBJ_CBase::ReleaseReferences() {
  ReleaseObjectRef(parent);
  ReleaseObjectRef(owner);
  ReleaseObjectRef(opponent);
  ReleaseObjectRef(lastCreated);
  for (OBJ_CRef& slot : linkRegisters) ReleaseObjectRef(slot);
  for (OBJ_CRef& slot : hitTargets) ReleaseObjectRef(slot);
  ReleaseObjectRef(lastHitTarget);
  ReleaseObjectRef(lockPartner);
  ReleaseObjectRef(redirectObject);
  ReleaseObjectRef(lastAttacker);
  ReleaseObjectRef(pushPartner);
  ReleaseObjectRef(paletteSource);
  for (OBJ_CRef& slot : links) ReleaseObjectRef(slot);

  // The flag records ownership. Without it attachedParticle is left alone, and clearing it means
  // the group is killed once.
  if (featureFlags & kFeatureOwnsParticle) {
    featureFlags &= ~kFeatureOwnsParticle;
    VX_ParticleManager::Get().KillGroup(attachedParticle);
  }
  ReleaseModelInstance();
  if (paletteSlot >= 0) {
    BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
    // Slots from kCustomPalettes upwards have no entry in customPaletteInUse, so the bound
    // protects the array; such a slot is just forgotten.
    if (paletteSlot < BATTLE_CObjectManager::kCustomPalettes) manager->customPaletteInUse[paletteSlot] = 0;
    paletteSlot = -1;
  }
  return 0;
}

// Does nothing unless the object owns its model. Command21002 runs while the flag and the handles
// are still set, and the pool slot is released before attachedModelSlot is zeroed, since its value
// is needed for the release.
void OBJ_CBase::ReleaseModelInstance() {
  if (!(featureFlags & kFeatureOwnsModel)) return;
  Command21002(0);
  featureFlags &= ~kFeatureOwnsModel;
  GAME_GetHandleListManager()->GetPool()->Release(attachedModelSlot);
  attachedModel = attachedModelInstance = attachedModelSlot = 0;
}

// Takes the buffer on first use and hands out the same one until Finalize returns it. If the
// manager has none to give, the caller receives null and the next call asks again.
uint8_t* OBJ_CBase::GetExtraWork() {
  if (!extraWork) extraWork = BATTLE_CObjectManager::GetInstance()->TakeExtraWork();
  return extraWork;
}

// Works as GetExtraWork does, with the larger buffer. The chain functions keep their ChainRecord
// in it between calls, and each of them tests for null.
uint8_t* OBJ_CBase::GetLargeExtraWork() {
  if (!largeExtraWork) largeExtraWork = BATTLE_CObjectManager::GetInstance()->TakeLargeExtraWork();
  return largeExtraWork;
}

int OBJ_CBase::ResetAttackData() {
  attackData.Reset();
  return 0;
}

// Puts the fields back to their defaults for both the constructor and Init. The old contents
// matter in one respect: the reference slots must be null or hold a counted reference, because
// they are released and not just overwritten.
void OBJ_CBase::ResetState() {
  prevActionName = VX_String32();
  largeExtraWork = extraWork = nullptr;  // the records are not returned to the pool here
  blendRate = blendVelocityX = blendVelocityY = 0;
  homingTarget = 0;
  homingPoint = 100;
  homingWordA = homingWordB = homingDamping = homingPull = 0;

  Command23020(10000);
  // maxHealth is read after Command23020 has run, so the order of these two calls matters.
  Command23021(static_cast<uint32_t>(maxHealth));

  counterHitKind = 0;
  freezeCount = 0;
  paletteColor = -1;
  paletteSub = 0;
  paletteSlot = -1;

  ResetAttackData();
  normalHitParams.Reset();
  counterHitParams.Reset();
  receivedAttack.Reset();
  resolvedHitParams.Reset();

  hitOutcome = hitFromLeft = receivedStunFrames = 0;
  for (int32_t& word : hitStateWords) word = 0;
  actionSerial = 0;
  poolState = kPoolFree;
  serialId = 0;
  // The reference count is left as it is: it counts references other objects still hold
  // (on a recycled object too), and only their release may lower it.
  recordBits = 1;
  creationDepth = 0;
  drawLayer = 0;
  stateFlags = statusFlags = 0;
  behaviourFlags = featureFlags = retainFlags = 0;
  frameFlags = 0;
  actionFrame = actionFrame2 = frameLimit = actionTicks = 0;
  userFlags = userWord = resultValue = 0;
  for (int32_t& value : workValues) value = 0;
  facing = 1;
  drawDepth = 0.0f;

  stopFrames = pendingStopFrames = pendingStopPriority = 0;
  flashLength = 0;
  flashRequestFlags = 0;
  freezeFrames = 0;
  backdropRequest = 0;
  landingHeight = 0;
  // Dropped, not only forgotten, so that every count stays the number of references
  // held (a finalized object holds none by now; a fighter set up again holds them).
  ReleaseObjectRef(owner);
  ReleaseObjectRef(parent);
  ReleaseObjectRef(opponent);
  for (OBJ_CRef& link : links) ReleaseObjectRef(link);
  ReleaseObjectRef(paletteSource);
  typeFlags = 0;
  posX = posY = posZ = 0;
  savedPosX = savedPosY = 0;
  savedPosZ = savedVelocityZ = savedAccelZ = 0;
  savedVelocityX = savedVelocityY = savedAccelX = savedGravity = savedPushVelocity = 0;
  prevWorldX = prevWorldY = 0;
  cellOffsetX = cellOffsetY = 0;
  rotation = 0;
  pivotX = pivotY = 0;
  xScaleSpeed = yScaleSpeed = zScaleSpeed = 0;
  landingBounce = -1;
  drawPriority = drawPriority2 = 0;
  velocityX = pushVelocity = velocityY = 0;
  xScale = yScale = zScale = 1000;
  gravity = accelX = velocityZ = accelZ = 0;
  movementTimer = 0;
  extraSpeedX = speedRateX = pushBackY = 0;
  camouflageOffset = camouflageStep = 0;
  pushWidth = 110;
  pushHeight = 188;
  pushWidthOverride = pushHeightOverride = -1;
  pushBottomOffset = pushFrontExtent = 0;
  frameMoveX = frameMoveY = frameMoveZ = frameExtraX = 0;

  for (CommandPair& pair : commandPairs) pair = CommandPair();
  commandPairWord = 0;
  layerWord = -1;
  shadowColor = 0xFFFFFFFF;
  // Clear zeroes the channels as well as the fade and the pulse, so the white has to be set after
  // it. The main colour ends as opaque white and the sub colour as zero in all four channels.
  mainColor.Clear();
  mainColor.SetColor(0xFFFFFFFF);
  subColor.Clear();
  streamQuadOffset = 0.0f;
  drawOffsetY = 0.0f;
  for (uint32_t& colour : modelMaterial) colour = 0;
  lineColourWord = 0;
  flashWhite = flashWhiteAlt = flashRed = flashRedAlt = flashBlue = flashBlueAlt = 0;
  glowWhite = glowRed = glowGreen = flashGreen = glowOrange = flashYellow = glowCustom = 0;
  glowCustomColor = 0;
  pulseGreen = pulseRed = 0;

  ReleaseObjectRef(hitTargets[0]);
  ReleaseObjectRef(lastHitTarget);
  ReleaseObjectRef(lockPartner);
  ReleaseObjectRef(lastAttacker);
  hitsDone = 0;
  maxHits = 10;

  afterimageIndex = 0;
  // Clearing the valid flag is enough to retire an image; the rest of the record keeps its old
  // contents.
  for (AfterimageRecord& image : afterimages) image.valid = 0;

  for (ExtraTexture& texture : extraTextures) texture.Reset();

  privateInterruptName = OBJ_String16();
  magnetStrength[0] = magnetStrength[1] = 0;
  magnetFrames = burnTimer = poisonTimer = poisonDamage = 0;
  windPushX = windPushOwnX = windPushHold = windFrames = 0;
  windForce = windLift = 0;

  pointCharges = 0;
  armorDamageLimit = kUnset;
  defenseRates[0] = defenseRates[1] = defenseRates[2] = 100;
  defensePair[0] = defensePair[1] = -1;
  defenseWord = 0;

  inheritedActionSerial = 0;
  slowFrames = 0;
  slowDivisor = 100;
  scaleFactor = 1000;
  projectileDamageRate = 100;
  auxCountdown = 0;
}

// pulsePeriod keeps its value. Step reads it only while pulseOn is not 0, so whoever starts a
// pulse has to set the period too.
void ColorFade::Clear() {
  alpha = red = green = blue = 0;
  alphaStep = redStep = greenStep = blueStep = 0;
  pulseTarget = pulseStart = 0;
  pulseCounter = 0;
  pulseOn = 0;
  colourAnimOn = 0;
}

// Packs the channels as ARGB: alpha 255, red 128, green 0 and blue 64 give 0xFF800040. The casts
// come before the shifts because a byte would otherwise be promoted to a signed int, and an alpha
// of 128 or more would reach its sign bit.
uint32_t ColorFade::GetColor() const {
  return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}

// The inverse of GetColor. Each cast keeps the low eight bits: 0xFF800040 shifted by 16 is 0xFF80,
// and red becomes 0x80.
void ColorFade::SetColor(uint32_t argb) {
  alpha = static_cast<uint8_t>(argb >> 24);
  red = static_cast<uint8_t>(argb >> 16);
  green = static_cast<uint8_t>(argb >> 8);
  blue = static_cast<uint8_t>(argb);
}

// Advances the colour by one step. The fade is added first; a running pulse then replaces red,
// green and blue but keeps the faded alpha, so an object can fade out while it pulses.
void ColorFade::Step() {
  SetColor(VX_ColorAdd(GetColor(), alphaStep, redStep, greenStep, blueStep));
  if (pulseOn == 0) return;
  // A period below 2 would divide by zero; it runs as the shortest pulse, 2.
  const int32_t period = pulsePeriod < 2 ? 2 : pulsePeriod;
  // q numbers the sweep and r is the place within it. With a period of 10, counts 0 to 9 run from
  // pulseStart to pulseTarget, and counts 10 to 19 run back because q is odd.
  const int32_t q = pulseCounter / period;
  const int32_t r = pulseCounter % period;
  // Dividing by period - 1 lets the last step of a sweep reach exactly 1: with a period of 10, r =
  // 9 gives 9 / 9.
  float t = static_cast<float>(r) / static_cast<float>(period - 1);
  if (q % 2 != 0) t = 1.0f - t;
  const uint32_t swept = VX_ColorLerp(t, pulseStart, pulseTarget);
  SetColor((GetColor() & 0xFF000000u) | (swept & 0x00FFFFFFu));
  ++pulseCounter;
  // A positive pulseOn is the number of sweeps, and a negative one never ends. With pulseOn 1 and
  // period 10 the pulse stops at count 10, whose inverted t is again 1, so the colour rests on
  // pulseTarget where the sweep ended.
  if (pulseOn > 0 && q >= pulseOn) pulseOn = 0;
}

