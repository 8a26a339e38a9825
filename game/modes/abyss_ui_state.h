// The abyss screens' state (GetAbyssUIState): one record that outlives scenes. It holds the
// screen mode the next abyss scene opens on, the descent screen's depths, the suspend
// prompt the battle shows after a won round, the shop's and get menu's removal choice
// (which skill a fourth skill replaces), the get menu's rows and the parameter-box flashes.
// Main thread only; the battle steps the prompt through Update once per frame.
#pragma once
#include <cstdint>

// The abyss screens' own fade, drawn over them (the game's fade layers lie below the
// screens' images): a colour covering the screen over `length` frames (out) or leaving it
// (in). Step runs it a frame and marks it finished at its length; Draw shows it.
struct AbyssScreenFade {
  enum : uint8_t { kIn = 1, kOut = 2, kSkip = 8, kFinished = 16 };

  void Start(uint8_t direction, int16_t frames, uint32_t rgb, uint32_t renderLayer);
  void Step();
  // 0 clear to 1 covered.
  float Cover() const;
  void Draw() const;
  bool Finished() const { return (flags & kFinished) != 0; }

  uint8_t flags = 0;
  int16_t frame = 0;
  int16_t length = 0;
  uint32_t colour = 0;  // 24-bit
  uint32_t layer = 0;
};

struct AbyssUIState {
  // One of the get menu's five rows: the offered record, its category and whether the
  // record's slot was never found.
  struct GetRow {
    int32_t record = -1;
    int32_t category = -1;
    int32_t isNew = -1;
  };
  static constexpr int kFlashBoxes = 7;  // ATK, DEF, SPD, HET, skills 1..3
  static constexpr int32_t kFlashFrames = 10;
  enum : uint32_t {
    kPromptNone = 0,
    kPromptHint = 1,
    kPromptAsking = 2,
    kPromptSaved = 3,
    kPromptWaitGet = 4,
  };
  enum : uint8_t { kChoiceIdle = 0, kChoiceWaiting = 1, kChoiceDone = 2 };

  // Box < 7 flashes in the colour for ten frames.
  void FlashParam(int box, uint32_t colour) {
    if (box >= 0 && box < kFlashBoxes) flashTimers[box] = kFlashFrames, flashColours[box] = colour;
  }
  bool AnyFlashRunning() const {
    for (int32_t t : flashTimers)
      if (t > 0) return true;
    return false;
  }

  // The suspend prompt: 1 shows the hint, 2 asks, 3 suspends and shows the saved notice,
  // 4 leaves the suspension to the get menu; 0 and the others reset the hint.
  void OpenMessage(uint32_t state);
  // Back to no prompt, unless the get menu still has to suspend (state 4).
  void CloseMessage();
  // No question open: states 0, 1 and 4.
  bool IsMessageIdle() const { return promptState == 0 || promptState == 1 || promptState == 4; }
  // One battle frame of the prompt (nothing while the boss breaks in).
  void Update();

  // A skill bought or taken with three skills held: asks which one to give up.
  void AskRemoveSkill(int record, int refund);
  // The answer of that question: the chosen slot emptied and the skill applied (state 2),
  // or cancelled (state 0).
  void UpdateRemoveSkill();

  // Screen modes.
  enum : uint32_t {
    kModeCourseSelect = 0,
    kModeMenuEntered = 1,
    kModeMenu = 2,
    kModeDescent = 3,
    kModeGoal = 4,
    kModeResult = 5,
    kModeExit = 6,
  };
  static constexpr uint32_t kLeaveFrames = 40;

  // The screens of the abyss scene (abyss_screens.cpp), one frame each.
  void UpdateIntro();
  void UpdateDescent();
  void UpdateElevator();
  void QuitToResult();
  void UpdateConquest();
  void UpdateResult();
  void DrawResult() const;
  // The records of slots found in this run (state 6) into the found list.
  void CollectFoundItems();
  void ShowDropRewardResult();

  // A new screen of the same scene: its counters back to their start.
  void ResetScreen();
  // Starts leaving the scene (transitions act at 40 frames).
  void StartLeaving();

  int32_t frame = 0;
  float mapScroll = 0.0f;
  uint32_t shownDepth = 1;
  uint32_t displayedDepth = 1;
  int32_t goalWait = 0;
  uint16_t purseState = 0;
  uint16_t departure = 0;
  int16_t elevatorState = 0;
  uint16_t elevatorFrame = 0;
  float pointerPhase = 0.0f;  // the depth pointer's bob, in radians
  uint16_t ascentSpeed = 1;
  uint8_t hintShown = 0;
  uint32_t advance = 0;
  uint32_t foundItems[126] = {};
  uint32_t foundCount = 0;
  uint32_t pageCount = 0;
  uint32_t page = 0;
  int32_t animFrame = 0;
  int32_t slide = 0;
  uint32_t purseResultShown = 0;
  AbyssScreenFade fade;
  uint32_t introDone = 0;
  uint32_t decided = 0;
  uint32_t quit = 0;
  uint32_t sceneFrames = 0;
  uint32_t leave = 0;
  uint32_t shopVisited = 0;
  uint16_t purseFrames = 0;  // frames of the purse's flash
  uint32_t skipFading = 0;  // the descent: a skip's fade-out runs
  int32_t asked = 0;  // ticket of the screen's last question or notice
  uint8_t choiceState = kChoiceIdle;
  uint8_t choiceRefund = 0;
  uint16_t choiceRecord = 0;
  uint32_t promptState = kPromptNone;
  uint32_t promptFrame = 0;
  int32_t flashTimers[kFlashBoxes] = {};
  uint32_t flashColours[kFlashBoxes] = {};
  uint32_t entryMoney = 0;
  uint32_t mode = 0;  // screen mode 0..6: 1 and 2 are the abyss menu with the shop
  uint32_t goalFlag = 0;  // the battle reached the goal: the descent screen moves on to it
  GetRow getRows[5];
  int32_t message = 0;  // ticket of the message window last opened
};

AbyssUIState* GetAbyssUIState();
