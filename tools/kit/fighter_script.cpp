/*
 * Appends numbered set-up commands to a borrowed ScriptBuilder, which has to outlive the object
 * that writes through it. Each call writes at once, so the order of the calls is the order of the
 * commands in the script, and the returned reference lets calls be chained. A caller opens a
 * set-up function, writes constants and move records, and closes it with End; that nesting is the
 * caller's duty, as no state is kept here beyond the reference. Constants go by name through a
 * table, while the other commands have their ids written out in their methods.
 */
#include "tools/kit/fighter_script.h"

#include <stdexcept>
#include <vector>

namespace kit {

namespace {

// Pairs a field name with its command id. ConstantCommand returns 0 for an unknown name, so a row
// must not use the id 0.
struct ConstantRow {
  const char* name;
  uint32_t id;
};

// Each constant command by the field it writes.
constexpr ConstantRow kConstants[] = {
    {"walkFwdSpeed", 12000},        {"walkBackSpeed", 12001},       {"dashFwdInitialSpeed", 12002},
    {"dashFwdAcceleration", 12003}, {"dashFwdMaxSpeed", 12004},     {"jumpSpeedY", 12005},
    {"highJumpSpeedY", 12006},      {"jumpFwdSpeedX", 12007},       {"highJumpFwdSpeedX", 12008},
    {"jumpBackSpeedX", 12009},      {"highJumpBackSpeedX", 12010},  {"jumpGravity", 12011},
    {"airJumpCount", 12012},        {"airDashCount", 12013},        {"constant18256", 12014},
    {"health", 12015},              {"constant18259", 12017},       {"pushWidth", 12021},
    {"pushHeight", 12022},          {"constant18260", 12023},       {"weightClass", 12024},
    {"backDashSpeedX", 12025},      {"backDashSpeedY", 12026},      {"backDashGravity", 12027},
    {"constant18268", 12028},       {"crouchConstant", 12029},      {"damageRateA", 12030},
    {"negativeClass", 12031},       {"airDashFwdDuration", 12034},  {"airDashBackDuration", 12035},
    {"airDashFwdHold", 12036},      {"airDashBackHold", 12037},     {"airDashFwdSpeed", 12038},
    {"airDashBackSpeed", 12039},    {"constant18216", 12040},       {"forcedProrationDefaults", 12041},
    {"constant18316", 12042},       {"constant18320", 12043},       {"guardPrimerCount", 12044},
    {"repeatRate", 12045},          {"pushFrontExtent", 12046},     {"constantFlag1", 12047},
    {"constantFlag2", 12048},       {"constantFlag4", 12049},       {"constantFlag8", 12050},
};

}  // namespace

// Compares names exactly, case included, row by row. The ids have gaps: 12018 and 12019 carry text
// and are written by SpriteName and Code, so they have no row.
uint32_t FighterScriptBuilder::ConstantCommand(const std::string& constant) {
  for (const ConstantRow& row : kConstants)
    if (constant == row.name) return row.id;
  return 0;
}

FighterScriptBuilder& FighterScriptBuilder::Open(const char* name) {
  script_.Function(name);
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::End() {
  script_.EndFunction();
  return *this;
}

// Looks the name up before anything is written, so an unknown one throws and leaves the script as
// it was. Set("airJumpCount", {1}) finds 12012 and writes that command with the single operand 1.
// The values are passed on in the order given, without a count being compared here.
FighterScriptBuilder& FighterScriptBuilder::Set(const std::string& constant, std::initializer_list<int32_t> values) {
  const uint32_t id = ConstantCommand(constant);
  if (id == 0) throw std::invalid_argument("no constant " + constant);
  std::vector<ScriptArg> args;
  for (int32_t v : values) args.emplace_back(v);
  script_.CommandList(id, args);
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::Code(const std::string& code) {
  script_.Command(12019, {code});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::SpriteName(int32_t index, const std::string& name) {
  script_.Command(12018, {index, name});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::CommonMoves() {
  script_.Command(14000);
  return *this;
}

// The record stays open across the calls that follow, so a second Move belongs after this one's
// EndMove.
FighterScriptBuilder& FighterScriptBuilder::Move(const std::string& name, int32_t preset) {
  script_.Command(14001, {name, preset});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::MoveKind(int32_t kind) {
  script_.Command(14009, {kind});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::MoveCondition(int32_t code) {
  script_.Command(14003, {code});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::MoveInput(int32_t code) {
  script_.Command(14012, {code});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::MoveAction(const std::string& action) {
  script_.Command(14013, {action});
  return *this;
}

// The flags become the integers 0 and 1, so MoveFree(true, false, true) writes the operands 1, 0,
// 1.
FighterScriptBuilder& FighterScriptBuilder::MoveFree(bool neutral, bool hitStun, bool stun) {
  script_.Command(14018, {int32_t(neutral), int32_t(hitStun), int32_t(stun)});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::MoveUseLimit(int32_t limit) {
  script_.Command(14022, {limit});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::EndMove() {
  script_.Command(14002);
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::EasyEntry(const std::string& move, int32_t inputTest) {
  script_.Command(14035, {move, inputTest});
  return *this;
}

// Each call adds one step, so a longer input is spelled by several calls in playing order. The
// third operand is written as 0.
FighterScriptBuilder& FighterScriptBuilder::CPUKey(uint32_t input, uint32_t frames) {
  script_.Command(15001, {input, frames, 0});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::CPUMacro() {
  script_.Command(15004, {1});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::HumanUse(bool on) {
  script_.Command(15003, {int32_t(on)});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::CPUUse(bool on) {
  script_.Command(15000, {int32_t(on)});
  return *this;
}

// Two commands, and their ids run against the arguments: the free weight goes out first under
// 15006, the cancel weight second under 15005.
FighterScriptBuilder& FighterScriptBuilder::CPUWeights(int32_t free, int32_t cancel) {
  script_.Command(15006, {free});
  script_.Command(15005, {cancel});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::CPUBox(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax,
                                                   int32_t inside, int32_t outside) {
  script_.Command(14015, {xMin, xMax, yMin, yMax, inside, outside});
  return *this;
}

// The command takes four operands; the last two are written as 0 and cannot be set from here.
FighterScriptBuilder& FighterScriptBuilder::CPUNearFar(int32_t near, int32_t far) {
  script_.Command(14017, {near, far, 0, 0});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::CPUCooldown(int32_t min, int32_t max) {
  script_.Command(15017, {min, max});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::CPUThink(int32_t min, int32_t max) {
  script_.Command(15015, {min, max});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::CPUPressRange(int32_t button, int32_t lo, int32_t hi) {
  script_.Command(15026, {button, lo, hi});
  return *this;
}

// Same operand layout as CPUGaugeRamp: the two ends of the range first, then the factor at each
// end.
FighterScriptBuilder& FighterScriptBuilder::CPULevelRamp(int32_t lo, int32_t hi, int32_t atLo, int32_t atHi) {
  script_.Command(15020, {lo, hi, atLo, atHi});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::CPUGaugeRamp(int32_t lo, int32_t hi, int32_t atLo, int32_t atHi) {
  script_.Command(15022, {lo, hi, atLo, atHi});
  return *this;
}

// The first counter's factor goes under the higher id, 15013, and the second's under 15012;
// swapping them would exchange the two factors without an error.
FighterScriptBuilder& FighterScriptBuilder::CPUPunish(int32_t stun1, int32_t stun2) {
  script_.Command(15013, {stun1});
  script_.Command(15012, {stun2});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::CPUVersusJump(int32_t factor) {
  script_.Command(15011, {factor});
  return *this;
}

// Both moves are referred to by name, so the spelling must match the one given to Move.
FighterScriptBuilder& FighterScriptBuilder::CPUFollow(const std::string& move, const std::string& follow,
                                                      int32_t factor) {
  script_.Command(15024, {move, follow, factor});
  return *this;
}

FighterScriptBuilder& FighterScriptBuilder::CPUFactors(int32_t jump, int32_t back) {
  script_.Command(15018, {jump});
  script_.Command(15019, {back});
  return *this;
}

}  // namespace kit
