// The character select's command set, run on layer 0 while the scene number is the
// character select's. Beside the common commands it creates the screen's elements (the
// pointers, portraits, panels, names, colour choice, stage and music preview, option
// panels, marks, plain sprites, and a network room's name plates and team windows) and
// picks render layers; each element
// follows the UI manager's CharSelectController every frame and never changes a choice.
#pragma once
#include <cstdint>

#include "game/ui/etc_object_base.h"

class CharSelect_CBase : public GAME_CETCObjectBase {
 public:
  static constexpr uint32_t kLastOpcode = 277;

  // The screen's commands answer 1; any other opcode goes to the common commands.
  int Execute(uint32_t opcode, const uint32_t* args) override;
  void UpdateKind() override;
  void Draw() override;

#define ETC_COMMAND(op, name, n) virtual void name(ETC_PARAMS_##n);
#include "game/ui/char_select_commands.def"
#undef ETC_COMMAND

 private:
  // Child a0 of the current object with the kind at screen pixel (x, y); null when the
  // entry is missing.
  GAME_CETCObjParam* CreateOfKind(int32_t entry, uint32_t kind);
  GAME_CETCObjParam* CreateOfKindAt(int32_t entry, uint32_t kind, int32_t x, int32_t y);
  GAME_CETCObjParam* CreateOfKindForSide(int32_t entry, uint32_t kind, int32_t x, int32_t y, int32_t side);
  // Child a0 of no kind at (x, y) playing the animation.
  void CreateAnimatedChild(int32_t entry, int32_t x, int32_t y, int32_t animation);
  // Child a0 at (x, y) with priority offset -900, over a fighter present but not enabled.
  void CreateLockMark(int32_t entry, int32_t x, int32_t y, int32_t fighter);
  // Child of the kind with the running object's side and first user word.
  void CreateOfKindLikeParent(int32_t entry, uint32_t kind, int32_t x, int32_t y);
};
