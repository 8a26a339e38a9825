// The title loop's command set: what each command creates or sets, and each ranking kind's
// work (places, digits, scores, shares, the diagram and its layouts, the start line), as
// tables written from the ranking pages' rules.
#include <cstring>
#include <string>

#include "engine/platform/movie_texture.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/ui/test/etc_fixture.h"
#include "game/ui/title_loop.h"
#include "game/ui/title_loop_kinds.h"

namespace {

// Index into the entry list that SetUp loads: "Base" is 0 and "Child" is 1. Nearly all the
// commands under test take the entry to create as their first word, so changing the order of that
// list breaks every table below.
constexpr int32_t kChild = 1;
// Converts to -1. In a diagram cell's first user word it marks a column header, in the second the
// row's total. The user words are unsigned, so comparisons cast it back to uint32_t.
constexpr int32_t kHeader = uint32_t(-1);

// Fixture for the title loop's commands and kinds. The command set, its state, the play record and
// the save data are all reached through globals, so a test arranges those, runs one command or one
// kind's update on an object, and reads the result back from the object. SetUp and TearDown both
// reset that shared state, which keeps scores or a page from one test out of the next.
class TitleSet : public EtcTest {
 protected:
  void SetUp() override {
    EtcTest::SetUp();
    Load({{{"Base", {Ui("Wait", {100000})}}, {"Child", {Ui("Wait", {100000})}}}, {}});
    title() = TitleLoopState();
    record().Reset();
    base = Create("Base");
  }
  void TearDown() override {
    record().Reset();
    title() = TitleLoopState();
    // The start line test writes this word in the save data. Resetting the play record does not
    // cover it, so it is put back to 0 here.
    CSaveDataManager::GetSaveData()->SetU32(kSaveLanguage, 0);
    EtcTest::TearDown();
  }
  static TitleLoopState& title() { return GAME_CETCManager::GetInstance()->titleLoopState; }
  static GAME_CPlayRecord& record() { return GAME_GetGameWork().PlayRecord; }
  // Chooses the page by writing the state directly, without the page commands. All 19 slots of the
  // three orders become the identity even when fewer fighters are asked for, so in these tests row
  // k means fighter k until PrepareRanking sorts them.
  void Page(int32_t page, int32_t fighters = 19) {
    title().pageType = page;
    title().fighterCount = fighters;
    for (int32_t k = 0; k < 19; ++k) title().fighterList[k] = title().diagramOrder[k] = title().usageOrder[k] = k;
  }
  // Runs one command on an object and returns its answer. Commands read a block of seven words, so
  // missing arguments arrive as 0 and an eighth would be dropped. A negative argument is passed by
  // its bit pattern, -1 as 0xFFFFFFFF. The set's current object stays on the one given here.
  int Run(GAME_CETCObjParam* on, uint32_t opcode, const std::vector<int32_t>& args = {}) {
    uint32_t words[7] = {};
    for (size_t i = 0; i < args.size() && i < 7; ++i) words[i] = uint32_t(args[i]);
    set()->currentObject = on;
    return set()->Execute(opcode, words);
  }
  TitleLoop_CBase* set() { return &manager->titleLoop; }
  // Walks the manager's list to its last object, which is the newest as long as new objects are
  // appended. Null when there are none.
  GAME_CETCObjParam* Newest() {
    GAME_CETCObjParam* last = nullptr;
    for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r)) last = r;
    return last;
  }
  // A child of the kind with its user words, after its update has run once.
  GAME_CETCObjParam* Worked(uint32_t kind, int32_t u0, int32_t u1 = 0, int32_t u2 = 0) {
    GAME_CETCObjParam* o = manager->CreateObjectByID(kChild, base->handle, 0);
    // Kind and user words are written by hand, as a creating command would leave them. They must
    // be in place before UpdateKind, which chooses its work by the kind and reads these words. The
    // object stays current afterwards, so a test can call UpdateKind again on it.
    o->kind = kind;
    o->userInt[0] = uint32_t(u0);
    o->userInt[1] = uint32_t(u1);
    o->userInt[2] = uint32_t(u2);
    set()->currentObject = o;
    set()->UpdateKind();
    return o;
  }
  static std::string Text(const GAME_CETCObjParam* o) {
    return o->textSlotCount ? std::string(o->textSlots[0].text) : std::string("<none>");
  }

  // Parent of the objects the tests create, and the object most commands run on. The manager holds
  // it, so a test that loads another pack must create it again.
  GAME_CETCObjParam* base = nullptr;
};

TEST_F(TitleSet, OpcodesAbove284AnswerZeroAndCommonOnesRun) {
  for (uint32_t opcode : {285u, 1000u, 0xFFFFFFFFu}) EXPECT_EQ(Run(base, opcode, {kChild}), 0) << opcode;
  EXPECT_EQ(Count(), 1u);
  // The words passed here would be valid for a creating command, so an opcode in this range that
  // wrongly made a child would show in the count below. 278 and 280 are skipped because they do
  // create one, as the next test's table shows.
  for (uint32_t opcode = 266; opcode <= 284; ++opcode) {
    if (opcode == 278 || opcode == 280) continue;
    EXPECT_EQ(Run(base, opcode, {kChild, 1, 2, 3}), 1) << opcode;
  }
  EXPECT_EQ(Count(), 1u) << "266 to 284 but 278 and 280 do nothing";
  EXPECT_EQ(Run(base, 36, {1}), 1);
}

TEST_F(TitleSet, EachCreatingCommandGivesItsChildAKindAndUserWords) {
  // Values that no command argument in the table uses for a user word, so an expected 7, 8 or 9
  // can only have been copied from the parent. For example, 245 with {kChild, 1, 3, 40, 50} takes
  // 7 from the parent, then 1 and 3 from its arguments, and is placed at 40, 50.
  base->userInt[0] = 7;
  base->userInt[1] = 8;
  base->userInt[2] = 9;
  struct Case {
    uint32_t opcode;
    std::vector<int32_t> args;
    uint32_t kind, u0, u1, u2;
    float x, y;
  } const cases[] = {
      {228, {kChild}, 1, 0, 0, 0, 0, 0},          {229, {kChild, 4}, 0, 4, 0, 0, 0, 0},
      {230, {kChild}, 0, 7, 0, 0, 0, 0},          {231, {kChild}, 8, 0, 0, 0, 0, 0},
      {232, {kChild}, 2, 0, 0, 0, 0, 0},          {233, {kChild, 5}, 3, 5, 0, 0, 0, 0},
      {234, {kChild}, 4, 7, 0, 0, 0, 0},          {235, {kChild}, 5, 7, 0, 0, 0, 0},
      {236, {kChild}, 6, 7, 0, 0, 0, 0},          {237, {kChild}, 0, 7, 0, 0, 0, 0},
      {238, {kChild}, 7, 7, 0, 0, 0, 0},          {239, {kChild, 3}, 9, 3, 0, 0, 0, 0},
      {240, {kChild}, 10, 7, 0, 0, 0, 0},         {243, {kChild, 2, 100, 200}, 12, 2, 0, 0, 100, 200},
      {244, {kChild, 6}, 0, 6, 0, 0, 0, 0},       {245, {kChild, 1, 3, 40, 50}, 13, 7, 1, 3, 40, 50},
      {246, {kChild}, 14, 7, 8, 9, 0, 0},         {247, {kChild}, 15, 7, 0, 0, 0, 0},
      {248, {kChild}, 16, 7, 0, 0, 0, 0},         {249, {kChild, 11, 12}, 17, 7, 0, 0, 11, 12},
      {278, {kChild, 2}, 0, 2, 0, 0, 0, 0},       {280, {kChild}, 0, 7, 8, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run(base, c.opcode, c.args), 1) << c.opcode;
    GAME_CETCObjParam* child = Newest();
    ASSERT_NE(child, base) << c.opcode;
    EXPECT_EQ(child->parentHandle, base->handle) << c.opcode;
    EXPECT_EQ(child->kind, c.kind) << c.opcode;
    EXPECT_EQ(child->userInt[0], c.u0) << c.opcode;
    EXPECT_EQ(child->userInt[1], c.u1) << c.opcode;
    EXPECT_EQ(child->userInt[2], c.u2) << c.opcode;
    EXPECT_EQ(child->position.x, c.x) << c.opcode;
    EXPECT_EQ(child->position.y, c.y) << c.opcode;
    // Each case starts again from the base alone. The counts after the loop expect exactly one
    // object, so a child left over here would fail them.
    manager->DeleteDescendants(base->handle);
    Frame();
  }
  Page(3);
  // Both commands still answer 1 on page 3. The answer only says that the opcode was handled, so
  // the object count is what shows whether a child was made.
  EXPECT_EQ(Run(base, 236, {kChild}), 1);
  EXPECT_EQ(Run(base, 237, {kChild}), 1);
  EXPECT_EQ(Count(), 1u) << "no initials and no plain row child on the use page";
  // The loaded list has entries 0 and 1 only.
  EXPECT_EQ(Run(base, 228, {99}), 1);
  EXPECT_EQ(Count(), 1u) << "a missing entry makes nothing";
}

// The largest number of objects the ranking pages' diagram asks for: 19 column headers, then 19
// rows of 19 cells and one total. With the base that is 1 + 19 + 380 = 400, which must fit in the
// manager's pool. Adding a fighter or a column raises this quickly.
TEST_F(TitleSet, TheNineteenFighterDiagramBuildsWithinThePool) {
  Page(5);
  Run(base, 241, {kChild});
  Run(base, 242, {kChild});
  EXPECT_EQ(Count(), 1u + 19 + 19 * 20);
  EXPECT_LE(Count(), GAME_CETCManager::kPoolSize);
  uint32_t headers = 0, totals = 0;
  for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r)) {
    if (r == base) continue;
    EXPECT_EQ(r->kind, uint32_t(title::kDiagramCell));
    // A header has the marker in its first word and a total has it in its second, so each is
    // counted by its own word and an ordinary cell by neither.
    headers += r->userInt[0] == uint32_t(kHeader);
    totals += r->userInt[1] == uint32_t(kHeader);
  }
  EXPECT_EQ(headers, 19u);
  EXPECT_EQ(totals, 19u);
  // The cells' updates must neither create nor delete objects.
  Frame();
  EXPECT_EQ(Count(), 1u + 19 + 19 * 20);
}

TEST_F(TitleSet, PageLayerAndEndCommands) {
  // Opcodes 259 to 265 select pages 0 to 6 in order.
  for (int32_t n = 0; n <= 6; ++n) {
    Run(base, uint32_t(259 + n));
    EXPECT_EQ(title().pageType, n);
  }
  // The layers do not rise with the opcodes: 250 gives the highest of the three and 251 the
  // lowest.
  const uint32_t layers[][2] = {{250, 38}, {251, 36}, {252, 37}};
  for (const auto& l : layers) {
    Run(base, l[0]);
    EXPECT_EQ(base->renderLayer, l[1]);
  }
  Run(base, 257);
  EXPECT_EQ(title().pagesFinished, 1);
}

TEST_F(TitleSet, RowCountJumpRunsOnlyUpToItsRows) {
  struct Case {
    // The jump is taken when the page has no more rows than the command's second word. Page 0 has
    // 10 rows whatever the fighter count, so 10 jumps and 9 does not. Pages 3 and 5 have one row a
    // fighter, so 14 fighters jump at 14 and 15 do not.
    int32_t page, fighters, rows;
    bool jumps;
  } const cases[] = {{0, 19, 10, true}, {0, 19, 9, false}, {3, 14, 14, true}, {3, 15, 14, false}, {5, 19, 19, true}};
  for (const Case& c : cases) {
    Page(c.page, c.fighters);
    // Any position other than -1 will do, since the check below reads -1 as a jump.
    base->pc = 5;
    Run(base, 256, {kChild, c.rows});
    EXPECT_EQ(base->entryIndex == uint32_t(kChild) || base->pc == -1, c.jumps) << c.page << " " << c.rows;
    base->pc = 0;
  }
}

TEST_F(TitleSet, KeyedSwitchesReachOnlyTheMatchingChildrenAndAValidIndex) {
  GAME_CETCObjParam* a = manager->CreateObjectByID(kChild, base->handle, 0);
  GAME_CETCObjParam* b = manager->CreateObjectByID(kChild, base->handle, 0);
  // Has the matching key 3 but no parent, while b has the right parent and key 4. Together they
  // show that the command needs both to match.
  GAME_CETCObjParam* other = Create("Child");
  a->userInt[0] = other->userInt[0] = 3;
  b->userInt[0] = 4;
  // Read from b before the command, and used for the other object too, since newly created objects
  // start with equal switches.
  const uint32_t unset = b->switches[2];
  // The words are the switch index, the value and the key compared with each child's first user
  // word.
  Run(base, 258, {2, 55, 3});
  EXPECT_EQ(a->switches[2], 55u);
  EXPECT_EQ(b->switches[2], unset);
  EXPECT_EQ(other->switches[2], unset) << "not a child";
  // The whole array is kept, so a bad index that was wrapped or clamped into range would show as a
  // change in one of the four.
  uint32_t before[GAME_CETCObjParam::kLabels];
  std::memcpy(before, a->switches, sizeof(before));
  for (int32_t index : {-1, 4, 100}) EXPECT_EQ(Run(base, 258, {index, 9, 3}), 1);
  EXPECT_EQ(std::memcmp(a->switches, before, sizeof(before)), 0) << "an index outside 0..3 is ignored";
}

// A movie list whose picture size the test sets.
class SizedMovie : public VX_CMovieTexture {
 public:
  // The playback calls only report success, so nothing here depends on a real file or decoder. The
  // fit needs no more than the width and height below.
  int Open(const char*, float, float, VX_String256*) override { return 1; }
  int Play() override { return 1; }
  int Stop() override { return 1; }
  int Pause() override { return 1; }
  int SetPosition(float) override { return 1; }
  int PollEnd() override { return 0; }
  void Close() override {}
  // There is no picture behind this movie, only a size.
  host::gfx::Texture* GetDisplayTexture() override { return nullptr; }
  void ResetFields() override {}
  uint32_t GetWidth() override { return w; }
  uint32_t GetHeight() override { return h; }
  uint32_t w = 0, h = 0;
};

TEST_F(TitleSet, TheMovieFitScalesToTheScreenWidthFlipped) {
  // Run before the texture name is registered, so the command finds no movie and must leave the
  // object without a quad.
  Run(base, 253);
  EXPECT_EQ(base->quadCount, 0u) << "without a movie nothing is fitted";
  auto* movie = new SizedMovie;
  uint32_t list = 0;
  ASSERT_EQ(VX_TextureListTable::Get()->AddObject(movie, &list), 1);
  const int32_t noPalette = -1;
  // The command finds the movie by this name and puts the registered list into the object's first
  // image, which the loop checks.
  manager->RegisterTexture(kTitleMovieName, &list, 0, &noPalette, 0);
  struct Case {
    uint32_t w, h;
    // The scale is 1280 divided by the picture's width, with the same amount negated for y. A
    // width of 320 gives 4 and 640 gives 2. The height plays no part: 1280 x 720 stays at 1 and is
    // not stretched to fill a taller screen.
    float sx, sy;
  } const cases[] = {{320, 192, 4.0f, -4.0f}, {1280, 720, 1.0f, -1.0f}, {640, 480, 2.0f, -2.0f}};
  for (const Case& c : cases) {
    movie->w = c.w;
    movie->h = c.h;
    // Cleared so that the single quad expected below is the one this run added.
    base->quadCount = 0;
    Run(base, 253);
    EXPECT_EQ(base->images.textureList[0], list);
    ASSERT_EQ(base->quadCount, 1u);
    // The first point is the quad's corner, half the width to the left, and the second is its
    // size, not the opposite corner. A 320-wide picture starts at -160 and has 320 as its second
    // x.
    EXPECT_EQ(base->quads[0].points[0].x, -float(c.w / 2));
    EXPECT_EQ(base->quads[0].points[1].x, float(c.w));
    EXPECT_EQ(base->quads[0].points[1].y, float(c.h));
    EXPECT_NEAR(base->scale.x, c.sx, 0.0015f) << c.w;
    EXPECT_NEAR(base->scale.y, c.sy, 0.0015f) << c.w;
  }
}

TEST_F(TitleSet, AnimationsSwitchOnTheirPageOnly) {
  // One layout with one part is enough for index 0 to resolve to real data. The pack from SetUp
  // has none, so it is loaded again with this one.
  kit::UiLayout layout;
  layout.parts = {{{0, 0, 8, 8}, {-4, -4, 8, 8}}};
  Load({{{"Base", {Ui("Wait", {100000})}}, {"Child", {Ui("Wait", {100000})}}}, {}}, {layout});
  // The base from SetUp belongs to the pack that was just replaced.
  base = Create("Base");
  struct Case {
    uint32_t opcode;
    int32_t page;
    bool sets;
  } const cases[] = {{254, 2, true}, {254, 3, false}, {255, 3, true}, {255, 2, false}};
  for (const Case& c : cases) {
    // Detached before each case. Otherwise the layout set by the first case would still be there
    // in the second, which expects none.
    base->layout.Attach(nullptr, 0);
    Page(c.page);
    Run(base, c.opcode, {0});
    EXPECT_EQ(base->layout.GetData() != nullptr, c.sets) << c.opcode << " page " << c.page;
  }
}

TEST_F(TitleSet, RankPlacesByPageAndRank) {
  struct Case {
    int32_t page, rank;
    // Page 0 has two columns of five, 100 pixels a row, the right one starting 40 lower: rank 10
    // is at 222 + 4 * 100 = 622. Page 3 is one column with 80 a row: rank 14 is at 150 + 13 * 80 =
    // 1190. A rank past the page's rows, which on page 3 is the fighter count, is moved far off
    // the screen.
    float x, y;
  } const cases[] = {{0, 1, 354, 182},  {0, 5, 354, 582},   {0, 6, 926, 222}, {0, 10, 926, 622},
                     {0, 11, 3000, -1500}, {3, 1, 640, 150}, {3, 14, 640, 1190}, {3, 15, 3000, -1500}};
  for (const Case& c : cases) {
    Page(c.page, 14);
    GAME_CETCObjParam* o = Worked(title::kRankPlace, c.rank);
    EXPECT_EQ(o->position.x, c.x) << "page " << c.page << " rank " << c.rank;
    EXPECT_EQ(o->position.y, c.y) << "page " << c.page << " rank " << c.rank;
  }
}

TEST_F(TitleSet, RankNumbersAreDigitQuads) {
  struct Case {
    int32_t rank;
    // Digits are 64-pixel cells, four to a row of the sheet, so 9 is at column 1, row 2, or (64,
    // 128). One digit starts at -32 and is centred on the object. Two digits start at -47 and -17,
    // 30 apart around the same centre, so their quads overlap.
    std::vector<float> x, u, v;
  } const cases[] = {{1, {-32}, {64}, {0}}, {9, {-32}, {64}, {128}}, {10, {-47, -17}, {64, 0}, {0, 0}}};
  Page(0);
  for (const Case& c : cases) {
    GAME_CETCObjParam* o = Worked(title::kRankNumber, c.rank);
    ASSERT_EQ(o->quadCount, c.x.size()) << c.rank;
    for (size_t i = 0; i < c.x.size(); ++i) {
      EXPECT_EQ(o->quads[i].points[0].x, c.x[i]) << c.rank;
      EXPECT_EQ(o->quads[i].points[0].y, -32.0f);
      EXPECT_EQ(o->quads[i].uvPoints[0].x, c.u[i]) << c.rank;
      EXPECT_EQ(o->quads[i].uvPoints[0].y, c.v[i]) << c.rank;
      // The second point holds the quad's size, not a corner.
      EXPECT_EQ(o->quads[i].points[1].x, 64.0f);
    }
    EXPECT_TRUE(o->flags & GAME_CETCObjParam::kQuadsOnly);
  }
  EXPECT_EQ(Worked(title::kRankNumber, 11)->quadCount, 0u) << "beyond the page's rows";
}

TEST_F(TitleSet, TheScoreFormRightAlignsFourteenDigitsInGroups) {
  struct Case {
    // Fourteen digits and four commas make 18 characters, always filled from the right. Only the
    // low 14 digits are kept, so the last case loses its leading 1234. Blanking goes by the whole
    // score and not by the digits kept: 100000000000000 shows zeros all the way, where a score of
    // 0 shows one.
    uint64_t score;
    const char* text;
  } const cases[] = {
      {0, "                 0"},
      {999, "               999"},
      {1000, "             1,000"},
      {1234567, "         1,234,567"},
      {99999999999999ull, "99,999,999,999,999"},
      {100000000000000ull, "00,000,000,000,000"},
      {123456789012345678ull, "56,789,012,345,678"},
  };
  for (const Case& c : cases) {
    // The 18 characters and the terminating zero. FormatScore is given no size, so a wider form
    // needs a larger buffer at each caller.
    char out[19];
    title::FormatScore(c.score, out);
    EXPECT_STREQ(out, c.text) << c.score;
  }
}

TEST_F(TitleSet, RankValuesByPage) {
  // Each table gets its score at a different place, and ranks count from 1, so rank 2 on page 2
  // reads TableC[1]. Pages 0 and 6 use the padded score form, page 2 the bare number. Page 4 has
  // no value of this kind and makes no text slot.
  record().TableA[0].score = 1234567;
  record().TableC[1].score = 42;
  record().TableD[2].score = 5;
  struct Case {
    int32_t page, rank;
    const char* text;
  } const cases[] = {{0, 1, "         1,234,567"}, {2, 2, "42"}, {6, 3, "                 5"}, {4, 1, "<none>"}};
  for (const Case& c : cases) {
    Page(c.page);
    GAME_CETCObjParam* o = Worked(title::kRankValue, c.rank);
    EXPECT_EQ(Text(o), c.text) << "page " << c.page;
    if (o->textSlotCount) {
      EXPECT_EQ(o->textSlots[0].flags, 0x101u);
    }
  }
}

TEST_F(TitleSet, UseSharesShowZeroWithoutUsesAndPercentagesWithThem) {
  Page(3, 14);
  // With no uses recorded the share would divide by zero, so every rank must show 0.00.
  title().usageTotal = 0;
  EXPECT_EQ(Text(Worked(title::kRankValue, 1)), "0.00");
  EXPECT_EQ(Text(Worked(title::kRankValue, 14)), "0.00");
  record().ResultsByFighter[2] = 1;
  record().ResultsByFighter[5] = 3;
  // Adds up the uses and sorts the fighters by them. With 1 and 3 uses the total is 4, so fighter
  // 5 comes first with 3 / 4 = 75.00 and fighter 2 second with 25.00.
  title().PrepareRanking();
  // Set again so that the shares are read on page 3 whatever page the preparation leaves.
  title().pageType = 3;
  EXPECT_EQ(Text(Worked(title::kRankValue, 1)), "75.00");
  EXPECT_EQ(Text(Worked(title::kRankValue, 2)), "25.00");
}

TEST_F(TitleSet, InitialsAreSpacedOnRankPagesAndCloseInRecords) {
  // Four bytes, so the terminating zero is copied along with the three letters.
  std::memcpy(record().TableB[0].initials, "KES", 4);
  Page(1);
  EXPECT_EQ(Text(Worked(title::kRankInitials, 1)), "K E S");
  // The record tables hold three places a fighter, so fighter 4's second place is 3 * 4 + 1 = 13.
  // The kinds take the fighter from 0, the table from 0 and the place from 1, which makes this 4,
  // 1, 2.
  std::memcpy(record().TableF[3 * 4 + 1].initials, "ZZT", 4);
  record().TableF[3 * 4 + 1].score = 2500;
  EXPECT_EQ(Text(Worked(title::kRecordInitials, 4, 1, 2)), "ZZT");
  EXPECT_EQ(Text(Worked(title::kRecordValue, 4, 1, 2)), "             2,500");
  record().TableG[3 * 4].score = 17;
  EXPECT_EQ(Text(Worked(title::kRecordValue, 4, 2, 1)), "17");
  EXPECT_EQ(Text(Worked(title::kRecordValue, 4, 3, 1)), "<none>") << "no fourth table";
  // A fourth place would be index 3 * 4 + 3 = 15, the first place of fighter 5, so it has to be
  // refused and not read.
  EXPECT_EQ(Text(Worked(title::kRecordValue, 4, 0, 4)), "<none>") << "no fourth place";
}

TEST_F(TitleSet, DiagramCellsColourTheirRatings) {
  Page(5, 19);
  struct Case {
    uint8_t rating;
    const char* text;
    // The tens are written as a digit and the units as a letter from a to j, so 69 is "6.j" and 5
    // is "0.f". The colour changes at the ends of the range: 30 and below take one, 70 and above
    // another, and 31 to 69 stay white. The cases sit on both sides of each limit.
    uint32_t colour;
  } const cases[] = {{30, "3.a", 0xFFFF0000u}, {31, "3.b", 0xFFFFFFFFu}, {69, "6.j", 0xFFFFFFFFu},
                     {70, "7.a", 0xFF00FFFFu}, {5, "0.f", 0xFFFF0000u}};
  for (const Case& c : cases) {
    record().Matchup[2].rating[7] = c.rating;
    GAME_CETCObjParam* o = Worked(title::kDiagramCell, 2, 7);
    EXPECT_EQ(Text(o), c.text);
    EXPECT_EQ(o->textSlots[0].colour, c.colour) << int(c.rating);
    EXPECT_EQ(o->textSlots[0].flags, 0x10101u);
    EXPECT_EQ(o->textSlots[0].fontSelector, 1u);
  }
  // A fighter against itself has no rating, whatever the record holds there.
  EXPECT_EQ(Text(Worked(title::kDiagramCell, 4, 4)), "-");
}

TEST_F(TitleSet, DiagramTotalsBlankTheirLeadingDigits) {
  struct Case {
    int32_t fighters;
    uint8_t rating;  // against every other fighter
    // The sum over the other fighters, in the cells' digit and letter form with three places
    // before the point. Fourteen fighters at 5 give 13 * 5 = 65, or "  6.f", and nineteen at 99
    // give 18 * 99 = 1782, or "178.c". A leading zero is blanked even in the last place before the
    // point, so a sum of 0 is "   .a".
    const char* text;
  } const cases[] = {{14, 0, "   .a"}, {14, 5, "  6.f"}, {14, 7, "  9.b"}, {19, 55, " 99.a"}, {19, 99, "178.c"}};
  for (const Case& c : cases) {
    Page(5, c.fighters);
    // All the rows and columns are filled, also past the fighter count, so the 14-fighter cases
    // would come out too high if the sum ran over the whole row.
    for (auto& row : record().Matchup)
      for (uint8_t& r : row.rating) r = c.rating;
    record().Matchup[0].rating[0] = 99;  // the fighter against itself does not count
    GAME_CETCObjParam* o = Worked(title::kDiagramCell, 0, kHeader);
    EXPECT_EQ(Text(o), c.text) << c.fighters << " x " << int(c.rating);
    EXPECT_EQ(o->textSlots[0].colour, 0xFFFFFF00u);
    EXPECT_EQ(o->position.x, 1195.0f);
  }
}

TEST_F(TitleSet, DiagramLayoutsFollowTheRowCount) {
  struct Case {
    int32_t fighters, row, column;
    // The spacing depends on the fighter count: 46 x 35 for 19, 56 x 36 for 16 and 64 x 40 for 14,
    // each with its own top. The headers stand 36 above the first row, at 40 and 118. A row or
    // column equal to the count is out of range and goes to 2000, 2000.
    float x, y;
  } const cases[] = {
      {19, 0, 0, 290, 76},        {19, 18, 18, 290 + 18 * 46, 76 + 18 * 35}, {19, kHeader, 3, 290 + 3 * 46, 40},
      {14, 0, 0, 290, 154},       {14, 13, 13, 290 + 13 * 64, 154 + 13 * 40}, {14, kHeader, 13, 290 + 13 * 64, 118},
      {14, 14, 0, 2000, 2000},    {14, 0, 14, 2000, 2000},                    {16, 1, 2, 290 + 2 * 56, 126 + 36},
  };
  for (const Case& c : cases) {
    Page(5, c.fighters);
    GAME_CETCObjParam* o = Worked(title::kDiagramCell, c.row, c.column);
    EXPECT_EQ(o->position.x, c.x) << c.fighters << " " << c.row << "," << c.column;
    EXPECT_EQ(o->position.y, c.y) << c.fighters << " " << c.row << "," << c.column;
  }
  Page(5, 19);
  GAME_CETCObjParam* header = Worked(title::kDiagramCell, kHeader, 6);
  ASSERT_EQ(header->quadCount, 1u);
  // Icons are 32 pixels wide and high: 6 % 4 = 2 gives 64, and 6 / 4 = 1 gives 32.
  EXPECT_EQ(header->quads[0].uvPoints[0].x, 64.0f) << "icon 6 of a four-wide sheet";
  EXPECT_EQ(header->quads[0].uvPoints[0].y, 32.0f);
  struct Row {
    int32_t fighters, row;
    // The use page's rows share the diagram's tops and row heights. It has no header row, so -1 is
    // out of range here although the diagram accepts it.
    float y;
  } const rows[] = {{19, 2, 76 + 2 * 35}, {14, 2, 154 + 2 * 40}, {14, 14, 2000}, {14, -1, 2000}};
  Page(3);
  for (const Row& r : rows) {
    title().fighterCount = r.fighters;
    EXPECT_EQ(Worked(title::kUseRow, r.row)->position.y, r.y) << r.fighters << " row " << r.row;
  }
}

TEST_F(TitleSet, TheStartLineBlinksAndSpeaksTheSavedLanguage) {
  struct Case {
    uint32_t language, frame;
    // The line shows for 60 frames and hides for 60, so 59 and 60, and 119 and 120, are the edges.
    // Language 3 has the same text as 0. The German literal is split because the c after \x08
    // would otherwise be read as another hex digit; the n after \x09 is not one, so the Spanish
    // text needs no split.
    const char* text;
  } const cases[] = {{0, 0, "PRESS START BUTTON"},
                     {3, 59, "PRESS START BUTTON"},
                     {0, 60, "<none>"},
                     {0, 119, "<none>"},
                     {0, 120, "PRESS START BUTTON"},
                     {4, 0, "Appuyer sur la touche START"},
                     {6, 0, "START-Taste dr\x08" "cken"},
                     {7, 0, "Pulsa el bot\x09n START"}};
  for (const Case& c : cases) {
    CSaveDataManager::GetSaveData()->SetU32(kSaveLanguage, c.language);
    // Made by hand because the frame count has to be set before the first update, which Worked
    // would already have run.
    GAME_CETCObjParam* o = manager->CreateObjectByID(kChild, base->handle, 0);
    o->kind = title::kStartLine;
    o->frameCount = c.frame;
    set()->currentObject = o;
    set()->UpdateKind();
    set()->UpdateKind();  // every frame, not once
    EXPECT_EQ(Text(o), c.text) << c.language << " at " << c.frame;
    if (o->textSlotCount) {
      // After two updates there is still one slot, so the line is rebuilt each time and not added
      // to the last one.
      EXPECT_EQ(o->textSlotCount, 1u);
      EXPECT_EQ(o->textSlots[0].fontSelector, 17u);
      EXPECT_EQ(o->textSlots[0].offset.y, 50.0f);
    }
  }
}

TEST_F(TitleSet, FighterImagesNeedAFighterInTheRoster) {
  const uint32_t list = 5;
  const int32_t noPalette = -1;
  manager->RegisterTexture("cmn_ch_o_dv.hip", &list, 0, &noPalette, 0);
  Page(0);
  record().TableA[0].fighter = 0;
  // Width of a child whose update has not run, taken as the value a refused fighter must leave
  // untouched.
  const uint32_t unset = manager->CreateObjectByID(kChild, base->handle, 0)->images.width[0];
  GAME_CETCObjParam* shown = Worked(title::kRankFighter, 1);
  EXPECT_EQ(shown->images.width[0], 256u);
  EXPECT_EQ(shown->images.textureList[0], list);
  EXPECT_EQ(shown->quadCount, 1u);
  // 19 is the first number past the roster that Page sets. The number comes from the saved record,
  // so the kind has to check it before using it to pick a picture.
  for (int32_t bad : {-1, 19, 1000}) {
    record().TableA[1].fighter = bad;
    GAME_CETCObjParam* o = Worked(title::kRankFighter, 2);
    EXPECT_EQ(o->quadCount, 0u) << bad;
    EXPECT_EQ(o->images.width[0], unset) << bad;
  }
  // The ranks on either side of page 0's ten. Rank 0 would read the entry before the table.
  for (uint32_t rank : {0u, 11u}) EXPECT_EQ(Worked(title::kRankFighter, int32_t(rank))->quadCount, 0u) << rank;
}

TEST_F(TitleSet, PortraitsTakeTheFightersTextureAndOffset) {
  const uint32_t lists[4] = {11, 12, 13, 14};
  const int32_t noPalette = -1;
  for (uint32_t i = 0; i < 4; ++i)
    manager->RegisterTexture(("chimg" + std::to_string(i) + ".hip").c_str(), &lists[i], 0, &noPalette, 0);
  Page(4);
  struct Case {
    int32_t row;
    uint32_t list;
    // Each fighter's portrait comes from one of the four lists, by a fixed choice that does not
    // follow the fighter number: 4 uses the first, 11 the fourth and 13 the second. The number
    // itself goes into textureNo. The offset also belongs to the fighter, and 13 has none.
    float x, y;
  } const cases[] = {{4, 11, -85, 20}, {11, 14, -120, 0}, {13, 12, 0, 0}};
  for (const Case& c : cases) {
    GAME_CETCObjParam* o = Worked(title::kFighterPortrait, c.row);
    EXPECT_EQ(o->images.textureList[0], c.list);
    EXPECT_EQ(o->images.textureNo[0], uint32_t(c.row));
    EXPECT_EQ(o->offset.x, c.x);
    EXPECT_EQ(o->offset.y, c.y);
  }
  EXPECT_EQ(Worked(title::kFighterBackground, 2)->mirror, 1u);
  EXPECT_EQ(Worked(title::kFighterBackground, 3)->mirror, 0u);
}

TEST_F(TitleSet, OneTimeKindsWorkOnce) {
  Page(0);
  record().TableA[0].score = 7;
  GAME_CETCObjParam* o = Worked(title::kRankValue, 1);
  // Changed after the first update. The kind is still current from Worked, so the second update
  // must neither read the new score nor add a second slot. The start line is the opposite case and
  // works on every update.
  record().TableA[0].score = 8;
  set()->UpdateKind();
  EXPECT_EQ(Text(o), "                 7");
  EXPECT_EQ(o->textSlotCount, 1u);
}

}  // namespace
