// The story mode's state: the script's three flag stores, the per-scenario read and
// checkpoint bits, the adventure scene's records, the packs it loads, the next story
// battle's settings and report, and the request that tells the adventure scene what to
// do next. One instance, built on first use; main thread only. A story run lies between
// InitStory (the entry scene) and Close (the mode controller); common flags and the bits
// belong to the save data and outlive runs.
#pragma once
#include <cstdint>

#include "engine/core/hash_table.h"
#include "engine/core/name_buffer.h"
#include "engine/core/random.h"
#include "engine/core/vx_math.h"
#include "game/modes/story/adv_battle_settings.h"
#include "game/modes/story/adv_lip_data.h"
#include "game/modes/story/adv_message_info.h"
#include "game/modes/story/adv_records.h"

class GAME_KeyControler;

// A store of the state: where it lies and how many elements it holds.
template <typename T>
struct AdvStore {
  T* data;
  uint32_t size;
};

class GAME_CAdvModeInfo {
 public:
  static constexpr uint32_t kFlags = 1024;
  static constexpr int32_t kScenarios = 43;
  static constexpr uint32_t kBitBytes = 1024;
  static constexpr uint32_t kBitsPerScenario = kBitBytes * 8;
  static constexpr int32_t kEntries = 128;
  static constexpr uint32_t kVoiceChannels = 4;
  static constexpr uint32_t kStoryScriptSlot = 57;
  // The background manager's id of the adventure scene's background 0 (variant 0).
  static constexpr uint32_t kFirstBackground = 7;
  // Frames between two accepted decide presses, and between two text advances.
  static constexpr uint32_t kDecideFrames = 20;
  static constexpr uint32_t kAdvanceFrames = 10;

  static GAME_CAdvModeInfo* GetInstance();
  GAME_CAdvModeInfo();
  virtual ~GAME_CAdvModeInfo() = default;
  GAME_CAdvModeInfo(const GAME_CAdvModeInfo&) = delete;
  GAME_CAdvModeInfo& operator=(const GAME_CAdvModeInfo&) = delete;

  // Run and scene life.
  void InitStory();
  // One story frame, and its drawing (the adventure scene's story step).
  void Update();
  void Draw();
  void EndScene();
  void Close();
  void ResetScene();

  // Services of the story commands and scenes.
  AdvEntry* FindEntryByName(const char* name);
  // The adventure camera (adv_camera.cpp).
  void ResetCamera();
  void UpdateCamera();
  // The cross-fade between the previous and the current screen filter over the captured
  // screen (adv_draw.cpp).
  void DrawScreenFilter() const;
  AdvEntry* AllocEntry();
  void ReleaseAllEntries();
  void RegisterIndexName(const char* name, int32_t index, int32_t second);
  int32_t FindIndexByName(const char* name, int32_t* second = nullptr) const;
  // Names past the tenth are ignored with a report.
  void AddBgmPack(const char* name);
  // Counts checkpoint line n of the running scenario once; lines past the bitset and a
  // scenario outside 0 to 42 are ignored with a report.
  void PassCheckpoint(uint32_t n);
  // A use of an action by a side in a story battle: the side's first counter of that
  // name adds one to its local flag (a byte, wrapping).
  void CountSkillUse(const VX_String32& action, int32_t side);
  // The story's own random numbers (the story steps during battles, which own generators
  // 0 and 1).
  uint32_t NextRandom31() { return random_.Next31(); }

  // Voices of the story's messages on the four voice channels, and the lip clock the
  // portraits read (adv_voice.cpp).
  static constexpr uint32_t kVoiceBank = 10;
  // Voice line voiceLine of the current message; non-zero when it sounded or was not to sound.
  int PlayMessageVoice(int play, int lip);
  // Non-zero when the voice started on the channel (0 to 3).
  int PlayVoiceFile(const char* name, uint32_t channel);
  void StopVoices();
  void FadeVoice(uint32_t channel, uint32_t target, uint32_t frames);
  void ClearVoiceSpeakers();
  uint32_t LoadLipPack(const void* pack, size_t size);
  void FreeLipData();
  int32_t FindLipIndex(const char* name) const;
  // The lip file of the first channel the speaker speaks on, -1 when none.
  int32_t GetVoiceLipIndex(int32_t speaker) const;

  // Story save slots and the save point's dialog (story_save_slot.cpp). LoadSlot refuses a
  // slot whose words do not fit this story (a message window says so) and then changes
  // nothing: 0, else 1.
  static constexpr uint32_t kSaveSlots = 6;
  int SaveSlot(uint32_t slot);
  int LoadSlot(uint32_t slot);
  void UpdateSavePoint();
  void DrawSaveSlots();

  // Key tests (a closed test answers 0).
  int IsDecidePressed(int guard);
  int IsClickPressed() const;
  int IsHideHeld() const;
  int IsSceneSkipPressed() const;
  int IsButtonPressed(uint32_t button, int guard) const;
  int IsOptionMenuPressed() const;
  int IsAdvancePressed();
  int IsFastSkipHeld() const;
  int IsSkipPressed() const;
  int IsAutoPressed() const;
  int IsBacklogPressed() const;
  int IsRepeatPressed(uint32_t button) const;
  int IsSensorEnabled() const;
  int32_t GetSensorValue(int axis) const;

  AdvStore<uint8_t> commonFlags;
  AdvStore<uint8_t> localFlags;
  AdvStore<uint32_t> tmpValues;
  AdvStore<uint8_t> readBits[kScenarios];
  AdvStore<uint8_t> checkpointBits[kScenarios];
  // Scene requests (sceneRequest): what follows the adventure scene.
  static constexpr int32_t kRequestNone = -1, kRequestMainEnded = 4, kRequestLeave = 5, kRequestBattle = 11,
                           kRequestWinner = 14, kRequestStaffRoll = 15, kRequestExtra = 16, kRequestNextScene = 17;
  // The running scenario; kFromMainMenu while the main menu has entered the story menus.
  static constexpr int32_t kFromMainMenu = 43;
  int32_t scenario = 0;
  int32_t loadSlot = -1;
  VX_String32 startLabel;
  AdvEntry entries[kEntries];
  VX_HashTable imageIndex{64};
  uint32_t bgmPackCount = 0;
  uint32_t voiceChannel[kVoiceChannels] = {25, 26, 27, 28};
  int32_t voiceSpeaker[kVoiceChannels] = {-1, -1, -1, -1};
  int32_t voiceLip[kVoiceChannels] = {-1, -1, -1, -1};
  StoryLipPack lipData;
  AdvMessageInfo message;
  AdvBattleSettings battle;
  AdvPackNames packNames;
  int32_t fadeType = 0;
  int32_t fadeFrames = 30;
  uint32_t filter = 0, prevFilter = 0, filterTimer = 0, filterFrames = 0;
  int32_t extraStage = 0;
  AdvCamera camera;
  uint32_t active = 0;
  int32_t sceneRequest = -1;
  uint32_t inputEnabled = 0;
  uint32_t saveState = 0, saveSlot = 0, saveFrames = 0;
  VX_String32 saveTitle;
  uint32_t moviePending = 0;
  VX_String32 movieName;
  uint32_t movieText = 0;
  VX_String32 movieTextKey;
  VX_Vector2 movieTextPos{640.0f, 600.0f};
  uint32_t randomValue = 0;
  uint32_t menuLocked = 0;
  uint32_t framesSinceClick = 0;
  uint32_t catchUpSteps = 0;
  int32_t bgVariant = 0;

 private:
  // Whether the player's keys act on the story now (without and with the hide key).
  bool IsOpen() const;
  bool IsOpenHideGuarded() const;

  uint8_t commonFlagBytes_[kFlags] = {};
  uint8_t localFlagBytes_[kFlags] = {};
  uint32_t tmpValueWords_[kFlags] = {};
  uint8_t readBitBytes_[kScenarios][kBitBytes] = {};
  uint8_t checkpointBitBytes_[kScenarios][kBitBytes] = {};
  VX_MTRandom random_;
};

// The battle key controller of the pad that operates the menus.
GAME_KeyControler* GetActivePlayerPad();
// The battle key controller of the first player the game work records.
GAME_KeyControler* GetFirstPlayerPad();

// The one instance, for code that reads and writes it throughout.
inline GAME_CAdvModeInfo& Story() { return *GAME_CAdvModeInfo::GetInstance(); }
