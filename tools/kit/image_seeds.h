// Seed files for the image readers' fuzz targets: HIP images of every scheme, palettes
// and DDS files, each behind the few shape bytes the targets read first.
#pragma once
#include <string>

namespace kit {

bool WriteImageFuzzSeeds(const std::string& root);

}  // namespace kit
