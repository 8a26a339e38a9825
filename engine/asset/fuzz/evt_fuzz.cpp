/*
 * Loads the input as an event file, looks up its records by name and plays 64 updates, running
 * queued sub-blocks and reading the outputs.
 */
#include <cstddef>
#include <cstdint>

#include "engine/asset/event_instance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KS_CEvent event;
  if (!event.Load(data, size)) return 0;
  for (uint32_t t = 0; t < 5; ++t) {
    for (int32_t i = 0; i < event.GetCount(t) && i < 16; ++i)
      event.FindRecord(t, reinterpret_cast<const char*>(event.GetRecord(t, i)));
  }
  KS_CEventInstance instance;
  instance.SetEvent(&event);
  uint16_t cells[8] = {};
  KS_EventTarget target;
  // The entries share one array of 8 cells, and cellCount must match its size because
  // SetParticleCell checks against it.
  for (auto& entry : target.entries) entry.cells = cells, entry.cellCount = 8;
  instance.Start(&target);
  uint32_t words[4];
  for (int frame = 0; frame < 64; ++frame) {
    instance.Update();
    for (uint32_t i = 0; i < instance.GetSlotCount(); ++i) {
      if (instance.GetSubBlockArgs(i, words)) instance.RunSubBlock(i);
      instance.GetAttachment(i, words);
    }
    for (uint32_t id = 0; id < 12; ++id) instance.GetInt(id), instance.GetFloat(id);
  }
  return 0;
}
