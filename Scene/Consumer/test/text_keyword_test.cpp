// Keyword icons: the command list, the controller glyphs by key context, style and moment,
// the fixed icons and the key names; and the key-frame curve of the front end's pulses.
#include <gtest/gtest.h>

#include "Scene/Consumer/cons_Keyframes.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "game/framework/menu_key_context.h"

namespace {

VX_String32 Key(const char* text) {
  VX_String32 name;
  name.Assign(text);
  return name;
}

class TextKeyword : public ::testing::Test {
 protected:
  void TearDown() override {
    *GetTextKeywordFlags() = TextKeywordFlags{};
    GAME_SetMenuKeyContext(0);
  }
  // The code in a moment given by phase / period: 0 the pad, 1 the keyboard.
  static int32_t At(const char* keyword, int32_t q) {
    float fade = 0.0f;
    const int32_t code = LookupTextKeyword(Key(keyword), q, 1, &fade);
    EXPECT_EQ(fade, 1.0f);
    return code;
  }
};

TEST_F(TextKeyword, CommandsPlainIconsAndKeyNamesAreOneTable) {
  struct Case {
    const char* keyword;
    int32_t code;
  } const cases[] = {
      {"CMD236", 176}, {"CMD41236", 178}, {"CMDSpace", 207}, {"CMDS", 206}, {"CMD5", 0}, {"CMDKeyEnter", 0},
      {"RP_Play", 74}, {"LineS", 52},     {"Expert", 61},    {"TM", 129},   {"C", 130},  {"R", 131},
      {"Spanish", 103}, {"LifeMax", 126}, {"KeyEnter", 2006}, {"KeyUp", 1000}, {"StickLeft", 1016},
      {"KeyRCtrl", 2010}, {"Unknown", 0}, {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LookupTextKeyword(Key(c.keyword), -1, -1, nullptr), c.code) << c.keyword;
  EXPECT_EQ(GetKeyNameCode("KeyHome"), 1012);
  EXPECT_EQ(GetKeyNameCode("CMD2"), 0);
  const int32_t random = LookupTextKeyword(Key("Random"), -1, -1, nullptr);
  EXPECT_GE(random, 24);
  EXPECT_LE(random, 47);
}

TEST_F(TextKeyword, ControllerGlyphsFollowTheContextTheStyleAndTheMoment) {
  // Without a fade only the plain icon; without animation the pad glyph.
  EXPECT_EQ(LookupTextKeyword(Key("OK"), 3, 1, nullptr), 30);
  EXPECT_EQ(At("OK", 3), 3030);
  SetKeywordIconsAnimated();
  struct Case {
    const char* keyword;
    uint32_t context;
    int32_t style;
    int32_t pad, key, key2;  // at q = 0, 1 and 5 (the second keyboard form)
  } const cases[] = {
      {"OK", 0, 0, 3030, 2006, 2006},    {"OK", 0, 1, 3030, 2011, 2011},    {"OK", 13, 0, 3030, 2006, 2011},
      {"OK", 16, 1, 30, 1036, 1036},     {"NG", 13, 0, 3029, 2005, 4011},   {"Start", 9, 0, 38, 1012, 1024},
      {"Start", 9, 1, 3038, 2017, 2017}, {"Select", 18, 1, 3039, 2017, 2017}, {"North", 0, 0, 28, 28, 28},
      {"North", 1, 0, 3028, 4035, 2017}, {"East", 15, 0, 29, 1005, 1005},   {"West", 16, 1, 31, 1038, 1038},
      {"L1", 1, 1, 3034, 2010, 2009},    {"R2", 17, 1, 33, 1021, 1021},     {"Up", 5, 1, 24, 1000, 1000},
      {"Home", 0, 0, 47, 47, 47},        {"Cross", 1, 0, 3042, 2002, 2014},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keyword << " in context " << c.context << " style " << c.style);
    GAME_SetMenuKeyContext(c.context);
    SetKeywordIconStyle(c.style);
    EXPECT_EQ(At(c.keyword, 0), c.pad);
    EXPECT_EQ(At(c.keyword, 1), c.key);
    EXPECT_EQ(At(c.keyword, 5), c.key2);
  }
  SetKeywordIconStyle(0);
  GAME_SetMenuKeyContext(0);
  SetKeywordIconSet(1);
  EXPECT_EQ(At("OK", 0), 2006) << "the keyboard always, in its first form";
}

TEST(Keyframes, AFadeRisesHoldsAndFalls) {
  const struct {
    float t, value;
  } cases[] = {{0, 0}, {7.5f, 0.5f}, {15, 1}, {40, 1}, {75, 1}, {82.5f, 0.5f}, {90, 0}, {200, 0}, {-5, 0}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(InterpolateKeyframes(c.t, 0, 15, 1, 75, 1, 90, 0, -1, -1), c.value) << c.t;
}

}  // namespace
