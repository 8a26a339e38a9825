#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "engine/core/test/temp_folder.h"
#include "game/framework/config_file.h"
#include "game/framework/display_settings_file.h"
#include "game/framework/game_work.h"
#include "game/framework/pad_config_file.h"
#include "tools/kit/config_files.h"

namespace {

std::vector<uint8_t> AsBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

class ConfigFilesTest : public WorkingFolderTest {
 protected:
  static constexpr const char* kConfig = "Documents/TORVANE/KSVRX/Config/";
};

// The game work's starting values, in word order.
constexpr int32_t kDefaults[kDisplaySettingCount] = {0, 0, 0, 0, 1280, 1280, 768, 768, 1};

TEST_F(ConfigFilesTest, DisplaySettingsAreWrittenInTheFixedLayout) {
  int32_t words[kDisplaySettingCount];
  std::memcpy(words, kDefaults, sizeof(words));
  words[kFullScreen] = 1;
  words[kWindowResolutionWidth] = 1920;
  words[kAntiAliasing] = -2;
  ASSERT_EQ(GAME_LoadDisplaySettings(words), 1);  // no file yet: written from the words
  const std::string expected =
      ":WindowResolutionWidth\n1920\n"
      ":WindowResolutionHeight\n768\n"
      ":FullscreenResolutionWidth\n1280\n"
      ":FullscreenResolutionHeight\n768\n"
      ":DisplayFPS\n# 1 = show , 0 = hide\n0\n"
      ":LightBloom\n# 0 = on , 1 = off\n0\n"
      ":AntiAliasing\n# 0 = x4 , 1 = x2 , 2 = off\n-2\n"
      ":FullScreen\n# 0 = fullscreen , 1 = window\n1\n"
      ":AspectRatioFixed\n# 0 = full, 1 = aspect ratio fixed\n1\n";
  EXPECT_EQ(Get(std::string(kConfig) + "DisplaySetting.cfg"), AsBytes(expected));

  int32_t loaded[kDisplaySettingCount];
  std::memcpy(loaded, kDefaults, sizeof(loaded));
  ASSERT_EQ(GAME_LoadDisplaySettings(loaded), 1);
  EXPECT_EQ(std::memcmp(loaded, words, sizeof(words)), 0);
  EXPECT_FALSE(GAME_ReadDisplaySettings(PathOf("missing.cfg").c_str(), loaded));
}

// Every save job writes the settings first: a file already holding the text is not
// replaced (a safe write puts a new file in its place), any other is.
TEST_F(ConfigFilesTest, DisplaySettingsAreRewrittenOnlyWhenTheTextDiffers) {
  const std::string path = std::string(kConfig) + "DisplaySetting.cfg";
  auto inode = [&] {
    struct stat st = {};
    return ::stat(PathOf(path).c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  int32_t words[kDisplaySettingCount];
  std::memcpy(words, kDefaults, sizeof(words));
  ASSERT_EQ(GAME_WriteDisplaySettings(words), 1);
  const std::vector<uint8_t> written = Get(path);
  const ino_t first = inode();
  ASSERT_NE(first, ino_t(0));
  ASSERT_EQ(GAME_WriteDisplaySettings(words), 1);
  EXPECT_EQ(inode(), first) << "the same text was written again";

  // The same values in other words (a person's edit) take the fixed layout back.
  Put(path, AsBytes(":FullScreen\n0\n"));
  ASSERT_EQ(GAME_WriteDisplaySettings(words), 1);
  EXPECT_EQ(Get(path), written);
  const ino_t rewritten = inode();
  words[kLightBloom] = 1;
  ASSERT_EQ(GAME_WriteDisplaySettings(words), 1);
  EXPECT_NE(inode(), rewritten) << "a changed setting was not written";
  int32_t loaded[kDisplaySettingCount] = {};
  ASSERT_TRUE(GAME_ReadDisplaySettings(PathOf(path).c_str(), loaded));
  EXPECT_EQ(loaded[kLightBloom], 1);
}

// What the content kit writes for tests, the game reads as meant.
TEST_F(ConfigFilesTest, TheKitsDisplaySettingsReadAsWritten) {
  kit::DisplaySettings settings;
  settings.height = 720;
  settings.window = true;
  settings.antiAliasing = settings.lightBloom = false;
  ASSERT_TRUE(kit::WriteDisplaySettings(PathOf("Documents"), settings));
  int32_t words[kDisplaySettingCount];
  std::memcpy(words, kDefaults, sizeof(words));
  ASSERT_EQ(GAME_LoadDisplaySettings(words), 1);
  EXPECT_EQ(words[kWindowResolutionWidth], 1280);
  EXPECT_EQ(words[kWindowResolutionHeight], 720);
  EXPECT_EQ(words[kFullScreen], 1) << "a window";
  EXPECT_EQ(words[kAntiAliasing], 2) << "off";
  EXPECT_EQ(words[kLightBloom], 1) << "off";
}

TEST(DisplaySettingsFile, KeysTakeOnlyTheNextNumberLine) {
  struct Case {
    const char* text;
    GAME_DisplaySetting word;
    int32_t value;
  } cases[] = {
      {"1\n:FullScreen\n", kFullScreen, 0},           // a value before any key
      {":FullScreen\r\n1\r\n0\r\n", kFullScreen, 1},  // the second value line has no key
      {": FullScreen\n1\n", kFullScreen, 0},          // names match exactly
      {":fullscreen\n1\n", kFullScreen, 0},
      {":FullScreen\n:Unknown\n1\n", kFullScreen, 1},               // an unknown key keeps the pending one
      {":FullScreen\nwindow\n1\n", kFullScreen, 0},                 // not a number: the key is spent
      {":DisplayFPS\r# comment\r\r  +7 frames\r", kDisplayFPS, 7},  // blanks, sign and trailing text
      {":WindowResolutionHeight\n99999999999\n", kWindowResolutionHeight, INT32_MAX},
      {":WindowResolutionHeight\n-99999999999\n", kWindowResolutionHeight, INT32_MIN},
  };
  for (const Case& c : cases) {
    int32_t words[kDisplaySettingCount] = {};
    GAME_ParseDisplaySettings(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text), words);
    EXPECT_EQ(words[c.word], c.value) << c.text;
  }
}

TEST(DisplaySettingsFile, AZeroByteEndsTheTextOfItsLineOnly) {
  // The line "1" is followed, before its line end, by a zero byte and a key name that is
  // not read; the next line is a value with no key pending.
  static const char kText[] = ":FullScreen\n1\0:DisplayFPS\n5\n:LightBloom\n\0 9\n1\n";
  int32_t words[kDisplaySettingCount] = {};
  GAME_ParseDisplaySettings(reinterpret_cast<const uint8_t*>(kText), sizeof(kText) - 1, words);
  EXPECT_EQ(words[kFullScreen], 1);
  EXPECT_EQ(words[kDisplayFPS], 0);
  EXPECT_EQ(words[kLightBloom], 1);  // a line holding only a zero byte is empty
}

TEST(DisplaySettingsFile, ResolutionsTheDeviceCannotMakeGoBackToTheDefault) {
  struct Case {
    int32_t width, height;
    bool kept;
  } cases[] = {
      {1920, 1080, true}, {1, 1, true},       {4096, 2048, true}, {0, 768, false},
      {1280, -1, false},  {40000, 768, false}, {1280, 4097, false},
  };
  for (const Case& c : cases) {
    int32_t words[kDisplaySettingCount];
    std::memcpy(words, kDefaults, sizeof(words));
    words[kFullscreenResolutionWidth] = c.width;
    words[kFullscreenResolutionHeight] = c.height;
    EXPECT_EQ(GAME_RepairResolutions(words, 4096, 4096), c.kept ? 0 : 1) << c.width << " x " << c.height;
    EXPECT_EQ(words[kFullscreenResolutionWidth], c.kept ? c.width : 1280);
    EXPECT_EQ(words[kFullscreenResolutionHeight], c.kept ? c.height : 768);
    EXPECT_EQ(words[kWindowResolutionWidth], 1280);
  }
}

TEST(PadConfigFile, ValueLinesMapToSourceAndAxisBytes) {
  struct Case {
    const char* text;
    int byte;
    int8_t value;
  } cases[] = {
      {":LT\nAXIS_Z_P\n", 10, 25},
      {":LSAXISX\nAXIS_X\n", 17, 0},
      {":RSAXISX\nAXIS_RZ\n", 19, 5},
      {":LSAXISX\naxis_x\n", 17, 9},    // names are exact
      {":LSAXISX\nAXIS_X_P\n", 17, 9},  // a source name is no axis name
      {":UP\nHUT_UP\n", 0, 16},
      {":RS\nBTN16\n", 15, 15},
      {":DOWN\nUNDEF\n", 3, -1},
      {":A\nBTN02\nBTN03\n", 4, 2},     // the key stays pending
      {":A\n:Product\nBTN02\n", 4, 9},  // the product key ends it
      {":A\n:Other\nBTN02\n", 4, 1},    // an unknown key does not
      {"BTN02\n", 4, 9},
  };
  for (const Case& c : cases) {
    GAME_PadConfig record;
    std::memset(record.map, 9, sizeof(record.map));
    GAME_ParsePadConfig(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text), &record);
    EXPECT_EQ(record.map[c.byte], c.value) << c.text;
  }
}

TEST(PadConfigFile, NamesGiveFourHexadecimalWords) {
  uint32_t guid[4];
  ASSERT_TRUE(GAME_ParsePadConfigName("0123456789abcdefFEDCBA9876543210.cfg", guid));
  EXPECT_EQ(guid[0], 0x01234567u);
  EXPECT_EQ(guid[3], 0x76543210u);
  EXPECT_FALSE(GAME_ParsePadConfigName("DisplaySetting.cfg", guid));
  EXPECT_FALSE(GAME_ParsePadConfigName("0123456789abcdef0123456789abcde.cfg", guid));
  EXPECT_FALSE(GAME_ParsePadConfigName("", guid));
}

TEST_F(ConfigFilesTest, TheSetHoldsARecordForEachPadFile) {
  GAME_GetGameWork().PadConfigWord = 0;
  EXPECT_EQ(GAME_ConfigSet::Get()->Build(), 1);  // no folder
  EXPECT_TRUE(GAME_ConfigSet::Get()->Records().empty());
  EXPECT_EQ(GAME_GetGameWork().PadConfigWord, 1u);  // the store marks the game work

  const std::string name = "00000001000000020000000300000004.CFG";
  Put(kConfig + name, AsBytes(":ProductName\nSome Pad\n:B\nBTN03\n"));
  Put(std::string(kConfig) + "DisplaySetting.cfg", AsBytes(":FullScreen\n1\n"));
  Put(std::string(kConfig) + "0000.cfg", AsBytes(":B\nBTN03\n"));
  Put(std::string(kConfig) + "00000009000000090000000900000009.txt", AsBytes(":B\nBTN03\n"));
  ASSERT_EQ(GAME_ConfigSet::Get()->Build(), 1);
  ASSERT_EQ(GAME_ConfigSet::Get()->Records().size(), 1u);
  const GAME_PadConfig& record = GAME_ConfigSet::Get()->Records()[0];
  EXPECT_EQ(record.guid[0], 1u);
  EXPECT_EQ(record.guid[3], 4u);
  EXPECT_EQ(record.map[5], 2);
  EXPECT_EQ(record.map[4], 0);
}

}  // namespace
