// The training object: one instance (GetInstance) holding the training menu's state and
// the dummy's state machine. The dummy stands, reacts as the settings say, follows a second
// pad, the computer or an attack pattern, or records the player's input into one of four
// save-data slots and plays it back, mirrored when it faces the other way. The battle step
// calls Update once per frame in training before the objects run; the input injection asks
// GetDummyInput, GetPosing and IsPosingSide; the fighters ask IsDummySide, UpdateGuardType
// and read guardType and throwReject. Start opens the training menu (Update); DrawMenu
// draws it with the dummy's status and the damage and input-history panels. Main thread only.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_UISprite.h"
#include "game/modes/training/training_settings.h"

// The menu's keys of one frame, read on the player's pad.
struct TrainingMenuKeys;

// One decoration of the training menu: its own number, then the sprite record.
struct TrainingMenuSprite {
  int32_t number = 0;
  CUISprite record;
};

class GAME_CTrainingModeInfo {
 public:
  // Dummy modes.
  static constexpr int32_t kDummyIdle = 0;
  static constexpr int32_t kDummyStandBy = 1;
  static constexpr int32_t kDummyRecording = 2;
  static constexpr int32_t kDummyPlayback = 3;
  static constexpr int32_t kDummyWaitingForPad = 4;
  static constexpr int32_t kPadControlledDummy = 5;
  static constexpr int32_t kDummyComputer = 6;
  static constexpr int32_t kDummyAttack = 7;
  // Bits of `flags`.
  static constexpr uint32_t kMenuOpen = 0x1;
  static constexpr uint32_t kMenuHidden = 0x4;
  // Recording slots in the save block.
  static constexpr int32_t kSlots = 4;
  static constexpr int32_t kSlotFrames = 1200;
  static constexpr uint32_t kSlotFighters = 932488;
  static constexpr uint32_t kSlotFacings = 932504;
  static constexpr uint32_t kSlotLengths = 932520;
  static constexpr uint32_t kSlotEntries = 932536;

  GAME_CTrainingModeInfo();
  static GAME_CTrainingModeInfo* GetInstance();

  // ----- settings -----
  static int32_t GetSettingCount() { return kTrainingSettingCount; }
  // The row named `name`, or null. Page tops, closes and empty rows share names: a search
  // for one answers whichever of them it meets.
  TrainingSettingRow* FindSetting(const char* name);
  int32_t GetSettingValue(const TrainingSettingRow* row) const;
  // Stores the value unchecked; the menu keeps values in range.
  void SetSettingValue(const TrainingSettingRow* row, int32_t value);
  // Writes the first setting row (kind 1, table order) of that name; nothing when none.
  void SetSettingByName(const char* name, int32_t value);
  // Every row's default and empty recordings, into the live save block.
  static void ApplyDefaults();

  // ----- the menu -----
  static constexpr int32_t kMenuSprites = 200;
  static constexpr float kMenuRowHeight = 36.0f;
  // The lines' y on a page, from the row height: line k is drawn at menuLineY[k] + 170.
  static float menuLineY[kTrainingLinesPerPage];
  // Once per battle frame in training, before the objects run: the menu (start opens and
  // closes it), then the dummy's step.
  void Update();
  // Once per frame in training from the battle's draw pass.
  void DrawMenu();
  void OpenMenu();
  void CloseMenu();
  void DrawInputInfo() const;

  // ----- the dummy -----
  int32_t GetDummyMode() const { return dummyMode; }
  int32_t GetDummyPad() const { return controller; }
  // The training menu is open (game mode 10): the battle stands still.
  int IsActive() const;
  int IsDummySide(int side) const;
  int IsDummyRecordingOrPlaying() const;
  int IsDummyActive(int pad) const;
  int IsPosingSide(int pad) const;
  int GetPosing(int pad) const;
  // 1 with the dummy's pad mask in `mask` when the dummy's pad takes this frame's input
  // from a recording or the attack pattern, else 0 with `mask` untouched.
  int GetDummyInput(int pad, uint32_t* mask) const;
  void SetDummyMode(int32_t mode, int32_t pad);
  void SetEnemyMode(int32_t value);
  void UpdateEnemySetting();
  // The menu's way to change a row: an enemy change enters its mode, a slot change stops
  // recording or playback.
  void ChangeSettingValue(const TrainingSettingRow* row, int32_t value);
  // Once per training frame: the record and play keys, a joining pad, the recorder, the
  // playback position and the attack counter.
  void UpdateDummyRecording();
  void UpdateThrowReject(uint32_t condition);
  void UpdateGuardType(int side);
  static void ClearRecordings();
  // A visit to the main menu: no recording, no playback, an empty input history.
  void ResetMenuState();
  // The random words the dummy's recoveries read, drawn again on a hit on the dummy.
  void DrawRandomWords();

  // The slot playback reads: the random slot under random play, else the active slot; -1
  // when random play has none. Always 0..3 otherwise.
  int32_t PlaybackSlot() const;
  // A slot number forced into 0..kSlots-1.
  static int32_t ClampSlot(int32_t slot) { return slot < 0 ? 0 : slot >= kSlots ? kSlots - 1 : slot; }
  // A slot's fighter, facing and length as stored; its entry e (0 outside the slot).
  static int32_t SlotFighter(int32_t slot);
  static int32_t SlotFacing(int32_t slot);
  static int32_t SlotLength(int32_t slot);
  static uint32_t SlotEntry(int32_t slot, int32_t entry);

  // ----- state, in order -----
  uint32_t flags = 0;
  int32_t page = 0;
  int32_t line = 0;
  TrainingMenuSprite sprites[kMenuSprites];
  int32_t dummyMode = 0;
  int32_t playbackPosition = -1;
  int32_t recordPosition = -1;
  int32_t playbackFacing = 0;
  uint32_t attackCounter = 0;
  int32_t controller = -1;
  int32_t randomSlot = -1;
  static constexpr int32_t kInputHistoryLength = 100;
  int32_t inputHistoryIndex = 0;
  uint32_t inputHistory[kInputHistoryLength] = {};
  uint32_t previousInput = 0;
  int32_t maxComboDamage = 0;
  int32_t cursorGlow = 0;
  float menuAlpha = 1.0f;
  float slideOffset = 0.0f;
  int32_t closingCountdown = 0;
  int32_t openingCountdown = 0;
  // Per side: the fighters' guard logic sets these to 30 and counts them down.
  int32_t countdownA[2] = {};
  int32_t countdownB[2] = {};
  int32_t throwReject = 0;
  int32_t guardType[2] = {};
  int32_t exitRequest = 0;
  // Which random word each reader takes: a bit of the first three, a choice of the other
  // two (get-up mod 5, air recovery mod 4).
  enum RandomWord : int { kRandomFreeze = 0, kRandomQuickTech = 1, kRandomStagger = 2, kRandomGetUp = 3, kRandomAirTech = 4 };
  uint32_t randomWords[10] = {};

 private:
  void Stop(int32_t mode);
  void FeedInputHistory();
  // The menu's frame once open: moves, values, actions, questions and decorations.
  void UpdateOpenMenu(const TrainingMenuKeys& keys, bool interactive, bool openedNow);
  void RunAction(const TrainingSettingRow& row);
  void TakeAnswer();
  void SetUpSprites(bool openedNow);
  void DrawDummyStatus() const;
  void DrawAttackInfo();
  void DrawPanel() const;
};

// "training_waku.hip" with its left edge 100 pixels left of x, at y: the frame of a gauge.
void DrawTrainingGaugeFrame(float x, float y, uint32_t colour);
