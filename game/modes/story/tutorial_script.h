// The lesson engine of tutorial and challenge battles: the lesson command set
// (lesson_commands.def), linked like the arcade engine's scripts.
#pragma once
#include "game/modes/story/event_script_base.h"

class GAME_CTutorialScript : public GAME_CEventScriptBase {
 public:
  GAME_CTutorialScript();
  int Link() override;
};
