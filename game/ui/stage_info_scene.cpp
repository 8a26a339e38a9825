/*
 * Runs the stage information screen: QueueLoads requests its packs, WaitLoads unpacks them once
 * all have arrived, Build registers the pictures and starts the shared stageInfoState, and Frame
 * steps and draws until that state reports the end. NextPhase leads from one step to the next, and
 * Build relies on the slots unpacked before it. The opponents shown come from the current side's
 * player record. NextScene goes on to the character select after a join, otherwise to the VS
 * screen.
 */
#include "game/ui/stage_info_scene.h"

#include <cstdio>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_effect_files.h"
#include "Scene/Battle/battle_scene.h"
#include "engine/core/class_generator.h"
#include "engine/core/file_request.h"
#include "engine/core/refusal_log.h"
#include "engine/platform/sound_request.h"
#include "engine/render/draw_commands.h"
#include "engine/render/renderer.h"
#include "game/arcade/credit_task.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/roster.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_routing.h"
#include "game/stage/bg_factory.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "game/ui/vs_info_scene.h"

namespace {

using namespace match_files;

constexpr char kStageInfoLayoutPath[] = "data/etc/stageinfo.pac";
constexpr int32_t kStageInfoCloseFadeFrames = 60;


// Returns a reference into the game work and not a copy, so callers read the live record.
const GAME_CPlayerRecord& CurrentRecord() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  return work.PlayerRecord[work.GetCurrentSide() & 1];
}

// Registers the pack's entry named prefix + code + suffix (entry 0 when missing) as `as`.
void RegisterFighterEntry(uint32_t slot, const char* prefix, int32_t fighter, const char* suffix, const char* as) {
  const VX_PacArchive pack = SlotArchive(slot);
  // An opponent not set yet shows the pack's first picture.
  if (fighter < 0 || fighter >= kRosterSize) return RegisterEntry(pack, 0, as);
  char code[3];
  FighterCode(fighter, code);
  char wanted[64];
  std::snprintf(wanted, sizeof(wanted), "%s%s%s", prefix, code, suffix);
  RegisterEntry(pack, FindEntry(pack, wanted, 0), as);
}

}  // namespace

void SCENE_CStageInfo::QueueLoads() {
  GAME_GetGameWork().SceneId = kSceneNumber;
  MarkResourceTables();
  layoutRequest = LoadIntoSlot(kLayoutSlot, kStageInfoLayoutPath);
  // Set even when there is no language pack, because WaitLoads tests this request along with the
  // others; the wait then relies on IsLoaded accepting kNoRequest.
  languageRequest = kNoRequest;
  if (HasLanguagePack()) {
    char path[256];
    std::snprintf(path, sizeof(path), "data/etc/stageinfo_%s.pac", GAME_GetLanguageCode(GAME_GetLanguageIndex()));
    languageRequest = LoadIntoSlot(kLanguageSlot, path);
  }
  effectRequest = LoadIntoSlot(kEffectSlot, "data/eff3d/eff3d_e1.pac");
  effectImageRequest = LoadIntoSlot(kEffectImageSlot, "data/eff3d/eff3d_e1_img.pac");
  portraitRequest = LoadIntoSlot(kPortraitSlot, "data/etc/cmn_ch_a.pac");
  rowRequest = LoadIntoSlot(kRowSlot, "data/etc/cmn_ch_j.pac");
  namePlateRequest = LoadIntoSlot(kNamePlateSlot, "data/etc/cmn_nm_d.pac");
  bustRequest = LoadIntoSlot(kBustSlot, "data/etc/cmn_bl_c.pac");
  NextPhase();
}

void SCENE_CStageInfo::WaitLoads() {
  // A single unfinished request returns with the phase unchanged, so the unpacking below runs
  // once, with every file present.
  for (int32_t request : {layoutRequest, languageRequest, effectRequest, effectImageRequest, portraitRequest,
                          rowRequest, namePlateRequest, bustRequest})
    if (!IsLoaded(request)) return;
  UnpackSlot(kLayoutSlot);
  // The same test as in QueueLoads, so the slot is unpacked only if a file was requested for it.
  if (HasLanguagePack()) UnpackSlot(kLanguageSlot);
  for (uint32_t slot : {kPortraitSlot, kRowSlot, kNamePlateSlot, kBustSlot}) UnpackSlot(slot);
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

void SCENE_CStageInfo::BuildOpponentImages() {
  const GAME_CPlayerRecord& record = CurrentRecord();
  const int32_t fight = record.Stage;
  const int32_t opponent = record.CurrentOpponent();
  RegisterFighterEntry(kPortraitSlot, "cmn_ch_a_", opponent, ".hip", "cmn_ch_a.hip");
  // One picture for each fight up to the current one. In fight 3, opponents 1 and 2 use the
  // entries ending in "1.hip" and opponent 3 the one ending in "0.hip". Fight 0 registers none,
  // and the roster bound limits the index however high the stage number is.
  for (int32_t n = 1; n <= fight && n < kRosterSize; ++n) {
    char suffix[8], as[32];
    std::snprintf(suffix, sizeof(suffix), "%c.hip", n == fight ? '0' : '1');
    // Builds a two-digit name: 3 gives "cmn_ch_j03.hip" and 12 gives "cmn_ch_j12.hip". The tens
    // digit is only ever 0 or 1, so the names stay distinct up to 19.
    std::snprintf(as, sizeof(as), "cmn_ch_j%c%d.hip", n > 9 ? '1' : '0', n % 10);
    RegisterFighterEntry(kRowSlot, "cmn_ch_j_", record.Opponent[n], suffix, as);
  }
  RegisterFighterEntry(kNamePlateSlot, "cmn_nm_d_", opponent, ".hip", "cmn_nm_d.hip");
  RegisterFighterEntry(kBustSlot, "cmn_bl_c_", opponent, ".hip", "cmn_bl_c.hip");
  const VX_PacArchive layout = SlotArchive(kLayoutSlot);
  // The stage name comes from the layout pack, so a pack with too few sub-files ends the work
  // here; the opponent pictures above come from other packs and are already registered.
  if (layout.GetCount() < kSubFiles) return;
  const VX_PacArchive names = SubArchive(layout, kStageNames);
  char wanted[32];
  const char* stage = GetStageCodeLower(GAME_GetGameWork().StageId);
  // A stage without a code must not pass null to %s. The name then becomes "sinfo_stg_.hip", and
  // entry 0 is used if the pack has no such entry.
  std::snprintf(wanted, sizeof(wanted), "sinfo_stg_%s.hip", stage ? stage : "");
  RegisterEntry(names, FindEntry(names, wanted, 0), "stagename.hip");
}

void SCENE_CStageInfo::BuildImages() {
  const VX_PacArchive layout = SlotArchive(kLayoutSlot);
  const int whole = OpenLayout(layout, kSubFiles, kStageInfoLayoutPath);
  if (whole) {
    RegisterAll(SubArchive(layout, kImagesA));
    RegisterAll(SubArchive(layout, kImagesB));
  }
  // Runs even when the layout is not whole, since most of these pictures do not depend on it.
  BuildOpponentImages();
  const int32_t noPalette = -1;
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CRenderer* renderer = generator ? generator->GetRenderer() : nullptr;
  // Registers off-screen targets 1 and 2 under picture names, so that layout objects can show them
  // like loaded images: target 1 is "prerender00.hip" and target 2 "prerender01.hip". Without a
  // renderer or a target the name is simply not registered.
  for (uint32_t target = 1; target <= 2; ++target) {
    const uint32_t* list = renderer ? renderer->GetPostEffectTarget(target) : nullptr;
    if (list) UiManager()->RegisterTexture(target == 1 ? "prerender00.hip" : "prerender01.hip", list, 0, &noPalette, 0);
  }
  // Must follow the registrations above, since the language pack's pictures take the place of
  // those already there.
  if (HasLanguagePack()) ReplaceAll(SlotArchive(kLanguageSlot));
  // Attached after the replacement, so the layout starts with the final set of pictures.
  if (whole) AttachLayout(layout, kAnimations, kScript, kStageInfoLayoutPath);
}

void SCENE_CStageInfo::Build() {
  BATTLE_CCamera::GetInstance()->SetUpForScreen({1.0f, 0.0f, 0.0f});
  BuildImages();
  // A damaged set is logged by its name; the screen shows without it.
  BATTLE_RegisterEffectSet(kEffectSlot, kEffectImageSlot);
  UiManager()->stageInfoState.Start();
  // Music that the profile screen left playing goes on; the bank is started only when nothing
  // plays.
  if (!IsMusicPlaying()) {
    const uint32_t first = 0;
    PlaySoundBank2(&first, 0, nullptr);
  }
  VX_Sound::FadeAll(100, 1);
  // Sets this bit alone and keeps the other flags.
  GAME_GetGameWork().Flags |= GAME_CCreditTask::kCreditGame;
  NextPhase();
}

void SCENE_CStageInfo::Frame() {
  // The step comes before update and drawing, so the last frame is still shown before the screen
  // turns black.
  const uint32_t done = UiManager()->stageInfoState.Step();
  UiManager()->Update(GAME_CETCManager::kSceneLayer);
  VX_Draw::Command1012(0, 0.0f, 0x1000000, 0x00000000u);
  UiManager()->DrawObject(GAME_CETCManager::kSceneLayer);
  GAME_CScreenShots::GetInstance()->Shown(name, shownFrames_++);
  if (done) {
    GAME_FadeBlackNow();
    NextPhase();
  }
}

void SCENE_CStageInfo::NextScene() {
  // Whatever the mode, a run goes on to its VS screen, and a join to the character select.
  if (UiManager()->stageInfoState.challenger) {
    // Here the side picture targets are not released, unlike on the way to the VS screen.
    AddScene<SCENE_CCharSelectFactory>();
  } else {
    AddScene<SCENE_CVSInfoFactory>();
    // The VS screen draws both side pictures anew; the character select shows target 1 as
    // it was left.
    ReleaseSidePictureTargets();
  }
  StopBattleSounds(0);
  // The cue fades over 60 frames whichever scene follows, while the profile lets its music run on
  // when this screen is next.
  FadeSoundCue(2, 0, 0, kStageInfoCloseFadeFrames);
  Kill();
}
