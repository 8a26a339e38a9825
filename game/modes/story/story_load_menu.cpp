// The six story save slots: a used slot resumes its story when decided, or is deleted
// after a question; an empty one refuses both.
#include <cctype>
#include <cstdio>

#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "game/framework/key_assign.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/roster.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/modes/story/story_category_select.h"
#include "game/modes/story/story_menus.h"
#include "game/modes/story/story_ui_scene.h"

namespace {

// Serves both as the text of the question and as the key by which IsInputBlocked recognises its
// answer, so both uses must keep sharing this constant.
constexpr char kDeleteQuestion[] = "STLD_SaveDataDeleteYesNo";
constexpr uint32_t kLoadMenuKeyContext = 6;
constexpr int32_t kNoFighter = -1;
// The roster position that no fighter story uses; scenarios from this number on sit one position
// higher.
constexpr int32_t kRosterWithoutStory = 14;

// The roster position of a fighter story's scenario; kNoFighter for any other value.
int32_t FighterOfScenario(int32_t s) {
  if (s < 0 || s > 17) return kNoFighter;
  // Scenario 13 gives position 13, scenario 14 gives 15 and scenario 17 gives 18.
  return s < kRosterWithoutStory ? s : s + 1;
}

// The position must be a real one, as it indexes the roster codes directly; SetSlotItem calls this
// only after ruling out kNoFighter.
void LowerCode(int32_t f, char code[3]) {
  // The cast matters because tolower is undefined for a negative char.
  for (int i = 0; i < 2; ++i) code[i] = char(std::tolower(static_cast<unsigned char>(kRosterCodes[f][i])));
  code[2] = 0;
  // The icon table names this fighter's icons by another code.
  if (code[0] == 'i' && code[1] == 'v') code[1] = 'w';
}

}  // namespace

CStoryLoadMenu::CStoryLoadMenu() {
  Setup("StoryLoadMenu", rows, kItems, GetResidentGroup("gr_storyselect"), nullptr);
  BuildItems();
  openStyle = 1;
}

// Runs from the constructor, on opening and before each update, so the rows follow the save data
// and a deleted slot turns empty without further work.
void CStoryLoadMenu::BuildItems() {
  CResidentPack* group = GetResidentGroup("gr_storyselect");
  for (int32_t k = 0; k < kSlots; ++k) {
    char label[32];
    std::snprintf(label, sizeof label, "STLD_LoadSlot%d", k);
    // The links to the previous and next row wrap around: the first row leads up to the last and
    // the last leads down to the first. Rows are 60 apart, starting at 226.
    rows[k].Set(label, 0, 0, 0, k, CMenuItem::kNoLink, CMenuItem::kNoLink, k == 0 ? kSlots - 1 : k - 1,
                k == kSlots - 1 ? 0 : k + 1, 200, 226 + 60 * k, 885, 34, group, 0);
    SetSlotItem(rows, k);
  }
  story_menus::SetPlateWindow(this, 2, "plate_load_1.hip", kPriority);
}

void CStoryLoadMenu::SetSlotItem(CMenuItem* items, int32_t slot) {
  CMenuItem* item = &items[slot];
  const CSaveDataManager* save = CSaveDataManager::GetInstance();
  const int32_t f = FighterOfScenario(save->GetStorySlotValue(slot));
  story_menus::SetPlateItemLook(item);
  // The parts are cleared first so that nothing from the slot's earlier contents remains in a part
  // that is not set below.
  for (CMenuItemPart& part : item->valueSlots) part = CMenuItemPart{};
  // Covers an empty slot and also a scenario above 17, which belongs to no single fighter; both
  // get the placeholder images, while name and date are still filled in below.
  if (f == kNoFighter) {
    story_menus::SetPart(&item->valueSlots[0], CMenuItemPart::kImage, "dmy.hip", "dmy.hip", 47.0f, 17.0f, 1);
    story_menus::SetPart(&item->valueSlots[5], CMenuItemPart::kImage, "dmy.hip", "", -8.0f, -26.0f, 0);
  } else {
    char code[3], colour[64], mono[64], plate[64];
    LowerCode(f, code);
    std::snprintf(colour, sizeof colour, "icon3_%s_color.hip", code);
    std::snprintf(mono, sizeof mono, "icon3_%s_mono.hip", code);
    story_menus::SetPart(&item->valueSlots[0], CMenuItemPart::kImage, colour, mono, 47.0f, 17.0f, 1);
    // The icon is looked up in this group, not in the story select group the row was built with.
    item->valueSlots[0].textureSource = GetResidentGroup_Johchu();
    // The name plate keeps the roster's own code, so LowerCode's result cannot be reused: "iv"
    // gives icon3_iw_color.hip but lname_iv_0.hip.
    char plateCode[3] = {char(std::tolower(static_cast<unsigned char>(kRosterCodes[f][0]))),
                         char(std::tolower(static_cast<unsigned char>(kRosterCodes[f][1]))), 0};
    std::snprintf(plate, sizeof plate, "lname_%s_0.hip", plateCode);
    story_menus::SetPart(&item->valueSlots[5], CMenuItemPart::kImage, plate, "", -8.0f, -26.0f, 0);
  }
  story_menus::SetPart(&item->valueSlots[2], CMenuItemPart::kText, save->GetStorySlotName(slot), "", 114.0f, 2.0f, 0);
  char date[32];
  save->GetStorySlotDate(slot, date, sizeof date);
  story_menus::SetPart(&item->valueSlots[4], CMenuItemPart::kText, date, "", 713.0f, 2.0f, 1);
  item->valueSlots[4].textParam = 1;
  item->valueSlots[4].raw = 1;
}

int32_t CStoryLoadMenu::OnOpen() {
  BuildItems();
  SelectFirstItem();
  layer = 104;
  MenuBackdrop::SetMode(1);
  return 0;
}

int32_t CStoryLoadMenu::OnClose() { return story_menus::OnStoryMenuClose(this); }

int32_t CStoryLoadMenu::Decide() {
  const int32_t scenario = CSaveDataManager::GetInstance()->GetStorySlotValue(cursor);
  // An empty slot is ignored without a sound; a number outside the scenarios plays one below.
  if (scenario == -1) return 0;
  // A slot naming no scenario (outside data) is refused: the player stays in the menus.
  if (scenario < 0 || scenario > kLastStoryScenario) {
    PlayMenuSE_08();
    return 0;
  }
  RequestStoryUIExit(StoryUIShared::kLoadMenuDecided, this);
  PlayMenuSE_00();
  return 0;
}

int32_t CStoryLoadMenu::Cancel() { return story_menus::CancelToCategory(this, CStoryCategorySelect::kStory); }

// Only asks the question. The deletion happens in IsInputBlocked once the answer is there, so
// nothing is lost if the player declines.
int32_t CStoryLoadMenu::OnButton14() {
  if (CSaveDataManager::GetInstance()->GetStorySlotValue(cursor) == -1) {
    PlayMenuSE_08();
    return 0;
  }
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(kDeleteQuestion);
  MsgWindow_SetYesNo(&request);
  request.textureSource = GetResidentGroup_Johchu();
  MsgWindow_Open(GetMessageWindow(0), request);
  return 0;
}

int32_t CStoryLoadMenu::OnPage(int32_t direction) {
  return story_menus::SwitchPage(this, kStoryMainMenu, direction);
}

int32_t CStoryLoadMenu::PreUpdate() {
  BuildItems();
  return 0;
}

// Besides reporting whether input is blocked, this carries out the deletion: it looks for the
// answer 1 to this menu's own question and returns 1 only on the call that deletes.
int32_t CStoryLoadMenu::IsInputBlocked() {
  if (MsgWindow_GetResultIfText(GetMessageWindow(0), kDeleteQuestion) != 1) return 0;
  // The slot is taken from the cursor at the time of the answer, so the cursor must still be on
  // the row the question was asked for. Clearing comes before the save request so that the saved
  // data no longer holds the slot.
  CSaveDataManager::GetInstance()->ClearStorySlot(cursor);
  CSaveSequence::GetInstance()->RequestSave();
  GAME_SetMenuKeyContext(kLoadMenuKeyContext);
  for (int player = 0; player < 2; ++player) {
    GAME_ApplyKeyboardAssign(player);
    GAME_ApplyPadAssign(player);
  }
  return 1;
}
