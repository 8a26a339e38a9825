// The resident front-end task: runs the save sequence and the message windows (and, once
// the front end exists, the menus) once per frame at the menus' priority. A stand-in
// until the front end exists.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MessageWindowRun.h"
#include "engine/core/task_list.h"
#include "game/framework/save_sequence.h"

class CFrontEndTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x10000001;
  uint32_t Update() override {
    CSaveSequence::GetInstance()->Update();
    MsgWindow_RunAll();
    return 0;
  }
};

using CFrontEndTaskFactory = VX_TaskNodeFactoryOf<CFrontEndTask>;
