// A menu item's values: filling with Set, clamping to a selectable value and stepping
// with its wrap, its end stop for the key repeat and its operation, case by case.
#include <gtest/gtest.h>

#include <vector>

#include "Scene/Consumer/cons_MenuItemManager.h"

namespace {

class CountingMenu : public CMenuItemManager {
 public:
  int32_t OnValueChanged(int32_t index) override {
    changes.push_back(index);
    return 0;
  }
  std::vector<int32_t> changes;
};

// A silent item (no sound device in this test) of the range; only the listed values of the
// first forty are selectable.
CMenuItem Item(int32_t min, int32_t max, int32_t value, std::vector<uint8_t> selectable) {
  CMenuItem item;
  item.Set("ROW", value, max, min, 0, CMenuItem::kNoLink, CMenuItem::kNoLink, 0, 0, 0, 0, 100, 30, nullptr, 0);
  item.SetFlags(CMenuItem::kSteps | CMenuItem::kSilent);
  for (uint8_t& b : item.selectable) b = 0;
  for (size_t k = 0; k < selectable.size(); ++k) item.selectable[k] = selectable[k];
  return item;
}

TEST(MenuItemValues, SteppingSkipsWrapsAndStopsTheRepeatAtAnEnd) {
  struct Case {
    int32_t min, max, value, step;
    std::vector<uint8_t> selectable;
    int32_t expected;
    bool changed, repeatStopped;
  } const cases[] = {
      {0, 3, 0, +1, {1, 0, 1, 1}, 2, true, false},
      {0, 3, 3, +1, {1, 0, 1, 1}, 0, true, true},   // wraps to the minimum, an end
      {0, 3, 2, +1, {1, 0, 1, 1}, 3, true, true},   // the maximum, an end
      {0, 3, 2, +1, {0, 0, 1, 0}, 2, false, false},  // only the value itself may be chosen
      {0, 3, 2, -1, {0, 0, 1, 0}, 2, false, false},
      {0, 99, 39, +1, {1}, 40, true, false},        // 40 and beyond are always selectable
      {0, 99, 45, -1, {0}, 44, true, false},
  };
  for (const Case& c : cases) {
    CountingMenu menu;
    menu.cursor = 3;
    menu.repeat.direction = MenuKeyRepeat::kRight;
    menu.repeat.heldFrames = 5;
    CMenuItem item = Item(c.min, c.max, c.value, c.selectable);
    CMenuItem::StepValue(&menu, &item, c.step);
    EXPECT_EQ(item.value, c.expected) << c.value << " step " << c.step;
    EXPECT_EQ(menu.changes, c.changed ? std::vector<int32_t>{3} : std::vector<int32_t>{}) << c.value;
    EXPECT_EQ(menu.repeat.waitRelease, c.repeatStopped ? 1 : 0) << c.value;
    EXPECT_EQ(c.step > 0 ? item.rightFlash : item.leftFlash, c.changed ? 1 : 0);
  }
}

TEST(MenuItemValues, ClampingTakesTheFirstSelectableValueFromTheMinimum) {
  struct Case {
    int32_t min, max, value;
    std::vector<uint8_t> selectable;
    int32_t expected;
  } const cases[] = {
      {0, 3, -5, {0, 0, 0, 1}, 3},  // the search reaches the maximum
      {0, 3, 9, {1, 1, 1, 1}, 3},
      {0, 3, 1, {0, 0, 1, 1}, 2},
      {0, 3, 1, {0, 0, 0, 0}, 0},  // none selectable: the minimum
      {0, 60, 50, {0}, 50},        // beyond the 40th value always selectable
      {2, 5, 3, {0, 1, 0, 0}, 3},
  };
  for (const Case& c : cases) {
    CMenuItem item = Item(c.min, c.max, c.value, c.selectable);
    item.ClampToSelectableValue();
    EXPECT_EQ(item.value, c.expected) << c.value;
  }
}

TEST(MenuItemValues, SetFillsTheRowAndItsModeDecidesTheValue) {
  CMenuItem item;
  EXPECT_EQ(item.flags, 0u) << "not shown until set";
  EXPECT_EQ(item.visibility, 1.0f);
  item.SetFlags(CMenuItem::kGauge | CMenuItem::kSteps | CMenuItem::kNoLabel | CMenuItem::kSilent);
  item.valueText.Assign("kept");
  item.value = 7;
  item.Set("ROW", 2, 9, 0, 4, 1, 2, 3, 5, 10, 20, 30, 40, nullptr, 1);
  EXPECT_EQ(item.value, 7) << "mode 1 keeps what the player left";
  EXPECT_EQ(item.storedValue, 2) << "and reverts to the given value";
  EXPECT_EQ(item.flags, CMenuItem::kShown | CMenuItem::kSilent);
  EXPECT_STREQ(item.valueText.text, "kept");
  EXPECT_EQ(item.visibility, 0.0f);
  item.Set("ROW", 2, 9, 0, 4, 1, 2, 3, 5, 10, 20, 30, 40, nullptr, 0);
  EXPECT_EQ(item.value, 2);
  item.value = 12;
  item.Set("ROW", 3, 9, 0, 4, 1, 2, 3, 5, 10, 20, 30, 40, nullptr, 2);
  EXPECT_EQ(item.value, 9) << "mode 2 brings it into range";
}

}  // namespace
