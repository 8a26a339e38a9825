/*
 * Marks a story picture as seen in the gallery by finding its name in a fixed list. The list is
 * built once, on the first call, and a name's position plus 65 is its gallery item, so inserting
 * or reordering names would shift the items of all that follow. A null or unknown name marks
 * nothing.
 */
#include "game/modes/story/adv_story_images.h"

#include <string>
#include <vector>

#include "game/framework/save_data_manager.h"
#include "game/modes/story/speaker_codes.h"

namespace {

// The story pictures take gallery items 65 onward in this order.
constexpr int kFirstItem = 65;
constexpr int kRosterOdd = 26;  // the speaker entry of roster fighter 18

std::vector<std::string> BuildNames() {
  std::vector<std::string> names;
  auto series = [&names](const std::string& stem, int from, int to) {
    for (int i = from; i <= to; ++i) names.push_back(stem + char('0' + i / 10) + char('0' + i % 10));
  };
  series("storycg_op_", 0, 3);
  // Each number is how many pictures that speaker has: 5 gives endings 00 to 04. The four opening
  // pictures take items 65 to 68, so this block starts at 69.
  const int counts[14] = {5, 4, 6, 4, 5, 4, 4, 5, 5, 4, 4, 4, 6, 4};
  for (int f = 0; f < 14; ++f) series(std::string("storycg_") + SpeakerCodeTable[f] + "_", 0, counts[f] - 1);
  series("storycg_vl_", 0, 19);
  series("storycg_vl_", 37, 42);
  for (int f : {15, 16, 17, kRosterOdd}) series(std::string("storycg_") + SpeakerCodeTable[f] + "_", 0, 2);
  series("storycg_ed_", 0, 9);
  series("storycg_EX1_", 0, 2);
  for (const char* last : {"storycg_EX2_00", "storycg_EX2_02", "storycg_EX2_03"}) names.push_back(last);
  return names;
}

}  // namespace

void MarkStoryImageSeen(const char* name) {
  static const std::vector<std::string> names = BuildNames();
  if (!name) return;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) {
      CSaveDataManager::GetInstance()->MarkSeen(kFirstItem + int(i));
      return;
    }
}
