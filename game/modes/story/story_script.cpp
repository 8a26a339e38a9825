/*
 * Gives the shared event script engine its story side: the command table, and the rule for which
 * commands mark a label when lines are linked. Counting checkpoints is separate from that; it
 * opens its own view of the data, so it needs no attached or linked script.
 */
#include "game/modes/story/story_script.h"

#include <cstring>

#include "engine/core/fatal_error.h"
#include "engine/core/name_buffer.h"
#include "game/modes/story/story_handlers.h"

namespace {

// Each entry of the .def file becomes one row here, so a new command is added there together with
// its handler.
const GAME_EventCommand kStoryCommands[] = {
#define EVENT_COMMAND(index, name, handler) {index, name, handler},
#include "game/modes/story/story_commands.def"
#undef EVENT_COMMAND
};

GAME_CEventScriptBase::LabelKind StrLabel(const char* name) {
  if (std::strcmp(name, "Str_mainhead") == 0) return GAME_CEventScriptBase::kLabelMainhead;
  return std::strcmp(name, "Str_label") == 0 || std::strcmp(name, "Str_subhead") == 0
             ? GAME_CEventScriptBase::kLabelArgument
             : GAME_CEventScriptBase::kNoLabel;
}

}  // namespace

GAME_CStoryScript::GAME_CStoryScript()
    : GAME_CEventScriptBase(kStoryCommands, sizeof kStoryCommands / sizeof kStoryCommands[0]) {}

int GAME_CStoryScript::Link() { return LinkLines("Str_", StrLabel, true); }

uint32_t GAME_CStoryScript::CountCheckpoints(const void* data, size_t size, uint8_t** bitset) {
  if (!data) return 0;
  GAME_EventScriptView view;
  const char* why = "";
  if (!view.Open(data, size, &why)) {
    // Data that does not open as a script is logged and counts 0, but one with more than 8192
    // lines is a fatal error.
    VX_LogError("Story script refused while counting checkpoints: %s", why);
    return 0;
  }
  if (view.LineCount() > kMaxLines) VX_FatalError("ScriptLineOver!!");
  uint32_t count = 0;
  for (uint32_t i = 0; i < view.LineCount(); ++i) {
    VX_String32 name;
    name.Assign(view.String(view.Line(i).U32(0)));
    if (std::strcmp(name.text, "checkpoint") != 0) continue;
    ++count;
    if (bitset && *bitset) (*bitset)[i / 8] |= uint8_t(1u << (i % 8));
  }
  return count;
}
