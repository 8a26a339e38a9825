// A menu's rows: construction and filling, the selectable values and stepping a value
// left or right with its wrap, its end stop for the key repeat and its sound.
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_MenuSE.h"

// All selectable marks start at zero, so the first 40 values of the range are barred until Set
// marks them.
CMenuItem::CMenuItem()
    : flags(0),
      value(0),
      highlight(0),
      leftFlash(0),
      rightFlash(0),
      storedValue(0),
      max(0),
      min(0),
      id(0),
      linkLeft(kNoLink),
      linkRight(kNoLink),
      linkUp(kNoLink),
      linkDown(kNoLink),
      x(0),
      y(0),
      width(0),
      height(0),
      textureSource(nullptr),
      labelAlign(0),
      labelOffset(0.0f),
      valueWidth(0.0f),
      visibility(1.0f),
      iconIndex(0),
      selectable{},
      highlightFade(0.0f),
      bounce(0.0f) {}

void CMenuItem::Set(const char* itemLabel, int32_t itemValue, int32_t itemMax, int32_t itemMin, int32_t itemId,
                    int32_t left, int32_t right, int32_t up, int32_t down, int32_t rx, int32_t ry, int32_t rw,
                    int32_t rh, CResidentPack* source, int32_t mode) {
  // The limits are stored first because the clamp of mode 2 reads them.
  max = itemMax;
  min = itemMin;
  id = itemId;
  linkLeft = left, linkRight = right, linkUp = up, linkDown = down;
  x = rx, y = ry, width = rw, height = rh;
  textureSource = source;
  label.Assign(itemLabel);
  leftFlash = rightFlash = 0;
  storedValue = itemValue;
  if (mode == 0)
    value = itemValue;
  else if (mode == 2)
    ClampToSelectableValue();
  // Other flags, such as kSilent, survive a refill.
  flags = (flags & ~(kGauge | kSteps | kNoLabel)) | kShown;
  highlight = 0;
  labelAlign = 0;
  labelOffset = valueWidth = 0.0f;
  for (CMenuItemPart& part : valueSlots) part = CMenuItemPart{};
  backImage = frontImage = VX_String64{};
  visibility = 0.0f;
  iconIndex = 0;
  // Every mark is switched back on, so a menu that bars values has to clear its marks after
  // calling Set.
  for (uint8_t& s : selectable) s = 1;
}

int CMenuItem::IsSelectable(int32_t v) const {
  // Marks are indexed from min: with min 1, value 3 reads selectable[2]. Values 40 or more above
  // min have no mark and count as selectable; the 64-bit difference cannot overflow.
  const int64_t k = int64_t(v) - min;
  return k >= kSelectable || (k >= 0 && selectable[k]) ? 1 : 0;
}

void CMenuItem::ClampToSelectableValue() {
  if (value < min) value = min;
  if (value > max) value = max;
  if (IsSelectable(value)) return;
  for (int32_t v = min; v <= max; ++v) {
    if (IsSelectable(v)) {
      value = v;
      return;
    }
  }
  // With nothing selectable the value still ends at min, even though min is barred.
  value = min;
}

// With a range of 0 to 3 and 2 barred, a step right from 1 skips to 3, and the next one wraps to
// 0. If no other value is selectable, the item stays untouched, with no flash, callback or sound.
void CMenuItem::StepValue(CMenuItemManager* menu, CMenuItem* item, int32_t step) {
  if (item->max < item->min || (step != 1 && step != -1)) return;
  const int32_t start = item->value;
  int32_t v = start;
  // At most one lap of the range.
  for (int64_t tries = int64_t(item->max) - item->min + 1; tries >= 0; --tries) {
    const int64_t next = int64_t(v) + step;
    v = next > item->max ? item->min : next < item->min ? item->max : int32_t(next);
    if (v == start || item->IsSelectable(v)) break;
  }
  if (v == start || !item->IsSelectable(v)) return;
  item->value = v;
  (step > 0 ? item->rightFlash : item->leftFlash) = 1;
  bool below = false, above = false;
  for (int32_t u = item->min; u < v && !below; ++u) below = item->IsSelectable(u);
  for (int32_t u = v + 1; u <= item->max && !above; ++u) above = item->IsSelectable(u);
  // Landing on the first or last selectable value stops a held key there, so wrapping takes a new
  // press.
  if (!below || !above) menu->repeat.Cancel();
  // Called once the new value is stored, so an override reads the new one.
  menu->OnValueChanged(menu->cursor);
  if (!(item->flags & kSilent)) PlayMenuSE_03();
}
