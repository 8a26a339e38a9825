// The sample abyss boss tables: "Abyss/Abyss_boss.pac" with the four courses' entries
// ("AbyssBossTable_LV01.bin" .. "_LV04.bin", 5, 25, 50 and 100 records of 72 bytes), every
// boss one of the sample fighters on the sample stage, stronger and better paying with depth.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

// One boss record: its 18 words in file order.
using AbyssBossWords = std::vector<int32_t>;

// The entry bytes of a list of records.
Bytes WriteAbyssBossEntry(const std::vector<AbyssBossWords>& records);
// The sample's record `i` of course `course`.
AbyssBossWords SampleAbyssBoss(uint32_t course, uint32_t i);
// The archive with the four courses' sample tables.
Bytes WriteSampleAbyssBossPack();
bool WriteSampleAbyss(const std::string& dataRoot);

}  // namespace kit
