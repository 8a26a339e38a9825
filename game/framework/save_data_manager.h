// The save-data manager: the live save block that menus, modes and battle code change in
// place, the I/O block that the save worker writes or has just read, the request record
// that the save sequence posts through, and the in-memory replay list. A singleton built
// on first use; main thread only, except that the worker touches the I/O block and the
// replay record while a request is in progress.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"
#include "engine/core/save_util.h"
#include "game/framework/save_block.h"
#include "game/framework/save_checksum.h"

struct VX_DateTime;

class VX_CSaveDataManager {
 public:
  virtual ~VX_CSaveDataManager() = default;
  virtual int IsValid() = 0;
};

// Where a system save file that could not be loaded is kept when the next save replaces it.
constexpr const char* kSaveKeptName = "kssave.dat.bad";
// The system save and its kept copy as a person would type their paths (the game folder's).
constexpr const char* kSaveShownPath = "Save/kssave.dat";
constexpr const char* kSaveKeptShownPath = "Save/kssave.dat.bad";

// Request states and codes.
enum : uint32_t {
  kRequestIdle = 0,
  kRequestPosted = 1,
  kRequestRunning = 2,
  kRequestFailed = 3,
};
enum : uint32_t {
  kRequestWrite = 0,
  kRequestRead = 1,
  kRequestDelete = 2,
  kRequestReplayScan = 3,
  kRequestDeviceSelect = 4,
  kRequestStorageControl = 5,
  kRequestExistsCheck = 6,
  kRequestSignIn = 7,
  kRequestSizeCheck = 8,
  kRequestPrevDataCheck = 9,
  kRequestPrevDataLoad = 10,
};
// Worker results.
enum : uint32_t {
  kSaveResultOk = 0,
  kSaveResultReadFailed = 102,
  kSaveResultWriteFailed = 105,
  kSaveResultAbsent = 109,
  kSaveResultPresent = 110,
  kSaveResultDeleteFailed = 111,
  // A loaded save whose size, version or checksum is wrong.
  kSaveResultBadData = 112,
};

struct CSaveRequest {
  uint32_t state;
  uint32_t code;
  uint32_t kind;  // 0 system save, 1 replay
  int32_t replayIndex;
  uint32_t result;
};

// The three-letter code of a language index 0 to 7 ("jpn", "eng", "chi", "kor", "fre", "ita",
// "ger", "spa"); -1 stands for the saved language; an empty text for any other index.
const char* GAME_GetLanguageCode(int32_t index);

class CSaveDataManager : public VX_CSaveDataManager {
 public:
  static constexpr int kReplayCount = 50;
  static constexpr uint32_t kReplayHeaderSize = 528;

  static CSaveDataManager* GetInstance();
  static CSaveDataBlock* GetSaveData();

  // Checks the I/O block: size, version 7000-7999 and checksum.
  int IsValid() override;

  // Defaults and loading.
  void SetDefaults();
  void ResetAndDefaults();
  void ResetRuntime();
  // Copies the I/O block into the live block and hands its parts to their owners. A block
  // without the tag "Save", the block's size or a version 7000 to 7999, or with a stamped
  // checksum (not 0) that does not hold, is refused (0, logged once): nothing changes, and
  // the file is kept at the next save. A checksum word of 0 (never stamped) is not checked.
  int ApplyLoadedSave();
  // Why the I/O block is not a save that can be loaded; null when it is one.
  const char* LoadedSaveRefusal() const;
  // Marks the system save file as one that could not be loaded: the next system save
  // keeps it beside the new one as kSaveKeptName instead of replacing it.
  void KeepRefusedSave();
  // Stamps the checksum over the live block and copies it into the I/O block.
  void PrepareSystemSave();

  // Options.
  void GetDefaultMaxMin(uint32_t offset, int32_t* def, int32_t* max, int32_t* min) const;
  void SetGameOptionDefaults();
  void SetGame2OptionDefaults();
  void SetSoundOptionDefaults();
  void SetStoryOptionDefaults();
  void SetSystemOptionDefaults();
  void SetNetworkOptionDefaults();
  void ApplyVolumes();
  uint32_t GetField96() const { return live_.GetU32(kSaveLanguage); }
  int IsLanguageAvailable(int index) const;
  int HasLanguageSource() const { return languageSource == 1 || languageSource == 2; }
  void ValidateOptions();
  int GetOption(uint32_t offset) const { return live_.GetI32(offset); }

  // Progress, currency and statistics.
  void CountPlay(uint32_t kind, uint32_t bit);
  int IsPlayCounted() const;
  void GetPlayReward(uint32_t kind, uint32_t* count, uint32_t* currency, uint32_t* experience) const;
  static void GetPlayRates(uint32_t kind, uint32_t* currency, uint32_t* experience);
  void SettlePlayCounts();
  void AddMoney(uint32_t v);
  void SpendMoney(uint32_t v);
  uint32_t GetMoney() const { return live_.GetU32(kSaveMoney); }
  void AddMoneyAndTotal(uint32_t low, uint32_t high, uint32_t money);
  void SetExperience(uint32_t low, uint32_t high);
  uint64_t GetExperience() const { return live_.GetU64(kSaveExperience); }
  int IsProfileRegistered() const { return live_.GetU32(kSaveProfileRegistered) != 0; }
  // The network option's side for online rooms: 0 either, 1 side 0, 2 side 1.
  uint32_t GetNetworkSide() const {
    const uint32_t side = live_.GetU32(kSaveNetworkOption0);
    return side <= 2 ? side : 0;
  }
  void SetProfileRegistered() { live_.SetU32(kSaveProfileRegistered, 1); }
  int GetLevel() const;
  int GetProgressPercent(int n) const;
  // Whether the player's rank counters (progress counters 8 and 9) meet online-rank
  // condition 1 to 4: 1 and 2 counter 8 or 9 at half its goal, 3 and 4 at its goal; a
  // counter without a goal meets none. Any other condition is met.
  int IsRankAllowed(int condition) const;
  void AddAchievementProgress(uint32_t id, uint32_t add, uint32_t goal);
  void SetAchievementProgressMax(uint32_t id, uint32_t value, uint32_t goal);
  uint32_t GetAchievementStat(uint32_t id) const;
  void SetAchievementStat(uint32_t id, uint32_t value);
  void ClearSessionStats();
  void Refresh();
  static void PushFromSave(uint32_t id);

  // Items, tips and unlocks.
  int IsEditionTipOpen(int tip) const;
  int IsEditionTipNew(int i) const;
  int IsTipNew(int i) const;
  int GetOpenTipCount() const;
  void MarkSeen(int i);
  void MarkOld(int i);
  int IsSeen(int i) const;
  int IsOld(int i) const;
  int IsItemLocked(int item) const;
  int IsItemNew(int item) const;
  int IsItemOpen(int item) const;
  int IsCharacterUnlocked(int ignored, int slot, int rosterIndex, int modeFlag) const;
  int IsCharacterUnlocked(int slot, int rosterIndex, int modeFlag) const;
  // The fighter's alternate version. No save field holds it yet: none is unlocked.
  int IsAlternateUnlocked(int /*fighter*/) const { return 0; }
  int IsFlagByteSet(int i) const;
  // Bits of this run's view of the save, not stored. Bit 0: the save was read from disk or
  // has had its first start (cleared by new defaults).
  static constexpr uint32_t kFirstStartDone = 0;
  int TestFlagBit(uint32_t bit) const { return bit < 32 && (flagBits & (1u << bit)) ? 1 : 0; }
  void SetFlagBit(uint32_t bit) { flagBits |= bit < 32 ? 1u << bit : 0u; }
  int HasFlag(uint32_t mask) const { return (live_.GetU32(kSaveFlagWord) & mask) != 0; }
  void SetFlag(uint32_t mask) { live_.SetU32(kSaveFlagWord, live_.GetU32(kSaveFlagWord) | mask); }
  int HasFlag2(uint32_t mask) const { return (live_.GetU32(kSaveFlagWord2) & mask) != 0; }
  void SetFlag2(uint32_t mask) { live_.SetU32(kSaveFlagWord2, live_.GetU32(kSaveFlagWord2) | mask); }
  void SetStoryClearBit(int n);
  int TestKeyBits(int i, uint32_t mask) const;

  // Story slots.
  int32_t GetStorySlotValue(int n) const;
  const char* GetStorySlotName(int n) const;
  // Marks the slot empty (its used word 0); the rest of the slot stays as it was.
  void ClearStorySlot(int n);
  // "dd-MON-'yy" (or "dd-MON-yy " with language source 2) of the slot's date; empty when
  // the slot is empty or out of range.
  void GetStorySlotDate(int n, char* out, uint32_t capacity) const;
  void FormatSaveDate(char* out, uint32_t capacity, const VX_DateTime& date) const;

  // Replays.
  uint8_t* GetReplayList() { return replayHeaders_[0]; }
  uint8_t* GetReplayHeader(int n);
  const char* GetReplayName(int n) const;
  int IsReplayPresent(int n) const;
  int CountReplays() const;
  void SetReplayName(int n, const char* text);
  VX_String64* GetReplayNames() { return replayNames_; }
  void ClearReplayList();

  // Keys and colours.
  void ResetKeyConfig(int player);
  void SetColorDefaults(int i);
  static const uint8_t* GetDefaultColorTable();

  // Abyss record.
  int HasAbyssRecord() const { return live_.GetU32(kSaveAbyssRecord + 8) != 0; }
  void ClearAbyssRecord() { live_.Fill(kSaveAbyssRecord, 0, kSaveAbyssRecordSize); }

  // Requests (the save task turns them into worker jobs). Each answers 0 while another
  // request is under way.
  int RequestWrite(uint32_t kind, int32_t replayIndex);
  int RequestRead(uint32_t kind, int32_t replayIndex);
  int RequestDelete(uint32_t kind, int32_t replayIndex);
  int RequestReplayScan(uint32_t kind, int32_t replayIndex);
  int RequestDeviceSelect(uint32_t kind);
  int RequestStorageControl();
  int RequestExistsCheck();
  int RequestSignIn();
  int RequestSizeCheck(uint32_t kind);
  int RequestPrevDataCheck();
  int RequestPrevDataLoad();
  int IsRequestBusy() const { return request.state != kRequestIdle; }
  uint32_t GetRequestResult() const { return request.result; }
  int TouchGameWork();

  CSaveDataBlock& Live() { return live_; }
  CSaveDataBlock& IoBlock() { return io_; }

  CSaveRequest request{};
  uint32_t sequenceFlag = 0;      // used by the save sequence and the network code
  uint32_t defaultLanguage = 0;   // the UI language picked at start-up
  uint32_t option96Default = 0;   // makes the option at +96 default to 1
  uint32_t languageSource = 0;
  // The checkpoint count of each scenario's script (start-up counts them), the goal of
  // its progress counter.
  uint32_t goals[kSaveProgressCount] = {};
  uint32_t systemOptionsWord = 0;  // cleared whenever the save sequence becomes idle
  uint32_t resetMarker = 0;
  uint32_t startupResult = 0;  // how the start-up load went; the title entry follows it
  uint32_t keepRefusedSave = 0;  // the save file on disk could not be loaded
  // What the last failed request met (the file or folder, why, whether it lasts).
  SaveUtilFailure failure;
  // A save cannot be written (its folders cannot be made or take no files): saving is off.
  uint32_t savingBlocked = 0;
  uint32_t flagBits = 0;

 private:
  CSaveDataManager();
  int Post(uint32_t code, uint32_t kind, int32_t replayIndex);
  // Copies the play record and the story state into the live block.
  void GatherIntoLive();
  // Hands the live block's play record, story state, volumes and keys to their owners.
  void SpreadFromLive();
  int32_t StoryFlag(int n) const;

  CSaveDataBlock live_;
  CSaveDataBlock io_;
  uint32_t replayListWords_[2] = {};
  uint8_t replayHeaders_[kReplayCount][kReplayHeaderSize] = {};
  VX_String64 replayNames_[kReplayCount];
};
