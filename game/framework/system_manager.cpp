/*
 * Keeps the pointer through which the game reaches the current platform manager, finds key
 * controllers by pad or by side, and runs the start-up step that needs the preloaded packs.
 * Lookups by side go through the game work to a pad number and then through the bounds check of
 * the pad lookup. The start-up step reads the story scripts, frees their slots, and then adds its
 * tasks to the application, which must exist by then.
 */
#include "game/framework/system_manager.h"

#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/asset/texture_list.h"
#include "engine/core/application.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_task.h"
#include "game/framework/scene_resources.h"
#include "game/modes/story/event_manager.h"
#include "game/online/achievement_unlocker.h"
#include "game/ui/etc_manager.h"

namespace {

// Not owned: installing another manager deletes nothing, and installing null brings back the empty
// fallback.
VX_SystemManager* g_installed = nullptr;

constexpr uint32_t kFirstStoryPreloadSlot = 13;
constexpr uint32_t kLastStorySlot = 32;
constexpr uint32_t kUnusedStorySlot = 31;
constexpr uint32_t kLastStartupScratchSlot = 55;

void CountStoryCheckpoints() {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // Slot 13 + n holds the script of scenario n.
  uint32_t* counts = CSaveDataManager::GetInstance()->goals;
  for (uint32_t slot = kFirstStoryPreloadSlot; slot <= kLastStorySlot; ++slot) {
    if (slot == kUnusedStorySlot) continue;
    VX_PacArchive pack(slots->GetBuffer(slot), slots->GetSize(slot));
    if (pack.GetCount() == 0) continue;
    // The slot's distance from 13 is the scenario index: slot 20 fills counts[7]. Slot 31 and
    // empty packs are skipped, so their entries keep their old value.
    counts[slot - kFirstStoryPreloadSlot] = GAME_CStoryScript::CountCheckpoints(pack.GetData(0), pack.GetSize(0));
  }
}

}  // namespace

VX_SystemManager* VX_GetSystemManager() {
  static VX_SystemManager empty;
  return g_installed ? g_installed : &empty;
}

void VX_SetSystemManager(VX_SystemManager* manager) { g_installed = manager; }

GAME_KeyControler* VX_SystemManager::GetMenuKeyControler(int pad) const {
  return pad >= 0 && pad < kPads ? menuKey[pad] : nullptr;
}

GAME_KeyControler* VX_SystemManager::GetBattleKeyControler(int pad) const {
  return pad >= 0 && pad < kPads ? battleKey[pad] : nullptr;
}

GAME_KeyControler* VX_SystemManager::GetMenuKeyControlerOfSide(int side) const {
  // The pad is read afresh on each call, so a changed assignment counts from the next lookup. A
  // value outside 0 to 3, such as -1, gives null.
  return GetMenuKeyControler(GAME_GetGameWork().GetSideValue(side));
}

GAME_KeyControler* VX_SystemManager::GetBattleKeyControlerOfSide(int side) const {
  return GetBattleKeyControler(GAME_GetGameWork().GetSideValue(side));
}

int GAME_ResetMenuKeyLayout(int player) {
  GAME_KeyControler* controler = VX_GetSystemManager()->GetMenuKeyControler(player);
  return controler ? controler->ResetAssign(player) : 0;
}

int VX_SystemManager::InitGameSystem() {
  // Must come before the loop below, which frees slots 13 to 55 and with them the scripts counted
  // here.
  CountStoryCheckpoints();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  for (uint32_t slot = kFirstStoryPreloadSlot; slot <= kLastStartupScratchSlot; ++slot) slots->Free(slot);
  GAME_CSaveTaskFactory saveTask;
  application->TaskList().AddTask(&saveTask, GAME_CSaveTask::kPriority);
  GetAchievementManager();
  AchievementUnlocker::Create();
  SetTextureListMark1();
  GetResidentGroup_Johchu()->Setup();
  MarkResourceTables();
  GAME_CEventControlTaskFactory eventControl;
  application->TaskList().AddTask(&eventControl, GAME_CEventControlTask::kPriority);
  if (GAME_CETCObjParam* loading =
          GAME_CETCManager::GetInstance()->CreateObjectByName("NowLoadingMain", 0, GAME_CETCManager::kPersistentLayer))
    loading->kind = ETCObjectStatic_CBase::kLoadingIndicator;
  return 1;
}
