// Script packs of the companion test fighters: a fighter whose common actions all stand on
// its body cell, with an object script holding a companion's actions. The puppet ("os")
// and the remote staff ("sm") run their built-in interrupts; each action sets the mode
// values that a real companion script sets at its start. Place the pack in the fighter's
// script slot before the world starts; the cells are the test fighter's own, or, for the
// staff's hover marks, the cell pack of WriteStaffHoverCells in the fighter's cell slot.
#pragma once
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

// The object actions that bring each companion to life (they name its interrupt).
constexpr const char* kPuppetObject = "Mordelle";
constexpr const char* kStaffObject = "Rod";

// Mode values (built-in value 47) the puppet's actions set.
constexpr int32_t kPuppetOffMode = 0x401;     // switched off: may start by itself, dies at 0
constexpr int32_t kPuppetActiveMode = 0x402;  // switched on
constexpr int32_t kPuppetDamagedMode = 0xC00;
constexpr int32_t kPuppetDieHeal = 25;     // health regained per frame in "MordelleDie"
constexpr int32_t kPuppetRestDelay = 10;   // frames of "MordelleRest" before healing
constexpr int32_t kPuppetRestHeal = 3;
// The staff's flight step: launch speed and frames of a timed step.
constexpr int32_t kStaffLaunchSpeed = 20000;
constexpr int32_t kStaffStepFrames = 14;
constexpr uint32_t kStaffFlightFrames = 24;  // frames of a steering step

// The staff fighter's hover marks on its body cell (image pixels, y downward from the
// feet): where it holds the staff (box kind 13) and where the staff points (kind 14).
constexpr float kStaffHoldMark[2] = {-50, -120};
constexpr float kStaffPointMark[2] = {30, -260};

Bytes WritePuppetFighterScripts(const std::string& code);
// With `steer` the flight steps turn toward their direction and launch on frame 10;
// without it each step lasts kStaffStepFrames.
Bytes WriteStaffFighterScripts(const std::string& code, bool steer);
// The test fighter's cell pack with the hover marks on its body cell.
Bytes WriteStaffHoverCells(const std::string& code);

}  // namespace kit
