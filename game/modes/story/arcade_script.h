// The arcade-event engine: short scenes around an arcade fight in which the battle HUD's
// two message windows type texts with faces, fighters play actions, voices play and the
// screen fades to a colour. Its command set is arcade_commands.def.
#pragma once
#include "game/modes/story/event_script_base.h"

class GAME_CETCObjParam;

class GAME_CArcadeScript : public GAME_CEventScriptBase {
 public:
  // Special-object positions of a slot.
  static constexpr uint32_t kUpperWindow = 0, kLowerWindow = 1, kFadeScreen = 2;
  static constexpr int32_t kMessageWait = 300;
  static constexpr int32_t kVoiceTail = 20;
  static constexpr float kUpperWindowY = 184.0f, kLowerWindowY = 550.0f;

  GAME_CArcadeScript();
  // Also the lesson engine's linker: prefix "Evt_", labels on "Evt_Label" and "Evt_EventHead".
  int Link() override;
  // The label rule shared with the lesson engine.
  static LabelKind EvtLabelOf(const char* fullName);

  static void WaitCamMove(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void WaitMessage(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void CreateEvent(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void CreateManageEvent(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void CreateObject(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void CreateManageObject(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void CreateMsgWindow(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void DeleteMsgWindow(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void SetMsgWindowFace(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void RequstMessage(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void SetMotion(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void RequstEventVoice(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void SetFadeColor(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void ReqFadeOut(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void ReqFadeIn(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);

  // The face index of a code: the roster's upper-case codes in fighter order, "EX" 19,
  // anything else 0.
  static uint32_t FaceIndex(const char* code);
  // The live HUD object of a handle; null for 0, -1 and a handle that has gone.
  static GAME_CETCObjParam* LiveHudObject(int32_t handle);
};
