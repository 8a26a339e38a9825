// Writes compiled battle scripts ("scr_*.bin", "ea.bin"): actions, functions, cells,
// labels, conditional, else and event blocks, and any command by id with typed arguments,
// checked against the battle's command table (the same table the interpreter runs).
// Raw words and free entries let tests build files the reader refuses.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

// One argument of a command: a number for a W, H or B parameter, a text for N, R or X.
struct ScriptArg {
  ScriptArg(int32_t value) : word(static_cast<uint32_t>(value)) {}
  ScriptArg(uint32_t value) : word(value) {}
  ScriptArg(const char* value) : isText(true), text(value) {}
  ScriptArg(std::string value) : isText(true), text(std::move(value)) {}

  bool isText = false;
  uint32_t word = 0;
  std::string text;
};

// Operand kind of a literal value (the other kinds read a built-in value by id).
constexpr uint32_t kLiteral = 0;

class ScriptBuilder {
 public:
  // Any command, by id; the arguments must match the table's parameter list, or the
  // builder throws std::invalid_argument. Narrow values keep their low bits, names are cut
  // to their buffer less one byte.
  ScriptBuilder& Command(uint32_t id, std::initializer_list<ScriptArg> args = {});
  ScriptBuilder& CommandList(uint32_t id, const std::vector<ScriptArg>& args);

  // An action entry and its state-begin command; End closes it with a state end.
  ScriptBuilder& Action(const std::string& name);
  ScriptBuilder& End() { return Command(1); }
  ScriptBuilder& Function(const std::string& name) { return Command(8, {name}); }
  ScriptBuilder& EndFunction() { return Command(9); }
  ScriptBuilder& Cell(const std::string& name, uint32_t frames) { return Command(2, {name, frames}); }
  ScriptBuilder& Boundary() { return Command(3); }
  ScriptBuilder& Label(uint32_t label) { return Command(6, {label}); }
  ScriptBuilder& Goto(uint32_t label) { return Command(7, {label}); }
  ScriptBuilder& ReqGoto(uint32_t label) { return Command(11, {label}); }
  ScriptBuilder& Call(const std::string& name) { return Command(10, {name}); }
  ScriptBuilder& Stop() { return Command(12); }
  ScriptBuilder& If(uint32_t kind, int32_t value) { return Command(4, {kind, value}); }
  ScriptBuilder& EndIf() { return Command(5); }
  ScriptBuilder& IfNot(uint32_t kind, int32_t value) { return Command(54, {kind, value}); }
  ScriptBuilder& EndIfNot() { return Command(55); }
  ScriptBuilder& Else() { return Command(56); }
  ScriptBuilder& EndElse() { return Command(57); }
  ScriptBuilder& Interrupt(uint32_t event) { return Command(15, {event}); }
  ScriptBuilder& EndInterrupt() { return Command(16); }
  ScriptBuilder& Request(const std::string& name) { return Command(21, {name}); }

  // A bare word in the code, and an entry pointing at any code offset.
  ScriptBuilder& Raw(uint32_t word);
  ScriptBuilder& Entry(const std::string& name, uint32_t codeOffset);

  // Offset from the code start of the next command written.
  uint32_t CodeOffset() const { return static_cast<uint32_t>(code_.Size()); }
  Bytes Build() const;

 private:
  struct EntryRecord {
    std::string name;
    uint32_t offset;
  };
  std::vector<EntryRecord> entries_;
  ByteWriter code_;
};

// The parameter letters of a command in the table ("NH" for command 2), or "" when the id
// is not in the table.
std::string ScriptParamLetters(uint32_t id);

// A few scripts that use every block and flow command, as seeds of the script fuzzer.
bool WriteScriptFuzzSeeds(const std::string& root);

}  // namespace kit
