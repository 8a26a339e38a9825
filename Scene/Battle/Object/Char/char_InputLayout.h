// Where things sit in the fighter's recognised-input table (entry numbers are what move
// records, common actions and scripts name), in its 16 input bytes and in its input work
// words. Each half of the table has the same layout; half s is seen from facing s.
#pragma once
#include <cstdint>

namespace char_input {

constexpr int kButtons = 5;     // four attack buttons and the fifth
constexpr int kCPUButtons = 6;  // the computer player also writes a sixth block
constexpr int kSkillInputs = 8;

// Table entries.
constexpr int kAlways = 0;
constexpr int ButtonBlock(int k) { return 1 + 9 * k; }
constexpr int kHeld = 0, kPressed = 1, kReleased = 2, kPressedRecently = 3, kNotHeld = 4;
constexpr int DirectionBlock(int d) { return 55 + 13 * (d - 1); }
constexpr int kExact = 0, kGroup = 1, kNotExact = 8, kNotGroup = 9;
constexpr int kBackPressed = 97, kForwardPressed = 123;
constexpr int kMotion0 = 172, kMotion10 = 182, kMotion11 = 183, kMotion14 = 186, kMotion15 = 187;
constexpr int kMash0 = 196;
constexpr int kRotation1 = 201, kRotation2 = 202, kRotation4 = 207, kRotation3 = 245;
constexpr int kMotion24 = 204;
constexpr int kTogether12 = 210, kTogether12B = 211, kButton4Recent = 212, kForwardAB = 213, kABC = 214;
constexpr int kHighJump = 215, kJump = 216;
constexpr int kForwardDoubleTap = 217, kBackDoubleTap = 218;
constexpr int kGuardInput = 219, kGuardHeld = 220;
constexpr int kMotion27 = 221, kMotion28 = 222, kMotion29 = 223;
constexpr int kAlwaysB = 233, kGraceEntry = 234, kMotion36 = 235;
constexpr int kDirs45789 = 239, kDirs5789 = 240, kDirs56789 = 241, kDirs4578 = 242;
constexpr int kMotion35 = 243, kThrowTech = 244, kMotion40 = 246;
constexpr int kForwardDoubleTapLong = 249;

// inputFlags: the jump bytes, then two sets of double-tap detectors of seven bytes.
constexpr int kJumpDelay = 0, kJumpLock = 1, kTapSetShort = 2, kTapSetLong = 9;
constexpr int kTapLastDir = 0, kTapWindow0 = 1, kTapHit0 = 3, kTapChanges0 = 5;
constexpr uint8_t kRoundStartInputFlags[16] = {100, 0, 5, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0};

// inputWork words.
constexpr int kGuardMemoryWord = 1, kSideChangeWord = 2, kRelativeSideWord = 3, kPreviousSideWord = 4;

}  // namespace char_input
