// The sample story: scenario 0's script (a first scene of messages with a choice, a save
// point into a second scene, a story battle of the sample fighters and the clear), its text
// pack in every language folder and the common pack of the message window's images.
#pragma once
#include <string>
#include <vector>

#include "tools/kit/atf.h"
#include "tools/kit/byte_writer.h"

namespace kit {

// The text keys the sample script shows, with their speaker codes and names shown.
std::vector<AtfEntry> SampleStoryTexts();
Bytes SampleStoryCommonPack();
bool WriteSampleStory(const std::string& dataRoot);

}  // namespace kit
