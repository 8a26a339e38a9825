// The configuration folder (documents/TORVANE/KSVRX/Config) and the text form its files
// share: lines end in CR, LF or both, "#" lines are comments, ":" lines name a key and a
// following line holds its value. The parsers of each file kind take the lines one by one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The full path of a file in the configuration folder; empty when there is no documents
// folder.
std::string GAME_ConfigPath(const char* fileName);
// Makes the configuration folder, with any missing folder above it; answers 1 when it
// exists, else 0 with the folder that could not take it logged once.
int GAME_MakeConfigFolder();

// Hands each non-empty line of the text, in order, to the parser. A line is read as a C
// string: a NUL byte ends its text, and what follows up to the line end is ignored.
template <typename Parser>
void GAME_ForEachConfigLine(const uint8_t* text, size_t size, Parser&& parser) {
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && text[i] != '\r' && text[i] != '\n') continue;
    std::string_view line(reinterpret_cast<const char*>(text) + start, i - start);
    line = line.substr(0, line.find('\0'));
    if (!line.empty()) parser(line);
    start = i + 1;
  }
}
