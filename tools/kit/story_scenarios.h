// The stories the story menus offer on a new save besides the opening: the board's first
// entry, "Vesperline" (scenario 21: a scene of dialogue between the two sample fighters,
// their story battle, a closing line and the clear), and the teaching menu's first lesson
// (scenario 32: a scene of dialogue and the clear). Each with its script pack, its text
// pack in every language folder and its voice pack in both voice folders; the staging
// (common pack, background, portraits) is the sample story's.
#pragma once
#include <string>

namespace kit {

bool WriteStoryScenarios(const std::string& dataRoot);

}  // namespace kit
