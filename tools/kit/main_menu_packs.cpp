#include "tools/kit/main_menu_packs.h"

#include "tools/kit/caption_image.h"
#include "tools/kit/numbered_name.h"
#include "tools/kit/screen_captions.h"
#include "tools/kit/sound_pack.h"

namespace kit {
namespace {

// A colour of its own for image n of a family.
uint32_t Hue(uint32_t base, int n) { return base ^ (uint32_t(n * 37 % 256) << 8) ^ uint32_t(n * 71 % 256); }

// A box of the fill colour with a two-pixel edge of its own colour.
HipImage ThinFrame(uint32_t width, uint32_t height, uint32_t fill, uint32_t edge) {
  HipImage image = FramedImage(width, height, fill);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const bool onEdge = x < 2 || y < 2 || x + 2 >= width || y + 2 >= height;
      image.pixels[size_t(y) * width + x] = onEdge ? edge : fill;
    }
  return image;
}

}  // namespace

NamedHips SampleMainMenuImages() {
  NamedHips images;
  for (int i = 1; i <= 4; ++i) images.push_back({NumberedName("ks15back%d.hip", i), FramedImage(1280, 768, Hue(0xFF182848, i))});
  images.push_back({"ks15koa.hip", FramedImage(320, 320, 0xC0C09030)});
  for (int i = 1; i <= 3; ++i) images.push_back({NumberedName("ks15mahou%d.hip", i), FramedImage(360 + 60 * i, 360 + 60 * i, Hue(0x60306090, i))});
  images.push_back({"ks15mainmenu.hip", FramedImage(400, 80, 0xFFE0D0A0)});
  images.push_back({"ks15menuhikari.hip", FramedImage(400, 40, 0x80FFFFFF)});
  images.push_back({"ks15ene.hip", FramedImage(600, 40, 0xA0FFE080)});
  for (const char* colour : {"blue", "green", "paple", "sky", "yellow"})
    images.push_back({std::string("ks15eneyo_") + colour + ".hip", FramedImage(12, 12, Hue(0xFF80C0FF, int(colour[0])))});
  images.push_back({"ks15hikari.hip", FramedImage(200, 200, 0x80FFFFE0)});
  images.push_back({"ks15hikarisyou.hip", FramedImage(200, 120, 0x80E0F0FF)});
  images.push_back({"ks15menu.hip", FramedImage(300, 36, 0xE0203050)});
  images.push_back({"ks15menu_hikari.hip", FramedImage(300, 36, 0x8060A0FF)});
  images.push_back({"ks15menu_kettei.hip", FramedImage(300, 36, 0xA0FFFFFF)});
  // The banner's frame and the text window stand right of the entry rows (they are
  // placed from x 410, the rows reach x 585): the window under the banner, the entry's
  // description at y 354 inside it. The frame (y 131 to 343) holds the banner and, right of
  // it, the note's box (y 279 to 339); the window starts below the frame, at y 345.
  images.push_back({"ks15bannerwaku.hip", PlacedImage(780, 212, 200, 0, ThinFrame(580, 212, 0x40FFFFFF, 0xFFFFFFFF))});
  // Stretched round the note, its corners stand 12 pixels (a quarter of the image) outside
  // the text: a thin edge at the outside leaves the text room within it.
  images.push_back({"ks15miniwaku_tips.hip", ThinFrame(48, 48, 0xE0402020, 0xFFE0B0A0)});
  images.push_back({"ks15moziwaku.hip", PlacedImage(780, 190, 200, 134, FramedImage(580, 56, 0xC0101828))});
  images.push_back({"white.hip", FramedImage(16, 16, 0xFFFFFFFF)});
  images.push_back({"ks15player1.hip", FramedImage(96, 64, 0xFFD03030)});
  images.push_back({"ks15player2.hip", FramedImage(96, 64, 0xFF3060D0)});
  images.push_back({"com.hip", FramedImage(96, 40, 0xFF909090)});
  images.push_back({"gfwl_0.hip", FramedImage(64, 64, 0xFF40A040)});
  images.push_back({"arrow_2.hip", FramedImage(32, 32, 0xFFFFE040)});
  return images;
}

NamedHips SampleMainMenuLanguageImages() {
  NamedHips images;
  for (int i = 1; i <= 12; ++i) images.push_back({NumberedName("ks15menu_%02d.hip", i), FramedImage(280, 28, Hue(0xFF4070B0, i))});
  images.push_back({"ks15menu_13.hip", FramedImage(280, 28, Hue(0xFF4070B0, 15))});
  images.push_back({"ks15menu_13_steam.hip", FramedImage(280, 28, Hue(0xFF4070B0, 13))});
  images.push_back({"ks15menu_14_steam.hip", FramedImage(280, 28, Hue(0xFF4070B0, 14))});
  for (int i = 1; i <= 15; ++i)
    images.push_back({NumberedName("ks15banner%02d.hip", i), FramedImage(240, 120, Hue(0xFF805020, i))});
  AddCaptions(images, MainMenuCaptions());
  return images;
}

LocalizeEntries MainMenuTexts() {
  return {
      {"MMT_Tutorial", u"Learn to play the game."},
      {"MMT_Arcade", u"Fight stage after stage."},
      {"MMT_Versus", u"Fight a friend or the CPU."},
      {"MMT_ScoreSTEAM", u"Fight for a high score."},
      {"MMT_ZarnithSTEAM", u"Fight on and on."},
      {"MMT_Training", u"Practise freely."},
      {"MMT_Challenge", u"Each fighter's missions."},
      {"MMT_Abyss", u"Descend into the abyss."},
      {"MMT_Story", u"Play the story."},
      {"MMT_Gallery", u"See what you unlocked."},
      {"MMT_Replay", u"Watch saved replays."},
      {"MMT_NetworkSTEAM", u"Fight online."},
      {"MMT_Legion", u"Conquer a map of rivals."},
      {"MMT_Option", u"Change the settings."},
      {"MMT_Exit", u"Back to the title."},
      // The topics tag stands over the line from 66 to 130 pixels in: the text starts past it.
      {"NEWS", u"                        Welcome to KESTRION."},
      {"CTRL_MainMenuDefault", u"^mUpDown; Move  ^mOK; OK  ^mNG; Back"},
      {"CTRL_MainMenuEntryMax1", u"^mLeftRight; Side  ^mOK; OK  ^mNG; Back"},
      {"CTRL_MainMenuEntryMax2", u"^mLeftRight; Side  ^mOK; OK  ^mNG; Back"},
      {"UNLIMITED_USE_OK", u"All fighters"},
      {"UNLIMITED_USE_NG", u"Unlocked only"},
      {"Main Option", u"Main Option"},
      {"MOP_SystemOption", u"System"},
      {"MOP_GameOption", u"Game"},
      {"MOP_ScreenSetting", u"Screen"},
      {"MOP_SoundAndLanguage", u"Sound and language"},
      {"MOP_NetworkOption", u"Network"},
      {"MOP_KeyConfig", u"Controls"},
      {"MOP_Ranking", u"Ranking"},
      {"MOP_Exit", u"Back"},
      {"GALLERY", u"GALLERY"},
  };
}

bool WriteSampleMainMenu(const std::string& dataRoot) {
  static const char* const kCodes[8] = {"jpn", "eng", "chi", "kor", "fre", "ita", "ger", "spa"};
  bool ok = WriteFile(dataRoot + "/gr/gr_mainmenu_cmn.pac", WriteGroupArchive(SampleMainMenuImages(), {}));
  const Bytes language = WriteGroupArchive(SampleMainMenuLanguageImages(), {});
  for (const char* code : kCodes) ok &= WriteFile(dataRoot + "/gr/gr_mainmenu_" + code + ".pac", language);
  ok &= WriteFile(dataRoot + "/sound/bgm/46_mainmenu.pac",
                  WriteSoundPack({{"bgm_mainmenu", 88200, 247.0f}}, SoundCodec::OggVorbis, 2, 44100));
  ok &= WriteFile(dataRoot + "/sound/se/sesample.pac", WriteSoundPack({{"sample", 2400, 700.0f}}, SoundCodec::Wave, 1, 22050));
  return ok;
}

}  // namespace kit
