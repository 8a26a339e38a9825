#include "game/stage/stage_events.h"

#include "engine/asset/event.h"

const uint32_t* KS_EventBinding(const KS_CEvent* event, uint32_t table, uint32_t i) {
  // Bindings are the stage's own words; the event file itself stays untouched.
  return event ? const_cast<KS_CEvent*>(event)->GetBinding(table, i) : nullptr;
}

const char* KS_EventRecordName(const KS_CEvent* event, uint32_t table, uint32_t i) {
  return event ? reinterpret_cast<const char*>(event->GetRecord(table, i)) : nullptr;
}
