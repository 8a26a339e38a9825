/*
 * Ties the rows of the sound and language menu to words of the save data. Opening rebuilds the
 * rows and copies the save words into them; from then on a changed row is written back to its word
 * at once, and the three volumes are also passed to the sound routing. Restoring the defaults goes
 * the other way: the save data changes first and the rows are read again.
 */
#include "Scene/Consumer/cons_SoundLanguageOption.h"

#include "Scene/Consumer/cons_OptionMenuRows.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"

namespace {

using SoundMenu = CSoundLanguageOptionManager;

struct SoundOptionRow {
  const char* label;
  uint32_t offset;  // 0: no save word
};
// Indexed by the menu's row numbers, so the order must follow the enum. Rows before kDefault need
// a real offset, since ReadValues and OnValueChanged use it without testing for 0.
constexpr SoundOptionRow kSoundOptionRows[SoundMenu::kItems] = {
    {"MOSL_BGMVolume", kSaveMusicVolume},     {"MOSL_VoiceVolume", kSaveVoiceVolume},
    {"MOSL_SEVolume", kSaveEffectVolume},     {"MOSL_VoiceLanguage", kSaveVoiceLanguage},
    {"MOSL_TextLanguage", kSaveLanguage},     {"MOSL_OKButton", kSaveSoundOption96},
    {"MOSL_Default", 0},                      {"MOSL_Exit", 0},
};
constexpr int32_t kLanguages = 8;
constexpr uint32_t kSampleKind = 6;

}  // namespace

CSoundLanguageOptionManager::CSoundLanguageOptionManager() {
  MenuWindowLayout::Init(&window);
  // The window holding the focus veils the screens and windows under it.
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kFocusFade);
  Setup("Sound & Language", rows, kItems, OptionRowSource(), &window);
  BuildRows();
  closeDelay = 8;
  priority = kPriority;
}

void CSoundLanguageOptionManager::BuildRows() {
  for (int32_t i = 0; i < kItems; ++i) {
    if (kSoundOptionRows[i].offset)
      SetOptionWordRow(&rows[i], kSoundOptionRows[i].label, kSoundOptionRows[i].offset, i, kItems);
    else
      SetPlainRow(&rows[i], kSoundOptionRows[i].label, i, kItems);
  }
  for (int32_t i : {kMusicVolume, kVoiceVolume, kEffectVolume}) rows[i].SetFlags(CMenuItem::kGauge);
  // The row is hidden but keeps its place, so the row numbers still match the table.
  rows[kOkButton].ClearFlags(CMenuItem::kShown);
  const CSaveDataManager* save = CSaveDataManager::GetInstance();
  CMenuItem& text = rows[kTextLanguage];
  if (save->languageSource == 0) text.ClearFlags(CMenuItem::kShown);
  // Asked again on each opening, as OnOpen calls BuildRows before reading the values.
  for (int32_t k = 0; k < kLanguages; ++k) text.selectable[k] = save->IsLanguageAvailable(k) ? 1 : 0;
}

void CSoundLanguageOptionManager::ReadValues() {
  for (int32_t i = 0; i < kDefault; ++i) rows[i].value = ShownOptionWord(kSoundOptionRows[i].offset);
}

int32_t CSoundLanguageOptionManager::OnOpen() {
  BuildRows();
  ReadValues();
  // Clearing the cooldown lets the first voice step after opening sound at once.
  sampleCooldown = 0;
  return 0;
}

int32_t CSoundLanguageOptionManager::PreUpdate() {
  if (sampleCooldown >= 1) --sampleCooldown;
  return 0;
}

int32_t CSoundLanguageOptionManager::OnValueChanged(int32_t itemIndex) {
  // The default and exit rows have no save word to write.
  if (itemIndex < 0 || itemIndex >= kDefault) return 0;
  const int32_t value = rows[itemIndex].value;
  WriteOptionWord(kSoundOptionRows[itemIndex].offset, value);
  if (itemIndex == kMusicVolume) SetMusicVolume(value);
  if (itemIndex == kEffectVolume) SetEffectVolume(value);
  if (itemIndex == kVoiceVolume) {
    SetVoiceVolume(value);
    // The player hears the new level, without a sample on every step of a held key.
    if (sampleCooldown < 1) {
      // PreUpdate takes one off per call: once a sample sets this to 120, voice steps stay silent
      // until 120 calls have brought it to 0.
      sampleCooldown = kSampleCooldown;
      PlaySoundCue(kSoundOwnerSystem, kSampleKind, kVoiceSample, nullptr, nullptr, 0);
    }
  }
  return 0;
}

int32_t CSoundLanguageOptionManager::Decide() {
  if (cursor == kExit) {
    LeaveOptionMenu(this);
  } else if (cursor == kDefault) {
    CSaveDataManager::GetInstance()->SetSoundOptionDefaults();
    ReadValues();
    DefaultsRestored(this);
  }
  return 0;
}

// The resident texts are loaded only when the main menu builds itself.
int32_t CSoundLanguageOptionManager::OnClose() {
  if (CSaveDataManager::GetInstance()->GetOption(kSaveLanguage) != GetResidentGroup_Johchu()->language)
    RequestMainMenuRestart();
  return 0;
}

CSoundLanguageOptionManager* GetSoundLanguageOptionManager() {
  static CSoundLanguageOptionManager menu;
  return &menu;
}
