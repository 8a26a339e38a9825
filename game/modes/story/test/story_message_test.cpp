// The story's message page: markup tags, layout in both wrap modes, the typewriter, the
// page's rules (the "a" variant, speakers, names, read bits, a full type-1 page) and the
// recorded glyph commands of a drawn text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/asset/tool_font.h"
#include "engine/core/text_table.h"
#include "engine/render/text_queue.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/framework/test/render_recording.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/framework/key_config.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/modes/story/speaker_codes.h"
#include "game/modes/story/story_script.h"
#include "tools/kit/event_script.h"
#include "tools/kit/story_text_pack.h"

namespace {

// The save block is addressed by byte offset, so word 25 is written as 4 * 25, byte 100.
constexpr uint32_t kSaveTextSpeed = 4 * 25;
constexpr uint32_t kSaveWindowStyle = 4 * 26, kSaveWindowColour = 4 * 27, kSaveWindowClear = 4 * 28;

// A story text table of 16 x 24 cells: every inked glyph is 14 wide in a 16-pixel cell.
class StoryMessage : public RenderRecording {
 protected:
  // The save data, the story, the text queue and the text table are reached through global
  // accessors, so the base fixture comes up first, the options are noted before one is changed,
  // and queue and table are then emptied. Tests start in language 1, the word-wrapping one, and
  // switch to 0 themselves.
  void SetUp() override {
    RenderRecording::SetUp();
    save = CSaveDataManager::GetSaveData();
    // The order of this list is the contract with TearDown, which puts the values back by index; a
    // new option has to be added at the same place in both.
    saved = {save->GetU32(kSaveLanguage), save->GetU32(kSaveTextSpeed), save->GetU32(kSaveTranslation),
             save->GetU32(kSaveWindowStyle), save->GetU32(kSaveWindowColour), save->GetU32(kSaveWindowClear)};
    save->SetU32(kSaveLanguage, 1);
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    story->inputEnabled = 1;
    // The scenario picks the set of read bits that ShowMessage marks. TearDown clears set 3, so
    // changing the number here means changing it there too.
    story->scenario = 3;
    VX_TextQueue::Get()->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts);
    GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
  }
  void TearDown() override {
    save->SetU32(kSaveLanguage, saved[0]);
    save->SetU32(kSaveTextSpeed, saved[1]);
    save->SetU32(kSaveTranslation, saved[2]);
    save->SetU32(kSaveWindowStyle, saved[3]);
    save->SetU32(kSaveWindowColour, saved[4]);
    save->SetU32(kSaveWindowClear, saved[5]);
    std::memset(story->readBits[3].data, 0, story->readBits[3].size);
    story->EndScene();
    story->Close();
    story->scenario = 0;
    GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
    VX_TextQueue::Get()->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts);
    RenderRecording::TearDown();
  }
  // Builds a tool font and a text table from the same entries and links them: the queue returns
  // the font's index, the table keeps it as fontId, and the message page gets the table's id. An
  // ASSERT that fails here leaves only this helper, not the calling test.
  void Texts(const std::vector<kit::AtfEntry>& entries) {
    font = kit::WriteToolFont(kit::StoryTextFont(entries, 16, 24).font);
    atf = kit::WriteAtf(entries);
    VX_CFontFactory_Tool factory(font.data(), font.size());
    uint32_t fontIndex = 0;
    ASSERT_EQ(VX_TextQueue::Get()->AddFont(&factory, &fontIndex), 1);
    auto* table = new VX_CText_ATF;
    table->Open(atf.data(), atf.size());
    table->fontId = fontIndex;
    uint32_t id = 0;
    ASSERT_EQ(GAME_SceneTextTable::Get().AddObject(table, &id), 1);
    story->message.textTable = id;
  }
  // Lays a text out at the origin and returns its measures. The sixth argument is 0 here and 1 in
  // the tests that go on to check drawn glyphs. If the layout call fails the test is marked failed
  // and the zeroed struct comes back.
  TextLayoutInfo Layout(const char* key, float width = 1024.0f) {
    TextLayoutInfo out{};
    EXPECT_EQ(story->message.LayoutText(story->message.FindText(key), 0, 0, width, 40, 0, -1, &out), 1);
    return out;
  }
  // The glyph quads' colours of every polygon command recorded.
  std::vector<std::vector<uint32_t>> DrawnColours() {
    std::vector<std::vector<uint32_t>> out;
    for (const RecordedCommand& c : Take()) {
      if (c.opcode != kCmdPolygon) continue;
      const auto& head = c.As<VX_PolygonPayload>();
      // The vertices follow the head directly in the payload, four to a glyph. The loop below
      // steps by four and takes the first corner's colour for the whole quad.
      const auto* v = reinterpret_cast<const VX_PolygonVertex*>(c.payload.data() + sizeof head);
      out.emplace_back();
      for (uint32_t q = 0; q < head.vertexCount; q += 4) out.back().push_back(v[q].color);
    }
    return out;
  }

  // The sprites recorded: texture list, left, top, width, height, colour.
  struct Sprite {
    uint32_t list;
    float x, y, w, h;
    uint32_t colour;
  };
  // Rect colours are collected in the same pass because Take() hands the record over: a second
  // call would find nothing left of the same drawing.
  std::vector<Sprite> Sprites(std::vector<uint32_t>* rectColours = nullptr) {
    std::vector<Sprite> out;
    for (const RecordedCommand& c : Take()) {
      if (c.opcode == kCmdRect && rectColours) rectColours->push_back(c.As<VX_RectDrawParam>().color);
      if (c.opcode != kCmdSprite) continue;
      const auto& p = c.As<VX_SpritePayload>();
      // Corner 0 is the top left and corner 3 the bottom right, so their difference gives width
      // and height.
      out.push_back({p.texture.list, p.corners[0].x, p.corners[0].y, p.corners[3].x - p.corners[0].x,
                     p.corners[3].y - p.corners[0].y, p.color0});
    }
    return out;
  }

  CSaveDataBlock* save = nullptr;
  std::vector<uint32_t> saved;
  GAME_CAdvModeInfo* story = nullptr;
  kit::Bytes font, atf;
};

// Each case gives the tag expected and how far the parser moves. "<color 255 0 0>" is 15
// characters with both brackets, so the returned pointer stands on the x. The last two cases mark
// the longest word taken: 64 digits give 6 + 64 + 1 = 71 characters, and 65 digits make the tag
// plain text.
TEST(StoryTextTags, TagsParseByTheirWordRules) {
  struct Case {
    std::u16string text;
    int32_t tag;
    // Counted in UTF-16 units from the opening bracket. It is not looked at when the tag is kNone,
    // where a null return is expected instead.
    size_t consumed;
  };
  const Case cases[] = {
      {u"<color 255 0 0>x", TextTag::kColor, 15},
      {u"<color 255 0>x", TextTag::kNone, 0},  // two numbers: plain text
      {u"<color Ryu>x", TextTag::kColor, 11},
      {u"</color>", TextTag::kColorEnd, 8},
      {u"<size 500>", TextTag::kSize, 10},
      {u"<size>", TextTag::kNone, 0},
      {u"<LT>", TextTag::kLess, 4},
      {u"<DQ", TextTag::kQuote, 3},  // no closing bracket: to the end
      {u"<shout>", TextTag::kNone, 0},
      {u"<>", TextTag::kNone, 0},
      {u"<", TextTag::kNone, 0},
      {u"<click >", TextTag::kClick, 8},  // only colour and size count their words
      {u"<size " + std::u16string(64, u'1') + u">", TextTag::kSize, 71},
      {u"<size " + std::u16string(65, u'1') + u">", TextTag::kNone, 0},
  };
  for (const Case& c : cases) {
    TextTag tag;
    const char16_t* after = ParseTextTag(c.text.data(), c.text.data() + c.text.size(), &tag);
    // Narrows unit by unit for the failure message, which works because the case texts are plain
    // ASCII.
    const std::string shown(c.text.begin(), c.text.end());
    if (c.tag == TextTag::kNone) {
      EXPECT_EQ(after, nullptr) << shown;
      continue;
    }
    ASSERT_NE(after, nullptr) << shown;
    EXPECT_EQ(tag.tag, c.tag) << shown;
    EXPECT_EQ(size_t(after - c.text.data()), c.consumed) << shown;
  }
  TextTag tag;
  // The third number does not fit 32 bits. Plain wrapping would leave 0xA4C67FFF, so the
  // 0xFFFFFFFF expected below shows that the parser clamps.
  const std::u16string red = u"<color 255 0 0>", big = u"<color 0 12x 999999999999999>";
  ParseTextTag(red.data(), red.data() + red.size(), &tag);
  EXPECT_EQ(tag.args[0], 255u);
  EXPECT_EQ(tag.args[1], 0u);
  ParseTextTag(big.data(), big.data() + big.size(), &tag);
  EXPECT_EQ(tag.args[1], 0u) << "a word with a letter reads 0";
  EXPECT_EQ(tag.args[2], 0xFFFFFFFFu);
}

TEST(StoryTextTags, GlyphAdvancesAndHangingCharacters) {
  struct Case {
    int32_t bearing, width, cell, spacing;
    bool english;
    int32_t advance;
  };
  // A glyph whose bearing and width stay within the cell advances by the cell. Otherwise the inked
  // part is bearing + width: in the second case 2 + 16 = 18, plus spacing 0, plus bearing 2, gives
  // 20. The one-pixel cell uses the inked part in the other languages as well: 1 + 5 + 4 + 1 = 11,
  // where the cell rule would give 6.
  const Case cases[] = {
      {0, 14, 16, 0, true, 16},   // fits its cell
      {2, 16, 16, 0, true, 20},   // English: inked + spacing + bearing
      {2, 16, 16, 0, false, 18},  // other languages: cell + spacing + bearing
      {2, 16, 16, 4, false, 22},
      {1, 5, 1, 4, false, 11},    // a one-pixel cell
      {0, 1, 1, 0, true, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetGlyphAdvance(c.bearing, c.width, c.cell, c.spacing, c.english), c.advance)
        << c.bearing << " " << c.width << " " << c.cell;
  // The sweep runs past the ranges on both sides, so their edges are checked: 14 to 17 and 21 to
  // 23, both ends included. Only there do the full-width characters listed count as unable to
  // start a line, while "!" counts in every scenario and U+300C in none.
  for (int32_t scenario = -1; scenario <= 43; ++scenario) {
    const bool wide = (scenario >= 14 && scenario <= 17) || (scenario >= 21 && scenario <= 23);
    for (char16_t c : {u'\u3001', u'\u3002', u'\u300D', u'\u300E', u'\uFF09', u'\uFF3D'})
      EXPECT_EQ(IsNoLineStartChar(c, scenario), wide) << scenario;
    EXPECT_TRUE(IsNoLineStartChar(u'!', scenario));
    EXPECT_FALSE(IsNoLineStartChar(u'\u300C', scenario));
  }
}

TEST_F(StoryMessage, ALongWordBreaksBeforeTheCharacterThatDoesNotFit) {
  Texts({{"LONG", u"ABCDEFGHIJ"}, {"WORDS", u"AB CDEFG"}, {"FEED", u"AB\nC"}});
  // Six 16-pixel cells fit in 100 pixels: the seventh starts the next line.
  TextLayoutInfo long_ = Layout("LONG", 100.0f);
  EXPECT_EQ(long_.lines, 2u);
  EXPECT_EQ(long_.characters, 11u) << "ten characters and the inserted line feed";
  EXPECT_EQ(long_.width, 96u);
  // The width is that of the widest line, 6 x 16 = 96, while the advance adds up all ten
  // characters over both lines, 10 x 16 = 160.
  EXPECT_EQ(long_.advance, 160u);
  // "CDEFG" does not fit after "AB ": the word moves to the next line whole.
  TextLayoutInfo words = Layout("WORDS", 100.0f);
  EXPECT_EQ(words.lines, 2u);
  // Eight characters and one inserted line feed. Unbroken, the text would need 8 x 16 = 128
  // pixels; after the break the wider line is "CDEFG" with 5 x 16 = 80.
  EXPECT_EQ(words.characters, 9u);
  EXPECT_EQ(words.width, 80u);
  EXPECT_EQ(words.height, 48u) << "two lines of 24 without gap";
  TextLayoutInfo feed = Layout("FEED");
  EXPECT_EQ(feed.lines, 2u);
  // A line feed in the text counts as a character, and none is inserted beside it: A, B, the feed
  // and C.
  EXPECT_EQ(feed.characters, 4u);

  // Japanese wraps at characters with a 16-pixel gap under each line.
  save->SetU32(kSaveLanguage, 0);
  TextLayoutInfo japanese = Layout("WORDS", 100.0f);
  EXPECT_EQ(japanese.lines, 2u);
  // Two lines of 24 + 16 each; the gap is counted under the last line too. Word wrapping gave 48
  // for the same text.
  EXPECT_EQ(japanese.height, 80u);
  EXPECT_EQ(japanese.characters, 9u) << "AB C D E F | G";
  EXPECT_EQ(japanese.width, 96u);
}

TEST_F(StoryMessage, ANewPageMeasuresWithItsFontAsItIsThen) {
  Texts({{"LONG", u"ABCDEFGHIJ"}});
  EXPECT_EQ(Layout("LONG").advance, 160u);
  // The same font object takes wider cells, as a later scene's font may in its place.
  const kit::Bytes wide = kit::WriteToolFont(kit::StoryTextFont({{"LONG", u"ABCDEFGHIJ"}}, 24, 24).font);
  // Goes through the table's fontId to the very object the page measures with, so that SetData
  // below changes the font under it without a new index.
  auto* tool = dynamic_cast<VX_CFont_Tool*>(VX_TextQueue::Get()->GetFont(story->message.TextTable()->fontId));
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->SetData(wide.data(), wide.size()), 1);
  // Starts a new page before measuring again, because layouts are kept for as long as a page
  // lasts. The ten characters then take 24 pixels each, 240 in all.
  story->message.ClearPage();
  EXPECT_EQ(Layout("LONG").advance, 240u);
  // The page keeps its texts' layouts until a new page.
  story->message.ShowMessage("LONG", 1, 1, 0);
  EXPECT_EQ(story->message.pageLayout[0].advance, 240u);
  // Gives the font its first bytes back. The array "wide" is local to this test, while "font"
  // belongs to the fixture and lasts through TearDown. The next message must then measure 160
  // again.
  ASSERT_EQ(tool->SetData(font.data(), font.size()), 1);
  story->message.ShowMessage("LONG", 1, 2, 0);
  EXPECT_EQ(story->message.pageLayout[0].advance, 160u) << "a message of window type 0 opens a new page";
}

// Tags are taken out before characters are counted: "RED" has five, A to E, and both the glyph
// colours and the typewriter go by that count. A malformed or unknown tag stays in the text, and
// each of its characters counts.
TEST_F(StoryMessage, AColourTagColoursThreeCharactersAndATagTakesNoFrame) {
  Texts({{"RED", u"A<color 255 0 0>BCD</color>E"},
         {"PLAIN", u"A<color 255 0>B"},
         {"ESCAPE", u"<LT>x<shout"},
         {"CHID_RED", u"kz"}});
  CSaveDataManager::GetInstance()->SetColorDefaults(-1);
  EXPECT_EQ(story->message.ShowMessage("RED", 1, 10, 0), 0) << "no voice pack: silent";
  EXPECT_EQ(story->message.totalChars, 5u);
  // The page looks up "CHID_" plus the message key for the speaker's code and "NAME_" plus the key
  // for the name. A code that is not known gives the same speaker as no code at all.
  EXPECT_EQ(story->message.speaker, kSpeakerOther) << "\"kz\" is no speaker code";
  TextLayoutInfo out{};
  story->message.LayoutText(story->message.FindText("RED"), 128, 550, 1024, 40, 1, -1, &out);
  const auto colours = DrawnColours();
  ASSERT_EQ(colours.size(), 1u) << "one polygon command per text";
  EXPECT_EQ(colours[0], (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFFFFFF}));

  // One character for A, 13 for the tag as written and one for B.
  EXPECT_EQ(Layout("PLAIN").characters, 15u) << "a bad colour tag is plain text";
  EXPECT_EQ(Layout("ESCAPE").characters, 8u) << "\"<\" from LT, then \"x<shout\" as it stands";

  // Speed 2 in language 1 shows one character a frame. If a tag used up a frame, a number would
  // repeat in the middle of the list; only the finished text may stand still.
  save->SetU32(kSaveTextSpeed, 2);
  std::vector<uint32_t> shown;
  for (int frame = 0; frame < 6; ++frame) {
    story->message.Update();
    shown.push_back(story->message.shownChars);
  }
  EXPECT_EQ(shown, (std::vector<uint32_t>{1, 2, 3, 4, 5, 5}));
}

// Each case types for 40 frames and compares with 40 divided by the frames per character, rounded
// down and capped at the 26 letters: 40 / 8 = 5, 40 / 3 = 13, and 40 / 1 is cut to 26. Speed 7 in
// language 0 paces like speed 1.
TEST_F(StoryMessage, TheTypewriterPacesByTextSpeedAndLanguage) {
  Texts({{"T", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}});
  struct Case {
    uint32_t language;
    int32_t speed;
    // 0 stands for the whole text being out by the end, and is tested first below so that nothing
    // is divided by it.
    uint32_t framesPerChar;
  };
  const Case cases[] = {{0, 0, 8}, {0, 1, 5}, {1, 0, 5}, {1, 1, 3}, {1, 2, 1}, {0, 7, 5}, {1, 3, 0}};
  for (const Case& c : cases) {
    save->SetU32(kSaveLanguage, c.language);
    story->message.speedOverride = c.speed;
    // Starts every case from the same frame count, so that the remainder of the last case does not
    // shift when the first character appears.
    story->message.frameCount = 0;
    story->message.ShowMessage("T", 1, 1, 0);
    for (uint32_t f = 0; f < 40; ++f) story->message.Update();
    EXPECT_EQ(story->message.shownChars, c.framesPerChar ? std::min(40u / c.framesPerChar, 26u) : 26u) << c.language << " " << c.speed;
  }
}

TEST_F(StoryMessage, PageRules) {
  Texts({{"K", u"PLAIN"},
         {"Ka", u"TRANSLATED TEXT"},
         {"CHID_K", u"sk"},
         {"NAME_K", u"NAMED"},
         {"B", u"XY"}});
  story->message.ShowMessage("K", 1, 7, 0);
  EXPECT_EQ(story->message.totalChars, 5u);
  EXPECT_EQ(story->message.alreadyRead, 0u);
  // The name comes from "NAME_K": five letters of 16 pixels.
  EXPECT_EQ(story->message.nameWidth, 80u);
  EXPECT_EQ(story->message.speaker, GetSpeakerIndex("sk"));
  save->SetU32(kSaveTranslation, 1);
  story->message.ShowMessage("K", 1, 7, 0);
  EXPECT_EQ(story->message.totalChars, 15u) << "the \"a\" variant";
  EXPECT_EQ(story->message.alreadyRead, 1u) << "line 7 was shown before";
  EXPECT_EQ(story->message.lineCount, 1u) << "type 0 replaces the page";
  story->message.ShowMessage("B", 1, 8, 0);
  // "B" has neither a name nor a speaker entry, so both go back to their empty values and do not
  // carry over from "K".
  EXPECT_EQ(story->message.nameText, -1);
  EXPECT_EQ(story->message.speaker, kSpeakerOther);
  EXPECT_EQ(story->message.ShowMessage("MISSING", 1, 9, 0), -1);
  EXPECT_EQ(story->message.lineCount, 0u) << "cleared before the look-up";

  story->message.windowType = 1;
  for (uint32_t n = 0; n < 33; ++n) story->message.ShowMessage("B", 1, 100 + n, 0);
  EXPECT_EQ(story->message.lineCount, 32u);
  EXPECT_EQ(story->message.ShowMessage("K", 1, 200, 0), 0) << "the 33rd message is ignored";
  // Still the length of "XY". Had "K" been taken, the total would be 15, since translation is
  // still on.
  EXPECT_EQ(story->message.totalChars, 2u);
  story->message.ClearPage();
  story->message.AddBlankLine();
  // -1 says that no table text belongs to the line, yet it has a layout of its own, so it takes up
  // room on the page.
  EXPECT_EQ(story->message.pageText[0], -1);
  EXPECT_EQ(story->message.pageLayout[0].lines, 1u) << "a blank line is one space";
}


TEST_F(StoryMessage, TheNamePlateStretchesPastItsMinimumOnlyForWideNames) {
  // A name entry is needed although the cases overwrite nameWidth: with nameText at -1 no plate is
  // drawn, as the end of the test shows.
  Texts({{"K", u"HELLO"}, {"NAME_K", u"AB"}});
  story->RegisterIndexName("nameplate_0.hip", 900, -1);
  story->RegisterIndexName("tips_name_1.hip", 901, -1);
  story->RegisterIndexName("tips_name_2.hip", 902, -1);
  save->SetU32(kSaveWindowStyle, 0);
  story->message.ShowMessage("K", 1, 1, 0);
  struct Case {
    uint32_t type, nameWidth;
    float stretch, capWidth, height;
    uint32_t list;
  };
  // The plate is two caps with a stretched piece between them. A name of 150 leaves that piece at
  // its minimum of 2, one of 300 widens it to 130, and the caps keep their width. The last column
  // is the index registered above for the image of that window type; 0 marks the types without a
  // plate.
  const Case cases[] = {{0, 150, 2, 60, 64, 900},    {0, 300, 130, 60, 64, 900}, {2, 150, 2, 256, 128, 901},
                        {4, 300, 130, 256, 128, 902}, {1, 300, 0, 0, 0, 0},       {3, 300, 0, 0, 0, 0},
                        {5, 300, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    story->message.windowType = c.type;
    story->message.nameWidth = c.nameWidth;
    story->message.DrawNamePlate();
    const auto sprites = Sprites();
    if (c.list == 0) {
      EXPECT_TRUE(sprites.empty()) << "full-screen type " << c.type << " draws no plate";
      continue;
    }
    ASSERT_EQ(sprites.size(), 3u) << c.type;
    EXPECT_EQ(sprites[0].list, c.list);
    EXPECT_FLOAT_EQ(sprites[0].w, c.capWidth);
    EXPECT_FLOAT_EQ(sprites[1].w, c.stretch) << c.type << " " << c.nameWidth;
    EXPECT_FLOAT_EQ(sprites[1].h, c.height);
    EXPECT_FLOAT_EQ(sprites[1].x, sprites[0].x + sprites[0].w) << "the pieces meet";
    EXPECT_FLOAT_EQ(sprites[2].x, sprites[1].x + sprites[1].w);
  }
  story->message.nameText = -1;
  story->message.windowType = 0;
  story->message.DrawNamePlate();
  EXPECT_TRUE(Sprites().empty()) << "no name, no plate";
}

// The clear option is a percentage of transparency. The panel's alpha is 255 x (100 - clear) / 100
// rounded down: 50 gives 127, or 0x7F, and 100 gives 0 while the colour bits stay in place.
TEST_F(StoryMessage, ThePanelFollowsTheWindowOptions) {
  struct Case {
    uint32_t colour, clear, argb;
  };
  for (const Case& c : {Case{0, 0, 0xFF000000}, Case{1, 100, 0x000000FF}, Case{2, 50, 0x7F006400}}) {
    save->SetU32(kSaveWindowColour, c.colour);
    save->SetU32(kSaveWindowClear, c.clear);
    story->message.windowType = 0;
    story->message.DrawWindow();
    std::vector<uint32_t> rects;
    Sprites(&rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], c.argb) << c.colour << " " << c.clear;
  }
  // The options still hold colour 2 and clear 50 from the last case above, so the fixed 0xCC000000
  // shows that these types do not use them.
  for (uint32_t type : {1u, 3u, 5u}) {
    story->message.windowType = type;
    story->message.DrawWindow();
    std::vector<uint32_t> rects;
    Sprites(&rects);
    EXPECT_EQ(rects, std::vector<uint32_t>{0xCC000000}) << "type " << type << " dims the screen";
  }
}

TEST_F(StoryMessage, ThePageIconFadesAndSlidesOnceEvery75Frames) {
  story->RegisterIndexName("page.hip", 910, -1);
  story->RegisterIndexName("auto.hip", 911, -1);
  AdvMessageInfo& m = story->message;
  m.windowType = 0;
  // The icon needs both conditions: all characters shown, and the voice frame past the voice
  // length, here 10 against 5. Further down each is broken by itself.
  m.shownChars = m.totalChars = 4;
  m.voiceFrame = 10;
  m.voiceLength = 5;
  const float left = 640.0f + 480.0f - 16.0f;
  struct Case {
    uint32_t frame;
    size_t copies;
    float x0;
    uint32_t alpha0;
  };
  // Frames 0 to 59 of each 75 hold the icon still. In the last 15 one copy slides 10 pixels right
  // and fades out while a second fades in. At frame 66 six fifteenths are done: 6 x 10 / 15 = 4
  // pixels and 255 x 9 / 15 = 153, or 0x99. Frame 216 is 2 x 75 + 66 and looks the same.
  const Case cases[] = {{0, 1, left, 0xFF}, {59, 1, left, 0xFF}, {60, 2, left, 0xFF}, {66, 2, left + 4, 0x99},
                        {74, 2, left + 9.333333f, 0x11}, {75, 1, left, 0xFF}, {150 + 66, 2, left + 4, 0x99}};
  for (const Case& c : cases) {
    m.animFrame = c.frame;
    m.DrawPageIcon();
    const auto sprites = Sprites();
    ASSERT_EQ(sprites.size(), c.copies) << c.frame;
    EXPECT_EQ(sprites[0].list, 910u);
    EXPECT_NEAR(sprites[0].x, c.x0, 0.01f) << c.frame;
    EXPECT_EQ(sprites[0].colour >> 24, c.alpha0) << c.frame;
    if (c.copies == 2) {
      // The two copies cross-fade, so what one loses in alpha the other gains.
      EXPECT_EQ((sprites[0].colour >> 24) + (sprites[1].colour >> 24), 0xFFu) << c.frame;
    }
  }
  m.shownChars = 3;
  m.DrawPageIcon();
  EXPECT_TRUE(Sprites().empty()) << "text still typing";
  m.shownChars = 4;
  // Equal to the length still counts as speaking; the frame has to pass it. It stays at 5 below,
  // so the auto icon is seen to appear without waiting for the voice.
  m.voiceFrame = 5;
  m.DrawPageIcon();
  EXPECT_TRUE(Sprites().empty()) << "voice still speaking";
  m.autoMode = 1;
  m.animFrame = 0;
  m.DrawPageIcon();
  const auto sprites = Sprites();
  ASSERT_EQ(sprites.size(), 1u) << "auto mode shows its icon at any time";
  EXPECT_EQ(sprites[0].list, 911u);
}

// Ruby groups hold 31 characters and a text 16 groups, drawn as system text at half scale
// above their base characters; a text draws at most 2,048 glyphs; a choice list holds eight.
TEST_F(StoryMessage, RubyGlyphAndChoiceLimits) {
  // One group with 40 ruby characters, to be cut to 31, and 16 more groups make 17, one over the
  // limit. The base characters are A and sixteen Bs, which gives the 17 characters expected.
  std::u16string ruby = u"<ruby>" + std::u16string(40, u'R') + u"</ruby>A";
  for (int group = 0; group < 16; ++group) ruby += u"<ruby>r</ruby>B";
  std::vector<kit::AtfEntry> texts = {{"RUBY", ruby}, {"MANY", std::u16string(3000, u'M')}};
  for (int c = 0; c < 9; ++c) texts.push_back({"C" + std::to_string(c), u"CHOICE"});
  Texts(texts);
  AdvMessageInfo& m = story->message;
  TextLayoutInfo out{};
  ASSERT_EQ(m.LayoutText(m.FindText("RUBY"), 128, 300, 1024, 40, 1, -1, &out), 1);
  EXPECT_EQ(out.characters, 17u) << "the ruby characters take no place in the line";
  VX_TextQueue* queue = VX_TextQueue::Get();
  ASSERT_EQ(queue->Count(), 16u) << "the 17th group is dropped";
  const VX_TextQueueEntry* first = queue->Entry(0);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(first->text)), std::u16string(31, u'R'));
  EXPECT_EQ(first->param.scale, 0.5f);
  EXPECT_EQ(first->param.layer, 23u);
  EXPECT_EQ(first->x, 128.0f + 8.0f) << "centred over the base glyph's 16-pixel quad";

  // Drops the commands of the ruby text, so that the quads counted below belong to "MANY" alone.
  Take();
  ASSERT_EQ(m.LayoutText(m.FindText("MANY"), 0, 0, 1024, 40, 1, -1, &out), 1);
  // Layout covers all 3,000 characters, plus one inserted line feed for each break. Only the
  // drawing stops at the glyph limit, so the two counts differ on purpose.
  EXPECT_EQ(out.characters, 3000u + out.lines - 1);
  uint32_t quads = 0;
  for (const RecordedCommand& c : Take())
    if (c.opcode == kCmdPolygon) quads += c.As<VX_PolygonPayload>().vertexCount / 4;
  EXPECT_EQ(quads, AdvMessageInfo::kGlyphs);

  // The ninth call also returns 0 or more, so the return value does not tell that the list was
  // full; choiceCount does. The last slot keeps C7, the eighth key.
  for (int c = 0; c < 9; ++c) EXPECT_GE(m.AddChoice(("C" + std::to_string(c)).c_str()), 0);
  EXPECT_EQ(m.choiceCount, AdvMessageInfo::kChoices) << "the ninth key is ignored";
  EXPECT_EQ(m.choiceText[7], m.FindText("C7"));
}

// FNV-1a over the opcodes and payloads of the recorded commands.
uint64_t StreamHash(const std::vector<RecordedCommand>& commands) {
  // Each byte is folded in with an exclusive or and then a multiplication, so the order of the
  // commands matters as much as their contents. Any change to an opcode, a payload field or a
  // payload's layout needs new expected values.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  for (const RecordedCommand& c : commands) {
    mix(reinterpret_cast<const uint8_t*>(&c.opcode), sizeof c.opcode);
    mix(c.payload.data(), c.payload.size());
  }
  return h;
}

TEST_F(StoryMessage, APageWithPlateChoicesAndBacklogDrawsItsRecordedStream) {
  Texts({{"K", u"THE ROAD NORTH IS <color 255 0 0>LONG</color>."},
         {"NAME_K", u"RAVEN"},
         {"C1", u"GO ON"},
         {"C2", u"TURN BACK"},
         {"E", u"EARLIER WORDS"}});
  // The index is made from the first letter of the image name, so the four letters must differ: m,
  // n, p and c give 809, 810, 812 and 799. Another image with one of these letters would share an
  // index.
  for (const char* image : {"message_0.hip", "nameplate_0.hip", "page.hip", "carsol.hip"})
    story->RegisterIndexName(image, 700 + int32_t(image[0]), -1);
  CSaveDataManager::GetInstance()->SetColorDefaults(-1);
  save->SetU32(kSaveWindowStyle, 0);
  save->SetU32(kSaveWindowColour, 2);
  save->SetU32(kSaveWindowClear, 20);
  AdvMessageInfo& m = story->message;
  // The first message is only there to have something earlier in the backlog. The second replaces
  // it on the page, since the window type is 0.
  m.ShowMessage("E", 1, 1, 0);
  m.ShowMessage("K", 1, 2, 0);
  // Puts the page straight into its finished state, with text complete and voice over, so that the
  // page icon belongs to the recorded drawing without any Update calls.
  m.shownChars = m.totalChars;
  m.voiceFrame = 1;
  m.voiceLength = 0;
  m.choicesShown = 1;
  m.AddChoice("C1");
  m.AddChoice("C2");
  m.backlog.Open(&m.backlogOpen, &m.backlogView);
  Take();
  m.Draw();
  const auto commands = Take();
  std::vector<uint32_t> polygonLayers;
  for (const RecordedCommand& c : commands)
    if (c.opcode == kCmdPolygon) polygonLayers.push_back(c.As<VX_PolygonPayload>().layer);
  // Page texts are on layer 23 and the backlog's on 25. This list comes before the hash because it
  // says which text is missing or moved, where a changed hash only says that something differs.
  EXPECT_EQ(polygonLayers, (std::vector<uint32_t>{23, 23, 25, 25, 25}))
      << "one command per text: the message, the name, then two backlog texts and a name";
  EXPECT_EQ(StreamHash(commands), 0x9760f7c056b19ecdull);
}

// FNV-1a over the texts queued for drawing: their characters, places and parameters.
uint64_t QueueHash() {
  // The characters are hashed and not the pointer to them, which could differ from run to run. The
  // three coordinates are copied into an array first, so only their own bytes go in.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  const VX_TextQueue* queue = VX_TextQueue::Get();
  for (uint32_t i = 0; i < queue->Count(); ++i) {
    const VX_TextQueueEntry* e = queue->Entry(i);
    const auto* text = static_cast<const char16_t*>(e->text);
    mix(text, std::char_traits<char16_t>::length(text) * sizeof(char16_t));
    const float place[3] = {e->x, e->y, e->z};
    mix(place, sizeof place);
    mix(&e->param, sizeof e->param);
  }
  return h;
}

// A full page of kind 1: 32 messages that wrap, change colour and size, carry ruby, escapes,
// line feeds and a speaker, in both wrap modes with the newest text whole and in part. Every
// frame draws the commands and texts the page always drew.
TEST_F(StoryMessage, AFullPageDrawsTheSameStreamEveryFrame) {
  const std::u16string wrapped =
      u"The riders came down from the hills at dusk, and the river ran high with the snow of a long spring, "
      u"so the ferry waited on the far bank until the morning.";
  // Five texts serve 32 messages. "L2" alone has ruby, "L3" takes its colour from a speaker code,
  // and "L4" starts with a word of 90 x 16 = 1,440 pixels, too long for a line of 1,024, so it has
  // to be broken inside.
  Texts({{"L0", u"The <color 255 0 0>road</color> north is long, and the pass is closed."},
         {"L1", wrapped},
         {"L2", u"<size 1500>Big</size> words <ruby>over</ruby>under <LT>tag<GT> and <DQ>quoted<DQ>\nsecond line"},
         {"L3", u"<color sk>Spoken</color> by a speaker whose code colours the text."},
         {"CHID_L3", u"sk"},
         {"L4", std::u16string(90, u'W') + u" " + std::u16string(12, u'w')}});
  for (const char* image : {"page.hip", "carsol.hip"}) story->RegisterIndexName(image, 800 + int32_t(image[0]), -1);
  CSaveDataManager::GetInstance()->SetColorDefaults(-1);
  // The language the messages are shown in, the one the page is drawn in (a page drawn after
  // the language changed lays out again).
  struct Case {
    uint32_t shownIn, drawnIn;
    uint32_t newestShown;  // 0: all
    uint64_t commands, texts;
  };
  // Message 31 is the newest, and 31 % 5 = 1 makes it "L1". Cutting it to 70 characters changes
  // the commands but not the queued texts, as it has no ruby; hence the repeated second hashes.
  // The last case has commands of its own and the queued texts of the first.
  const Case cases[] = {{1, 1, 0, 0xd6d48bfa1508ba04ull, 0x56ed88f433c71679ull},
                        {1, 1, 70, 0xca895d7379604893ull, 0x56ed88f433c71679ull},
                        {0, 0, 0, 0x3630e40fd6546e4cull, 0xf9a8b51904cbae61ull},
                        {0, 0, 70, 0xb76383450d798187ull, 0xf9a8b51904cbae61ull},
                        {1, 0, 0, 0x4d17839b7700b57cull, 0x56ed88f433c71679ull}};
  AdvMessageInfo& m = story->message;
  for (const Case& c : cases) {
    save->SetU32(kSaveLanguage, c.shownIn);
    m.windowType = 1;
    // Type 1 adds to the page, so the 32 messages of the case before must go first or the new ones
    // would be ignored.
    m.ClearPage();
    for (uint32_t i = 0; i < AdvMessageInfo::kPageLines; ++i)
      ASSERT_EQ(m.ShowMessage(("L" + std::to_string(i % 5)).c_str(), 1, i, 0), 0);
    m.shownChars = c.newestShown ? c.newestShown : m.totalChars;
    // Switched only after the messages are in, so that in the last case the page holds layouts
    // made for the other wrap mode when Draw runs.
    save->SetU32(kSaveLanguage, c.drawnIn);
    // The second frame draws from what the first left behind and must come out the same. Both the
    // command record and the text queue are emptied before each, or the second hash would include
    // the first frame.
    for (int frame = 0; frame < 2; ++frame) {
      Take();
      VX_TextQueue::Get()->Clear();
      m.Draw();
      const auto commands = Take();
      const std::string at = std::to_string(c.shownIn) + " " + std::to_string(c.drawnIn) + " " +
                             std::to_string(c.newestShown) + " frame " + std::to_string(frame);
      EXPECT_EQ(StreamHash(commands), c.commands) << at;
      EXPECT_EQ(QueueHash(), c.texts) << at;
    }
  }
}

// The story's commands over a script, with the player's pads.
class StoryTextCommands : public StoryMessage {
 protected:
  // The system manager gets a pointer to this fixture's own pad. The old pointer is kept and put
  // back in TearDown, before the pad goes away with the fixture.
  void SetUp() override {
    StoryMessage::SetUp();
    savedBattle = VX_GetSystemManager()->battleKey[0];
    VX_GetSystemManager()->battleKey[0] = &acting;
    Texts({{"K", u"HELLO"}, {"C1", u"YES"}, {"C2", u"NO"}, {"C3", u"MAYBE"}});
  }
  void TearDown() override {
    // Events stop first, while the story and the text table they work on are still set up.
    engine.StopAll();
    VX_GetSystemManager()->battleKey[0] = savedBattle;
    StoryMessage::TearDown();
  }
  GAME_CEventSlot& Start(const std::string& source) {
    std::string error;
    EXPECT_TRUE(kit::CompileEventScript("mainhead\n" + source + "mainend\n", kit::EventSet::kStory, &bytes, &error))
        << error;
    EXPECT_EQ(engine.AttachScript(bytes.data(), bytes.size()), 1);
    GAME_CEventSlot& slot = *engine.GetEvent(engine.StartEvent("mainhead", 1));
    engine.Step(slot);  // the head line marks the main event
    return slot;
  }
  // One frame: the pads, the story state, the page, then the script.
  void Frame(std::initializer_list<uint32_t> buttons = {}) {
    // Both pads hold exactly the buttons given, so a call without any is a release. The script
    // runs last and sees the page as this frame's update left it.
    uint32_t mask = 0;
    for (uint32_t b : buttons) mask |= GAME_GetButtonMask(b, 0);
    menu.Hold(mask);
    acting.Hold(mask);
    story->Update();
    story->message.Update();
    engine.StepAll();
  }
  // The frames a wait line keeps the slot on it.
  int FramesOnLine(GAME_CEventSlot& slot, uint32_t line, int limit, int skipFrom = -1) {
    for (int f = 1; f <= limit; ++f) {
      story->message.skipMode = skipFrom >= 0 && f >= skipFrom ? 1 : 0;
      story->message.alreadyRead = 1;
      Frame();
      if (slot.line != line) return f;
    }
    return -1;
  }

  kit::Bytes bytes;
  GAME_CStoryScript engine;
  ScriptedMenuKeys menu{0};
  ScriptedMenuKeys acting{3};
  GAME_KeyControler* savedBattle = nullptr;
};

TEST_F(StoryTextCommands, FrameWaitsEndEarlyOnlyWhenSkippable) {
  GAME_CEventSlot& skippable = Start("wait 60 1\nwaitex 1000\n");
  EXPECT_EQ(FramesOnLine(skippable, 1, 100, 11), 11) << "ends in the frame skipping starts";
  engine.StopAll();
  // skipMode is still 1 from the run above when this script starts, and the wait begins all the
  // same. FramesOnLine then sets it to 0 until frame 11.
  GAME_CEventSlot& fixed = Start("wait 60 0\nwaitex 1000\n");
  EXPECT_EQ(FramesOnLine(fixed, 1, 100, 11), 60) << "not skippable: the full 60 frames";
  engine.StopAll();
  story->message.skipMode = 1;
  GAME_CEventSlot& none = Start("wait 60 1\nwaitex 1000\n");
  EXPECT_EQ(none.line, 2u) << "started while skipping: no wait at all";
}

TEST_F(StoryTextCommands, ASkippedUpdateCatchesUpOnlyInTheMainEvent) {
  GAME_CEventSlot& main = Start("update 120\nwaitex 1000\n");
  EXPECT_EQ(FramesOnLine(main, 1, 200, 20), 20);
  // 120 steps less the 20 frames that had run.
  EXPECT_EQ(story->catchUpSteps, 100u) << "the count left when skipping came";
  engine.StopAll();
  story->catchUpSteps = 0;
  // The run above ended with skipping on. It has to be off before the next Start, so that the
  // update begins as an ordinary wait.
  story->message.skipMode = 0;
  GAME_CEventSlot& other = Start("update 120\nwaitex 1000\n");
  // Start has just marked the slot as the main event; taking the mark away is the only difference
  // from the first run. Skipping from frame 20 then neither shortens the wait nor leaves steps to
  // catch up.
  other.main = 0;
  EXPECT_EQ(FramesOnLine(other, 1, 200, 20), 120);
  EXPECT_EQ(story->catchUpSteps, 0u);
}

TEST_F(StoryTextCommands, AMessageWaitsUntilTakenAndChoicesUntilDecided) {
  GAME_CEventSlot& slot = Start("message \"K\" 1 0\nselect \"C1\" \"MISSING\" \"C3\" \"C2\" 0 \"C1\"\n"
                                "waitex 1000\n");
  EXPECT_EQ(slot.line, 1u);
  EXPECT_EQ(story->message.lineCount, 1u);
  EXPECT_EQ(story->message.lipSync, 0u) << "argument 2 = 1: no lip movement";
  // Enough for the text to finish: at 5 frames a character, the slowest pace in this language,
  // "HELLO" takes 25.
  for (int f = 0; f < 30; ++f) Frame();
  EXPECT_EQ(slot.line, 1u) << "the message waits for the player";
  Frame({1});
  EXPECT_EQ(slot.line, 2u) << "confirm takes the finished message";
  EXPECT_EQ(story->message.choicesShown, 1u);
  ASSERT_EQ(story->message.choiceCount, 3u) << "the missing key is left out, the 0 ends the list";
  EXPECT_EQ(story->message.choiceText[1], story->message.FindText("C3"));

  Frame({1});
  EXPECT_EQ(story->message.choicesShown, 1u) << "a confirm within 20 frames of the last is ignored";
  // A frame with nothing held, so that the button after it counts as a new press. The loop below
  // puts one before each press for the same reason.
  Frame();
  Frame({7});
  EXPECT_EQ(story->message.choiceCursor, 0u) << "no wrap at the top";
  // Four presses down over three choices: the cursor goes 1, 2 and then stays at 2.
  for (int i = 0; i < 4; ++i) Frame(), Frame({8});
  EXPECT_EQ(story->message.choiceCursor, 2u) << "no wrap at the bottom";
  // Waits out the 20 frames in which another confirm would be ignored.
  for (int f = 0; f < 20; ++f) Frame();
  Frame({1});
  EXPECT_EQ(story->message.choicesShown, 0u);
  // Closing the list leaves the cursor on the choice taken, so it can still be read afterwards;
  // the script has moved on to its next line.
  EXPECT_EQ(story->message.choiceCursor, 2u);
  EXPECT_EQ(slot.line, 3u);
}

}  // namespace
