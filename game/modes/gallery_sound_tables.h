// The sound gallery's constant tables: which music tracks are listed and how they are
// numbered, the voice packs and voice counts of each fighter and voice type, the fighters'
// sound-effect counts, the interview packs and the common voices offered. The sound task
// steps its rows over these and its players build pack names from them.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kGalleryVoiceTypes = 22;
constexpr int32_t kGalleryFirstVersusType = 3;
constexpr int32_t kGalleryInterviewCount = 19;

// A track the music row stops on: never a hidden one; tracks 58 to 61 only while fighters
// 14 to 17 are selectable.
bool IsGalleryTrackListed(int32_t track);
// The track's position among the listed tracks (the row's "%02d"); -1 when not listed.
int32_t GalleryTrackPosition(int32_t track);
// The two digits of the track's display name (the help key "GS_BGM" + digits).
std::string GalleryTrackDigits(int32_t track);

// Voices row 5 offers for (fighter, type, language 0 Japanese or 1 English); 0 outside.
int32_t GalleryVoiceCount(int32_t fighter, int32_t type, int32_t language);
// "vbtl_<code>_<n or opponent>.pac", or empty where the fighter has no such pack.
std::string GalleryVoicePack(int32_t fighter, int32_t type);
bool IsGalleryVoiceTypeOffered(int32_t fighter, int32_t type);
// "GS_Type_A".."GS_Type_C" for types 0 to 2, "GS_VS_" + the opponent's name after them.
std::string GalleryVoiceTypeKey(int32_t type);
// The fighter's sound effects (fighters 15 to 17 from the environment settings).
int32_t GalleryFighterEffectCount(int32_t fighter);

// "cv_<code>.pac" and the name key "GS_<NAME>" of interview `index`.
std::string GalleryInterviewPack(int32_t index);
std::string GalleryInterviewNameKey(int32_t index);

// The listed voices of a common-voice bank of `count` sounds, in bank order; answers how
// many were written (at most `capacity`).
int32_t ListGalleryCommonVoices(uint32_t count, int32_t* voices, int32_t capacity);
