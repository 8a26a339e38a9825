// The menus' text lines: a record that shows one localised text ID on the control row.
// The battle keeps one as its control text (the lesson and challenge key guides). A
// stand-in until the menus exist: the record keeps the ID it was given; nothing draws it.
#pragma once
#include "engine/core/name_buffer.h"

struct CMenuTextRecord {
  VX_String32 textId;
  void Init() { textId.Assign(""); }
};

// Sets the record's text when the caller owns the top exclusive name.
void UIText_SetIfOwner(CMenuTextRecord* record, const char* textId, const VX_String32& owner);
// The battle's control-text record.
CMenuTextRecord* GetBattleControlText();
