// Keyword icons: the command list, the controller glyphs by key context, style and the
// device used last, the fixed icons and the key names; and the key-frame curve of the front
// end's pulses.
#include <gtest/gtest.h>

#include "Scene/Consumer/cons_Keyframes.h"
#include "Scene/Consumer/cons_TextIconPad.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "engine/platform/last_input_kind.h"
#include "engine/platform/test/scripted_devices.h"
#include "game/framework/menu_key_context.h"
#include "host/input/key_codes.h"
#include "host/input/pads.h"

namespace {

VX_String32 Key(const char* text) {
  VX_String32 name;
  name.Assign(text);
  return name;
}

class TextKeyword : public ::testing::Test {
 protected:
  // A keyboard and a controller pad in the device table, as the input start-up makes them.
  void SetUp() override {
    PutScriptedDevices(1);
    pad_ = host::script::AttachPad("pad", host::PadGuid(), 1);
    host::UpdateInput();
  }
  void TearDown() override {
    *GetTextKeywordFlags() = TextKeywordFlags{};
    SetTextIconPad(-1);
    GAME_SetMenuKeyContext(0);
    UseKeyboard();
    VX_InputDeviceTable::GetInstance().Clear();
    host::ShutdownInput();
  }
  // One frame with the key or the pad's button down, then one with it up, as the input task
  // polls and notes them.
  void Frame() {
    VX_InputDeviceTable& table = VX_InputDeviceTable::GetInstance();
    table.PollAll();
    VX_NoteLastInputKind(table);
  }
  void UseKeyboard() {
    host::script::SetKey(host::kKeyZ, 1);
    Frame();
    host::script::SetKey(host::kKeyZ, 0);
    Frame();
  }
  void UsePad() {
    host::XPadState state;
    state.buttons = host::kXPadA;
    host::script::SetXPadState(pad_, state);
    Frame();
    host::script::SetXPadState(pad_, host::XPadState());
    Frame();
  }
  static int32_t Glyph(const char* keyword) {
    float fade = 0.0f;
    const int32_t code = LookupTextKeyword(Key(keyword), &fade);
    EXPECT_EQ(fade, 1.0f);
    return code;
  }
  int32_t pad_ = -1;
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
  for (const Case& c : cases) EXPECT_EQ(LookupTextKeyword(Key(c.keyword), nullptr), c.code) << c.keyword;
  EXPECT_EQ(GetKeyNameCode("KeyHome"), 1012);
  EXPECT_EQ(GetKeyNameCode("CMD2"), 0);
  const int32_t random = LookupTextKeyword(Key("Random"), nullptr);
  EXPECT_GE(random, 24);
  EXPECT_LE(random, 47);
}

// A tip names what the person presses on the device used last: after a key the key of the
// context (player 2's with the second style or player 2's text icon pad), after a pad
// button the pad's glyph.
TEST_F(TextKeyword, ControllerGlyphsFollowTheContextTheStyleAndTheDeviceUsedLast) {
  EXPECT_EQ(LookupTextKeyword(Key("OK"), nullptr), 30) << "without a fade only the plain icon";
  struct Case {
    const char* keyword;
    uint32_t context;
    int32_t style;
    int32_t pad, key, secondPlayer;
  } const cases[] = {
      {"OK", 0, 0, 3030, 2006, 2011},    {"OK", 0, 1, 3030, 2011, 2011},    {"OK", 13, 0, 3030, 2006, 2011},
      {"OK", 16, 0, 30, 1031, 1036},     {"NG", 13, 0, 3029, 2005, 4011},   {"NG", 0, 0, 3029, 2005, 1011},
      {"Start", 0, 0, 3038, 2006, 2011}, {"Start", 9, 0, 38, 1012, 2017},   {"Start", 4, 0, 3038, 2005, 1011},
      {"Select", 18, 1, 3039, 2017, 2017}, {"North", 0, 0, 28, 28, 28},     {"North", 1, 0, 3028, 4035, 2017},
      {"East", 15, 0, 29, 1005, 1005},   {"West", 16, 0, 31, 1033, 1038},   {"L1", 1, 0, 3034, 2010, 2009},
      {"R2", 17, 1, 33, 1021, 1021},     {"Up", 5, 1, 24, 1000, 1000},      {"Home", 0, 0, 47, 47, 47},
      {"Cross", 1, 0, 3042, 2002, 2014},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keyword << " in context " << c.context << " style " << c.style);
    GAME_SetMenuKeyContext(c.context);
    SetKeywordIconStyle(c.style);
    UsePad();
    EXPECT_EQ(Glyph(c.keyword), c.pad);
    UseKeyboard();
    EXPECT_EQ(Glyph(c.keyword), c.key);
    SetTextIconPad(1);
    EXPECT_EQ(Glyph(c.keyword), c.secondPlayer);
    SetTextIconPad(-1);
  }
}

TEST(Keyframes, AFadeRisesHoldsAndFalls) {
  const struct {
    float t, value;
  } cases[] = {{0, 0}, {7.5f, 0.5f}, {15, 1}, {40, 1}, {75, 1}, {82.5f, 0.5f}, {90, 0}, {200, 0}, {-5, 0}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(InterpolateKeyframes(c.t, 0, 15, 1, 75, 1, 90, 0, -1, -1), c.value) << c.t;
}

}  // namespace
