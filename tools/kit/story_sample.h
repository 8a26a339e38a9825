// The sample story: scenario 0's script (a first scene of messages with a choice, a save
// point into a second scene, a story battle of the sample fighters, an interlude, the story
// movie and the clear), its text pack in every language folder, the common pack of the message window's
// images, the voice pack and the movie in both movie folders.
#pragma once
#include <string>
#include <vector>

#include "tools/kit/atf.h"
#include "tools/kit/byte_writer.h"

namespace kit {

// The text keys the sample script shows, with their speaker codes and names shown.
std::vector<AtfEntry> SampleStoryTexts();
Bytes SampleStoryCommonPack();
// The messages' voices (entry 0, a sound pack) and their lip files (entry 1).
Bytes SampleStoryVoicePack(const std::vector<AtfEntry>& texts);
bool WriteSampleStory(const std::string& dataRoot);

}  // namespace kit
