// The replay theater's list: the stored replays, one row a catalog slot, to play one
// (load mode) or, opened over a match result, to pick the slot a fresh replay is saved
// into (save mode). Every file operation is a request to the save sequence; the menu only
// reads its exit mark. GetReplayTheaterMenu is the one menu; OpenReplaySaveMenu opens it
// for saving. SCENE_CReplayTheater is top mode 6: the list in load mode over the menu
// backdrop with its music, ending in the chosen replay's playback or back on the main menu.
// CutTextToWidth shortens a text with "..." to a pixel width (the network menus use it too).
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "engine/core/task_list.h"
#include "game/framework/scene_base.h"

class CReplayTheaterMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kItems = 50;
  static constexpr int32_t kNotClosing = 9999;
  static constexpr int32_t kCloseFrames = 59;
  enum : int32_t { kSaveMode = 0, kLoadMode = 1 };

  CReplayTheaterMenu();

  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  // The delete button.
  int32_t OnButton14() override;
  // The storage-device button.
  int32_t OnStart() override;
  int32_t PreUpdate() override;
  // The scroll bar, from 11 rows on.
  int32_t DrawExtra(const KS_TextTransform* transform) override;
  // The mode's control line and notice.
  int32_t IsControlTipsHidden() override;
  // A row: the slot's replay, the new-file row or the placeholder text. The result marks
  // show only while the detail button is held on the cursor's replay.
  int32_t DrawItemValue(const KS_TextTransform* transform, uint32_t colour, int32_t isCursor, int32_t word,
                        int32_t itemId) override;

  // The rows from the catalog: slot keys, wrapping neighbours, the rest hidden.
  void Rebuild();
  // The catalog slot a row shows; -1 for the new-file row, the placeholder and no row.
  int32_t SlotOfRow(int32_t row) const;
  // A present replay is on the row.
  bool HoldsReplay(int32_t row) const;
  // The detail button is held on the cursor row of a present replay.
  bool ShowsDetail(int32_t row) const;
  // The scroll bar's thumb: its top and its height (only meaningful from 11 rows on).
  float ThumbTop() const;
  float ThumbHeight() const;

  int32_t mode = kLoadMode;
  int32_t closingStarted = 0;
  int32_t framesSinceClosing = kNotClosing;
  int32_t chosen = 0;
  int32_t newFileRow = 0;
  int32_t emptyList = 0;
  int32_t rowCount = 0;
  CMenuItem rows[kItems];
};

CReplayTheaterMenu* GetReplayTheaterMenu();
// Save mode over the match result or the player data menu.
void OpenReplaySaveMenu();
// The theater's list is open.
int IsReplayTheaterMode();

// Copies at most 63 bytes of the text into the 64-byte buffer (zero-filled) and, while the
// copy is wider than the width in the menu font, cuts its last whole character and ends it
// with "...". When even "..." is too wide the buffer holds "..." (never a failure).
void CutTextToWidth(char* out, const char* text, int32_t maxWidth);

class SCENE_CReplayTheater : public SCENE_CBase {
 public:
  static constexpr uint32_t kMusicSlot = 280;

  SCENE_CReplayTheater();
  ~SCENE_CReplayTheater() override;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;

  int32_t musicRequest = -1;
  uint32_t frames = 0;

 private:
  // The black cover of the list's closing frames.
  void DrawClosingCover();

  bool padScriptSynced_ = false;
};

using SCENE_CReplayTheaterFactory = VX_TaskNodeFactoryOf<SCENE_CReplayTheater>;
