/*
 * Reports an event engine's slots to a state visitor, in slot order under one "events" group.
 * Inactive slots are skipped, and owned object handles are reduced to held-or-empty bits, so the
 * handle numbers themselves never reach the visitor.
 */
#include "Scene/Battle/battle_StateHash.h"
#include "game/modes/story/event_script_base.h"

void GAME_CEventScriptBase::VisitState(BATTLE_CStateVisitor& v) const {
  v.Group("events");
  auto held = [](const int32_t* handles, uint32_t n) {
    uint32_t bits = 0;
    // Both 0 and -1 count as empty, so handles {5, -1, 0, 7} give 0x9.
    for (uint32_t i = 0; i < n; ++i) bits |= uint32_t(handles[i] != 0 && handles[i] != -1) << i;
    return bits;
  };
  for (int32_t i = 0; i < kSlots; ++i) {
    const GAME_CEventSlot& s = slots_[i];
    if (!s.active) continue;
    v.Group("event", i);
    v.I32("slot", i);
    v.Name("name", s.name.text, sizeof s.name.text);
    const uint32_t words[8] = {s.main, s.keep, s.ended, s.active, s.waiting, uint32_t(s.waitCounter), s.line, s.depth};
    v.U32s("words", words, 8);
    v.U32s("returnStack", s.returnStack, GAME_CEventSlot::kStack);
    v.I32s("children", s.children, GAME_CEventSlot::kChildren);
    v.U32("objectsHeld", held(s.objects, GAME_CEventSlot::kObjects));
    v.U32("specialObjectsHeld", held(s.specialObjects, GAME_CEventSlot::kSpecialObjects));
    const uint32_t counts[2] = {s.objectCount, s.childCount};
    v.U32s("counts", counts, 2);
  }
}
