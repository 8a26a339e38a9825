/*
 * Compiles a text script into the binary form in one pass and holds the result in an
 * EventScriptWriter until the end. CompileEventScript splits each line into tokens, checks the
 * first against the command names of the chosen set, turns the rest into 32-bit words and hands
 * both to the writer. The writer gathers strings and lines separately, because Take can only place
 * the string table and the pool once both counts are final. A failing line ends the compile before
 * the output is assigned, so the caller's bytes stay as they were.
 */
#include "tools/kit/event_script.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace kit {

namespace {

constexpr uint32_t kVersion = 1;
constexpr size_t kEventHeaderBytes = 64;

struct NamedCommand {
  const char* name;
};

// The three tables keep just the name of each entry; the index and handler are dropped in the
// expansion, so no handler has to be declared here.
const NamedCommand kArcade[] = {
#define EVENT_COMMAND(index, name, handler) {name},
#include "game/modes/story/arcade_commands.def"
#undef EVENT_COMMAND
};
const NamedCommand kStory[] = {
#define EVENT_COMMAND(index, name, handler) {name},
#include "game/modes/story/story_commands.def"
#undef EVENT_COMMAND
};
const NamedCommand kLesson[] = {
#define EVENT_COMMAND(index, name, handler) {name},
#include "game/modes/story/lesson_commands.def"
#undef EVENT_COMMAND
};

// Strips the prefix from the names that carry it and leaves out those that don't: with "Evt_", an
// entry "Evt_Wait" would give "Wait".
template <size_t N>
std::vector<std::string> Names(const NamedCommand (&table)[N], const char* prefix) {
  std::vector<std::string> names;
  const size_t cut = std::strlen(prefix);
  for (const NamedCommand& c : table)
    if (std::strncmp(c.name, prefix, cut) == 0) names.emplace_back(c.name + cut);
  return names;
}

// Splits a line into tokens; a quoted token keeps its quotes so it reads as a string.
bool Tokens(const std::string& line, std::vector<std::string>* out) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      out->push_back(line.substr(i, end - i + 1));
      i = end + 1;
    } else {
      // An unquoted token also ends at '#', so "Wait 20#pause" gives "Wait" and "20" and the rest
      // is dropped.
      size_t end = line.find_first_of(" \t\r#", i);
      if (end == std::string::npos) end = line.size();
      out->push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

bool Argument(const std::string& token, EventScriptWriter& writer, uint32_t* word) {
  if (token.size() >= 2 && token.front() == '"') return *word = writer.String(token.substr(1, token.size() - 2)), true;
  char* end = nullptr;
  // The number must stop exactly at the closing 'f': "1.5f" passes and its bits are stored
  // unchanged, while "1.5xf" fails.
  if (token.size() > 1 && token.back() == 'f') {
    float f = std::strtof(token.c_str(), &end);
    if (end != token.c_str() + token.size() - 1) return false;
    std::memcpy(word, &f, 4);
    return true;
  }
  // Base 0 takes decimal, 0x and leading-zero octal. The range spans signed and unsigned 32-bit
  // values, so -1 is stored as 0xFFFFFFFF.
  long long v = std::strtoll(token.c_str(), &end, 0);
  if (token.empty() || *end || v < INT32_MIN || v > UINT32_MAX) return false;
  *word = uint32_t(v);
  return true;
}

}  // namespace

uint32_t EventScriptWriter::String(const std::string& text) {
  auto it = std::find(strings_.begin(), strings_.end(), text);
  if (it != strings_.end()) return uint32_t(it - strings_.begin());
  strings_.push_back(text);
  return uint32_t(strings_.size() - 1);
}

void EventScriptWriter::Line(const std::string& command, const std::vector<uint32_t>& args) {
  std::vector<uint32_t> words{String(command)};
  words.insert(words.end(), args.begin(), args.end());
  // One command word and 15 arguments make the 64 bytes of a line. Missing arguments become 0,
  // which read as a string id is the empty string.
  words.resize(16, 0);
  lines_.push_back(words);
}

Bytes EventScriptWriter::Take() const {
  ByteWriter w;
  // The offsets follow from the counts: one line "Wait 20" holds the strings "" and "Wait", so the
  // string table starts at 64 + 64 = 128 and the pool at 128 + 2 * 16 = 160.
  const size_t lineTable = kEventHeaderBytes, stringTable = lineTable + 64 * lines_.size(),
               pool = stringTable + 16 * strings_.size();
  w.Text("KSEVTSCR", false);
  w.U32(kVersion);
  w.U32(0);
  w.U32(uint32_t(lineTable));
  w.U32(uint32_t(lines_.size()));
  w.U32(0);
  w.U32(0);
  w.U32(uint32_t(stringTable));
  w.U32(uint32_t(strings_.size()));
  w.U32(0);
  w.U32(0);
  w.U32(uint32_t(pool));
  w.Zeros(kEventHeaderBytes - w.Size());
  for (const auto& line : lines_)
    for (uint32_t word : line) w.U32(word);
  uint32_t offset = 0;
  for (const std::string& s : strings_) {
    w.U32(offset);
    w.Zeros(12);
    // The extra byte is the terminator, so these offsets must stay in step with what Text writes
    // below.
    offset += uint32_t(s.size() + 1);
  }
  for (const std::string& s : strings_) w.Text(s);
  return w.Take();
}

std::vector<std::string> EventCommandNames(EventSet set) {
  switch (set) {
    case EventSet::kArcade:
      return Names(kArcade, "Evt_");
    case EventSet::kLesson:
      return Names(kLesson, "Evt_");
    case EventSet::kStory:
      return Names(kStory, "Str_");
  }
  return {};
}

bool CompileEventScript(const std::string& source, EventSet set, Bytes* out, std::string* error) {
  const std::vector<std::string> known = EventCommandNames(set);
  EventScriptWriter writer;
  std::istringstream in(source);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    std::vector<std::string> tokens;
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (!Tokens(text, &tokens)) return fail("a string is not closed");
    if (tokens.empty()) continue;
    if (std::find(known.begin(), known.end(), tokens[0]) == known.end()) return fail("unknown command " + tokens[0]);
    if (tokens.size() > 16) return fail("more than 15 arguments");
    std::vector<uint32_t> args;
    for (size_t i = 1; i < tokens.size(); ++i) {
      uint32_t word = 0;
      if (!Argument(tokens[i], writer, &word)) return fail("bad argument " + tokens[i]);
      args.push_back(word);
    }
    writer.Line(tokens[0], args);
  }
  *out = writer.Take();
  return true;
}

}  // namespace kit
