/*
 * Keeps the defaults and ranges of the option words in one table, keyed by byte offset in the save
 * block. GetDefaultMaxMin finds a row and patches the values that depend on the running game; the
 * group resets go through it too, so they write the same defaults that other callers are told.
 * ValidateOptions replaces stored choices that this run cannot offer, and ApplyVolumes hands the
 * stored volumes to the sound code.
 */
#include <initializer_list>

#include "engine/core/fatal_error.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"

namespace {

enum Group { kGame, kGame2, kSound, kStory, kSystem, kNetwork };

// The offset counts bytes from the start of the save block. The limits are signed, as some options
// run from -50 to 50.
struct OptionWord {
  uint32_t offset;
  int32_t def, min, max;
  Group group;
};

// Defaults that depend on the manager or the environment are patched in DefaultMaxMin.
constexpr OptionWord kOptions[] = {
    {20, 2, 0, 5, kGame},         {24, 1, 0, 4, kGame},         {28, 1, 0, 4, kGame},
    {36, 4, 0, 5, kGame},         {40, 4, 0, 5, kGame},         {44, 0, 0, 1, kGame},
    {930068, 5, 0, 31, kGame},    {930088, 1, 0, 1, kGame},     {48, 0, 0, 2, kGame2},
    {52, 0, -50, 50, kGame2},     {56, 0, -50, 50, kGame2},     {60, 0, -50, 50, kGame2},
    {64, 0, -50, 50, kGame2},     {68, 0, -50, 50, kGame2},     {72, 0, 0, 1, kGame2},
    {76, 75, 0, 100, kSound},     {80, 75, 0, 100, kSound},     {84, 75, 0, 100, kSound},
    {88, 0, 0, 7, kSound},        {92, 1, 0, 1, kSound},        {96, 0, 0, 1, kSound},
    {100, 1, 0, 3, kStory},       {104, 1, 0, 2, kStory},       {108, 0, 0, 2, kStory},
    {112, 25, 0, 100, kStory},    {340, 0, 0, 1, kStory},       {930076, 0, 0, 1, kStory},
    {951780, 0, 0, 1, kStory},    {930064, 0, 0, 0, kSystem},   {927820, 1, 0, 1, kSystem},
    {927824, 1, 0, 1, kSystem},   {930060, 1, 0, 1, kSystem},   {930072, 0, 0, 2, kNetwork},
    {930084, 1, 0, 1, kNetwork},
};

const OptionWord* FindOption(uint32_t offset) {
  for (const OptionWord& o : kOptions)
    if (o.offset == offset) return &o;
  return nullptr;
}

}  // namespace

// Any of the output pointers may be null. Mind the order: the parameters take max before min,
// while the table rows list min before max. An unknown offset is a fatal error and writes no
// output.
void CSaveDataManager::GetDefaultMaxMin(uint32_t offset, int32_t* def, int32_t* max, int32_t* min) const {
  const OptionWord* o = FindOption(offset);
  if (!o) {
    VX_FatalError("GetDefaultMaxMin err");
    return;
  }
  int32_t d = o->def, hi = o->max;
  if (offset == kSaveLanguage) d = static_cast<int32_t>(defaultLanguage);
  if (offset == kSaveSoundOption96) d = option96Default ? 1 : 0;
  // The upper limit follows the environment: with NewestVersion 3, the highest choice is 4.
  if (offset == kSaveSettingsChoice) hi = GAME_GetGameEnv()->NewestVersion + 1;
  if (def) *def = d;
  if (max) *max = hi;
  if (min) *min = o->min;
}

namespace {

void SetGroupDefaults(CSaveDataManager* manager, Group group) {
  for (const OptionWord& o : kOptions) {
    if (o.group != group) continue;
    int32_t def = 0;
    manager->GetDefaultMaxMin(o.offset, &def, nullptr, nullptr);
    // A negative default would keep its bits through the cast and read back correctly with GetI32.
    manager->Live().SetU32(o.offset, static_cast<uint32_t>(def));
  }
}

}  // namespace

void CSaveDataManager::SetGameOptionDefaults() { SetGroupDefaults(this, kGame); }
void CSaveDataManager::SetGame2OptionDefaults() { SetGroupDefaults(this, kGame2); }
void CSaveDataManager::SetStoryOptionDefaults() { SetGroupDefaults(this, kStory); }
void CSaveDataManager::SetSystemOptionDefaults() { SetGroupDefaults(this, kSystem); }
void CSaveDataManager::SetNetworkOptionDefaults() { SetGroupDefaults(this, kNetwork); }

// Changing the block alone does not change the sound, so the new volumes are applied at once.
void CSaveDataManager::SetSoundOptionDefaults() {
  SetGroupDefaults(this, kSound);
  ApplyVolumes();
}

const char* GAME_GetLanguageCode(int32_t index) {
  static const char* const kCodes[8] = {"jpn", "eng", "chi", "kor", "fre", "ita", "ger", "spa"};
  // The saved value is range-checked below like any other, so a bad one gives the empty text.
  if (index == -1) index = static_cast<int32_t>(CSaveDataManager::GetInstance()->GetField96());
  return index >= 0 && index < 8 ? kCodes[index] : "";
}

// With language source 1 or 2, indices 0 to 3 can be chosen; without one, only 0.
int CSaveDataManager::IsLanguageAvailable(int index) const {
  if (HasLanguageSource()) return index >= 0 && index <= 3;
  return index == 0;
}

void CSaveDataManager::ValidateOptions() {
  if (!GAME_IsSystemVoiceAvailable(live_.GetI32(kSaveSystemVoice))) live_.SetU32(kSaveSystemVoice, 5);
  int32_t max = 0;
  GetDefaultMaxMin(kSaveSettingsChoice, nullptr, &max, nullptr);
  if (live_.GetI32(kSaveSettingsChoice) > max) live_.SetU32(kSaveSettingsChoice, 0);
  if (!IsLanguageAvailable(live_.GetI32(kSaveLanguage))) {
    // Tries the start-up language first, then 1 if there is a language source, else 0. With source
    // 1, a saved 6 and a start-up language of 5, the result is 1.
    uint32_t language = 0;
    if (IsLanguageAvailable(static_cast<int>(defaultLanguage)))
      language = defaultLanguage;
    else if (HasLanguageSource())
      language = 1;
    live_.SetU32(kSaveLanguage, language);
  }
}

void CSaveDataManager::ApplyVolumes() {
  SetMusicVolume(live_.GetI32(kSaveMusicVolume));
  SetVoiceVolume(live_.GetI32(kSaveVoiceVolume));
  SetEffectVolume(live_.GetI32(kSaveEffectVolume));
}
