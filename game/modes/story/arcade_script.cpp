/*
 * Implements the script commands of the arcade scenes as static handlers, listed in one table that
 * the base engine registers, links and calls. The handlers keep no state of their own: window and
 * fade-screen handles, the wait counter and the owned objects and child events live in the event
 * slot. A script creates the message windows before it sets faces or requests messages, since
 * those commands do nothing without a live window. A voice request stores the time that the next
 * message wait counts down.
 */
#include "game/modes/story/arcade_script.h"

#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/text_table.h"
#include "engine/platform/sound_format.h"
#include "engine/platform/sound_player.h"
#include "engine/platform/sound_player_list.h"
#include "game/framework/game_work.h"
#include "game/framework/key_value_text.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_routing.h"
#include "game/hud/cockpit_element.h"
#include "game/hud/cockpit_kinds.h"
#include "game/modes/story/event_manager.h"
#include "game/ui/etc_manager.h"

namespace {

const GAME_EventCommand kArcadeCommands[] = {
#define EVENT_COMMAND(index, name, handler) {index, name, handler},
#include "game/modes/story/arcade_commands.def"
#undef EVENT_COMMAND
};

constexpr uint32_t kHudLayer = 0;
constexpr uint32_t kFaces = 20;
constexpr uint32_t kExFace = 19;

GAME_CETCManager* Ui() { return GAME_CETCManager::GetInstance(); }

GAME_CETCObjParam* Live(int32_t handle) { return GAME_CArcadeScript::LiveHudObject(handle); }

// Word 1 of the window commands lands here: 0 is the upper window, any other value the lower.
GAME_CETCObjParam* Window(GAME_CEventSlot& s, uint32_t which) {
  return Live(s.specialObjects[which == 0 ? GAME_CArcadeScript::kUpperWindow : GAME_CArcadeScript::kLowerWindow]);
}

// The window starts with no message (-1), no face (0xFF) and the latch at 1, so WaitMessage finds
// nothing to cut until RequstMessage clears the latch.
void SetUpWindow(GAME_CETCObjParam& o, uint8_t index, float y) {
  o.position.y = y;
  hud::elementParam2(o) = 0;
  hud::elementInit(o) = 0;
  hud::partIndex(o) = index;
  hud::partRow(o) = 0xFF;
  hud::partColumn(o) = 0xFF;
  hud::elementParam(o) = -1;
  hud::elementParam3(o) = -1;
  hud::elementLatch(o) = 1;
  o.kind = hud::kMessageWindow;
}

// The slot's fade screen, made on first use.
GAME_CETCObjParam* FadeScreen(GAME_CEventSlot& s) {
  int32_t& handle = s.specialObjects[GAME_CArcadeScript::kFadeScreen];
  // Both 0 and -1 count as no screen yet. Once a handle is stored it is looked up rather than
  // replaced, so the result is null if that object has gone.
  if (handle > 0) return Live(handle);
  GAME_CETCObjParam* fade = Ui()->CreateObjectByName("WhiteOutMessageBackEx", 0, kHudLayer);
  if (fade) handle = int32_t(fade->handle);
  return fade;
}

}  // namespace

GAME_CArcadeScript::GAME_CArcadeScript()
    : GAME_CEventScriptBase(kArcadeCommands, sizeof kArcadeCommands / sizeof kArcadeCommands[0]) {}

GAME_CEventScriptBase::LabelKind GAME_CArcadeScript::EvtLabelOf(const char* name) {
  return std::strcmp(name, "Evt_Label") == 0 || std::strcmp(name, "Evt_EventHead") == 0 ? kLabelArgument : kNoLabel;
}

GAME_CETCObjParam* GAME_CArcadeScript::LiveHudObject(int32_t handle) {
  if (handle == 0 || handle == -1 || !Ui()->IsObjectAlive(uint32_t(handle))) return nullptr;
  return Ui()->FindObjectByHandle(uint32_t(handle), kHudLayer);
}

// Passing false keeps the line and block out of the error for an unknown command.
int GAME_CArcadeScript::Link() { return LinkLines("Evt_", EvtLabelOf, false); }

// The engine reruns a waiting line each frame, so the condition is tested afresh until the intro
// event reaches its settled step.
void GAME_CArcadeScript::WaitCamMove(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine&) {
  constexpr int32_t kCameraSettled = 2;
  const BATTLE_CSequence& sequence = BATTLE_CObjectManager::GetInstance()->sequence;
  s.waiting = !(sequence.phase == BATTLE_CSequence::kIntroEvent && sequence.step == kCameraSettled);
}

// The first run arms the wait, with 300 frames unless a voice has already set a positive count.
// Later runs count down; once the counter is below 0, on the 301st of them by default, a latch
// still at 0 is set to 1 and the wait lasts one more frame. When neither window needs cutting, the
// sounds stop and the script goes on. The counter is then negative, so the next message falls back
// to 300 unless a voice or wait sets it.
void GAME_CArcadeScript::WaitMessage(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine&) {
  if (!s.waiting) {
    s.waiting = 1;
    if (s.waitCounter <= 0) s.waitCounter = kMessageWait;
    return;
  }
  if (s.waitCounter > INT32_MIN) --s.waitCounter;
  if (s.waitCounter >= 0) return;
  bool cut = false;
  if (GAME_CETCObjParam* upper = Window(s, 0); upper && hud::elementLatch(*upper) == 0) {
    hud::elementLatch(*upper) = 1;
    cut = true;
  }
  if (GAME_CETCObjParam* lower = Window(s, 1); lower && hud::elementLatch(*lower) == 0) {
    hud::elementLatch(*lower) = 1;
    return;
  }
  if (cut) return;
  StopSoundEntry(16);
  StopSoundEntry(19);
  s.waiting = 0;
}

// The event runs with keep 0 and is not recorded in this slot, so it outlives the event that
// started it.
void GAME_CArcadeScript::CreateEvent(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  e.StartEvent(e.GetString(l.Word(1)), 0);
}

// Keep 1 holds the child's slot after it finishes, so the stored index cannot come to mean another
// event before this one ends. The room check comes first: a kept event without a parent would
// never be released.
void GAME_CArcadeScript::CreateManageEvent(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l) {
  if (s.childCount >= GAME_CEventSlot::kChildren) return;
  const int32_t child = e.StartEvent(e.GetString(l.Word(1)), 1);
  if (child >= 0) s.children[s.childCount++] = child;
}

void GAME_CArcadeScript::CreateObject(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  Ui()->CreateObjectByName(e.GetString(l.Word(1)), 0, kHudLayer);
}

// Recording the handle makes EndSlot delete the object with the event; CreateObject leaves its
// object unowned.
void GAME_CArcadeScript::CreateManageObject(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l) {
  if (s.objectCount >= GAME_CEventSlot::kObjects) return;
  if (GAME_CETCObjParam* o = Ui()->CreateObjectByName(e.GetString(l.Word(1)), 0, kHudLayer))
    s.objects[s.objectCount++] = int32_t(o->handle);
}

// The current side decides which of the two objects takes the upper place; index 0 is always the
// upper window and 1 the lower.
void GAME_CArcadeScript::CreateMsgWindow(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine&) {
  const bool side1 = GAME_GetGameWork().GetCurrentSide() != 0;
  if (GAME_CETCObjParam* upper = Ui()->CreateObjectByName(side1 ? "MessageObjectA" : "MessageObjectB", 0, kHudLayer)) {
    SetUpWindow(*upper, 0, kUpperWindowY);
    s.specialObjects[kUpperWindow] = int32_t(upper->handle);
  }
  if (GAME_CETCObjParam* lower = Ui()->CreateObjectByName(side1 ? "MessageObjectB" : "MessageObjectA", 0, kHudLayer)) {
    SetUpWindow(*lower, 1, kLowerWindowY);
    s.specialObjects[kLowerWindow] = int32_t(lower->handle);
  }
}

// Only hides the windows. Their handles stay in the slot, and EndSlot deletes the objects.
void GAME_CArcadeScript::DeleteMsgWindow(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine&) {
  for (uint32_t which : {0u, 1u})
    if (GAME_CETCObjParam* o = Window(s, which)) o->flags &= ~GAME_CETCObjParam::kVisible;
}

// Only the roster code is raised to upper case, not the argument: "EX" gives 19, while "ex"
// matches nothing and gives 0.
uint32_t GAME_CArcadeScript::FaceIndex(const char* code) {
  VX_String32 name;
  name.Assign(code);
  for (uint32_t face = 0; face < kFaces; ++face) {
    const char* candidate = face == kExFace ? "EX" : GAME_FighterCode(int(face));
    VX_String32 upper;
    upper.Assign(candidate);
    for (char& c : upper.text)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (candidate && upper == name) return face;
  }
  return 0;
}

void GAME_CArcadeScript::SetMsgWindowFace(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l) {
  const uint32_t face = FaceIndex(e.GetString(l.Word(2)));
  GAME_CETCObjParam* o = Window(s, l.Word(1));
  if (!o) return;
  hud::partRow(*o) = uint8_t(face);
  hud::partColumn(*o) = uint8_t(l.Word(3));
  hud::elementInit(*o) = 1;
}

// Table, label and window are all resolved before anything is written, so a failed lookup leaves
// the message on show unchanged. Clearing the latch marks the new text as one WaitMessage may cut.
void GAME_CArcadeScript::RequstMessage(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l) {
  const uint32_t table = GAME_CEventManager::GetInstance()->eventText;
  const auto* text = static_cast<const VX_CText_ATF*>(GAME_SceneTextTable::Get().Get(table));
  if (!text) return;
  const int32_t message = text->FindLabel(e.GetString(l.Word(2)));
  if (message < 0) return;
  GAME_CETCObjParam* o = Window(s, l.Word(1));
  if (!o) return;
  hud::elementParam(*o) = message;
  hud::elementParam2(*o) = 0;
  hud::elementLatch(*o) = 0;
}

void GAME_CArcadeScript::SetMotion(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  const int side = GAME_GetGameWork().GetCurrentSide() & 1;
  // Word 1 is relative to the current side: 0 picks that side's fighter, anything else the
  // opponent.
  OBJ_CCharBase* fighter = BATTLE_CObjectManager::GetInstance()->GetPlayer(l.Word(1) == 0 ? side : side ^ 1);
  if (!fighter) return;
  VX_String32 action;
  action.Assign(e.GetString(l.Word(2)));
  fighter->RequestActionForced(action);
}

// Sets how long the following WaitMessage lasts: a voice of 100 frames with word 3 at -10 gives
// 100 + 20 - 10 = 110. If the voice does not start, the counter is left alone.
void GAME_CArcadeScript::RequstEventVoice(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l) {
  VX_String32 voice;
  voice.Assign(e.GetString(l.Word(2)));
  uint32_t list = 0, player = 0;
  if (!PlaySoundBank10(l.Word(1) != 0, voice, &list, &player, 0)) return;
  int64_t length = 0;
  if (VX_CSoundPlayerList* players = VX_SoundPlayerTable::Get().GetList(list))
    if (VX_CSoundPlayer* sound = players->GetSound(player))
      if (VX_CSoundFormat* decoder = sound->GetDecoder()) length = decoder->GetLengthFrames();
  // Summed in 64 bits so a large argument cannot overflow. A sum of 0 or less becomes 1, because
  // WaitMessage would replace it with its default of 300.
  const int64_t wait = length + kVoiceTail + l.Int(3);
  s.waitCounter = wait > 0 ? int32_t(wait > INT32_MAX ? INT32_MAX : wait) : 1;
}

void GAME_CArcadeScript::SetFadeColor(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine& l) {
  GAME_CETCObjParam* fade = FadeScreen(s);
  if (!fade) return;
  // Each channel keeps its low 8 bits, so 300 becomes 44 rather than 255.
  fade->colour = 0xFF000000u | (l.Word(1) & 0xFF) << 16 | (l.Word(2) & 0xFF) << 8 | (l.Word(3) & 0xFF);
}

void GAME_CArcadeScript::ReqFadeOut(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine& l) {
  GAME_CETCObjParam* fade = FadeScreen(s);
  const int32_t frames = l.Int(1);
  // Alpha rises by 1/frames per step, 1/60 for 60 frames. Zero or negative counts are ignored,
  // which also avoids dividing by 0.
  if (fade && frames > 0) fade->alphaVelocity = 1.0f / float(frames);
}

void GAME_CArcadeScript::ReqFadeIn(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine& l) {
  GAME_CETCObjParam* fade = FadeScreen(s);
  const int32_t frames = l.Int(1);
  if (fade && frames > 0) fade->alphaVelocity = -1.0f / float(frames);
}
