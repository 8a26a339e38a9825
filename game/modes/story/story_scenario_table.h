// The story scenarios: for each scenario index (0 to 42) the pack of its compiled script,
// read from "data/story/script/", and the pack of its texts, read from
// "data/story/text/<language code>/". Teaching scenarios share a text pack.
#pragma once
#include <cstdint>

// Null for an index outside the table.
const char* GetStoryScriptPack(int32_t scenario);
const char* GetStoryTextPack(int32_t scenario);
