// A command of an event-script engine: its index (registration order), its full name and
// the handler a line of it runs. Each engine's set is one table (a .def file of
// EVENT_COMMAND(index, name, handler) rows) that registration, linking and the content
// kit's compiler all read.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/core/byte_view.h"

class GAME_CEventScriptBase;
struct GAME_CEventSlot;

// A 64-byte line of an attached script: word 0 the command's string id, words 1 to 15 its
// arguments. The engine hands out only lines that lie inside the script.
struct GAME_EventLine {
  VX_ByteView bytes;
  uint32_t Word(uint32_t k) const { return bytes.U32(4 * k); }
  int32_t Int(uint32_t k) const { return bytes.I32(4 * k); }
  float Float(uint32_t k) const { return bytes.F32(4 * k); }
};

using GAME_EventHandler = void (*)(GAME_CEventScriptBase& engine, GAME_CEventSlot& slot, const GAME_EventLine& line);

struct GAME_EventCommand {
  uint32_t index;
  const char* name;
  GAME_EventHandler handler;
};
