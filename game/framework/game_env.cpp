/*
 * Keeps the table of versioned system settings, fills it from a catalogue file and chooses which
 * record a scene uses. Loading goes in order: RequestCatalogue starts the read, IsCatalogueLoaded
 * is polled until it returns 1, then ParseCatalogue fills the records and frees the file slot. A
 * failed load leaves the records as they were. Selection is separate: SelectForScene picks an
 * index by game mode and passes it through SetOverride, which replaces an index outside the table
 * by the newest version.
 */
#include "game/framework/game_env.h"

#include <cstring>

#include "engine/core/fatal_error.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/filer.h"
#include "engine/core/pac_unpack.h"
#include "engine/core/refusal_log.h"
#include "game/framework/game_work.h"
#include "game/framework/key_value_text.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/training_mode_info.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"

namespace {

// Fighters with their own voice and sound entries in the records.
constexpr int kFirstAddedFighter = 15;

// Maps fighters 15, 16 and 17 to 0, 1 and 2 for the per-fighter arrays; others give -1, which
// callers must test before indexing.
int AddedFighterIndex(int fighter) {
  return fighter >= kFirstAddedFighter && fighter < kFirstAddedFighter + 3 ? fighter - kFirstAddedFighter : -1;
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Consumes the catalogue line by line, with record_ as the current target. Lines before the first
// VERSION go to record 0.
class CatalogueParser {
 public:
  explicit CatalogueParser(GAME_CGameEnv* env) : env_(env), record_(&env->Settings[0]) {}

  void Line(const GAME_CKeyValueLine& l) {
    if (l.Is(0, "SystemVoiceMax")) {
      env_->SystemVoiceMax = l.Number(1);
    } else if (l.Is(0, "VERSION")) {
      int n = l.Number(1);
      if (!InRange(n, 0, GAME_CGameEnv::kRecords - 1)) {
        record_ = nullptr;  // lines up to the next valid VERSION belong to no record
        return;
      }
      record_ = &env_->Settings[n];
      // Starting a version clears its record, so a second VERSION with the same number discards
      // what the first one set.
      record_->Reset();
      if (n > env_->NewestVersion) env_->NewestVersion = n;
    } else if (record_) {
      RecordLine(l, *record_);
    }
  }

 private:
  // A missing token is looked up as an empty code, so a short line never reads past its tokens.
  static int Fighter(const GAME_CKeyValueLine& l, int i) { return GAME_FighterFromCode(i < l.count ? l.tokens[i] : ""); }

  void RecordLine(const GAME_CKeyValueLine& l, GAME_CSystemSettings& s) {
    // Plain one-number settings are matched through this table of member pointers; a new one needs
    // only a row here, plus its default in Reset.
    static const struct {
      const char* key;
      int32_t GAME_CSystemSettings::*field;
    } kWords[] = {
        {"SafeGuardPrimer", &GAME_CSystemSettings::SafeGuardPrimer},
        {"BarrierRecoverEx", &GAME_CSystemSettings::BarrierRecoverEx},
        {"SafeRendaBarrier", &GAME_CSystemSettings::SafeRendaBarrier},
        {"EtcKSVR2Function", &GAME_CSystemSettings::EtcKSVR2Function},
        {"JustGuardFrame", &GAME_CSystemSettings::JustGuardFrame},
        {"GuardCrushDamageRate", &GAME_CSystemSettings::GuardCrushDamageRate},
        {"MultiTextLanguage", &GAME_CSystemSettings::MultiTextLanguage},
        {"VoiceUpdateVR2", &GAME_CSystemSettings::VoiceUpdateVR2},
        {"Tutorial_CoachNum", &GAME_CSystemSettings::Tutorial_CoachNum},
        {"Tutorial_BGMNum", &GAME_CSystemSettings::Tutorial_BGMNum},
    };
    for (const auto& w : kWords)
      if (l.Is(0, w.key)) {
        s.*w.field = l.Number(1);
        return;
      }
    static const char* const kPlayable[4] = {"YSPlayableOnArcade", "RPPlayableOnArcade", "GHPlayableOnArcade",
                                             "TWPlayableOnArcade"};
    static const char* const kPalette[3] = {"PrimalPaletteRP", "PrimalPaletteGH", "PrimalPaletteTW"};
    for (int i = 0; i < 4; ++i)
      if (l.Is(0, kPlayable[i])) {
        s.PlayableOnArcade[i] = l.Number(1);
        return;
      }
    for (int i = 0; i < 3; ++i)
      if (l.Is(0, kPalette[i])) {
        for (int k = 0; k < 3; ++k) s.PrimalPalette[i][k] = l.Number(1 + k);
        return;
      }

    if (l.Is(0, "MaxKnownCharID")) {
      s.MaxKnownCharID = Fighter(l, 1);
    } else if (l.Is(0, "Tutorial_Coach")) {
      int i = l.Number(2);
      if (InRange(i, 0, 29)) s.Tutorial_Coach[i] = Fighter(l, 1);
    } else if (l.Is(0, "Tutorial_Class")) {
      int n = l.Number(1);
      // The number is kept even when out of range, so the sub-class lines that follow are dropped:
      // -1 turns into a huge unsigned value and fails the test against 5.
      s.parserClass = static_cast<uint32_t>(n);
      if (InRange(n, 0, 4)) s.Tutorial_Class[n].count = 0;
    } else if (l.Is(0, "Tutorial_Class_SubClass")) {
      if (s.parserClass >= 5) return;
      GAME_CSystemSettings::TutorialClass& c = s.Tutorial_Class[s.parserClass];
      // A class holds 30 entries; further lines are ignored.
      if (c.count >= 30) return;
      uint8_t* e = c.entries[c.count++];
      // The third value of the line is stored first, ahead of the two fighters, each cut to one
      // byte.
      e[0] = static_cast<uint8_t>(l.Number(3));
      e[1] = static_cast<uint8_t>(Fighter(l, 1));
      e[2] = static_cast<uint8_t>(Fighter(l, 2));
    } else if (l.Is(0, "Challenge_CharInfo")) {
      s.parserChallenge = static_cast<uint32_t>(Fighter(l, 1));
      s.Challenges[s.parserChallenge].count = static_cast<uint32_t>(l.Number(2));
    } else if (l.Is(0, "Challenge_UpdateInfo")) {
      s.parserChallenge = static_cast<uint32_t>(Fighter(l, 1));
      int i = l.Number(2);
      if (InRange(i, 0, 19)) s.Challenges[s.parserChallenge].values[i] = l.Number(3);
    } else if (l.Is(0, "CommonVoiceNum")) {
      int f = AddedFighterIndex(Fighter(l, 1)), i = l.Number(2);
      if (f >= 0 && InRange(i, 0, 2)) s.CommonVoiceNum[f][i] = l.Number(3);
    } else if (l.Is(0, "SpecialVoiceNum")) {
      int f = AddedFighterIndex(Fighter(l, 1));
      if (f >= 0) s.SpecialVoiceNum[f][Fighter(l, 2)] = l.Number(3);
    } else if (l.Is(0, "PersonalSENum")) {
      int f = AddedFighterIndex(Fighter(l, 1));
      if (f >= 0) s.PersonalSENum[f] = l.Number(2);
    }
  }

  GAME_CGameEnv* env_;
  GAME_CSystemSettings* record_;
};

}  // namespace

void GAME_CSystemSettings::Reset() {
  // Zeroing the raw bytes works only while the class holds plain data; a virtual method or a
  // member such as a string would be destroyed by it. It also sets parserClass to 0, so sub-class
  // lines before any Tutorial_Class land in class 0. Fields not set below, such as
  // SpecialVoiceNum, start at 0.
  std::memset(this, 0, sizeof *this);
  Tutorial_CoachNum = 2;
  Tutorial_Coach[0] = 8;
  Tutorial_Coach[1] = 12;
  Tutorial_BGMNum = 3;
  for (Challenge& c : Challenges) c.count = 10;
  MaxKnownCharID = 17;
  for (int32_t& p : PlayableOnArcade) p = 1;
  for (auto& palette : PrimalPalette) {
    palette[0] = 0xFD;
    palette[1] = 0xFE;
    palette[2] = 0xFF;
  }
  SafeGuardPrimer = BarrierRecoverEx = SafeRendaBarrier = EtcKSVR2Function = 1;
  JustGuardFrame = 3;
  GuardCrushDamageRate = 90;
  MultiTextLanguage = 0;
  VoiceUpdateVR2 = 1;
  for (auto& voices : CommonVoiceNum)
    for (int32_t& v : voices) v = 1;
  for (int32_t& n : PersonalSENum) n = 1;
}

GAME_CGameEnv::GAME_CGameEnv() {
  for (GAME_CSystemSettings& s : Settings) s.Reset();
}

GAME_CGameEnv* GAME_GetGameEnv() {
  // Made on first use and not deleted here, so the pointer stays valid for code that runs during
  // exit.
  static GAME_CGameEnv* env = new GAME_CGameEnv;
  return env;
}

GAME_CSystemSettings* GAME_GetCurrentSystemSettings() {
  GAME_CGameEnv* env = GAME_GetGameEnv();
  // Follows the newest version in the catalogue, not the applied or requested index.
  return &env->Settings[env->NewestVersion];
}

int GAME_CGameEnv::GetSpecialVoiceNum(const GAME_CSystemSettings* s, int fighter, int opponent) {
  int f = AddedFighterIndex(fighter);
  // The opponent is checked as well as the fighter, so a pair outside the table counts as 0
  // voices.
  return f >= 0 && InRange(opponent, 0, 18) ? s->SpecialVoiceNum[f][opponent] : 0;
}

int GAME_CGameEnv::GetPersonalSENum(const GAME_CSystemSettings* s, int fighter) {
  int f = AddedFighterIndex(fighter);
  return f >= 0 ? s->PersonalSENum[f] : 0;
}

int GAME_CGameEnv::GetCurrentIndex() const {
  // The saved choice counts from 1; one that names no record falls back to the newest.
  int32_t chosen = CSaveDataManager::GetSaveData()->GetI32(kSaveSettingsChoice);
  // A saved 1 means record 0; a saved 0 gives the newest record.
  return InRange(chosen, 1, kRecords) ? chosen - 1 : NewestVersion;
}

void GAME_CGameEnv::SetOverride(int index) {
  // Indices come from replays and peers too; one that names no record means the newest.
  RequestedIndex = InRange(index, 0, kRecords - 1) ? index : NewestVersion;
  ReloadState = 0;
}

// Sets both indices at once and leaves ReloadState alone, whereas SetOverride changes only the
// requested index and clears that state.
void GAME_CGameEnv::ApplyStartupIndex() { AppliedIndex = RequestedIndex = GetCurrentIndex(); }

void GAME_CGameEnv::SelectForScene() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  int index = GetCurrentIndex();
  if (work.GameMode == kModeTutorial) {
    // Tutorial lessons are pinned to record 0; only free practice follows the saved choice.
    index = GAME_CTutorialProgress::GetInstance()->tutorialClass == GAME_CTutorialProgress::kFreePractice ? GetCurrentIndex() : 0;
  } else if (work.GameMode == kModeReplay) {
    index = ReplaySettingsIndex;
  } else if (work.GameMode == kModeNetwork) {
    const uint32_t step = GAME_GetNetworkModeWork()->stepId;
    if (step == GAME_CNetworkModeWork::kRankMatchBattle || step == GAME_CNetworkModeWork::kRankBattleWait) {
      index = RoomSettingsIndexA;
    } else if (step == GAME_CNetworkModeWork::kPlayerMatchBattle) {
      const GAME_CNetworkSession* session = GAME_GetNetworkSession();
      // Inside a room the room's own settings decide; outside one the separately kept index stands
      // in. Network steps not named here keep the saved choice.
      index = session->IsInRoom() ? session->room.settings.catalogVersion : RoomSettingsIndexB;
    } else if (step == GAME_CNetworkModeWork::kPlayerTrainingWait) {
      index = RoomSettingsIndexB;
    }
  }
  SetOverride(index);
}

void GAME_CGameEnv::ParseCatalogueText(const uint8_t* text, size_t size) {
  // The extra record behind the table holds record 0 as the last parse left it. Record 0 is
  // restored from there and saved back at the end, so its values carry over from one parse to the
  // next, while the other records start from defaults.
  Settings[0] = Settings[kRecords];
  for (int i = 1; i < kRecords; ++i) Settings[i].Reset();
  // With no valid VERSION line this stays 0, and record 0 is the newest.
  NewestVersion = 0;
  CatalogueParser parser(this);
  GAME_ForEachKeyValueLine(text, size, [&](const GAME_CKeyValueLine& line) { parser.Line(line); });
  Settings[kRecords] = Settings[0];
}

int GAME_CGameEnv::RequestCatalogue(VX_CFiler* filer) {
  static constexpr const char* kPath = "data/catalog_env.pac";
  CatalogueSize = filer ? filer->GetFileSize(kPath, 0) : VX_CFiler::kMissingFile;
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // The slot must have its buffer before the request, which reads straight into it.
  if (CatalogueSize == VX_CFiler::kMissingFile || CatalogueSize == 0 || !slots->Store(kCatalogueSlot, CatalogueSize)) {
    VX_LogRefusal(kPath, "cannot be read; the settings keep their defaults");
    // Size 0 marks that nothing is pending, so IsCatalogueLoaded reports done at once instead of
    // waiting for a request that was never made.
    CatalogueSize = 0;
    return 0;
  }
  return VX_FileRequest::Request(VX_FileRequestQueue::Get(), slots->GetBuffer(kCatalogueSlot), kPath, 0, CatalogueSize, 0,
                                 &CatalogueRequest);
}

// Returns 1 when the wait is over, whether or not the load worked; failure shows only as an empty
// slot. Polling should stop at the first 1, since after a good load the size stays set and another
// call would ask about the released request.
int GAME_CGameEnv::IsCatalogueLoaded() {
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  if (CatalogueSize == 0) return 1;
  if (!VX_FileRequest::IsDone(queue, CatalogueRequest)) return 0;
  // The outcome is read before the release, which gives the request up.
  bool loaded = VX_FileRequest::IsLoaded(queue, CatalogueRequest);
  VX_FileRequest::Release(queue, CatalogueRequest);
  if (!loaded) {
    GAME_GetFileSlotTable()->Free(kCatalogueSlot);
    CatalogueSize = 0;
    return 1;
  }
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // Three cases: a pack that opens is replaced by its content, a pack that fails to open is
  // dropped, and a file that is no pack stays as plain text.
  if (GAME_UnpackFileSlot(kCatalogueSlot)) {
    CatalogueSize = slots->GetSize(kCatalogueSlot);
  } else if (GAME_IsPacked(slots->GetBuffer(kCatalogueSlot), slots->GetSize(kCatalogueSlot))) {
    slots->Free(kCatalogueSlot);  // a damaged pack is no text: the records keep their defaults
  }
  return 1;
}

void GAME_CGameEnv::ParseCatalogue() {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // An empty slot skips the parse, which would otherwise reset the records. The slot can be freed
  // right after, since the records keep numbers and no pointers into the text.
  if (const uint8_t* text = slots->GetBuffer(kCatalogueSlot)) ParseCatalogueText(text, slots->GetSize(kCatalogueSlot));
  slots->Free(kCatalogueSlot);
}
