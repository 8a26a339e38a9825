/*
 * Expands the lesson command list into a table and hands it with its length to the base class;
 * linking runs LinkLines with the arcade script's label function.
 */
#include "game/modes/story/tutorial_script.h"

#include "game/modes/story/arcade_script.h"

namespace {

const GAME_EventCommand kLessonCommands[] = {
#define EVENT_COMMAND(index, name, handler) {index, name, handler},
#include "game/modes/story/lesson_commands.def"
#undef EVENT_COMMAND
};

}  // namespace

GAME_CTutorialScript::GAME_CTutorialScript()
    : GAME_CEventScriptBase(kLessonCommands, sizeof kLessonCommands / sizeof kLessonCommands[0]) {}

int GAME_CTutorialScript::Link() { return LinkLines("Evt_", GAME_CArcadeScript::EvtLabelOf, false); }
