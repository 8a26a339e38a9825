// Event scripts for battle tests: each named event waits (practically for ever) until the
// test or the battle ends it, as a scripted scene would while its windows type.
#pragma once
#include <string>
#include <vector>

#include "game/modes/story/event_script_base.h"
#include "tools/kit/event_script.h"

// The compiled script of those events.
kit::Bytes IdleEventScript(const std::vector<std::string>& labels, kit::EventSet set);

// Compiles the events into one script and attaches it to the engine (stopping what ran).
void AttachIdleEvents(GAME_CEventScriptBase& engine, const std::vector<std::string>& labels);
