/*
 * Runs the display settings menu. Stepping a row writes straight into the live display words or
 * the save options; the renderer is only asked for a new mode by ApplyDisplayChange, which
 * compares the words with the snapshot taken when the menu opened or last applied. PreUpdate then
 * waits for the renderer and, if it fell back to another mode, rewrites words, rows and snapshot
 * to match. The resolution row holds an index into the mode list of the current screen mode, so it
 * must be found again whenever that mode changes.
 */
#include "Scene/Consumer/cons_ScreenSettingOption.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_OptionMenuRows.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/render/device_renderer.h"
#include "engine/render/renderer_setup.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/steam_system_manager.h"

namespace {

using ScreenMenu = CScreenSettingOptionManager;

// Indexed by row number, like the two limit tables below, so all three must keep the order of the
// menu's row constants.
constexpr const char* kScreenLabels[ScreenMenu::kItems] = {
    "MOSS_ScalingType", "MOSS_FpsDisplay",  "MOSS_LightBloom",  "MOSS_AntiAliasing", "MOSS_TopCockpit",
    "MOSS_BottomCockpit", "MOSS_Resolution", "MOSS_ScreenMode", "MOSS_Default",      "MOSS_Exit",
};
// The save word of the scaling type (option word 12).
constexpr uint32_t kSaveScalingType = 48;
// Rows that edit a display word, and the word.
constexpr int32_t kDisplayRows[][2] = {
    {ScreenMenu::kFpsDisplay, kDisplayFPS}, {ScreenMenu::kLightBloom, kLightBloom}, {ScreenMenu::kAntiAliasing, kAntiAliasing}};
// The menu's rows share names with the display words; inside the menu this one is meant.
constexpr uint32_t kWordAntiAliasing = kAntiAliasing;
constexpr int32_t kAntiAliasingOff = 2;
// The resolution entry is not used: BuildRows takes that maximum from the length of the mode list.
constexpr int32_t kRowMax[ScreenMenu::kItems] = {2, 1, 1, 2, 50, 50, 0, 1, 0, 0};
constexpr int32_t kRowMin[ScreenMenu::kItems] = {0, 0, 0, 0, -50, -50, 0, 0, 0, 0};
constexpr const char* kResolutionId = "MOSS_Resolution";
// Must equal the length of kResolutionId, as ScreenResolutionText uses it to find where the index
// begins.
constexpr size_t kResolutionIdLength = 15;
constexpr uint16_t kDefaultWidth = 1280, kDefaultHeight = 768;

// The platform's scaling query: this program has no scaling choice.
int ScalingQuery() { return 0; }

// Views the live display settings as an array of 32-bit words, so writing through it changes them
// at once.
int32_t* Words() { return reinterpret_cast<int32_t*>(&GAME_GetGameWork().Display); }
// Reduced to 0 or 1 because Width and Height add it to a word index: the window's size word is
// followed by the full-screen one.
int32_t Mode() { return Words()[kFullScreen] != 0 ? 1 : 0; }
int32_t& Width(int32_t mode) { return Words()[kWindowResolutionWidth + mode]; }
int32_t& Height(int32_t mode) { return Words()[kWindowResolutionHeight + mode]; }

// Integer division rounds down, so 1366x768 counts as wide too: 1366 * 9 / 16 gives 768.
bool IsWide(const VX_ResolutionEntry& e) { return e.width * 9 / 16 == e.height; }

// The renderer's multisampling level of an anti-aliasing word.
uint32_t SampleLevel(int32_t antiAliasing) { return antiAliasing == 0 ? 4 : antiAliasing == 1 ? 2 : 0; }

// Each mode has its own size words, but both share the one aspect word.
void TakeEntry(const VX_ResolutionEntry& e, int32_t mode) {
  Width(mode) = e.width;
  Height(mode) = e.height;
  Words()[kAspectRatioFixed] = e.fixedAspect;
}

}  // namespace

const VX_ResolutionEntry* GetScreenModeList(int32_t screenMode, uint32_t* count) {
  *count = 0;
  const VX_ResolutionEntry* list = VX_RendererSetup::GetResolutionList(count, screenMode != 0 ? 1 : 0);
  // Count is 0 whenever the list is null, so callers may test the count alone.
  if (!list) *count = 0;
  return list;
}

// The last matching entry wins. 0 is also the answer when nothing matches or the list is empty, so
// check the count before using it as an index.
int32_t DefaultResolutionIndex(const VX_ResolutionEntry* list, uint32_t count) {
  int32_t found = 0;
  for (uint32_t i = 0; i < count; ++i)
    if (list[i].width == kDefaultWidth && list[i].height == kDefaultHeight) found = int32_t(i);
  return found;
}

int ScreenResolutionText(char* out, const char* id) {
  // The ID must go on past one separator character: "MOSS_Resolution_3" has 17 characters and its
  // number starts at offset 16. The separator itself is not checked.
  if (std::strncmp(id, kResolutionId, kResolutionIdLength) != 0 || std::strlen(id) <= kResolutionIdLength + 1)
    return 0;
  const int64_t index = std::strtoll(id + kResolutionIdLength + 1, nullptr, 10);
  uint32_t count = 0;
  const VX_ResolutionEntry* list = GetScreenModeList(Mode(), &count);
  // Without a list of the display's modes (no display), the row shows the size in use.
  if ((!list || count == 0) && index == 0) {
    std::snprintf(out, 64, "%dx%d", Width(Mode()), Height(Mode()));
    return 1;
  }
  // Answers 0 for an index outside the current mode's list, meaning no text was supplied.
  if (!list || index < 0 || index >= int64_t(count)) return 0;
  const VX_ResolutionEntry& e = list[index];
  // Only wide full-screen modes carry a tag, which tells apart entries of equal size that differ
  // in aspect handling, such as "1280x720[ARCADE]" and "1280x720[FULL]".
  if (e.fullScreen == 1 && IsWide(e))
    std::snprintf(out, 64, "%dx%d[%s]", e.width, e.height, e.fixedAspect == 1 ? "ARCADE" : "FULL");
  else
    std::snprintf(out, 64, "%dx%d", e.width, e.height);
  return 1;
}

CScreenSettingOptionManager::CScreenSettingOptionManager() {
  MenuWindowLayout::Init(&window);
  // The window holding the focus veils the screens and windows under it.
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kFocusFade);
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kHudPreview);
  Setup("Display Setting", rows, kItems, OptionRowSource(), &window);
  // Gives the snapshot defined contents until OnOpen copies the real settings.
  const GAME_CDisplaySettings fresh;
  std::memcpy(snapshot, &fresh, sizeof snapshot);
  BuildRows();
  closeDelay = 8;
  priority = kPriority;
  // Cancel closes the menu itself, with the decide sound, and applies.
  SetFlags(kCancelKeepsOpen);
}

void CScreenSettingOptionManager::BuildRows() {
  uint32_t count = 0;
  GetScreenModeList(Mode(), &count);
  for (int32_t i = 0; i < kItems; ++i) {
    // One less than the count, as the row's value is an index into the list.
    const int32_t max = i == kResolution ? int32_t(count) - 1 : kRowMax[i];
    // The up and down links wrap round, so moving up from the first row reaches the last.
    rows[i].Set(kScreenLabels[i], 0, max, kRowMin[i], i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + kItems - 1) % kItems,
                (i + 1) % kItems, 0, 0, 0, 0, OptionRowSource(), 0);
    // Rows before kDefault hold values to step through; the default and exit rows only act when
    // decided.
    if (i < kDefault) rows[i].SetFlags(CMenuItem::kSteps);
  }
  rows[kTopCockpit].SetFlags(CMenuItem::kGauge);
  rows[kBottomCockpit].SetFlags(CMenuItem::kGauge);
  // The row is hidden but keeps its place, so the other row numbers still hold.
  if (!ScalingQuery()) rows[kScalingType].ClearFlags(CMenuItem::kShown);
}

// Puts the resolution row on the entry that matches the current mode's size. When opening, it only
// reads the display words; after a mode switch it also takes over the aspect of the match, or the
// whole first entry when no size matches.
void CScreenSettingOptionManager::FindResolution(bool opening) {
  const int32_t mode = Mode();
  uint32_t count = 0;
  const VX_ResolutionEntry* list = GetScreenModeList(mode, &count);
  CMenuItem& row = rows[kResolution];
  row.max = int32_t(count) - 1;
  row.storedValue = DefaultResolutionIndex(list, count);
  for (uint32_t i = 0; i < count; ++i) {
    const VX_ResolutionEntry& e = list[i];
    if (e.width != Width(mode) || e.height != Height(mode)) continue;
    // Full-screen entries can share a size and differ in aspect, so the stored aspect decides
    // between them when the menu opens.
    if (opening && e.fullScreen != 0 && e.fixedAspect != Words()[kAspectRatioFixed]) continue;
    row.value = int32_t(i);
    if (!opening) Words()[kAspectRatioFixed] = e.fixedAspect;
    return;
  }
  row.value = 0;
  // A window whose size the list lacks keeps it until the player steps the row.
  if (count && !opening) TakeEntry(list[0], mode);
}

void CScreenSettingOptionManager::ShowValues() {
  rows[kScalingType].value = ShownOptionWord(kSaveScalingType);
  for (const auto& r : kDisplayRows) rows[r[0]].value = Words()[r[1]];
  rows[kTopCockpit].value = ShownOptionWord(kSaveHudOffset15);
  rows[kBottomCockpit].value = ShownOptionWord(kSaveHudOffset16);
  rows[kScreenMode].value = Mode();
  FindResolution(true);
}

int32_t CScreenSettingOptionManager::OnOpen() {
  BuildRows();
  ShowValues();
  // Taken before the player can step a row, so ApplyDisplayChange has the words from before any
  // edit to compare with.
  std::memcpy(snapshot, Words(), sizeof snapshot);
  FixCursor();
  GetResidentGroup_Johchu()->textHook = ScreenResolutionText;
  return 0;
}

int32_t CScreenSettingOptionManager::OnValueChanged(int32_t itemIndex) {
  // An index outside the rows reads as 0, and the default case then matches no display row, so
  // nothing is written.
  const int32_t value = itemIndex >= 0 && itemIndex < kItems ? rows[itemIndex].value : 0;
  switch (itemIndex) {
    case kScalingType: WriteOptionWord(kSaveScalingType, value); break;
    case kTopCockpit: WriteOptionWord(kSaveHudOffset15, value); break;
    case kBottomCockpit: WriteOptionWord(kSaveHudOffset16, value); break;
    case kResolution: {
      uint32_t count = 0;
      const VX_ResolutionEntry* list = GetScreenModeList(Mode(), &count);
      if (value >= 0 && uint32_t(value) < count) TakeEntry(list[value], Mode());
      break;
    }
    case kScreenMode:
      // Written before FindResolution runs, since that picks its list and size words from the
      // full-screen word.
      Words()[kFullScreen] = value;
      FindResolution(false);
      break;
    default:
      for (const auto& r : kDisplayRows)
        if (r[0] == itemIndex) Words()[r[1]] = value;
      break;
  }
  return 0;
}

// Starts a mode change only if anti-aliasing, screen mode, size or aspect differs from the
// snapshot. The FPS and bloom words are not compared, so changing them alone does not reset the
// display.
void CScreenSettingOptionManager::ApplyDisplayChange() {
  const int32_t* now = Words();
  // The old size is read from the words of the old mode, which need not be the mode in use now.
  const int32_t was = snapshot[kFullScreen] != 0 ? 1 : 0;
  const bool differs = snapshot[kWordAntiAliasing] != now[kWordAntiAliasing] || was != Mode() ||
                       snapshot[kWindowResolutionWidth + was] != Width(Mode()) ||
                       snapshot[kWindowResolutionHeight + was] != Height(Mode()) ||
                       (snapshot[kAspectRatioFixed] != 0) != (now[kAspectRatioFixed] != 0);
  uint32_t count = 0;
  const VX_ResolutionEntry* list = GetScreenModeList(Mode(), &count);
  const int32_t index = rows[kResolution].value;
  // A list that changed under the menu leaves the renderer as it is.
  if (differs && index >= 0 && uint32_t(index) < count) {
    const VX_ResolutionEntry& e = list[index];
    VXSTEAM_CRenderer::Get()->SetDisplayMode(e.width, e.height, uint32_t(Mode()), SampleLevel(now[kWordAntiAliasing]));
    // Tells PreUpdate to look at the result, which is known only once the pending change has
    // ended.
    modeAsked = 1;
    if (auto* manager = dynamic_cast<VXSTEAM_SystemManager*>(VX_GetSystemManager()))
      manager->SetViewport(e.width, e.height, e.fixedAspect);
  }
  // Refreshed even when no mode was asked for, so the next call compares only against later edits.
  std::memcpy(snapshot, now, sizeof snapshot);
}

int32_t CScreenSettingOptionManager::PreUpdate() {
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  // Waits while the change is pending, then clears modeAsked so each request is examined once.
  if (!modeAsked || g_VX_ModeChangePending) return 0;
  modeAsked = 0;
  if (!renderer->DisplayModeFellBack()) return 0;
  int32_t* words = Words();
  // After a fallback the words take the renderer's real state: full screen at the back buffer's
  // size, written to the full-screen size words.
  words[kFullScreen] = 1;
  Width(1) = int32_t(renderer->BackBufferWidth());
  Height(1) = int32_t(renderer->BackBufferHeight());
  words[kWordAntiAliasing] = kAntiAliasingOff;
  words[kAspectRatioFixed] = 0;
  // The rows are filled from the corrected words, and the snapshot is then taken from them, so the
  // next apply finds no difference.
  ShowValues();
  std::memcpy(snapshot, words, sizeof snapshot);
  if (auto* manager = dynamic_cast<VXSTEAM_SystemManager*>(VX_GetSystemManager()))
    manager->SetViewport(renderer->BackBufferWidth(), renderer->BackBufferHeight(), 0);
  GAME_WriteDisplaySettings(words);
  return 0;
}

int32_t CScreenSettingOptionManager::Decide() {
  switch (cursor) {
    case kExit:
      LeaveOptionMenu(this);
      ApplyDisplayChange();
      break;
    case kDefault: {
      CSaveDataManager::GetInstance()->SetGame2OptionDefaults();
      rows[kScalingType].value = ShownOptionWord(kSaveScalingType);
      // Each chained assignment sets the word and its row together, so the menu shows what was
      // stored.
      for (const auto& r : kDisplayRows) rows[r[0]].value = Words()[r[1]] = 0;
      Words()[kFullScreen] = rows[kScreenMode].value = 0;
      uint32_t count = 0;
      const VX_ResolutionEntry* list = GetScreenModeList(0, &count);
      CMenuItem& row = rows[kResolution];
      row.max = int32_t(count) - 1;
      row.value = row.storedValue = DefaultResolutionIndex(list, count);
      // The default index is 0 even for an empty list, so the count is tested before the list is
      // read.
      if (count) TakeEntry(list[row.value], 0);
      rows[kTopCockpit].value = ShownOptionWord(kSaveHudOffset15);
      rows[kBottomCockpit].value = ShownOptionWord(kSaveHudOffset16);
      // Restoring the defaults changes words and rows only; the renderer follows at the next
      // ApplyDisplayChange, such as on leaving the menu.
      DefaultsRestored(this);
      break;
    }
    // Deciding on one of these rows applies all pending display changes at once while the menu
    // stays open.
    case kAntiAliasing:
    case kResolution:
    case kScreenMode: ApplyDisplayChange(); break;
    default: break;
  }
  return 0;
}

// What was stepped stays and is applied.
int32_t CScreenSettingOptionManager::Cancel() {
  SetActive(0);
  PlayMenuSE_00();
  ApplyDisplayChange();
  return 0;
}

// Built on the first call. The constructor already reads the display words and the mode list, so
// both must be available by then.
CScreenSettingOptionManager* GetScreenSettingOptionManager() {
  static CScreenSettingOptionManager menu;
  return &menu;
}
