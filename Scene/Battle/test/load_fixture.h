// Battle load tests work in a temporary working folder (paths begin with "data/") and set
// up a versus battle of roster fighters 2 ("vs") and 4 ("pk") on stage 0 to fighter 4's
// music; the task's targets can be read back as (target, slot, path) rows.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_load_task.h"
#include "Scene/Battle/bg_manager.h"
#include "Scene/Battle/test/sample_battle.h"
#include "engine/core/handle_pool.h"
#include "engine/platform/sound_bank.h"
#include "game/framework/class_generator_steam.h"
#include "game/stage/test/stage_harness.h"
#include "game/ui/etc_manager.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_unpack.h"
#include "engine/core/test/temp_folder.h"
#include "game/framework/game_work.h"
#include "game/framework/test/per_program_cache.h"
#include "tools/kit/battle_packs.h"
#include "tools/kit/stage_pack.h"

struct LoadRow {
  uint32_t target;
  uint32_t slot;
  std::string path;
  bool operator==(const LoadRow& o) const { return target == o.target && slot == o.slot && path == o.path; }
};

inline std::ostream& operator<<(std::ostream& out, const LoadRow& row) {
  return out << "{" << row.target << ", " << row.slot << ", " << row.path << "}";
}

// The listed targets of a set, in target order.
inline std::vector<LoadRow> ListedRows(const BATTLE_CLoadTask& task, uint32_t count) {
  std::vector<LoadRow> rows;
  for (uint32_t i = 0; i < count; ++i)
    if (task.targets[i].path.text[0]) rows.push_back({i, task.targets[i].slot, task.targets[i].path.c_str()});
  return rows;
}

// The 25 files of the stage set of stage 0 for fighters "vs" and "pk".
inline const std::vector<LoadRow>& StageSetRows() {
  static const std::vector<LoadRow> rows = {
    {0, 104, "data/bg/cmn/bg_base.pac"},
    {1, 106, "data/bg/cmn/bg_exultimate.pac"},
    {2, 107, "data/bg/cmn/bg_exultimatefinish.pac"},
    {3, 108, "data/bg/cmn/bg_exultimatefinish.pac"},
    {4, 109, "data/bg/cmn/bg_exastralvs.pac"},
    {5, 110, "data/bg/cmn/bg_exastralpk.pac"},
    {7, 112, "data/etc/cockpit_dynamicimg.pac"},
    {8, 101, "data/eff3d/eff3d_vs.pac"},
    {9, 102, "data/eff3d/eff3d_pk.pac"},
    {10, 103, "data/eff3d/eff3d_e0.pac"},
    {11, 59, "data/eff3d/eff3d_vs_img.pac"},
    {12, 60, "data/eff3d/eff3d_pk_img.pac"},
    {13, 61, "data/eff3d/eff3d_e0_img.pac"},
    {14, 62, "data/bg/cmn/bg_base_img.pac"},
    {15, 63, "data/bg/cmn/bg_exultimate_img.pac"},
    {16, 64, "data/bg/cmn/bg_exultimatefinish_img.pac"},
    {17, 65, "data/bg/cmn/bg_exultimatefinish_img.pac"},
    {18, 66, "data/bg/cmn/bg_exastralvs_img.pac"},
    {19, 67, "data/bg/cmn/bg_exastralpk_img.pac"},
    {20, 68, "data/etc/cockpit_img.pac"},
    {21, 69, "data/etc/cmn_ch_e.pac"},
    {22, 70, "data/etc/cmn_ch_l.pac"},
    {23, 71, "data/etc/cmn_bl_b.pac"},
    {24, 72, "data/etc/cmn_nm_b.pac"},
    {25, 73, "data/etc/cmn_nm_c.pac"},
  };
  return rows;
}

// Reads the set the task was asked for at once, without the reader thread: listed, sized,
// allocated, named and inflated as the task does it, each file copied into its slot. For tests of
// what comes after the reading; the reading itself is tested with the reader.
inline void ReadSetAtOnce(BATTLE_CLoadTask* task) {
  task->Prepare();
  if (task->state != BATTLE_CLoadTask::kLoading) return;
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  while (auto* target = static_cast<GAME_LoadTarget*>(task->pending.PopFront())) {
    slots->SetName(target->slot, target->path.c_str());
    std::ifstream(target->path.c_str(), std::ios::binary)
        .read(reinterpret_cast<char*>(slots->GetBuffer(target->slot)), target->size);
    GAME_UnpackFileSlot(target->slot);
  }
  task->state = BATTLE_CLoadTask::kDone;
}

// The sample battle's packs and stage under `data` (a folder not yet there): the kit writes
// them once per test program and each test copies them (the kit is slow under the sanitizers).
inline bool PutBattleFiles(const std::string& data) {
  return PutSampleData(data, "battle_files", [](const std::string& folder) {
    return kit::WriteBattlePacks(folder) && kit::WriteSampleStage(folder + "/bg");
  });
}

// The tables, class generator and handle pool a battle sets itself up in, as the program
// makes them at start; what a battle left in them goes when the object goes.
class BattleTables {
 public:
  static constexpr uint32_t kPoolSlots = 4;

  BattleTables() {
    GAME_SetClassGenerator(&generator_);
    CreateStageTables();
    VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
    VX_SoundBankTable::Get().Create(16);
    GAME_GetHandleListManager()->GetPool()->Init(kPoolSlots);
  }
  ~BattleTables() {
    BATTLE_CBGManager::GetInstance()->Clear();
    GAME_CETCManager::GetInstance()->ClearSceneLayer();
    for (BATTLE_CSpriteSet& set : BATTLE_CObjectManager::GetInstance()->spriteSets) set.ClearForRelease();
    for (uint32_t slot = BATTLE_CLoadTask::kFirstSlot; slot <= BATTLE_CLoadTask::kLastSlot; ++slot)
      GAME_GetFileSlotTable()->Free(slot);
    GAME_GetHandleListManager()->ClearNames();
    VX_SoundBankTable::Get().Clear();
    VX_TextureListTable::Get()->Clear();
    ClearStageTables();
    GAME_SetClassGenerator(nullptr);
  }
  BattleTables(const BattleTables&) = delete;
  BattleTables& operator=(const BattleTables&) = delete;

 private:
  GAMESTEAM_CClassGenerator generator_;
};

class LoadFolderTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_NE(getcwd(previous_, sizeof(previous_)), nullptr);
    ASSERT_EQ(chdir(root_.c_str()), 0);
    SetUpSampleBattle();
    GAME_GetGameWork().CurrentSide = 0;
    VX_FileRequestQueue::Get()->ErrorCode = 0;
  }
  void TearDown() override {
    ASSERT_EQ(chdir(previous_), 0);
    TempFolderTest::TearDown();
  }

 private:
  char previous_[4096];
};
