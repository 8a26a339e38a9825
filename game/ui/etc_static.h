// The persistent UI layer (layer 1): the now-loading indicator, visible while a scene
// loads, and the break-in indicator, started when a player breaks into a running game and
// ended by whoever takes over. Its command set adds four commands to the common set. The
// layer is loaded once at start-up from "static.pac" (animations, script) in preloaded
// slot 1 and "static_img.pac" (images) in slot 11, and run by the fade controller.
#pragma once
#include <cstdint>

#include "game/ui/etc_object_base.h"

class ETCObjectStatic_CBase : public GAME_CETCObjectBase {
 public:
  static constexpr uint32_t kBreakStarted = 0;
  static constexpr uint32_t kBreakSignalled = 1;
  static constexpr uint32_t kBreakAcknowledged = 2;
  // Kinds of layer-1 objects.
  static constexpr uint32_t kBreakIndicator = 1;
  static constexpr uint32_t kLoadingIndicator = 2;

  int Execute(uint32_t opcode, const uint32_t* args) override;
  void UpdateKind() override;
  void Draw() override { currentObject->DrawSprite(); }

#define ETC_COMMAND(op, name, n) virtual void name(ETC_PARAMS_##n);
#include "game/ui/etc_static_commands.def"
#undef ETC_COMMAND

  uint32_t breakState = kBreakStarted;
};

// Registers the images of the image pack in slot 11 on layer 1, adds the animation files
// of slot 1's first entry and attaches its second as layer 1's script; 0 when either
// pack is not laid out that way.
int GAME_LoadStaticUILayer();

void ETCStatic_BeginBreakIntoMain();
int ETCStatic_IsBreakSignalled();
void ETCStatic_SetBreakState();
