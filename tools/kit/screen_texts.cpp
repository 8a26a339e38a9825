/*
 * Builds one flat list of text keys and the English words shown for them. Each helper appends its
 * own group to the list it is handed, and ScreenTexts calls them in turn and adds a few single
 * entries. Many keys are put together from a prefix and a row number, track number, grade or
 * fighter code, so the spelling and padding of those parts matter as much as the words. Music
 * titles are derived from the pack names in the shared track table, which keeps the gallery and
 * the music rows in agreement.
 */
#include "tools/kit/screen_texts.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/music_table.h"
#include "tools/kit/boot_packs.h"

namespace kit {

namespace {

// Widens byte by byte, so the text must be ASCII; a UTF-8 character of several bytes would come
// out as several wrong characters.
std::u16string Words(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Pads to at least two digits, as the numbered keys need: 3 gives "03" and 16 gives "16".
std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
  return text;
}

// A music pack's name as a title a person reads: its number, then the fighters' theme, match
// or boss its name codes ("20_bgm_dv.pac" "20 Theme of DV", "16_dvvskd.pac" "16 DV vs KD",
// "32_bossdv.pac" "32 Boss DV"), or its words ("03_characterselect.pac" "03 Character select").
std::string MusicTitle(const std::string& pack) {
  const std::string stem = pack.substr(0, pack.find('.'));
  const size_t gap = stem.find('_');
  // Without an underscore the whole stem is the number and the name is empty. The test for npos is
  // needed because npos + 1 wraps to 0 and would return the whole stem as the name.
  const std::string number = stem.substr(0, gap), name = gap == std::string::npos ? "" : stem.substr(gap + 1);
  // The three coded forms are all exactly six characters long. The length is tested first because
  // substr throws when its start lies past the end, as it would for a one-letter name. "vsinfo"
  // also has six characters but matches none of the forms, so it goes on to the word table.
  if (name.size() == 6 && name.substr(0, 4) == "bgm_") return number + " Theme of " + Upper(name.substr(4));
  if (name.size() == 6 && name.substr(2, 2) == "vs") return number + " " + Upper(name.substr(0, 2)) + " vs " + Upper(name.substr(4));
  if (name.size() == 6 && name.substr(0, 4) == "boss") return number + " Boss " + Upper(name.substr(4));
  // Compared with whole words between underscores, so "vo" is replaced only when it stands alone
  // and not inside a longer word.
  static constexpr std::pair<const char*, const char*> kWords[] = {{"characterselect", "character select"},
                                                                   {"vsinfo", "versus"},
                                                                   {"gameover", "game over"},
                                                                   {"mainmenu", "main menu"},
                                                                   {"staffroll", "staff roll"},
                                                                   {"vo", "voice"}};
  std::string words;
  size_t from = 0;
  while (from <= name.size()) {
    // When no underscore is left, find returns npos and min turns it into the end of the name. The
    // last word is then taken, and from becomes size + 1, which ends the loop. For "ending_a" the
    // words are cut at 0 to 6 and 7 to 8.
    const size_t end = std::min(name.find('_', from), name.size());
    std::string word = name.substr(from, end - from);
    for (const auto& [code, spelled] : kWords)
      if (word == code) word = spelled;
    // Single letters and numbers name a part: "ending_a" reads "ending A".
    if (word.size() == 1) word = Upper(word);
    words += (words.empty() ? "" : " ") + word;
    from = end + 1;
  }
  // Only the first letter of the whole title is raised, so "ending A" becomes "Ending A". An empty
  // name leaves no letter to raise.
  if (!words.empty()) words[0] = Upper(words.substr(0, 1))[0];
  return number + " " + words;
}

void OptionHubTexts(LocalizeEntries& texts) {
  texts.insert(texts.end(), {{"MOP_SystemOptionT", u"Saving and the save data."},
                             {"MOP_GameOptionT", u"Computer strength, rounds and time."},
                             {"MOP_ScreenSettingT", u"Picture size, window and gauges."},
                             {"MOP_SoundAndLanguageT", u"Volumes and languages."},
                             {"MOP_NetworkOptionT", u"Settings for online play."},
                             {"MOP_KeyConfigT", u"Choose the keys and buttons."},
                             {"MOP_RankingT", u"See the best scores."},
                             {"MOP_ExitT", u"Back to the main menu."}});
}

// The sound page of the gallery: its rows, their values, help and control lines.
void GallerySoundTexts(LocalizeEntries& texts) {
  // kRows and kTips run in parallel: entry n of both describes row n, and n also numbers the help
  // and control keys. A new row needs an entry at the same place in each table and a higher loop
  // limit.
  static const char* const kRows[][2] = {
      {"GS_BGM_Num", "Music"},           {"GS_Repeat", "Repeat"},          {"GS_Character", "Fighter"},
      {"GS_VoiceLanguage", "Voice"},     {"GS_VoiceType", "Voice kind"},   {"GS_VoiceNum", "Voice no."},
      {"GS_PrivateSENum", "Fighter sound"}, {"GS_CommonSENum", "Sound"},   {"GS_CommonVoiceNum", "Call"},
      {"GS_SECRETVOICE", "Interview"}};
  static const char* const kTips[] = {"Pick a piece of music.",       "Play the music once or again and again.",
                                      "Pick whose voices to hear.",  "Pick the language of the voices.",
                                      "Pick the kind of voice.",     "Pick a voice to hear.",
                                      "Pick a sound of the fighter.", "Pick a sound of the battles.",
                                      "Pick a call of the announcer.", "Pick an interview to hear."};
  for (int row = 0; row < 10; ++row) {
    texts.push_back({kRows[row][0], Words(kRows[row][1])});
    texts.push_back({"GS_TextTips" + TwoDigits(row), Words(kTips[row])});
    // Row 0 differs from the others only in naming what left and right change.
    const char16_t* control = row == 0 ? u"^mUpDown; Select  ^mLeftRight; Music  ^mOK; Play  ^mNG; Back"
                                       : u"^mUpDown; Select  ^mLeftRight; Change  ^mOK; Play  ^mNG; Back";
    texts.push_back({"GS_ControlTips" + TwoDigits(row), control});
  }
  // The music row (00) and the interview row (09) get a second pair of lines for while something
  // plays, under the same keys with "Stop" added.
  for (const char* row : {"00", "09"}) {
    texts.push_back({std::string("GS_TextTips") + row + "Stop", u"Playing. Decide again to stop."});
    texts.push_back({std::string("GS_ControlTips") + row + "Stop", u"^mOK; Stop  ^mNG; Back"});
  }
  texts.insert(texts.end(), {{"GS_MenuRepeatOne", u"Once"},
                             {"GS_MenuRepeatOff", u"Again and again"},
                             {"GS_Language_JP", u"Japanese"},
                             {"GS_Language_US", u"English"},
                             {"GS_Type_A", u"Battle"},
                             {"GS_Type_B", u"Win"},
                             {"GS_Type_C", u"Special"},
                             {"GS_PleaseWait", u"Please wait..."}});
  // Each roster code yields an opponent's name, an interview title and, with "_T" added, that
  // interview's help line.
  for (int f = 0; f < kRosterFighters; ++f) {
    const std::string code = kRosterCodes[f];
    texts.push_back({"GS_VS_" + code, Words("Against " + code)});
    texts.push_back({"GS_" + code, Words("Interview: " + code)});
    texts.push_back({"GS_" + code + "_T", Words("The fighter " + code + " talks about the fight.")});
  }
  for (int track = 0; track < kMusicTrackCount; ++track) {
    const std::string pack = kMusicTracks[track];
    // The key takes the first two characters of the pack's name, not its place in the table:
    // "20_bgm_dv.pac" gives GS_BGM20 with "Music 20 Theme of DV." Packs that share these two
    // characters would share a key.
    texts.push_back({"GS_BGM" + pack.substr(0, 2), Words("Music " + MusicTitle(pack) + ".")});
  }
}

// The music rows name a track by its music number.
void MusicTitles(LocalizeEntries& texts) {
  // Here the key is the place in the table, counted from 00, while the title still shows the
  // number from the pack's name; the two can differ.
  for (int track = 0; track < kMusicTrackCount; ++track)
    texts.push_back({"MUSIC_Title" + TwoDigits(track), Words(MusicTitle(kMusicTracks[track]))});
}

void StoryTexts(LocalizeEntries& texts) {
  // The roster's fighters, then the story's own speakers.
  std::vector<std::string> speakers(kRosterCodes, kRosterCodes + kRosterFighters);
  // These must follow the roster, because the loop below tells fighters from other characters by
  // position alone. "SD" gives STCH_CharSD with "Character SD", and STCH_CharSDT with its help
  // line.
  for (const char* code : {"SD", "SE", "SA", "SB", "SK", "SJ"}) speakers.push_back(code);
  for (size_t n = 0; n < speakers.size(); ++n) {
    const std::string name = (int(n) < kRosterFighters ? "Fighter " : "Character ") + speakers[n];
    texts.push_back({"STCH_Char" + speakers[n], Words(name)});
    texts.push_back({"STCH_Char" + speakers[n] + "T", Words("Voice and text colour of " + name + ".")});
  }
  texts.insert(texts.end(), {{"STCH_CharOTHER", u"Everyone else"},
                             {"STCH_CharOTHERT", u"Voice and text colour of everyone else."},
                             {"STCL_RedT", u"The red of the speaker's text."},
                             {"STCL_GreenT", u"The green of the speaker's text."},
                             {"STCL_BlueT", u"The blue of the speaker's text."},
                             {"CTRL_StoryCharacter_Char", u"^mUpDown; Select  ^mLeftRight; Voice  ^mOK; Colour  ^mNG; Back"},
                             {"BACKLOGTIPS_00", u"^mUpDown; Scroll  ^mNG; Back to the story"},
                             {"STRPOP_SKIPCHECK", u"Skip the text you have read?"},
                             {"STRPOP_SKIPCHECK_ALL", u"Skip all the text?"},
                             {"STRPOP_SCENESKIPCHECK", u"Skip this scene?"},
                             {"STRSAVE_NODATA", u"No data"}});
}

// The title of a ranked card: the series of the fighter used most, and the grade.
void RankTitles(LocalizeEntries& texts) {
  static const char* const kSeries[][2] = {
      {"RANK_Library", "Archivist"}, {"RANK_SectionSeven", "Agent"}, {"RANK_Hunter", "Hunter"}, {"RANK_Criminal", "Outlaw"}};
  // Grades count from 0 in the key but from 1 in the text: RANK_Hunter00 reads "Hunter, rank 1"
  // and RANK_Hunter16 reads "Hunter, rank 17".
  for (const auto& [series, name] : kSeries)
    for (int grade = 0; grade <= 16; ++grade)
      texts.push_back({series + TwoDigits(grade), Words(std::string(name) + ", rank " + std::to_string(grade + 1))});
}

}  // namespace

// The helpers only append and do not look at what is already there, so a key used in two groups
// would be listed twice.
LocalizeEntries ScreenTexts() {
  LocalizeEntries texts;
  OptionHubTexts(texts);
  GallerySoundTexts(texts);
  MusicTitles(texts);
  StoryTexts(texts);
  RankTitles(texts);
  texts.insert(texts.end(), {{"BTPM_ReturnToLegionTopYesNo", u"Go back to the legion's title?"},
                             {"Ending_ScoreHelpSTEAM", u"Your score is sent to the leaderboard."},
                             {"RANKING_UPLOAD_DONE", u"Your score was sent."},
                             {"TEAM_A", u"TEAM A"},
                             {"TEAM_B", u"TEAM B"},
                             {"MSG_AutoSave", u"Auto save"},
                             {"SVSQ_StartupCheck", u"Checking the save data..."}});
  return texts;
}

}  // namespace kit
