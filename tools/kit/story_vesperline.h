// The story of the story board's first entry, "Vesperline" (scenario 21): a scene of
// dialogue between the two sample fighters, their story battle, a closing line and the
// clear. Its script pack, its text pack in every language folder and its voice pack in both
// voice folders; the staging (common pack, background, portraits) is the sample story's.
#pragma once
#include <string>
#include <vector>

#include "tools/kit/atf.h"

namespace kit {

// The message keys with their speaker codes ("CHID_") and names shown ("NAME_").
std::vector<AtfEntry> VesperlineTexts();
bool WriteVesperlineStory(const std::string& dataRoot);

}  // namespace kit
