#include "Scene/Consumer/cons_MenuText.h"

#include <cstring>

#include "Scene/Consumer/cons_UIFocus.h"

void UIText_SetIfOwner(CMenuTextRecord* record, const char* textId, const VX_String32& owner) {
  const VX_String32 top = GetUIExclusiveName();
  if (!record || !textId || std::memcmp(top.text, owner.text, sizeof(top.text)) != 0) return;
  record->textId.Assign(textId);
}

CMenuTextRecord* GetBattleControlText() {
  static CMenuTextRecord record;
  return &record;
}
