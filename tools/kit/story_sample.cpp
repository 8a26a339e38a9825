/*
 * Builds the sample story's data from one list of texts and writes it under a data root. The
 * labels tie the packs together: the whole list goes into the text pack, while the voice builder
 * picks the message labels out of it and makes a tone and a lip file for each. WriteSampleStory
 * builds each text, voice and movie file once and puts the same bytes in every folder that needs
 * them. A failed write turns the result false, but the remaining writes are still attempted.
 */
#include "tools/kit/story_sample.h"

#include "tools/kit/front_end_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/languages.h"
#include "tools/kit/lip_file.h"
#include "tools/kit/movie.h"
#include "tools/kit/pac.h"
#include "tools/kit/sound_pack.h"
#include "tools/kit/story_text_pack.h"

namespace kit {
namespace {


// A window image (its left half; the game mirrors it for the right): clear, with a light
// frame where the message panel stands when it is stretched over the screen.
HipImage WindowFrame(uint32_t frame) {
  // The panel covers rows 37 to 87 and columns 112 to 255, both ends included. Its edge is two
  // pixels thick: rows 37 and 38, rows 86 and 87, columns 112 and 113. The right side has no edge
  // because the mirrored half joins there.
  constexpr uint32_t kWidth = 256, kHeight = 128, kLeft = 112, kTop = 37, kBottom = 87;
  HipImage image;
  image.width = kWidth;
  image.height = kHeight;
  image.pixels.assign(size_t(kWidth) * kHeight, 0x00000000u);
  for (uint32_t y = kTop; y <= kBottom; ++y)
    for (uint32_t x = kLeft; x < kWidth; ++x)
      if (y <= kTop + 1 || y >= kBottom - 1 || x <= kLeft + 1) image.pixels[size_t(y) * kWidth + x] = frame;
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
  };
  // The two choices have no row here, so they get neither a speaker code nor a name.
  const char* const speakers[][3] = {{"S00_0000", "vs", "VESS"}, {"S00_0001", "pk", "PIKE"},
                                     {"S00_0002", "pk", "PIKE"}, {"S00_0003", "pk", "PIKE"},
                                     {"S00_0004", "vs", "VESS"}, {"S00_0005", "vs", "VESS"}};
  for (const auto& s : speakers) {
    // The text is widened one char at a time, which holds only while codes and names are ASCII.
    const std::string code = s[1], name = s[2];
    texts.push_back({std::string("CHID_") + s[0], std::u16string(code.begin(), code.end())});
    texts.push_back({std::string("NAME_") + s[0], std::u16string(name.begin(), name.end())});
  }
  return texts;
}

Bytes SampleStoryCommonPack() {
  std::vector<PacEntry> entries;
  for (uint32_t style = 0; style < 3; ++style) {
    entries.push_back({"message_" + std::to_string(style) + ".hip", WriteHip(WindowFrame(0xFFC0D0E0u))});
    entries.push_back({"nameplate_" + std::to_string(style) + ".hip", WriteHip(FramedImage(128, 64, 0xFF304870u))});
  }
  entries.push_back({"page.hip", WriteHip(FramedImage(32, 32, 0xFFE0C040u))});
  entries.push_back({"auto.hip", WriteHip(FramedImage(32, 32, 0xFF40C0E0u))});
  entries.push_back({"select.hip", WriteHip(FramedImage(64, 64, 0xC0203050u))});
  entries.push_back({"carsol.hip", WriteHip(FramedImage(32, 32, 0xFF40A0FFu))});
  return WritePac(entries);
}

Bytes SampleStoryVoicePack(const std::vector<AtfEntry>& texts) {
  // The story's voice channels decode Ogg Vorbis at 44,100 Hz mono whatever the file name
  // says. Half a second each; the mouth restarts every sixth frame of the voice.
  constexpr uint32_t kVoiceSamples = 22050, kLipFrames = 30, kMouthEvery = 6;
  // Thirty entries for half a second make 60 lip frames a second; frames 0, 6, 12, 18 and 24 are
  // set.
  std::vector<uint8_t> lip(kLipFrames, 0);
  for (uint32_t f = 0; f < kLipFrames; f += kMouthEvery) lip[f] = 1;
  std::vector<ToneEntry> voices;
  std::vector<PacEntry> lips;
  float pitch = 220.0f;
  for (const AtfEntry& text : texts) {
    // Message keys ("S00_0000") only: choices, speaker codes and names are not voiced.
    const std::string& key = text.label;
    // The length test must come first, since the tests after it read fixed positions.
    // "CHID_S00_0000" fails on its 13 characters, "S00_SEL0" on the S at position 4.
    if (key.size() != 8 || key[0] != 'S' || key[3] != '_' || key[4] < '0' || key[4] > '9') continue;
    // Voice and lip file are added in the same pass, so entry n of one pack belongs to entry n of
    // the other.
    voices.push_back({text.label + ".wav", kVoiceSamples, pitch});
    lips.push_back({text.label + ".lip", WriteLip(lip)});
    // Only voiced texts raise the pitch: the six sample messages run from 220 to 420.
    pitch += 40.0f;
  }
  return WritePac({{"voice.pac", WriteSoundPack(voices, SoundCodec::OggVorbis, 1, 44100)}, {"lip.pac", WritePac(lips)}});
}

bool WriteSampleStory(const std::string& dataRoot) {
  const Bytes text = StoryTextPack(SampleStoryTexts());
  bool ok = WriteFile(dataRoot + "/story/story_common.pac", SampleStoryCommonPack());
  const std::vector<AtfEntry> openingTexts = {
      {"S18_0000", u"EVERY ROAD STARTS SOMEWHERE."}, {"CHID_S18_0000", u"vs"}, {"NAME_S18_0000", u"VESS"}};
  const Bytes voices = SampleStoryVoicePack(SampleStoryTexts());
  const Bytes openingVoices = SampleStoryVoicePack(openingTexts);
  for (const char* folder : {"/story/voice/", "/story/voiceEng/"}) {
    ok &= WriteFile(dataRoot + folder + "voice_s00.pac", voices);
    ok &= WriteFile(dataRoot + folder + "voice_s18.pac", openingVoices);
  }
  const Bytes opening = StoryTextPack(openingTexts);
  for (const char* language : kLanguages) {
    ok &= WriteFile(dataRoot + "/story/text/" + language + "/storytext_maindv.pac", text);
    ok &= WriteFile(dataRoot + "/story/text/" + language + "/storytext_opening.pac", opening);
  }
  const Bytes movie = WriteTinyMovie();
  // An empty movie is skipped and leaves the result as it was.
  if (!movie.empty())
    for (const char* folder : {"/movie/", "/movieeng/"}) ok &= WriteFile(dataRoot + folder + "ks15story00.wmv", movie);
  return ok;
}

}  // namespace kit
