/*
 * Changes a text record only for the current focus owner, and hands out one shared battle record.
 */
#include "Scene/Consumer/cons_MenuText.h"

#include "Scene/Consumer/cons_UIFocusStack.h"

void UIText_SetIfOwner(CMenuTextRecord* record, const char* textId, const VX_String32& owner) {
  if (!record || !textId || !IsUIExclusiveName(owner)) return;
  record->textId.Assign(textId);
}

CMenuTextRecord* GetBattleControlText() {
  static CMenuTextRecord record;
  return &record;
}
