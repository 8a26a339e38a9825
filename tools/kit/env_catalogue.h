// Writes the environment files: the catalogue "catalog_env.pac" (a compressed key-value
// text) and title-storage blocks, either a checksummed "KVRM" block or a bare "FPAC" pack
// whose third header word is its size, each holding the text as "tmsenv.info".
#pragma once
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

Bytes WriteCatalogueEnv(const std::string& text);
Bytes WriteTitleStorageKvrm(const std::string& text);
Bytes WriteTitleStoragePac(const std::string& text);
// A catalogue text with two versions that sets every key the game reads.
std::string SampleCatalogueText();

}  // namespace kit
