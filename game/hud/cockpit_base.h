// The battle HUD's command set: the UI-object manager runs layer 0 on it while the scene
// is a battle (11, 16, 17). Beside the common commands it has opcodes 228 to 306: most
// create a child HUD element of a kind, the rest pick images by the round's winner, set
// render layers and sort depth, register the HUD fonts, play announcer calls and signal
// the round sequence. It keeps no state of its own: everything lives in the objects.
#pragma once
#include <cstdint>

#include "game/ui/etc_object_base.h"

class Cockpit_CBase : public GAME_CETCObjectBase {
 public:
  static constexpr uint32_t kLastOpcode = 306;

  // Opcodes 0 to 306 answer 1; any other 0, changing nothing.
  int Execute(uint32_t opcode, const uint32_t* args) override;
  // The per-kind update of the current element (cockpit_kinds.h).
  void UpdateKind() override;
  // The element's draw: the sprite draw; a player-name label draws only its name; a
  // tutorial window adds the tutorial's texts after its sprite.
  void Draw() override;

#define ETC_COMMAND(op, name, n) virtual void name(ETC_PARAMS_##n);
#include "game/hud/cockpit_commands.def"
#undef ETC_COMMAND

 private:
  // Child a0 of the current object as an element of the kind; null when entry a0 is missing.
  GAME_CETCObjParam* CreateElement(int32_t entry, uint32_t kind);
  // The ways a creating command fills its element (see the command table).
  void Bare(uint32_t kind, int32_t a0);
  void At(uint32_t kind, int32_t a0, int32_t a1, int32_t a2);
  void AtNoSide(uint32_t kind, int32_t a0, int32_t a1, int32_t a2);
  void AtSide(uint32_t kind, int32_t a0, int32_t a1, int32_t a2, int32_t a3);
  void AtParam(uint32_t kind, int32_t a0, int32_t a1, int32_t a2, int32_t a3);
  void AtParams(uint32_t kind, int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void AtParts(uint32_t kind, int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  // Child a0 at (x, y) for the side, when the side is 0 or 1.
  GAME_CETCObjParam* CreateForSide(int32_t entry, int32_t side, int32_t x, int32_t y, uint32_t kind);
  void PlayNameCall(uint32_t side);
};

// Adds a short message for side 0 (any other value: side 1) above the HUD: a new
// "CockpitInfo1p15" or "CockpitInfo2p15" object of kind 33 with the formatted text (cut
// to the object's text buffer), then every message of that side moves 30 pixels on.
void Cockpit_ShowInfoMessage(uint32_t side, const char* format, ...) __attribute__((format(printf, 2, 3)));
