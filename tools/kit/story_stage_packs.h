// The sample story's staging data: the portrait packs of the two sample fighters (story
// folder "char/"), an image pack of pictures for display entries ("image/") and the
// story's common pack; and the seeds of the portrait fuzz targets.
#pragma once
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

// The image pack: HIP pictures a story script shows as display entries, nested as the
// adventure scene reads it (singles, indexed images, palettes); the "image/" pack holds
// all, "image_cmn/" and each split language's "image_xxx/" their shares.
Bytes SampleStoryImagePack();
bool WriteSampleStoryStage(const std::string& dataRoot);
bool WriteStoryStageFuzzSeeds(const std::string& root);

}  // namespace kit
