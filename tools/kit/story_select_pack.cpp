#include "tools/kit/story_select_pack.h"

#include <cctype>
#include <iterator>

#include "tools/kit/boot_packs.h"
#include "tools/kit/numbered_name.h"
#include "tools/kit/screen_captions.h"
#include "tools/kit/sound_pack.h"

namespace kit {
namespace {

// The board's codes: the eighteen fighter stories, the two extras and the ending.
const char* const kBoardCodes[] = {"dv", "kd", "vs", "im", "pk", "gb", "sm", "qr", "ts", "os", "zk",
                                   "iv", "mi", "vg", "rp", "gh", "tw", "od", "ex1", "ex2", "ed"};

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A picture in one colour with an edge `edge` pixels wide. A thin edge stays thin where the
// picture is stretched, where FramedImage's edge of an eighth of the picture would grow: the
// boards' plates, the black behind them and their highlight are pictures of the layout space
// (1280 x 768, the size the boards draw them at), which would band the board; a row's frames
// stretched along a row 499 pixels wide would hide the first letters of its title.
HipImage EdgedImage(uint32_t width, uint32_t height, uint32_t fill, uint32_t edge, uint32_t edgeColour) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(image.width) * image.height, fill);
  image.scheme = HipScheme::RunA;
  for (uint32_t y = 0; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x)
      if (x < edge || y < edge || x >= image.width - edge || y >= image.height - edge)
        image.pixels[size_t(y) * image.width + x] = edgeColour;
  return image;
}

HipImage BoardLayer(uint32_t fill, uint32_t edge, uint32_t edgeColour) { return EdgedImage(1280, 768, fill, edge, edgeColour); }

uint32_t StoryHue(uint32_t base, int n) { return base ^ (uint32_t(n * 37 % 256) << 8) ^ uint32_t(n * 71 % 256); }

// Half as bright: a name plate's white caption stays readable on it, also at the half
// alpha an entry off the cursor is drawn with.
uint32_t Darker(uint32_t colour) { return 0xFF000000u | ((colour >> 1) & 0x7F7F7Fu); }

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

NamedHips StorySelectImages() {
  NamedHips images = {
      {"panel_00.hip", FramedImage(440, 300, 0xC0303848)},
      {"panel_01.hip", FramedImage(440, 300, 0xE0C0A040)},
      {"panel_storyselect.hip", FramedImage(400, 260, 0xFF284870)},
      {"panel_senmei.hip", FramedImage(400, 260, 0xFF387040)},
      {"storyselect_2.hip", FramedImage(280, 36, 0xFFE0C040)},
      {"tips_2.hip", FramedImage(280, 36, 0xFF80E040)},
      {"begginer0.hip", FramedImage(180, 40, 0xFF505050)},
      {"begginer1.hip", FramedImage(180, 40, 0xFF40C060)},
      // Behind a board: the backdrop dimmed, not hidden. Over it, added: a light edge only.
      {"black.hip", BoardLayer(0xA0000000, 0, 0)},
      {"white_1.hip", BoardLayer(0x00000000, 4, 0x60FFFFFF)},
      {"white_2.hip", BoardLayer(0x00000000, 4, 0x40FFFFFF)},
      // A row: its back covers what lies under the row's band, its frame is an edge only, and
      // the cursor and its flash, drawn over the row, edges round a light tint that leave the
      // title under them readable.
      {"frame.hip", EdgedImage(256, 32, 0x00000000, 2, 0xFF8090A0)},
      {"frame_2.hip", EdgedImage(256, 32, 0xFF203040, 2, 0xFF304860)},
      {"frame_3.hip", EdgedImage(256, 32, 0x3040A0FF, 2, 0xFF80C8FF)},
      {"frame_4.hip", EdgedImage(256, 32, 0x1880C0FF, 2, 0xFFA0D8FF)},
      {"plate_story1_1.hip", BoardLayer(0x60203858, 12, 0xFF7090B8)},
      {"plate_load_1.hip", BoardLayer(0x60205838, 12, 0xFF70B890)},
      {"plate_tips_1.hip", BoardLayer(0x60584020, 12, 0xFFB89070)},
      {"plate_tips_2.hip", BoardLayer(0x60582058, 12, 0xFFB870B8)},
      {"vesperline.hip", FramedImage(200, 32, 0xFF8040C0)},
      {"opning.hip", FramedImage(200, 32, 0xFFC08040)},
      {"c_complete.hip", FramedImage(40, 20, 0xFFFFD040)},
      {"c_complete_mono.hip", FramedImage(40, 20, 0xFF908050)},
      {"c_lock.hip", FramedImage(24, 24, 0xFFC03030)},
      {"c_lock_mono.hip", FramedImage(24, 24, 0xFF703030)},
      {"c_new.hip", FramedImage(32, 16, 0xFF30C0FF)},
      {"c_new_l.hip", FramedImage(32, 16, 0xFFA0F0FF)},
      {"c_clear.hip", FramedImage(40, 16, 0xFF40E040)},
      {"c_clear_mono.hip", FramedImage(40, 16, 0xFF407040)},
      {"c_achive.hip", FramedImage(40, 16, 0xFFE08040)},
      {"c_achive_mono.hip", FramedImage(40, 16, 0xFF705030)},
      {"dmy.hip", FramedImage(8, 8, 0x00000000)},
  };
  for (int i = 0; i < int(std::size(kBoardCodes)); ++i) {
    const std::string code = kBoardCodes[i];
    images.push_back({"icon1_" + code + "_color.hip", FramedImage(40, 32, StoryHue(0xFF3070C0, i))});
    images.push_back({"icon1_" + code + "_mono.hip", FramedImage(40, 32, 0xFF707070)});
    images.push_back({"rname_" + code + ".hip", FramedImage(120, 20, Darker(StoryHue(0xFFD0D0E0, i)))});
  }
  // The load menu's name plates; roster position 14 has no story and no plate.
  for (int f = 0; f < kRosterFighters; ++f)
    if (f != 14) images.push_back({"lname_" + Lower(kRosterCodes[f]) + "_0.hip", FramedImage(160, 24, Darker(StoryHue(0xFFC0C0D0, f)))});
  for (int k = 1; k <= 8; ++k) images.push_back({NumberedName("tips_title_%d.hip", k), FramedImage(120, 24, StoryHue(0xFF60A060, k))});
  AddCaptions(images, StorySelectCaptions());
  return images;
}

LocalizeEntries StorySelectTexts() {
  LocalizeEntries texts = {
      {"STMN_CategoryStoryT", u"Play the story of each fighter."},
      {"STMN_CategoryTipsT", u"Learn the game through short stories."},
      {"CTRL_StoryCategory", u"^mLeftRight; Select  ^mOK; Decide  ^mNG; Back"},
      {"CTRL_StorySelect_Default", u"^mUpDown; Select  ^mOK; Decide  ^mL1;^mR1; Saved stories  ^mNG; Back"},
      {"CTRL_StorySelect_Load", u"^mUpDown; Select  ^mOK; Resume  ^mWest; Delete  ^mL1;^mR1; Stories  ^mNG; Back"},
      {"CTRL_StorySelect_Tips", u"^mUpDown; Select  ^mOK; Decide  ^mNG; Back"},
      {"STLD_SaveDataDeleteYesNo", u"Delete this story save?"},
  };
  const char* const labels[] = {"Vesperline", "Opening", "Dv", "Kd", "Vs", "Im", "Pk", "Gb", "Sm", "Qr", "Ts", "Os",
                                "Zk", "Iv", "Mi", "Vg", "Rp", "Gh", "Tw", "Od", "Ex1", "Ex2", "Ending"};
  for (const char* label : labels) {
    texts.push_back({std::string("STMN_") + label, Wide(label)});
    texts.push_back({std::string("STMN_") + label + "T", Wide(std::string("The story: ") + label + ".")});
  }
  for (int k = 0; k < 6; ++k) {
    texts.push_back({NumberedName("STLD_LoadSlot%d", k), Wide(NumberedName("Slot %d", k + 1))});
    texts.push_back({NumberedName("STLD_LoadSlot%dT", k), u"Resume the story saved here."});
  }
  for (int k = 0; k < 5; ++k) {
    texts.push_back({NumberedName("VRTP_TipsSlot%d", k), Wide(NumberedName("Lesson %d", k + 1))});
    texts.push_back({NumberedName("VRTP_TipsSlot%dT", k), u"A short story that teaches the basics."});
    texts.push_back({NumberedName("TIPS_KSVRTipsTitle%d", k + 1), Wide(NumberedName("First steps %d", k + 1))});
  }
  for (int k = 0; k < 8; ++k) {
    texts.push_back({NumberedName("STTP_TipsSlot%d", k), Wide(NumberedName("Tip %d", k + 1))});
    texts.push_back({NumberedName("STTP_TipsSlot%dT", k), u"A short story that teaches a technique."});
    texts.push_back({NumberedName("TIPS_TipsTitle%d", k + 1), Wide(NumberedName("Technique %d", k + 1))});
  }
  return texts;
}

bool WriteSampleStorySelect(const std::string& dataRoot) {
  static const char* const kCodes[8] = {"jpn", "eng", "chi", "kor", "fre", "ita", "ger", "spa"};
  bool ok = WriteFile(dataRoot + "/gr/gr_storyselect_cmn.pac", WriteGroupArchive(StorySelectImages(), {}));
  const Bytes empty = WriteGroupArchive({}, {});
  for (const char* code : kCodes) ok &= WriteFile(dataRoot + "/gr/gr_storyselect_" + code + ".pac", empty);
  ok &= WriteFile(dataRoot + "/sound/bgm/31_bgm_iv.pac",
                  WriteSoundPack({{"bgm_iv", 88200, 196.0f}}, SoundCodec::OggVorbis, 2, 44100));
  return ok;
}

}  // namespace kit
