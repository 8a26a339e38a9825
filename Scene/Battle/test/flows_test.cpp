// The round sequence's special flows run whole through the battle scene on the modes' stand-ins:
// lessons (goal by action, by count, a knock-out that asks for a new try), challenges (a knock-out
// that decides, a goal), the kit's sample lesson, its sample play and a sample challenge's
// recipe (their compiled scripts and demos on the sample fighters), the arcade intro and ending
// events, training's position reset with a playing dummy, the title demo (run out, or left with
// a key) and an abyss battle (leave request, win). Each flow keeps its phase order, its readable
// outcome and the state hash at every phase change and round start as golden values; a second
// run, drawn at random, gives the same hashes.
// A deliberate change of the simulation updates the golden lists. The harness has no fade
// layers, so a fade the sequence waits for ends at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <functional>
#include <ios>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/abyss_run.h"
#include "Scene/Battle/test/event_fixture.h"
#include "Scene/Battle/test/resim_fixture.h"
#include "Scene/Battle/test/snapshot_fixture.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/challenge_mode.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/training_mode_info.h"
#include "game/ui/etc_manager.h"
#include "game/ui/etc_script_file.h"
#include "tools/kit/event_packs.h"
#include "tools/kit/event_script.h"
#include "tools/kit/lesson_packs.h"
#include "tools/kit/pac.h"
#include "tools/kit/ui_layout.h"

namespace {

using Seq = BATTLE_CSequence;
using Mission = GAME_CMissionModeInfo;

constexpr uint32_t kStartMask = 0x1000000;  // the start button of a menu key controller
// The save byte of the sample fighter's (2) first challenge mission.
constexpr uint32_t kSampleChallengeMark = kSaveChallengeMarks + kChallengeMissionsPerFighter * 2;
// When the recipe's second and third attacks are pressed, counted from the first.
constexpr uint32_t kBAt = 68, kCAt = 80;

Seq& Sequence() { return BATTLE_CObjectManager::GetInstance()->sequence; }
OBJ_CCharBase* FighterOnSide(int side) { return BATTLE_CObjectManager::GetInstance()->GetPlayer(side); }
Mission* MissionInfo() { return Mission::GetInstance(); }
GAME_CEventScriptBase& LessonEvents() { return GAME_CEventManager::GetInstance()->lessonEngine; }
GAME_CEventScriptBase& ArcadeEvents() { return GAME_CEventManager::GetInstance()->arcadeEngine; }

// A menu key controller whose pressed mask a flow sets.
class FlowHeldKeys : public GAME_KeyControler {
 public:
  int TestDeviceButton(uint32_t) override { return 0; }
  void BindDefaults() override {}
};

// What a flow's hooks see and note during one run: the frames spent in the
// current phase, and the facts the flow checks afterwards.
struct FlowState {
  int32_t phase = -1;
  int32_t inPhase = 0;
  int32_t round = 0;
  int32_t inRound = 0;
  int32_t goals = 0;
  std::vector<int64_t> facts;
  kit::Bytes lessonScript;  // the compiled kit script the lesson engine reads during the run
  int32_t mostTyped = 0;    // the most guide characters typed
  uint32_t guidesSeen = 0;  // bit 0: the first step's guide, bit 1: the ending's
  bool samplePlayed = false;
  int32_t playerDemoRead = 0, coachDemoRead = 0;  // the furthest each demo was read
  int32_t recipeRowsMet = 0;
  FlowHeldKeys keys;
  GAME_KeyControler* savedKeys = nullptr;
  int keysPad = -1;  // the pad whose menu keys `keys` stands in for, put back after the run
  bool started = false;  // the first hook of the run has run

  void Track() {
    const int32_t now = Sequence().phase;
    inPhase = now == phase ? inPhase + 1 : 0;
    phase = now;
    inRound = Sequence().roundNumber == round ? inRound + 1 : 0;
    round = Sequence().roundNumber;
  }
  bool At(int32_t p, int32_t frames) const { return phase == p && inPhase == frames; }
  // The started event of the current announcement finished.
  static void FinishEvent(GAME_CEventScriptBase& engine) {
    if (GAME_CEventSlot* event = engine.GetEvent(Sequence().announcement)) event->ended = 1;
  }
};

struct Flow {
  const char* name;
  uint32_t mode;
  uint32_t frames;
  std::function<void(FlowState&)> setup;
  std::function<void(FlowState&, uint32_t frame)> before;
  // Notes the facts the sequence holds once the run has ended.
  std::function<void(FlowState&)> after;
  std::vector<int32_t> phases;   // the phase order
  std::vector<int64_t> facts;    // what the hooks noted
  std::vector<uint64_t> golden;  // the hash at each phase change
  MatchInputs inputs = {};       // the pads' words by frame (neutral past their end)
  // Frames counted from the first fight whose hashes join the golden list.
  std::vector<uint32_t> fightMarks = {};
  bool sampleFighters = false;  // the sample data's fighters, whose moves the kit's lessons name
};

void ResetMission() {
  LessonEvents().StopAll();
  ArcadeEvents().StopAll();
  *MissionInfo() = Mission();
  CBattlePauseMenu* pause = GetBattlePauseMenu();
  pause->active = 0;
  pause->positionResetRequest = pause->samplePlayRequest = pause->lessonRestartRequest = 0;
  pause->challengeDemoRequest = pause->commandDisplay = 0;
  GetTutorialMissionEndMenu()->SetActive(0);
  GetChallengeMissionEndMenu()->SetActive(0);
  *GAME_CTutorialProgress::GetInstance() = GAME_CTutorialProgress();
  GAME_GetGameWork().RequestedTopMode = 0;
  for (uint32_t slot : {117u, 118u}) GAME_GetFileSlotTable()->Free(slot);
}

void ComputerOpponent() { GAME_GetGameWork().PlayerRecord[1].State = 0; }

// The HUD entries of the arcade events' windows, faces and fade screen on layer 0.
void AttachEventWindowEntries() {
  kit::UiScript script;
  for (const char* name : {"MessageObjectA", "MessageObjectB", "MessageFace", "WhiteOutMessageBackEx"})
    script.entries.push_back({name, {kit::Ui("Wait", {100000})}});
  static const kit::Bytes bytes = kit::WriteUiScript(script);
  GAME_CETCManager::GetInstance()->GetScriptFile(0)->Attach(bytes.data(), bytes.size());
}

// The sample data's arcade event script of the sample fighter "vs".
void AttachSampleArcadeEvents() {
  static const kit::Bytes pack = kit::SampleArcadeEventPack("vs");
  const VX_PacArchive scripts(pack.data(), pack.size());
  ASSERT_EQ(ArcadeEvents().AttachScript(scripts.GetData(0), scripts.GetSize(0)), 1);
}

void FillSlot(uint32_t slot, const kit::Bytes& bytes) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  slots->Free(slot);
  ASSERT_EQ(slots->Store(slot, uint32_t(bytes.size())), 1);
  std::memcpy(slots->GetBuffer(slot), bytes.data(), bytes.size());
}

// The kit's lesson script `source` on the lesson engine, and the sample player and coach
// demos in their slots under the names the script asks for (`demo` "_pl" and "_co").
void AttachSampleLesson(FlowState& s, const std::string& source, const std::string& demo) {
  std::string error;
  ASSERT_TRUE(kit::CompileEventScript(source, kit::EventSet::kLesson, &s.lessonScript, &error)) << error;
  ASSERT_EQ(LessonEvents().AttachScript(s.lessonScript.data(), s.lessonScript.size()), 1);
  FillSlot(117, kit::WritePac({{demo + "_pl", kit::WriteDemo(kit::SampleAttackDemo())}}));
  FillSlot(118, kit::WritePac({{demo + "_co", kit::WriteDemo({5, 5, 0x15, 0x15})}}));
  kit::UiScript windows;
  for (const char* name : {"MessageObjectC", "MessageObjectD"})
    windows.entries.push_back({name, {kit::Ui("Wait", {100000})}});
  static const kit::Bytes bytes = kit::WriteUiScript(windows);
  GAME_CETCManager::GetInstance()->GetScriptFile(0)->Attach(bytes.data(), bytes.size());
}

// Side 0's pad: neutral, with `word` held for two frames every 60 frames from frame 30.
MatchInputs EveryMinute(uint16_t word, uint32_t frames) {
  MatchInputs inputs;
  for (uint32_t f = 0; f < frames; ++f) inputs.words[0].push_back(f % 60 == 30 || f % 60 == 31 ? word : uint16_t(5));
  return inputs;
}

// Side 0's pad, every 120 frames: a walk in to reach the opponent, then the recipe's three
// attacks (A at 60, B, C).
MatchInputs RecipeStrings(uint32_t frames) {
  MatchInputs inputs;
  for (uint32_t f = 0; f < frames; ++f) {
    const uint32_t at = f % 120;
    const uint16_t word = at / 2 == 30 ? 0x15 : at / 2 == kBAt / 2 ? 0x25 : at / 2 == kCAt / 2 ? 0x45 : 5;
    inputs.words[0].push_back(at < 56 ? 6 : word);
  }
  return inputs;
}

// The menu's confirm on pad 0 every 60 frames: the lesson's guides wait for it.
void ConfirmNowAndThen(FlowState& s, uint32_t frame) {
  s.keys.pressedMask = frame % 60 == 0 ? GAME_GetButtonMask(3, 0) : 0;
}

void HoldPadKeys(FlowState& s) {
  s.keysPad = 0;
  s.savedKeys = VX_GetSystemManager()->menuKey[0];
  VX_GetSystemManager()->menuKey[0] = &s.keys;
}

// What the guide window showed: the most characters typed and which guides came up.
void NoteGuide(FlowState& s) {
  const Mission* m = MissionInfo();
  s.mostTyped = std::max(s.mostTyped, int32_t(m->typedCount));
  if (std::string(m->guideText.text) == "TUT01_00_01_GUIDE") s.guidesSeen |= 1;
  if (std::string(m->guideText.text) == "TUT01_00_ED_GUIDE") s.guidesSeen |= 2;
}

void KnockOut(int side) { FighterOnSide(side)->health = 0; }

// A lesson of `target` steps whose first `goals` tries reach their goal after 90 fight frames
// (goalFlags set in the mission); its events end after 30 frames.
Flow Lesson(const char* name, uint32_t goalFlags, uint32_t target, int32_t goals, std::vector<int32_t> phases,
            std::vector<int64_t> facts, std::vector<uint64_t> golden) {
  return {name,
          kModeTutorial,
          1500,
          [](FlowState&) {
            ResetMission();
            AttachIdleEvents(LessonEvents(), {"Tutorial01_00_01", "Tutorial01_00_02", "Tutorial01_00_ED"});
          },
          [goalFlags, goals, target](FlowState& s, uint32_t) {
            s.Track();
            // The lesson's script sets the step count once the battle has begun.
            if (s.At(Seq::kIntroEvent, 0)) MissionInfo()->stepsTarget = target;
            if (s.At(Seq::kIntroEvent, 30) || s.At(Seq::kMatchEndEvent, 30)) FlowState::FinishEvent(LessonEvents());
            if (s.At(Seq::kFight, 90) && s.goals < goals) {
              MissionInfo()->flags |= goalFlags;
              ++s.goals;
            }
            if (s.At(Seq::kRoundEnd, 0))
              s.facts.push_back(MissionInfo()->stepsDone), s.facts.push_back(Sequence().roundNumber);
            if (s.At(Seq::kMatchEndEvent, 31)) {
              const uint32_t mark = kSaveLessonMarks;
              s.facts.push_back(CSaveDataManager::GetSaveData()->GetU8(mark));
              s.facts.push_back(GetTutorialMissionEndMenu()->active);
            }
          },
          nullptr,
          std::move(phases),
          std::move(facts),
          std::move(golden)};
}

std::vector<Flow> Flows() {
  std::vector<Flow> flows;
  // Goal by action: each try that reaches it is decided without a knock-out and
  // the lesson loops through its intro; the round number never advances.
  flows.push_back(Lesson("lesson by action", Mission::kNextLessonRequest, 3, 2,
                         {Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kIntroEvent,
                          Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight},
                         {1, 1, 2, 1},
                         {0x6a4aef02150b5a43ull, 0x2ad7c04cebc57bb7ull, 0x9dd3624b1c040be5ull, 0x4c5271a1f7ca377eull, 0xced84efa938446e5ull, 0x331a385e5383f4beull, 0xf4b48c6e10de3a7dull, 0x50a74a317f5065efull, 0x9819d56388553273ull, 0x9113cee04de40ad0ull, 0x3ca5d304fa68192eull}));
  // Goal by count: the second goal completes the lesson, which marks it, plays
  // its ending and opens the end menu.
  flows.push_back(Lesson(
      "lesson by count", Mission::kNextLessonRequest | Mission::kMainLast, 2, 2,
      {Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kResult, Seq::kRoundEnd, Seq::kIntroEvent,
       Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kResult, Seq::kRoundEnd, Seq::kMatchEndEvent},
      {1, 1, 1, 1, 2, 1, 2, 1, 2, 1},
      {0x6a4aef02150b5a43ull, 0x5dd4581d58f016eaull, 0xcd669e89caf8547cull, 0xf215883d4f3ca9eaull, 0x5bf9f3211fb315a2ull, 0x887691603d047f31ull, 0x794651a67f570dd7ull, 0xb42f2adbfc4d3b94ull, 0x2cc3a2ef946327c3ull, 0xab28ae63b1748843ull, 0xb8d13d1f05f01472ull, 0xc114af0d774c11b9ull, 0x651f9645dba2ad5dull}));
  // In a lesson's fight a knock-out asks for a new try, with kAstralReached or not.
  flows.push_back({"lesson knock-out",
                   kModeTutorial,
                   900,
                   [](FlowState&) {
                     ResetMission();
                     AttachIdleEvents(LessonEvents(), {"Tutorial01_00_01"});
                   },
                   [](FlowState& s, uint32_t) {
                     s.Track();
                     if (s.At(Seq::kIntroEvent, 0)) MissionInfo()->stepsTarget = 1;
                     if (s.At(Seq::kIntroEvent, 30)) FlowState::FinishEvent(LessonEvents());
                     if (s.At(Seq::kFight, 60) && s.goals++ == 0) MissionInfo()->flags |= Mission::kAstralReached;
                     if (s.At(Seq::kFight, 90) && s.goals == 1) KnockOut(1);
                     if (s.At(Seq::kIntroEvent, 0)) {
                       s.facts.push_back(Sequence().roundNumber);
                       s.facts.push_back(BATTLE_CObjectManager::GetInstance()->koSlowCounter);
                     }
                   },
                   nullptr,
                   {Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight, Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight},
                   {1, 0, 1, 0},
                   {0x6a4aef02150b5a43ull, 0x7766df2e78b6df79ull, 0x85836aac54cb4ba7ull, 0x858344c692ada307ull, 0x522f881d6ac8f067ull, 0x1805280244cd1557ull}});
  // A lesson paused in its fight: the frames under the pause menu simulate nothing, and the
  // menu's "restart" (decided on the 20th paused frame, served once the menu has closed) starts
  // a new try through the intro. Facts: the battle frames the pause took, the menu open then,
  // the request waiting while paused, the new try's round, and the request cleared.
  flows.push_back({"paused lesson",
                   kModeTutorial,
                   900,
                   [](FlowState& s) {
                     ResetMission();
                     AttachIdleEvents(LessonEvents(), {"Tutorial01_00_01"});
                     s.keysPad = 0;
                     s.savedKeys = VX_GetSystemManager()->menuKey[0];
                     VX_GetSystemManager()->menuKey[0] = &s.keys;
                   },
                   [](FlowState& s, uint32_t frame) {
                     s.Track();
                     if (s.At(Seq::kIntroEvent, 0)) MissionInfo()->stepsTarget = 1;
                     if (s.At(Seq::kIntroEvent, 30)) FlowState::FinishEvent(LessonEvents());
                     const bool first = s.goals == 0;
                     s.keys.pressedMask = first && s.At(Seq::kFight, 60) ? kStartMask : 0;
                     if (first && s.At(Seq::kFight, 61)) s.facts.push_back(frame), s.facts.push_back(IsBattlePauseMenuOpen());
                     if (first && s.At(Seq::kFight, 80)) {
                       GetBattlePauseMenu()->cursor = CBattlePauseMenu::kTutorialRestart;
                       s.keys.pressedMask = GAME_GetButtonMask(3, 0);
                     }
                     if (first && s.At(Seq::kFight, 82)) {
                       s.facts.push_back(IsTutorialRestartRequested());
                       s.facts.push_back(GetBattlePauseMenu()->lessonRestartRequest);
                     }
                     if (first && s.inPhase > 61 && !IsBattlePauseMenuOpen()) {
                       s.facts.push_back(int64_t(frame) - s.facts[0]);
                       ++s.goals;
                     }
                     if (s.goals == 1 && s.At(Seq::kIntroEvent, 0)) {
                       s.facts.push_back(Sequence().roundNumber);
                       s.facts.push_back(GetBattlePauseMenu()->lessonRestartRequest);
                       ++s.goals;
                     }
                   },
                   nullptr,
                   {Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight, Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight},
                   {133, 1, 0, 1, 0, 1, 0},
                   {0x6a4aef02150b5a43ull, 0x7766df2e78b6df79ull, 0x85836aac54cb4ba7ull, 0xa427ad74df52667aull,
                    0xacdb74fee04795cdull, 0xb8113df2e89d8ab1ull}});
  // Class A's first lesson as the kit writes it, two steps: in each the coach types its guide,
  // the player confirms and jabs (the rule "NmlAtk5A"); the fighters settle by themselves
  // after each step, the ending's guide runs and the lesson is marked cleared; the end menu
  // opens and a later confirm takes its Next, which, the lesson having no further mission,
  // asks for the tutorial menus. Facts: the steps done at each round end (entered before and
  // after its result), the most characters typed, the first step's and the ending's guides
  // seen, the lesson's save byte and the top mode asked for.
  {
    Flow lesson{"sample lesson",
                kModeTutorial,
                1500,
                [](FlowState& s) {
                  ResetMission();
                  AttachSampleLesson(s, kit::SampleLessonClassASource(0), "tut01_00");
                  HoldPadKeys(s);
                },
                [](FlowState& s, uint32_t frame) {
                  s.Track();
                  ConfirmNowAndThen(s, frame);
                  NoteGuide(s);
                  if (s.At(Seq::kRoundEnd, 0)) s.facts.push_back(MissionInfo()->stepsDone);
                      },
                [](FlowState& s) {
                  s.facts.push_back(s.mostTyped);
                  s.facts.push_back(s.guidesSeen);
                  s.facts.push_back(CSaveDataManager::GetSaveData()->GetU8(kSaveLessonMarks));
                  s.facts.push_back(int32_t(GAME_GetGameWork().RequestedTopMode));
                },
                {Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kResult, Seq::kRoundEnd,
                 Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kResult, Seq::kRoundEnd,
                 Seq::kMatchEndEvent},
                {1, 1, 2, 2, 17, 3, GAME_CTutorialProgress::kCleared, 7},
                {0x86b1212cce31bff0ull, 0xa448d43a53445b3cull, 0xd930ac406e396405ull, 0x026a55c3c9ae52e0ull, 0x7774e0acaa5c7106ull, 0x6b5a417545255a67ull, 0xfba61a4f56a51d52ull, 0x28c44aadb8cade70ull, 0x7b707a64d843ee7full, 0x7e41c556f60ca8b2ull, 0x6cf759c4284cbf35ull, 0x1e1a368e2c9c67aeull, 0x95697400262e7a45ull},
                EveryMinute(0x15, 1500)};
    lesson.sampleFighters = true;
    flows.push_back(std::move(lesson));
  }
  // The same lesson's sample play, asked for in the second step's fight, where the coach acts
  // from its demo ("ACTION"): a new try plays the player's demo on side 0 to its end and the
  // coach's demo on side 1; with no request left when it ends, the lesson starts over from its
  // first step. Facts: the sample play seen, the furthest each demo was read.
  {
    Flow sample{"sample play",
                kModeTutorial,
                1500,
                [](FlowState& s) {
                  ResetMission();
                  AttachSampleLesson(s, kit::SampleLessonClassASource(0), "tut01_00");
                  HoldPadKeys(s);
                },
                [](FlowState& s, uint32_t frame) {
                  s.Track();
                  ConfirmNowAndThen(s, frame);
                  const Mission* m = MissionInfo();
                  if (s.At(Seq::kFight, 20) && m->stepsDone == 1 && s.goals++ == 0)
                    GetBattlePauseMenu()->samplePlayRequest = 1;
                  if (m->flags & Mission::kSamplePlaying) {
                    s.samplePlayed = true;
                    s.playerDemoRead = std::max(s.playerDemoRead, int32_t(m->playerDemoIndex));
                    s.coachDemoRead = std::max(s.coachDemoRead, m->coachDemoIndex);
                  }
                },
                [](FlowState& s) {
                  s.facts.push_back(s.samplePlayed);
                  s.facts.push_back(s.playerDemoRead);
                  s.facts.push_back(s.coachDemoRead);
                },
                {Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kResult, Seq::kRoundEnd,
                 Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight, Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight,
                 Seq::kRoundEnd, Seq::kResult, Seq::kRoundEnd, Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight,
                 Seq::kRoundEnd, Seq::kResult, Seq::kRoundEnd, Seq::kMatchEndEvent},
                {1, 164, 4},
                {0x86b1212cce31bff0ull, 0xa448d43a53445b3cull, 0xd930ac406e396405ull, 0x026a55c3c9ae52e0ull, 0x7774e0acaa5c7106ull, 0x6b5a417545255a67ull, 0xfba61a4f56a51d52ull, 0x28c44aadb8cade70ull, 0x7b707a64d843ee7full, 0xa824eb551ba329edull, 0x22c95fde8a03c5e3ull, 0x80a30a7f18f48ea1ull, 0xb619d614ce1d084bull, 0xd6c49b79a7aab430ull, 0x0e12d9b8134018a5ull, 0x9ff36f7cbab398b0ull, 0x3a27728f94da0e90ull, 0x5f5c32edbef55e2bull, 0xd80fb9640bda05faull, 0x641b79d963c0a3e1ull, 0x186296afcd2e856eull, 0xd4470adc6b11dff5ull},
                EveryMinute(0x15, 1500)};
    sample.sampleFighters = true;
    flows.push_back(std::move(sample));
  }
  // The kit's challenge mission of the sample fighter: a three-hit recipe (5A, 5B, 5C) struck
  // by the pad; the mission is marked done (0x1) and its end menu opens. Facts: the steps
  // done at the round's end, the challenge's save byte and the end menu.
  {
    Flow challenge{"sample challenge",
                   kModeChallenge,
                   1500,
                   [](FlowState& s) {
                     ResetMission();
                     AttachSampleLesson(s, kit::SampleChallengeSource(2), "cha_00");
                     CSaveDataManager::GetSaveData()->SetU8(kSampleChallengeMark, 0);
                   },
                   [](FlowState& s, uint32_t) {
                     s.Track();
                     if (s.At(Seq::kRoundEnd, 0)) s.facts.push_back(MissionInfo()->stepsDone);
                              s.recipeRowsMet = std::max(s.recipeRowsMet, int32_t(MissionInfo()->conditionIndex));
                   },
                   [](FlowState& s) {
                     s.facts.push_back(s.recipeRowsMet);
                     s.facts.push_back(CSaveDataManager::GetSaveData()->GetU8(kSampleChallengeMark));
                     s.facts.push_back(GetChallengeMissionEndMenu()->active);
                   },
                   {Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kResult, Seq::kRoundEnd,
                    Seq::kMatchEndEvent},
                   {1, 1, 3, 1, 1},
                   {0x620bc6351b1c3decull, 0x4da1138198be8dedull, 0xf3afd85829e30b24ull, 0x34e7e12ea4bc67f0ull, 0x45e66be89fa0bb66ull, 0x00f913f0b1703a2cull, 0x63ecd74edf178d08ull},
                   RecipeStrings(1500)};
    challenge.sampleFighters = true;
    flows.push_back(std::move(challenge));
  }
  // In a challenge with kAstralReached a knock-out decides the round, with its effects; once the
  // fighters have settled the next try begins.
  flows.push_back({"challenge knock-out",
                   kModeChallenge,
                   900,
                   [](FlowState&) {
                     ResetMission();
                     AttachIdleEvents(LessonEvents(), {"Challenge_00_00_00"});
                   },
                   [](FlowState& s, uint32_t) {
                     s.Track();
                     if (s.At(Seq::kIntroEvent, 0)) MissionInfo()->stepsTarget = 1;
                     if (s.At(Seq::kIntroEvent, 30)) FlowState::FinishEvent(LessonEvents());
                     if (s.At(Seq::kFight, 60) && s.goals++ == 0) MissionInfo()->flags |= Mission::kAstralReached;
                     if (s.At(Seq::kFight, 90) && s.goals == 1) KnockOut(1);
                     if (s.At(Seq::kRoundEnd, 0)) {
                       s.facts.push_back(Sequence().roundWinner);
                       s.facts.push_back(BATTLE_CObjectManager::GetInstance()->koSlowCounter);
                     }
                   },
                   nullptr,
                   {Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kIntroEvent, Seq::kRoundCall,
                    Seq::kFight},
                   {0, 180},
                   {0xaf1e0a155b7d6eefull, 0xdcbdb4916a60291full, 0x60524650218e2d5eull, 0x51bda178187dd053ull, 0x367afa284efd4d21ull, 0x49a4d3aae73198d5ull, 0xb33b3d8ed33256cfull}});
  flows.push_back({"challenge",
                   kModeChallenge,
                   1200,
                   [](FlowState&) {
                     ResetMission();
                     AttachIdleEvents(LessonEvents(), {"Challenge_00_00_00", "Challenge_00_00_ED"});
                     CSaveDataManager::GetSaveData()->SetU8(kSaveChallengeMarks, 0);
                   },
                   [](FlowState& s, uint32_t) {
                     s.Track();
                     if (s.At(Seq::kIntroEvent, 0)) MissionInfo()->stepsTarget = 1;
                     if (s.At(Seq::kIntroEvent, 30) || s.At(Seq::kMatchEndEvent, 30))
                       FlowState::FinishEvent(LessonEvents());
                     if (s.At(Seq::kFight, 90)) {
                       // An empty recipe: met at once, its step done 120 frames on.
                       MissionInfo()->flags |= Mission::kMainLast | Mission::kComboRule;
                     }
                     if (s.At(Seq::kMatchEndEvent, 31)) {
                       s.facts.push_back(CSaveDataManager::GetSaveData()->GetU8(kSaveChallengeMarks));
                       s.facts.push_back(GetChallengeMissionEndMenu()->active);
                     }
                   },
                   nullptr,
                   {Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kResult, Seq::kRoundEnd,
                    Seq::kMatchEndEvent},
                   {1, 1},
                   {0xaf1e0a155b7d6eefull, 0xdcbdb4916a60291full, 0x60524650218e2d5eull, 0x6171b556bd74b9b5ull, 0xd6b89cb458610527ull, 0x0e83a6b6d157c520ull, 0x374240015c695b80ull}});
  // The sample fighter's compiled arcade intro and ending events frame a match whose
  // rounds end by knock-outs; each event ends by itself.
  flows.push_back({"arcade events",
                   kModeArcade,
                   2500,
                   [](FlowState&) {
                     ResetMission();
                     ComputerOpponent();
                     GAME_CGameWork& work = GAME_GetGameWork();
                     work.ArcadeEventOn = 1;
                     work.PlayerRecord[0].StageEvent = 0;
                     // The computer's level follows the ladder's stage: a cleared record's, as
                     // the golden hashes were taken, whatever stage an earlier test left.
                     work.PlayerRecord[0].Stage = 0;
                     AttachSampleArcadeEvents();
                   },
                   [](FlowState& s, uint32_t) {
                     if (!s.started) AttachEventWindowEntries();
                     s.started = true;
                     s.Track();
                     if (s.At(Seq::kFight, 120)) KnockOut(1);
                     if (s.At(Seq::kMatchEndEvent, 0)) {
                       s.facts.push_back(Sequence().matchWinner);
                       s.facts.push_back(Sequence().roundWins[0]);
                     }
                   },
                   nullptr,
                   {Seq::kIntroEvent, Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kMatchEndEvent, Seq::kLeave},
                   {0, 1},
                   {0xd9952c124b680d18ull, 0xf028fe8d3d17ff8cull, 0xa0c65ff38b44c2efull, 0x4fa01fb0eba5ffd1ull, 0xdcb9fa84b0ac36e2ull, 0x9bccedba612ce440ull}});
  // The player holds forward and pushes the dummy; the record key arms slot 0 and starts
  // recording it, the play key stops it after 58 frames and later plays it back on the dummy,
  // which, facing the other way, walks away; the menu key resets both fighters' positions.
  // Facts: the dummy's x at the start, the mode while recording, the slot's length, the
  // dummy's x before playback, the mode in playback, its x after, and after the reset.
  MatchInputs walking;
  walking.words[0].assign(600, 6);
  flows.push_back({"training",
                   kModeTraining,
                   600,
                   [](FlowState& s) {
                     ResetMission();
                     GAME_CTrainingModeInfo::ApplyDefaults();
                     *GAME_CTrainingModeInfo::GetInstance() = GAME_CTrainingModeInfo();
                     s.keysPad = 0;
                     s.savedKeys = VX_GetSystemManager()->menuKey[0];
                     VX_GetSystemManager()->menuKey[0] = &s.keys;
                   },
                   [](FlowState& s, uint32_t) {
                     s.Track();
                     const uint32_t record = GAME_GetButtonMask(32, 0), play = GAME_GetButtonMask(33, 0);
                     const uint32_t menuKey = GAME_GetButtonMask(6, 0);
                     s.keys.pressedMask = s.At(Seq::kFight, 10) || s.At(Seq::kFight, 11) ? record
                                          : s.At(Seq::kFight, 70) || s.At(Seq::kFight, 100) ? play
                                          : s.At(Seq::kFight, 200)                          ? menuKey
                                                                                            : 0;
                     const GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
                     if (s.At(Seq::kFight, 12) || s.At(Seq::kFight, 101)) s.facts.push_back(training->GetDummyMode());
                     if (s.At(Seq::kFight, 71)) s.facts.push_back(GAME_CTrainingModeInfo::SlotLength(0));
                     if (s.inRound == 1 || s.At(Seq::kFight, 100) || s.At(Seq::kFight, 160) || s.At(Seq::kFight, 199))
                       s.facts.push_back(FighterOnSide(1)->posX);
                   },
                   nullptr,
                   {Seq::kFight},
                   {260000, 2, 58, 500000, 3, 728000, 728000, 260000},
                   {0x59dcf1769e8766a4ull, 0xb5e8f2f9f9e9be3eull, 0x64f51d1cb02a6f86ull, 0xcbf4cd00bfe771f6ull,
                    0xd28479093bc92b1cull},
                   walking,
                   {11, 100, 200}});
  flows.push_back({"title demo",
                   kModeTitleDemo,
                   2000,
                   [](FlowState&) {
                     ComputerOpponent();
                     GAME_GetGameWork().PlayerRecord[0].State = 0;
                   },
                   [](FlowState& s, uint32_t) { s.Track(); },
                   [](FlowState& s) { s.facts.push_back(Sequence().demoFrames); },
                   {Seq::kFight, Seq::kLeave},
                   {0},
                   {0xa9d73163d7a0541cull, 0xb2e7903b9e29d788ull}});
  flows.push_back({"title demo left on start",
                   kModeTitleDemo,
                   2000,
                   [](FlowState& s) {
                     ComputerOpponent();
                     GAME_GetGameWork().PlayerRecord[0].State = 0;
                     s.keysPad = 1;
                     s.savedKeys = VX_GetSystemManager()->menuKey[1];
                     VX_GetSystemManager()->menuKey[1] = &s.keys;
                   },
                   [](FlowState& s, uint32_t frame) {
                     s.Track();
                     s.keys.pressedMask = frame == 300 ? kStartMask : 0;
                   },
                   [](FlowState& s) { s.facts.push_back(Sequence().demoFrames); },
                   {Seq::kFight, Seq::kLeave},
                   {1501},
                   {0xa9d73163d7a0541cull, 0x11c41be644ca7b6full}});
  flows.push_back({"abyss",
                   kModeAbyss,
                   1500,
                   [](FlowState&) {
                     ComputerOpponent();
                     FreshAbyssRun();
                     AbyssState* abyss = GetAbyssState();
                     abyss->bossBattle = 1;  // a boss battle: its win opens the get menu
                     abyss->bossRecords[0].words[AbyssBossRecord::kMoneyBase] = 500;
                     *GetAbyssUIState() = AbyssUIState();
                     GetAbyssGetMenu()->SetActive(0);
                   },
                   [](FlowState& s, uint32_t) {
                     s.Track();
                     AbyssState* abyss = GetAbyssState();
                     // An intrusion pending from 60 to 90 holds the round clock.
                     abyss->abyssLayerFlag = s.phase == Seq::kFight && s.inPhase >= 60 && s.inPhase < 90;
                     abyss->intrusionTimer = 100;
                     if (s.At(Seq::kFight, 60) || s.At(Seq::kFight, 90)) s.facts.push_back(Sequence().timer);
                     if (s.At(Seq::kFight, 120)) KnockOut(1);
                     // The player asks to suspend as soon as the prompt shows, and answers no
                     // at the result's 100th frame.
                     AbyssUIState* ui = GetAbyssUIState();
                     if (s.phase != Seq::kResult && ui->promptState == AbyssUIState::kPromptHint)
                       ui->OpenMessage(AbyssUIState::kPromptAsking);
                     if (s.At(Seq::kResult, 100)) {
                       MsgWindow_Close(GetMessageWindow(0));
                       ui->promptState = AbyssUIState::kPromptHint;
                     }
                     if (s.At(Seq::kResult, 101)) {
                       s.facts.push_back(abyss->wins);
                       s.facts.push_back(abyss->playTime);
                     }
                     if (GetAbyssGetMenu()->active && s.goals++ == 0) s.facts.push_back(abyss->money);
                   },
                   // The run ends with the get menu open: it closes, giving the input back.
                   [](FlowState&) { GetAbyssGetMenu()->SetActive(0); },
                   {Seq::kEntry, Seq::kRoundCall, Seq::kFight, Seq::kRoundEnd, Seq::kResult},
                   {5879, 5879, 1, 91, 1000},
                   {0x3187c75134d60bccull, 0xa1b40f4853228e2bull, 0x2aa99cec1023cbfdull, 0x6562599ccfdb6152ull,
                    0x41dc1c1c6cec02f7ull}});
  return flows;
}

struct FlowRun {
  RunResult result;
  std::vector<int64_t> facts;
};

// `extra` runs after the flow's own hook before each battle frame.
FlowRun RunFlow(const Flow& flow, DrawPattern draw, const std::function<void(uint32_t)>& extra = {}) {
  auto state = std::make_unique<FlowState>();
  MatchDescription desc;
  desc.mode = flow.mode;
  if (flow.sampleFighters) {
    desc.sampleFighters = true;
    desc.fighters[0] = 2;
    desc.fighters[1] = 4;
  }
  RunOptions options;
  options.maxFrames = flow.frames;
  options.draw = draw;
  FlowHooks hooks;
  hooks.setup = [&] { flow.setup(*state); };
  hooks.before = [&](uint32_t frame) {
    flow.before(*state, frame);
    if (extra) extra(frame);
  };
  FlowRun run{Resimulation::RunLocal(desc, flow.inputs, options, hooks), {}};
  if (flow.after) flow.after(*state);
  run.facts = state->facts;
  if (state->keysPad >= 0) VX_GetSystemManager()->menuKey[state->keysPad] = state->savedKeys;
  *GAME_CTrainingModeInfo::GetInstance() = GAME_CTrainingModeInfo();
  ResetMission();
  FreshAbyssRun();
  return run;
}

template <class T>
std::string Text(const std::vector<T>& v) {
  std::ostringstream out;
  for (int32_t x : v) out << x << ' ';
  return out.str();
}

// The first frame of the first fight; 0 when none.
uint32_t FightStart(const RunResult& result) {
  for (const PhaseChange& change : result.phases)
    if (change.phase == Seq::kFight) return change.frame;
  return 0;
}

// The frames at which the phase changed or a round began, and the flow's marks.
std::vector<uint32_t> GoldenFrames(const Flow& flow, const RunResult& result) {
  std::vector<uint32_t> frames;
  for (const PhaseChange& change : result.phases) frames.push_back(change.frame);
  for (uint32_t mark : flow.fightMarks) frames.push_back(FightStart(result) + mark);
  frames.insert(frames.end(), result.roundStarts.begin(), result.roundStarts.end());
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return frames;
}

TEST(FlowTest, EachFlowKeepsItsPhaseOrderOutcomeAndGoldenHashesOnEveryRun) {
  for (const Flow& flow : Flows()) {
    const FlowRun first = RunFlow(flow, DrawPattern::kEvery);
    const FlowRun second = RunFlow(flow, DrawPattern::kRandom);
    EXPECT_EQ(FirstDifference(first.result.hashes, second.result.hashes), -1) << flow.name;
    EXPECT_EQ(first.facts, second.facts) << flow.name;
    std::vector<int32_t> phases;
    for (const PhaseChange& change : first.result.phases) phases.push_back(change.phase);
    EXPECT_EQ(phases, flow.phases) << flow.name << " phases " << Text(phases);
    EXPECT_EQ(first.facts, flow.facts) << flow.name << " facts " << Text(first.facts);
    const std::vector<uint32_t> frames = GoldenFrames(flow, first.result);
    EXPECT_EQ(frames.size(), flow.golden.size()) << flow.name;
    for (size_t i = 0; i < frames.size(); ++i)
      EXPECT_EQ(first.result.hashes[frames[i]], i < flow.golden.size() ? flow.golden[i] : 0)
          << flow.name << " frame " << frames[i] << std::hex << " 0x" << first.result.hashes[frames[i]];
  }
}

// The arcade flow drawn on no frame gives the hashes of every frame drawn; a snapshot
// taken while the intro's windows type, put back 50 frames later, repeats every later
// frame of the match: the event's slots come back with the battle.
TEST(FlowTest, ASnapshotTakenInTheArcadeIntroRepeatsEveryLaterFrame) {
  const std::vector<Flow> flows = Flows();
  const auto arcade =
      std::find_if(flows.begin(), flows.end(), [](const Flow& f) { return std::string(f.name) == "arcade events"; });
  ASSERT_NE(arcade, flows.end());
  const FlowRun plain = RunFlow(*arcade, DrawPattern::kEvery);
  EXPECT_EQ(FirstDifference(plain.result.hashes, RunFlow(*arcade, DrawPattern::kNever).result.hashes), -1)
      << "undrawn frames step the events alike";
  constexpr uint32_t kSaveAt = 150, kRestoreAt = 200;  // the intro runs to frame 343
  BattleSnapshot snapshot;
  bool restored = false;
  const FlowRun again = RunFlow(*arcade, DrawPattern::kEvery, [&](uint32_t frame) {
    if (frame == kSaveAt) {
      EXPECT_TRUE(snapshot.Save()) << snapshot.Error();
    }
    if (frame == kRestoreAt) {
      ASSERT_EQ(Sequence().phase, Seq::kIntroEvent);
      restored = snapshot.Restore();
      EXPECT_TRUE(restored) << snapshot.Error();
    }
  });
  ASSERT_TRUE(restored);
  const std::vector<uint64_t>& a = plain.result.hashes;
  const std::vector<uint64_t>& b = again.result.hashes;
  ASSERT_GT(b.size(), kRestoreAt);
  EXPECT_EQ(FirstDifference({a.begin(), a.begin() + kRestoreAt}, {b.begin(), b.begin() + kRestoreAt}), -1);
  EXPECT_EQ(FirstDifference({a.begin() + kSaveAt, a.end()}, {b.begin() + kRestoreAt, b.end()}), -1);
  EXPECT_EQ(plain.facts, again.facts);
}

// Training's dummy plays its recording back from the save block while the battle runs: a
// snapshot taken during the playback and put back 20 frames later repeats the later frames.
TEST(FlowTest, ASnapshotTakenDuringTrainingPlaybackRepeatsEveryLaterFrame) {
  const std::vector<Flow> flows = Flows();
  const auto training =
      std::find_if(flows.begin(), flows.end(), [](const Flow& f) { return std::string(f.name) == "training"; });
  ASSERT_NE(training, flows.end());
  const FlowRun plain = RunFlow(*training, DrawPattern::kEvery);
  const uint32_t saveAt = FightStart(plain.result) + 110, restoreAt = saveAt + 20;
  BattleSnapshot snapshot;
  bool restored = false;
  const FlowRun again = RunFlow(*training, DrawPattern::kNever, [&](uint32_t frame) {
    if (frame == saveAt) {
      EXPECT_EQ(GAME_CTrainingModeInfo::GetInstance()->GetDummyMode(), GAME_CTrainingModeInfo::kDummyPlayback);
      EXPECT_TRUE(snapshot.Save()) << snapshot.Error();
    }
    if (frame == restoreAt) {
      restored = snapshot.Restore();
      EXPECT_TRUE(restored) << snapshot.Error();
    }
  });
  ASSERT_TRUE(restored);
  const std::vector<uint64_t>& a = plain.result.hashes;
  const std::vector<uint64_t>& b = again.result.hashes;
  // The flow's keys count hook calls, not battle frames: compare up to the reset key, past the
  // playback's end (58 frames from its start at 100).
  constexpr uint32_t kCompared = 60;
  ASSERT_GT(b.size(), restoreAt + kCompared);
  EXPECT_EQ(FirstDifference({a.begin() + saveAt, a.begin() + saveAt + kCompared},
                            {b.begin() + restoreAt, b.begin() + restoreAt + kCompared}),
            -1);
}

// The sample challenge's recipe half struck: a snapshot taken after its first hit, put back
// one input period (120 frames) later, repeats every later frame, the recipe's rows too.
TEST(FlowTest, ASnapshotTakenMidRecipeRepeatsEveryLaterFrame) {
  const std::vector<Flow> flows = Flows();
  const auto challenge = std::find_if(flows.begin(), flows.end(),
                                      [](const Flow& f) { return std::string(f.name) == "sample challenge"; });
  ASSERT_NE(challenge, flows.end());
  const FlowRun plain = RunFlow(*challenge, DrawPattern::kEvery);
  BattleSnapshot snapshot;
  int64_t saveAt = -1;
  bool restored = false;
  const FlowRun again = RunFlow(*challenge, DrawPattern::kRandom, [&](uint32_t frame) {
    if (saveAt < 0 && Sequence().phase == Seq::kFight && MissionInfo()->conditionIndex == 1) {
      saveAt = frame;
      EXPECT_TRUE(snapshot.Save()) << snapshot.Error();
    }
    if (saveAt >= 0 && !restored && frame == saveAt + 120) {
      restored = snapshot.Restore();
      EXPECT_TRUE(restored) << snapshot.Error();
      EXPECT_EQ(MissionInfo()->conditionIndex, 1u);
    }
  });
  ASSERT_TRUE(restored);
  const std::vector<uint64_t>& a = plain.result.hashes;
  const std::vector<uint64_t>& b = again.result.hashes;
  const size_t from = size_t(saveAt), to = from + 120, compared = std::min(a.size() - from, b.size() - to);
  ASSERT_GT(compared, 300u);
  EXPECT_EQ(FirstDifference({a.begin(), a.begin() + to}, {b.begin(), b.begin() + to}), -1);
  EXPECT_EQ(FirstDifference({a.begin() + from, a.begin() + from + compared}, {b.begin() + to, b.begin() + to + compared}),
            -1);
}

}  // namespace
