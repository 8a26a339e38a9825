// The resident front-end task: steps the front-end pulse and runs the save sequence and
// the message windows (and, once the menus exist, the menus) once per frame at the menus'
// priority. A stand-in until the front-end frame exists.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MessageWindowRun.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/task_list.h"
#include "game/framework/save_sequence.h"

class CFrontEndTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x10000001;
  uint32_t Update() override {
    UIPulse* pulse = GetUIPulse();
    StepUIPulse(&pulse->pulseCounter, &pulse->pulseValue);
    CSaveSequence::GetInstance()->Update();
    MsgWindow_RunAll();
    return 0;
  }
};

using CFrontEndTaskFactory = VX_TaskNodeFactoryOf<CFrontEndTask>;
