// Abyss mode as the battle and the front end reach it: the run (abyss_state.h), its save
// block (abyss_save.h), the screens' state (abyss_ui_state.h), the get menu after a boss
// battle (abyss_get_menu.h), the parameter boxes (abyss_param_window.h) and the best depth
// on the character select.
#pragma once
#include <cstdint>

#include "game/modes/abyss_get_menu.h"
#include "game/modes/abyss_param_window.h"
#include "game/modes/abyss_save.h"
#include "game/modes/abyss_state.h"
#include "game/modes/abyss_ui_state.h"
