// The localisation tables from text files written unit by unit here: comment lines, the
// line-end rules, the append list, lookups and the resolved text of a record, the fatal
// reports of broken texts, and a refused pack's stand-in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_PlayerCard.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "engine/core/fatal_error.h"
#include "engine/core/pac_archive.h"
#include "engine/core/test/temp_folder.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "host/app/dialog.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/localize_pack.h"

namespace {

// A text file: the byte-order mark, then the units as given.
std::vector<uint16_t> File(const std::u16string& units) {
  std::vector<uint16_t> out = {0xFEFF};
  out.insert(out.end(), units.begin(), units.end());
  return out;
}

std::u16string TextOf(const uint16_t* text) {
  std::u16string out;
  while (text && *text) out += char16_t(*text++);
  return out;
}

class LocalizeTables : public ::testing::Test {
 protected:
  void SetUp() override {
    VX_ResetErrorLog();
    host::SetMessageBoxHook([this](const char* text, const char* caption) {
      if (std::string(caption) == "Error") fatals.push_back(text);
    });
  }
  void TearDown() override { host::SetMessageBoxHook(nullptr); }

  // Parses the file as the main text; it must stay alive while the tables point into it.
  int Parse(std::vector<uint16_t>& file) {
    return GetLocalizeText()->ParseMainText(file.data(), uint32_t(file.size() * 2));
  }
  std::u16string Text(const char* id) { return TextOf(GetLocalizeText()->Find(id)); }
  bool Has(const char* id) { return GetLocalizeText()->Find(id) != nullptr; }

  std::vector<std::string> fatals;
};

TEST_F(LocalizeTables, IdAndTextLinesAlternateAndCommentsAreSkipped) {
  struct Case {
    const char* what;
    std::u16string units;
    std::vector<std::pair<const char*, std::u16string>> found;
    std::vector<const char*> absent;
    int32_t count;
  } cases[] = {
      {"comment lines of any non-letter",
       u"#note\nID1\nfirst\n1 digit\n ID\nID2\nsecond\n",
       {{"ID1", u"first"}, {"ID2", u"second"}},
       {"1 digit", " ID"},
       2},
      {"an LF empty line also swallows the next line",
       u"ID1\none\n\nID2\ntwo\nID3\nthree\n",
       {{"ID1", u"one"}, {"two", u"ID3"}, {"three", u""}},
       {"ID2"},
       3},
      {"a CR LF empty line is skipped alone", u"ID1\r\none\r\n\r\nID2\r\ntwo\r\n", {{"ID1", u"one"}, {"ID2", u"two"}}, {}, 2},
      {"a last ID without a line end adds nothing", u"ID1\none\nID2", {{"ID1", u"one"}}, {"ID2"}, 1},
      {"a last text without a line end is kept whole", u"ID1\none\nID2\ntwo", {{"ID1", u"one"}, {"ID2", u"two"}}, {}, 2},
      {"a text line is taken whatever it begins with", u"ID1\n#not a comment\nID2\n\n", {{"ID1", u"#not a comment"}, {"ID2", u""}}, {}, 2},
      {"IDs keep their case", u"abc\nlower\nABC\nupper\n", {{"abc", u"lower"}, {"ABC", u"upper"}}, {"Abc"}, 2},
      {"an ID keeps the low byte of each unit", u"A\u0142\ntext\n", {{"AB", u"text"}}, {}, 1},
      {"the first of equal IDs wins", u"ID\nfirst\nID\nsecond\n", {{"ID", u"first"}}, {}, 2},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint16_t> file = File(c.units);
    ASSERT_EQ(Parse(file), 1);
    EXPECT_EQ(GetLocalizeText()->GetCount(), c.count);
    for (const auto& [id, text] : c.found) EXPECT_EQ(Text(id), text) << id;
    for (const char* id : c.absent) EXPECT_FALSE(Has(id)) << id;
  }
  EXPECT_TRUE(fatals.empty());
}

TEST_F(LocalizeTables, TheIndexSortsByUnsignedBytesAndFindsPositions) {
  std::vector<uint16_t> file = File(u"b\n2\nZ\n1\na\n3\n");
  ASSERT_EQ(Parse(file), 1);
  int32_t at = 7;
  EXPECT_EQ(Text("Z"), u"1");
  GetLocalizeText()->Find("Z", &at);
  EXPECT_EQ(at, 0) << "\"Z\" sorts before \"a\"";
  GetLocalizeText()->Find("b", &at);
  EXPECT_EQ(at, 2);
  EXPECT_EQ(GetLocalizeText()->Find("c", &at), nullptr);
  EXPECT_EQ(at, -1);
  EXPECT_EQ(GetLocalizeText()->Find(std::string(70, 'a').c_str()), nullptr);
}

TEST_F(LocalizeTables, AnAppendListReplacesAndAdds) {
  std::vector<uint16_t> file = File(u"A\r\none\r\nB\r\ntwo\r\n");
  ASSERT_EQ(Parse(file), 1);
  const std::vector<uint16_t> list = File(u"B\r\nTWO\r\nC\r\nthree\r\nC\r\nagain\r\n");
  ASSERT_EQ(GetLocalizeText()->ApplyAppendList(list.data(), uint32_t(list.size() * 2)), 1);
  EXPECT_EQ(Text("A"), u"one");
  EXPECT_EQ(Text("B"), u"TWO");
  EXPECT_EQ(Text("C"), u"three") << "an ID the list adds twice keeps its first text";
  EXPECT_EQ(GetLocalizeText()->GetCount(), 4);
}

TEST_F(LocalizeTables, ARecordResolvesToItsTextAHookedTextOrItsId) {
  std::vector<uint16_t> file = File(u"KNOWN\nKnown text\n");
  ASSERT_EQ(Parse(file), 1);
  static CResidentPack group("gr_test", 256, 257, 0, 0);
  group.textHook = [](char* out, const char* id) {
    if (std::string(id) != "HOOKED") return 0;
    std::strcpy(out, "r\xE9sum\xE9");
    return 1;
  };
  struct Case {
    const char* text;
    uint32_t literal;
    CResidentPack* group;
    std::u16string resolved;
    uint32_t status;
  } const cases[] = {
      {"KNOWN", 0, nullptr, u"Known text", 0},
      {"MISSING", 0, nullptr, u"MISSING", KS_SpriteDrawParam::kKeyMissing},
      {"KNOWN", 1, nullptr, u"KNOWN", 0},
      {"HOOKED", 0, &group, u"r\u00E9sum\u00E9", 0},
      {"OTHER", 0, &group, u"OTHER", KS_SpriteDrawParam::kKeyMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KS_SpriteDrawParam p;
    p.text = c.text;
    p.literal = c.literal;
    p.textGroup = c.group;
    EXPECT_EQ(TextOf(ResolveLocalizeText(&p)), c.resolved);
    EXPECT_EQ(p.status, c.status);
  }
  const std::string longText(700, 'x');
  KS_SpriteDrawParam p;
  p.text = longText.c_str();
  p.literal = 1;
  EXPECT_EQ(TextOf(ResolveLocalizeText(&p)).size(), kResolvedTextUnits - 1) << "cut to the shared buffer";
}

TEST_F(LocalizeTables, BrokenTextsAreReportedAndLeaveTheTablesEmpty) {
  const std::string source = "file - Scene/Consumer/cons_LocalizeText";
  std::vector<uint16_t> big(LocalizeText::kTextLimit / 2, 'A');
  EXPECT_EQ(GetLocalizeText()->ParseMainText(big.data(), LocalizeText::kTextLimit), 0);
  std::vector<uint16_t> list(LocalizeText::kAppendCapacity / 2, 'A');
  EXPECT_EQ(GetLocalizeText()->ApplyAppendList(list.data(), LocalizeText::kAppendCapacity), 0);
  std::u16string many;
  for (uint32_t i = 0; i <= LocalizeText::kMaxIds; ++i) many += u"ID" + std::u16string(1, char16_t('a' + i % 26)) + u"\nx\n";
  std::vector<uint16_t> overflow = File(many);
  EXPECT_EQ(Parse(overflow), 0);
  EXPECT_EQ(GetLocalizeText()->GetCount(), 0);
  std::vector<uint16_t> longId = File(std::u16string(64, u'L') + u"\ntext\n");
  EXPECT_EQ(Parse(longId), 0);
  std::vector<uint16_t> fits = File(std::u16string(63, u'L') + u"\ntext\n");
  EXPECT_EQ(Parse(fits), 1);
  ASSERT_EQ(fatals.size(), 4u);
  const char* const messages[] = {"Localize text size is too large.", "Localize #append# text size is too large.",
                                  "Localize ID overflow"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(fatals[i].find(source), std::string::npos) << fatals[i];
    EXPECT_NE(fatals[i].find(messages[i]), std::string::npos) << fatals[i];
  }
  EXPECT_NE(fatals[3].find("Localize ID is too long /" + std::string(63, 'L') + "..."), std::string::npos) << fatals[3];
}

class LocalizePackPath : public WorkingFolderTest {
 protected:
  static std::string Log() {
    std::ifstream in("assert.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A load of the tables as the resident group drives it, the reads done at once.
  static void Load(uint32_t language) {
    CSaveDataManager::GetInstance()->Live().SetU32(kSaveLanguage, language);
    LocalizeText* text = GetLocalizeText();
    text->LoadPacks();
    EXPECT_EQ(text->IsLoaded(), 1) << "a pack that cannot be read starts no read";
    text->FinishLoad();
  }
};

// A pack that cannot be taken (missing, empty, damaged) ends nothing: it is named once, and
// the first other language's pack that can be taken (English first) gives the texts and
// their language; with none the texts are their IDs. A language index outside 0 to 7 reads
// "data/localize/.pac".
TEST_F(LocalizePackPath, ARefusedPackIsNamedOnceAndAnotherLanguagesPackStandsIn) {
  std::vector<std::string> fatals;
  VX_ResetErrorLog();
  host::SetMessageBoxHook([&](const char* text, const char* caption) {
    if (std::string(caption) == "Error") fatals.push_back(text);
  });
  std::filesystem::create_directories(PathOf("data/localize"));
  Put("data/localize/jpn.pac", kit::WriteLocalizePack({{"GREETING", u"konnichiwa"}}));
  Put("data/localize/eng.pac", std::vector<uint8_t>(64, 'Z'));
  Put("data/localize/chi.pac", {});
  LocalizeText* text = GetLocalizeText();
  Load(9);
  Load(9);  // the group loaded again: nothing new to say
  EXPECT_EQ(text->GetLanguage(), 0);
  EXPECT_EQ(TextOf(text->Find("GREETING")), u"konnichiwa");
  EXPECT_EQ(Log(),
            "data/localize/eng.pac: Localize Pack is damaged: not a packed archive: it does not begin with FPAC\n"
            "data/localize/.pac: it cannot be found; the texts come from data/localize/jpn.pac\n");

  std::filesystem::remove(PathOf("data/localize/jpn.pac"));
  Load(3);
  EXPECT_EQ(text->GetCount(), 0);
  EXPECT_EQ(text->Find("GREETING"), nullptr);
  EXPECT_EQ(text->GetFont(0)->fontData, nullptr) << "no font of a refused pack is kept";
  const std::string log = Log();
  EXPECT_NE(log.find("data/localize/chi.pac: it is empty\n"
                     "data/localize/kor.pac: it cannot be found; no other language's pack can be taken, so texts show "
                     "as their IDs\n"),
            std::string::npos)
      << log;
  EXPECT_TRUE(fatals.empty()) << fatals[0];
  host::SetMessageBoxHook(nullptr);
}

// A key the loaded tables lack shows as itself and is logged once however often it is
// drawn, naming the key and the pack; each missing key has its own line.
TEST_F(LocalizePackPath, AMissingKeyIsLoggedOnceNamingTheKeyAndThePack) {
  VX_ResetErrorLog();
  std::filesystem::create_directories(PathOf("data/localize"));
  Put("data/localize/eng.pac", kit::WriteLocalizePack({{"GREETING", u"hello"}}));
  Load(9);  // no such language: English stands in, read at once
  ASSERT_NE(GetLocalizeText()->Find("GREETING"), nullptr) << Log();
  VX_ResetErrorLog();
  const auto resolve = [](const char* key) {
    KS_SpriteDrawParam p;
    p.text = key;
    return TextOf(ResolveLocalizeText(&p));
  };
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(resolve("MOP_ExitT"), u"MOP_ExitT");
    EXPECT_EQ(resolve("GREETING"), u"hello");
  }
  EXPECT_EQ(resolve("STRPOP_SKIPCHECK"), u"STRPOP_SKIPCHECK");
  const std::string missing = "data/localize/eng.pac: has no text for the key \"MOP_ExitT\"; the key is shown instead\n";
  EXPECT_EQ(Log(), missing + "data/localize/eng.pac: has no text for the key \"STRPOP_SKIPCHECK\"; the key is shown instead\n");
}

class SampleLocalizePacks : public WorkingFolderTest {};

// Each language pack of the sample holds the texts the screens ask for beyond their own
// kit files: the option hub's help lines, the music titles, the story's windows and
// questions, the legion's question, every rank title a player card can show (each fighter
// at each level's grade) and the score ending's lines.
TEST_F(SampleLocalizePacks, EveryLanguageHoldsTheScreensTexts) {
  ASSERT_TRUE(kit::WriteSampleFrontEnd(PathOf("data")));
  static const char* const kKeys[] = {
      "MOP_SystemOptionT", "MOP_GameOptionT", "MOP_ScreenSettingT", "MOP_SoundAndLanguageT", "MOP_NetworkOptionT",
      "MOP_KeyConfigT", "MOP_RankingT", "MOP_ExitT", "MUSIC_Title18", "STCH_CharSD", "STCH_CharOTHERT", "STCL_RedT",
      "STRPOP_SKIPCHECK", "BACKLOGTIPS_00", "BTPM_ReturnToLegionTopYesNo", "RANKING_UPLOAD_DONE",
      "Ending_ScoreHelpSTEAM", "GS_BGM_Num", "GS_TextTips00Stop", "TEAM_A"};
  std::set<std::string> keys(std::begin(kKeys), std::end(kKeys));
  for (int32_t fighter = 0; fighter < GAME_CPlayerProfile::kFighters; ++fighter)
    for (int32_t level = 1; level <= 100; ++level) keys.insert(PlayerCardTitleKey(fighter, level));
  for (const char* code : {"jpn", "eng", "chi", "kor", "fre", "ita", "ger", "spa"}) {
    const std::vector<uint8_t> pack = Get(std::string("data/localize/") + code + ".pac");
    const VX_PacArchive archive(pack.data(), pack.size());
    ASSERT_GT(archive.GetCount(), 3u) << code;
    // The text entry (after the font and its glyphs), copied to an aligned buffer.
    std::vector<uint16_t> text(archive.GetSize(3) / 2);
    std::memcpy(text.data(), archive.GetData(3), text.size() * 2);
    ASSERT_EQ(GetLocalizeText()->ParseMainText(text.data(), uint32_t(text.size() * 2)), 1) << code;
    for (const std::string& key : keys) EXPECT_NE(GetLocalizeText()->Find(key.c_str()), nullptr) << key << " in " << code;
  }
}

// The music rows read as titles, not as pack codes: each track's number and its fighters'
// theme, match or boss, or its words.
TEST_F(SampleLocalizePacks, MusicTitlesReadAsWords) {
  ASSERT_TRUE(kit::WriteSampleFrontEnd(PathOf("data")));
  const std::vector<uint8_t> pack = Get("data/localize/eng.pac");
  const VX_PacArchive archive(pack.data(), pack.size());
  ASSERT_GT(archive.GetCount(), 3u);
  std::vector<uint16_t> text(archive.GetSize(3) / 2);
  std::memcpy(text.data(), archive.GetData(3), text.size() * 2);
  ASSERT_EQ(GetLocalizeText()->ParseMainText(text.data(), uint32_t(text.size() * 2)), 1);
  const struct {
    const char* key;
    const char* title;
  } cases[] = {{"MUSIC_Title18", "16 DV vs KD"},         {"MUSIC_Title14", "20 Theme of DV"},
               {"MUSIC_Title30", "32 Boss DV"},          {"MUSIC_Title02", "03 Character select"},
               {"MUSIC_Title05", "06 Ending A"},         {"MUSIC_Title48", "53 Ts voice loop"}};
  for (const auto& c : cases) {
    const uint16_t* found = GetLocalizeText()->Find(c.key);
    ASSERT_NE(found, nullptr) << c.key;
    std::string title;
    for (const uint16_t* ch = found; *ch; ++ch) title += char(*ch);
    EXPECT_EQ(title, c.title) << c.key;
  }
}

}  // namespace
