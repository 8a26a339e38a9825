/*
 * Answers what the sound page may offer, from fixed tables and, where a fighter can be locked or
 * has its own settings, from live game queries. An index outside its range gives 0, -1, false or
 * an empty string, except in GalleryTrackDigits, which passes its track straight on. The voice
 * functions build on each other: a versus pack has a name where its count is nonzero, and a type
 * is offered where it has a name, save for the versus types that the game environment decides.
 * Nothing is cached, so an answer can change once a fighter is unlocked.
 */
#include "game/modes/gallery_sound_tables.h"

#include <algorithm>
#include <cctype>

#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/music_table.h"
#include "game/framework/roster.h"

namespace {

// Numbers skipped inside the run stay listed, such as 38, 43 to 45 and 47.
constexpr int32_t kGalleryHiddenTracks[] = {32, 33, 34, 35, 36, 37, 39, 40, 41, 42, 46, 48, 49, 62,
                                     63, 64, 65, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78};
constexpr int32_t kFirstAddedGalleryTrack = 58, kLastAddedGalleryTrack = 61, kFirstAddedGalleryFighter = 14;
// Track 50's display name repeats track 49's digits.
constexpr int32_t kSecondVocalGalleryTrack = 50;

// Voices by fighter and type; the Japanese and English tables are the same.
constexpr uint8_t kGalleryVoiceCounts[kRosterSize][kGalleryVoiceTypes] = {
    {107, 107, 0, 0, 24, 22, 16, 2, 8, 0, 0, 0, 0, 14, 5, 0, 22, 2, 0, 2, 17, 0},
    {111, 110, 0, 20, 0, 20, 2, 0, 2, 0, 0, 2, 0, 2, 0, 16, 2, 2, 3, 0, 0, 0},
    {110, 110, 0, 16, 20, 0, 2, 2, 5, 7, 0, 0, 5, 2, 2, 15, 2, 0, 15, 0, 0, 0},
    {221, 185, 0, 20, 2, 2, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 13, 2, 0, 16, 0, 0},
    {136, 136, 0, 2, 0, 2, 0, 0, 0, 13, 26, 2, 0, 2, 2, 0, 0, 0, 0, 0, 2, 0},
    {106, 107, 0, 11, 2, 11, 0, 0, 0, 9, 11, 0, 0, 2, 0, 0, 1, 0, 10, 0, 0, 6},
    {108, 108, 0, 4, 0, 10, 4, 13, 16, 1, 15, 10, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0},
    {108, 108, 0, 2, 0, 2, 0, 2, 5, 5, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0},
    {130, 129, 0, 0, 6, 0, 0, 2, 2, 8, 0, 0, 6, 2, 0, 0, 0, 0, 0, 0, 6, 0},
    {107, 107, 0, 2, 2, 5, 0, 0, 0, 2, 0, 10, 0, 0, 0, 4, 0, 0, 5, 0, 0, 18},
    {99, 99, 0, 11, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 5, 0, 6, 2, 0, 9, 0, 0},
    {128, 129, 110, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 2, 0, 0, 0, 0},
    {108, 103, 0, 2, 14, 14, 0, 0, 2, 0, 0, 0, 12, 0, 0, 0, 2, 0, 15, 0, 0, 0},
    {118, 113, 108, 5, 3, 3, 3, 0, 0, 2, 0, 0, 0, 5, 2, 2, 0, 2, 3, 19, 2, 11},
    {125, 122, 0, 4, 4, 0, 4, 0, 0, 0, 0, 0, 0, 4, 2, 0, 6, 0, 0, 0, 0, 0},
    {113, 113, 0, 1, 22, 23, 1, 1, 21, 1, 1, 1, 1, 1, 1, 21, 21, 1, 1, 1, 1, 10},
    {107, 107, 0, 4, 1, 1, 23, 1, 1, 1, 1, 1, 1, 22, 1, 1, 22, 1, 1, 1, 1, 0},
    {141, 142, 0, 21, 1, 1, 1, 1, 1, 1, 1, 20, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
    {120, 120, 0, 2, 0, 2, 0, 0, 7, 0, 0, 2, 14, 2, 4, 2, 13, 2, 7, 2, 0, 0},
};
constexpr uint8_t kGalleryEffectCounts[kRosterSize] = {12, 4, 13, 18, 5, 13, 4, 12, 13, 11, 6, 12, 13, 14, 12, 15, 5, 26, 12};
constexpr int32_t kFirstEnvSoundFighter = 15, kLastEnvSoundFighter = 17;
// Fighters with a third battle-voice pack.
constexpr int32_t kThirdVoicePackFighters[] = {11, 13};
// Common voices never offered, and those offered while fighter 15, 16 or 17 is unlocked.
constexpr int32_t kNeverListedCommonVoices[] = {95, 96, 101, 102};
// Row f belongs to fighter 15 + f, so row 1 ties voices 93 and 99 to fighter 16.
constexpr int32_t kAddedFighterCommonVoices[3][2] = {{92, 98}, {93, 99}, {94, 100}};

// Guards the tables indexed by fighter, by opponent and by interview, which share the roster's
// numbering.
bool IsSoundRosterIndex(int32_t fighter) { return fighter >= 0 && fighter < kRosterSize; }

// Does no range check of its own: callers test the index first, or derive it from a checked voice
// type.
std::string LowerSoundCode(int32_t fighter) {
  std::string code = kRosterCodes[fighter];
  // The cast matters because tolower is undefined for a negative char.
  for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

}  // namespace

bool IsGalleryTrackListed(int32_t track) {
  if (track < 0 || track >= kMusicTrackCount) return false;
  if (std::find(std::begin(kGalleryHiddenTracks), std::end(kGalleryHiddenTracks), track) != std::end(kGalleryHiddenTracks)) return false;
  // The track's offset in the run is the fighter's offset from 14, so track 60 asks about fighter
  // 16.
  if (track >= kFirstAddedGalleryTrack && track <= kLastAddedGalleryTrack)
    return GAME_IsCharacterSelectable(kFirstAddedGalleryFighter + track - kFirstAddedGalleryTrack) != 0;
  return true;
}

// Counts the listed tracks before this one. Tracks 32 to 37 are hidden, so track 38 gets position
// 32. Positions past track 58 shift as the added fighters become selectable, so a position must
// not be stored in place of a track number.
int32_t GalleryTrackPosition(int32_t track) {
  if (!IsGalleryTrackListed(track)) return -1;
  int32_t position = 0;
  for (int32_t t = 0; t < track; ++t) position += IsGalleryTrackListed(t) ? 1 : 0;
  return position;
}

std::string GalleryTrackDigits(int32_t track) {
  const char* name = GAME_MusicTable(track == kSecondVocalGalleryTrack ? track - 1 : track);
  // Takes exactly two characters, so a name that is not null must have at least two.
  return name ? std::string(name, 2) : std::string();
}

// The language is only range-checked, since one table serves both. Types from 3 on are versus
// types: for fighter 0, type 4 is opponent 1 and gives 24.
int32_t GalleryVoiceCount(int32_t fighter, int32_t type, int32_t language) {
  if (!IsSoundRosterIndex(fighter) || type < 0 || type >= kGalleryVoiceTypes || language < 0 || language > 1) return 0;
  return kGalleryVoiceCounts[fighter][type];
}

std::string GalleryVoicePack(int32_t fighter, int32_t type) {
  if (!IsSoundRosterIndex(fighter) || type < 0 || type >= kGalleryVoiceTypes) return {};
  const std::string head = "vbtl_" + LowerSoundCode(fighter) + "_";
  if (type < 2) return head + char('0' + type) + ".pac";
  // This list and column 2 of the count table must agree: fighters 11 and 13 are the ones with a
  // nonzero count there (110 and 108).
  if (type == 2) {
    const bool has = std::find(std::begin(kThirdVoicePackFighters), std::end(kThirdVoicePackFighters), fighter) !=
                     std::end(kThirdVoicePackFighters);
    return has ? head + "2.pac" : std::string();
  }
  // A versus pack exists where the fighter has voices against that opponent.
  return kGalleryVoiceCounts[fighter][type] ? head + LowerSoundCode(type - kGalleryFirstVersusType) + ".pac" : std::string();
}

bool IsGalleryVoiceTypeOffered(int32_t fighter, int32_t type) {
  if (!IsSoundRosterIndex(fighter) || type < 0 || type >= kGalleryVoiceTypes) return false;
  if (type < 2) return true;
  if (type == 2) return !GalleryVoicePack(fighter, type).empty();
  const bool envFighter = fighter >= kFirstEnvSoundFighter && fighter <= kLastEnvSoundFighter;
  // For fighters 15 to 17 the environment decides the versus types, because their table rows hold
  // nonzero counts for nearly every opponent and a pack name alone would offer them. Fighter 15
  // against opponent 18 (type 21, 10 voices) still goes by the table.
  if (envFighter && !(fighter == kFirstEnvSoundFighter && type == kGalleryVoiceTypes - 1))
    return GAME_CGameEnv::GetSpecialVoiceNum(GAME_GetCurrentSystemSettings(), fighter, type - kGalleryFirstVersusType) != 0;
  return !GalleryVoicePack(fighter, type).empty();
}

// Type 1 gives "GS_Type_B" and type 5 names opponent 2. A negative type fails both tests and gives
// an empty key.
std::string GalleryVoiceTypeKey(int32_t type) {
  if (type >= 0 && type < kGalleryFirstVersusType) return std::string("GS_Type_") + char('A' + type);
  const int32_t opponent = type - kGalleryFirstVersusType;
  return IsSoundRosterIndex(opponent) ? std::string("GS_VS_") + GAME_FighterNameTable[opponent] : std::string();
}

int32_t GalleryFighterEffectCount(int32_t fighter) {
  if (!IsSoundRosterIndex(fighter)) return 0;
  // For these three the environment's count takes the place of their table entries.
  if (fighter >= kFirstEnvSoundFighter && fighter <= kLastEnvSoundFighter)
    return GAME_CGameEnv::GetPersonalSENum(GAME_GetCurrentSystemSettings(), fighter);
  return kGalleryEffectCounts[fighter];
}

std::string GalleryInterviewPack(int32_t index) {
  return IsSoundRosterIndex(index) ? "cv_" + LowerSoundCode(index) + ".pac" : std::string();
}

std::string GalleryInterviewNameKey(int32_t index) {
  return IsSoundRosterIndex(index) ? std::string("GS_") + GAME_FighterNameTable[index] : std::string();
}

// Compacts the offered voices to the front of the array, so an index there is not a voice number.
// With 103 sounds, enough capacity and fighters 15 to 17 all locked, ten voices drop out, 93 are
// written and voice 97 lands at index 92.
int32_t ListGalleryCommonVoices(uint32_t count, int32_t* voices, int32_t capacity) {
  int32_t n = 0;
  for (int32_t v = 0; v < int32_t(count) && n < capacity; ++v) {
    if (std::find(std::begin(kNeverListedCommonVoices), std::end(kNeverListedCommonVoices), v) != std::end(kNeverListedCommonVoices))
      continue;
    bool listed = true;
    // A voice found in no row stays listed. This asks whether the fighter is unlocked, while the
    // track list asks whether it is selectable.
    for (int32_t f = 0; f < 3; ++f)
      for (int32_t added : kAddedFighterCommonVoices[f])
        if (v == added) listed = GAME_IsCharacterUnlocked(kFirstEnvSoundFighter + f) != 0;
    if (listed) voices[n++] = v;
  }
  return n;
}
