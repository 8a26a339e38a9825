// The lesson commands: the coach's message window on the battle HUD, the waits for the
// player, and the setters that fill the mission runtime. Keyword commands compare the
// whole string exactly; an unknown keyword clears the command's flags.
#include <cstring>

#include "Scene/Consumer/cons_MenuSE.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/key_queries.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/hud/cockpit_element.h"
#include "game/modes/story/arcade_script.h"
#include "game/modes/story/tutorial_script.h"
#include "game/modes/training_mode_info.h"
#include "game/ui/etc_manager.h"

namespace {

using Mission = GAME_CMissionModeInfo;
using Script = GAME_CTutorialScript;

constexpr uint32_t kLessonHudLayer = 0;
constexpr int32_t kMessageWait = 300;
constexpr uint32_t kSkipButtons = 0xF000;  // any of the four attack buttons ends a message wait
constexpr uint32_t kConfirmKey = 3;
// Has to name each bit of EnemyStatus's keyword table; one left out would stay set when an
// unlisted word clears the group.
constexpr uint32_t kEnemyStatusFlags =
    Mission::kEnemyStand | Mission::kEnemyCrouch | Mission::kEnemyJump | Mission::kEnemyCpu | Mission::kEnemyAction;
constexpr uint8_t kNoFace = 0xFF;

Mission& M() { return *Mission::GetInstance(); }

// Reads word k of the line as a string id. An id without a readable string gives "", so callers
// can compare or copy the result without a null check.
const char* Text(GAME_CEventScriptBase& e, const GAME_EventLine& l, uint32_t k) {
  const char* s = e.GetString(l.Word(k));
  return s ? s : "";
}

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Sets `bit` on "ON", clears it on any other word.
void OnOrOff(GAME_CEventScriptBase& e, const GAME_EventLine& l, uint32_t bit) {
  // The match is exact, so "on" or a missing string clears the bit just as "OFF" does.
  if (Is(Text(e, l, 2), "ON"))
    M().flags |= bit;
  else
    M().flags &= ~bit;
}

struct Keyword {
  const char* word;
  uint32_t bit;
};

// Adds the flag of a listed keyword; any other word clears every flag of `all`.
template <size_t N>
void ByKeyword(GAME_CEventScriptBase& e, const GAME_EventLine& l, const Keyword (&words)[N], uint32_t all) {
  const char* word = Text(e, l, 2);
  for (const Keyword& k : words)
    if (Is(word, k.word)) {
      // Bits add up across commands: "STAND" and then "CROUCH" leaves both set, until an unlisted
      // word clears the whole group.
      M().flags |= k.bit;
      return;
    }
  M().flags &= ~all;
}

// The slot keeps handles, not pointers, so the object is looked up afresh on each use. The result
// can be null and callers test for it. The position must be below kSpecialObjects.
GAME_CETCObjParam* Special(const GAME_CEventSlot& s, uint32_t position) {
  return GAME_CArcadeScript::LiveHudObject(s.specialObjects[position]);
}

// Only the visible bit is cleared; the slot keeps its handle.
void HideObject(GAME_CETCObjParam* o) {
  if (o) o->flags &= ~GAME_CETCObjParam::kVisible;
}

// Marks the windows' texts complete; when neither needed it, the voices stop and the wait
// ends.
void FinishWindows(GAME_CEventSlot& s) {
  bool changed = false;
  // A window with latch 0 still has text to complete. The first call sets such latches to 1 and
  // returns with the event still waiting; a later call finds them all at 1, stops the voices and
  // lets the script go on. With no live window the wait ends at once.
  for (uint32_t position : {Script::kMainWindow, Script::kSecondWindow})
    if (GAME_CETCObjParam* o = Special(s, position); o && hud::elementLatch(*o) == 0) {
      hud::elementLatch(*o) = 1;
      changed = true;
    }
  if (changed) return;
  StopSoundEntry(16);
  StopSoundEntry(19);
  s.waiting = 0;
}

bool UsesWideWindow(int language) {
  return language == 1 || language == 4 || language == 5 || language == 6 || language == 7;
}

// The entry of a sample pack whose name is `name`; unchanged when the pack has none.
void TakeSample(uint32_t slot, const char* name, Mission::Demo& demo) {
  const GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  if (!slots->GetBuffer(slot)) return;
  const VX_PacArchive pack(slots->GetBuffer(slot), slots->GetSize(slot));
  const int32_t entry = pack.Find(name);
  if (entry < 0) return;
  // The demo points into the slot's own buffer, so it is valid only while that slot keeps its
  // pack. A missing pack or name has already returned, leaving the earlier demo in place.
  demo.data = pack.GetData(uint32_t(entry));
  demo.size = pack.GetSize(uint32_t(entry));
}

}  // namespace

// The first run only arms the wait; since waiting is set, the same line runs again each frame.
// After that, a button press or a run-out counter calls FinishWindows, which may merely complete
// the text. The wait then stays on, and once the counter is negative the next frame calls
// FinishWindows again.
void Script::WaitMessage(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine&) {
  if (!s.waiting) {
    s.waiting = 1;
    // A counter already at 1 or more is kept as this wait's length; otherwise 300 is used. From
    // 300, the 301st later run reaches -1 and ends the countdown.
    if (s.waitCounter < 1) s.waitCounter = kMessageWait;
    return;
  }
  const VX_SystemManager* system = VX_GetSystemManager();
  // Without a system manager or a controller no press is seen, and the countdown alone ends the
  // wait.
  const GAME_KeyControler* keys = system ? system->GetMenuKeyControlerOfSide(GAME_GetGameWork().GetCurrentSide()) : nullptr;
  const bool pressed = keys && keys->TestTrigger(kSkipButtons);
  // The counter stops at INT32_MIN, because one more decrement would overflow a signed integer.
  if (s.waitCounter > INT32_MIN) --s.waitCounter;
  if (s.waitCounter >= 0 && !pressed) return;
  FinishWindows(s);
}

// Waits for the confirm key with no time limit. If nothing else changes messageState, a wait that
// begins at 2 takes two accepted key frames: the first sets it to 4, the second plays the sound,
// puts it back to 2 and calls FinishWindows. If that call only completes a text, the event is
// still waiting and the same two steps repeat.
void Script::ButtonPushWait(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine&) {
  if (!s.waiting) {
    s.waiting = 1;
    return;
  }
  if (!GAME_IsKeyOnAny(kCurrentSidePlayer, kConfirmKey)) return;
  if (!(M().messageState & 4)) {
    M().messageState = 4;
    return;
  }
  PlayMenuSE_03();
  M().messageState = 2;
  FinishWindows(s);
}

void Script::CreateMsgWindow(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine&) {
  M().RestoreTitleText();
  M().SetGuideText("dummy");
  M().messageState = 2;
  const char* entry = UsesWideWindow(GAME_GetLanguageIndex()) ? "MessageObjectD" : "MessageObjectC";
  GAME_CETCObjParam* o = GAME_CETCManager::GetInstance()->CreateObjectByName(entry, 0, kLessonHudLayer);
  // Title, guide text and messageState are already changed by now, so a failed creation keeps
  // those changes but stores no new handle.
  if (!o) return;
  o->kind = hud::kTutorialWindow;
  o->position.y = kWindowY;
  // Row and column start at 0xFF, meaning no face, until SetMsgWindowFace fills them in.
  hud::partRow(*o) = kNoFace;
  hud::partColumn(*o) = kNoFace;
  hud::elementParam(*o) = -1;
  hud::elementParam3(*o) = -1;
  hud::partIndex(*o) = 0;
  hud::partFlag(*o) = 0;
  hud::elementParam2(*o) = 0;
  hud::elementInit(*o) = 0;
  // The latch starts at 1, so a new window counts as complete and does not hold up FinishWindows
  // until something sets its latch to 0.
  hud::elementLatch(*o) = 1;
  o->renderLayer = kWindowLayer;
  s.specialObjects[kMainWindow] = int32_t(o->handle);
}

void Script::DeleteMsgWindow(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine&) {
  M().SetTitleText("dummy");
  M().SetGuideText("dummy");
  M().messageState = 1;
  HideObject(Special(s, kMainWindow));
  HideObject(Special(s, kSecondWindow));
}

// Word 1 picks the window (0 the main one, any other value the second), word 2 names the face and
// word 3 gives its column. The mission's faceShown is set even when that window is not live.
void Script::SetMsgWindowFace(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l) {
  const uint32_t face = GAME_CArcadeScript::FaceIndex(Text(e, l, 2));
  M().faceShown = 1;
  GAME_CETCObjParam* o = Special(s, l.Word(1) == 0 ? kMainWindow : kSecondWindow);
  if (!o) return;
  hud::partRow(*o) = uint8_t(face);
  hud::partColumn(*o) = uint8_t(l.Word(3));
  hud::elementInit(*o) = 1;
}

void Script::DeleteMsgWindowFace(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine&) {
  M().faceShown = 0;
  // The face is an object of its own, whose handle the window keeps in elementParam3.
  // CreateMsgWindow starts that at -1, and the window itself stays visible here.
  if (GAME_CETCObjParam* window = Special(s, kMainWindow))
    HideObject(GAME_CArcadeScript::LiveHudObject(hud::elementParam3(*window)));
}

void Script::RequstMessage(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  M().SetGuideText(Text(e, l, 2));
}

void Script::SuccessCondition(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  M().ruleName.Assign(Text(e, l, 2));
  // A named rule and the combo rule exclude each other: this clears the flag that SuccessComboSet
  // sets, so the later of the two commands decides.
  M().flags &= ~Mission::kComboRule;
}

void Script::AllClearFigure(GAME_CEventScriptBase&, GAME_CEventSlot&, const GAME_EventLine& l) { M().stepsTarget = l.Word(2); }

void Script::SuccessTime(GAME_CEventScriptBase&, GAME_CEventSlot&, const GAME_EventLine& l) { M().requiredCount = l.Word(2); }

void Script::HpSet(GAME_CEventScriptBase&, GAME_CEventSlot&, const GAME_EventLine& l) {
  const uint16_t percent = uint16_t(l.Word(2));
  // The result stays within 1 to 100: 0 becomes 1 and 150 becomes 100. The word is cut to 16 bits
  // first, so 65536 also ends as 1.
  M().hpPercent = percent == 0 ? 1 : percent > 100 ? 100 : percent;
}

void Script::HeatSet(GAME_CEventScriptBase&, GAME_CEventSlot&, const GAME_EventLine& l) {
  const uint16_t percent = uint16_t(l.Word(2));
  // Unlike HpSet, 0 is kept as 0; only the upper end is limited.
  M().heatPercent = percent > 100 ? 100 : percent;
}

// From here to SetAstralMission each command switches one mission flag by word 2, touching no
// other flag.
void Script::HpHeal(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) { OnOrOff(e, l, Mission::kHpHeal); }
void Script::HeatHeal(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) { OnOrOff(e, l, Mission::kHeatHeal); }
void Script::BarstHeal(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) { OnOrOff(e, l, Mission::kBurstHeal); }
void Script::EnemyUkemi(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) { OnOrOff(e, l, Mission::kEnemyRecover); }
void Script::SetCounter(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) { OnOrOff(e, l, Mission::kCounterHit); }
void Script::PlaySamplePlay(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  OnOrOff(e, l, Mission::kBothSidesFromDemo);
}
void Script::SetAstralMission(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  OnOrOff(e, l, Mission::kAstralMission);
}

void Script::EnemyGuard(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  static constexpr Keyword kWords[] = {{"ON", Mission::kEnemyGuard}, {"ALLON", Mission::kEnemyGuardAll}};
  // "ON" and "ALLON" have separate bits, and any other word, such as "OFF", clears both.
  ByKeyword(e, l, kWords, Mission::kEnemyGuard | Mission::kEnemyGuardAll);
}

void Script::EnemyStatus(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  static constexpr Keyword kWords[] = {{"STAND", Mission::kEnemyStand},
                                       {"CROUCH", Mission::kEnemyCrouch},
                                       {"JUMP", Mission::kEnemyJump},
                                       {"CPU", Mission::kEnemyCpu},
                                       {"ACTION", Mission::kEnemyAction}};
  ByKeyword(e, l, kWords, kEnemyStatusFlags);
}

void Script::SetLessonType(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  static constexpr Keyword kWords[] = {{"MAINLAST", Mission::kMainLast}, {"SUBLAST", Mission::kSubLast}};
  ByKeyword(e, l, kWords, Mission::kMainLast | Mission::kSubLast);
}

void Script::SetCorner(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  static constexpr Keyword kWords[] = {{"PLAYER", Mission::kCornerPlayer}, {"COACH", Mission::kCornerCoach}};
  ByKeyword(e, l, kWords, Mission::kCornerPlayer | Mission::kCornerCoach);
}

// Codes in table order; a recognised code whose level is out of its range changes nothing,
// except "MG", which then counts as unrecognised.
void Script::SetSpecialGauge(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  const int32_t level = l.Int(1);
  const char* code = Text(e, l, 2);
  Mission& m = M();
  // The codes "QR", "MI" and "TW" share one specialValue while their bits add up: "QR" at level 3
  // and then "MI" at level 5 leaves 0x12 in the flags and 5 as the value.
  const auto withValue = [&](uint32_t bit) {
    if (level < 1) return;
    m.specialValue = level;
    m.gaugeFlags |= bit;
  };
  // The level is part of this match, so "MG" at level 0 falls through to the last branch, which
  // zeroes gaugeFlags but leaves specialValue alone.
  if (Is(code, "MG") && level >= 1)
    m.gaugeFlags |= 0x40;
  else if (Is(code, "GB")) {
    if (level == 1) m.gaugeFlags |= 0x1;
  } else if (Is(code, "QR"))
    withValue(0x2);
  else if (Is(code, "TS")) {
    // Levels 1 and 2 have a bit each, so using both in turn leaves 0xC set.
    if (level == 1) m.gaugeFlags |= 0x4;
    if (level == 2) m.gaugeFlags |= 0x8;
  } else if (Is(code, "MI"))
    withValue(0x10);
  else if (Is(code, "TW"))
    withValue(0x20);
  else
    m.gaugeFlags = 0;
}

void Script::SuccessComboSet(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  // Word 3 yields two names, its own text and the same text with "_CMD" added: "A" gives "A" and
  // "A_CMD".
  const VX_String32 text = VX_String32::Of(Text(e, l, 3));
  VX_String32 command = text;
  command.Append("_CMD");
  M().AddCondition(VX_String32::Of(Text(e, l, 2)).text, text.text, command.text, l.Word(1));
  M().flags |= Mission::kComboRule;
}

void Script::SuccessText(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) { M().SetSuccessText(Text(e, l, 2)); }

void Script::TitleText(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) { M().SetTitleText(Text(e, l, 2)); }

void Script::CPEffectPlay(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l) {
  const VX_String64 entry = VX_String64::Of(Text(e, l, 2));
  // When creation fails the slot keeps its earlier effect handle, which CPEffectDelete would then
  // hide.
  if (GAME_CETCObjParam* o = GAME_CETCManager::GetInstance()->CreateObjectByName(entry.text, 0, kLessonHudLayer))
    s.specialObjects[kEffect] = int32_t(o->handle);
}

void Script::CPEffectDelete(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine&) { HideObject(Special(s, kEffect)); }

void Script::SetPlayerSample(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  TakeSample(kPlayerSampleSlot, VX_String64::Of(Text(e, l, 2)).text, M().playerDemo);
}

void Script::SetCoachSample(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  TakeSample(kCoachSampleSlot, VX_String64::Of(Text(e, l, 2)).text, M().coachDemo);
}

void Script::FlashIcon(GAME_CEventScriptBase& e, GAME_CEventSlot&, const GAME_EventLine& l) {
  M().AddFlashIcon(Text(e, l, 2));
}

void Script::GotoNextLesson(GAME_CEventScriptBase&, GAME_CEventSlot&, const GAME_EventLine&) {
  // Only raises a request in the mission flags; the running event and its script are not touched
  // here.
  M().flags |= Mission::kNextLessonRequest;
}
