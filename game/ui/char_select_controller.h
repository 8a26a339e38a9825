// The character-select logic: which player chooses which slot, the pointers over the
// portraits, fighter, colour, alternate version, easy controls, the CPU's level, stage and
// music, stepping back, joins and the countdown. It draws nothing: the screen's command set
// reads it every frame, and the scene calls Setup once per visit, Step once per frame and
// copies the choices into the game work when Step answers 1. One record lives in the UI
// manager; main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct CharSelectController {
  static constexpr int32_t kFighters = 19;
  static constexpr int32_t kAlternateShown = 19;  // shown id of fighter 11's alternate version
  static constexpr int32_t kHidden = 512;
  static constexpr int32_t kRandomEntry = 256;
  static constexpr int32_t kAutoEntry = 512;
  static constexpr uint32_t kStageCapacity = 41;
  static constexpr uint32_t kMusicCapacity = 85;
  // flags.
  static constexpr uint32_t kStageSelect = 0x1;
  static constexpr uint32_t kCountdown = 0x2;
  static constexpr uint32_t kMayStepBack = 0x4;
  static constexpr uint32_t kAlternates = 0x8;
  static constexpr uint32_t kNoEasy = 0x10;
  static constexpr uint32_t kReturnDialog = 0x20;
  static constexpr uint32_t kStageWindows = 0x300;
  static constexpr uint32_t kAlternateNotice0 = 0x1000;
  static constexpr uint32_t kNetworkEnded = 0x10000;
  static constexpr uint32_t kReturnToNetwork = 0x20000;
  // Slot states.
  enum : uint32_t { kSlotFree, kSlotChoosing, kSlotConfirmed, kSlotPreset, kSlotCpu };
  // Player states.
  enum : uint32_t { kIdle, kChoosingSlot, kChoosingStage, kDone };
  // Stage phases; 5 and 6 only in a network team battle.
  enum : uint32_t { kStageBefore, kStageRunning, kStageDecided, kNoStage = 4, kTeamOrder = 5, kTeamOrderWait = 6 };
  static constexpr int32_t kStageStep = 3;  // the stage choice on a step-back list
  static constexpr int32_t kCountdownFrames = 3599;
  static constexpr int32_t kNetworkCountdownFrames = 1799;
  static constexpr uint32_t kExitFrames = 100;

  struct Point {
    float x, y;
  };
  static const Point kPortraitPositions[kFighters];

  CharSelectController();

  void Reset();
  void Setup();
  // 1 once everything is chosen and the exit fade has run.
  int32_t Step();
  void SlotInputStep(uint32_t player, uint32_t slot);
  int32_t ColourSelectStep(uint32_t player, uint32_t slot);
  int32_t CpuLevelSelectStep(uint32_t player, uint32_t slot);
  void StageSelectStep(uint32_t player);
  int32_t StepBack(uint32_t player);
  void ConfirmSlot(uint32_t player);
  // Game mode 4: the per-frame step while a network match chooses (1 once finished), its
  // team-battle form, and the final choice of a slot or the stage, sent to the peer when
  // `send` is set.
  int32_t NetworkStep();
  int32_t TeamNetworkStep();
  void ConfirmNetworkSlot(uint32_t player, uint32_t send);
  void AdvancePlayer(uint32_t player);
  void TakeSlot(uint32_t player, uint32_t slot);
  void EnterStageSelect(uint32_t player);
  void JoinPlayer(uint32_t player);
  int32_t IsColourFree(int32_t fighter, uint32_t colour) const;
  int32_t IsAlternateAvailable(int32_t fighter) const;
  int32_t IsSelectionComplete() const;
  uint32_t GetControlType(uint32_t slot) const { return easy[slot & 1] ? 2 : 0; }
  int32_t PickRandomStage() const;
  int32_t PickRandomMusic() const;
  int32_t HitTestPortraitMap(int32_t x, int32_t y) const;
  int32_t IsOverButton(uint32_t button, uint32_t slot, float x, float y) const;
  void SnapPointerToFighter(uint32_t slot);
  void UpdateShownFighter(uint32_t slot);
  static void PlayFighterVoice(int32_t fighter, uint32_t alternate);

  // Decodes an 8-bit uncompressed image file into the hit map; anything else (missing,
  // run-coded, wider pixels, short data) leaves a map that answers -1 everywhere. 1 when
  // the map was taken.
  int32_t LoadHitMap(const void* data, size_t size);
  // The shown-fighter entry that is current for the slot.
  int32_t ShownFighter(uint32_t slot) const { return shownFighter[slot & 1][shownIndex[slot & 1] & 1]; }
  int32_t IsSlotDecided(uint32_t slot) const { return slotState[slot & 1] >= kSlotConfirmed; }

  Point portraitPositions[kFighters];
  uint32_t portraitEnabled[kFighters];
  uint32_t portraitPresent[kFighters];
  uint32_t alternateAvailable[kFighters];
  int32_t stageList[kStageCapacity];
  uint32_t stageCount;
  int32_t musicList[kMusicCapacity];
  uint32_t musicCount;
  int32_t rememberedStage = 0;
  int32_t rememberedMusic = 0;
  uint32_t flags;
  Point pointer[2];
  uint32_t choosing[2];
  uint32_t assigned[2];
  uint32_t colourMode[2];
  uint32_t cpuLevelSelect[2];
  uint32_t challengeWait[2];
  uint32_t hoveredButton[2];
  uint32_t operated[2];
  uint32_t slotState[2];
  uint32_t stagePhase;
  int32_t fighter[2];
  uint32_t colour[2];
  uint32_t presetControlType[2];
  uint32_t alternate[2];
  uint32_t easy[2];
  uint32_t cpuLevel[2];
  uint32_t stageCursor;
  uint32_t musicCursor;
  uint32_t listFocus;
  int32_t stepBackList[2][3];
  uint32_t stepBackCount[2];
  uint32_t playerState[2];
  uint32_t playerSlot[2];
  uint32_t joined[2];
  // The hit map's pixels, one byte each, row by row; empty when no usable map was loaded.
  std::vector<uint8_t> hitMap;
  uint32_t hitMapWidth = 0;
  uint32_t hitMapHeight = 0;
  uint32_t finished;
  uint32_t fading;
  uint32_t exitCounter;
  uint32_t seconds;
  int32_t countdownFrames;
  int32_t inputDelay[2];
  int32_t shownFighter[2][2];
  uint32_t shownIndex[2];
  uint32_t frameCounter;
  int32_t dialogRequest;
  uint32_t dialogHandle;
  uint32_t cpu[2];
  uint32_t timeUp;
  int32_t teamOrderCursor;

 private:
  // Network steps: the countdown, the local slot's input and time-up completion, the
  // remote slot's mirror, the stage step, the peer's stage and the team order.
  void NetworkCountdown();
  void LocalNetworkSlot(uint32_t slot, bool preview);
  void MirrorRemoteSlot(uint32_t slot, bool hidden);
  void ShowHiddenChoice(uint32_t slot);
  void EnterNetworkStageStep(bool fixedFighters, int32_t localSlot);
  void ChooseNetworkStage();
  void MirrorRemoteStage();
  void TeamOrderStep(int32_t localSlot);
  int32_t NetworkFinishing();
  void SetupNetworkSlots();
  void TimeUp();
  void CompleteSlot(uint32_t slot);
  // A taken colour moves on: +1 in the colour sub-step (12 and 24 wrap to 0), else 0 to 3 in turn.
  void MoveToFreeColour(uint32_t slot);
  void ConfirmChoice(uint32_t player, uint32_t slot);
  void MovePointer(uint32_t player, uint32_t slot);
  void RunReturnDialog();
  void SetupSlot(uint32_t slot);
};
