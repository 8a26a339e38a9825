// The option elements of the character select: the colour frame and the palette swatches,
// the key-select and alternate panels, the control-type and CPU-level panels, the button
// marks and hover bars, the easy and alternate toggles and the refused-alternate notice.
#include <cstdio>

#include "game/framework/save_data_manager.h"
#include "game/ui/char_select_kind_parts.h"
#include "game/ui/char_select_kind_util.h"
#include "game/ui/etc_manager.h"

namespace charsel {
namespace {

using C = CharSelectController;
using O = GAME_CETCObjParam;


// Handle 0 means that no child was made and gives null without a search. Callers look the child up
// afresh on every update and test the result, rather than keeping a pointer to it.
O* Find(uint32_t handle, const O& owner) {
  return handle ? UiManager()->FindObjectByHandle(handle, owner.layer) : nullptr;
}

// The offset that puts a panel beyond its own edge of the screen: 800 becomes -800 for slot 0 and
// stays 800 for slot 1.
float Outside(uint32_t side, float distance) { return side ? distance : -distance; }

constexpr uint32_t kDimmed = 0xFF707070u, kWhite = 0xFFFFFFFFu;

}  // namespace

// userInt[0] the frame child's handle, userInt[1] its row (0 first, 1 second).
void UpdateColourFrame(O& o, const C& c) {
  const uint32_t s = o.side & 1;
  const bool active = c.colourMode[s] != 0;
  const uint32_t row = c.colour[s] >= 12 ? 1 : 0;
  O* frame = Find(o.userInt[0], o);
  // The old frame is let go when the colour step ends or the colour crosses between rows, as from
  // 11 to 12. Clearing the handle here lets the code below make the replacement in the same
  // update.
  if (frame && (!active || row != o.userInt[1])) {
    frame->switches[0] = 0;
    o.userInt[0] = 0;
  }
  if (!active || o.userInt[0]) return;
  // If creation fails the handle stays 0, so the next update tries again.
  if (O* made = o.CreateChildByName(s ? "ColorSelectFrame2P" : "ColorSelectFrame1P")) {
    made->side = s;
    o.userInt[0] = made->handle;
    o.userInt[1] = row;
  }
}

// userByte[0] the colour within the row.
void UpdateSwatch(O& o, const C& c) {
  // A swatch is set up once and keeps the row, fighter and version it saw then; later changes in
  // the controller do not reach it.
  if (o.userState[0]) return;
  o.userState[0] = 1;
  const uint32_t s = o.side & 1;
  // With the slot on colour 15, the swatch at place 3 shows colour 3 + 12 = 15.
  const uint32_t colour = o.userByte[0] + (c.colour[s] >= 12 ? 12u : 0u);
  const int32_t fighter = c.fighter[s];
  o.flags |= O::kQuadsOnly;
  // Cleared before the two early returns, so a locked colour or a missing texture leaves the
  // swatch without a quad. Only the second row, colours 12 and up, is checked against the save
  // data.
  o.quadCount = 0;
  if (colour >= 12 && !CSaveDataManager::GetInstance()->IsCharacterUnlocked(fighter, int(colour), int(c.alternate[s])))
    return;
  char name[32];
  std::snprintf(name, sizeof name, "charpal%02u.hip", colour % 100);
  ETCImageSlots& i = o.images;
  if (!UiManager()->GetTextureInfo(name, &i.textureList[0], &i.textureNo[0], &i.paletteList[0], &i.paletteNo[0])) return;
  // The image is chosen by colour and the palette within it by fighter. Fighter 11's alternate
  // version uses palette 19, its shown id.
  i.paletteNo[0] = uint32_t(fighter == 11 && c.alternate[s] ? C::kAlternateShown : fighter);
  i.width[0] = 128;
  i.height[0] = 16;
  AddImageQuad(o, 0, -64, -8, 128, 16);
}

// userInt[1] the "KeySelectCursor" child's handle.
void UpdateKeySelectPanel(O& o, const C& c) {
  const uint32_t s = o.side & 1;
  if (!o.userState[0]) {
    o.userState[0] = 1;
    o.offset.x = Outside(s, 640.0f);
    if (O* cursor = o.CreateChildByName("KeySelectCursor")) o.userInt[1] = cursor->handle;
  }
  // GetControlType answers only 0 or 2, so the cursor has two places: 114 for easy controls and
  // -83 otherwise.
  if (O* cursor = Find(o.userInt[1], o)) cursor->position.y = c.GetControlType(s) == 2 ? 114.0f : -83.0f;
  o.offset.x = Towards(o.offset.x, Outside(s, 640.0f), 64.0f);
}

void UpdateAlternatePanel(O& o, const C& c) {
  const uint32_t s = o.side & 1;
  if (!o.userState[0]) {
    o.userState[0] = 1;
    o.offset.x = Outside(s, 800.0f);
  }
  // The panel comes in while the alternate version is chosen and goes back out when it is not. At
  // 128 a frame the 800 takes seven frames, the last one cut short by the clamp.
  o.offset.x = c.alternate[s] ? Towards(o.offset.x, 0.0f, 128.0f) : Towards(o.offset.x, Outside(s, 800.0f), 128.0f);
}

namespace {

// The order must match kControlNames, because the same index picks the name, the handle in userInt
// and the child's behaviour below.
enum ControlChild : uint32_t { kCentre, kCentreAdd, kEasyBase, kEasy, kTypeA, kTypeB, kArrowR, kArrowL, kControlChildren };
constexpr const char* kControlNames[kControlChildren] = {
    "KeySelect15_Center", "KeySelect15_Center_Add", "KeySelect15_Easy_Base", "KeySelect15_Easy",
    "KeySelect15_TypeA",  "KeySelect15_TypeB",      "KeySelect15_Arrow_R",   "KeySelect15_Arrow_L"};
// Poses for steps 0 to 10. The type buttons swing out to 75 and return to full alpha at both ends,
// while the easy pair swings the other way and fades to nothing at step 10.
constexpr float kTypeOffset[11] = {0, -20, -40, -60, -70, -75, -70, -60, -40, -20, 0};
constexpr float kTypeAlpha[11] = {1, 0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f, 1};
constexpr float kEasyOffset[11] = {0, 20, 40, 60, 70, 75, 70, 60, 40, 20, 0};
constexpr float kEasyAlpha[11] = {1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0};
constexpr uint32_t kLastStep = 10;

// The child's animation step lives in its userByte[7]; it moves one step a frame towards
// the goal and poses the child by the step, unless its third switch holds it at full alpha.
void StepChild(O& child, uint32_t goal, const float (&offsets)[11], const float (&alphas)[11]) {
  uint8_t& step = child.userByte[7];
  if (child.switches[2]) {
    child.alpha = 1.0f;
    return;
  }
  // Goals are only 0 or kLastStep, which keeps the step inside the 11-entry curves. A full change
  // takes ten updates, and a goal that flips midway turns back from the current step.
  if (step < goal) ++step;
  else if (step > goal) --step;
  child.offset.x = offsets[step];
  child.alpha = alphas[step];
}

}  // namespace

// userInt[0..7] the eight children's handles.
void UpdateControlTypePanel(O& o, const C& c) {
  const uint32_t s = o.side & 1, type = c.presetControlType[s];
  const bool easy = type == 3;
  // The panel itself stays hidden; what the player sees are its children, each shown or hidden
  // separately below.
  Show(o, false);
  if (!o.userState[0]) {
    o.userState[0] = 1;
    for (uint32_t i = 0; i < kControlChildren; ++i) {
      O* child = o.CreateChildByName(kControlNames[i]);
      if (!child) continue;
      child->side = s;
      o.userInt[i] = child->handle;
      // These children start at the step their goal below asks for, so the panel opens already in
      // its final pose instead of animating into it.
      if ((i == kEasyBase && easy) || (i == kEasy && !easy) || ((i == kTypeA || i == kTypeB) && easy))
        child->userByte[7] = kLastStep;
    }
  }
  // kControlChildren is no child's index, so any other type value leaves none current and both
  // type buttons dimmed.
  const uint32_t currentChild = type == 1 ? kTypeA : type == 2 ? kTypeB : type == 3 ? kEasy : kControlChildren;
  for (uint32_t i = 0; i < kControlChildren; ++i) {
    O* child = Find(o.userInt[i], o);
    if (!child) continue;
    // The arrows are never shown, exactly one of the two easy pictures is, and the rest always
    // are.
    const bool shown = i == kEasyBase ? !easy : i == kEasy ? easy : i != kArrowR && i != kArrowL;
    Show(*child, shown);
    if (i == kTypeA || i == kTypeB) {
      child->colourFrom = i == currentChild ? kWhite : kDimmed;
      StepChild(*child, easy ? kLastStep : 0, kTypeOffset, kTypeAlpha);
    } else if (i == kEasyBase) {
      StepChild(*child, easy ? kLastStep : 0, kEasyOffset, kEasyAlpha);
    } else if (i == kEasy) {
      StepChild(*child, easy ? 0 : kLastStep, kEasyOffset, kEasyAlpha);
    }
    // The current choice's switches are held back until the panel's frame 20; the other shown
    // children get theirs at once.
    if (shown && (i != currentChild || o.frameCount >= 20)) {
      child->switches[0] = 1;
      child->switches[1] = 0;
    }
  }
}

namespace {

// The first two are the panel's base and frame; the five levels follow in order, so level 3 is
// child 5. kFirstLevelChild must change with this list.
constexpr const char* kLevelNames[7] = {"CPULvSelect15_Base",   "CPULvSelect15_Frame", "CPULvSelect15_Beginer",
                                        "CPULvSelect15_Easy",   "CPULvSelect15_Normal", "CPULvSelect15_Hard",
                                        "CPULvSelect15_Hell"};
constexpr uint32_t kFirstLevelChild = 2;

}  // namespace

// userInt[0..6] the seven children's handles.
void UpdateCpuLevelPanel(O& o, const C& c) {
  const uint32_t s = o.side & 1;
  if (!o.userState[0]) {
    o.userState[0] = 1;
    for (uint32_t i = 0; i < 7; ++i)
      if (O* child = o.CreateChildByName(kLevelNames[i])) {
        child->side = s;
        o.userInt[i] = child->handle;
      }
  }
  for (uint32_t i = 0; i < 7; ++i) {
    O* child = Find(o.userInt[i], o);
    if (!child) continue;
    // Switch 0 goes off while the level is being chosen. Once that ends, a child whose switch 0 is
    // still off loses switch 1 as well, and the tint below then turns from white to dimmed in the
    // same update.
    if (c.cpuLevelSelect[s]) child->switches[0] = 0;
    else if (!child->switches[0]) child->switches[1] = 0;
    // Skipping the base and frame also keeps the unsigned subtraction below from wrapping.
    if (i < kFirstLevelChild) continue;
    if (i - kFirstLevelChild == c.cpuLevel[s]) {
      child->alphaVelocity = 0.1f;
      child->colourFrom = child->switches[1] ? kWhite : kDimmed;
    } else {
      // Every level but the chosen one fades out, so after a change the old and new labels cross
      // over.
      child->alphaVelocity = -0.1f;
    }
  }
}

// Shown when userInt[0] equals who hovers the key-configuration button: 1 slot 0 only, 2
// slot 1 only, 3 both, 0 neither.
void UpdateKeyConfigMark(O& o, const C& c) {
  // One bit for each slot makes the two tests a single number: slot 1 hovering alone gives 0 + 2 =
  // 2.
  const uint32_t hover = (c.hoveredButton[0] == 1 ? 1u : 0u) | (c.hoveredButton[1] == 1 ? 2u : 0u);
  Show(o, o.userInt[0] == hover);
}

// userInt[0] 0 the easy flag, 1 the alternate flag.
void UpdateToggle(O& o, const C& c) {
  const uint32_t s = o.side & 1;
  const bool alternate = o.userInt[0] == 1;
  if (!o.userState[0]) {
    o.userState[0] = 1;
    o.offset.x = Outside(s, 800.0f);
  }
  // A computer slot has neither toggle. The alternate one also needs its flag set, while the easy
  // one is withheld by kNoEasy or by the slot's cpu mark.
  bool shown = !IsCpuSlot(c, s);
  if (alternate) shown = shown && (c.flags & C::kAlternates);
  else shown = shown && !(c.flags & C::kNoEasy) && !c.cpu[s];
  // At 40 a frame the full 800 takes twenty updates, and a change midway reverses from where the
  // toggle stands.
  o.offset.x = Towards(o.offset.x, shown ? 0.0f : Outside(s, 800.0f), 40.0f);
  const bool on = alternate ? c.alternate[s] : c.easy[s];
  o.flags |= O::kQuadsOnly;
  o.quadCount = 0;
  // The image holds two 64-pixel rows, off above on, so the state only moves the source rectangle.
  AddImageQuad(o, 0, -256, -32, 512, 64, 0, on ? 64.0f : 0.0f);
}

// userInt[0] 0 over the easy button (2), 1 over the alternate button (3).
void UpdateHoverBar(O& o, const C& c) {
  const uint32_t s = o.side & 1;
  o.flags |= O::kQuadsOnly;
  o.quadCount = 0;
  // The quad is rebuilt on each update and exists only while this slot hovers the matching button.
  // Here the image row follows the slot, not a state.
  if (c.hoveredButton[s] == (o.userInt[0] ? 3u : 2u)) AddImageQuad(o, 0, -256, -32, 512, 64, 0, s ? 64.0f : 0.0f);
}

// userByte[0] the frames of shaking left.
void UpdateNoticeShake(O& o, C& c) {
  const uint32_t s = o.side & 1;
  Show(o, !c.IsAlternateAvailable(c.fighter[s]));
  // Slot 0 uses 0x1000 and slot 1 uses 0x2000.
  const uint32_t bit = C::kAlternateNotice0 << s;
  uint8_t& counter = o.userByte[0];
  if (counter == 0) {
    o.offset = {0, 0};
    o.addColourFrom = 0;
    if (!(c.flags & bit)) return;
    // The request is taken only when no shake is running. One raised during a shake stays set and
    // starts another 48 updates when the counter reaches 0.
    c.flags &= ~bit;
    counter = 48;
    return;
  }
  // The distance rises and falls between 0 and 6 every six counts, and the direction changes every
  // three. Counter 47 gives m 5, a 1 and q 3, so the offset is (0, -2); counter 44 gives m 2, a 2
  // and q 2, so it is (0, 4).
  const uint32_t m = counter % 6, a = m < 3 ? m : 6 - m, q = (counter / 3) % 4;
  const float d = float(2 * a);
  o.offset = q == 0 ? VX_Vector2{d, 0} : q == 1 ? VX_Vector2{-d, 0} : q == 2 ? VX_Vector2{0, d} : VX_Vector2{0, -d};
  o.addColourFrom = 0xFF0000;
  --counter;
}

}  // namespace charsel
