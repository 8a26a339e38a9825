/*
 * Builds placeholder art and texts in memory and writes the art as group archives.
 * SampleAbyssScreenImages collects the images under their file names, using the helpers above it
 * to put captions, digits and ticks on plain framed images. WriteSampleAbyssScreens puts that list
 * into the common archive and an empty group into one archive for each language code. AbyssTexts
 * stands apart: it hands its list to the caller, and WriteSampleAbyssScreens does not use it.
 */
#include "tools/kit/abyss_screen_packs.h"

#include <cctype>
#include <cstdio>

#include "tools/kit/boot_packs.h"
#include "tools/kit/dot_sheet.h"

namespace kit {

namespace {

// A framed image with a caption in white dots, so a picture tells which image is where.
HipImage AbyssCaptioned(uint32_t width, uint32_t height, uint32_t colour, const std::u16string& caption, uint32_t dot = 2) {
  HipImage image = FramedImage(width, height, colour);
  const uint32_t textWidth = uint32_t(caption.size()) * 6 * dot;
  // A caption that does not fit with its margin is left out without an error, and the test also
  // keeps the unsigned subtractions below from wrapping. CONTINUE at dot 4 on 512 by 64 pixels
  // needs 8 * 6 * 4 = 192 across and 28 down, so it starts at (160, 18).
  if (textWidth + 8 <= width && 7 * dot + 4 <= height)
    DrawDotText(image, caption, (width - textWidth) / 2, (height - 7 * dot) / 2, dot);
  return image;
}

// Widens each byte to one UTF-16 unit without decoding, so only ASCII input keeps its meaning; a
// multi-byte UTF-8 character would be split into several wrong units.
std::u16string AbyssWide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The icon sheet: nine framed cells in their places, each with its letter.
HipImage AbyssIconSheet() {
  HipImage sheet;
  sheet.width = 256, sheet.height = 64;
  // Zero pixels remain wherever no cell is copied, as in the lower row outside x 32 to 63.
  sheet.pixels.assign(256 * 64, 0);
  // x and y are the cell's top left pixel on the sheet. Cells lie on a 32-pixel grid and must stay
  // inside 256 by 64, since the copy below has no bounds check; the rightmost starts at 224 and
  // ends exactly at the edge.
  const struct {
    uint32_t x, y, colour;
    char16_t letter;
  } cells[9] = {{32, 0, 0xFFD04040, u'A'},  {64, 0, 0xFF4060D0, u'D'},  {96, 0, 0xFF40C060, u'S'},
                {128, 0, 0xFFE0A030, u'H'}, {192, 0, 0xFFC060C0, u'*'}, {0, 0, 0xFF60C0E0, u'K'},
                {32, 32, 0xFF808080, u'W'}, {160, 0, 0xFFE0D040, u'$'}, {224, 0, 0xFFE06080, u'+'}};
  for (const auto& c : cells) {
    HipImage cell = FramedImage(32, 32, c.colour);
    DrawDotText(cell, std::u16string(1, c.letter), 8, 6, 3);
    // Rows are 256 pixels apart in the sheet but 32 in the cell. The W cell at (32, 32) puts its
    // first pixel at 32 * 256 + 32 = 8224.
    for (uint32_t y = 0; y < 32; ++y)
      for (uint32_t x = 0; x < 32; ++x) sheet.pixels[(c.y + y) * 256 + c.x + x] = cell.pixels[y * 32 + x];
  }
  return sheet;
}

// The sheet is exactly ten cells wide and one high, so 50 by 64 cells make it 500 by 64. The last
// value scales with the cell and rounds down: widths 50, 40 and 24 give 6, 5 and 3.
HipImage AbyssDigitSheet(uint32_t cellWidth, uint32_t cellHeight) {
  return DotCellSheet({cellWidth * 10, cellHeight, cellWidth, cellHeight, 10, cellWidth / 8}, u"0123456789");
}

// Meter segment n: 100 depths over 1,024 pixels, darker with depth, a tick every 10 depths.
HipImage AbyssMeterSegment(int n) {
  // Falls by 36 for each segment: 192, 156, 120, 84 and 48 for n = 0 to 4. From n = 6 the
  // difference is negative and the cast would turn it into a huge value that spills over the
  // channels, so more segments need a smaller step.
  const uint32_t shade = uint32_t(0xC0 - n * 0x24);
  // Division binds tighter than the shifts, and the shifts tighter than the bitwise or, so no
  // brackets are needed: shade 192 gives 64, 96 and 192, the colour 0xFF4060C0.
  HipImage image = FramedImage(48, 1024, 0xFF000000 | shade / 3 << 16 | shade / 2 << 8 | shade);
  // Each tick is worked out from the full height, so rounding does not add up: they start at rows
  // 0, 102, 204, 307 and so on to 921. A tick is four rows thick, and the last one ends at row
  // 924, inside the image.
  for (uint32_t tick = 0; tick < 10; ++tick)
    for (uint32_t y = tick * 1024 / 10; y < tick * 1024 / 10 + 4; ++y)
      for (uint32_t x = 0; x < 48; ++x) image.pixels[y * 48 + x] = 0xFFFFFFFF;
  return image;
}

}  // namespace

NamedHips SampleAbyssScreenImages() {
  NamedHips images = {
      {"panel_00.hip", FramedImage(254, 330, 0xFF303848)},
      {"panel_01.hip", FramedImage(254, 330, 0xFF6080C0)},
      {"sentaku_off.hip", FramedImage(512, 64, 0xFF303848)},
      {"sentaku_on.hip", FramedImage(512, 64, 0xFF6080C0)},
      {"continuity_off.hip", AbyssCaptioned(512, 64, 0x00000000, u"CONTINUE", 4)},
      {"continuity_on.hip", AbyssCaptioned(512, 64, 0x00000000, u"CONTINUE", 4)},
      {"bar.hip", FramedImage(300, 48, 0xFF202830)},
      {"abyss_window_title.hip", AbyssCaptioned(320, 48, 0xFF203050, u"SHOP", 4)},
      {"abyss_hp_bar.hip", FramedImage(300, 16, 0xFF40D060)},
      {"parameter_window.hip", FramedImage(330, 290, 0xE0182030)},
      {"abyss_icon.hip", AbyssIconSheet()},
      {"abyss_reward_font.hip", AbyssDigitSheet(50, 64)},
      {"abyss_depth_font.hip", AbyssDigitSheet(40, 44)},
      {"abyss_drop_font.hip", AbyssDigitSheet(24, 32)},
      {"abyss_ribbon.hip", AbyssCaptioned(96, 32, 0xFFC02030, u"GOAL")},
      {"abyss_depth_pointer.hip", FramedImage(48, 32, 0xFFFFD040)},
      {"abyss_depth.hip", AbyssCaptioned(200, 48, 0xFF203050, u"DEPTH", 4)},
      {"abyss_depth_bar.hip", FramedImage(420, 8, 0xFF80A0E0)},
      {"abyss_drop.hip", AbyssCaptioned(48, 48, 0xFFE0B020, u"$", 4)},
      {"abyss_drop_arrow.hip", FramedImage(32, 24, 0xFFE0B020)},
      {"abyss_elevator.hip", AbyssCaptioned(200, 220, 0xFF505860, u"LIFT", 4)},
      {"abyss_pipe.hip", FramedImage(24, 500, 0xFF404850)},
      {"abyss_wire.hip", FramedImage(8, 400, 0xFFA0A0A0)},
      {"abyss_light_gr.hip", FramedImage(40, 16, 0xFF40FF40)},
      {"abyss_light_rd.hip", FramedImage(40, 16, 0xFFFF4040)},
      {"winner52.hip", AbyssCaptioned(400, 100, 0xFF602020, u"RETURN", 6)},
      {"conquest.hip", AbyssCaptioned(600, 120, 0xC0806020, u"CONQUEST", 8)},
      {"result_bg.hip", FramedImage(1280, 768, 0xFF101820)},
      {"ally_legion02.hip", FramedImage(1280, 200, 0x60304060)},
      {"result.hip", AbyssCaptioned(400, 64, 0xFF304080, u"RESULT", 4)},
      {"select202.hip", FramedImage(300, 136, 0xFF405070)},
  };
  // File numbers start at 0 and captions at 1, so abyss_menu00.hip reads COURSE 1.
  for (int c = 0; c < 4; ++c) {
    char name[24];
    std::snprintf(name, sizeof name, "abyss_menu%02d.hip", c);
    images.push_back({name, AbyssCaptioned(254, 330, 0x00000000, AbyssWide("COURSE " + std::to_string(c + 1)), 3)});
  }
  for (int n = 0; n < 5; ++n) {
    char name[24];
    std::snprintf(name, sizeof name, "abyss_meter_%02d.hip", n);
    images.push_back({name, AbyssMeterSegment(n)});
  }
  for (int f = 0; f < kRosterFighters; ++f) {
    std::string code = kRosterCodes[f];
    // tolower needs a value that fits an unsigned char, so the cast keeps a negative char from
    // causing undefined behaviour. Only the file name is lowered; the caption keeps the roster's
    // spelling.
    for (char& ch : code) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // Red starts at 40 and grows by 9 with each fighter, which gives each portrait its own shade.
    // It fits its byte up to f = 23 (247); at f = 24 it would be 256 and carry into the bits
    // above, leaving red at 0.
    images.push_back({"abyss_chara_" + code + ".hip",
                      AbyssCaptioned(300, 136, 0xFF000000 | uint32_t(40 + f * 9) << 16 | 0x4060, AbyssWide(kRosterCodes[f]), 8)});
  }
  return images;
}

LocalizeEntries AbyssTexts() {
  // The ^n; and ^m marks stay in the strings as plain characters; nothing here expands them.
  LocalizeEntries texts = {
      {"ABYSS MAIN MENU", u"ABYSS"},
      {"ABY_MM_SHOP", u"Item shop"},
      {"ABY_MM_START", u"Descend"},
      {"ABY_MM_SHOPT", u"Buy items for the descent, or sell them back."},
      {"ABY_MM_STARTT", u"Start the descent into the abyss."},
      {"ABY_MM_RETMAINMENU", u"Go back to the main menu?^n;The items bought now are kept, the money spent is returned."},
      {"ABY_MM_DROP_REWARD_DISABLE_GET", u"Your purse lies beyond this course's goal^n;and cannot be collected. Go on?"},
      {"ABY_MM_DROP_REWARD_DEPTH_UNDER", u"Your purse lies above this depth and will be lost. Go on?"},
      {"ABY_MM_INTERRUPTION", u"Give up the descent and go back up?"},
      {"ABY_MM_REMOVE_ITEM_SELECT", u"You hold three skills. Which one do you give up?"},
      {"ABY_MENU_TIPS_LV1", u"Course 1: reach depth 100."},
      {"ABY_MENU_TIPS_LV2", u"Course 2: reach depth 500."},
      {"ABY_MENU_TIPS_LV3", u"Course 3: reach depth 999."},
      {"ABY_MENU_TIPS_LV4", u"Course 4: no bottom. Go as deep as you can."},
      {"ABY_MENU_TIPS_CONTINUE", u"Continue the descent you suspended."},
      {"CTRL_ABY_MENU", u"^mOK; Decide  ^mNG; Back"},
      {"CTRL_ABY_MENU_LR", u"^mLeftRight; Course  ^mOK; Decide  ^mNG; Back"},
      {"CTRL_ABY_MENU_UD", u"^mUpDown; Continue  ^mOK; Decide  ^mNG; Back"},
      {"CTRL_ABY_MENU_LRUD", u"^mLeftRight; Course  ^mUpDown; Continue  ^mOK; Decide  ^mNG; Back"},
      {"CTRL_ABY_STAGE", u"^mOK; Descend  ^mSelect; Go back up"},
      {"CTRL_ABY_STAGE_FIRST", u"^mOK; Descend"},
      {"CTRL_ABY_SUSPEND", u"Suspend the run after this round"},
      {"CTRL_ABY_SHOP", u"^mOK; Buy  ^mNG; Sell back and close"},
      {"ABY_ITEM_UNKNOWNT", u"Not found yet. Find it in the abyss first."},
      {"ABY_ITEM_BUYT", u"Already bought for this run."},
      {"ABY_MESSAGE_SUSPEND", u"Suspend the run and save it?"},
      {"ABY_MESSAGE_SUSPEND_SAVE", u"The run is saved."},
      {"ABY_MESSAGE_SUSPEND_SAVE_WAIT", u"The run is suspended after the boss."},
      {"ABY_MESSAGE_BOSS_TABLE_MISSING", u"The course's boss table cannot be read."},
      {"ABY_MESSAGE_DROPREWARD", u"You found your purse!"},
      {"ABY_MESSAGE_ITEM", u"Take this item?"},
      {"ABY_RESULT_TIME", u"Play time"},
      {"ABY_RESULT_WINS", u"Wins"},
      {"ABY_RESULT_EXPENSE", u"Spent"},
      {"ABY_RESULT_REWARD_SUB", u"Money spent in the shop"},
      {"ABY_RESULT_NEW_RECORD", u"NEW RECORD"},
      {"ABY_RESULT_ITEM", u"Items found"},
      {"ABY_RESULT_DROPREWARD", u"Your purse was left behind in the abyss."},
      {"ABY_ITEM_NONE", u"-----"},
      {"ABY_ITEM_UNKNOWN", u"?????"},
      {"ABY_ITEM_BUY", u"Sold out"},
      {"ABY_ITEM_HP_MAX", u"Full heal"},
      {"ABY_ITEM_UNLIMITED", u"Unlimited form"},
      {"ABY_ITEM_PRIMER_INF", u"Endless primers"},
      {"ABY_ITEM_BARRIER_MAX", u"Full barrier"},
      {"ABY_ITEM_BURST_POWERUP", u"Strong burst"},
      {"ABY_ITEM_CH_FATALITY", u"Fatal counters"},
      {"ABY_ITEM_ENEMY_DISABLE_DD", u"No distortions for the enemy"},
      {"ABY_ITEM_ENEMY_DISABLE_AH", u"No astral for the enemy"},
      {"ABY_ITEM_RED", u"Red"},
      {"ABY_ITEM_BLACK", u"Black"},
      {"ABY_ITEM_SILVER", u"Silver"},
      {"ABY_ITEM_GOLD", u"Gold"},
  };
  // One row stands for a whole run of numbered items. Each format must take exactly one int,
  // because the level is the sole argument snprintf gets below; another conversion would be
  // undefined behaviour.
  const struct {
    const char* format;
    const char16_t* name;
    int count;
  } families[] = {
      {"ABY_ITEM_DEPTH_%02d", u"Warp down", 9},       {"ABY_ITEM_DEPTH_MINUS_%02d", u"Warp up", 2},
      {"ABY_ITEM_ALL_%02d", u"All up", 9},            {"ABY_ITEM_ATK_%02d", u"Attack up", 9},
      {"ABY_ITEM_DEF_%02d", u"Defence up", 9},        {"ABY_ITEM_HET_%02d", u"Heat up", 9},
      {"ABY_ITEM_SPD_%02d", u"Speed up", 9},          {"ABY_ITEM_HP_AUTO_UP_LV%d", u"Regeneration", 3},
      {"ABY_ITEM_HP_HEAL_UP_VL%d", u"Better healing", 3}, {"ABY_ITEM_HP_DRAIN_LV%d", u"Drain", 3},
      {"ABY_ITEM_HEAT_AUTO_UP_LV%d", u"Heat gain", 3}, {"ABY_ITEM_HEAT_RC_DEC_LV%d", u"Cheaper cancels", 3},
      {"ABY_ITEM_HEAT_ALL_DEC_LV%d", u"Cheaper heat", 3}, {"ABY_ITEM_BURST_PLUS_LV%d", u"More bursts", 3},
      {"ABY_ITEM_ATK_CUTTING_LV%d", u"Cutting", 3},   {"ABY_ITEM_ATK_CRITICAL_LV%d", u"Critical hits", 3},
      {"ABY_ITEM_ATK_REVERSAL_LV%d", u"Reversal", 3}, {"ABY_ITEM_ATK_BERSERKER_LV%d", u"Berserker", 3},
      {"ABY_ITEM_EXP_BOOST_LV%d", u"More money", 3},  {"ABY_ITEM_ENEMY_ATK_DOWN_LV%d", u"Enemy attack down", 3},
      {"ABY_ITEM_ENEMY_DEF_DOWN_LV%d", u"Enemy defence down", 3}, {"ABY_ITEM_ENEMY_HET_DOWN_LV%d", u"Enemy heat down", 3},
      {"ABY_ITEM_ENEMY_SPD_DOWN_LV%d", u"Enemy speed down", 3}, {"ABY_ITEM_CPU_LVDOWN_LV%d", u"Weaker enemies", 3},
      {"ABY_ITEM_REWARD_%02d", u"Money", 5},
  };
  // Levels count from 1, and each adds two texts: the plain key holds the name, the key with a T
  // behind it the description. The "Warp up" row gives ABY_ITEM_DEPTH_MINUS_01 with "Warp up 1"
  // and ABY_ITEM_DEPTH_MINUS_01T with "Warp up, level 1."
  for (const auto& f : families)
    for (int level = 1; level <= f.count; ++level) {
      // The longest keys, such as ABY_ITEM_ENEMY_ATK_DOWN_LV1, have 27 characters, so 40 leaves
      // room. snprintf would cut a longer key without an error, and two cut keys could become
      // equal.
      char key[40];
      std::snprintf(key, sizeof key, f.format, level);
      texts.push_back({key, f.name + AbyssWide(" " + std::to_string(level))});
      texts.push_back({std::string(key) + "T", f.name + AbyssWide(", level " + std::to_string(level) + ".")});
    }
  // These keys keep the roster's spelling, unlike the portrait file names, and get no description
  // entry with a T.
  for (int f = 0; f < kRosterFighters; ++f)
    texts.push_back({std::string("ABY_ITEM_PERSONAL_") + kRosterCodes[f], u"Own skill of " + AbyssWide(kRosterCodes[f])});
  return texts;
}

bool WriteSampleAbyssScreens(const std::string& dataRoot) {
  static const char* const kCodes[8] = {"jpn", "eng", "chi", "kor", "fre", "ita", "ger", "spa"};
  bool ok = WriteFile(dataRoot + "/gr/gr_abyss_cmn.pac", WriteGroupArchive(SampleAbyssScreenImages(), {}));
  // Built once, since the same bytes serve all eight languages.
  const Bytes empty = WriteGroupArchive({}, {});
  // Using &= means that each archive is tried even after an earlier write failed, while one
  // failure is enough to make the result false.
  for (const char* code : kCodes) ok &= WriteFile(dataRoot + "/gr/gr_abyss_" + code + ".pac", empty);
  return ok;
}

}  // namespace kit
