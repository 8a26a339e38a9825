// Inside the input service: the one registry of attached pads, joystick handles and
// controller slots, under one lock (the pad list is read from the enumeration thread).
// Every function here expects the lock to be held by its caller.
#pragma once
#include <SDL2/SDL.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "host/input/input_system.h"
#include "host/input/pad_script.h"
#include "host/input/pads.h"

namespace host::detail {

struct PadEntry {
  PadInfo info;
  int scripted = 0;
  JoyState joy;    // scripted pads only
  XPadState xpad;  // scripted pads only
  SDL_Joystick* joystick = nullptr;
  SDL_GameController* controller = nullptr;
  int32_t handle = -1;  // the joystick handle that holds this pad
  int32_t slot = -1;    // controller slot, for game controllers
};

struct JoystickHandle {
  int used = 0;
  int32_t padId = -1;  // -1 while the pad is pulled out
  PadGuid product;
};

struct InputRegistry {
  std::mutex lock;
  InputBackend backend = InputBackend::Sdl;
  int ready = 0;
  std::vector<PadEntry> pads;
  std::vector<JoystickHandle> handles;
  int32_t slotPad[kXPadSlots] = {-1, -1, -1, -1};
  uint8_t keys[256] = {};
  int32_t nextScriptedId = 1;
  // The pad script being played: its pad, steps, next step and frame.
  int32_t scriptPad = -1;
  std::vector<script::PadStep> script;
  size_t scriptNext = 0;
  uint32_t scriptFrame = 0;
  uint8_t scriptKeys[script::PadStep::kMaxKeys] = {};  // the keys the script holds down
  std::atomic<int> scriptComputerFights{0};            // a "computer" line was passed
};

InputRegistry& Registry();
PadEntry* FindPad(int32_t id);
// Adds a pad at the end of the list; its instance GUID is derived from the product and id.
PadEntry& AddPad(int32_t id, const PadGuid& product, const char* name, int isGameController);
// Closes what the pad holds, loses its handle, frees its slot and drops it from the list.
void RemovePad(int32_t id);
void RemoveAllPads();
// Gives controller slots to game controllers that have none, lowest free slot first.
void AssignSlots();
// One frame of the pad script: the step due now takes effect on its pad and keyboard.
void StepPadScript();
// Lets go of the keys the script held and holds the step's (none for a null step).
void HoldScriptKeys(InputRegistry& r, const script::PadStep* step);

}  // namespace host::detail
