// The event-script compiler: a text script (one command a line, its name without the
// engine's prefix, then its arguments: "quoted" strings, integers, or floats written with
// an f) into the compiled format the three event engines run: 64-byte lines, a
// string-reference table (id 0 is the empty string) and a string pool. The 16 leading
// bytes carry "KSEVTSCR" and the format version.
#pragma once
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

enum class EventSet { kArcade, kStory, kLesson };

// Assembles a compiled script line by line.
class EventScriptWriter {
 public:
  EventScriptWriter() { String(""); }
  // The id of a string, added on first use.
  uint32_t String(const std::string& text);
  // A line: the command's string (without prefix) and up to 15 argument words.
  void Line(const std::string& command, const std::vector<uint32_t>& args = {});
  size_t LineCount() const { return lines_.size(); }
  Bytes Take() const;

 private:
  std::vector<std::string> strings_;
  std::vector<std::vector<uint32_t>> lines_;
};

// The command names of a set as a script writes them (without the prefix).
std::vector<std::string> EventCommandNames(EventSet set);

// Compiles a text script for a set; false with a message naming the line on a fault
// (an unknown command, a bad argument, more than 15 arguments).
bool CompileEventScript(const std::string& source, EventSet set, Bytes* out, std::string* error);

}  // namespace kit
