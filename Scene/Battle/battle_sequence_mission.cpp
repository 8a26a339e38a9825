// The round sequence's lessons and challenges: their intro and ending event names, the
// restart of the intro at each new try, the goal check during the fight with the clear
// marks it writes, the fight hook with its sample play, position reset and restart loop,
// and the ending that leads to the next lesson or the mission-end menu.
#include <cstdio>

#include "Scene/Battle/battle_sequence_internal.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "engine/render/text_queue.h"
#include "game/framework/key_queries.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/challenge_mode.h"

using namespace battle_sequence;

namespace {

constexpr uint32_t kLessonSampleKey = 32;
// The two challenge keys of a pad's key configuration: the sample play and the command display.
constexpr uint32_t kChallengeKeyOffset = 9;
// Pad 1's sample play key lies 20 + 9 = 29 bytes past kSaveKeyBytes, and its command display key
// at 30.
constexpr uint32_t kKeyBytesPerPad = 20;
// Also the row length of the lesson marks in the save data, one byte per lesson.
constexpr uint32_t kLessonsPerClass = 30;
constexpr uint32_t kTopModeTutorialMenus = 7;

GAME_CEventScriptBase& LessonEvents() { return GAME_CEventManager::GetInstance()->lessonEngine; }

// A number "given as two digits": its tens and units.
int Tens(uint32_t n) { return int(n / 10 % 10); }
// With Tens it pads to two digits: 7 becomes 0 and 7. Hundreds are dropped, so 123 becomes 2 and
// 3.
int Units(uint32_t n) { return int(n % 10); }

// Counts from 0; the event names add 1.
uint32_t TutorialClass() { return GAME_CTutorialProgress::GetInstance()->tutorialClass; }

bool KeyTriggered(uint32_t key) { return GAME_IsKeyTrigger(kCurrentSidePlayer, key, VX_String32()) != 0; }

// A challenge key of the main pad's key configuration (0 the sample play, 1 the command display).
uint32_t ChallengeKey(int which) {
  const uint32_t pad = uint32_t(Work().ControllingPad);
  return CSaveDataManager::GetSaveData()->GetU8(kSaveKeyBytes + kKeyBytesPerPad * pad + kChallengeKeyOffset +
                                                uint32_t(which));
}

void DrawSamplePlayCaption() {
  VX_TextDrawParam param;
  KS_DrawSystemText("SAMPLE PLAY", 750.0f, 200.0f, &param);
}

}  // namespace

// ----- event names -----

int32_t BATTLE_CSequence::StartMissionIntroEvent() {
  // Class 0, position 3 and no steps done give "Tutorial01_03_01"; fighter 8 at position 2 with no
  // steps done gives "Challenge_08_02_00". The lesson's last number counts from 1, the challenge's
  // from 0.
  const GAME_CMissionModeInfo* mission = Mission();
  const uint32_t sub = uint32_t(mission->lessonPosition);
  char name[32];
  if (flags & kLesson)
    std::snprintf(name, sizeof name, "Tutorial0%u_%d%d_0%u", TutorialClass() + 1, Tens(sub), Units(sub),
                  (mission->stepsDone & 0xFF) + 1);
  else
    std::snprintf(name, sizeof name, "Challenge_%d%d_%d%d_%d%d", Tens(Work().BattleSlot[0].Fighter),
                  Units(Work().BattleSlot[0].Fighter), Tens(sub), Units(sub), Tens(mission->stepsDone),
                  Units(mission->stepsDone));
  return LessonEvents().StartEvent(name, 1);
}

// Class 1 at position 14 gives "Tutorial02_14_ED". A lesson at step 10, the restart step, starts
// no event and answers -1.
int32_t BATTLE_CSequence::StartMissionEndingEvent() {
  const uint32_t sub = uint32_t(Mission()->lessonPosition);
  char name[32];
  if (flags & kLesson) {
    if (step == 10) return -1;
    std::snprintf(name, sizeof name, "Tutorial0%u_%d%d_ED", TutorialClass() + 1, Tens(sub), Units(sub));
  } else {
    const uint32_t character = Work().BattleSlot[0].Fighter;
    std::snprintf(name, sizeof name, "Challenge_%d%d_%d%d_ED", Tens(character), Units(character), Tens(sub), Units(sub));
  }
  return LessonEvents().StartEvent(name, 1);
}

// A new try of a lesson or challenge begins with its intro event.
void BATTLE_CSequence::StartMissionEvent() {
  // NextRound comes here for a mission unless step is 10. announcement holds the event's index
  // during the intro, not an announcement, and is what FinishEvent takes to cut the event short.
  GAME_CMissionModeInfo* mission = Mission();
  mission->ClearFirstWords();
  mission->Reset();
  stepFrames = 0;
  goSignal = 0;
  phase = kIntroEvent;
  announcement = StartMissionIntroEvent();
  step = 0;
}

// ----- the goal check -----

void BATTLE_CSequence::SetMissionMark() {
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  if (flags & kLesson) {
    const GAME_CTutorialProgress* progress = GAME_CTutorialProgress::GetInstance();
    // A lesson past its class's table would mark the next class's first lesson.
    if (progress->lesson >= kLessonsPerClass) return;
    // Class 1, lesson 5 lands on 30 + 5 = 35 bytes past the start of the marks.
    const uint32_t at = kSaveLessonMarks + kLessonsPerClass * progress->tutorialClass + progress->lesson;
    // The OR keeps the byte's other bits, and clearing the lesson again changes nothing.
    save->SetU8(at, uint8_t(save->GetU8(at) | 0x2));
  } else {
    MarkChallengeMissionCleared(uint16_t(Work().BattleSlot[0].Fighter), Mission()->missionNumber);
  }
}

// The shared ending of a goal judged by the success count.
uint32_t BATTLE_CSequence::FinishMissionGoal() {
  // Dropping kNoRoundCall sends UpdateRoundEnd through the win pose and the clear announcement
  // instead of straight to the next try. The mark is written for a completed lesson on its last
  // main step, or when kAstralReached is set.
  const GAME_CMissionModeInfo* mission = Mission();
  flags &= ~kNoRoundCall;
  if ((mission->IsLessonComplete() && (mission->flags & GAME_CMissionModeInfo::kMainLast)) ||
      (mission->flags & GAME_CMissionModeInfo::kAstralReached))
    SetMissionMark();
  Manager()->RequestEvent(6);
  return 1;
}

// Answers 1 when a goal is reached, 0 otherwise and outside missions. A next-lesson request comes
// first, then the combo rule, then the action conditions. m is a copy of the flags from before the
// conditions run.
uint32_t BATTLE_CSequence::CheckMissionClear() {
  if (!IsMission()) return 0;
  GAME_CMissionModeInfo* mission = Mission();
  const uint32_t m = mission->flags;
  if (m & GAME_CMissionModeInfo::kNextLessonRequest) {
    // Counted before FinishMissionGoal, so that its IsLessonComplete test runs with this step
    // included.
    ++mission->stepsDone;
    mission->successFrames = 1;
    ClearControlText();
    if (m & GAME_CMissionModeInfo::kMainLast) return FinishMissionGoal();
    // More steps follow, so the flag makes UpdateRoundEnd skip poses and result and go to step 4,
    // which starts the next try.
    flags |= kNoRoundCall;
    Manager()->RequestEvent(6);
    return 1;
  }
  if (m & GAME_CMissionModeInfo::kComboRule) {
    if (!mission->CheckComboConditions()) return 0;
    ClearControlText();
    if (m & GAME_CMissionModeInfo::kMainLast) flags &= ~kNoRoundCall;
    if ((mission->IsLessonComplete() && (m & GAME_CMissionModeInfo::kMainLast)) ||
        (m & GAME_CMissionModeInfo::kAstralReached))
      SetMissionMark();
    // An astral mission reaches its goal here without event 6.
    if (!(m & GAME_CMissionModeInfo::kAstralMission)) Manager()->RequestEvent(6);
    return 1;
  }
  if (!mission->CheckActionConditions()) return 0;
  ClearControlText();
  if (m & GAME_CMissionModeInfo::kMainLast) return FinishMissionGoal();
  Manager()->RequestEvent(6);
  return 1;
}

// ----- the fight hooks -----

bool BATTLE_CSequence::UpdateLessonFight() { return UpdateMissionFight(true); }
// Lessons and challenges share one hook; the flag picks the keys, texts and request sources.
bool BATTLE_CSequence::UpdateChallengeFight() { return UpdateMissionFight(false); }

// Answers true when UpdateFight may go on to judge the step. Step 0 is the running try, step 10
// waits for the fade and then restarts, and other steps pass straight to the judging.
bool BATTLE_CSequence::UpdateMissionFight(bool lesson) {
  GAME_CMissionModeInfo* mission = Mission();
  const bool sample = (mission->flags & GAME_CMissionModeInfo::kSamplePlaying) != 0;
  if (KeyTriggered(lesson ? kLessonSampleKey : ChallengeKey(0))) {
    // A press is ignored while a sample plays or a fade is still running, so a restart already
    // under way does not pick up a second request.
    const bool fadeAwaited = (flags & kWaitingForFade) && ScreenLayersFading();
    if (!fadeAwaited && !sample) mission->sampleRequest = 1;
  }
  if (!lesson && KeyTriggered(ChallengeKey(1))) SetCommandDisplaySetting(GetCommandDisplaySetting() ? 0 : 1);
  if (sample) {
    SetControlText(lesson ? "CTRL_TUT_Sample" : "CTRL_CLG_Sample");
    if (step == 0 && !(flags & kWaitingForFade)) DrawSamplePlayCaption();
  } else {
    SetControlText(lesson ? "CTRL_TUT_Main" : "CTRL_CLG_Main");
  }
  if (lesson && !sample) mission->DrawSuccessBox();
  if (!lesson) mission->DrawRecipe();

  switch (step) {
    case 0: {
      mission->FadeInGuide();
      // Counted afresh because UpdateFight leaves a single knock-out undecided in most missions
      // and relies on this step to restart the try.
      const int32_t standing = (HealthRatio(0) > 0) + (HealthRatio(1) > 0);
      bool request = lesson ? IsPositionResetRequested() || IsTutorialSamplePlayRequested() || IsTutorialRestartRequested()
                            : GetPositionResetRequest() != 0 || IsChallengeDemoPlayRequested();
      request = request || IsMenuKeyPressed() || mission->sampleRequest != 0;
      // In a challenge with kAstralReached the knock-out is left for UpdateFight to decide. A
      // lesson restarts on it regardless.
      request = request || (standing == 1 && (lesson || !(mission->flags & GAME_CMissionModeInfo::kAstralReached)));
      if (request) {
        // With kNoRoundCall set and step 10 kept, NextRound goes directly back into the fight,
        // without intro event or round call. Returning false keeps this step from being judged as
        // well.
        flags |= kNoRoundCall;
        mission->flags &= ~GAME_CMissionModeInfo::kAstralReached;
        mission->successFrames = 0;
        mission->justDefence = 0;
        if (!lesson) mission->throwResult = 0;
        mission->StartPlayerDemo();
        if (lesson) mission->SetDemoValueA(0), mission->SetDemoValueB(0);
        flags = (flags & ~kFighting) | kWaitingForFade;
        step = 10;
        Manager()->RequestEvent(6);
        GAME_FadeOut(30);
        return false;
      }
      // The sample has run out. kSamplePlaying stays set until step 10, which closes the sample
      // behind the fade.
      if (mission->IsDemoIdle() && sample) {
        if (!lesson || (mission->flags & GAME_CMissionModeInfo::kComboRule)) mission->justDefence = 0, mission->throwResult = 0;
        flags = (flags & ~kFighting) | kWaitingForFade;
        step = 10;
        GAME_FadeOut(60);
        return false;
      }
      return true;
    }
    case 10:
      mission->FadeOutGuide();
      // The restart must wait until both layers are done, so the repositioning happens behind the
      // fade.
      if ((flags & kWaitingForFade) && ScreenLayersFading()) {
        flags &= ~kFighting;
        return false;
      }
      flags &= ~kWaitingForFade;
      // The old sample is closed before ServeMissionRequest, which may start a new one.
      if (mission->flags & GAME_CMissionModeInfo::kSamplePlaying) {
        mission->flags &= ~GAME_CMissionModeInfo::kSamplePlaying;
        mission->StartPlayerDemo();
      }
      ServeMissionRequest(lesson);
      mission->enemyFree = 0;
      fightersStanding = 2;
      Manager()->RequestEvent(5);
      // NextRound reads step: still 10, it resumes the fight at once; set to 0 by a lesson
      // restart, it plays the intro event again.
      NextRound();
      flags &= ~kFighting;
      return false;
    // EndMissionIntro enters the fight at step 1. The restart requests of step 0 are then passed
    // over, and CheckMissionClear takes the pending next-lesson request as a goal.
    default:
      flags |= kFighting;
      return true;
  }
}

// What a new try serves: a position reset, a sample play, or (in a lesson) a restart from
// the lesson's first step.
void BATTLE_CSequence::ServeMissionRequest(bool lesson) {
  // One request is served per try, in this order. A sample asked for along with a position reset
  // keeps its sampleRequest here.
  GAME_CMissionModeInfo* mission = Mission();
  if (lesson ? IsPositionResetRequested() : GetPositionResetRequest() != 0) {
    ClearPositionResetRequest();
    return;
  }
  const bool samplePlay = lesson ? IsTutorialSamplePlayRequested() : IsChallengeDemoPlayRequested();
  if (samplePlay || mission->sampleRequest) {
    if (lesson)
      ClearTutorialSamplePlayRequest();
    else
      ClearChallengeDemoPlayRequest();
    mission->sampleRequest = 0;
    mission->StartCoachDemo();
    mission->StartPlayerDemo();
    return;
  }
  // Whatever else restarted a lesson ends up here, such as a knock-out or a sample that ran out,
  // and begins again at the first step. A challenge just replays its try.
  if (!lesson) return;
  ClearTutorialRestartRequest();
  mission->ClearFirstWords();
  mission->stepsDone = 0;
  LoadTutorialLessonScript();
  flags &= ~kNoRoundCall;
  // Leaving step at 10 would make NextRound skip the intro event. That path returns before
  // NextRound's own fade-in, so the screen is uncovered here.
  step = 0;
  GAME_FadeBackAll(30);
}

// ----- intro and ending -----

// The intro's event step: demo input on both sides keeps control on, and the first frame
// of the first try shows the HUD cockpit (drawing the mission overlay from then on).
void BATTLE_CSequence::ShowMissionCockpit() {
  GAME_CMissionModeInfo* mission = Mission();
  if (mission->flags & GAME_CMissionModeInfo::kBothSidesFromDemo) Manager()->RequestEvent(5);
  // Missions do not advance roundNumber, so it is cockpitWord that stops a second cockpit from
  // being created on later tries.
  if (stepFrames != 0 || roundNumber != 1 || mission->cockpitWord) return;
  ShowHud();
  GAME_CETCManager::GetInstance()->CreateObjectByName("CockpitBase15NoAction", 0, 0);
  mission->cockpitWord = 1;
}

// Answers true when it has already moved the sequence into the fight. Challenges, and lessons
// without a next-lesson request, get false.
bool BATTLE_CSequence::EndMissionIntro() {
  if (!(flags & kLesson)) return false;
  GAME_CMissionModeInfo* mission = Mission();
  ClearControlText();
  if (mission->flags & GAME_CMissionModeInfo::kBothSidesFromDemo) {
    Manager()->RequestEvent(6);
    // While this flag stood, ShowMissionCockpit kept requesting event 5; it is dropped together
    // with the request for event 6.
    mission->flags &= ~GAME_CMissionModeInfo::kBothSidesFromDemo;
  }
  if (!(mission->flags & GAME_CMissionModeInfo::kNextLessonRequest)) return false;
  phase = kFight;
  step = 1;
  SelectFightInput();
  return true;
}

void BATTLE_CSequence::UpdateMissionEnding() {
  GAME_CMissionModeInfo* mission = Mission();
  // An open mission-end menu holds the sequence here, which also keeps the code below from opening
  // it again.
  if (GetTutorialMissionEndMenu()->active || GetChallengeMissionEndMenu()->active) return;
  if (mission->flags & GAME_CMissionModeInfo::kSubLast) {
    // The script entry is attached by the new number, so the increment comes first.
    ++mission->missionNumber;
    AttachLessonScriptEntry(mission->missionNumber);
    mission->stepsDone = 0;
    mission->ClearFirstWords();
    mission->stepsDoneShown = mission->stepsDone;
    ++mission->lessonPosition;
    // kMatchOver has to go before NextRound, which would otherwise look for an ending event or
    // leave. Step 0 makes it start the new lesson's intro.
    flags &= ~(kNoRoundCall | kMatchOver);
    phase = kIntroEvent;
    step = 0;
    StopEventVoices();
    // Done before NextRound, because StartMissionEvent overwrites announcement with the new
    // event's index.
    FinishEvent(flags, announcement);
    ClearControlText();
    NextRound();
    return;
  }
  if (mission->flags & GAME_CMissionModeInfo::kMainLast) {
    StopEventVoices();
    FinishEvent(flags, announcement);
    // A challenge and an ordinary lesson open their menus; the final lesson requests a top mode
    // instead.
    if (!(flags & kLesson))
      GetChallengeMissionEndMenu()->SetActive(1);
    else if (mission->IsFinalLesson())
      Work().RequestedTopMode = kTopModeTutorialMenus;
    else
      GetTutorialMissionEndMenu()->SetActive(1);
    return;
  }
  FadeBattleSounds(0, 30);
  flags |= kWaitingForFade;
  step = 1;
}
