/*
 * Mirrors the stored replays into menu rows on every update and turns the player's keys into
 * requests to the save sequence. Handlers go from the cursor's row to a catalog slot through
 * SlotOfRow, since save mode can put a new-file row on top. Once the sequence is no longer busy,
 * PreUpdate reads its outcome, which may move the cursor or start the closing. In load mode the
 * theater scene then counts the closing frames and reads the chosen flag to decide what follows;
 * in save mode the list closes at once.
 */
#include "Scene/Consumer/cons_ReplayTheater.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/byte_view.h"
#include "engine/core/save_util.h"
#include "engine/core/timer.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "game/framework/game_env.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/online/network_ui.h"
#include "game/online/replay_data.h"

namespace {

constexpr uint32_t kListKeyContext = 15;
constexpr int32_t kFocusLockout = 12, kClosingLockout = 100;
// The list fills a few frames after opening, so the rows do not flash before the scan.
constexpr int32_t kFirstListFrame = 4;
constexpr int32_t kRowWidth = 1100, kRowHeight = 49, kTheaterListTop = 159;
// Ten rows show at a time; the band scrolls the cursor's row into them.
constexpr int32_t kTheaterVisibleRows = 10;
constexpr uint32_t kTheaterDetailButton = 11;
constexpr float kTheaterScrollX = 1157.0f, kTheaterScrollHeight = 392.0f, kTheaterThumbX = 1163.0f, kTheaterArrowX = 1165.0f;
constexpr size_t kTheaterCutBytes = 64;

// Reports a refused replay in message window 0; the list stays open.
void ShowTheaterMessage(const char* key) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(key);
  request.textureSource = GetResidentGroup_Johchu();
  MsgWindow_Open(GetMessageWindow(0), request);
}

}  // namespace

// Saving and the theater share this one object, so the mode of the last use persists and whoever
// opens the menu has to set it first.
CReplayTheaterMenu* GetReplayTheaterMenu() {
  static CReplayTheaterMenu menu;
  return &menu;
}

void OpenReplaySaveMenu() {
  CReplayTheaterMenu* menu = GetReplayTheaterMenu();
  // Must be in place by the time OnOpen runs, because OnOpen passes the mode on with its list
  // request.
  menu->mode = CReplayTheaterMenu::kSaveMode;
  CSaveSequence::GetInstance()->ClearReplayOutcome();
  menu->SetActive(1);
}

int IsReplayTheaterMode() { return GetReplayTheaterMenu()->active; }

CReplayTheaterMenu::CReplayTheaterMenu() {
  Setup("ReplayTheaterMenu", rows, kItems, nullptr, nullptr);
  // Cancel only asks the save sequence to end: the list stays open so its refresh reads
  // the exit mark (the theater closes on it, a save question may keep the list).
  SetFlags(kCancelKeepsOpen);
  // Ten rows of 49 pixels make a band 490 high, from 159 to 649.
  clipTop = kTheaterListTop;
  clipBottom = kTheaterListTop + kTheaterVisibleRows * kRowHeight;
}

void CutTextToWidth(char* out, const char* text, int32_t maxWidth) {
  // The zero fill together with the 63-byte limit below guarantees a terminator, which strncpy
  // alone does not write for a longer text.
  std::memset(out, 0, kTheaterCutBytes);
  std::strncpy(out, text, kTheaterCutBytes - 1);
  const auto width = [](const char* line) {
    KS_SpriteDrawParam record;
    record.text = line;
    record.literal = 1;
    return MeasureLocalizeText(&record);
  };
  if (width(out) <= maxWidth) return;
  // The visible part shrinks by whole UTF-8 characters until it fits with "...".
  size_t kept = std::strlen(out);
  char cut[kTheaterCutBytes];
  while (kept > 0) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to a lead byte, so no character is
    // split: with a three-byte character at the end, a length of 6 drops to 3.
    do --kept;
    while (kept > 0 && (uint8_t(out[kept]) & 0xC0) == 0x80);
    // At most 60 bytes of text, three dots and the terminator fill the 64-byte buffer exactly.
    std::snprintf(cut, sizeof cut, "%.*s...", int(std::min(kept, kTheaterCutBytes - 4)), out);
    if (width(cut) <= maxWidth) break;
  }
  std::memcpy(out, cut, kTheaterCutBytes);
}

int32_t CReplayTheaterMenu::SlotOfRow(int32_t row) const {
  if (row < 0 || row >= rowCount || emptyList) return -1;
  // With a new-file row on top, row 0 gives -1 and row 3 gives slot 2; without it, row 3 is slot
  // 3.
  return newFileRow ? row - 1 : row;
}

bool CReplayTheaterMenu::HoldsReplay(int32_t row) const {
  const int32_t slot = SlotOfRow(row);
  return slot >= 0 && CSaveDataManager::GetInstance()->IsReplayPresent(slot);
}

void CReplayTheaterMenu::Rebuild() {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  const int32_t replays = save->CountReplays();
  rowCount = frameCount < kFirstListFrame ? 0 : replays;
  // A full catalog gets no new-file row, so in save mode every row then stands for an existing
  // slot.
  newFileRow = mode == kSaveMode && replays < CSaveDataManager::kReplayCount;
  emptyList = mode == kLoadMode && replays == 0;
  // The extra row counts even before the list fills: in save mode with 5 replays the list opens
  // with one row and grows to 6.
  if (newFileRow || emptyList) ++rowCount;
  if (mode == kLoadMode) save->AddAchievementProgress(27, 0, 10);
  for (int32_t r = 0; r < kItems; ++r) {
    CMenuItem& row = rows[r];
    if (r >= rowCount) {
      row.ClearFlags(CMenuItem::kShown);
      continue;
    }
    char key[16];
    std::snprintf(key, sizeof key, "RPTH_Slot%02d", r);
    // Neighbours wrap: with 5 rows, up from row 0 is row 4 and down from row 4 is row 0. A single
    // row links to itself.
    const int32_t up = r == 0 ? rowCount - 1 : r - 1, down = r == rowCount - 1 ? 0 : r + 1;
    row.Set(key, 0, 0, 0, r, CMenuItem::kNoLink, CMenuItem::kNoLink, up, down, 640 - kRowWidth / 2,
            kTheaterListTop + kRowHeight * r, kRowWidth, kRowHeight, textureSource, 1);
    row.SetFlags(CMenuItem::kShown | CMenuItem::kDrawnByMenu);
  }
  // The count stays at 50 whatever the catalog holds; rows past rowCount are told apart only by
  // their cleared shown flag.
  itemCount = kItems;
  cursorImage.Assign(emptyList ? "" : "redcursorline.dds");
}

bool CReplayTheaterMenu::ShowsDetail(int32_t row) const {
  return row == cursor && HoldsReplay(row) && GAME_IsKeyOn(player, kTheaterDetailButton, FocusName()) != 0;
}

// scroll is zero or negative, as the rows are drawn at y + scroll. With 20 rows (980 pixels)
// scrolled by -490, the top is 159 + 490 * 392 / 980 = 355.
float CReplayTheaterMenu::ThumbTop() const {
  return float(kTheaterListTop) - float(scroll) * kTheaterScrollHeight / float(rowCount * kRowHeight);
}

// The visible share of the content, applied to the bar: 20 rows give 392 * 490 / 980 = 196, so at
// full scroll the thumb ends at 355 + 196 = 551, the bar's own end.
float CReplayTheaterMenu::ThumbHeight() const {
  return kTheaterScrollHeight * float(kTheaterVisibleRows * kRowHeight) / float(rowCount * kRowHeight);
}

int32_t CReplayTheaterMenu::DrawExtra(const KS_TextTransform*) {
  // This return also keeps the thumb's divisions by rowCount away from an empty list.
  if (rowCount <= kTheaterVisibleRows) return 0;
  const auto image = [&](const char* name, float x, float y, float w, float h) {
    DrawMenuImage(NetworkMenuGroup(), name, x, y, w, h, 0.5f, layer, 0xFFFFFFFF, 1, 0, nullptr);
  };
  image("bow_1.hip", kTheaterScrollX, float(kTheaterListTop), 16.0f, kTheaterScrollHeight);
  image("bow_2.hip", kTheaterThumbX, ThumbTop(), 4.0f, ThumbHeight());
  DrawUISprite(MenuImage(NetworkMenuGroup(), "arrow_2.hip"), kTheaterArrowX, 140.0f, 0.5f, 0xFFFFFFFF, 1, uint32_t(layer), 0,
               1.0f, 1.0f, nullptr, 0);
  DrawUISprite(MenuImage(NetworkMenuGroup(), "arrow_3.hip"), kTheaterArrowX, 570.0f, 0.5f, 0xFFFFFFFF, 1, uint32_t(layer), 0,
               1.0f, 1.0f, nullptr, 0);
  return 0;
}

// Answers 1 on both paths; the real work is the side effect of setting the two text lines while
// the list has focus.
int32_t CReplayTheaterMenu::IsControlTipsHidden() {
  if (!HasFocus()) return 1;
  const bool load = mode == kLoadMode;
  const VX_String32 owner = FocusName();
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(),
                    load ? "RPT2_ControllForLoadSTEAM" : "RPT2_ControllForSaveSTEAM", owner, 0, 1);
  UIText_SetIfOwner(GetHelpLine(), GetResidentGroup_Johchu(), load ? "RPT2_TextForLoad" : "RPT2_TextForSave", owner, 0,
                    1);
  return 1;
}

int32_t CReplayTheaterMenu::OnOpen() {
  closingStarted = 0;
  chosen = 0;
  framesSinceClosing = kNotClosing;
  scroll = 0;
  focusLockout = kFocusLockout;
  cursor = 0;
  CSaveSequence* sequence = CSaveSequence::GetInstance();
  // An exit outcome left from an earlier use would otherwise start the closing as soon as
  // PreUpdate reads it.
  sequence->ClearReplayOutcome();
  sequence->RequestReplayList(static_cast<uint32_t>(mode));
  Rebuild();
  cursor = 0;
  MenuBackdrop::SetMode(0);
  return 0;
}

int32_t CReplayTheaterMenu::PreUpdate() {
  Rebuild();
  CSaveSequence* sequence = CSaveSequence::GetInstance();
  // While a request runs, the rows still follow the catalog, but no outcome is read and the key
  // context is left alone.
  if (sequence->IsBusy()) return 0;
  GAME_SetMenuKeyContext(kListKeyContext);
  switch (sequence->GetReplayOutcome()) {
    case 2:
      if (cursor > 0) --cursor;
      // Cleared so the cursor moves up one row once, not again on each later update.
      sequence->ClearReplayOutcome();
      break;
    case 3:
      // Outcome 3 closes like outcome 1 but drops the choice, so the theater goes back to the main
      // menu; outcome 1 keeps whatever Decide or Cancel stored.
      chosen = 0;
      [[fallthrough]];
    case 1:
      // The exit outcome is not cleared here, so it is seen again on later updates. Without this
      // guard the frame count would return to 0 each time and the theater would never finish
      // closing.
      if (closingStarted) break;
      closingStarted = 1;
      framesSinceClosing = 0;
      if (focusLockout < kClosingLockout) focusLockout = kClosingLockout;
      // In load mode the list stays active under the closing cover until the theater's Leave
      // closes it.
      if (mode == kSaveMode) SetActive(0);
      break;
    default:
      break;
  }
  return 0;
}

int32_t CReplayTheaterMenu::Decide() {
  CSaveSequence* sequence = CSaveSequence::GetInstance();
  if (mode == kSaveMode) {
    chosen = 0;
    // The new-file row sends -1 as its slot; any other row sends the slot to be written over.
    sequence->RequestReplaySave(SlotOfRow(cursor));
    PlayMenuSE_00();
    return 0;
  }
  if (!HoldsReplay(cursor)) {
    PlayMenuSE_08();
    return 0;
  }
  const int32_t slot = SlotOfRow(cursor);
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  // Both checks need just the catalog's header, so a refused replay is reported before any load is
  // requested and the list stays open.
  const uint8_t* header = save->GetReplayHeader(slot);
  if (!ReplayData::IsVersionValid(header)) {
    ShowTheaterMessage("RPT2_ReplayVersionError");
    return 0;
  }
  // Widened to 64 bits so that an index above the signed 32-bit range still compares as greater
  // than the newest one instead of turning negative.
  const int64_t environment = VX_ByteView(header, ReplayData::kHeaderSize).U32(GAME_CReplayHeader::kEnvironmentIndex);
  if (environment > GAME_GetGameEnv()->GetDefaultIndex()) {
    ShowTheaterMessage("RPT2_ReplayCatalogVersionTooLarge");
    return 0;
  }
  // Set before the load has finished; outcome 3 in PreUpdate takes it back.
  chosen = 1;
  sequence->RequestReplayLoad(slot);
  save->AddAchievementProgress(21, 1, 10);
  PlayMenuSE_00();
  return 0;
}

int32_t CReplayTheaterMenu::Cancel() {
  chosen = 0;
  CSaveSequence::GetInstance()->RequestReplayExit();
  PlayMenuSE_06();
  return 0;
}

int32_t CReplayTheaterMenu::OnButton14() {
  if (!HoldsReplay(cursor)) {
    PlayMenuSE_08();
    return 0;
  }
  chosen = 0;
  CSaveSequence::GetInstance()->RequestReplayDelete(SlotOfRow(cursor));
  return 0;
}

int32_t CReplayTheaterMenu::OnStart() {
  CSaveSequence::GetInstance()->RequestReplayDeviceSelect();
  return 0;
}

int32_t CReplayTheaterMenu::DrawItemValue(const KS_TextTransform* transform, uint32_t colour, int32_t, int32_t,
                                          int32_t itemId) {
  const CMenuItem& row = rows[itemId];
  // The centre of the row after scrolling: row 0 unscrolled gives x = 90 + 550 = 640 and y = 159 +
  // 24.5 = 183.5.
  const float x = float(row.x) + kRowWidth / 2.0f, y = float(row.y + scroll) + kRowHeight / 2.0f;
  if (emptyList) {
    // The placeholder waits for the scan to end, so the list is not called empty before it has
    // been read.
    if (CSaveSequence::GetInstance()->IsBusy()) return 0;
    KS_SpriteDrawParam text;
    text.x = x;
    text.y = y;
    text.text = "RPT2_ReplayDataEmpty";
    text.align = KS_SpriteDrawParam::kAlignCentre;
    text.centreVertically = 1;
    text.renderLayer = uint32_t(layer);
    text.colour = colour;
    DrawLocalizeText(&text);
    return 0;
  }
  ReplayListEntry entry;
  const int32_t slot = SlotOfRow(itemId);
  // The new-file row has no header to read; it draws a default entry, with slot < 0 passed along
  // to mark it.
  if (slot >= 0) {
    GAME_CReplaySummary summary;
    GAME_CReplayHeader::ToSummary(&summary, CSaveDataManager::GetInstance()->GetReplayHeader(slot));
    entry = ReplayListEntryOf(summary);
  }
  DrawReplayListEntry(x, y, 0.0f, layer, colour, 0, ShowsDetail(itemId) ? 1 : 0, slot < 0, 1, &entry, transform);
  return 0;
}
