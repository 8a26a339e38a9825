// Seed files for the fuzz targets: small valid files of each format, one folder per target.
#pragma once
#include <string>

namespace kit {

bool WriteFuzzSeeds(const std::string& root);

}  // namespace kit
