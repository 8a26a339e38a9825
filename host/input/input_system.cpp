/*
 * Starts, stops and steps the input service, holding the registry lock through each call. A frame
 * runs in a fixed order: SDL's states are refreshed, the pad list is matched to the attached
 * devices, a playing pad script advances, and controllers without a slot get one. With the
 * scripted back end the SDL steps are skipped and the rest is the same.
 */
#include "host/input/input_system.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "host/input/input_registry.h"

namespace host {
namespace {

using detail::Registry;

PadGuid GuidOf(SDL_JoystickGUID guid) {
  PadGuid out;
  std::memcpy(out.bytes, guid.data, sizeof(out.bytes));
  return out;
}

// Brings the pad list in line with SDL's device list: new pads are appended (a game
// controller is opened as one at once), pads no longer attached are dropped.
void SyncSdlPads() {
  detail::InputRegistry& r = Registry();
  const int n = SDL_NumJoysticks();
  std::vector<int32_t> attached;
  for (int i = 0; i < n; ++i) {
    // The index i is only a place in SDL's current list; the instance id stays with the device, so
    // pads are kept by id.
    const int32_t id = SDL_JoystickGetDeviceInstanceID(i);
    if (id < 0) continue;
    attached.push_back(id);
    if (detail::FindPad(id)) continue;
    const int isController = SDL_IsGameController(i) ? 1 : 0;
    detail::PadEntry& pad =
        detail::AddPad(id, GuidOf(SDL_JoystickGetDeviceGUID(i)), SDL_JoystickNameForIndex(i), isController);
    if (isController) pad.controller = SDL_GameControllerOpen(i);
  }
  // RemovePad erases from this list, so walking it backwards keeps the indices still to come
  // valid.
  for (size_t i = r.pads.size(); i-- > 0;) {
    const detail::PadEntry& pad = r.pads[i];
    if (pad.scripted) continue;
    bool present = false;
    for (int32_t id : attached) present = present || id == pad.info.id;
    if (!present) detail::RemovePad(pad.info.id);
  }
}

}  // namespace

void SelectInputBackend(InputBackend backend) {
  std::lock_guard<std::mutex> hold(Registry().lock);
  Registry().backend = backend;
}

InputBackend CurrentInputBackend() {
  std::lock_guard<std::mutex> hold(Registry().lock);
  return Registry().backend;
}

int InitInput() {
  detail::InputRegistry& r = Registry();
  std::lock_guard<std::mutex> hold(r.lock);
  if (r.ready) return 1;
  if (r.backend == InputBackend::Sdl) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return 0;
    // States are taken once per frame by UpdateInput; events would only pile up.
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
  }
  r.ready = 1;
  return 1;
}

void ShutdownInput() {
  detail::InputRegistry& r = Registry();
  std::lock_guard<std::mutex> hold(r.lock);
  if (!r.ready) return;
  // Devices must be closed before SDL's subsystems quit, and handles must still exist here because
  // RemovePad writes to the entry of a held pad.
  detail::RemoveAllPads();
  r.handles.clear();
  if (r.backend == InputBackend::Sdl) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  r.ready = 0;
}

int InputReady() {
  std::lock_guard<std::mutex> hold(Registry().lock);
  return Registry().ready;
}

void UpdateInput() {
  detail::InputRegistry& r = Registry();
  std::lock_guard<std::mutex> hold(r.lock);
  if (!r.ready) return;
  if (r.backend == InputBackend::Sdl) {
    SDL_JoystickUpdate();
    SyncSdlPads();
  }
  detail::StepPadScript();
  // This comes last so that a controller plugged in during this update has its slot before the
  // frame reads it.
  detail::AssignSlots();
}

}  // namespace host
