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

// A tip names what the person presses on the device used last: after a pad button the pad's
// glyph; after a key the cap of the key on that button's row of the menu key context (the
// table of key rows per context), player 1's, or player 2's with the second style or
// player 2's text icon pad. Expected caps written from the key rows by hand.
TEST_F(TextKeyword, ControllerGlyphsNameTheKeyOfTheContextsRowOrThePadsButton) {
  EXPECT_EQ(LookupTextKeyword(Key("OK"), nullptr), 30) << "without a fade only the plain icon";
  constexpr int32_t Enter = 2006, Tab = 2011, BackSpace = 2005, Esc = 1011, Num7 = 1031, Num8 = 1032, U = 1036,
                    I = 1044, PgDn = 1035, Space = 2017, RCtrl = 2010, LCtrl = 2009, Home = 1012, C = 1021,
                    Num9 = 1033, O = 1038, W = 1050, S = 1047, A = 1004, D = 1040, Num4 = 1028, J = 1022, Y = 1007,
                    X = 1006;
  struct Case {
    const char* keyword;
    uint32_t context;
    int32_t style;
    int32_t pad, key, secondPlayer;
  } const cases[] = {
      {"OK", 0, 0, 3030, Enter, Tab},        {"OK", 0, 1, 3030, Tab, Tab},          {"OK", 13, 0, 3030, Enter, Tab},
      {"OK", 16, 0, 30, Num7, U},            {"NG", 13, 0, 3029, BackSpace, Esc},   {"NG", 0, 0, 3029, BackSpace, Esc},
      // The story's adventure: cancel is Num 8 (I), BackSpace (Esc) is start there.
      {"NG", 7, 0, 3029, Num8, I},           {"Start", 7, 0, 3038, BackSpace, Esc},
      // The story's tips wait: start is BackSpace or Enter (Esc or Tab).
      {"Start", 14, 0, 3038, BackSpace, Esc},
      // The abyss descent: back is BackSpace (Esc); decide Enter (Tab); no cancel row, so
      // cancel names the back row.
      {"Select", 12, 0, 3039, BackSpace, Esc}, {"OK", 12, 0, 3030, Enter, Tab},
      {"NG", 12, 0, 3029, BackSpace, Esc},
      // A battle: start Enter (Tab), back BackSpace (Esc).
      {"Start", 5, 0, 3038, Enter, Tab},     {"Select", 5, 0, 3039, BackSpace, Esc},
      // Key configuration decides with its start row and goes back with its back row, on
      // the keyboard and on the pad (Start and Back).
      {"OK", 1, 0, 3038, Enter, Tab},        {"NG", 1, 0, 3039, BackSpace, Esc},
      {"Start", 9, 0, 38, Home, Space},      {"Start", 4, 0, 3038, BackSpace, Esc},
      {"Select", 18, 1, 3039, Space, Space}, {"North", 0, 0, 28, 28, 28},           {"North", 1, 0, 3028, PgDn, Space},
      {"North", 9, 0, 28, Y, Y},             {"North", 16, 0, 28, Num4, J},
      // The gallery's layout, the legion's too: its roster button is X for both players.
      {"West", 9, 0, 3031, X, X},
      {"East", 15, 0, 29, BackSpace, Esc},   {"West", 16, 0, 31, Num9, O},          {"L1", 1, 0, 3034, RCtrl, LCtrl},
      {"R2", 17, 1, 33, C, C},
      // Player 2 moves with W, A, S and D.
      {"Up", 0, 0, 24, 1000, W},             {"Down", 3, 0, 25, 1001, S},           {"Left", 0, 0, 26, 1003, A},
      {"Right", 0, 0, 27, 1002, D},          {"UpDown", 0, 0, 3040, 2001, 2013},    {"LeftRight", 7, 0, 3041, 2000, 2012},
      {"Cross", 0, 0, 3042, 2002, 2014},     {"UpDown", 10, 0, 3040, 2001, 2001},
      {"Home", 0, 0, 47, 47, 47},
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
