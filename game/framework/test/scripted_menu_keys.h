// A pad's menu key controller played by a test: each device button id is a bit of the mask
// the test holds (button id = mask bit), so holding a logical button's mask presses
// exactly it. It takes the pad's place in the running system manager for its lifetime, so
// the focus-tested key queries read it as they read a person's pad.
#pragma once
#include <cstdint>

#include <vector>

#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/test/mask_keys.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/system_manager.h"

class ScriptedMenuKeys : public MaskKeys {
 public:
  static constexpr uint32_t kDecide = kKeyConfirm;  // logical buttons 1 and 3
  static constexpr uint32_t kCancel = kKeyCancel;   // 2 and 4
  static constexpr uint32_t kUp = 1u << 0, kRight = 1u << 1, kDown = 1u << 2, kLeft = 1u << 3;
  static constexpr uint32_t kStart = 1u << 24, kBack = 1u << 25;  // logical buttons 5 and 6

  explicit ScriptedMenuKeys(int pad = 0) : pad_(pad) {
    previous_ = VX_GetSystemManager()->menuKey[pad];
    VX_GetSystemManager()->menuKey[pad] = this;
  }
  ~ScriptedMenuKeys() override { VX_GetSystemManager()->menuKey[pad_] = previous_; }
  ScriptedMenuKeys(const ScriptedMenuKeys&) = delete;
  ScriptedMenuKeys& operator=(const ScriptedMenuKeys&) = delete;

  // The mask held from this frame on: the controller's history advances one frame.
  void Hold(uint32_t mask) {
    held = mask;
    UpdateHistory();
  }

 private:
  int pad_;
  GAME_KeyControler* previous_;
};

// A pad kept as the program keeps it, noting the menu key context each time its key
// bindings are rebuilt.
class RebuildNotingMenuKeys : public ScriptedMenuKeys {
 public:
  explicit RebuildNotingMenuKeys(int pad) : ScriptedMenuKeys(pad) {}
  int ResetAssign(int32_t) override {
    contexts.push_back(GAME_GetMenuKeyContext());
    return 0;
  }
  std::vector<uint32_t> contexts;
};
