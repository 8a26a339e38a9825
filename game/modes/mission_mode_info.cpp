// The mission runtime's words and services the round sequence uses in lessons and
// challenges, the pause menu's lesson requests and the mission-end menus: the stand-in
// until the mission runtime and the in-battle menus exist.
#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "game/framework/game_work.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/training_mode_info.h"

namespace {

constexpr uint32_t kLessonTableSlot = 114;

bool InMission() {
  const uint32_t mode = GAME_GetGameWork().GameMode;
  return mode == kModeTutorial || mode == kModeChallenge;
}

void CopyText(char (&to)[64], const char* text) { std::snprintf(to, sizeof to, "%s", text ? text : ""); }

CBattlePauseMenuState& Pause() { return *CBattlePauseMenuState::GetInstance(); }

}  // namespace

void GAME_CMissionModeInfo::Reset() {
  for (FlashIcon& icon : flashIcons) icon = FlashIcon();
  messageState = 1;
  stickHold = 0;
  lastAction = previousAction = VX_String32();
  stickX = stickY = specialValue = 0;
  SetSuccessText("dummy");
  guideText.Assign("dummy");
  ruleName.Assign("dummy");
  for (Condition& c : conditions) c = Condition();
  conditionCount = 0;
  requiredCount = 1;
  successFrames = 0;
  hpPercent = 100;
  heatPercent = 0;
  playerDemo = coachDemo = Demo();
  faceShown = 0;
  guidePauseArg = 0;
  sampleRequest = 0;
  if (!(flags & kSamplePlaying)) justDefence = throwResult = 0;
}

void GAME_CMissionModeInfo::SetGuideText(const char* text) {
  typedCount = 0.0f;
  guideText.Assign(text);
}

void GAME_CMissionModeInfo::RecordPlayerAction(const char* name) {
  const bool keeps = conditionCount > 0 && conditionIndex != conditionCount && conditionIndex < kConditions &&
                     (conditions[conditionIndex].stepFlags == 4 || conditions[conditionIndex].stepFlags == 8);
  if (!keeps) {
    lastAction = previousAction = VX_String32();
    return;
  }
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
  c.stepFlags |= stepFlags;
  return true;
}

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
  if (std::strcmp(titleKept, "dummy") == 0) return false;
  CopyText(titleShown, titleKept);
  return true;
}

bool GAME_CMissionModeInfo::IsLessonComplete() const { return InMission() && stepsDone == stepsTarget; }

bool GAME_CMissionModeInfo::IsGuideVisible() const {
  return InMission() && successFrames > 0 && !(flags & kGuideHidden);
}

bool GAME_CMissionModeInfo::IsFinalLesson() const {
  const uint32_t position = uint32_t(startEntry);
  switch (GAME_CTutorialProgress::GetInstance()->step) {
    case 0:
      return position == 14 && stepsDone == 3;
    case 1:
      return position == 27 && stepsDone == 1;
    case 2:
      return position == 6 && stepsDone == 1;
    default:
      return false;
  }
}

bool GAME_CMissionModeInfo::FadeInGuide() {
  if (successFrames <= 10) guideAlpha = guideAlpha + 0.1f > 1.0f ? 1.0f : guideAlpha + 0.1f;
  return guideAlpha == 1.0f;
}

bool GAME_CMissionModeInfo::FadeOutGuide() {
  if (guideAlpha > 0.0f) guideAlpha = guideAlpha - 0.1f < 0.0f ? 0.0f : guideAlpha - 0.1f;
  return guideAlpha == 0.0f;
}

void GAME_CMissionModeInfo::NextLesson() {
  ++stepsDone;
  stepsDoneShown = stepsDone;
  messageState = 1;
}

void GAME_CMissionModeInfo::StartPlayerDemo() { ++playerDemoStarts; }

void GAME_CMissionModeInfo::StartCoachDemo() {
  flags |= kSamplePlaying;
  demoActive = 1;
  ++coachDemoStarts;
}

void GAME_CMissionModeInfo::SetDemoValueA(uint32_t v) {
  if (!(flags & kSamplePlaying)) justDefence = v;
}

void GAME_CMissionModeInfo::SetDemoValueB(uint32_t v) {
  if (!(flags & kSamplePlaying)) throwResult = v;
}

void GAME_CMissionModeInfo::SetTitleText(const char* text) {
  CopyText(titleShown, text);
  if (std::strcmp(titleShown, "dummy") != 0) CopyText(titleKept, text);
}
void GAME_CMissionModeInfo::SetSuccessText(const char* text) { CopyText(successText, text); }

bool GAME_CMissionModeInfo::TakeGoal() {
  const bool met = goalThisFrame != 0;
  goalThisFrame = 0;
  return met;
}

bool IsPositionResetRequested() { return Pause().positionReset && !Pause().blocking; }
bool IsTutorialSamplePlayRequested() { return Pause().samplePlay && !Pause().blocking; }
bool IsTutorialRestartRequested() { return Pause().restart && !Pause().blocking; }
uint32_t GetPositionResetRequest() { return Pause().positionReset; }
bool IsChallengeDemoPlayRequested() { return Pause().challengeDemoPlay != 0; }
void ClearPositionResetRequest() { Pause().positionReset = 0; }
void ClearTutorialSamplePlayRequest() { Pause().samplePlay = 0; }
void ClearTutorialRestartRequest() { Pause().restart = 0; }
void ClearChallengeDemoPlayRequest() { Pause().challengeDemoPlay = 0; }
uint32_t GetCommandDisplaySetting() { return Pause().commandDisplay; }
void SetCommandDisplaySetting(uint32_t on) { Pause().commandDisplay = on; }

namespace {

// The mission-end menus ("Next"), built before the game main as every menu is; empty until
// the tutorial and challenge menus exist. Cancel leaves them open.
class MissionEndMenu : public CMenuItemManager {
 public:
  explicit MissionEndMenu(int32_t menuPriority) {
    Setup("Next", nullptr, 0, nullptr, nullptr);
    priority = menuPriority;
    flags |= kCancelKeepsOpen;
  }
};

MissionEndMenu g_tutorialMissionEnd(407);
MissionEndMenu g_challengeMissionEnd(10407);

}  // namespace

CMenuItemManager* GetTutorialMissionEndMenu() { return &g_tutorialMissionEnd; }
CMenuItemManager* GetChallengeMissionEndMenu() { return &g_challengeMissionEnd; }

void LoadTutorialLessonScript() {
  const GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  VX_PacArchive lessons;
  if (slots->GetBuffer(kLessonTableSlot)) lessons.Open(slots->GetBuffer(kLessonTableSlot), slots->GetSize(kLessonTableSlot));
  const uint32_t entry = uint32_t(GAME_CMissionModeInfo::GetInstance()->scriptEntry);
  GAME_CEventManager::GetInstance()->lessonEngine.AttachScript(lessons.GetData(entry), lessons.GetSize(entry));
}
