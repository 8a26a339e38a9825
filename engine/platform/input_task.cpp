/*
 * Updates the host first, so the device polls and the last-kind note follow this frame's input.
 */
#include "engine/platform/input_task.h"

#include "engine/platform/input_device_table.h"
#include "engine/platform/last_input_kind.h"
#include "host/input/input_system.h"

uint32_t GAME_InputTask::Update() {
  host::UpdateInput();
  VX_InputDeviceTable::GetInstance().PollAll();
  VX_NoteLastInputKind(VX_InputDeviceTable::GetInstance());
  return 1;
}
