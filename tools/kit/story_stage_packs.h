// The sample story's staging data: the portrait packs of the two sample fighters (story
// folder "char/"), an image pack of pictures for display entries ("image/"), a 3-D
// background ("bg/": a model pack and its texture pack) and the story's common pack; and
// the seeds of the portrait fuzz targets.
#pragma once
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

// The image pack: HIP pictures a story script shows as display entries, nested as the
// adventure scene reads it (singles, indexed images, palettes); the "image/" pack holds
// all, "image_cmn/" and each split language's "image_xxx/" their shares.
Bytes SampleStoryImagePack();
// The background: the sample stage's model alone (no events, motions, sounds or cameras)
// and its textures; the script names them as background 0.
extern const char* const kSampleStoryBackground;
extern const char* const kSampleStoryBackgroundTextures;
Bytes SampleStoryBackgroundModel();
Bytes SampleStoryBackgroundTextures();
bool WriteSampleStoryStage(const std::string& dataRoot);
bool WriteStoryStageFuzzSeeds(const std::string& root);

}  // namespace kit
