#include "tools/kit/title_pack.h"

#include <vector>

#include "tools/kit/dds.h"
#include "tools/kit/hip.h"
#include "tools/kit/movie.h"
#include "tools/kit/pac.h"
#include "tools/kit/sound_pack.h"
#include "tools/kit/ui_layout.h"

namespace kit {

namespace {

Bytes Hip(uint32_t width, uint32_t height, uint32_t colour) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, colour);
  return WriteHip(image);
}

Bytes Dds(uint32_t width, uint32_t height, uint32_t colour) {
  DdsImage page;
  page.width = width;
  page.height = height;
  page.levels.push_back(ArgbBytes(std::vector<uint32_t>(size_t(width) * height, colour)));
  return WriteDds(page);
}

// One image drawn whole, centred on the object.
Bytes Layout(const std::string& image, float width, float height) {
  UiLayout layout;
  layout.images = {image};
  layout.parts = {{{0, 0, width, height}, {-width / 2, -height / 2, width, height}}};
  return WriteUiLayout(layout);
}

// The logo shows for two seconds; the title image stays until the menu ends; the ranking
// entries wait for the back key.
Bytes Script() {
  UiScript script;
  script.entries.push_back({"CorpLogo", {Ui("ChangeAnimation", {0}), Ui("SetPosition", {640, 384, 0}), Ui("Wait", {120})}});
  script.entries.push_back({"KSTitleCons",
                            {Ui("ChangeAnimation", {1}), Ui("SetPosition", {640, 300, 0}), Ui("SetLabel", {0}),
                             Ui("Wait", {60}), Ui("JumpToLabel", {0})}});
  script.entries.push_back({"KSOpening", {Ui("SetLabel", {0}), Ui("Wait", {60}), Ui("JumpToLabel", {0})}});
  for (const char* ranking : {"RankingBaseA", "RankingBaseB"})
    script.entries.push_back({ranking, {Ui("SetLabel", {0}), Ui("Wait", {60}), Ui("JumpToLabel", {0})}});
  return WriteUiScript(script);
}

}  // namespace

Bytes WriteSampleTitlePack() {
  Bytes hips = WritePac({{"title_corplogo.hip", Hip(256, 64, 0xFFE0E0E0u)}, {"title_logo.hip", Hip(512, 128, 0xFF3060C0u)}});
  Bytes dds = WritePac({{"title_glow.dds", Dds(64, 64, 0x80FFFFFFu)}});
  Bytes fonts = WritePac({{"rankfont0.hip", Hip(128, 64, 0xFFFFFFFFu)}});
  Bytes backgrounds = WritePac({{"rank_bg_dv.hip", Hip(64, 128, 0xFF202040u)}});
  Bytes animations = WritePac({{"corplogo.jon", Layout("title_corplogo.bmp", 256, 64)},
                               {"titlelogo.jon", Layout("title_logo.bmp", 512, 128)}});
  return WriteCompressedPac(WritePac({{"images.pac", hips},
                                      {"dds.pac", dds},
                                      {"fonts.pac", fonts},
                                      {"backgrounds.pac", backgrounds},
                                      {"animations.pac", animations},
                                      {"title.etc", Script()}}));
}

bool WriteSampleTitle(const std::string& dataRoot) {
  bool ok = WriteFile(dataRoot + "/etc/title.pac", WriteSampleTitlePack());
  ok &= WriteFile(dataRoot + "/sound/bgm/02_title.pac",
                  WriteSoundPack({{"bgm_title", 88200, 262.0f}}, SoundCodec::OggVorbis, 2, 44100));
  MovieShape shape;
  shape.width = 320;
  shape.height = 192;
  shape.frames = 48;
  shape.fps = 24;
  const Bytes movie = WriteTinyMovie(shape);
  if (!movie.empty()) ok &= WriteFile(dataRoot + "/movie/didirazizavez.wmv", movie);
  return ok;
}

}  // namespace kit
