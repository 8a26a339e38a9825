// The menu's cancel sound (the confirm sound, PlayMenuSE_00, is in cons_Base.h).
// A header-only stand-in until the front end exists: it counts what was played.
#pragma once
#include "Scene/Consumer/cons_Base.h"

inline void PlayMenuSE_01() { ++GetFrontEndState().menuSoundsPlayed; }
