// Construction and the default state of a battle object, and its colour records.
#include "Scene/Battle/Object/obj_Base.h"
#include "engine/core/color.h"

OBJ_CBase::OBJ_CBase() {
  // The references, texture handles, names, event slots, requests and extra textures
  // start empty through their member initialisers; the records need their resets.
  mainColor.Clear();
  subColor.Clear();
  ParticleParam::Init(&effectParam);
  ResetState();
}

OBJ_CBase::~OBJ_CBase() = default;

int OBJ_CBase::ResetAttackData() {
  attackData.Reset();
  return 0;
}

void OBJ_CBase::ResetState() {
  prevActionName = VX_String32();
  largeExtraWork = extraWork = nullptr;  // the records are not returned to the pool here
  blendRate = blendVelocityX = blendVelocityY = 0;
  homingTarget = 0;
  homingPoint = 100;
  homingWordA = homingWordB = homingDamping = homingPull = 0;

  Command23020(10000);
  Command23021(static_cast<uint32_t>(maxHealth));

  counterHitKind = 0;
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
  referenceCount = 0;
  keepPriority = 1;
  creationDepth = 0;
  drawLayer = 0;
  stateFlags = statusFlags = 0;
  behaviourFlags = featureFlags = moveInputFlags = 0;
  frameFlags = 0;
  actionFrame = actionFrame2 = frameLimit = actionTicks = 0;
  userFlags = userWord = resultValue = 0;
  for (int32_t& value : workValues) value = 0;
  facing = 1;
  fineDrawPriority = 0.0f;

  stopFrames = pendingStopFrames = pendingStopPriority = 0;
  flashLength = 0;
  flashRequestFlags = 0;
  freezeFrames = 0;
  backdropRequest = 0;
  landingHeight = 0;
  // Pointers only: Init sets them again, and a pool object holds none by then.
  owner.object_ = parent.object_ = opponent.object_ = nullptr;
  for (OBJ_CRef& link : links) link.object_ = nullptr;
  paletteSource.object_ = nullptr;
  typeFlags = 0;
  posX = posY = posZ = 0;
  prevWorldX = prevWorldY = 0;
  cellOffsetX = cellOffsetY = 0;
  rotation = 0;
  pivotX = pivotY = 0;
  xScaleSpeed = yScaleSpeed = zScaleSpeed = 0;
  bounceRate = -1;
  drawPriority = drawPriority2 = 0;
  velocityX = pushVelocity = velocityY = 0;
  xScale = yScale = zScale = 1000;
  gravity = accelX = velocityZ = accelZ = 0;
  movementTimer = 0;
  extraSpeedX = speedRateX = 0;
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
  mainColor.Clear();
  mainColor.SetColor(0xFFFFFFFF);
  subColor.Clear();
  streamQuadOffset = 0.0f;
  for (uint32_t& word : drawWords) word = 0;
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

void ColorFade::Clear() {
  alpha = red = green = blue = 0;
  alphaStep = redStep = greenStep = blueStep = 0;
  pulseTarget = pulseStart = 0;
  pulseCounter = 0;
  pulseOn = 0;
  colourAnimOn = 0;
}

uint32_t ColorFade::GetColor() const {
  return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}

void ColorFade::SetColor(uint32_t argb) {
  alpha = static_cast<uint8_t>(argb >> 24);
  red = static_cast<uint8_t>(argb >> 16);
  green = static_cast<uint8_t>(argb >> 8);
  blue = static_cast<uint8_t>(argb);
}

void ColorFade::Step() {
  SetColor(VX_ColorAdd(GetColor(), alphaStep, redStep, greenStep, blueStep));
  if (pulseOn == 0) return;
  // A period below 2 would divide by zero; it runs as the shortest pulse, 2.
  const int32_t period = pulsePeriod < 2 ? 2 : pulsePeriod;
  const int32_t q = pulseCounter / period;
  const int32_t r = pulseCounter % period;
  float t = static_cast<float>(r) / static_cast<float>(period - 1);
  if (q % 2 != 0) t = 1.0f - t;
  const uint32_t swept = VX_ColorLerp(t, pulseStart, pulseTarget);
  SetColor((GetColor() & 0xFF000000u) | (swept & 0x00FFFFFFu));
  ++pulseCounter;
  if (pulseOn > 0 && q >= pulseOn) pulseOn = 0;
}

int OBJ_CBase::Init(const ObjectCreateParam&) { return 0; }

int OBJ_CBase::Finalize() { return 0; }

int OBJ_CBase::ReleaseReferences() { return 0; }

int OBJ_CBase::Execute() {
  ScriptStep();
  return 1;
}
