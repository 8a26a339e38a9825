/*
 * Recognises stick motions by walking a controller's key history from the newest entry to older
 * ones, each with a mask and a frame count. MatchCommand compares the history with a row of
 * kCommands, using FitsClass and DigitOf to read a mask as a keypad digit seen from the side
 * faced. MatchRotation needs no row: it follows the directions round a ring and counts turns in
 * either sense. Both only read the history and return 1 on a match, 0 otherwise.
 */
#include "game/framework/motion_command.h"

#include "game/framework/key_controler.h"

namespace {

constexpr uint32_t L = kMotionLoose;
constexpr uint32_t H = kMotionHold;
constexpr GAME_CMotionStep kEndStep = {kMotionEnd, 0};

// Each row most recent step first. Rows are padded with end markers.
constexpr GAME_CMotionStep kCommands[kMotionCommandCount][8] = {
    {{3 | L, 10}, {4 | L, 10}, {5, 5}, kEndStep},
    {{4 | L, 7}, {5 | L, 12}, {3, 8}, kEndStep},
    {{7 | L, 10}, {6 | L, 10}, {5, 5}, kEndStep},
    {{3 | L, 12}, {4 | L, 12}, {5 | L, 12}, {6 | L, 12}, {7, 5}, kEndStep},
    {{6 | L, 7}, {5 | L, 12}, {7, 8}, kEndStep},
    {{7 | L, 12}, {6 | L, 12}, {5 | L, 12}, {4 | L, 12}, {3, 5}, kEndStep},
    {{3 | L, 12}, {5 | L, 15}, {3 | L, 15}, {5, 5}, kEndStep},
    {{7 | L, 12}, {5 | L, 15}, {7 | L, 15}, {5, 5}, kEndStep},
    {{3 | L, 10}, {5 | L, 16}, {7 | L, 16}, {3 | L, 16}, {5 | L, 16}, {7, 5}, kEndStep},
    {{7 | L, 10}, {5 | L, 16}, {3 | L, 16}, {7 | L, 16}, {5 | L, 16}, {3, 5}, kEndStep},
    {{3 | L, 12}, {7 | L, 12}, {6 | L, 12}, {5 | L, 12}, {4 | L, 12}, {3, 6}, kEndStep},
    {{3 | L, 14}, {4 | L, 14}, {5 | L, 14}, {6 | L, 14}, {7 | L, 14}, {3, 6}, kEndStep},
    {{3 | L, 10}, {11 | L, 24}, {7 | L, 16}, {5, 12}, kEndStep},
    {{7 | L, 10}, {11 | L, 24}, {3 | L, 16}, {5, 12}, kEndStep},
    {{5 | L, 10}, {15 | L, 10}, {11, 10}, kEndStep},
    {{3 | L, 10}, {7, 5}, kEndStep},
    {{10 | L, 10}, {12, 10}, {12 | H, 30}, kEndStep},
    {{9 | L, 10}, {11, 10}, {11 | H, 30}, kEndStep},
    {{1 | L, 10}, {5 | L, 14}, {7 | L, 14}, {3, 6}, kEndStep},
    {{9 | L, 10}, {5 | L, 10}, {12, 10}, {12 | H, 30}, kEndStep},
    {{3 | L, 10}, {5 | L, 16}, {7 | L, 16}, {3 | L, 12}, {7 | L, 12}, {3, 12}, kEndStep},
    {{3 | L, 10}, {7 | L, 10}, {3 | L, 10}, {5 | L, 16}, {7 | L, 16}, {4, 10}, kEndStep},
    {{9 | L, 10}, {11, 12}, kEndStep},
    {{3 | L, 7}, {7 | L, 9}, {3, 5}, kEndStep},
    {{5 | L, 8}, {15 | L, 8}, {11 | L, 8}, {15 | L, 8}, {11, 8}, kEndStep},
    {{5 | L, 10}, {15 | L, 10}, {11 | L, 10}, {15 | L, 10}, {11 | L, 10}, {15 | L, 10}, {11, 10}, kEndStep},
    {{3 | L, 10}, {5 | L, 10}, {3 | L, 10}, {5, 5}, kEndStep},
    {{6 | L, 6}, {0 | L, 8}, {6, 8}, kEndStep},
    {{5 | L, 6}, {0 | L, 8}, {5, 8}, kEndStep},
    {{4 | L, 6}, {0 | L, 8}, {4, 8}, kEndStep},
    {{7 | L, 6}, {0 | L, 8}, {7, 8}, kEndStep},
    {{3 | L, 6}, {0 | L, 8}, {3, 8}, kEndStep},
    {{8 | L, 6}, {0 | L, 8}, {8, 8}, kEndStep},
    {{1 | L, 6}, {0 | L, 8}, {1, 8}, kEndStep},
    {{2 | L, 6}, {0 | L, 8}, {2, 8}, kEndStep},
    {{6 | L, 14}, {5 | L, 12}, {7, 8}, kEndStep},
    {{4 | L, 14}, {5 | L, 12}, {3, 8}, kEndStep},
    {{3 | L, 15}, {4 | L, 12}, {5 | L, 12}, {6 | L, 12}, {7, 5}, kEndStep},
    {{7 | L, 15}, {6 | L, 12}, {5 | L, 12}, {4 | L, 12}, {3, 5}, kEndStep},
    {{5 | L, 14}, {15 | L, 10}, {11, 10}, kEndStep},
    {{4 | L, 16}, {7 | L, 16}, {5 | L, 16}, {3 | L, 16}, {6, 16}, kEndStep},
    {{3 | L, 1}, {7 | L, 7}, {0, 6}, kEndStep},
    {{3 | L, 12}, {7 | L, 14}, {11 | L, 14}, {3, 6}, kEndStep},
    {{5 | L, 10}, {15 | L, 10}, {5 | L, 10}, {15, 10}, kEndStep},
};

// Keypad digit (1-9) of a held mask, forward being the side faced.
uint32_t DigitOf(uint32_t mask, uint32_t facing) {
  uint32_t d = mask & kMaskDirections;
  // An odd facing mirrors the stick by swapping the two side bits: left alone becomes right, which
  // gives row 1, column 2 and digit 1 + 3 + 2 = 6.
  if ((facing & 1) && (d & (kMaskRight | kMaskLeft))) d ^= kMaskRight | kMaskLeft;
  const int row = (d & kMaskUp) ? 2 : (d & kMaskDown) ? 0 : 1;
  const int column = (d & kMaskRight) ? 2 : (d & kMaskLeft) ? 0 : 1;
  return static_cast<uint32_t>(1 + row * 3 + column);
}

bool FitsClass(uint32_t directionClass, uint32_t mask, uint32_t facing) {
  // Class 0 compares the whole mask, not just its direction bits, so any other bit set fails it.
  if (directionClass == 0) return mask == 0;
  const uint32_t digit = DigitOf(mask, facing);
  const bool up = digit >= 7, down = digit <= 3;
  // Digits 3, 6 and 9 leave remainder 0, and 1, 4 and 7 leave 1. Digit 5, the centre, is on no
  // side and so fits the negated classes 13 to 16.
  const bool forward = digit % 3 == 0, back = digit % 3 == 1;
  switch (directionClass) {
    case 1: return digit == 8;
    case 2: return digit == 9;
    case 3: return digit == 6;
    case 4: return digit == 3;
    case 5: return digit == 2;
    case 6: return digit == 1;
    case 7: return digit == 4;
    case 8: return digit == 7;
    case 9: return up;
    case 10: return forward;
    case 11: return down;
    case 12: return back;
    case 13: return !up;
    case 14: return !forward;
    case 15: return !down;
    case 16: return !back;
    default: return false;
  }
}

// The rotation ring: down, down-left, left, up-left, up, up-right, right, down-right, thrice.
constexpr uint32_t kRing[24] = {4, 12, 8, 9, 1, 3, 2, 6, 4, 12, 8, 9, 1, 3, 2, 6, 4, 12, 8, 9, 1, 3, 2, 6};

}  // namespace

const GAME_CMotionStep* GAME_GetMotionCommand(uint32_t command) {
  return command < kMotionCommandCount ? kCommands[command] : nullptr;
}

// Command 0 as an example: digit 6 for 3 frames, before it 3 for 4 frames, and before that 2. The
// first window is 10 - 3 = 7 and the 6 fits. The 3 ends that run and opens the second step with 10
// - 4 = 6. The 2 ends that one and fits the strict last step, so the result is 1.
int GAME_KeyControler::MatchCommand(uint32_t command, uint32_t facing) const {
  const GAME_CMotionStep* step = GAME_GetMotionCommand(command);
  if (!step) return 0;
  const GAME_CKeyRingBuffer* entry = Newest();
  uint32_t walked = 1;
  // Moves to the next older entry; false once the whole ring has been seen.
  auto older = [&] {
    if (walked >= kHistoryLength) return false;
    entry = Older(entry);
    ++walked;
    return true;
  };
  // The newest entry is charged here, which is why the first fitting entry of a loose step is not
  // charged again below.
  int32_t window = step->window - static_cast<int32_t>(entry->frames);
  if (window < 0) return 0;
  bool previous = false;
  for (;;) {
    if (step->classAndFlags == kMotionEnd) return 1;
    const bool m = FitsClass(step->classAndFlags & 0xFFFF, entry->mask, facing);
    if (entry->frames == 0) return 0;
    const int32_t frames = static_cast<int32_t>(entry->frames);
    if (step->classAndFlags & kMotionHold) {
      if (!m) return 0;
      // The hold also counts the entry that the strict step before it fitted: against a window of
      // 30, entries of 20 and 10 frames reach 0 and match.
      window -= frames;
      if (window <= 0) return 1;
      previous = true;
      if (!older()) return 0;
    } else if (step->classAndFlags & kMotionLoose) {
      if (m && previous) {
        window -= frames;
        if (window < 0) return 0;
        if (!older()) return 0;
      } else if (m) {
        previous = true;
        if (!older()) return 0;
      } else if (previous) {
        // The run of fitting entries has ended, so this same entry is tested against the next step
        // without moving on. Its frames are charged now only if that step is loose; a strict step
        // charges entries itself when they do not fit.
        ++step;
        if (step->classAndFlags == kMotionEnd) return 1;
        window = step->window;
        if (step->classAndFlags & kMotionLoose) {
          window -= frames;
          if (window < 0) return 0;
        }
        previous = false;
      } else {
        if (!older()) return 0;
        window -= static_cast<int32_t>(entry->frames);
        if (window < 0) return 0;
      }
    } else if (m) {
      ++step;
      if (step->classAndFlags == kMotionEnd) return 1;
      window = step->window;
      previous = true;
    } else {
      window -= frames;
      // A strict window of 5 lets a 4-frame entry that does not fit pass by, but not one of 5
      // frames.
      if (window <= 0) return 0;
      previous = false;
      if (!older()) return 0;
    }
  }
}

int GAME_KeyControler::MatchRotation(uint32_t limit, uint32_t turns) const {
  int start = -1, cur = 0, sense = 0;
  uint32_t count = 0;
  const GAME_CKeyRingBuffer* entry = Newest();
  uint32_t span = entry->frames;
  for (uint32_t walked = 1;; ++walked) {
    const uint32_t d = entry->mask & kMaskDirections;
    if (d == 0) {
    } else if (start < 0) {
      for (int i = 8; i < 16 && start < 0; ++i)
        if (kRing[i] == d) start = i;
    } else {
      if (sense == 0) {
        const int reach = turns < 2 ? 2 : 3;
        bool found = false;
        for (int i = start - reach; i <= start + reach && !found; ++i)
          if (kRing[i] == d) cur = i, found = true;
        // Here 0 means that cur was never set, as a found position is at least 8 - 3 = 5.
        if (!found && cur == 0) return 0;
        if (cur != start) sense = cur < start ? -1 : 1;
      } else {
        // Reach 2 allows one skipped direction and reach 3 two, the latter only during the first
        // of several turns. The search looks ahead in the known sense, so a repeat or a small step
        // back leaves cur alone.
        const int reach = (turns >= 2 && count == 0) ? 3 : 2;
        for (int j = cur + reach * sense; j != cur; j -= sense)
          if (kRing[j] == d) {
            cur = j;
            break;
          }
        const int distance = start > cur ? start - cur : cur - start;
        // The first turn counts after 6 of the 8 ring steps and a later one after a full 8, so two
        // turns need at least 14.
        if (distance >= (count == 0 ? 6 : 8)) {
          if (++count == turns) return 1;
          start = cur;
        }
      }
      // Both move by one lap, which keeps their distance and brings cur back to 8 to 15, so a
      // reach of 3 stays inside the 24 entries.
      if (cur < 8) start += 8, cur += 8;
      if (cur >= 16) start -= 8, cur -= 8;
    }
    // Checked after the entry is used, so the direction that completes the last turn may itself
    // run past the limit.
    if (span > limit) return 0;
    // Bounded to the ring: an unused history never runs past the limit.
    if (walked >= kHistoryLength) return 0;
    entry = Older(entry);
    span += entry->frames;
  }
}
