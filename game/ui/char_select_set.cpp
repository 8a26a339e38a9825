#include "game/ui/char_select_set.h"

#include "game/ui/char_select_font.h"
#include "game/ui/char_select_kinds.h"
#include "game/ui/etc_manager.h"

namespace {

GAME_CETCManager* Ui() { return GAME_CETCManager::GetInstance(); }

}  // namespace

int CharSelect_CBase::Execute(uint32_t opcode, const uint32_t* args) {
  switch (opcode) {
#define ETC_COMMAND ETC_DISPATCH_CASE
#include "game/ui/char_select_commands.def"
#undef ETC_COMMAND
  }
  return ExecuteCommon(opcode, args);
}

void CharSelect_CBase::UpdateKind() { CharSelect_UpdateKind(*currentObject, Ui()->charSelectController); }

GAME_CETCObjParam* CharSelect_CBase::CreateOfKind(int32_t entry, uint32_t kind) {
  GAME_CETCObjParam* child = entry >= 0 ? currentObject->CreateChildByID(uint32_t(entry)) : nullptr;
  if (child) child->kind = kind;
  return child;
}

GAME_CETCObjParam* CharSelect_CBase::CreateOfKindAt(int32_t entry, uint32_t kind, int32_t x, int32_t y) {
  GAME_CETCObjParam* child = CreateOfKind(entry, kind);
  if (child) child->position = {float(x), float(y)};
  return child;
}

void CharSelect_CBase::CreateSelectPointer(int32_t a0) { CreateOfKind(a0, charsel::kPointer); }

void CharSelect_CBase::CreateLargePortrait(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  GAME_CETCObjParam* child = CreateOfKindAt(a0, charsel::kLargePortrait, a1, a2);
  if (!child) return;
  child->side = uint32_t(a3) & 1;
  child->userInt[0] = uint32_t(a4) & 1;
  if (const char* name = Ui()->GetScriptName(uint32_t(a5), GAME_CETCManager::kSceneLayer)) child->SetTexture(0, name);
}

void CharSelect_CBase::CreateFighterNameImage(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  if (GAME_CETCObjParam* child = CreateOfKindAt(a0, charsel::kFighterName, a1, a2)) child->side = uint32_t(a3) & 1;
}

void CharSelect_CBase::CreateCountdown(int32_t a0, int32_t a1, int32_t a2) {
  CreateOfKindAt(a0, charsel::kCountdown, a1, a2);
}

void CharSelect_CBase::RegisterCountdownFont(int32_t a0, int32_t a1) {
  KS_CFontFactory_CharSelect factory(0);
  Ui()->RegisterLayoutFont(uint32_t(a0), uint32_t(a1), &factory);
}

void CharSelect_CBase::CreateStagePreview(int32_t a0) { CreateOfKind(a0, charsel::kStagePreview); }

void CharSelect_CBase::CreateListFocusMark(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  if (GAME_CETCObjParam* child = CreateOfKindAt(a0, charsel::kListFocusMark, a2, a3)) child->userInt[0] = uint32_t(a1);
}

void CharSelect_CBase::CreateColourCursor(int32_t a0) {
  if (GAME_CETCObjParam* child = CreateOfKind(a0, charsel::kColourCursor)) child->side = currentObject->side;
}

void CharSelect_CBase::SelectRenderLayer36() { currentObject->renderLayer = 36; }
void CharSelect_CBase::SelectRenderLayer20() { currentObject->renderLayer = 20; }
void CharSelect_CBase::SelectRenderLayer1() { currentObject->renderLayer = 1; }
void CharSelect_CBase::SelectRenderLayer12() { currentObject->renderLayer = 12; }

void CharSelect_CBase::CreatePlainSprite(int32_t a0, int32_t a1, int32_t a2) {
  CreateOfKindAt(a0, charsel::kPlainSprite, a1, a2);
}

void CharSelect_CBase::Nop258(int32_t, int32_t, int32_t, int32_t) {}
void CharSelect_CBase::Nop272(int32_t, int32_t, int32_t, int32_t) {}
void CharSelect_CBase::Nop273(int32_t, int32_t, int32_t, int32_t) {}
