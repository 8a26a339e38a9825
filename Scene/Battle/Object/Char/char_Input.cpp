// The fighter's input pass: once a frame the pad (or the computer player's choice) becomes
// the two 250-entry halves of the recognised-input table, one per facing. The button
// counters, the two sets of double-tap detectors, the jump bytes and the guard words carry
// over from frame to frame; the table itself is rebuilt from nothing every frame.
#include <cstring>
#include <initializer_list>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_InputLayout.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"

using namespace char_input;

namespace {

constexpr int32_t kMashStep = 100;
constexpr int32_t kMashWindow = 12;
constexpr int32_t kMashed = 400;
constexpr int32_t kPressGrace = 5;
constexpr int32_t kRecentPress = 4;  // "pressed within 4 frames": counter 1..5
constexpr uint8_t kJumpDelayCap = 100;
constexpr uint8_t kTapWindow = 12;
constexpr uint8_t kTapChanges = 5;
constexpr uint8_t kTapHitShort = 3;
constexpr uint8_t kTapHitLong = 6;
constexpr int32_t kGuardMemory = 6;
constexpr int32_t kSideChangeWindow = 3;

// The nine directions of one half: which exact directions are true (two can be, with
// opposite keys held together).
struct Directions {
  bool exact[10] = {};
  bool Group(int d) const {
    static constexpr int kGroups[10][3] = {{0, 0, 0}, {1, 2, 4}, {1, 2, 3}, {2, 3, 6}, {1, 4, 7}, {5, 5, 5},
                                           {3, 6, 9}, {4, 7, 8}, {7, 8, 9}, {6, 8, 9}};
    // Neutral counts as part of every direction's group here, so its row in the table is never
    // looked up.
    if (d == 5) return true;
    return exact[kGroups[d][0]] || exact[kGroups[d][1]] || exact[kGroups[d][2]];
  }
  bool AnyOf(std::initializer_list<int> ds) const {
    for (int d : ds)
      if (exact[d]) return true;
    return false;
  }
};

Directions ReadDirections(uint32_t held, int half) {
  const bool forward = held & (half == 0 ? kMaskRight : kMaskLeft);
  const bool back = held & (half == 0 ? kMaskLeft : kMaskRight);
  const bool up = held & kMaskUp, down = held & kMaskDown;
  Directions d;
  // The diagonals do not check for the opposite key: left, right and down together give both 1 and
  // 3, while 2 needs down with neither side held.
  d.exact[1] = back && down;
  d.exact[2] = down && !back && !forward;
  d.exact[3] = forward && down;
  d.exact[4] = back && !up && !down;
  d.exact[5] = !forward && !back && !up && !down;
  d.exact[6] = forward && !up && !down;
  d.exact[7] = back && up;
  d.exact[8] = up && !back && !forward;
  d.exact[9] = forward && up;
  return d;
}

// The direction in half-0 terms, back before forward and down before up.
uint8_t DirectionCode(uint32_t held) {
  const bool back = held & kMaskLeft, forward = held & kMaskRight;
  const bool down = held & kMaskDown, up = held & kMaskUp;
  if (back) return down ? 1 : up ? 7 : 4;
  if (forward) return down ? 3 : up ? 9 : 6;
  return down ? 2 : up ? 8 : 5;
}

void CountUp(int32_t& counter, bool pressed, bool held) {
  // A count starts only on a press, so a button still held after its counter was cleared stays at
  // 0 until it is pressed again.
  if (pressed)
    counter = 1;
  else if (held && counter >= 1)
    ++counter;
  else
    counter = 0;
}

// One set of double-tap detectors for the frame's direction c; answers, per index, whether
// a double tap is recorded at this point (before the countdown).
void StepDetectors(uint8_t* set, uint8_t c, uint8_t hitFrames, bool recorded[2]) {
  const uint8_t last = set[kTapLastDir];
  for (int i = 0; i < 2; ++i) {
    // Index 0 watches the right side (6, 9, 3) and index 1 the left (4, 7, 1), both in half-0
    // terms whatever way the fighter faces.
    const uint8_t p = i == 0 ? 6 : 4, u = i == 0 ? 9 : 7, l = i == 0 ? 3 : 1;
    uint8_t& window = set[kTapWindow0 + i];
    uint8_t& hit = set[kTapHit0 + i];
    uint8_t& changes = set[kTapChanges0 + i];
    const bool lastInGroup = last == p || last == u || last == l;
    if (window == 0) {
      // The first tap opens the window: entering the straight direction or the upper diagonal from
      // a different one. A direction that is merely held does not reopen it.
      if (hit == 0 && ((c == u && last != u) || (c == p && last != p))) {
        window = kTapWindow;
        changes = kTapChanges;
      }
    } else if (c == p && !lastInGroup) {
      // The second tap must be the straight direction, entered from outside the group. For 6, 5, 6
      // the third step records the hit; rolling from 9 to 6 does not.
      window = 0;
      hit = hitFrames;
      changes = 0;
    }
    // Leaving the group ends the hit early, so a double tap stays recorded only while that side is
    // held.
    if (c != u && c != p && c != l) hit = 0;
    recorded[i] = hit != 0;
    KS_CountDown(window);
    KS_CountDown(hit);
    // The opening step uses up the first of the five changes, so wandering through other
    // directions closes the window on the fifth even with frames left.
    if (changes != 0 && c != last && --changes == 0) window = hit = 0;
  }
  set[kTapLastDir] = c;
}

bool Recent(int32_t counter) { return counter >= 1 && counter <= kRecentPress + 1; }

}  // namespace

bool OBJ_CCharBase::IsRuleSwitch717() { return GAME_CGameEnv::GetEtcFunction(GAME_GetCurrentSystemSettings()) != 0; }

void OBJ_CCharBase::Command23002() {
  // With the lock set, an up key that is still held does not jump from the ground; a new press
  // must clear it. The full delay count drops an air jump that was pending.
  inputFlags[kJumpDelay] = kJumpDelayCap;
  inputFlags[kJumpLock] = 1;
}

int32_t OBJ_CCharBase::UpdateInputTable() {
  FillInputTable();
  return 0;
}

void OBJ_CCharBase::FillInputTable() {
  std::memset(inputTable, 0, sizeof inputTable);
  inputTable[0][kAlways] = inputTable[1][kAlways] = 1;
  // Without player control only the always-true entries are set. Clearing the press counters means
  // a button held through this phase does not count as pressed when control returns.
  if (!(BATTLE_CObjectManager::GetInstance()->flags & BATTLE_CObjectManager::kFlagPlayerControl)) {
    for (int k = 0; k < kButtons; ++k) buttonCounters.pressFrames[k] = buttonCounters.mashValue[k] = buttonCounters.mashTimer[k] = 0;
    buttonCounters.pressGrace = 0;
    return;
  }
  if (IsCPU()) {
    InjectCPUInput();
    // A CPU fighter normally ends here with its injected buttons. While a macro is active it goes
    // on through the key controller, where UpdateInputMacro puts the macro's inputs, and the
    // values read there replace the injected ones.
    if (!cpuParams.macroActive) return;
  }
  const GAME_KeyControler* keys = GetInputKeyController();
  if (!keys) return;
  const uint32_t held = keys->TestOn(0xFFFFFFFFu), pressed = keys->TestTrigger(0xFFFFFFFFu);
  const uint32_t released = keys->TestRelease(0xFFFFFFFFu);
  const int pad = GAME_GetGameWork().GetSideValue(player);
  const uint32_t masks[kButtons] = {GAME_GetAttackMask0(pad), GAME_GetAttackMask1(pad), GAME_GetAttackMask2(pad),
                                    GAME_GetAttackMask3(pad), GAME_GetButtonMaskCfg4(pad)};
  const bool easy = IsHumanControlStyle2();

  ButtonCounters& b = buttonCounters;
  for (int k = 0; k < kButtons; ++k) {
    CountUp(b.pressFrames[k], pressed & masks[k], held & masks[k]);
    // ConsumeButtonPresses clears the first counter set but not this one, which the two-button
    // test below relies on.
    CountUp(b.pressFramesB[k], pressed & masks[k], held & masks[k]);
  }
  for (int k = 0; k < kButtons; ++k) {
    // Each press adds 100 and allows 12 frames for the next, so four presses in time reach the 400
    // that the mash entries need. If the timer runs out, the whole value is lost.
    if (b.pressFrames[k] == 1) {
      b.mashValue[k] += kMashStep;
      b.mashTimer[k] = kMashWindow;
    } else if (b.mashTimer[k] >= 1 && --b.mashTimer[k] == 0) {
      b.mashValue[k] = 0;
    }
  }
  const uint32_t graceButtons = masks[0] | masks[1] | masks[2] | (easy ? masks[3] : 0);
  if (pressed & graceButtons)
    b.pressGrace = kPressGrace;
  else
    KS_CountDown(b.pressGrace);
  // This step comes before the jump code may zero the counter, so the frame of the press itself
  // counts as 0.
  if (inputFlags[kJumpDelay] < kJumpDelayCap) ++inputFlags[kJumpDelay];

  const uint8_t c = DirectionCode(held);
  bool shortTaps[2], longTaps[2];
  StepDetectors(&inputFlags[kTapSetShort], c, kTapHitShort, shortTaps);
  StepDetectors(&inputFlags[kTapSetLong], c, kTapHitLong, longTaps);
  (void)longTaps;

  // The jump input is the same in both halves.
  const bool upPressed = pressed & kMaskUp, upHeld = held & kMaskUp;
  bool jump = false;
  if (upPressed) inputFlags[kJumpLock] = 0;
  if (!IsAirborne()) {
    // On the ground holding up is enough unless the lock is set, and a fresh press clears the lock
    // first.
    jump = upHeld && inputFlags[kJumpLock] == 0;
  } else if (constant18268 == 0) {
    jump = upPressed;
  } else {
    if (upPressed) inputFlags[kJumpDelay] = 0;
    // With a constant of 3, the air jump comes on the third frame after the press; pressing up
    // again before that restarts the wait.
    jump = inputFlags[kJumpDelay] == constant18268;
  }

  const bool s717 = IsRuleSwitch717();
  for (int half = 0; half < 2; ++half) {
    uint8_t* t = inputTable[half];
    for (int k = 0; k < kButtons; ++k) {
      const int base = ButtonBlock(k);
      t[base + kHeld] = (held & masks[k]) != 0;
      t[base + kPressed] = (pressed & masks[k]) != 0;
      t[base + kReleased] = (released & masks[k]) != 0;
      t[base + kPressedRecently] = Recent(b.pressFrames[k]);
      t[base + kNotHeld] = !(held & masks[k]);
    }
    const Directions d = ReadDirections(held, half);
    for (int dir = 1; dir <= 9; ++dir) {
      const int base = DirectionBlock(dir);
      t[base + kExact] = d.exact[dir];
      t[base + kGroup] = d.Group(dir);
      t[base + kNotExact] = !d.exact[dir];
      // Every direction belongs to group 5, so its negated entry is left at 0.
      if (dir != 5) t[base + kNotGroup] = !d.Group(dir);
    }
    const uint32_t back = half == 0 ? kMaskLeft : kMaskRight, forward = half == 0 ? kMaskRight : kMaskLeft;
    t[kBackPressed] = (pressed & back) != 0;
    t[kForwardPressed] = (pressed & forward) != 0;

    const uint32_t h = static_cast<uint32_t>(half);
    auto motion = [&](uint32_t id) -> uint8_t { return keys->MatchCommand(id, h) != 0; };
    for (uint32_t i = 0; i <= 9; ++i) t[kMotion0 + i] = motion(i);
    // The rule switch changes which motion feeds this entry. For entry 14 it also demands exact
    // neutral or down, and the entry stays 0 otherwise.
    t[kMotion10] = motion(s717 ? 42 : 10);
    for (uint32_t i = 11; i <= 13; ++i) t[kMotion11 + (i - 11)] = motion(i);
    if (!s717)
      t[kMotion14] = motion(14);
    else if (d.exact[5] || d.exact[2])
      t[kMotion14] = motion(43);
    for (uint32_t i = 15; i <= 23; ++i) t[kMotion15 + (i - 15)] = motion(i);
    // The value alone is not enough: the button must also have been pressed within the recent
    // window.
    for (int k = 0; k < kButtons; ++k) t[kMash0 + k] = b.mashValue[k] >= kMashed && Recent(b.pressFrames[k]);
    // The rotation checks take no half, so both halves get the same answer.
    t[kRotation1] = keys->MatchRotation(30, 1) != 0;
    t[kRotation2] = keys->MatchRotation(45, 2) != 0;
    for (uint32_t i = 24; i <= 26; ++i) t[kMotion24 + (i - 24)] = motion(i);
    t[kRotation4] = keys->MatchRotation(85, 4) != 0;

    // Each pair takes one button from the consumable counters and the other from the kept copy. If
    // button 1 was consumed by an attack and button 2 follows two frames later, the kept count of
    // 3 for button 1 still completes the pair.
    const bool together = easy ? Recent(b.pressFrames[3])
                               : (Recent(b.pressFrames[1]) && Recent(b.pressFramesB[2])) ||
                                     (Recent(b.pressFrames[2]) && Recent(b.pressFramesB[1]));
    t[kTogether12] = t[kTogether12B] = together;
    const uint32_t techPress = easy ? masks[3] : masks[1] | masks[2];
    // This is true only on a frame with an actual press of one of the buttons, so StepThrowTech
    // sees an edge and not the whole recent window.
    t[kThrowTech] = together && (pressed & techPress);
    t[kButton4Recent] = Recent(b.pressFrames[4]);
    t[kForwardAB] = Recent(b.pressFrames[0]) && Recent(b.pressFrames[1]) && d.exact[6];
    t[kABC] = Recent(b.pressFrames[0]) && Recent(b.pressFrames[1]) && Recent(b.pressFrames[2]);
    t[kHighJump] = keys->IsDownThenUp() != 0;
    t[kJump] = jump;
    // In half 1 forward is left, which is detector 1, so the half number picks the forward
    // detector and the other one is back.
    t[kForwardDoubleTap] = shortTaps[half];
    t[kBackDoubleTap] = shortTaps[1 - half];
    // This reads the hit after the countdown in StepDetectors, so a count of 6 shows for five
    // frames.
    t[kForwardDoubleTapLong] = inputFlags[kTapSetLong + kTapHit0 + half] != 0;
    t[kMotion27] = motion(27);
    t[kMotion28] = motion(28);
    for (uint32_t i = 29; i <= 34; ++i) t[kMotion29 + (i - 29)] = motion(i);
    // The reload skips the countdown, so the entry is on for the frame of the press and the four
    // after it.
    t[kGraceEntry] = b.pressGrace > 0;
    for (uint32_t i = 36; i <= 39; ++i) t[kMotion36 + (i - 36)] = motion(i);
    t[kDirs45789] = d.AnyOf({4, 5, 7, 8, 9});
    t[kDirs5789] = d.AnyOf({5, 7, 8, 9});
    t[kDirs56789] = d.AnyOf({5, 6, 7, 8, 9});
    t[kDirs4578] = d.AnyOf({4, 5, 7, 8});
    t[kMotion35] = motion(35);
    t[kRotation3] = keys->MatchRotation(70, 3) != 0;
    for (uint32_t i = 40; i <= 42; ++i) t[kMotion40 + (i - 40)] = motion(i);
    t[kAlwaysB] = 1;
  }
  // The guard pass must come last, since it reads the direction groups just written to both
  // halves.
  UpdateGuardInput();
}

void OBJ_CCharBase::UpdateGuardInput() {
  int32_t& guardMemory = inputWork[kGuardMemoryWord];
  int32_t& sideChange = inputWork[kSideChangeWord];
  int32_t& relative = inputWork[kRelativeSideWord];
  KS_CountDown(guardMemory);
  KS_CountDown(sideChange);
  if (const OBJ_CBase* other = BATTLE_CObjectManager::GetInstance()->GetPlayer(1 - (player & 1))) {
    const int32_t mine = GetWorldPosX(), theirs = other->GetWorldPosX();
    inputWork[kPreviousSideWord] = relative;
    // At equal positions the last known side is kept, so standing exactly on top of each other is
    // not a side change.
    if (theirs != mine) relative = theirs > mine ? 1 : 0;
    if (relative != inputWork[kPreviousSideWord]) sideChange = kSideChangeWindow;
  }
  // With the opponent to the right, half 0 applies, where back is left. The choice follows the
  // actual positions, not inputSide.
  const uint8_t* h = inputTable[relative == 1 ? 0 : 1];
  const bool back = h[DirectionBlock(4) + kGroup], forward = h[DirectionBlock(6) + kGroup];
  // In the air, a fighter whose input half no longer matches the actual side guards with
  // either direction (a cross-up).
  const bool sideAgrees = (inputSide == 0 && relative == 1) || (inputSide == 1 && relative == 0);
  const bool guard = (!IsAirborne() || sideAgrees) ? back : back || forward;
  // Both halves get the guard entries, so the answer is the same whichever one inputSide selects.
  for (uint8_t* t : inputTable) {
    if (guard) t[kGuardHeld] = t[kGuardInput] = 1;
  }
  if (guard) guardMemory = kGuardMemory;
  // Back held within the last few frames keeps guarding when the sides have just switched: the
  // memory covers five frames after release, the side change its own frame and the next two. Only
  // kGuardInput is extended, not kGuardHeld.
  if (guardMemory != 0 && sideChange != 0)
    for (uint8_t* t : inputTable) t[kGuardInput] = 1;
}

bool OBJ_CCharBase::GetSkillInputs(int32_t n, int32_t* codes) const {
  static_assert(sizeof(SkillRecord::inputs) == sizeof(int32_t) * kSkillInputs);
  // On failure codes is left untouched. On success the whole input array is copied, so the caller
  // must provide room for kSkillInputs values.
  if (n < 0 || n >= skillTable.skillCount) return false;
  std::memcpy(codes, skillTable.records[n].inputs, sizeof skillTable.records[n].inputs);
  return true;
}

bool OBJ_CCharBase::GetSkillMacroStep(int32_t n, int32_t step, MacroStep* out) const {
  if (n < 0 || n >= skillTable.skillCount) return false;
  const SkillRecord& r = skillTable.records[n];
  // The steps are contiguous in the pool from the record's first one.
  const int64_t at = int64_t(r.cpuKeys) + step;
  if (step < 0 || step >= r.cpuKeyCount || r.cpuKeys < 0 || at >= SkillTable::kCPUKeys) return false;
  const SkillCPUKey& key = skillTable.cpuKeys[at];
  out->input = key.input;
  out->frames = key.frames;
  out->count = r.cpuKeyCount;
  return true;
}

int32_t OBJ_CCharBase::InjectCPUInput() {
  CPUParams& cpu = cpuParams;
  // A chosen skill without an active macro is a one-shot: its input codes are set in both halves
  // for this frame and the choice is then cleared. Codes outside the table are skipped.
  if (cpu.macroSkill >= 0 && cpu.macroActive == 0) {
    int32_t codes[kSkillInputs] = {};
    if (GetSkillInputs(cpu.macroSkill, codes))
      for (int32_t code : codes)
        if (code >= 0 && code < kInputEntries) inputTable[0][code] = inputTable[1][code] = 1;
    cpu.macroSkill = -1;
  }
  if (!IsCPU()) return 0;
  for (uint8_t* t : inputTable) {
    for (int k = 0; k < kCPUButtons; ++k) {
      const int base = ButtonBlock(k);
      const bool on = cpu.cpuHoldTimers[k] >= 1;
      t[base + kHeld] = on;
      t[base + kNotHeld] = !on;
    }
    for (int k = 0; k < kCPUButtons; ++k) {
      // Presses land on even action frames only, so a timer that runs for several frames gives
      // separate presses and not one long one.
      if (cpu.cpuPressTimers[k] < 1 || (actionFrame & 1)) continue;
      const int base = ButtonBlock(k);
      t[base + kPressed] = t[base + kPressedRecently] = 1;
      t[base + kNotHeld] = 0;
    }
  }
  return 1;
}

void OBJ_CCharBase::UpdateInputMacro() {
  CPUParams& cpu = cpuParams;
  if (cpu.macroSkill < 0 || !cpu.macroActive) return;
  MacroStep step;
  if (!GetSkillMacroStep(cpu.macroSkill, cpu.macroStep, &step)) {
    // A move without (more) recorded steps ends the macro.
    cpu.macroStep = cpu.macroFrame = 0;
    cpu.macroSkill = -1;
    cpu.macroActive = 0;
    return;
  }
  // The direction mask is built once, when a step begins, so a change of facing in the middle of a
  // step does not mirror it.
  if (cpu.macroFrame == 0)
    cpu.macroInput = static_cast<int32_t>(GAME_BuildDirectionMask(player, step.input, static_cast<int>(inputSide & 1)));
  // A step of 3 frames lasts three calls; one of 0 or less still lasts one call.
  if (++cpu.macroFrame >= step.frames) {
    cpu.macroFrame = 0;
    if (++cpu.macroStep >= step.count) {
      cpu.macroStep = 0;
      cpu.macroSkill = -1;
      cpu.macroActive = 0;
    }
  }
  // This also runs on the call that ends the macro, so the last step's final frame is still sent.
  if (GAME_KeyControler* keys = GetInputKeyController()) {
    keys->injectedMask = static_cast<uint32_t>(cpu.macroInput);
    keys->injectionPending = 1;
  }
}

int32_t OBJ_CCharBase::GetInputDirection() const {
  const uint8_t* t = inputTable[inputSide & 1];
  // When opposite keys make two directions true, the lowest number wins: left, right and down
  // together answer 1. A table with no exact direction answers 5.
  for (int dir = 1; dir <= 9; ++dir)
    if (t[DirectionBlock(dir) + kExact]) return dir;
  return 5;
}

int32_t OBJ_CCharBase::QueryInput(int32_t n) const {
  const uint8_t* t = inputTable[inputSide & 1];
  const bool s717 = IsRuleSwitch717();
  // These are the same limits as in StepChargeCounters; they must change together, or cases 5 and
  // 6 will disagree with the charge class in case 7.
  const int32_t full = s717 ? 23 : 40;
  switch (n) {
    case 1:
      return t[ButtonBlock(0) + kPressedRecently];
    case 2:
      // The rule switch widens buttons 1 and 2 from the exact frame of the press to the recent
      // window.
      return t[ButtonBlock(1) + (s717 ? kPressedRecently : kPressed)];
    case 3:
      return t[ButtonBlock(2) + (s717 ? kPressedRecently : kPressed)];
    case 4:
      return t[kTogether12];
    case 5:
      return holdCounters[kHoldA] >= full;
    case 6:
      return holdCounters[kHoldB] >= full;
    case 7:
      return holdCounters[kChargeClass] == 2;
    case 8:
    case 9:
    case 10:
    case 11:
      return t[ButtonBlock(n - 8) + kHeld];
    case 12:
    case 13:
    case 14:
    case 15:
      return t[ButtonBlock(n - 12) + kPressedRecently];
    default:
      return 0;
  }
}

void OBJ_CCharBase::ConsumeButtonPresses() {
  // A longer timer that is already running is not shortened.
  if (workTimers[0] < 2) workTimers[0] = 2;
  // A cleared counter stays at 0 while the button is held, so the same press cannot count as
  // recent in later tables. The table already built for this frame is not changed.
  for (int k = 0; k < 3; ++k) buttonCounters.pressFrames[k] = 0;
}
