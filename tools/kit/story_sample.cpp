#include "tools/kit/story_sample.h"

#include "tools/kit/front_end_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/pac.h"
#include "tools/kit/story_text_pack.h"

namespace kit {
namespace {

const char* const kLanguages[] = {"jpn", "eng", "chi", "kor", "fre", "ita", "ger", "spa"};

// A window image: clear inside, a light frame along its edges.
HipImage WindowFrame(uint32_t width, uint32_t height, uint32_t frame) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, 0x00000000u);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      if (x < 4 || y < 4 || y >= height - 4) image.pixels[size_t(y) * width + x] = frame;
  return image;
}

}  // namespace

std::vector<AtfEntry> SampleStoryTexts() {
  std::vector<AtfEntry> texts = {
      {"S00_0000", u"THE ROAD NORTH IS CLOSED, BUT I MUST CROSS IT."},
      {"S00_0001", u"THEN YOU WILL HAVE TO GO THROUGH ME."},
      {"S00_SEL0", u"FIGHT"},
      {"S00_SEL1", u"TALK FIRST"},
      {"S00_0002", u"SO BE IT."},
      {"S00_0003", u"WORDS WILL NOT MOVE ME."},
      {"S00_0004", u"READY YOURSELF."},
      {"S00_0005", u"THE ROAD IS OPEN."},
      {"S00_TITLE", u"THE CLOSED ROAD"},
  };
  const char* const speakers[][3] = {{"S00_0000", "vs", "VESS"}, {"S00_0001", "pk", "PIKE"},
                                     {"S00_0002", "pk", "PIKE"}, {"S00_0003", "pk", "PIKE"},
                                     {"S00_0004", "vs", "VESS"}, {"S00_0005", "vs", "VESS"}};
  for (const auto& s : speakers) {
    const std::string code = s[1], name = s[2];
    texts.push_back({std::string("CHID_") + s[0], std::u16string(code.begin(), code.end())});
    texts.push_back({std::string("NAME_") + s[0], std::u16string(name.begin(), name.end())});
  }
  return texts;
}

Bytes SampleStoryCommonPack() {
  std::vector<PacEntry> entries;
  for (uint32_t style = 0; style < 3; ++style) {
    entries.push_back({"message_" + std::to_string(style) + ".hip", WriteHip(WindowFrame(256, 128, 0xFFC0D0E0u))});
    entries.push_back({"nameplate_" + std::to_string(style) + ".hip", WriteHip(FramedImage(128, 64, 0xFF304870u))});
  }
  entries.push_back({"page.hip", WriteHip(FramedImage(32, 32, 0xFFE0C040u))});
  entries.push_back({"auto.hip", WriteHip(FramedImage(32, 32, 0xFF40C0E0u))});
  entries.push_back({"select.hip", WriteHip(FramedImage(64, 64, 0xC0203050u))});
  entries.push_back({"carsol.hip", WriteHip(FramedImage(32, 32, 0xFF40A0FFu))});
  return WritePac(entries);
}

bool WriteSampleStory(const std::string& dataRoot) {
  const Bytes text = StoryTextPack(SampleStoryTexts());
  bool ok = WriteFile(dataRoot + "/story/story_common.pac", SampleStoryCommonPack());
  for (const char* language : kLanguages)
    ok &= WriteFile(dataRoot + "/story/text/" + language + "/storytext_maindv.pac", text);
  return ok;
}

}  // namespace kit
