/*
 * Takes the story menus from loading to the next scene in phases: request the packs, wait for
 * them, build once, run frames, leave. The menus start no scenario themselves. They put a choice
 * and a fade count into one shared record; the frames count the fade down, and its end moves the
 * scene on to leaving. Only there is the choice turned into a scenario, by reading the cursor of
 * the menu that decided. The record outlives the scene, so building resets its exit fields and
 * destruction makes the save check due again.
 */
#include "game/modes/story/story_ui_scene.h"

#include <cstring>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SystemMessages.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/color.h"
#include "engine/core/file_request.h"
#include "engine/core/fatal_error.h"
#include "engine/platform/sound_request.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_assign.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/scene_init_story_mode.h"
#include "game/modes/story/story_category_select.h"
#include "game/modes/story/story_menus.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "host/input/pad_script.h"

namespace {

constexpr uint32_t kMusicSlot = 262;
constexpr uint32_t kMusicEntry = 4;
constexpr char kMusicPath[] = "data/sound/bgm/31_bgm_iv.pac";
constexpr uint32_t kMenuKeyContext = 6;
constexpr uint32_t kBadgeKey = 11;
constexpr uint32_t kBadgeLayer = 134;
// Over the menus and the badge, under the help lines and message windows.
constexpr uint32_t kFadeLayer = 135;
constexpr int32_t kEditionTipsFirst = 32, kEditionTipsLast = 36;
constexpr int32_t kTipsFirst = 24;
constexpr uint32_t kStoryMode = 2;

CResidentPack* StoryGroup() { return GetResidentGroup("gr_storyselect"); }
CResidentPack* BackdropGroup() { return GetResidentGroup("gr_background"); }

void ApplyMenuKeys() {
  GAME_SetMenuKeyContext(kMenuKeyContext);
  for (int player = 0; player < 2; ++player) {
    GAME_ApplyKeyboardAssign(player);
    GAME_ApplyPadAssign(player);
  }
}

bool FocusIs(const char* name) { return std::strcmp(GetUIExclusiveName()->text, name) == 0; }

void DrawImage(const char* name, float x, float y) {
  uint32_t handle = 0;
  FindResidentTexture(StoryGroup(), &handle, name, nullptr);
  DrawUISprite(handle, x, y, 0.5f, 0xFFFFFFFF, 1, kBadgeLayer, 1, 1.0f, 1.0f, nullptr, 0);
}

// The scenario and the slot to resume of the decided menu; scenario -1 when the choice
// leads to no scenario (the slot emptied meanwhile).
void DecidedScenario(int32_t choice, int32_t* scenario, int32_t* slot) {
  *slot = -1;
  // The cursors are read when the scene leaves, not when the menu decides, so they must not move
  // during the fade. Teaching entry 3 gives 24 + 3 = 27 and edition entry 2 gives 32 + 2 = 34.
  // Only the load menu sets a slot.
  switch (choice) {
    case StoryUIShared::kMainMenuDecided:
      *scenario = StoryMainMenuItemToScenario(uint32_t(GetStoryMainMenu()->cursor));
      break;
    case StoryUIShared::kLoadMenuDecided:
      *slot = GetStoryLoadMenu()->cursor;
      *scenario = CSaveDataManager::GetInstance()->GetStorySlotValue(*slot);
      break;
    case StoryUIShared::kTipsDecided:
      *scenario = GetStoryTipsMenu()->cursor + kTipsFirst;
      break;
    case StoryUIShared::kEditionTipsDecided:
      *scenario = GetKSVRTipsMenu()->cursor + kEditionTipsFirst;
      break;
    default:
      *scenario = -1;
      break;
  }
}

void StartScenario(int32_t scenario, int32_t slot) {
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  const int32_t mark = StoryPlayedMarkByte(scenario);
  // The mark is set when the scenario starts, not when it ends. The size check keeps the write
  // inside the flags, also when they are empty.
  if (mark >= 0 && uint32_t(mark) < story->commonFlags.size) story->commonFlags.data[mark] = 1;
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kStoryMode;
  work.CurrentSide = 0;
  work.SetPlayerHuman(0);
  story->scenario = scenario;
  // A start without a slot leaves loadSlot as it was.
  if (slot >= 0) story->loadSlot = slot;
  // The screen goes black before the entry scene is added, so the menus' own fade, which stops
  // short of full black, does not show through.
  GAME_FadeBlackNow();
  match_files::AddScene<SCENE_CInitStoryModeFactory>();
}

}  // namespace

StoryUIShared* GetStoryUIShared() {
  static StoryUIShared shared;
  return &shared;
}

void SetStoryUIStarted(uint32_t value) { GetStoryUIShared()->storyUIStarted = value; }

void RequestStoryUIExit(int32_t choice, CMenuItemManager* decidingMenu) {
  StoryUIShared* ui = GetStoryUIShared();
  // Repeating a request replaces the choice and restarts the fade.
  ui->exitChoice = choice;
  ui->exitFadeFrames = StoryUIShared::kFadeFrames;
  // The lock of 100 outlasts the 20 fade frames, and a longer lock already set is kept. A caller
  // with no deciding menu passes null.
  if (decidingMenu && decidingMenu->focusLockout < 100) decidingMenu->focusLockout = 100;
}

// Board order differs from scenario order only at the ends: items 2 to 19 are shifted by two, so
// item 5 is scenario 3, while the rest are mapped singly.
int32_t StoryMainMenuItemToScenario(uint32_t item) {
  if (item == 0) return 21;
  if (item == 1) return 18;
  if (item <= 19) return int32_t(item) - 2;
  if (item == 20) return 22;
  if (item == 21) return 23;
  if (item == 22) return 19;
  return 0;
}

// The four groups land on bytes 160-177, 180-185, 191-198 and 201-205, with unused gaps between
// them as far as this mapping goes. Scenarios 37 to 42 can be started but have no mark, so callers
// must handle -1.
int32_t StoryPlayedMarkByte(int32_t s) {
  if (s >= 0 && s <= 17) return 160 + s;
  if (s >= 18 && s <= 23) return 162 + s;
  if (s >= 24 && s <= 31) return 167 + s;
  if (s >= kEditionTipsFirst && s <= kEditionTipsLast) return 169 + s;
  return -1;
}

SCENE_CStoryUI::SCENE_CStoryUI() { name = "StoryUI"; }

SCENE_CStoryUI::~SCENE_CStoryUI() {
  if (CResidentPack* group = StoryGroup()) group->Reset();
  if (CResidentPack* group = BackdropGroup()) group->Reset();
  // The next visit then owes the automatic-save check again, unless SetStoryUIStarted says
  // otherwise.
  GetStoryUIShared()->storyUIStarted = 0;
}

void SCENE_CStoryUI::RequestLoads() {
  MarkResourceTables();
  if (CResidentPack* group = StoryGroup()) group->Load();
  if (CResidentPack* group = BackdropGroup()) group->Load();
  request = match_files::LoadIntoSlot(kMusicSlot, kMusicPath);
  NextPhase();
}

void SCENE_CStoryUI::WaitLoads() {
  // Returning without NextPhase keeps the scene in this phase, so the test is repeated. A group
  // that does not exist is skipped instead of being waited for.
  for (CResidentPack* group : {StoryGroup(), BackdropGroup()})
    if (group && !group->IsReady()) return;
  if (!match_files::IsLoaded(request)) return;
  // The queue is reset only after the music request has been seen as loaded; `request` is not
  // asked about afterwards.
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

void SCENE_CStoryUI::Build() {
  for (CResidentPack* group : {StoryGroup(), BackdropGroup()})
    if (group) group->Setup();
  match_files::UnpackSlot(kMusicSlot);
  const VX_PacArchive music = match_files::SlotArchive(kMusicSlot);
  // An archive without entries creates no sound list.
  if (music.GetCount()) CreateSoundList(kMusicEntry, &music, 1, 0);
  VX_Sound::FadeAll(100, 1);
  GAME_FadeBackAll(10);
  const uint32_t cue = 0;
  PlaySoundBank4ByIndex(&cue, nullptr, nullptr, 4);
  MenuBackdrop::Init(nullptr);
  // The four menus exist before any of them opens.
  for (int32_t index = kStoryMainMenu; index <= kStoryEditionTipsMenu; ++index) GetStoryMenu(index);
  // The scenario left in the story record decides the first screen: the category select when
  // coming from the main menu, the edition's teaching menu after 32 to 36, and the scenario board
  // for everything else, the teaching scenarios 24 to 31 included.
  const int32_t scenario = GAME_CAdvModeInfo::GetInstance()->scenario;
  if (scenario == GAME_CAdvModeInfo::kFromMainMenu) {
    GetStoryCategorySelect()->Open(CStoryCategorySelect::kStory);
    MenuBackdrop::SetVariant(7);
  } else if (scenario >= kEditionTipsFirst && scenario <= kEditionTipsLast) {
    OpenStoryMenu(kStoryEditionTipsMenu, 1);
    MenuBackdrop::SetVariant(8);
  } else {
    OpenStoryMenu(kStoryMainMenu, 1);
    MenuBackdrop::SetVariant(0);
  }
  StoryUIShared* ui = GetStoryUIShared();
  // The record still holds the exit of the last visit; an old fade count above 2 would otherwise
  // run on, and an old choice could be taken for a new one.
  ui->exitFadeFrames = 0;
  ui->exitChoice = StoryUIShared::kBackToMainMenu;
  CMenuTextRecord::Init(GetHelpLine());
  CMenuTextRecord::Init(GetControlTipsLine());
  ApplyMenuKeys();
  NextPhase();
}

void SCENE_CStoryUI::Frame() {
  ApplyMenuKeys();
  UpdateSystemMessages(1);
  StoryUIShared* ui = GetStoryUIShared();
  // The check waits until a system message can open. The word is set along with the request, so it
  // is made once per visit.
  if (ui->storyUIStarted == 0 && CanOpenSystemMessage()) {
    ui->storyUIStarted = 1;
    CSaveSequence::GetInstance()->RequestAutoSaveCheck();
  }
  MenuBackdrop::Update();
  MenuBackdrop::Draw();
  GetStoryCategorySelect()->Update();
  DrawBeginnerBadge();
  SyncPadScriptOnInput();
  // Drawn after the menus and the badge have run, so an exit requested earlier in this frame
  // already starts its count here.
  DrawExitFade();
  GAME_CScreenShots::GetInstance()->Shown(name, shownFrames_++);
}

void SCENE_CStoryUI::DrawBeginnerBadge() {
  // The early return also skips the key, so beginner mode can be switched only while the badge is
  // on screen.
  if (!FocusIs("") && !FocusIs("StoryMainMenu") && !FocusIs("StoryLoadMenu")) return;
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  if (GAME_IsKeyOnAny(kCurrentSidePlayer, kBadgeKey)) {
    // Any value other than 0 switches to 0, and 0 switches to 1. The new value goes straight into
    // the save block and picks the image below in the same frame.
    save->SetU32(kSaveBeginnerMode, save->GetU32(kSaveBeginnerMode) ? 0 : 1);
    PlayMenuSE_ChainSnap();
  }
  DrawImage(save->GetU32(kSaveBeginnerMode) == 1 ? "begginer1.hip" : "begginer0.hip", 1045.0f, 587.0f);
  DrawTextIcon(GetResidentGroup_Johchu(), LookupDeviceKeyword("North"), 910.0f, 572.0f, 0.5f, int32_t(kBadgeLayer),
               0xFFFFFFFF, 1, nullptr, 1);
}

void SCENE_CStoryUI::DrawExitFade() {
  StoryUIShared* ui = GetStoryUIShared();
  if (ui->exitFadeFrames == 0) return;
  // The square makes the fade start slowly: 20 frames left give 0, 11 left give 0.45 and an
  // opacity of about 0.2, 2 left give 0.9 and 0.81.
  const float step = float(StoryUIShared::kFadeFrames - ui->exitFadeFrames) / float(StoryUIShared::kFadeFrames);
  DrawUISprite2(-1.0f, -1.0f, 2000.0f, 2000.0f, 0.5f, VX_ColorFromFloat4(step * step, 0.0f, 0.0f, 0.0f), 1, 0, 0,
                kFadeLayer, nullptr);
  // The phase moves on when the count reaches 1, not 0, so a request of 20 draws 19 frames.
  if (--ui->exitFadeFrames == 1) NextPhase();
}

void SCENE_CStoryUI::SyncPadScriptOnInput() {
  const StoryUIShared* ui = GetStoryUIShared();
  const CStoryCategorySelect* select = GetStoryCategorySelect();
  // One ready screen is enough: the category select, or else the first of the four menus that has
  // finished opening, has focus and is not locked.
  bool ready = select->active && !select->closing && select->frames >= CStoryCategorySelect::kInputFrame &&
               FocusIs("StoryCategorySelect");
  for (int32_t index = kStoryMainMenu; index <= kStoryEditionTipsMenu && !ready; ++index) {
    const CMenuItemManager* menu = GetStoryMenu(index);
    ready = menu->active && !menu->closing && menu->HasFocus() &&
            menu->openFrames >= CMenuItemManager::kFirstInputFrame && menu->focusLockout == 0;
  }
  ready = ready && ui->exitFadeFrames == 0 && CanOpenSystemMessage() && GetUIInputState()->IsInputBlocked() == 0;
  // Syncs only on the change from not ready to ready. A screen that stays ready syncs once, and
  // the next can sync only after a frame in which nothing was ready.
  if (ready && !inputReady_) host::script::SyncPadScript(host::script::kSyncMenu);
  inputReady_ = ready;
}

void SCENE_CStoryUI::Leave() {
  const StoryUIShared* ui = GetStoryUIShared();
  int32_t scenario = -1, slot = -1;
  if (ui->exitChoice != StoryUIShared::kBackToMainMenu) DecidedScenario(ui->exitChoice, &scenario, &slot);
  // Backing out leaves the scenario at -1, so it takes the same branch as a slot without a valid
  // scenario but logs nothing.
  if (scenario >= 0 && scenario <= kLastStoryScenario) {
    StartScenario(scenario, slot);
  } else {
    // Cancel, or a slot whose scenario word names no scenario (emptied, or outside data):
    // the main menu follows.
    if (ui->exitChoice != StoryUIShared::kBackToMainMenu)
      VX_LogError("story slot %d names no scenario (%d): back to the main menu", slot, scenario);
    match_files::AddScene<SCENE_CMainMenuFactory>();
  }
  static constexpr uint32_t kStoppedCues[][2] = {{0, 3}, {1, 3}, {0, 4}, {1, 4}, {0, 5},
                                                 {1, 5}, {0, 2}, {1, 2}, {2, 2}, {2, 0}};
  // These cues are stopped on both ways out, whichever scene was added above.
  for (const auto& cue : kStoppedCues) StopSoundCue(cue[0], cue[1]);
  Kill();
}
