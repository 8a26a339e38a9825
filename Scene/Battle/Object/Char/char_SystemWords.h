// The system settings' rule words 714 to 718 as the fighter's rules read them: at every
// use, from the current settings record, never cached.
#pragma once
#include <cstdint>

#include "game/framework/game_env.h"

namespace char_rules {

// Guard-primer refill and regeneration rule.
inline bool Word714() { return GAME_CGameEnv::GetSafeGuardPrimer(GAME_GetCurrentSystemSettings()) != 0; }
// Barrier regeneration without a burst mark.
inline bool Word715() { return GAME_CGameEnv::GetBarrierRecoverEx(GAME_GetCurrentSystemSettings()) != 0; }
// Barrier-guard effect counting and drain rule.
inline bool Word716() { return GAME_CGameEnv::GetSafeRendaBarrier(GAME_GetCurrentSystemSettings()) != 0; }
inline bool Word717() { return GAME_CGameEnv::GetEtcFunction(GAME_GetCurrentSystemSettings()) != 0; }
// The fresh guard's block-stun reduction.
inline int32_t Word718() { return GAME_CGameEnv::GetJustGuardFrame(GAME_GetCurrentSystemSettings()); }

}  // namespace char_rules
