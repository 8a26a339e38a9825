// The scenario board: 23 entries over the plate, a status badge on each.
#include <cstdio>

#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story/story_category_select.h"
#include "game/modes/story/story_menus.h"
#include "game/modes/story/story_ui_scene.h"

namespace {

constexpr int32_t kWidth = 230, kHeight = 40;
// Board rows sit 64 apart from y 238 to 750, so the ones from 558 down start below this band and
// come into view only by scrolling.
constexpr int32_t kBandTop = 225, kBandBottom = 535;

// An entry's place in kBoard is its item index. The four links hold such indices, and the cursor
// and StoryMainMenuItemToScenario use the same numbering, so moving an entry means renumbering
// every link to it. A link to itself, as left and right of item 0, keeps the cursor where it is.
struct BoardItem {
  const char* label;
  int32_t x, y;
  const char* code;  // icon and name plate code; null for the two picture entries
  int32_t left, right, up, down;
};

// Items 0 and 1 show a picture; the others their code's icons and name plate.
constexpr BoardItem kBoard[CStoryMainMenu::kItems] = {
    {"STMN_Vesperline", 525, 238, nullptr, 0, 0, 22, 1},
    {"STMN_Opening", 525, 302, nullptr, 1, 1, 0, 2},
    {"STMN_Dv", 525, 366, "dv", 2, 2, 1, 4},
    {"STMN_Kd", 123, 430, "kd", 6, 4, 2, 7},
    {"STMN_Vs", 391, 430, "vs", 3, 5, 2, 8},
    {"STMN_Im", 659, 430, "im", 4, 6, 2, 9},
    {"STMN_Pk", 927, 430, "pk", 5, 3, 2, 10},
    {"STMN_Gb", 123, 494, "gb", 10, 8, 3, 11},
    {"STMN_Sm", 391, 494, "sm", 7, 9, 4, 12},
    {"STMN_Qr", 659, 494, "qr", 8, 10, 5, 13},
    {"STMN_Ts", 927, 494, "ts", 9, 7, 6, 14},
    {"STMN_Os", 123, 558, "os", 14, 12, 7, 16},
    {"STMN_Zk", 391, 558, "zk", 11, 13, 8, 17},
    {"STMN_Iv", 659, 558, "iv", 12, 14, 9, 18},
    {"STMN_Mi", 927, 558, "mi", 13, 11, 10, 19},
    {"STMN_Vg", 525, 686, "vg", 20, 21, 17, 22},
    {"STMN_Rp", 123, 622, "rp", 19, 17, 11, 20},
    {"STMN_Gh", 391, 622, "gh", 16, 18, 12, 15},
    {"STMN_Tw", 659, 622, "tw", 17, 19, 13, 21},
    {"STMN_Od", 927, 622, "od", 18, 16, 14, 21},
    {"STMN_Ex1", 257, 686, "ex1", 21, 15, 16, 22},
    {"STMN_Ex2", 793, 686, "ex2", 15, 20, 18, 22},
    {"STMN_Ending", 525, 750, "ed", 22, 22, 15, 0},
};

constexpr const char* kPictures[2] = {"vesperline.hip", "opning.hip"};
// Holds 2 to 22 once each. Items 0 and 1 must stay out, because their null code would reach the %s
// of the name formats. Item 15 stands between 20 and 21, as it does on the board's 686 row.
constexpr int32_t kBuildOrder[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 15, 21, 22};

// Writes pass and blink on top of what SetPart sets. SetPart leaves those two alone, so a part
// that is reused needs the reset in SetEntry first.
void SetBadge(CMenuItemPart* part, const char* name, const char* idle, float x, float y, int32_t pulse) {
  story_menus::SetPart(part, CMenuItemPart::kImage, name, idle, x, y);
  part->pass = CMenuItemPart::kSecondPass;
  part->blink = pulse;
}

// Parts 0 and 1 and the look every scenario item shares; parts 2-5 off.
void SetEntry(CMenuItem* item, int32_t width, const char* colourIcon, const char* monoIcon, const char* namePlate) {
  story_menus::SetPlateItemLook(item);
  story_menus::SetPart(&item->valueSlots[0], CMenuItemPart::kImage, colourIcon, monoIcon, float(width - 52), 20.0f);
  story_menus::SetPart(&item->valueSlots[1], CMenuItemPart::kImage, namePlate, "", 109.0f, -10.0f);
  // The rows are rebuilt in place, so without this reset a badge or percentage from the build
  // before would stay beside the new one when the save state changes.
  for (int32_t k = 2; k <= 5; ++k) item->valueSlots[k] = CMenuItemPart{};
}

// Both badges share one position and one part, since an item shows one or the other. Only the new
// badge gets blink 1.
void SetLockOrNew(CMenuItemPart* part, bool locked) {
  if (locked)
    SetBadge(part, "c_lock.hip", "c_lock_mono.hip", 75.0f, 16.0f, 0);
  else
    SetBadge(part, "c_new.hip", "c_new_l.hip", 75.0f, 16.0f, 1);
}

void SetComplete(CMenuItemPart* part) { SetBadge(part, "c_complete.hip", "c_complete_mono.hip", 92.0f, 21.0f, 0); }

}  // namespace

CStoryMainMenu::CStoryMainMenu() {
  Setup("StoryMainMenu", rows, kItems, GetResidentGroup("gr_storyselect"), nullptr);
  BuildItems();
  openStyle = 1;
}

// Runs from the constructor, on opening and from PreUpdate, and writes all 23 rows again from the
// table and the save. A change made to a row elsewhere lasts only until the next build if this
// code also sets that field.
void CStoryMainMenu::BuildItems() {
  CResidentPack* group = GetResidentGroup("gr_storyselect");
  auto set = [&](int32_t i) {
    const BoardItem& b = kBoard[i];
    rows[i].Set(b.label, 0, 0, 0, i, b.left, b.right, b.up, b.down, b.x, b.y, kWidth, kHeight, group, 0);
  };
  for (int32_t i = 0; i < 2; ++i) {
    set(i);
    story_menus::SetPlateItemLook(&rows[i]);
    story_menus::SetPart(&rows[i].valueSlots[0], CMenuItemPart::kImage, kPictures[i], "", 115.0f, 20.0f);
  }
  for (int32_t i : kBuildOrder) {
    set(i);
    // The code picks all three images: "dv" gives icon1_dv_color.hip, icon1_dv_mono.hip and
    // rname_dv.hip. The longest code has three letters, so 64 bytes leave ample room.
    char colour[64], mono[64], plate[64];
    std::snprintf(colour, sizeof colour, "icon1_%s_color.hip", kBoard[i].code);
    std::snprintf(mono, sizeof mono, "icon1_%s_mono.hip", kBoard[i].code);
    std::snprintf(plate, sizeof plate, "rname_%s.hip", kBoard[i].code);
    if (i == 20 || i == 21)
      SetExtraBadges(rows, i, kWidth, colour, mono, plate);
    else
      SetScenarioBadges(rows, i, kWidth, colour, mono, plate);
  }
  story_menus::SetPlateWindow(this, 1, "plate_story1_1.hip", kPriority);
  clipTop = kBandTop;
  clipBottom = kBandBottom;
  noCursorJump = 1;
}

// Shows one state per item, tested in the order locked, complete, new, in progress. Each state has
// its own part: 3 for lock or new, 2 for complete, 4 and 5 for the progress badge and its number.
void CStoryMainMenu::SetScenarioBadges(CMenuItem* items, int32_t index, int32_t width, const char* colourIcon,
                                       const char* monoIcon, const char* namePlate) {
  CMenuItem* item = &items[index];
  SetEntry(item, width, colourIcon, monoIcon, namePlate);
  const CSaveDataManager* save = CSaveDataManager::GetInstance();
  // The save is asked by scenario number, not by board position, so the index has to be mapped
  // before any query.
  const int32_t s = StoryMainMenuItemToScenario(uint32_t(index));
  const int percent = save->GetProgressPercent(s);
  if (save->IsItemLocked(s)) {
    SetLockOrNew(&item->valueSlots[3], true);
  } else if (percent >= 100) {
    // Tested before the new state, so an item at 100 percent shows complete even if the save still
    // counts it as new.
    SetComplete(&item->valueSlots[2]);
  } else if (save->IsItemNew(s)) {
    SetLockOrNew(&item->valueSlots[3], false);
  } else {
    if (save->IsItemOpen(s))
      SetBadge(&item->valueSlots[4], "c_clear.hip", "c_clear_mono.hip", 92.0f, 8.0f, 0);
    else
      SetBadge(&item->valueSlots[4], "c_achive.hip", "c_achive_mono.hip", 92.0f, 8.0f, 0);
    // Only values below 100 get here, for example 45 as "45%". Sixteen bytes would hold even the
    // longest int with its sign and the percent sign.
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    CMenuItemPart* part = &item->valueSlots[5];
    story_menus::SetPart(part, CMenuItemPart::kText, text, "", 84.0f, 11.0f);
    part->pass = CMenuItemPart::kSecondPass;
    part->textParam = 1;
    part->raw = 1;
  }
}

// Same order of tests as SetScenarioBadges, but an open item counts as complete whatever its
// percentage: 40 percent and open shows the complete badge. An item that passes none of the tests
// keeps parts 2 to 5 empty.
void CStoryMainMenu::SetExtraBadges(CMenuItem* items, int32_t index, int32_t width, const char* colourIcon,
                                    const char* monoIcon, const char* namePlate) {
  CMenuItem* item = &items[index];
  SetEntry(item, width, colourIcon, monoIcon, namePlate);
  const CSaveDataManager* save = CSaveDataManager::GetInstance();
  const int32_t s = StoryMainMenuItemToScenario(uint32_t(index));
  if (save->IsItemLocked(s))
    SetLockOrNew(&item->valueSlots[3], true);
  else if (save->GetProgressPercent(s) >= 100)
    SetComplete(&item->valueSlots[2]);
  else if (save->IsItemNew(s))
    SetLockOrNew(&item->valueSlots[3], false);
  else if (save->IsItemOpen(s))
    SetComplete(&item->valueSlots[2]);
}

// The rows are built first because the cursor frame is copied from row 0, here 525, 238, 230, 40.
// The layer is set on each opening since closing lowers it to 101.
int32_t CStoryMainMenu::OnOpen() {
  BuildItems();
  SelectFirstItem();
  layer = 104;
  cursorRect[0] = float(rows[0].x), cursorRect[1] = float(rows[0].y);
  cursorRect[2] = float(rows[0].width), cursorRect[3] = float(rows[0].height);
  scroll = 0;
  MenuBackdrop::SetMode(0);
  return 0;
}

int32_t CStoryMainMenu::OnClose() { return story_menus::OnStoryMenuClose(this); }

// A locked scenario only plays a sound and the board stays as it is. Otherwise the scene is asked
// for its exit and the menu is not closed here, so the cursor must keep its value until the fade
// has read it.
int32_t CStoryMainMenu::Decide() {
  const int32_t s = StoryMainMenuItemToScenario(uint32_t(cursor));
  if (CSaveDataManager::GetInstance()->IsItemLocked(s)) {
    PlayMenuSE_08();
    return 0;
  }
  RequestStoryUIExit(StoryUIShared::kMainMenuDecided, this);
  PlayMenuSE_00();
  return 0;
}

int32_t CStoryMainMenu::Cancel() { return story_menus::CancelToCategory(this, CStoryCategorySelect::kStory); }

// Both directions lead to the save slots; the direction only picks the slide, 0 giving open kind 2
// and anything else kind 1.
int32_t CStoryMainMenu::OnPage(int32_t direction) {
  return story_menus::SwitchPage(this, kStoryLoadMenu, direction);
}

int32_t CStoryMainMenu::PreUpdate() {
  BuildItems();
  return 0;
}
