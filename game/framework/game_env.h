// The game environment: rules that differ between versions of the game and data of the
// fighters added in updates, read at start-up from the environment catalogue into ten
// numbered settings records, plus the network tuning values of the title-storage block.
// Both texts are outside data: every index they carry is checked before it is stored.
#pragma once
#include <cstddef>
#include <cstdint>

class VX_CFiler;

struct GAME_CSystemSettings {
  struct TutorialClass {
    uint32_t count;
    uint8_t entries[30][3];  // value, fighter A, fighter B
    uint8_t pad[2];
  };
  struct Challenge {
    uint32_t count;
    int32_t values[20];
  };

  // Every field at its default.
  void Reset();

  uint32_t parserClass;
  TutorialClass Tutorial_Class[5];
  int32_t Tutorial_CoachNum;
  int32_t Tutorial_Coach[30];
  int32_t Tutorial_BGMNum;
  uint32_t parserChallenge;
  Challenge Challenges[19];
  uint32_t reserved[147];
  int32_t MaxKnownCharID;
  int32_t PlayableOnArcade[4];  // fighters 14 to 17
  int32_t PrimalPalette[3][3];  // fighters 15 to 17
  int32_t SafeGuardPrimer;
  int32_t BarrierRecoverEx;
  int32_t SafeRendaBarrier;
  int32_t EtcKSVR2Function;
  int32_t JustGuardFrame;
  int32_t GuardCrushDamageRate;
  int32_t MultiTextLanguage;
  int32_t VoiceUpdateVR2;
  int32_t CommonVoiceNum[3][3];           // fighters 15 to 17
  int32_t SpecialVoiceNum[3][19];         // fighters 15 to 17 against each fighter
  int32_t PersonalSENum[3];               // fighters 15 to 17
};
static_assert(sizeof(GAME_CSystemSettings) == 791 * 4);

class GAME_CGameEnv {
 public:
  static constexpr int kRecords = 10;
  static constexpr const char* kCatalogueName = "catalog_env.pac";

  GAME_CGameEnv();

  // Accessors on a settings record (in practice the current one).
  static int GetMaxCharacter(const GAME_CSystemSettings* s) { return s->MaxKnownCharID; }
  static int GetSafeGuardPrimer(const GAME_CSystemSettings* s) { return s->SafeGuardPrimer; }
  static int GetBarrierRecoverEx(const GAME_CSystemSettings* s) { return s->BarrierRecoverEx; }
  static int GetSafeRendaBarrier(const GAME_CSystemSettings* s) { return s->SafeRendaBarrier; }
  static int GetEtcFunction(const GAME_CSystemSettings* s) { return s->EtcKSVR2Function; }
  static int GetJustGuardFrame(const GAME_CSystemSettings* s) { return s->JustGuardFrame; }
  static int GetGuardCrushDamageRate(const GAME_CSystemSettings* s) { return s->GuardCrushDamageRate; }
  static int GetSpecialVoiceNum(const GAME_CSystemSettings* s, int fighter, int opponent);
  static int GetPersonalSENum(const GAME_CSystemSettings* s, int fighter);

  int GetDefaultIndex() const { return NewestVersion; }
  int GetCurrentIndex() const;
  int GetSettingsIndex() const { return AppliedIndex; }
  int GetSystemVoiceMax() const { return SystemVoiceMax; }
  void SetOverride(int index);
  // Steps the reload SetOverride asked for; non-zero until it has loaded.
  int IsSwitching() { return UpdateReload() ? 1 : 0; }
  void SetForceReload() { ForceReload = 1; }
  void SelectForScene();

  // Sizes "data/catalog_env.pac" through the filer, stores a buffer in preloaded slot 10
  // and queues its read; answers 0 when the file is missing or no request is free.
  int RequestCatalogue(VX_CFiler* filer);
  // 0 until the read has ended; then unpacks the slot when it holds a compressed pack
  // and answers 1 (a failed read leaves the slot empty and the records at their defaults).
  int IsCatalogueLoaded();
  // Parses slot 10 into the records and frees the slot.
  void ParseCatalogue();
  // The version packs the start-up has just loaded serve the settings chosen now: they
  // count as applied, so a first scene that keeps this choice loads none of them again.
  void ApplyStartupIndex();
  // Parses a catalogue text (already unpacked) into the records.
  void ParseCatalogueText(const uint8_t* text, size_t size);
  // One step of the reload machine; answers true while a reload is under way.
  bool UpdateReload();

  enum : uint32_t { kReloadCheck = 0, kReloadLoading = 1, kReloadIdle = 2, kReloadErrorWait = 3, kReloadAgain = 4 };

  GAME_CSystemSettings Settings[kRecords + 1];  // the last is record 0 as read
  static constexpr uint32_t kCatalogueSlot = 10;
  uint32_t CatalogueRequest = 0;
  uint32_t CatalogueSize = 0;
  int32_t NewestVersion = 0;
  int32_t AppliedIndex = 0;
  int32_t PreviousIndex = 0;
  int32_t SystemVoiceMax = 20;
  int32_t RequestedIndex = 0;
  uint32_t ReloadState = kReloadIdle;
  uint32_t ForceReload = 0;
  // Particle pack, particle images, system-voice pack; 0xFFFFFFFF when not requested.
  uint32_t ReloadRequests[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  int32_t RoomSettingsIndexA = 0;
  int32_t RoomSettingsIndexB = 0;
  int32_t ReplaySettingsIndex = 0;

 private:
  bool IsReloadNeeded() const;
  void DropVersionData();
  void RequestVersionPacks();
  void FinishReload(bool loaded);
};

// Loads the menu particle sets; non-zero while loading goes on. No menu particles exist
// yet: answers 0.
inline int LoadMenuParticles() { return 0; }

GAME_CGameEnv* GAME_GetGameEnv();
GAME_CSystemSettings* GAME_GetCurrentSystemSettings();

// The title-storage block: a delivered file and the network tuning values parsed from it.
class GAME_CEnvPac {
 public:
  static constexpr uint32_t kCapacity = 65536;

  // Empty at its defaults; only a later Reset (a delivery dropped) asks for a reload.
  GAME_CEnvPac() { Clear(); }

  // Validates the first size bytes of the buffer and parses them; answers Loaded.
  int Accept(uint32_t size);
  void Reset();
  void SetNetDefaults();
  // The data and size of a named entry of the delivered pack; null and 0 when absent.
  const uint8_t* Find(const char* name, uint32_t* size) const;
  static uint32_t GetCapacity() { return kCapacity; }
  int IsLoaded() const { return Loaded; }
  uint8_t* GetBuffer() { return buffer_; }

  int32_t GetSystemVoicePublicity() const { return SystemVoicePublicity; }
  int32_t GetNetPSRNearBase() const { return NetPSRNear_Base; }
  int32_t GetNetPSRQuickStart() const { return NetPSRQuick_Start; }
  int32_t GetNetPSRQuickAdd() const { return NetPSRQuick_Add; }
  int32_t GetValue0() const { return NetNextEventTime_Min; }
  int32_t GetValue1() const { return NetNextEventTime_Max; }
  int32_t GetValue2() const { return NetPhaseUpCount_Min; }
  int32_t GetValue3() const { return NetPhaseUpCount_Max; }

  // Set by Reset, which the constructor runs.
  uint32_t Loaded;
  uint32_t Parsed;
  uint32_t ChecksumOk;
  int32_t PublicityVersion;
  int32_t SystemVoicePublicity;
  int32_t MaxCatalogVersionInTMS;
  int32_t NetPSRNear_Base;
  int32_t NetPSRQuick_Start;
  int32_t NetPSRQuick_Add;
  int32_t NetNextEventTime_Min;
  int32_t NetNextEventTime_Max;
  int32_t NetPhaseUpCount_Min;
  int32_t NetPhaseUpCount_Max;
  int32_t NetReserve07;
  int32_t NetReserve08;

 private:
  void Parse();
  void Clear();
  // Where the pack starts inside the delivered block, and its size.
  uint32_t packOffset_ = 0;
  uint32_t packSize_ = 0;
  uint8_t buffer_[kCapacity];
};

GAME_CEnvPac* GAME_GetTextTable();

