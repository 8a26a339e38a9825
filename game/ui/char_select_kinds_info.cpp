// The character info of the character select: a watcher per slot makes a "CharInfo" object
// for each fighter the pointer settles on while the slot is being chosen, and that object
// shows its text effect: appear, hold, leave, then stop.
#include "game/framework/text_effect.h"
#include "game/ui/char_select_kind_parts.h"
#include "game/ui/etc_manager.h"

namespace charsel {
namespace {

using C = CharSelectController;
using O = GAME_CETCObjParam;

enum InfoStep : int32_t { kStopped = -2, kWaiting = -1, kAppearing = 1, kHolding = 2, kLeaving = 3 };
constexpr uint32_t kAppear = 0x30000, kHold = 1, kLeave = 0x10002;
constexpr uint32_t kHoldFrames = 12000;
constexpr uint32_t kInfoWait = 60;

// Plays the mode from the object's frame 0 (the manager evaluates an object's text effect at
// its age); the mode's length in frames, 0 for a text the effect cannot build.
uint32_t Play(O& o, uint32_t mode) {
  o.frameCount = 0;
  const int32_t length = GAME_CTextEffect::Build(mode, &o.textEffect, 0);
  return length > 0 ? uint32_t(length) : 0;
}

}  // namespace

// userInt[6] the info object's handle, userInt[7] its fighter + 1 (0: none).
void UpdateCharInfoWatcher(O& o, const C& c) {
  GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
  const uint32_t s = o.side & 1;
  const int32_t fighter = c.fighter[s];
  const bool shown = c.slotState[s] == C::kSlotChoosing && !c.colourMode[s] && fighter >= 0 && fighter < C::kFighters;
  if (shown && o.userInt[7] == uint32_t(fighter + 1)) return;
  if (o.userInt[6]) ui->DeleteObjectByHandle(o.userInt[6]);
  o.userInt[6] = o.userInt[7] = 0;
  if (!shown) return;
  o.userInt[7] = uint32_t(fighter + 1);
  if (O* info = o.CreateChildByName("CharInfo")) {
    info->kind = kCharInfo;
    info->side = s;
    info->userInt[0] = uint32_t(kWaiting);
    info->userInt[1] = kInfoWait;
    o.userInt[6] = info->handle;
  }
}

// userInt[0] the step, userInt[1] the frame the text waits for, userInt[2] the current
// mode's length.
void UpdateCharInfo(O& o) {
  const int32_t step = int32_t(o.userInt[0]);
  if (step == kWaiting) {
    if (o.userInt[1] > o.frameCount || !o.StartTextEffect()) return;
    if (GAME_CTextEffect* effect = GAME_CTextEffect::IsRunning(&o.textEffect)) {
      effect->fontEntry = 0;
      effect->textId = 0;
      effect->layoutFlags = 0x20200;
      effect->letterSpacing = -5;
    }
    o.userInt[2] = Play(o, kAppear);
    o.userInt[0] = uint32_t(kAppearing);
  } else if (step == kAppearing && o.frameCount >= o.userInt[2]) {
    Play(o, kHold);
    o.userInt[0] = uint32_t(kHolding);
  } else if (step == kHolding && o.frameCount >= kHoldFrames) {
    o.userInt[2] = Play(o, kLeave);
    o.userInt[0] = uint32_t(kLeaving);
  } else if (step == kLeaving && o.frameCount >= o.userInt[2]) {
    o.StopTextEffect();
    o.userInt[0] = uint32_t(kStopped);
  }
}

}  // namespace charsel
