// The thirteen graphic groups, static records built before the game starts. The seven
// backdrop groups share slots 281 and 282, so at most one of them is loaded at a time.
#include <cstring>

#include "Scene/Consumer/cons_ResidentPack.h"

namespace {

CResidentPack g_groups[] = {
    {"gr_johchu", 6, 7, 1, 1},
    {"gr_mainmenu", 256, 257, 0, 0},
    {"gr_storyselect", 260, 261, 0, 0},
    {"gr_background", 281, 282, 0, 0},
    {"gr_gallery", 263, 264, 0, 0},
    {"gr_network", 277, 278, 0, 0},
    {"gr_replaytheater_bg", 281, 282, 0, 0},
    {"gr_network_bg", 281, 282, 0, 0},
    {"gr_gallery_bg", 281, 282, 0, 0},
    {"gr_tutorial_bg", 281, 282, 0, 0},
    {"gr_legion_bg", 281, 282, 0, 0},
    {"gr_abyss", 295, 296, 0, 0},
    {"gr_abyss_bg", 281, 282, 0, 0},
};

}  // namespace

CResidentPack* GetResidentGroup_Johchu() { return &g_groups[0]; }

void ResetResidentGroups() {
  for (CResidentPack& group : g_groups) group.Reset();
}

CResidentPack* GetResidentGroup(const char* name) {
  for (CResidentPack& group : g_groups)
    if (name && std::strcmp(group.name.text, name) == 0) return &group;
  return nullptr;
}
