// Writes event files ("EVT0"): five named record tables, a label index and a timeline of
// 32-byte commands.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

struct EvtCommand {
  uint32_t op = 0xFFFFFFFF;
  uint32_t args[7] = {};
};

// A command from its opcode and leading arguments.
EvtCommand Evt(uint32_t op, std::initializer_list<uint32_t> args = {});

struct EvtFile {
  uint32_t recordSize = 32;
  std::vector<std::string> tables[5];  // record names of tables 0 to 4
  std::vector<uint16_t> labels;        // command numbers of the label commands
  std::vector<EvtCommand> commands;    // the writer appends no end command
};

Bytes WriteEvt(const EvtFile& file);

}  // namespace kit
