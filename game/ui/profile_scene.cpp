/*
 * Runs the profile screen in phases: QueueLoads requests the packs, WaitLoads holds until they
 * have arrived and unpacks them, Build registers images, effects and story, and Frame repeats
 * until the profile state reports its end. Each phase ends with NextPhase, and the order matters
 * because Build reads slots that WaitLoads unpacked. The scene and the layout's objects share
 * their progress through the UI manager's profileState. NextScene then chooses the following scene
 * and kills this one.
 */
#include "game/ui/profile_scene.h"

#include <cstdio>

#include "Scene/Battle/battle_effect_files.h"
#include "Scene/Battle/battle_scene.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/refusal_log.h"
#include "engine/core/text_table.h"
#include "engine/platform/sound_request.h"
#include "engine/render/draw_commands.h"
#include "game/arcade/credit_task.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_routing.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "game/ui/stage_info_scene.h"
#include "game/ui/title_loop.h"

namespace {

using namespace match_files;

constexpr char kProfileLayoutPath[] = "data/etc/profile.pac";
constexpr int32_t kRankingPagesState = 5;
constexpr uint32_t kProfileMusicFadeFrames = 10;


int32_t Fighter() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  return work.BattleSlot[work.GetCurrentSide() & 1].Fighter;
}

// The pack's entry prefix + code + suffix as `as`; `fallback` when missing. The numbered
// pairs take their last match, the single images their first.
void RegisterArt(uint32_t slot, const char* prefix, const char* suffix, uint32_t fallback, bool last, const char* as) {
  char code[3], wanted[32];
  FighterCode(Fighter(), code);
  // Prefix "cmn_ch_d_" and suffix "1.hip" around a code "xx" give "cmn_ch_d_xx1.hip". The entry is
  // then registered under the fixed name in `as`, which is the same for every fighter.
  std::snprintf(wanted, sizeof(wanted), "%s%s%s", prefix, code, suffix);
  const VX_PacArchive pack = SlotArchive(slot);
  RegisterEntry(pack, FindEntry(pack, wanted, fallback, last), as);
}

}  // namespace

void SCENE_CProfile::QueueLoads() {
  GAME_GetGameWork().SceneId = kSceneNumber;
  MarkResourceTables();
  // The file table below keeps only a pointer to this buffer, so the path must be complete before
  // the requests are made and the buffer must live until the loop ends.
  char story[256];
  std::snprintf(story, sizeof(story), "data/etc/text/%s/profstory.pac", GAME_GetLanguageCodeCurrent());
  const struct {
    uint32_t slot;
    const char* path;
  } kFiles[kRequests] = {{kLayoutSlot, kProfileLayoutPath},
                         {kPortraitSlot, "data/etc/cmn_ch_c.pac"},
                         {kPicturesSlot, "data/etc/cmn_ch_d.pac"},
                         {kBustSlot, "data/etc/cmn_bl_c.pac"},
                         {kNamePlateSlot, "data/etc/cmn_nm_d.pac"},
                         {kProfileArtSlot, "data/etc/cmn_pf_a.pac"},
                         {kEffectSlot, "data/eff3d/eff3d_e1.pac"},
                         {kEffectImageSlot, "data/eff3d/eff3d_e1_img.pac"},
                         {kStorySlot, story}};
  for (uint32_t i = 0; i < kRequests; ++i) requests[i] = LoadIntoSlot(kFiles[i].slot, kFiles[i].path);
  NextPhase();
}

void SCENE_CProfile::WaitLoads() {
  // One unfinished request ends the call without changing the phase, so nothing is unpacked until
  // all nine files are there.
  for (int32_t request : requests)
    if (!IsLoaded(request)) return;
  // The two effect slots are left out: Build hands them to BATTLE_RegisterEffectSet without
  // unpacking them here.
  for (uint32_t slot : {kLayoutSlot, kPortraitSlot, kPicturesSlot, kBustSlot, kNamePlateSlot, kProfileArtSlot, kStorySlot})
    UnpackSlot(slot);
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

void SCENE_CProfile::BuildImages() {
  const VX_PacArchive layout = SlotArchive(kLayoutSlot);
  // When the layout is not whole, its shared images and its script are skipped, but the fighter's
  // art below is still registered because it comes from other packs.
  const int whole = OpenLayout(layout, kSubFiles, kProfileLayoutPath);
  if (whole) RegisterAll(SubArchive(layout, kImages));
  RegisterArt(kPortraitSlot, "cmn_ch_c_", ".hip", 0, false, "cmn_ch_c.hip");
  // The two pictures of a pair fall back to entries 0 and 1, so a fighter without art of its own
  // still gets two different entries.
  RegisterArt(kPicturesSlot, "cmn_ch_d_", "1.hip", 0, true, "cmn_ch_d1.hip");
  RegisterArt(kPicturesSlot, "cmn_ch_d_", "2.hip", 1, true, "cmn_ch_d2.hip");
  RegisterArt(kBustSlot, "cmn_bl_c_", ".hip", 0, false, "cmn_bl_c.hip");
  RegisterArt(kNamePlateSlot, "cmn_nm_d_", ".hip", 0, false, "cmn_nm_d.hip");
  RegisterArt(kProfileArtSlot, "cmn_pf_a_", "1.hip", 0, true, "cmn_pf_a1.hip");
  RegisterArt(kProfileArtSlot, "cmn_pf_a_", "2.hip", 1, true, "cmn_pf_a2.hip");
  // Attached last, when the layout's images and the fighter's art have all been registered.
  if (whole) AttachLayout(layout, kAnimations, kScript, kProfileLayoutPath);
}

void SCENE_CProfile::BuildStory() {
  ProfileState& state = UiManager()->profileState;
  // Cleared before any early return, so a missing or unreadable story file cannot leave the
  // previous fighter's story in the shared state.
  state.storyText = 0;
  state.storyEntry = 0;
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  if (!slots->GetSize(kStorySlot)) return;
  uint32_t text = 0;
  if (!CreateSceneTextForLanguage(slots->GetBuffer(kStorySlot), slots->GetSize(kStorySlot), &text)) {
    VX_LogDataRefusal(slots->GetBuffer(kStorySlot), "the stories cannot be read; the screen shows none");
    return;
  }
  // Stored before the label is looked up: once the file can be read, the worst case is the wrong
  // entry and not an empty text.
  state.storyText = text;
  char code[3], label[16];
  FighterCode(Fighter(), code, true);
  std::snprintf(label, sizeof(label), "STORY_%s", code);
  const auto* table = dynamic_cast<const VX_CText_ATF*>(GAME_SceneTextTable::Get().Get(text));
  // A text of another type gives a null table and counts as a label not found. Both cases give -1,
  // which the next line turns into entry 0.
  const int32_t found = table ? table->FindLabel(label) : -1;
  state.storyEntry = found < 0 ? 0 : found;
}

void SCENE_CProfile::Build() {
  BuildImages();
  // A damaged set is logged by its name; the screen shows without it.
  BATTLE_RegisterEffectSet(kEffectSlot, kEffectImageSlot);
  BuildStory();
  UiManager()->profileState.Start();
  // Bank 2 is started only in silence, so music that is already playing carries on without a
  // restart.
  if (!IsMusicPlaying()) {
    const uint32_t first = 0;
    PlaySoundBank2(&first, 0, nullptr);
  }
  VX_Sound::FadeAll(100, 1);
  GAME_GetGameWork().Flags |= GAME_CCreditTask::kCreditGame;
  NextPhase();
}

void SCENE_CProfile::Frame() {
  // The state advances before the objects update and draw, so the frame on which it reports the
  // end is still drawn in full before the fade to black.
  const uint32_t done = UiManager()->profileState.Wait();
  UiManager()->Update(GAME_CETCManager::kSceneLayer);
  VX_Draw::Command1012(0, 0.0f, 0x1000000, 0);
  UiManager()->DrawObject(GAME_CETCManager::kSceneLayer);
  // The post-increment numbers the first drawn frame 0, as the screen shots count them.
  GAME_CScreenShots::GetInstance()->Shown(name, shownFrames_++);
  if (done) {
    GAME_FadeBlackNow();
    NextPhase();
  }
}

void SCENE_CProfile::NextScene() {
  GAME_CGameWork& work = GAME_GetGameWork();
  bool music = true;
  if (work.GameMode != kModeArcade) {
    GAME_CCreditTask::ResetPlayer(0);
    GAME_CCreditTask::ResetPlayer(1);
    TitleLoopState& title = UiManager()->titleLoopState;
    // The title loop block outlives its scene, so the state and its frame count are written before
    // the scene that starts from them is added.
    title.state = kRankingPagesState;
    title.stateFrames = 0;
    AddScene<SCENE_CTitleLoopFactory>();
  } else if (UiManager()->profileState.challenger) {
    AddScene<SCENE_CCharSelectFactory>();
  } else {
    // The run's music plays on into the stage information.
    AddScene<SCENE_CStageInfoFactory>();
    // Keeps the cue fade below from running; the battle sounds are stopped in all three cases.
    music = false;
  }
  StopBattleSounds(0);
  if (music) FadeSoundCue(2, 0, 0, kProfileMusicFadeFrames);
  Kill();
}
