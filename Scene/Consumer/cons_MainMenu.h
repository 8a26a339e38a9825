// The main menu: the top scene between the title loop and every mode. Fifteen entries
// over an animated emblem; entries that need pads open a side panel where pads take the
// two sides; a decided entry fills the game work and creates the next top scene. Its
// state that outlives the scene (the cursor above all) is the static MainMenuWork; the
// scene object only walks the scene phases.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_ReplayTheater.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "game/framework/scene_base.h"

enum MainMenuEntry : int32_t {
  kMainMenuTutorial,
  kMainMenuArcade,
  kMainMenuVersus,
  kMainMenuScore,
  kMainMenuZarnith,
  kMainMenuTraining,
  kMainMenuChallenge,
  kMainMenuAbyss,
  kMainMenuStory,
  kMainMenuGallery,
  kMainMenuReplay,
  kMainMenuNetwork,
  kMainMenuLegion,
  kMainMenuOption,
  kMainMenuExit,
  kMainMenuEntries
};

struct MainMenuWork {
  static constexpr int32_t kSparkles = 150;
  static constexpr int32_t kPanelSprites = 100;
  static constexpr int32_t kRows = 20;
  static constexpr int32_t kFirstInputFrame = 30;
  static constexpr int32_t kDecisionDelay = 18;
  static constexpr int32_t kLeaveAfter = 60;
  static constexpr int32_t kPanelCancelFrom = 40;
  static constexpr int32_t kPanelClockLimit = 16777215;
  static constexpr int32_t kPads = 4;

  // Every field of a new visit; the cursor entry stays.
  void Init();
  // A build's start of a visit: Init, and a save check wanted unless the title led here.
  void StartVisit();
  // One frame of logic: the save check, counters, the entry list or the side panel.
  void Update();
  // The whole screen from the counters.
  void Draw();
  void DrawSidePanel();
  // New sparkles from the presentation generator.
  void SeedSparkles();
  // The pad holding side 1 (0) or side 2 (1), or -1.
  int32_t SidePad(int32_t side) const { return side == 0 ? side1Pad : side2Pad; }

  int32_t panelClock;
  int32_t side1Pad, side2Pad;
  int32_t panelClosing;
  int32_t backToTitle;
  int32_t saveChecked;
  int32_t visited;
  int32_t ranking;
  int32_t restart;
  int32_t frameCounter;
  int32_t exitCounter;
  int32_t decisionDelay;
  CUISprite sparkles[kSparkles];
  CUISprite panelSprites[kPanelSprites];
  float highlight[kRows];
  int32_t cursor;
  int32_t framesSinceMove;
  int32_t moveDirection;
  int32_t previousEntry;
  int32_t framesSinceDecide;
  int32_t sidesNeeded;
  int32_t sidesTaken;
  int32_t framePhase;
  // The computer markers' fades of sides 1 and 2 and the name shown, kept between frames.
  float computerAlpha[2];
  char playerName[64];

 private:
  void UpdateEntryList();
  void UpdateSidePanel();
  void Decide();
  void OpenSidePanel(int32_t needed);
  void CloseSidePanel();
};

MainMenuWork* GetMainMenuWork();

class SCENE_CMainMenu : public SCENE_CBase {
 public:
  // Preloaded-file slots of the menu's music and sample sounds.
  static constexpr uint32_t kMusicSlot = 258;
  static constexpr uint32_t kSampleSlot = 259;

  SCENE_CMainMenu();
  ~SCENE_CMainMenu() override;

  void Phase1() override { Enter(); }
  void RequestLoads() override { LoadAndWait(); }
  void WaitLoads() override { LoadAndWait(); }
  void Build() override;
  void Frame() override;
  void Leave() override { NextScene(); }

  void Enter();
  void LoadAndWait();
  void NextScene();

  int32_t musicRequest = -1;
  int32_t sampleRequest = -1;
  uint32_t loadStep = 0;
  bool padScriptSynced = false;
};

using SCENE_CMainMenuFactory = VX_TaskNodeFactoryOf<SCENE_CMainMenu>;

// The visited flag: the title loop clears it, so the next build asks for no save check.
void MainMenu_SetVisited(int32_t visited);
int32_t MainMenu_IsVisited();
// The cursor back on Tutorial (after the save data is reset to its defaults).
void MainMenu_ResetCursor();
// The label key of an entry's description ("MMT_..."); null outside the entries.
const char* MainMenu_EntryLabel(int32_t entry);
