/*
 * Runs the network screen through its phases: load, wait, build, then one Frame after another
 * until the shared NetworkUIState record says to leave. NextPhase moves the chain on, so WaitLoads
 * holds it by returning early. Frame reads the record afresh, which lets commands and menus change
 * the banner or the quick-search wait without a call into the scene. Answers go back as events:
 * ready from Build, cancel from the wait, closed from Leave.
 */
#include "game/online/network_ui_scene.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ReplayTheater.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/file_request.h"
#include "engine/platform/sound_request.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/music_table.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/online/network_condition_menus.h"
#include "game/online/network_ui.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"

namespace {

constexpr int32_t kNetworkMusicTrack = 31;
constexpr uint32_t kMusicChannel = 4;
constexpr int32_t kOpenFadeFrames = 10;
constexpr uint32_t kBackdropVariant = 3;
constexpr uint32_t kQuickSearchCancelButton = 4;
constexpr uint32_t kHeaderLayer = 110;
constexpr uint32_t kWaitPanelLayer = 122;
constexpr float kBannerRestX = 316.0f, kBannerTravel = 710.0f, kBannerY = 78.0f;
constexpr float kNameX = 651.0f, kNameY = 90.0f, kLevelX = 1166.0f;
constexpr int32_t kNameWidth = 300;
constexpr uint32_t kHeaderWhite = 0xFFFFFFFF;

CResidentPack* NetworkBackdropGroup() { return GetResidentGroup("gr_network_bg"); }

KS_SpriteDrawParam HeaderText(const char* text, float x, float y, uint32_t align) {
  KS_SpriteDrawParam line;
  line.x = x;
  line.y = y;
  line.text = text;
  line.literal = 1;
  line.align = align;
  line.colour = kHeaderWhite;
  line.renderLayer = kHeaderLayer;
  return line;
}

// Page 0 and unknown numbers give null, which DrawBannerPage takes as nothing to draw. The first
// slide after Build relies on this, because its previous page is kNoBanner.
const char* BannerTitle(uint32_t page) {
  switch (page) {
    case NetworkUIState::kNetworkModeBanner:
      return "NETWORK MODE";
    case NetworkUIState::kRankedMatchBanner:
      return "RANKED MATCH";
    case NetworkUIState::kPlayerMatchBanner:
      return "PLAYER MATCH";
    case NetworkUIState::kRankingBanner:
      return "RANKING";
    default:
      return nullptr;
  }
}

void DrawBannerPage(uint32_t page, float x) {
  if (const char* title = BannerTitle(page)) {
    KS_SpriteDrawParam line = HeaderText(title, x, kBannerY, KS_SpriteDrawParam::kAlignLeft);
    DrawLocalizeText(&line);
  }
}

void DrawPlayerPlate() {
  uint32_t plate = 0;
  FindResidentTexture(NetworkMenuGroup(), &plate, "gamertag_2.hip", nullptr);
  DrawUISprite(plate, 916.0f, 103.0f, 0.5f, kHeaderWhite, 1, kHeaderLayer, 1, 1.0f, 1.0f, nullptr, 0);
  char name[64];
  CutTextToWidth(name, GetLocalPlayerName(), kNameWidth);
  KS_SpriteDrawParam nameLine = HeaderText(name, kNameX, kNameY, KS_SpriteDrawParam::kAlignLeft);
  DrawLocalizeText(&nameLine);
  char level[16];
  std::snprintf(level, sizeof level, "%d", CSaveDataManager::GetInstance()->GetLevel());
  KS_SpriteDrawParam levelLine = HeaderText(level, kLevelX, kNameY, KS_SpriteDrawParam::kAlignRight);
  DrawLocalizeText(&levelLine);
}

}  // namespace

// Squaring the ratio makes the slide start slowly and speed up. The old page leaves to the left
// while the new one comes in from there. At frame 8, t is 0.5 and s is 0.25, so the old page is at
// 316 - 177.5 = 138.5 and the new one at 316 - 532.5 = -216.5; frame 16 puts them at -394 and 316.
// A frame above 16 would overshoot.
NetworkBannerPositions NetworkBannerAt(uint32_t frame) {
  const float t = float(frame) / float(NetworkUIState::kBannerFrames);
  const float s = t * t;
  return {kBannerRestX - s * kBannerTravel, kBannerRestX - (1.0f - s) * kBannerTravel};
}

void DrawNetworkBanner() {
  NetworkUIState* state = GetNetworkUIState();
  // The step comes before the drawing, so a slide reset to 0 is first seen at frame 1; at 16 the
  // count stops and the new title rests.
  if (state->bannerFrame < NetworkUIState::kBannerFrames) ++state->bannerFrame;
  const NetworkBannerPositions at = NetworkBannerAt(state->bannerFrame);
  DrawBannerPage(state->previousBannerPage, at.previousX);
  DrawBannerPage(state->bannerPage, at.currentX);
}

void UpdateQuickMatchWait() {
  NetworkUIState* state = GetNetworkUIState();
  if (state->command == NetworkUIState::kQuickSearchWait) {
    // A press counts only while no earlier choice awaits its answer and no exclusive UI name is
    // set. Posting takes the lock, which holds off a second cancel; if the ring was full the lock
    // is free again and a new press can retry.
    if (state->inputLock == 0 && GAME_IsKeyTrigger(kCurrentSidePlayer, kQuickSearchCancelButton, VX_String32{}) &&
        GetUIExclusiveName()->text[0] == '\0')
      PostLockedNetworkEvent(kNetEventCancelQuickSearch);
    UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(), "RMQM_Control", VX_String32{}, 0, 1);
    DrawInfoPanel("RMQM_Search", 1, 0, int32_t(kWaitPanelLayer), -1.0f);
  }
  // Counts whatever the command is, and stops at the limit instead of wrapping.
  if (state->commandFrames < NetworkUIState::kFramesLimit) ++state->commandFrames;
}

SCENE_CNetworkUI::SCENE_CNetworkUI() {
  name = "NetworkUI";
  GAME_CGameEnv* env = GAME_GetGameEnv();
  env->SetOverride(env->GetCurrentIndex());
}

SCENE_CNetworkUI::~SCENE_CNetworkUI() {
  for (CResidentPack* group : {NetworkMenuGroup(), NetworkBackdropGroup()})
    if (group) group->Reset();
  ReleaseSceneFiles();
  // Cleared here too, so the record does not go on claiming a scene that was destroyed without
  // command 24.
  GetNetworkUIState()->scenePresent = 0;
}

void SCENE_CNetworkUI::RequestLoads() {
  GAME_GetGameWork().SceneId = kSceneNumber;
  MarkResourceTables();
  for (CResidentPack* group : {NetworkMenuGroup(), NetworkBackdropGroup()})
    if (group) group->Load();
  const std::string music = std::string("data/sound/bgm/") + GAME_MusicTable(kNetworkMusicTrack);
  musicRequest = match_files::LoadIntoSlot(kMusicSlot, music.c_str());
  NextPhase();
}

// Build sets up both groups and unpacks the music slot, so the phase passes only when every group
// found is ready and the music is loaded.
void SCENE_CNetworkUI::WaitLoads() {
  for (CResidentPack* group : {NetworkMenuGroup(), NetworkBackdropGroup()})
    if (group && !group->IsReady()) return;
  if (!match_files::IsLoaded(musicRequest)) return;
  NextPhase();
}

void SCENE_CNetworkUI::Build() {
  for (CResidentPack* group : {NetworkMenuGroup(), NetworkBackdropGroup()})
    if (group) group->Setup();
  match_files::UnpackSlot(kMusicSlot);
  const VX_PacArchive music = match_files::SlotArchive(kMusicSlot);
  if (music.GetCount()) {
    CreateSoundList(kMusicChannel, &music, 1, 0);
    const uint32_t cue = 0;
    PlaySoundBank4ByIndex(&cue, nullptr, nullptr, kMusicChannel);
  }
  VX_Sound::FadeAll(100, 1);
  GAME_FadeBackAll(kOpenFadeFrames);
  CMenuTextRecord::Init(GetControlTipsLine());
  CMenuTextRecord::Init(GetHelpLine());
  MenuBackdrop::Init(NetworkBackdropGroup());
  MenuBackdrop::SetVariant(kBackdropVariant);
  NetworkUIState* state = GetNetworkUIState();
  state->bannerPage = NetworkUIState::kNetworkModeBanner;
  state->previousBannerPage = NetworkUIState::kNoBanner;
  state->bannerFrame = 0;
  static bool roomNameSet = false;
  // The room name is filled once per run of the program, so a later visit keeps what the create
  // menu holds. Size 32 cuts a longer name to 31 bytes and the terminator.
  if (!roomNameSet) {
    roomNameSet = true;
    std::snprintf(GetPlayerMatchCreateMenu()->RoomName(), 32, "%s", GetLocalPlayerName());
  }
  // Cleared before the ready event goes out, so that a command given in answer to it is not wiped.
  state->inputLock = state->command = state->previousCommand = state->commandFrames = 0;
  PostNetworkEvent(kNetEventUIReady);
  NextPhase();
}

void SCENE_CNetworkUI::Frame() {
  UpdateQuickMatchWait();
  MenuBackdrop::Update();
  MenuBackdrop::Draw();
  DrawNetworkBanner();
  DrawPlayerPlate();
  GAME_CScreenShots::GetInstance()->Shown(name, frames++);
  // Tested after the drawing, so the frame that finds the word cleared is still drawn whole.
  if (GetNetworkUIState()->scenePresent == 0) NextPhase();
}

void SCENE_CNetworkUI::Leave() {
  static constexpr uint32_t kStoppedCues[][2] = {{0, 3}, {1, 3}, {0, 4}, {1, 4}, {0, 5},
                                                 {1, 5}, {0, 2}, {1, 2}, {2, 2}, {2, 0}};
  for (const auto& cue : kStoppedCues) StopSoundCue(cue[0], cue[1]);
  Kill();
  PostNetworkEvent(kNetEventUIClosed);
}
