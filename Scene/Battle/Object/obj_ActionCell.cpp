// Entering an action and beginning a cell: the per-action reset around the action change,
// the heat cost of marked actions, the cell's collision file from the player's collision
// pack, its images from the player's sprite set and the cell's offset box.
#include <initializer_list>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/Object/obj_ScriptRun.h"
#include "Scene/Battle/Object/obj_String256.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/det_math.h"
#include "engine/core/mem_string.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/training_mode_info.h"

namespace {

constexpr const char* kObjectSourcePath = "Scene/Battle/Object/obj_Base";
constexpr uint32_t kOffsetBoxKind = 6;

// Request flags of the last request that the action begin reads.
constexpr uint32_t kRequestCostsHeat = 0x1;
constexpr uint32_t kRequestTurns = 0x40;
constexpr uint32_t kRequestHalfCost = 0x80;
// First of five neighbouring bits, one for each button: ChargeActionCost shifts it by 0 to 4,
// covering 0x100 to 0x1000.
constexpr uint32_t kRequestConsumesButtonA = 0x100;

// Turns bit numbers into a mask: Bits({2, 4}) is 0x14.
constexpr uint32_t Bits(std::initializer_list<int> bits) {
  uint32_t mask = 0;
  for (int bit : bits) mask |= 1u << bit;
  return mask;
}

// -v as a command's word; wraps instead of overflowing for the lowest value.
uint32_t Negated(int32_t v) { return 0u - static_cast<uint32_t>(v); }

// The sprite name of an image: the last ".bmp" becomes ".hip", or else the last ".BMP".
String256 SpriteName(const char* image) {
  String256 name;
  name.Assign(image);
  // The lower-case form is tried first and the break stops after one replacement, so "a.bmp"
  // becomes "a.hip" and a name with neither ending stays as it is.
  for (const char* extension : {".bmp", ".BMP"}) {
    const int32_t at = name.FindLast(extension);
    if (at != name.notFound) {
      name.Replace(at, 4, ".hip", 4);
      break;
    }
  }
  return name;
}

}  // namespace

VX_String32 OBJ_CBase::RewriteActionName(const VX_String32&) { return VX_String32(); }

// Gives the words an action may change their defaults, so that nothing set by the last action
// leaks into the next. ActionBegin calls it before any script of the new action runs, which lets
// scripts override these values.
void OBJ_CBase::ResetActionWords() {
  const bool fighter = isFighter != 0;
  prorationHolder = 23;
  signalName = VX_String32();
  signalWord = 0;
  glowCustomColor = 0;
  frameExtraX = 0;
  breakRecord = BreakRecord();
  movementTimer = 0;
  // Fighters start with full wind rates, other objects with 0, so wind has no share in them until
  // a script sets one with Command23001 or Command23012.
  windRateX = windRateY = fighter ? 100 : 0;
  ownWindRateX = ownWindRateY = fighter ? 100 : 0;
  ownWindCrouchRate = fighter ? 20 : 0;
  defenseRates[0] = defenseRates[1] = defenseRates[2] = 100;
  defenseFlags = 0x3BFF9;
  defenseMode = invulFrames = 0;
  defenseLevel = 0;
  armorDamageLimit = kUnset;
  defensePair[0] = defensePair[1] = -1;
  defenseWord = 0;
  magnetStrength[0] = magnetStrength[1] = 0;
  for (uint32_t& colour : modelMaterial) colour = 0;
  pushWidthOverride = pushHeightOverride = -1;
  pushBottomOffset = 0;
  afterimageBlend = 0;
  afterimageCount = 8;
  afterimageSpacing = afterimageWobble = 0;
  afterimageNearColor = 0x40FFFFFF;
  afterimageFarColor = 0x10FFFFFF;
  afterimageNearAdd = afterimageFarAdd = 0;
  afterimageNearScale = 1000;
  afterimageFarScale = 1100;
}

void OBJ_CBase::ChargeActionCost() {
  const uint32_t flags = lastRequest.flags;
  if (flags & kRequestCostsHeat) {
    if (flashWhite < 5) flashWhite = 5;
    int32_t cost = flags & kRequestHalfCost ? 2500 : 5000;
    // In abyss mode the gauge cost replaces both fixed costs, so the half-cost flag has no effect
    // there.
    if (GAME_GetGameWork().GameMode == kModeAbyss) cost = GetAbyssState()->GetGaugeCost(player);
    // The heat is taken from the owner, and only if that is a fighter; without one the action
    // costs nothing but still flashes.
    if (OBJ_CBase* o = owner.Get(); o && o->isFighter) static_cast<OBJ_CCharBase*>(o)->AddHeatGauge(-cost, 1);
  }
  for (int32_t k = 0; k < 5; ++k)
    if (flags & (kRequestConsumesButtonA << k)) ClearButton(k);
}

// The order is fixed: reset the words, pay the cost, run the pre-event, change the action, zero
// the counters, then run the begin event. Scripts in the last step therefore see clean defaults
// and can change them.
void OBJ_CBase::ActionBegin(const VX_String32& name) {
  OBJ_ScriptRunScope scope;
  ResetActionWords();
  ChargeActionCost();

  hitsDone = 0;
  attachedParticle = 0;
  Command2037(0);
  Command2042(0);
  for (int i = 0; i < 8; ++i) workValues[i] = 0;
  collision.SetOffsetX(0);
  collision.SetOffsetY(0);
  // The offsets are forgotten without a counter-move, so the shift of the last cell stays in the
  // position and the next ApplyOffsetBox does not take it back.
  cellOffsetX = cellOffsetY = 0;
  Command23066(kind < 19 ? 1 : 0);
  Command23078(0);

  frameFlags |= kFrameActionBegun;
  stateFlags &= ~Bits({2, 4, 7, 9, 10, 11, 12, 24, 25, 26, 28, 30, 31});
  statusFlags &= ~Bits({3, 4, 5, 6, 11, 13, 14, 17});
  typeFlags &= ~Bits({0, 8, 9, 14, 15, 26});
  effectWord = 0;
  paletteFxMode = paletteFxLength = paletteFxEntryA = paletteFxEntryB = paletteFxSelect = 0;
  paletteFxParam4 = paletteFxParam5 = paletteFxParam6 = paletteFxParam7 = 0;
  ParticleParam::Init(&effectParam);

  typeFlags &= ~Bits({10});
  drawMode = 2;
  // Bit 20 lets an object carry its scale and the related type bits into the next action;
  // otherwise the scale returns to 1000.
  if (!(typeFlags & Bits({20}))) {
    typeFlags &= ~Bits({16, 17, 18, 19, 27, 28});
    scaleFactor = 1000;
  }
  // Bit 21 is a one-time request to face the input side. It is cleared below even for objects that
  // are not fighters.
  if ((typeFlags & Bits({21})) && isFighter) facing = static_cast<OBJ_CCharBase*>(this)->inputSide;
  typeFlags &= ~Bits({21});

  behaviourFlags &= ~Bits({2, 9, 25});
  featureFlags &= ~Bits({5, 11, 16});
  layerWord = -1;
  mainColor.red = mainColor.green = mainColor.blue = 0xFF;
  for (CommandPair& pair : commandPairs) pair.byte = 0xFF;
  subColor.Clear();

  Command1059(0);
  Command1067(0);
  Command1056(1000);
  Command1064(1000);
  if (!(retainFlags & 1)) Command1072(0);
  Command1074(0);
  Command3004(0);
  Command3010(0);
  Command3016(0);
  Command3022(0);
  Command1028(0);
  Command13038(0);
  Command9000();

  invulFrames = 0;
  pointGuardByte = 0;
  frameLimit = 0;
  if (lastRequest.flags & kRequestTurns) Command2005();

  Command10(script_name::OnActionBeginPre);
  // The pre-event may end the run, and then the action must not change; the same test after
  // ChangeAction skips the rest of the set-up.
  if (KS_RunEnded()) return;
  ChangeAction(name);
  if (KS_RunEnded()) return;
  if (IsChallengeMode() && isFighter && player == 0) GAME_CMissionModeInfo::GetInstance()->RecordPlayerAction(name.text);

  // Cleared only after ChangeAction, so the pre-event and the change itself still find the old
  // action's bits.
  stateFlags &= ~Bits({0, 1, 5, 6, 8, 20});
  typeFlags &= ~Bits({12, 13});
  actionFrame = actionFrame2 = actionTicks = 0;
  // Status bit 0 survives when the new action is a hit reaction.
  if (!(stateFlags & kStateHitReaction)) statusFlags &= ~1u;
  if (!(featureFlags & Bits({4})) && attackData.words[AttackData::kKind] < 3) backdropRequest = 0;
  Command10(script_name::OnActionBegin);
}

// Binds the collision file first, then the images and the offset box, because both of those are
// read from the bound file.
void OBJ_CBase::CellBegin(const VX_String32& name, int32_t frames) {
  BeginSprite(name, static_cast<int16_t>(frames));
  // When the received attack carries flag 0x80, a fighter in hit reaction keeps its current
  // collision file while the sprite still advances.
  const bool keepInReaction =
      (receivedAttack.words[AttackData::kFlags] & 0x80) && (stateFlags & kStateHitReaction);
  if (!keepInReaction) {
    // The null name unbinds the file, the keep name leaves it bound, and any other name is looked
    // up in the pack.
    if (name == script_name::null) {
      collision.Attach(nullptr, 0);
      collisionName = VX_String32();
    } else if (!(name == script_name::keep)) {
      AttachCellFile(name);
    }
  }
  BindCellImages();
  ApplyOffsetBox();
  stateFlags &= ~0x400u;
  defenseFlags &= ~0x4u;
}

void OBJ_CBase::AttachCellFile(const VX_String32& cell) {
  VX_String64 file;
  file.Assign(cell.c_str());
  file.Append(".jonbin");
  for (uint32_t i = 0; i < collisionPack.GetCount(); ++i) {
    // The comparison ignores case and the first match wins; collisionName then takes the pack's
    // own spelling.
    const char* entry = collisionPack.GetName(i);
    if (!entry || VX_StrICmp(entry, file.c_str()) != 0) continue;
    collision.Attach(collisionPack.GetData(i), collisionPack.GetSize(i));
    collisionName.Assign(entry);
    return;
  }
  // A missing cell keeps the file bound before ("Cell Not Found" goes to a log nobody reads).
}

void OBJ_CBase::BindCellImages() {
  const int32_t listed = collision.GetImageNameCount();
  if (listed <= 0) return;
  int32_t count = listed;
  if (count > kCellTextureCount) {
    Assert(kObjectSourcePath, __LINE__, "Cell %s lists %d images; the first %d are used", currentSpriteName.c_str(),
           listed, kCellTextureCount);
    count = kCellTextureCount;
  }
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  const BATTLE_CSpriteSet* set = player >= 0 && player < BATTLE_CObjectManager::kScriptSets ? &manager->spriteSets[player] : nullptr;
  // Only the first count entries are written, so a cell with fewer images leaves the later handles
  // from an earlier cell in place. With no sprite set for the player the handles become 0.
  for (int32_t i = 0; i < count; ++i) {
    const String256 sprite = SpriteName(collision.GetImageName(static_cast<uint32_t>(i)));
    uint32_t number = 0;
    cellTextures[i] = set ? set->GetTextureHandle(sprite.c_str(), &number) : 0;
    cellTextureInfo[i] = number;
  }
}

// Moves the object so that the offset box lands on its origin. Each new shift first takes back the
// old one, otherwise the shifts would add up from cell to cell.
void OBJ_CBase::ApplyOffsetBox() {
  if (collision.GetBoxCount(kOffsetBoxKind) == 0) {
    Command1003(Negated(cellOffsetX));
    Command1007(Negated(cellOffsetY));
    cellOffsetX = cellOffsetY = 0;
    return;
  }
  // Both offsets start from 0, so an axis whose type flag is off ends with no collision offset.
  collision.SetOffsetX(0);
  collision.SetOffsetY(0);
  VX_CollisionRect box;
  collision.GetBox(&box, kOffsetBoxKind, 0);
  // ActionBegin clears this flag and the one for y, so an action must ask for each axis again.
  if (typeFlags & 0x4000) {
    const float sign = GetRootFacing() == 0 ? 1.0f : -1.0f;
    Command1003(Negated(cellOffsetX));
    // The move is in thousandths and follows the facing, while the collision offset does neither:
    // box.x = -12 gives a move of 12000 at facing 0 and -12000 otherwise, with a collision offset
    // of 12 in both cases.
    cellOffsetX = VX_FloatToInt(-box.x * 1000.0f * sign);
    Command1003(static_cast<uint32_t>(cellOffsetX));
    collision.SetOffsetX(VX_FloatToInt(-box.x));
  }
  if (typeFlags & 0x8000) {
    Command1007(Negated(cellOffsetY));
    cellOffsetY = VX_FloatToInt(-box.y * 1000.0f);
    Command1007(static_cast<uint32_t>(cellOffsetY));
    collision.SetOffsetY(VX_FloatToInt(-box.y));
  }
}
