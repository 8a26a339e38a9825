// Helpers shared by the round sequence's source files (battle_sequence*.cpp): the
// services it reaches every step, its HUD objects, fades, sounds, events and control
// text. Only those files include it.
#pragma once
#include <cstdint>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_sequence.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/sound_routing.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/training_mode_info.h"
#include "game/ui/etc_manager.h"

namespace battle_sequence {

constexpr int32_t kNoHandle = -1;
// Game-work flag bit 0: the fight runs (a challenger may join).
constexpr uint32_t kWorkFighting = 0x1;

inline BATTLE_CObjectManager* Manager() { return BATTLE_CObjectManager::GetInstance(); }
inline GAME_CGameWork& Work() { return GAME_GetGameWork(); }
inline GAME_CETCManager* Ui() { return GAME_CETCManager::GetInstance(); }
inline GAME_CMissionModeInfo* Mission() { return GAME_CMissionModeInfo::GetInstance(); }
inline int CurrentSide() { return Work().CurrentSide & 1; }

inline int32_t CreateHudObject(const char* name, uint32_t layer) {
  GAME_CETCObjParam* object = Ui()->CreateObjectByName(name, 0, layer);
  return object ? int32_t(object->handle) : kNoHandle;
}

// Plays a cue of the system bank; answers the list it plays on.
inline uint32_t PlaySystemSound(uint32_t cue) {
  uint32_t list = 0;
  PlaySoundBank4ByIndex(&cue, &list, nullptr, 0);
  return list;
}

// Layers 0 and 1 uncover.
inline void FadeInAll(int32_t frames) { GAME_FadeBackAll(frames); }

inline bool ScreenLayersFading() { return !GAME_IsFadeDone(0) || !GAME_IsFadeDone(1); }

// Fighter p's health ratio (0 to 10,000); 0 without a fighter.
inline int32_t HealthRatio(int side) {
  OBJ_CCharBase* fighter = Manager()->GetPlayer(side);
  return fighter ? fighter->GetHealthRatio() : 0;
}

// The stage's music and ambience (category 2, kinds 0 and 8), to a volume over frames.
inline void FadeBattleSounds(uint32_t volume, uint32_t frames) {
  FadeSoundCue(2, 0, volume, frames);
  FadeSoundCue(2, 8, volume, frames);
}

// The event voices: the routed channels of entries 16 and 19.
inline void StopEventVoices() {
  StopSoundEntry(16);
  StopSoundEntry(19);
}

// Lessons and challenges run their events in the lesson engine, other battles in the arcade one.
inline GAME_CEventScriptBase& EventsOf(uint32_t sequenceFlags) {
  GAME_CEventManager* events = GAME_CEventManager::GetInstance();
  if (sequenceFlags & (BATTLE_CSequence::kLesson | BATTLE_CSequence::kChallenge)) return events->lessonEngine;
  return events->arcadeEngine;
}

// Cuts the event short: ended and no longer kept, so the engine's next step releases it
// and its windows.
inline void FinishEvent(uint32_t sequenceFlags, int32_t index) {
  if (GAME_CEventSlot* event = EventsOf(sequenceFlags).GetEvent(index)) event->ended = 1, event->keep = 0;
}

// The lesson's key guide goes on the front end's control-tips line while nothing holds the
// focus.
inline void ClearControlText() { CMenuTextRecord::Init(GetControlTipsLine()); }
inline void SetControlText(const char* id) {
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(), id, VX_String32(), 0, 1);
}

}  // namespace battle_sequence
