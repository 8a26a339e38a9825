/*
 * Carries out the HUD commands that scripts issue on the current UI object: Execute picks the
 * method for an opcode, and that method creates a child element, changes the current object or
 * plays a sound. Creating commands all go through CreateElement, which sets the kind, and then
 * fill in position, side and parameters. Commands that depend on the round read the shared battle
 * sequence and game work, so those must be up to date before the scripts run.
 * Cockpit_ShowInfoMessage stands apart, since it creates a top-level object by name and needs no
 * current object.
 */
#include "game/hud/cockpit_base.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/name_buffer.h"
#include "game/framework/game_work.h"
#include "game/framework/key_value_text.h"
#include "game/framework/sound_routing.h"
#include "game/modes/training_mode_info.h"
#include "game/hud/cockpit_element.h"
#include "game/hud/cockpit_fonts.h"
#include "game/hud/cockpit_kinds.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr float kSortDepthStep = 10000.0f;
constexpr uint32_t kFighterTessik = 8;
constexpr uint32_t kFighterZenkrai = 10;
constexpr uint32_t kAnnouncerKind = 6;
constexpr uint32_t kLastRoundCall = 10;
constexpr float kInfoMessageStep = 30.0f;
// Indexed by side: 0 takes the first name, any other side the second.
constexpr char kInfoMessageEntry[2][32] = {"CockpitInfo1p15", "CockpitInfo2p15"};

bool IsSide(int32_t side) { return side == 0 || side == 1; }

int32_t FighterOf(uint32_t side) { return GAME_GetGameWork().BattleSlot[side].Fighter; }

// The side the winner branches take: 1 for any winner but side 0 (no winner counts as 1).
bool WinnerIsNotSide0() { return hud::Sequence().roundWinner != 0; }

VX_Vector2 Position(int32_t x, int32_t y) { return {float(x), float(y)}; }

}  // namespace

int Cockpit_CBase::Execute(uint32_t opcode, const uint32_t* args) {
  switch (opcode) {
// The command table is included with a macro that turns its rows into cases of this switch, so a
// new table row needs no edit here. Opcodes without a case fall through to the common commands.
#define ETC_COMMAND ETC_DISPATCH_CASE
#include "game/hud/cockpit_commands.def"
#undef ETC_COMMAND
  }
  return ExecuteCommon(opcode, args);
}

void Cockpit_CBase::UpdateKind() { Cockpit_UpdateElement(*currentObject); }

void Cockpit_CBase::Draw() {
  if (currentObject->kind == hud::kPlayerName) {
    Cockpit_DrawPlayerName(*currentObject);
    return;
  }
  currentObject->DrawSprite();
  if (currentObject->kind == hud::kTutorialWindow) GAME_CMissionModeInfo::GetInstance()->DrawGuideText();
}

GAME_CETCObjParam* Cockpit_CBase::CreateElement(int32_t entry, uint32_t kind) {
  // A negative entry means no child. Callers must check the result for null before filling it.
  GAME_CETCObjParam* child = entry >= 0 ? currentObject->CreateChildByID(uint32_t(entry)) : nullptr;
  if (child) child->kind = kind;
  return child;
}

void Cockpit_CBase::Bare(uint32_t kind, int32_t a0) { CreateElement(a0, kind); }

void Cockpit_CBase::At(uint32_t kind, int32_t a0, int32_t a1, int32_t a2) {
  if (GAME_CETCObjParam* child = CreateElement(a0, kind)) {
    child->position = Position(a1, a2);
    // The child takes its parent's side, so one script can serve both players.
    child->side = currentObject->side;
  }
}

void Cockpit_CBase::AtNoSide(uint32_t kind, int32_t a0, int32_t a1, int32_t a2) {
  // The side stays as child creation left it; use At when the element must follow its parent's
  // side.
  if (GAME_CETCObjParam* child = CreateElement(a0, kind)) child->position = Position(a1, a2);
}

void Cockpit_CBase::AtSide(uint32_t kind, int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  if (GAME_CETCObjParam* child = CreateElement(a0, kind)) {
    child->position = Position(a1, a2);
    child->side = uint32_t(a3);
  }
}

void Cockpit_CBase::AtParam(uint32_t kind, int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  if (GAME_CETCObjParam* child = CreateElement(a0, kind)) {
    child->position = Position(a1, a2);
    child->side = currentObject->side;
    hud::elementParam(*child) = a3;
  }
}

void Cockpit_CBase::AtParams(uint32_t kind, int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  if (GAME_CETCObjParam* child = CreateElement(a0, kind)) {
    child->position = Position(a1, a2);
    child->side = currentObject->side;
    hud::elementParam(*child) = a3;
    hud::elementParam2(*child) = a4;
  }
}

void Cockpit_CBase::AtParts(uint32_t kind, int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  if (GAME_CETCObjParam* child = CreateElement(a0, kind)) {
    child->position = Position(a1, a2);
    child->side = currentObject->side;
    // Part values are stored in one byte, so only 0 to 255 survive the cast.
    hud::partIndex(*child) = uint8_t(a3);
    hud::partFlag(*child) = uint8_t(a4);
  }
}

GAME_CETCObjParam* Cockpit_CBase::CreateForSide(int32_t entry, int32_t side, int32_t x, int32_t y, uint32_t kind) {
  GAME_CETCObjParam* child = CreateElement(entry, kind);
  if (child) {
    child->position = Position(x, y);
    child->side = uint32_t(side);
  }
  return child;
}

// The creating commands of the table, each filling its element by its form.
#define COCKPIT_NAMES_1 a0
// Each list names the arguments of one command size, so a generated body can pass them on to its
// form.
#define COCKPIT_NAMES_3 a0, a1, a2
#define COCKPIT_NAMES_4 a0, a1, a2, a3
#define COCKPIT_NAMES_5 a0, a1, a2, a3, a4
// Empty on purpose: plain commands have handwritten bodies further down, and only element rows
// produce code in this pass.
#define ETC_COMMAND(op, name, n)
// Each element row becomes a method that forwards its arguments to the form named in the row, such
// as At or AtParam. The row's argument count must match that form's parameters after the kind, or
// the build fails.
#define COCKPIT_ELEMENT(op, name, n, kind, form) \
  void Cockpit_CBase::name(ETC_PARAMS_##n) { form(hud::kind, COCKPIT_NAMES_##n); }
#include "game/hud/cockpit_commands.def"
#undef COCKPIT_ELEMENT
#undef ETC_COMMAND

// An argument of 5 gives a priority of 10005 here and -9995 in the Below command, which puts the
// two groups far apart whatever small offsets scripts use.
void Cockpit_CBase::SetSortDepthAbove(int32_t a0) { currentObject->priority = float(int64_t(a0)) + kSortDepthStep; }
void Cockpit_CBase::SetSortDepthBelow(int32_t a0) { currentObject->priority = float(int64_t(a0)) - kSortDepthStep; }

void Cockpit_CBase::SetRenderLayer12() { currentObject->renderLayer = 12; }
void Cockpit_CBase::SetRenderLayer33() { currentObject->renderLayer = 33; }
void Cockpit_CBase::SetRenderLayer36() { currentObject->renderLayer = 36; }
void Cockpit_CBase::SetRenderLayer37() { currentObject->renderLayer = 37; }
void Cockpit_CBase::SetRenderLayer34() { currentObject->renderLayer = 34; }
void Cockpit_CBase::SetRenderLayer40() { currentObject->renderLayer = 40; }
void Cockpit_CBase::SetRenderLayer2() { currentObject->renderLayer = 2; }

void Cockpit_CBase::SetHideable() { currentObject->flags |= GAME_CETCObjParam::kHideable; }
void Cockpit_CBase::AddHudOffset15() { currentObject->flags |= GAME_CETCObjParam::kSaveOffset15; }
void Cockpit_CBase::AddHudOffset16() { currentObject->flags |= GAME_CETCObjParam::kSaveOffset16; }

void Cockpit_CBase::SetAnimationByWinner(int32_t a0, int32_t a1) {
  // Winner 0 takes the first animation. Winner 1 and a round without a winner both take the
  // second.
  currentObject->SetAnimation(WinnerIsNotSide0() ? a1 : a0);
}

void Cockpit_CBase::SetAnimationByWinnerReversed(int32_t a0, int32_t a1) {
  currentObject->SetAnimation(WinnerIsNotSide0() ? a0 : a1);
}

void Cockpit_CBase::SetTextureByWinner(int32_t slot, int32_t a1, int32_t a2) {
  ChangeTexture(slot, WinnerIsNotSide0() ? a2 : a1);
}

void Cockpit_CBase::SetTextureByWinnerReversed(int32_t slot, int32_t a1, int32_t a2) {
  ChangeTexture(slot, WinnerIsNotSide0() ? a1 : a2);
}

void Cockpit_CBase::CreateUnlessZenkrai(int32_t entry, int32_t side, int32_t x, int32_t y) {
  // The side is tested first because FighterOf uses it as an array index. Together with
  // CreateForZenkrai this lets a script issue both commands and get one element, whichever fighter
  // the side has.
  if (IsSide(side) && FighterOf(uint32_t(side)) != int32_t(kFighterZenkrai))
    CreateForSide(entry, side, x, y, hud::kNoElement);
}

void Cockpit_CBase::CreateForZenkrai(int32_t entry, int32_t side, int32_t x, int32_t y) {
  if (IsSide(side) && FighterOf(uint32_t(side)) == int32_t(kFighterZenkrai))
    CreateForSide(entry, side, x, y, hud::kNoElement);
}

void Cockpit_CBase::CreatePlayerName(int32_t entry, int32_t side, int32_t x, int32_t y) {
  const uint32_t mode = GAME_GetGameWork().GameMode;
  // In other modes the command creates nothing, so scripts can issue it without testing the mode.
  if (mode == kModeNetwork || mode == kModeReplay) CreateForSide(entry, side, x, y, hud::kPlayerName);
}

void Cockpit_CBase::CreateStockMarks(int32_t entry, int32_t side, int32_t x, int32_t y, int32_t part) {
  // The mark belongs to a single fighter; for any other, or for a side outside 0 and 1, the
  // command does nothing.
  if (!IsSide(side) || FighterOf(uint32_t(side)) != int32_t(kFighterTessik)) return;
  if (GAME_CETCObjParam* child = CreateForSide(entry, side, x, y, hud::kStockMarks)) hud::partIndex(*child) = uint8_t(part);
}

void Cockpit_CBase::CreateRoundNumber(int32_t entry, int32_t animation) {
  if (GAME_CETCObjParam* child = CreateElement(entry, hud::kRoundNumber)) child->SetAnimation(animation);
}

void Cockpit_CBase::CreateOffscreenMarker(int32_t entry, int32_t param) {
  if (GAME_CETCObjParam* child = CreateElement(entry, hud::kOffscreenMarker)) hud::elementParam(*child) = param;
}

void Cockpit_CBase::CreateMarkerFacing(int32_t entry) {
  if (GAME_CETCObjParam* child = CreateElement(entry, hud::kMarkerFacing)) {
    child->side = currentObject->side;
    // The marker copies the parameter of the element that creates it, so both refer to the same
    // thing. The parent's parameter must be set before this command runs.
    hud::elementParam(*child) = hud::elementParam(*currentObject);
  }
}

void Cockpit_CBase::CreateTallyLine(int32_t entry, int32_t x, int32_t y, int32_t part) {
  if (GAME_CETCObjParam* child = CreateElement(entry, hud::kTallyLine)) {
    child->position = Position(x, y);
    // The part number tells the lines of one tally apart; the side is not set here.
    hud::partIndex(*child) = uint8_t(part);
  }
}

// The second argument is accepted to match the command's size in the table but has no effect.
void Cockpit_CBase::CreateClockPulse(int32_t entry, int32_t) { CreateElement(entry, hud::kClockPulse); }

void Cockpit_CBase::RegisterHudFont(int32_t font, int32_t animation) {
  // The factory is a local, so the manager must be done with it when RegisterLayoutFont returns.
  KS_CFontFactory_Cockpit factory{uint32_t(font)};
  GAME_CETCManager::GetInstance()->RegisterLayoutFont(uint32_t(font), uint32_t(animation), &factory);
}

void Cockpit_CBase::SignalRoundCall() { hud::Sequence().goSignal = 1; }

void Cockpit_CBase::PlayRoundCall() {
  uint32_t n = hud::Sequence().roundNumber;
  // Rounds after the tenth repeat the call at index 10, which also keeps the index within the
  // names meant for round calls.
  if (n > kLastRoundCall) n = kLastRoundCall;
  PlaySoundCue(kSoundOwnerSystem, kAnnouncerKind, GAME_CETCManager::GetInstance()->uiSoundNames[n].c_str(), nullptr,
               nullptr, 0);
}

void Cockpit_CBase::PlayNameCall(uint32_t side) {
  VX_String32 name;
  // The side indexes the battle slots unchecked, so callers pass 0 or 1. The voice name depends on
  // the fighter and on whether the side is active.
  name.Assign(GAME_CETCManager::GetFighterVoiceHud(uint32_t(FighterOf(side)), GAME_GetGameWork().IsSideActive(int(side))));
  PlaySoundCue(kSoundOwnerSystem, kAnnouncerKind, name.c_str(), nullptr, nullptr, 0);
}

// Without a winner this calls side 1 and PlayLoserNameCall calls side 0, so the two never name the
// same side.
void Cockpit_CBase::PlayWinnerNameCall() { PlayNameCall(WinnerIsNotSide0() ? 1 : 0); }

void Cockpit_CBase::PlayLoserNameCall() { PlayNameCall(hud::Sequence().roundWinner == 0 ? 1 : 0); }

void Cockpit_CBase::AttachWinnerEffect() {
  const int32_t winner = hud::Sequence().roundWinner;
  // Unlike the image and name commands, this one does not treat a missing winner as side 1: it
  // attaches nothing, as it does for a fighter without a code.
  const char* code = IsSide(winner) ? GAME_FighterCode(FighterOf(uint32_t(winner))) : nullptr;
  if (!code) return;
  char model[32], motion[32];
  // A code of "ab" gives the model "ef_emb_ab" and the motion "ef_emb_ab_motion_000". Both buffers
  // cut the name at 31 characters.
  std::snprintf(model, sizeof(model), "ef_emb_%s", code);
  std::snprintf(motion, sizeof(motion), "ef_emb_%s_motion_000", code);
  currentObject->AttachModel(model, motion);
}

void Cockpit_CBase::RestartUnlessHeld(int32_t entry) {
  // While the sequence hides the HUD, the object stays on its present entry.
  if (!(hud::Sequence().flags & BATTLE_CSequence::kHudHidden)) RestartOnEntry(entry);
}

void Cockpit_ShowInfoMessage(uint32_t side, const char* format, ...) {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  GAME_CETCObjParam* message = manager->CreateObjectByName(kInfoMessageEntry[side ? 1 : 0], 0, GAME_CETCManager::kSceneLayer);
  if (message) {
    message->kind = hud::kInfoMessage;
    // The distance starts at 0 because the loop at the end also moves the new message, bringing it
    // to its first place at 30.
    hud::elementValue(*message) = 0.0f;
    message->side = side;
    // A null format leaves the object's text as it was created.
    if (format) {
      va_list args;
      va_start(args, format);
      std::vsnprintf(message->text, sizeof(message->text), format, args);
      va_end(args);
    }
  }
  // With two messages on a side, the older stands at 60 and the newer at 30. The loop runs even if
  // creation failed, so the older ones still move.
  for (GAME_CETCObjParam* o = manager->First(GAME_CETCManager::kSceneLayer); o; o = GAME_CETCManager::Next(o))
    if (o->kind == hud::kInfoMessage && o->side == side) hud::elementValue(*o) += kInfoMessageStep;
}
