/*
 * Writes script actions in pairs: a fighter action that sets the file code and creates objects,
 * and the object actions those objects run. The two sides meet only by name, so "KitChain",
 * "DriveBit" and "KitLaser" must be spelled alike in the create command and in the object's
 * action. The objects do their work through private functions, called once at the start or from
 * the idling and draw interrupts.
 */
#include "tools/kit/chain_bit_fighters.h"
#include "tools/kit/script_opcodes.h"

namespace kit {

namespace {

constexpr uint32_t kSetFileCode = 12019;  // the routines are chosen by the owner's code
constexpr uint32_t kCreateObject = 4000;
constexpr uint32_t kSetVelocityX = 1013;
constexpr uint32_t kOwnPoint = 0xFFFF;
constexpr uint32_t kEventIdling = 3, kEventDraw = 30;
constexpr uint32_t kHold = 32767;

// Command 23030 with literal operands.
void Private(ScriptBuilder& s, const char* name, int32_t w1 = 0, int32_t w3 = 0, int32_t w5 = 0, int32_t w7 = 0) {
  // A 0 goes before each value, so the values land in words 1, 3, 5 and 7 after the name.
  s.Command(kPrivateFunction, {name, 0, w1, 0, w3, 0, w5, 0, w7});
}

// Runs the function every unstopped frame and draws with the other at the draw event.
void EveryFrame(ScriptBuilder& s, const char* step, const char* draw, int32_t step1 = 0, int32_t draw1 = 0) {
  s.Interrupt(kEventIdling);
  Private(s, step, step1);
  s.EndInterrupt();
  s.Interrupt(kEventDraw);
  Private(s, draw, draw1);
  s.EndInterrupt();
}

}  // namespace

void WriteChainFighterActions(ScriptBuilder& s, const std::string& code) {
  s.Action(kChainThrowAction);
  // The code is set before the object is created, because the object's private functions are
  // chosen by it.
  s.Command(kSetFileCode, {code});
  s.Command(kCreateObject, {"KitChain", kOwnPoint});
  s.Cell(code + "_000", 2);
  s.End();
}

void WriteChainObjectActions(ScriptBuilder& s, const std::string& code) {
  s.Action("KitChain");
  Private(s, "KusariKansetsu", 6);
  Private(s, "KusariMochite", 100);
  Private(s, "KusariParam", 0, 7770);
  // The hanging links are 1 to 4, between the anchors 0 and 5: they get 20, 40, 60 and 80, with
  // the sign alternating from -1 at link 1.
  for (int32_t i = 1; i <= 4; ++i) Private(s, "KusariParam", i, 20 * i, i % 2 == 0 ? 1 : -1, 0);
  Private(s, "KusariParam", 5, 7771);
  Private(s, "KusariFirstPosition");
  // Written out instead of using EveryFrame, since the chain takes two calls in its step.
  s.Interrupt(kEventIdling);
  Private(s, "KusariIdling");
  Private(s, "KusariAngleByChain");
  s.EndInterrupt();
  s.Interrupt(kEventDraw);
  Private(s, "KusariDraw");
  s.EndInterrupt();
  s.Cell(code + "_000", kHold);
  s.End();
}

void WriteDriveBitFighterActions(ScriptBuilder& s, const std::string& code) {
  s.Action(kDriveBitsAction);
  s.Command(kSetFileCode, {code});
  s.Command(kCreateObject, {"DriveBit", kOwnPoint});
  s.Command(kCreateObject, {"DriveBit", kOwnPoint});
  s.Command(kCreateObject, {"KitLaser", kOwnPoint});
  s.Cell(code + "_000", 2);
  s.End();
}

void WriteDriveBitObjectActions(ScriptBuilder& s, const std::string& code) {
  s.Action("DriveBit");
  s.Command(kSetValue, {1, 57, 0, 1});
  s.Command(kSetValue, {1, 61, 0, 1});
  s.Command(kSetVelocityX, {3000});
  EveryFrame(s, "DriveBitAngleHoming", "DriveLaserExDraw", 2000);
  s.Cell(code + "_000", kHold);
  s.End();

  s.Action("KitLaser");
  s.Command(kSetVelocityX, {8000});
  Private(s, "DriveLaserExInit");
  // The same draw function serves the drive bits with 0 and the laser with 1.
  EveryFrame(s, "DriveLaserExIdling", "DriveLaserExDraw", 0, 1);
  s.Cell(code + "_000", kHold);
  s.End();
}

}  // namespace kit
