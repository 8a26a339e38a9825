// The mission runtime's record and its plain operations, the attaching of a lesson's
// script and the in-place reload of a mission the mission-end menus ask for.
#include <cstring>
#include <iterator>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/training_mode_info.h"

namespace {

constexpr uint32_t kLessonTableSlot = 114;
constexpr int32_t kMissionFadeFrames = 30;
using mission::kLessonsPerClass;

bool InMission() {
  const uint32_t mode = GAME_GetGameWork().GameMode;
  return mode == kModeTutorial || mode == kModeChallenge;
}

using mission::IsDummy;

// The record does not own the world. It is null until SetWorld is called, so callers must test it
// or run behind a caller that has, as the recipe steps do behind CheckComboConditions.
const GAME_IMissionWorld* g_world = nullptr;

}  // namespace

void GAME_CMissionModeInfo::SetWorld(const GAME_IMissionWorld* world) { g_world = world; }
const GAME_IMissionWorld* GAME_CMissionModeInfo::GetWorld() { return g_world; }

uint32_t GAME_CMissionModeInfo::Demo::At(int32_t index) const {
  // Zero doubles as the end mark, so a missing demo, a negative index and a cut-off entry all read
  // as the end. With 10 bytes, index 1 needs 8 and is read, while index 2 needs 12 and gives 0.
  // The 64-bit product cannot overflow.
  if (!data || index < 0 || (uint64_t(index) + 1) * 4 > size) return 0;
  const uint8_t* p = data + uint32_t(index) * 4;
  // The bytes are put together low byte first, so the data needs no alignment.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The count ends even without an end mark, because At gives 0 past the data.
uint32_t GAME_CMissionModeInfo::Demo::Length() const {
  uint32_t n = 0;
  while (At(int32_t(n)) != 0) ++n;
  return n;
}

// Clears what belongs to one mission. The titles, the flags, guideAlpha, typedCount,
// conditionIndex and the step counts are left as they are, so a caller that needs them cleared
// must do it itself, as InitTexts does.
void GAME_CMissionModeInfo::Reset() {
  for (FlashIcon& icon : flashIcons) icon = FlashIcon();
  boxFade = 0.0f;
  messageState = 1;
  afterThrowTimer = 0;
  stickHold = 0;
  lastAction = previousAction = VX_String32();
  stickX = stickY = specialValue = 0;
  followUpCount = 0;
  altCounter = 0;
  successText.Assign("dummy");
  guideText.Assign("dummy");
  ruleName.Assign("dummy");
  enemyFacingAtStart = 0;
  for (Condition& c : conditions) c = Condition();
  conditionCount = 0;
  requiredCount = 1;
  successFrames = 0;
  holdTimer = 0;
  playerDemoIndex = 0;
  // The same wait as kLeadIn in the demo input code: the enemy stands first.
  coachDemoIndex = -120;
  commandDisplayIndex = 0;
  hpPercent = 100;
  heatPercent = 0;
  playerDemo = coachDemo = Demo();
  faceShown = 0;
  guidePauseArg = 0;
  sampleRequest = 0;
  // During a sample these two results outlive the reset, matching SetDemoValueA and SetDemoValueB,
  // which refuse writes in that time.
  if (!(flags & kSamplePlaying)) justDefence = 0, throwResult = 0;
}

void GAME_CMissionModeInfo::InitTexts() {
  constexpr uint32_t kWhite = 0xFFFFFFFF, kYellow = 0xFFFFFF00;
  constexpr uint32_t kLayer = 38;
  CResidentPack* owner = GetResidentGroup("gr_johchu");
  const auto place = [owner](KS_SpriteDrawParam& box, float x, float y, uint32_t colour, uint32_t flagsWord) {
    box.Reset();
    box.textGroup = owner;
    box.x = x, box.y = y;
    box.renderLayer = kLayer;
    box.colour = colour;
    box.flags = flagsWord;
  };
  place(successBox, 320.0f, 210.0f, kWhite, KS_SpriteDrawParam::kDropShadow);
  // The boxes point into the record's own string buffers, so the record must stay in place while
  // they are used.
  successBox.text = successText.text;
  place(guideBox, 200.0f, 200.0f, kWhite, 0);
  guideBox.reveal = 0.0f;
  guideBox.text = guideText.text;
  place(titleBox, 640.0f, 155.0f, kYellow, KS_SpriteDrawParam::kDropShadow);
  titleBox.align = KS_SpriteDrawParam::kAlignCentre;
  titleBox.text = titleShown.text;
  typedCount = 0.0f;
  guideAlpha = 0.0f;
  // Equal counts make IsLessonComplete answer true in a mission mode until one of them changes.
  conditionIndex = stepsTarget = stepsDone = 0;
  titleEnabled = 0;
  titleShown.Assign("dummy");
  titleKept.Assign("dummy");
  Reset();
}

// Restarts the typing from the first glyph but leaves messageState alone: with bit 8 set the new
// text stays hidden, and with bit 4 set it appears whole at the next step.
void GAME_CMissionModeInfo::SetGuideText(const char* text) {
  typedCount = 0.0f;
  guideText.Assign(text);
  guideBox.text = guideText.text;
  guideBox.measured = 0;
}

void GAME_CMissionModeInfo::RecordPlayerAction(const char* name) {
  // Action history is kept only while the open step's flags are exactly 4 or 8, the steps
  // AdvanceRecipe also checks against previousAction. Wiping it otherwise keeps an old action from
  // meeting a later step.
  const bool keeps = conditionCount > 0 && conditionIndex != conditionCount && conditionIndex < kConditions &&
                     (conditions[conditionIndex].stepFlags == 4 || conditions[conditionIndex].stepFlags == 8);
  if (!keeps) {
    lastAction = previousAction = VX_String32();
    return;
  }
  // The shift must come before the assignment, or both entries would hold the new name.
  previousAction = lastAction;
  lastAction.Assign(name);
}

bool GAME_CMissionModeInfo::AddCondition(const char* name, const char* textId, const char* commandTextId,
                                         uint32_t stepFlags) {
  if (conditionCount >= kConditions) {
    VX_LogError("lesson recipe: step \"%s\" refused, the recipe holds %u steps", name ? name : "",
                unsigned(kConditions));
    return false;
  }
  Condition& c = conditions[conditionCount++];
  c.name.Assign(name);
  c.textId.Assign(textId);
  c.commandTextId.Assign(commandTextId);
  // The flags are added to what the entry holds, so a reused entry depends on Reset having put a
  // fresh Condition there.
  c.stepFlags |= stepFlags;
  return true;
}

// An empty name marks a free slot. When all slots are taken the oldest icon drops out and the new
// one goes last; false then means that one was pushed out, not that the call failed.
bool GAME_CMissionModeInfo::AddFlashIcon(const char* name) {
  for (FlashIcon& icon : flashIcons)
    if (icon.name.text[0] == 0) {
      icon.name.Assign(name);
      return true;
    }
  for (uint32_t i = 0; i + 1 < kFlashIcons; ++i) flashIcons[i] = flashIcons[i + 1];
  flashIcons[kFlashIcons - 1] = FlashIcon();
  flashIcons[kFlashIcons - 1].name.Assign(name);
  return false;
}

bool GAME_CMissionModeInfo::RestoreTitleText() {
  if (IsDummy(titleKept.text)) return false;
  titleShown = titleKept;
  return true;
}

bool GAME_CMissionModeInfo::IsLessonComplete() const { return InMission() && stepsDone == stepsTarget; }

bool GAME_CMissionModeInfo::IsGuideVisible() const {
  return InMission() && successFrames > 0 && !(flags & kGuideHidden);
}

// lessonPosition counts missions through the whole class, not lessons, so these positions must
// change whenever the class's mission counts do.
bool GAME_CMissionModeInfo::IsFinalLesson() const {
  switch (GAME_CTutorialProgress::GetInstance()->tutorialClass) {
    case 0:
      return lessonPosition == 14 && stepsDone == 3;
    case 1:
      return lessonPosition == 27 && stepsDone == 1;
    case 2:
      return lessonPosition == 6 && stepsDone == 1;
    default:
      return false;
  }
}

bool GAME_CMissionModeInfo::FadeInGuide() {
  // Alpha rises only in the first 10 success frames, which leaves it free to fall later. The clamp
  // lands on exactly 1.0, and the equality test below relies on that.
  if (successFrames <= 10) guideAlpha = guideAlpha + 0.1f > 1.0f ? 1.0f : guideAlpha + 0.1f;
  return guideAlpha == 1.0f;
}

bool GAME_CMissionModeInfo::FadeOutGuide() {
  if (guideAlpha > 0.0f) guideAlpha = guideAlpha - 0.1f < 0.0f ? 0.0f : guideAlpha - 0.1f;
  return guideAlpha == 0.0f;
}

// Counts one mission step as done and opens the next. The conditions and successFrames are not
// cleared here; Reset does that.
void GAME_CMissionModeInfo::NextLesson() {
  ++stepsDone;
  conditionIndex = 0;
  requiredCount = 0;
  stepsDoneShown = stepsDone;
  messageState = 1;
}

void GAME_CMissionModeInfo::SetDemoValueA(uint32_t v) {
  if (!(flags & kSamplePlaying)) justDefence = v;
}

void GAME_CMissionModeInfo::SetDemoValueB(uint32_t v) {
  if (!(flags & kSamplePlaying)) throwResult = uint8_t(v);
}

void GAME_CMissionModeInfo::SetTitleText(const char* text) {
  titleShown.Assign(text);
  // "dummy" hides the title without touching titleKept, so RestoreTitleText can bring back the
  // last real one.
  if (!IsDummy(titleShown.text)) titleKept = titleShown;
}
void GAME_CMissionModeInfo::SetSuccessText(const char* text) { successText.Assign(text); }

// Answers in number-pad digits, but with 0 instead of 5 for a centred stick. Negative stickY is
// the lower row: stickX 1 and stickY -1 give column 2 and so 1 + 2 = 3.
uint32_t GAME_CMissionModeInfo::GetStickDirection() const {
  // Under settings index 3 a direction counts only while stickHold lasts; CheckComboConditions
  // takes one off it per call.
  if (GAME_GetGameEnv()->GetSettingsIndex() == 3 && stickHold < 1) return 0;
  const uint32_t column = stickX < 0 ? 0 : stickX == 0 ? 1 : 2;
  if (stickY < 0) return 1 + column;
  if (stickY > 0) return 7 + column;
  return column == 1 ? 0 : column == 0 ? 4 : 6;
}

// Finds the lesson that holds lessonPosition and moves back to its first mission. With lessons of
// 3, 2 and 4 missions, position 4 is past the sum 3 but below 5, so the start becomes 3.
void LoadTutorialLessonScript() {
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  const uint32_t lessonClass = GAME_CTutorialProgress::GetInstance()->tutorialClass;
  const GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  if (!settings || lessonClass >= std::size(settings->Tutorial_Class)) {
    VX_LogError("lesson script: tutorial class %u has no lesson table", unsigned(lessonClass));
    return;
  }
  const GAME_CSystemSettings::TutorialClass& table = settings->Tutorial_Class[lessonClass];
  const uint32_t lessons = table.count > kLessonsPerClass ? kLessonsPerClass : table.count;
  uint32_t sum = 0, start = 0;
  bool found = false;
  for (uint32_t lesson = 0; lesson < lessons && !found; ++lesson) {
    const uint32_t missions = uint32_t(int32_t(static_cast<int8_t>(table.entries[lesson][0])));
    start = sum;
    sum += missions;
    found = sum > mission->lessonPosition;
  }
  // On failure the position and the attached script stay as they were.
  if (!found) {
    VX_LogError("lesson script: position %u lies past the missions of tutorial class %u",
                unsigned(mission->lessonPosition), unsigned(lessonClass));
    return;
  }
  mission->lessonPosition = mission->missionNumber = start;
  mission->stepsDoneShown = 0;
  AttachLessonScriptEntry(start);
}

uint32_t GetLessonScriptEntryCount() {
  const GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  VX_PacArchive pack;
  if (slots->GetBuffer(kLessonTableSlot)) pack.Open(slots->GetBuffer(kLessonTableSlot), slots->GetSize(kLessonTableSlot));
  return pack.GetCount();
}

// Goes to the given mission, or to the next one when chosen is false. Only a chosen mission resets
// the record here; the next one keeps its conditions and texts at this point.
void ReloadMissionInPlace(bool chosen, uint32_t number) {
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  mission->stepsDone = 0;
  mission->ClearFirstWords();
  if (chosen) mission->Reset();
  mission->flags |= GAME_CMissionModeInfo::kGuideHidden;
  mission->stepsDoneShown = 0;
  mission->missionNumber = chosen ? number : mission->missionNumber + 1;
  AttachLessonScriptEntry(mission->missionNumber);
  mission->lessonPosition = chosen ? number : mission->lessonPosition + 1;
  BATTLE_CSequence& sequence = BATTLE_CObjectManager::GetInstance()->sequence;
  // The battle is put into its result phase at step 1 with the round flags cleared, and it is
  // marked as waiting for the fade only once the fade has been started.
  sequence.phase = BATTLE_CSequence::kResult;
  sequence.step = 1;
  sequence.flags &= ~(BATTLE_CSequence::kNoRoundCall | BATTLE_CSequence::kMatchOver | BATTLE_CSequence::kFighting);
  GAME_FadeOut(kMissionFadeFrames);
  sequence.flags |= BATTLE_CSequence::kWaitingForFade;
}

void AttachLessonScriptEntry(uint32_t entry) {
  const GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  VX_PacArchive pack;
  // The archive is opened anew on each call, so the lesson table must already be in its slot.
  if (slots->GetBuffer(kLessonTableSlot)) pack.Open(slots->GetBuffer(kLessonTableSlot), slots->GetSize(kLessonTableSlot));
  GAME_CEventManager::GetInstance()->lessonEngine.AttachScript(pack.GetData(entry), pack.GetSize(entry));
}
