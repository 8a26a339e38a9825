/*
 * Changes the scripted pads and the key table in the registry, under its lock. AttachPad gives the
 * id that the other pad calls take, and an id no longer attached is ignored. A new controller pad
 * can be read through a slot only after the next UpdateInput assigns one.
 */
#include "host/input/scripted_input.h"

#include <cstring>

#include "host/input/input_registry.h"

namespace host::script {

using detail::Registry;

void Reset() {
  std::lock_guard<std::mutex> hold(Registry().lock);
  for (size_t i = Registry().pads.size(); i-- > 0;)
    if (Registry().pads[i].scripted) detail::RemovePad(Registry().pads[i].info.id);
  std::memset(Registry().keys, 0, sizeof(Registry().keys));
  // Cleared along with keys, or the script player would later release keys it no longer holds.
  std::memset(Registry().scriptKeys, 0, sizeof(Registry().scriptKeys));
  Registry().scriptPad = -1;
  Registry().script.clear();
  Registry().scriptComputerFights = 0;
}

void SetKey(uint8_t code, int down) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  Registry().keys[code] = down ? 0x80 : 0;
}

int32_t AttachPad(const char* name, const PadGuid& product, int isGameController) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  // Far above SDL's instance ids so the two never meet.
  const int32_t id = 0x40000000 + Registry().nextScriptedId++;
  // The mark is set before the lock is released; without it, SyncSdlPads would drop the pad as not
  // attached.
  detail::AddPad(id, product, name, isGameController).scripted = 1;
  return id;
}

void DetachPad(int32_t id) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  detail::RemovePad(id);
}

void SetJoyState(int32_t id, const JoyState& state) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  if (detail::PadEntry* pad = detail::FindPad(id)) pad->joy = state;
}

void SetXPadState(int32_t id, const XPadState& state) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  if (detail::PadEntry* pad = detail::FindPad(id)) pad->xpad = state;
}

}  // namespace host::script
