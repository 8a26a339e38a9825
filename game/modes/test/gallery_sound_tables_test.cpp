// The sound gallery's tables against the rules and numbers written down for them: music
// file names built from the roster's codes, the hidden and conditional tracks with their
// numbering, voice packs and counts, the voice types offered, the effect counts and the
// common voices listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "game/framework/game_env.h"
#include "game/framework/music_table.h"
#include "game/framework/roster.h"
#include "game/modes/gallery_sound_tables.h"

namespace {

// Checks the sound gallery's lookup functions directly, without a scene or sound device. Expected
// file names are put together from the roster's codes in lower case, so they follow the roster if
// a code changes. Fighter, track and voice type numbers are tried inside their ranges and just
// past them. The voice type test also changes the shared system settings, which it copies first
// and puts back at its end.
std::string RosterFileCode(int fighter) {
  std::string code = kRosterCodes[fighter];
  // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
  // the cast.
  for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

TEST(GallerySoundTables, MusicFilesFollowTheRosterCodes) {
  // The number in the file name cannot be worked out from the track: track 13 is file 15, track 14
  // is file 20 and track 18 is file 16. That is why the cases spell it out.
  struct Case {
    int track;
    std::string file;
  } const cases[] = {
      {0, "01_opening.pac"},
      {12, "14_moriagari.pac"},
      {13, "15_ichigeki.pac"},
      {14, "20_bgm_" + RosterFileCode(0) + ".pac"},
      {15, "17_" + RosterFileCode(2) + "vs" + RosterFileCode(1) + ".pac"},
      {16, "18_" + RosterFileCode(7) + "vs" + RosterFileCode(6) + ".pac"},
      {17, "19_" + RosterFileCode(3) + "vs" + RosterFileCode(0) + ".pac"},
      {18, "16_" + RosterFileCode(0) + "vs" + RosterFileCode(1) + ".pac"},
      {19, "21_bgm_" + RosterFileCode(1) + ".pac"},
      {29, "31_bgm_" + RosterFileCode(11) + ".pac"},  // the gallery scene's own music
      {30, "32_boss" + RosterFileCode(0) + ".pac"},
      {37, "40_dorama.pac"},
      {42, "45_Techno.pac"},
      {46, "50_op_vo_short.pac"},
      {47, "52_" + RosterFileCode(8) + "_vo_short.pac"},
      {48, "53_" + RosterFileCode(8) + "_vo_loop.pac"},
      {49, "54_" + RosterFileCode(2) + "_vo_full.pac"},
      {50, "55_" + RosterFileCode(2) + "_vo_short.pac"},
      {53, "62_" + RosterFileCode(0) + "vs" + RosterFileCode(13) + ".pac"},
      {54, "63_" + RosterFileCode(12) + "vs" + RosterFileCode(2) + ".pac"},
      {55, "64_bgm_" + RosterFileCode(13) + ".pac"},
      {56, "65_bgm_" + RosterFileCode(12) + ".pac"},
      {57, "66_boss" + RosterFileCode(13) + ".pac"},
      {58, "67_bgm_" + RosterFileCode(14) + ".pac"},
      {61, "70_bgm_" + RosterFileCode(17) + ".pac"},
      {66, "75_" + RosterFileCode(15) + "d_appear.pac"},
      {79, "92_bgm_" + RosterFileCode(18) + ".pac"},
      {81, "94_" + RosterFileCode(18) + "vs" + RosterFileCode(9) + ".pac"},
      {82, "95_" + RosterFileCode(12) + "vs" + RosterFileCode(1) + ".pac"},
      {84, "97_soukyu_short.pac"},
  };
  for (const Case& c : cases) EXPECT_EQ(GAME_MusicTable(c.track), c.file) << c.track;
  // Tracks run from 0 to 84, so 85 and -1 are the nearest numbers outside and must give null, not
  // a neighbouring entry.
  EXPECT_EQ(GAME_MusicTable(85), nullptr);
  EXPECT_EQ(GAME_MusicTable(-1), nullptr);
}

TEST(GallerySoundTables, HiddenTracksAreSkippedAndTheListIsNumberedFromZero) {
  // These 27 of the 85 tracks are hidden, which leaves the 58 counted below.
  const std::vector<int> hidden = {32, 33, 34, 35, 36, 37, 39, 40, 41, 42, 46, 48, 49, 62,
                                   63, 64, 65, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78};
  int listed = 0;
  for (int track = 0; track < kMusicTrackCount; ++track) {
    const bool isHidden = std::find(hidden.begin(), hidden.end(), track) != hidden.end();
    EXPECT_EQ(IsGalleryTrackListed(track), !isHidden) << track;
    listed += IsGalleryTrackListed(track) ? 1 : 0;
  }
  EXPECT_EQ(listed, 58) << "every roster fighter is selectable, so 58 to 61 are listed";
  EXPECT_EQ(GalleryTrackPosition(0), 0);
  EXPECT_EQ(GalleryTrackPosition(31), 31);
  // A position is the track number less the hidden tracks before it: 38 - 6 = 32, 43 - 10 = 33 and
  // 84 - 27 = 57. A hidden track has no position and gives -1.
  EXPECT_EQ(GalleryTrackPosition(38), 32) << "32 to 37 hidden";
  EXPECT_EQ(GalleryTrackPosition(43), 33) << "39 to 42 hidden";
  EXPECT_EQ(GalleryTrackPosition(84), 57);
  EXPECT_EQ(GalleryTrackPosition(32), -1);
  // The help key's digits are the file's, but track 50 repeats track 49's.
  EXPECT_EQ(GalleryTrackDigits(0), "01");
  // Track 49 is hidden from the list but still has its digits.
  EXPECT_EQ(GalleryTrackDigits(49), "54");
  EXPECT_EQ(GalleryTrackDigits(50), "54");
  EXPECT_EQ(GalleryTrackDigits(51), "60");
}

TEST(GallerySoundTables, VoicePacksCountsAndTypes) {
  // Types 0 to 2 are A, B and C. From 3 on, a type stands for the opponent numbered type - 3, so
  // type 12 is against fighter 9 and type 21 against fighter 18.
  struct Count {
    int fighter, type, voices;
  } const counts[] = {{0, 0, 107}, {3, 0, 221}, {3, 1, 185}, {11, 2, 110}, {13, 2, 108}, {0, 2, 0},
                      {17, 1, 142}, {18, 12, 14}, {15, 21, 10}, {9, 21, 18}, {10, 0, 99}};
  // Both languages must give the same count.
  for (const Count& c : counts)
    for (int language : {0, 1}) EXPECT_EQ(GalleryVoiceCount(c.fighter, c.type, language), c.voices) << c.fighter;
  // One argument at a time is just past its range: fighter 19, type 22, language 2. Each gives 0
  // voices.
  EXPECT_EQ(GalleryVoiceCount(19, 0, 0), 0);
  EXPECT_EQ(GalleryVoiceCount(0, 22, 0), 0);
  EXPECT_EQ(GalleryVoiceCount(0, 0, 2), 0);

  // For types A to C the file name ends in the type number, while an opponent type ends in the
  // opponent's code.
  EXPECT_EQ(GalleryVoicePack(2, 0), "vbtl_" + RosterFileCode(2) + "_0.pac");
  EXPECT_EQ(GalleryVoicePack(2, 1), "vbtl_" + RosterFileCode(2) + "_1.pac");
  EXPECT_EQ(GalleryVoicePack(11, 2), "vbtl_" + RosterFileCode(11) + "_2.pac");
  EXPECT_EQ(GalleryVoicePack(0, 2), "") << "only fighters 11 and 13 have a third pack";
  EXPECT_EQ(GalleryVoicePack(0, 4), "vbtl_" + RosterFileCode(0) + "_" + RosterFileCode(1) + ".pac") << "type 4: against fighter 1";
  EXPECT_EQ(GalleryVoicePack(0, 3), "") << "no voices against fighter 0";

  // Fighter 0: A and B, no C, nothing against itself, voices against fighter 1.
  const bool offered0[] = {true, true, false, false, true};
  for (int type = 0; type < 5; ++type) EXPECT_EQ(IsGalleryVoiceTypeOffered(0, type), offered0[type]) << type;
  EXPECT_TRUE(IsGalleryVoiceTypeOffered(13, 2));
  EXPECT_FALSE(IsGalleryVoiceTypeOffered(0, 22));

  // Fighters 15 to 17 follow the environment, except fighter 15's last type.
  GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  // A full copy, written back at the end of the test. The checks in between are EXPECT ones, which
  // carry on after a failure, so the restoring line is still reached; a fatal check would skip it.
  const GAME_CSystemSettings kept = *settings;
  for (auto& row : settings->SpecialVoiceNum)
    for (int32_t& entry : row) entry = 0;
  // Rows count from fighter 15, so row 1 is fighter 16. Column 4 is the opponent and belongs to
  // type 4 + 3 = 7.
  settings->SpecialVoiceNum[1][4] = 3;  // fighter 16 against fighter 4
  EXPECT_FALSE(IsGalleryVoiceTypeOffered(15, 4)) << "the table's 22 voices do not count";
  EXPECT_TRUE(IsGalleryVoiceTypeOffered(15, 21)) << "the pack table decides";
  EXPECT_TRUE(IsGalleryVoiceTypeOffered(16, 7));
  // Type 6 is opponent 3, whose entry is still 0. Type 1 is no opponent type and is offered
  // although that row has no entry for it.
  EXPECT_FALSE(IsGalleryVoiceTypeOffered(16, 6));
  EXPECT_TRUE(IsGalleryVoiceTypeOffered(16, 1));

  const int effects[] = {12, 4, 13, 18, 5, 13, 4, 12, 13, 11, 6, 12, 13, 14, 12};
  for (int f = 0; f < 15; ++f) EXPECT_EQ(GalleryFighterEffectCount(f), effects[f]) << f;
  // Indexed from fighter 15 as well: entry 0 is fighter 15 and entry 2 is fighter 17.
  settings->PersonalSENum[0] = 0;
  settings->PersonalSENum[2] = 9;
  EXPECT_EQ(GalleryFighterEffectCount(15), 0) << "the environment, not the table's 15";
  EXPECT_EQ(GalleryFighterEffectCount(17), 9);
  EXPECT_EQ(GalleryFighterEffectCount(18), 12);
  *settings = kept;

  EXPECT_EQ(GalleryVoiceTypeKey(0), "GS_Type_A");
  EXPECT_EQ(GalleryVoiceTypeKey(2), "GS_Type_C");
  // Opponent types take their key from the name table at type - 3, so 3 reads entry 0 and 21 reads
  // entry 18.
  EXPECT_EQ(GalleryVoiceTypeKey(3), std::string("GS_VS_") + GAME_FighterNameTable[0]);
  EXPECT_EQ(GalleryVoiceTypeKey(21), std::string("GS_VS_") + GAME_FighterNameTable[18]);
}

TEST(GallerySoundTables, CommonVoicesLeaveOutTheUnlistedOnes) {
  int32_t voices[128];
  // The 110 voices less the four left out make 106, and the room of 128 does not limit the list.
  // The count is checked fatally because the array starts uninitialised and the entries are read
  // next.
  const int32_t n = ListGalleryCommonVoices(110, voices, 128);
  // 95, 96, 101 and 102 never; 92 to 94 and 98 to 100 while fighters 15 to 17 are
  // unlocked, which every roster fighter is.
  ASSERT_EQ(n, 106);
  // Up to 94 a voice sits at its own number. Leaving out 95 and 96 moves 97 to index 95 and 100 to
  // index 98; leaving out 101 and 102 puts 103 at index 99.
  EXPECT_EQ(voices[94], 94);
  EXPECT_EQ(voices[95], 97);
  EXPECT_EQ(voices[98], 100);
  EXPECT_EQ(voices[99], 103);
  EXPECT_EQ(ListGalleryCommonVoices(110, voices, 10), 10) << "never past the room given";
  // With 3 voices none of the left-out numbers is reached, so all 3 are listed.
  EXPECT_EQ(ListGalleryCommonVoices(3, voices, 128), 3);
}

}  // namespace
