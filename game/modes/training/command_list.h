// The command list: the in-battle window listing a fighter's moves with their inputs, built
// from the localisation table's "CMDLIST_<CODE>_..." IDs. A pause menu calls Open with the
// opening pad and both battle slots' fighters; the front-end frame then runs Update and Draw
// every frame while IsActive; a scene change calls Reset. Left, right and the page buttons
// switch between the two fighters' lists, up and down scroll, cancel closes with the fade,
// start at once. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

// One move: its five text IDs (name, input, icon, gauge, description) and its row's look.
struct CCommand {
  static constexpr int32_t kName = 0, kInput = 1, kIcon = 2, kGauge = 3, kDescription = 4;
  VX_String64 texts[5];
  int32_t kind = 0;  // 0 to 3: the row's colour
  float alpha = 0.0f;
  float brightness = 0.0f;  // 0.5 to 1
  uint32_t selected = 0;
  int32_t scrollOffset = 0;  // minus the list's first row
  int32_t row = 0;
  float y = 0.0f;  // smoothed screen y
};

// One fighter's list.
struct CCommandList {
  static constexpr int32_t kCommands = 25;
  static constexpr int32_t kPageRows = 4;
  // List states.
  static constexpr uint32_t kOpening = 0, kOpen = 1, kClosing = 2, kClosed = 3;

  // Empty and closed, for the fighter; the commands at rest in their rows.
  void Reset();
  // Fills the list from the localisation table (fighter outside the roster: empty).
  void Build(int32_t fighterIndex);
  void ScrollUp();
  void ScrollDown();
  void Animate();
  void Draw();

  CCommand commands[kCommands];
  int32_t count = 0;
  uint32_t state = kClosed;
  int32_t fighter = -1;
  float fade = 0.0f;
  int32_t cursor = 0;
  int32_t rows = 0;
  int32_t pulse = 0;
  int32_t firstRow = 0;
  int32_t maxFirstRow = 0;
  float thumbY = 220.0f;
};

class ICommandList {
 public:
  virtual ~ICommandList() = default;
  virtual void Open(int32_t player, int32_t fighterA, int32_t fighterB) = 0;
  virtual void Close() = 0;
  virtual void Update() = 0;
  virtual void Draw() = 0;
  virtual bool IsActive() = 0;
  virtual void Reset() = 0;
};

// The focus name and the pad the key queries use.
class IInput {
 public:
  virtual ~IInput() = default;
  VX_String32 focusName;
  int32_t inputPlayer = 0;
};

class CCommandListManager : public ICommandList, public IInput {
 public:
  // Manager states.
  static constexpr uint32_t kOpening = 0, kClosing = 1, kOpen = 2, kClosed = 3;

  CCommandListManager();
  void Open(int32_t player, int32_t fighterA, int32_t fighterB) override;
  void Close() override;
  void Update() override;
  void Draw() override;
  bool IsActive() override { return state != kClosed; }
  void Reset() override;

  uint32_t state = kClosed;
  CCommandList lists[2];
  uint32_t activeList = 0;

 private:
  void Animate();
  void TakeInput();
};

CCommandListManager* GetCommandListManager();
