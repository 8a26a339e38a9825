// The base of every network-mode step: a step is a small phase machine (phases 0 to 7,
// one virtual operation each) that the network task runs one phase call per frame.
// RunPhase calls the current phase with its entry flag (1 on the first call in that
// phase); GoPhase moves to another phase, ChangeStep (on the work) to another step.
// The helpers below are what most steps share: popping the UI event ring into the step's
// last event, steering the network menus and drawing the waiting panel.
#pragma once
#include <cstdint>

#include "game/online/network_mode.h"

class VX_TaskNodeFactory;

class GAME_CNetworkModeStep {
 public:
  static constexpr uint32_t kPhases = 8;
  // Network UI commands the steps send.
  enum UICommand : int32_t {
    kReleaseInput = 1,
    kCloseAllMenus = 3,
    kOpenTopMenu = 4,
    kOpenPlayerMatchMenu = 5,
    kOpenPlayerCustomMenu = 6,
    kOpenRoomListMenu = 7,
    kOpenRoomInnerMenu = 8,
    kOpenCreateMenu = 9,
    kOpenLeaderboards = 14,
    kOpenAdhocTopMenu = 16,
    kCreateUIScene = 23,
    kDropUIScene = 24,
    kChatRestrictionNote = 25,
  };

  virtual ~GAME_CNetworkModeStep() = default;
  virtual int Phase0(uint32_t entry) = 0;
  virtual int Phase1(uint32_t entry) = 0;
  virtual int Phase2(uint32_t entry) = 0;
  virtual int Phase3(uint32_t entry) = 0;
  virtual int Phase4(uint32_t) { return 1; }
  virtual int Phase5(uint32_t) { return 1; }
  virtual int Phase6(uint32_t) { return 1; }
  virtual int Phase7(uint32_t) { return 1; }

  // A fresh visit: phase 0 with the entry flag set.
  void Enter() {
    entry = 1;
    phase = 0;
  }
  void RunPhase();
  // To phase p; staying in the current phase keeps the entry flag as it is.
  void GoPhase(uint32_t p) {
    if (phase == p) return;
    phase = p;
    entry = 1;
  }

  uint32_t entry = 1;
  uint32_t phase = 0;

 protected:
  static GAME_CNetworkModeWork* Work() { return GAME_GetNetworkModeWork(); }
  static void ChangeStep(uint32_t id) { Work()->ChangeStep(id); }
  static void UI(int32_t command) { GAME_SendNetworkUICommand(command); }
  // Pops the next event into `into`; false when the ring is empty.
  static bool Pop(GAME_CNetworkUIEvent& into) { return Work()->PopEvent(&into); }
  // The centred panel a waiting step draws each frame.
  static void DrawWaitPanel(const char* key);
  // 1 while the networker plays on the local network (the ad hoc top menu replaces the
  // online one).
  static int IsLocalMode();
  // Shows the pending error until it is answered; true once it has been.
  static bool ErrorAnswered();
  // A scene task (a network battle's, the network UI's) is still alive.
  static bool AnySceneAlive();
  // The local pad stops vibrating (a match-found cue may still run).
  static void StopLocalVibration();
  // Starts a scene of the factory's kind at the scenes' priority; nothing without a running
  // application.
  static void StartScene(VX_TaskNodeFactory* factory);
  template <class Factory>
  static void StartScene() {
    Factory factory;
    StartScene(&factory);
  }
};

// Why the room went away: the host removed this member, or the room broke up.
uint32_t GAME_RoomGoneError();

// The waiting panels of the sign-in, of a room search and of a join.
void GAME_ShowInitializingPanel();
void GAME_ShowSearchingPanel();
void GAME_ShowConnectingPanel();
