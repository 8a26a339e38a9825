/*
 * Assembles a script as an entry table followed by a block of command ids, number words and
 * fixed-size names. Calls on the builder append to the code in order, and CommandList checks the
 * arguments against the command table as it writes them. Action also records a named entry at the
 * current offset, and Build joins the table and the code. The seed writer chains these calls into
 * three sample scripts.
 */
#include "tools/kit/ksscript.h"

#include <stdexcept>

#include "Scene/Battle/Object/obj_CommandTable.h"

namespace kit {

namespace {

// Field size of a text parameter; zero means the letter takes a number, which is how CommandList
// tells the two kinds apart.
uint32_t TextBytes(char letter) { return letter == 'N' ? 32 : letter == 'R' ? 16 : letter == 'X' ? 128 : 0; }

}  // namespace

std::string ScriptParamLetters(uint32_t id) {
  const int32_t index = KS_FindCommandIndex(id);
  std::string letters;
  // An unknown id gives the same empty text as a command without parameters, so CommandList looks
  // the index up itself.
  if (index < 0) return letters;
  for (const char* p = kScriptCommands[index].params; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') letters += *p;
  return letters;
}

ScriptBuilder& ScriptBuilder::Command(uint32_t id, std::initializer_list<ScriptArg> args) {
  return CommandList(id, std::vector<ScriptArg>(args));
}

ScriptBuilder& ScriptBuilder::CommandList(uint32_t id, const std::vector<ScriptArg>& args) {
  const int32_t index = KS_FindCommandIndex(id);
  if (index < 0) throw std::invalid_argument("no command " + std::to_string(id));
  const std::string letters = ScriptParamLetters(id);
  if (letters.size() != args.size())
    throw std::invalid_argument("command " + std::to_string(id) + " takes " + std::to_string(letters.size()) +
                                " arguments");
  code_.U32(id);
  size_t i = 0;
  for (const ScriptArg& arg : args) {
    // The index is now past this letter, so the message below counts arguments from one.
    const char letter = letters[i++];
    const uint32_t textBytes = TextBytes(letter);
    if (arg.isText != (textBytes != 0))
      throw std::invalid_argument("command " + std::to_string(id) + " argument " + std::to_string(i) +
                                  (textBytes ? " is a name" : " is a number"));
    if (textBytes)
      code_.FixedText(arg.text, textBytes);
    else
      code_.U32(letter == 'H' ? arg.word & 0xFFFFu : letter == 'B' ? arg.word & 0xFFu : arg.word);
  }
  return *this;
}

ScriptBuilder& ScriptBuilder::Action(const std::string& name) {
  // The offset is taken before the command is written, so the entry points at the state-begin
  // command itself.
  entries_.push_back({name, CodeOffset()});
  return Command(0, {name});
}

ScriptBuilder& ScriptBuilder::Raw(uint32_t word) {
  code_.U32(word);
  return *this;
}

ScriptBuilder& ScriptBuilder::Entry(const std::string& name, uint32_t codeOffset) {
  entries_.push_back({name, codeOffset});
  return *this;
}

Bytes ScriptBuilder::Build() const {
  ByteWriter out;
  out.U32(static_cast<uint32_t>(entries_.size()));
  for (const EntryRecord& e : entries_) {
    out.FixedText(e.name, 32);
    out.U32(e.offset);
  }
  // Works on a copy, so code_ stays as it was. Entry offsets count from the first byte of this
  // block, not from the start of the file.
  ByteWriter code = code_;
  out.Raw(code.Data());
  return out.Take();
}

bool WriteScriptFuzzSeeds(const std::string& root) {
  const std::string folder = root + "/script_fuzz/";
  ScriptBuilder loop;
  loop.Action("Loop")
      .Interrupt(0)
      .Command(28, {8u, "Next"})
      .EndInterrupt()
      .Cell("a", 1)
      .If(kLiteral, 1)
      .Call("Helper")
      .EndIf()
      .Else()
      .Stop()
      .EndElse()
      .Label(1)
      .Cell("b", 2)
      .IfNot(kLiteral, 0)
      .Command(18, {2u, kLiteral, 1})
      .EndIfNot()
      .Label(2)
      .Cell("c", 1)
      .Command(24, {"Next", 3})
      .End()
      .Action("Next")
      .Cell("d", 3)
      .ReqGoto(5)
      .Command(36, {23u})
      .Command(51, {1u})
      .Command(35)
      .Label(5)
      .Cell("e", 1)
      .Command(22, {"Loop"})
      .Command(20, {2u, kLiteral, 1})
      .Cell("f", 32767)
      .End()
      .Function("Helper")
      .Command(30, {17u, 4})
      .Command(29, {3u, 1u})
      .Command(17, {3u})
      .EndFunction();
  ScriptBuilder nested;
  // Covers an if inside an if, a request for the running action, a cell of 0 frames, and a
  // function that calls itself and shares its name with an action.
  nested.Action("Deep")
      .Cell("x", 1)
      .If(kLiteral, -1)
      .If(kLiteral, 0)
      .Request("Deep")
      .EndIf()
      .Else()
      .Goto(7)
      .EndElse()
      .EndIf()
      .Label(7)
      .Command(23, {"Deep", "Deep"})
      .Cell("y", 0)
      .Command(25, {"Other", 1})
      .End()
      .Action("Other")
      .Interrupt(1)
      .Call("Other")
      .EndInterrupt()
      .Cell("z", 2)
      .Command(12)
      .End()
      .Function("Other")
      .Call("Other")
      .EndFunction();
  bool ok = WriteFile(folder + "loop.bin", loop.Build());
  ok &= WriteFile(folder + "nested.bin", nested.Build());
  // Without entries or code the file is just the zero count.
  ok &= WriteFile(folder + "empty.bin", ScriptBuilder().Build());
  return ok;
}

}  // namespace kit
