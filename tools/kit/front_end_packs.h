// The front end's data: graphic groups (a common and a per-language archive, each a
// packed archive whose entry 0 holds HIP images and entry 1 DDS images by name), the
// sample's "gr_johchu" images (window frames, bands, bars, cursors, the icon sheets, the
// menu font atlas, replay rows) and the sample's localisation packs of every language.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/dds.h"
#include "tools/kit/hip.h"
#include "tools/kit/localize_pack.h"

namespace kit {

using NamedHips = std::vector<std::pair<std::string, HipImage>>;
using NamedDds = std::vector<std::pair<std::string, DdsImage>>;

Bytes WriteGroupArchive(const NamedHips& hips, const NamedDds& dds);

// A plain image of one colour, framed lighter, so pictures tell images apart.
HipImage FramedImage(uint32_t width, uint32_t height, uint32_t colour);
// The width of that frame.
uint32_t FrameWidth(uint32_t width, uint32_t height);

// The sample's "gr_johchu": the common images, and those of one language (its code).
NamedHips SampleJohchuImages();
NamedDds SampleJohchuDds();
NamedHips SampleJohchuLanguageImages(const std::string& code);
// The texts of the sample's localisation packs: English, and Japanese where the letter
// font has the kana.
LocalizeEntries SampleEnglishTexts();
LocalizeEntries SampleJapaneseTexts();

// Writes localize/<code>.pac for the eight languages (the six without texts of their own
// copy English) and gr/gr_johchu_cmn.pac with gr/gr_johchu_<code>.pac under dataRoot.
bool WriteSampleFrontEnd(const std::string& dataRoot);

// Seeds of the localisation-text and graphic-group fuzz targets under root.
bool WriteFrontEndFuzzSeeds(const std::string& root);

}  // namespace kit
