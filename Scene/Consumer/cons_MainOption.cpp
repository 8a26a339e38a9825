/*
 * Opening copies the watched save words, both players' key and pad assignments and the display
 * settings into the manager, and closing compares those copies with the live values. OnClose
 * therefore relies on an earlier OnOpen for its baseline. The constructor builds the items from
 * one label table, and Decide searches the same table for the current item's label, so the table's
 * order selects the menu that opens.
 */
#include "Scene/Consumer/cons_MainOption.h"

#include <algorithm>
#include <cstring>

#include "Scene/Consumer/cons_GameOption.h"
#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_NetworkOption.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_ScreenSettingOption.h"
#include "Scene/Consumer/cons_SoundLanguageOption.h"
#include "Scene/Consumer/cons_SystemOption.h"
#include "game/framework/key_assign.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"

namespace {

// The first six labels stand in the order of OpenArea's cases. Moving one without the other would
// open the wrong menu; ranking and exit are matched by text instead.
constexpr const char* kMainOptionLabels[CMainOptionManager::kItems] = {
    "MOP_SystemOption", "MOP_GameOption",    "MOP_ScreenSetting", "MOP_SoundAndLanguage",
    "MOP_NetworkOption", "MOP_KeyConfig", "MOP_Ranking",       "MOP_Exit"};
// The items that open a menu of their own: the five option areas and key configuration.
constexpr int32_t kAreaItems = 6;

// Converts a word number to the offset GetU32 takes: word 5 is read at 20.
uint32_t SaveWord(uint32_t word) { return CSaveDataManager::GetSaveData()->GetU32(word * 4); }

// Compares member by member, so padding bytes cannot count as a change. A display setting missing
// from this list would not trigger the save check.
bool SameDisplay(const GAME_CDisplaySettings& a, const GAME_CDisplaySettings& b) {
  return a.DisplayFPS == b.DisplayFPS && a.LightBloom == b.LightBloom && a.AntiAliasing == b.AntiAliasing &&
         a.FullScreen == b.FullScreen && a.ResolutionWidth[0] == b.ResolutionWidth[0] &&
         a.ResolutionWidth[1] == b.ResolutionWidth[1] && a.ResolutionHeight[0] == b.ResolutionHeight[0] &&
         a.ResolutionHeight[1] == b.ResolutionHeight[1] && a.AspectRatioFixed == b.AspectRatioFixed;
}

// The area's menu opens over the hub, which stays open without the focus until it closes;
// key configuration opens for the active pad's player.
void OpenArea(int32_t index) {
  switch (index) {
    case 0: GetSystemOptionManager()->SetActive(1); break;
    case 1: GetGameOptionManager()->SetActive(1); break;
    case 2: GetScreenSettingOptionManager()->SetActive(1); break;
    case 3: GetSoundLanguageOptionManager()->SetActive(1); break;
    case 4: GetNetworkOptionManager()->SetActive(1); break;
    default: OpenKeyConfigMenu(GAME_GetGameWork().GetCurrentSidePad()); break;
  }
}

// Built before the game main runs, as every menu is.
CMainOptionManager g_mainOption;

}  // namespace

const uint32_t CMainOptionManager::kSnapshotWords[kSaveWords] = {
    5,  6,  7,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 231955, 231956, 232515, 232516,
    232517, 232518, 232522};

CMainOptionManager::CMainOptionManager() : saveWords{}, keyboardKeys{}, padKeys{} {
  MenuWindowLayout::Init(&layout_);
  // The window holding the focus veils the screens and windows under it.
  MenuWindowLayout::SetFlags(&layout_, MenuWindowLayout::kFocusFade);
  Setup("Main Option", items_, kItems, nullptr, &layout_);
  // The last two links wrap around the list: item 0 gets 7 as its previous and 1 as its next, and
  // item 7 gets 6 and 0.
  for (int32_t i = 0; i < kItems; ++i)
    items_[i].Set(kMainOptionLabels[i], 0, 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + kItems - 1) % kItems,
                  (i + 1) % kItems, 0, 0, 0, 0, nullptr, 0);
  closeDelay = kCloseDelay;
  priority = kPriority;
}

int32_t CMainOptionManager::OnOpen() {
  // The group is bound on opening: the graphic groups are other static records.
  textureSource = GetResidentGroup("gr_mainmenu");
  // Items look up their images through their own source, so the group has to be handed to each one
  // too.
  for (CMenuItem& item : items_) item.textureSource = textureSource;
  for (int32_t i = 0; i < kSaveWords; ++i) saveWords[i] = SaveWord(kSnapshotWords[i]);
  for (int player = 0; player < 2; ++player)
    for (uint32_t entry = 0; entry < kKeyEntries; ++entry) {
      keyboardKeys[player][entry] = GAME_GetKeyAssign(player, entry);
      padKeys[player][entry] = GAME_GetPadAssign(player, entry);
    }
  display = GAME_GetGameWork().Display;
  return 0;
}

int32_t CMainOptionManager::OnClose() {
  bool changed = false;
  // The loops stop at the first difference. Only the end state counts, so a setting changed and
  // put back while the hub was open asks for no check.
  for (int player = 0; player < 2 && !changed; ++player)
    for (uint32_t entry = 0; entry < kKeyEntries && !changed; ++entry)
      changed = padKeys[player][entry] != GAME_GetPadAssign(player, entry) ||
                keyboardKeys[player][entry] != GAME_GetKeyAssign(player, entry);
  for (int32_t i = 0; i < kSaveWords && !changed; ++i) changed = saveWords[i] != SaveWord(kSnapshotWords[i]);
  if (!changed) changed = !SameDisplay(display, GAME_GetGameWork().Display);
  if (changed) CSaveSequence::GetInstance()->RequestAutoSaveCheck();
  return 0;
}

int32_t CMainOptionManager::Decide() {
  const CMenuItem* item = CurrentItem();
  if (!item) return 0;
  const char* label = item->label.text;
  // A label outside the table yields kItems, 8, which fails the area test and matches neither text
  // below, so nothing opens.
  const int32_t index = int32_t(std::find_if(kMainOptionLabels, kMainOptionLabels + kItems, [&](const char* l) {
                                  return std::strcmp(l, label) == 0;
                                }) - kMainOptionLabels);
  if (index < kAreaItems) {
    OpenArea(index);
    PlayMenuSE_04();
  } else if (std::strcmp(label, "MOP_Ranking") == 0) {
    MainMenuWork* menu = GetMainMenuWork();
    menu->decisionDelay = MainMenuWork::kDecisionDelay;
    menu->ranking = 1;
    // Taking the larger value keeps a longer lockout that is already running.
    focusLockout = std::max(focusLockout, kRankingLockout);
    PlayMenuSE_00();
  } else if (std::strcmp(label, "MOP_Exit") == 0) {
    SetActive(0);
    PlayMenuSE_00();
  }
  // Restarts the clock for decision animations, even when the label matched nothing; without a
  // current item it is left alone.
  framesSinceDecide = 0;
  return 0;
}

CMainOptionManager* GetMainOptionManager() { return &g_mainOption; }
