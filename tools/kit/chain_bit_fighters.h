// Actions of the test fighters whose code chooses built-in private functions: the chain
// fighter ("vg") throws a chain object that simulates and draws its links, and the drive-bit
// fighter ("ys") sends out two drive bits that home on the opponent and a laser emitter
// that trails its beam. The fighter actions go after the test fighter's own, the object
// actions after its object script's (WriteTestFighterPacks).
#pragma once
#include <string>

#include "tools/kit/ksscript.h"

namespace kit {

// The fighter actions that start each gimmick.
constexpr const char* kChainThrowAction = "KitChainThrow";
constexpr const char* kDriveBitsAction = "KitDriveBits";

// "KitChainThrow" creates "KitChain": six links (the object's anchor, four hanging links,
// the hand anchor) placed at once and then stepped, turned and drawn every frame.
void WriteChainFighterActions(ScriptBuilder& s, const std::string& code);
void WriteChainObjectActions(ScriptBuilder& s, const std::string& code);
// "KitDriveBits" creates two "DriveBit" objects (homing 2,000 a frame, reflection points)
// and "KitLaser", which flies forward and keeps its beam history.
void WriteDriveBitFighterActions(ScriptBuilder& s, const std::string& code);
void WriteDriveBitObjectActions(ScriptBuilder& s, const std::string& code);

}  // namespace kit
