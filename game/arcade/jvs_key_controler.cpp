/*
 * Fills the controller's button slots from one table of pad ids and answers button tests through
 * the input device at deviceIndex.
 */
#include "game/arcade/jvs_key_controler.h"

#include "engine/platform/input_device_table.h"

namespace {

struct Binding {
  uint32_t bit;
  uint32_t id;
};

// Slot -> cabinet pad id; slots 4 to 11 stay unbound.
constexpr Binding kBindings[] = {
    {0, 2},   {1, 5},   {2, 3},   {3, 4},   {12, 6},  {13, 7},  {14, 8},  {15, 9},  {16, 10},
    {17, 11}, {18, 12}, {19, 13}, {20, 13}, {21, 13}, {22, 15}, {23, 14}, {24, 0},  {25, 1},
};

}  // namespace

int GAMEJVS_BattleKeyControler::TestDeviceButton(uint32_t id) {
  if (id == kNoButton) return 0;
  // The table may have no device at this index; the button then counts as up.
  VX_CInput* device = VX_InputDeviceTable::GetInstance().Get(deviceIndex);
  return device ? device->GetButtonState(id) : 0;
}

void GAMEJVS_BattleKeyControler::BindDefaults() {
  for (const Binding& b : kBindings) SetButtonId(b.bit, b.id);
}
