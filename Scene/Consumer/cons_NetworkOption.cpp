/*
 * Ties two save words to menu rows and adds a defaults row and an exit row. PreUpdate copies the
 * words into the rows and OnValueChanged writes a stepped row back, so the save data holds the
 * setting and the rows only mirror it. The row number indexes the labels, words and rows alike, so
 * those tables must follow the enum's order.
 */
#include "Scene/Consumer/cons_NetworkOption.h"

#include "Scene/Consumer/cons_OptionMenuRows.h"
#include "game/framework/save_data_manager.h"

namespace {

constexpr const char* kNetworkLabels[CNetworkOptionManager::kItems] = {"NTOP_NetworkSide", "NTOP_UploadOK", "NTOP_Default",
                                                                "NTOP_Exit"};
constexpr uint32_t kWords[2] = {kSaveNetworkOption0, kSaveNetworkOption1};

}  // namespace

CNetworkOptionManager::CNetworkOptionManager() {
  MenuWindowLayout::Init(&window);
  // The window holding the focus veils the screens and windows under it.
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kFocusFade);
  Setup("Network Option", rows, kItems, OptionRowSource(), &window);
  BuildRows();
  closeDelay = 8;
  priority = kPriority;
}

void CNetworkOptionManager::BuildRows() {
  for (int32_t i = 0; i < kItems; ++i) {
    if (i < kDefault)
      SetOptionWordRow(&rows[i], kNetworkLabels[i], kWords[i], i, kItems);
    else
      SetPlainRow(&rows[i], kNetworkLabels[i], i, kItems);
  }
  // The row is still built and read; only its shown flag goes, after the loop has filled the row.
  rows[kUploadOk].ClearFlags(CMenuItem::kShown);
}

void CNetworkOptionManager::ReadValues() {
  for (int32_t i = 0; i < kDefault; ++i) rows[i].value = ShownOptionWord(kWords[i]);
}

int32_t CNetworkOptionManager::OnOpen() {
  BuildRows();
  ReadValues();
  return 0;
}

int32_t CNetworkOptionManager::PreUpdate() {
  ReadValues();
  return 0;
}

int32_t CNetworkOptionManager::OnValueChanged(int32_t itemIndex) {
  // Default and Exit have no word, so the range check keeps the index inside kWords.
  if (itemIndex >= 0 && itemIndex < kDefault) WriteOptionWord(kWords[itemIndex], rows[itemIndex].value);
  return 0;
}

int32_t CNetworkOptionManager::Decide() {
  if (cursor == kExit) {
    LeaveOptionMenu(this);
  } else if (cursor == kDefault) {
    CSaveDataManager::GetInstance()->SetNetworkOptionDefaults();
    // Read again here so the rows hold the defaults at once, not from the next PreUpdate.
    ReadValues();
    DefaultsRestored(this);
  }
  return 0;
}

CNetworkOptionManager* GetNetworkOptionManager() {
  static CNetworkOptionManager menu;
  return &menu;
}
