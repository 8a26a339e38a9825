/*
 * Builds the pictures, background and avatars that the sample story is staged with, and writes
 * them under the story folder. Small generated images are wrapped into a nested image pack, either
 * as one complete pack or split into a common part and a language part. The background borrows its
 * model and textures from the sample stage. The fuzz seeds reuse the avatar pack builder, so they
 * start from well-formed data.
 */
#include "tools/kit/story_stage_packs.h"

#include "tools/kit/avatar_layout.h"
#include "tools/kit/hip.h"
#include "tools/kit/languages.h"
#include "tools/kit/pac.h"
#include "tools/kit/stage_pack.h"

namespace kit {
namespace {

// Two flat halves rather than a blend: with a height of 128, rows 0 to 63 take the first colour
// and the rest the second. Pixels are appended row by row, so the loops must keep this order.
Bytes Gradient(uint32_t w, uint32_t h, uint32_t from, uint32_t to) {
  HipImage image;
  image.width = w;
  image.height = h;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) image.pixels.push_back(y * 2 < h ? from : to);
  image.scheme = HipScheme::RunA;
  return WriteHip(image);
}

// An indexed-colour sign: stripes of palette entries 1 and 2, with its palette.
Bytes IndexedSign() {
  // The pixels here are palette indices, not colours: rows 0 to 31 hold 1 and rows 32 to 47 hold
  // 2, so the palette needs at least three entries.
  HipImage image;
  image.width = 96;
  image.height = 48;
  image.format = 1;
  for (uint32_t y = 0; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x) image.pixels.push_back(y < 32 ? 1 : 2);
  return WriteHip(image);
}

Bytes SignPalette() { return WriteHipPalette({0x00000000, 0xFF20A060, 0xFFE0E040}); }

// An image pack nests three packs: single textures, indexed-colour images and, entry for
// entry, their palettes.
Bytes NestedImagePack(const std::vector<PacEntry>& singles, bool indexed) {
  // Image and palette are added together to keep their positions equal. Without indexed images
  // both packs are still written, empty, so the outer pack keeps its three entries.
  std::vector<PacEntry> images, palettes;
  if (indexed) {
    images.push_back({"story_sign.hip", IndexedSign()});
    palettes.push_back({"story_sign.hpl", SignPalette()});
  }
  return WritePac(
      {{"single.pac", WritePac(singles)}, {"index.pac", WritePac(images)}, {"palette.pac", WritePac(palettes)}});
}

std::vector<PacEntry> CommonImages() {
  return {{"story_room.hip", Gradient(256, 128, 0xFF405070, 0xFF283040)},
          // Four 32-pixel cells of an animated sheet.
          {"story_spark.hip", Gradient(32, 128, 0xFFFFC040, 0xFFFF6020)}};
}

std::vector<PacEntry> LanguageImages() { return {{"story_flash.hip", Gradient(64, 64, 0xFFFFFFFF, 0xFFFFE080)}}; }


}  // namespace

const char* const kSampleStoryBackground = "story_bg_room.pac";
const char* const kSampleStoryBackgroundTextures = "story_bg_room_img.pac";

Bytes SampleStoryBackgroundModel() {
  // Only the model is set; the events, motions, sounds and cameras stay empty, so the pack ends
  // after entry 0.
  StageModelPack pack;
  pack.model = SampleStage().model;
  return WriteStageModelPack(pack);
}

Bytes SampleStoryBackgroundTextures() { return WriteStageTexturePack(SampleStageImages()); }

Bytes SampleStoryImagePack() {
  std::vector<PacEntry> images = CommonImages();
  for (const PacEntry& image : LanguageImages()) images.push_back(image);
  return NestedImagePack(images, true);
}

bool WriteSampleStoryStage(const std::string& dataRoot) {
  const std::string story = dataRoot + "/story/";
  bool ok = WriteFile(story + "char/avatar_vs.pac", SampleAvatarPack("vs", 0x3050A0));
  ok &= WriteFile(story + "char/avatar_pk.pac", SampleAvatarPack("pk", 0xA04050));
  ok &= WriteFile(story + "image/story_sample.pac", SampleStoryImagePack());
  ok &= WriteFile(story + "bg/" + kSampleStoryBackground, SampleStoryBackgroundModel());
  ok &= WriteFile(story + "bg/" + kSampleStoryBackgroundTextures, SampleStoryBackgroundTextures());
  // English and the European languages load a common pack and one of their own.
  ok &= WriteFile(story + "image_cmn/story_sample.pac", NestedImagePack(CommonImages(), true));
  // These are positions in kLanguages, so a change of its order changes which folders are written.
  // The sign is left out because the common pack already holds it.
  for (int language : {1, 4, 5, 6, 7})
    ok &= WriteFile(story + "image_" + kLanguages[language] + "/story_sample.pac",
                    NestedImagePack(LanguageImages(), false));
  return ok;
}

bool WriteStoryStageFuzzSeeds(const std::string& root) {
  const Bytes pack = SampleAvatarPack("vs", 0x3050A0);
  AvatarLayoutBase base{"normal", {{"normal", "vs_base", {{"vs_face", "vs_eye", "", "vs_mouth", ""}}}}, {}, false, {}};
  AvatarLayoutFace face;
  face.blink = "010";
  face.masks = {{"def", 0, -1, 0}};
  base.faces = {face};
  bool ok = WriteFile(root + "/avatar_layout_fuzz/sample.bin", WriteAvatarLayout({base}));
  ok &= WriteFile(root + "/avatar_pack_fuzz/sample.pac", pack);
  return ok;
}

}  // namespace kit
