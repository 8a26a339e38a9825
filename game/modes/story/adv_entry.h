// One of the adventure scene's 128 display entries: a sprite, a sprite placed in front of
// the camera, a black, white or background board, a particle holder or an invisible
// dummy, addressed by the script through its name. Its twelve tweens move and shake it;
// it composes them only when drawn (adv_entry_draw.cpp).
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"
#include "game/modes/story/adv_tween.h"

struct AdvCamera;

struct AdvEntry {
  // Script flag n is bit n - 1.
  static constexpr uint32_t kHidden = 0x1, kPlaced3D = 0x2, kAltCoords = 0x4, kMirrored = 0x8, kBlackBoard = 0x10,
                            kWhiteBoard = 0x20, kAnimated = 0x40, kParticle = 0x80, kDummy = 0x100,
                            kBackgroundBoard = 0x200;
  static constexpr uint32_t kBoards = kBlackBoard | kWhiteBoard | kBackgroundBoard;

  uint32_t slot = 0;
  int32_t linkTarget = -1;
  int32_t particleGroup = -1;
  VX_String32 name;
  uint32_t inUse = 0;
  uint32_t flags = 0;
  int32_t texture = 0, textureSub = -1;
  uint32_t animClock = 0;
  int32_t animCells = 0, animFramesPerCell = 0, animCellHeight = 0;
  AdvTween move[AdvTransform::kProperties], shake[AdvTransform::kProperties];
  VX_Vector2 pivot;
  uint32_t blendMode = 1;
  float priority = 0.0f;
  int32_t testOffset = -1;

  AdvEntry() { Reset(); }
  // A free entry; the slot stays.
  void Reset();
  void Release();
  void Update();
  // Starts the named effect unless one is linked; 1 when it started.
  int LinkParticle(const char* effect);
  void KillParticle();
  // entries: the story state's 128, for a linked entry's position.
  void Draw(const AdvEntry* entries, const AdvCamera& camera) const;
};
