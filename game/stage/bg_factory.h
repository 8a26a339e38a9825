// Stage task factories and the stage code table. A creator fills a factory on its stack,
// hands it to the stage manager's AddTask with a priority and calls LoadModel on the task
// that comes back (null when the factory refuses its parameter):
//   BG_CIndividualFactory factory(stageId);
//   auto* stage = static_cast<BG_CBase*>(BATTLE_CBGManager::GetInstance()->AddTask(&factory, 0));
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"

// The class of a stage id (a plain BG_CBase for ids without a class of their own).
class BG_CIndividualFactory : public VX_TaskNodeFactory {
 public:
  explicit BG_CIndividualFactory(int32_t stageId) : stageId_(stageId) {}
  VX_TaskNode* Create() override;

 private:
  int32_t stageId_;
};

// The extra backdrops of a battle: 1 BG_CUltimate, 2 BG_CUltimateFinish,
// 3 BG_CAstralFinish, 4 and 5 BG_CAstral of that variant; nothing for other numbers.
class BG_CExtraFactory : public VX_TaskNodeFactory {
 public:
  explicit BG_CExtraFactory(int32_t number) : number_(number) {}
  VX_TaskNode* Create() override;

 private:
  int32_t number_;
};

// The menu screens' background: BG_CETCBase for 0, nothing otherwise.
class BG_CETCFactory : public VX_TaskNodeFactory {
 public:
  explicit BG_CETCFactory(int32_t kind) : kind_(kind) {}
  VX_TaskNode* Create() override;

 private:
  int32_t kind_;
};

constexpr int32_t kStageCodeCount = 41;

// The four-letter code of a stage id (0 to 40), upper-case ("BASE") or lower-case
// ("base"); null for an id outside the table.
const char* GetStageCode(int32_t stageId);
const char* GetStageCodeLower(int32_t stageId);
