/*
 * Walks the VS screen through its phases; a phase that returns without calling NextPhase is
 * entered again. Loading is split: the battle's load task is started first, and the screen's own
 * packs are queued once that task has listed its files. Request numbers tie QueueLoads to
 * WaitLoads, and the slots tie both to BuildImages. From Build on, the progress sits in the UI
 * manager's vsInfoState: Frame steps it until it answers done, and NextScene reads its challenger
 * and networkBreak words to choose what follows.
 */
#include "game/ui/vs_info_scene.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_load_task.h"
#include "Scene/Battle/battle_replay_switch.h"
#include "Scene/Battle/battle_scene.h"
#include "engine/core/class_generator.h"
#include "engine/core/file_request.h"
#include "engine/core/name_buffer.h"
#include "engine/core/refusal_log.h"
#include "engine/platform/sound_request.h"
#include "engine/render/draw_commands.h"
#include "engine/render/renderer.h"
#include "game/arcade/credit_task.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/roster.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/modes/abyss_state.h"
#include "game/online/online_storage_transfer.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "game/ui/char_select_scene.h"

namespace {

using namespace match_files;

constexpr uint32_t kVsInfoMusicEntry = 4;
constexpr uint32_t kVsInfoLoopedPlay = 2;
constexpr int32_t kAlternateFighter = 11;
constexpr char kVsInfoLayoutPath[] = "data/etc/vsinfo.pac";


// The path joins prefix and side code, so "cmn_ch_f" with code "q1" reads
// "data/etc/cmn_ch_f_q1.pac". The request number goes back to the caller for WaitLoads to poll.
int32_t LoadSidePack(uint32_t slot, const char* prefix, int side) {
  char code[3];
  SCENE_CVSInfo::SideCode(side, code);
  char path[256];
  std::snprintf(path, sizeof(path), "data/etc/%s_%s.pac", prefix, code);
  return LoadIntoSlot(slot, path);
}

// Modes whose VS screen leads nowhere.
bool EndsWithoutScene(uint32_t mode) {
  // The mode is unsigned, so the last test also takes in every value past the known modes.
  return mode == kModeGallery || mode == kModeTitleDemo || mode == kModeMainMenu || mode > kModeEndless;
}

// In these modes both records' BattleResult is zeroed before the character select; in other modes
// a challenger leaves the words as they are.
bool ClearsBattleWordOnChallenger(uint32_t mode) {
  return mode == kModeVersus || mode == kModeTraining || mode == kModeTutorial || mode == kModeChallenge;
}

}  // namespace

// The environment is selected on construction, before LoadParticlesPhase asks the same object
// whether a reload is still going on.
SCENE_CVSInfo::SCENE_CVSInfo() {
  name = "VSInfo";
  GAME_GetGameEnv()->SelectForScene();
}

// Writes two characters and a terminator, so the caller's buffer needs three bytes. LoadSidePack
// and the plate search in BuildImages both use it, which keeps file names and entry names in step.
void SCENE_CVSInfo::SideCode(int side, char code[3]) {
  const GAME_CGameWork& work = GAME_GetGameWork();
  const int32_t fighter = work.BattleSlot[side & 1].Fighter;
  // Fighter 11 gets "q1" only while its side is active; otherwise it takes its roster code like
  // the others.
  if (fighter == kAlternateFighter && work.IsSideActive(side)) {
    std::memcpy(code, "q1", 3);
    return;
  }
  // A fighter number outside the roster falls back to entry 0, so a path can be formed in any
  // case.
  const char* upper = fighter >= 0 && fighter < kRosterSize ? kRosterCodes[fighter] : kRosterCodes[0];
  // The cast matters because tolower is undefined for a negative char.
  code[0] = char(std::tolower(static_cast<unsigned char>(upper[0])));
  code[1] = char(std::tolower(static_cast<unsigned char>(upper[1])));
  code[2] = 0;
}

// Each early return keeps the scene in this phase, so the checks run again on the next call.
// Particles are not asked for until the reload has ended.
void SCENE_CVSInfo::LoadParticlesPhase() {
  if (GAME_GetGameEnv()->UpdateReload()) return;
  // An error in the file queue also holds the scene here instead of letting it go on to its own
  // loads.
  if (LoadMenuParticles() || VX_FileRequestQueue::Get()->ErrorCode) return;
  NextPhase();
}

// Takes at least two calls: the first starts the battle's load and returns, later ones wait for
// its list, and the last queues the screen's nine requests and moves on.
void SCENE_CVSInfo::QueueLoads() {
  GAME_GetGameWork().SceneId = kSceneNumber;
  MarkResourceTables();
  if (!battleLoadStarted) {
    // The replay test switches settle the battle before its files are listed.
    BATTLE_ApplyReplaySwitches();
    StartHeldBackBattleLoad();
    // Without this mark each waiting call would add another load task.
    battleLoadStarted = 1;
    return;
  }
  // This also lets the screen through when the load failed or is gone, so it does not wait for a
  // list that will not come.
  if (!IsBattleLoadListed()) return;
  layoutRequest = LoadIntoSlot(kLayoutSlot, kVsInfoLayoutPath);
  // Side 0 goes to the first slot of each pair and side 1 to the next, for example 186 and 187
  // here.
  for (int side = 0; side < 2; ++side) portraitFRequest[side] = LoadSidePack(kArtFSlot + side, "cmn_ch_f", side);
  for (int side = 0; side < 2; ++side) portraitGRequest[side] = LoadSidePack(kArtGSlot + side, "cmn_ch_g", side);
  for (int side = 0; side < 2; ++side) bustRequest[side] = LoadSidePack(kBustSlot + side, "cmn_bl_c", side);
  namePlateRequest = LoadIntoSlot(kNamePlateSlot, "data/etc/cmn_nm_d.pac");
  musicRequest = LoadIntoSlot(kMusicSlot, "data/sound/bgm/04_vsinfo.pac");
  NextPhase();
}

// Leaves at the first request not yet loaded, so nothing is unpacked until all nine are in.
void SCENE_CVSInfo::WaitLoads() {
  for (int32_t request : {layoutRequest, portraitFRequest[0], portraitFRequest[1], portraitGRequest[0],
                          portraitGRequest[1], bustRequest[0], bustRequest[1], namePlateRequest, musicRequest})
    if (!IsLoaded(request)) return;
  // Relies on the layout, both art pairs and the busts having consecutive slots, 185 to 191. The
  // name plates lie outside that run and are unpacked on their own.
  for (uint32_t slot = kLayoutSlot; slot <= kBustSlot + 1; ++slot) UnpackSlot(slot);
  UnpackSlot(kNamePlateSlot);
  // The queue is reset before Build, where Start lets the battle's load read, so the reset falls
  // between the two sets of reads.
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

// Registers the layout's images, then the sides' art and the two render targets, and attaches the
// script last, when the textures are already registered.
void SCENE_CVSInfo::BuildImages() {
  // The script of an earlier screen points into its freed pack.
  UiManager()->GetScriptFile(GAME_CETCManager::kSceneLayer)->Attach(nullptr, 0);
  const VX_PacArchive layout = SlotArchive(kLayoutSlot);
  // An empty pack passes without a log line here; one or two parts are logged, and three or more
  // are used.
  if (layout.GetCount() < kSubFiles && layout.GetCount())
    VX_LogRefusal(kVsInfoLayoutPath, "holds %u of its %u parts; the screen shows no objects", layout.GetCount(),
                  uint32_t(kSubFiles));
  if (layout.GetCount() >= kSubFiles) RegisterAll(SubArchive(layout, kImages));
  // The packs differ by fighter, but their pictures are registered under fixed names per side, so
  // the names do not depend on who fights.
  static const char* const kSideNames[3][2] = {
      {"cmn_ch_f1p.hip", "cmn_ch_f2p.hip"}, {"cmn_ch_g1p.hip", "cmn_ch_g2p.hip"}, {"cmn_bl_c1p.hip", "cmn_bl_c2p.hip"}};
  // Slot and name move together: art 1 with side 1 takes slot 189 and registers "cmn_ch_g2p.hip".
  const uint32_t firstSlots[3] = {kArtFSlot, kArtGSlot, kBustSlot};
  for (int art = 0; art < 3; ++art)
    for (int side = 0; side < 2; ++side) RegisterEntry(SlotArchive(firstSlots[art] + side), 0, kSideNames[art][side]);
  // The last entry of the plate's name; the pack's first when it has none.
  const VX_PacArchive plates = SlotArchive(kNamePlateSlot);
  for (int side = 0; side < 2; ++side) {
    char code[3];
    SideCode(side, code);
    VX_String32 wanted;
    char name[32];
    std::snprintf(name, sizeof(name), "cmn_nm_d_%s.hip", code);
    wanted.Assign(name);
    // Starting at 0 makes the first entry the fallback, and the loop runs on after a match, so a
    // later duplicate wins.
    uint32_t found = 0;
    for (uint32_t i = 0; i < plates.GetCount(); ++i) {
      VX_String32 entry;
      entry.Assign(plates.GetName(i) ? plates.GetName(i) : "");
      if (entry == wanted) found = i;
    }
    RegisterEntry(plates, found, side == 0 ? "cmn_nm_d1p.hip" : "cmn_nm_d2p.hip");
  }
  const int32_t noPalette = -1;
  // Makes the two off-screen targets usable as textures. VSInfo_CBase routes layer 33 into target
  // 1 and layer 34 into target 2. Without a renderer or target the name is left unregistered.
  for (uint32_t target = 1; target <= 2; ++target) {
    GAME_CClassGenerator* generator = GAME_GetClassGenerator();
    VX_CRenderer* renderer = generator ? generator->GetRenderer() : nullptr;
    const uint32_t* list = renderer ? renderer->GetPostEffectTarget(target) : nullptr;
    if (list) UiManager()->RegisterTexture(target == 1 ? "prerender1p.hip" : "prerender2p.hip", list, 0, &noPalette, 0);
  }
  // With a short layout the art and targets above stay registered, but no script is attached.
  if (layout.GetCount() < kSubFiles) return;
  if (!GAME_AttachLayoutScript(SubArchive(layout, kAnimations), layout.GetData(kScript), layout.GetSize(kScript),
                               GAME_CETCManager::kSceneLayer))
    VX_LogRefusal(kVsInfoLayoutPath, "its script is refused; the screen shows no objects");
}

// BuildImages has to come before vsInfoState.Start, which creates "MainObject" by name on the
// scene layer whose script was just attached.
void SCENE_CVSInfo::Build() {
  BuildImages();
  const VX_PacArchive music = SlotArchive(kMusicSlot);
  if (music.GetCount()) CreateSoundList(kVsInfoMusicEntry, &music, 1, 0);
  UiManager()->vsInfoState.Start();
  const uint32_t first = 0;
  PlaySoundBank4ByIndex(&first, nullptr, nullptr, kVsInfoLoopedPlay);
  VX_Sound::FadeAll(100, 1);
  // Sets the flag that a challenger, a skip or the state's End clears again.
  GAME_GetGameWork().Flags |= GAME_CCreditTask::kCreditGame;
  // A network battle's storage jobs are marked for the start handshake that runs them.
  if (GAME_GetGameWork().GameMode == kModeNetwork)
    for (uint32_t& job : GetOnlineStorageTransfer()->jobState) job = 1;
  NextPhase();
}

// The state steps before the objects update and draw, and its answer is acted on last, so the
// closing frame is still drawn before the cut to black.
void SCENE_CVSInfo::Frame() {
  const uint32_t done = UiManager()->vsInfoState.Step();
  UiManager()->Update(GAME_CETCManager::kSceneLayer);
  VX_Draw::Command1012(0, 0.0f, 0x1000000, 0xFF000000u);
  UiManager()->DrawObject(GAME_CETCManager::kSceneLayer);
  GAME_CScreenShots::GetInstance()->Shown(name, shownFrames_++);
  if (GAME_GetGameWork().GameMode == kModeAbyss) GetAbyssState()->UpdateVsParamFade();
  if (done) {
    GAME_FadeBlackNow();
    NextPhase();
  }
}

// The tests run in order of weight: a mode without a successor or a broken network match adds no
// scene even if a challenger is marked, and a challenger outranks the battle.
void SCENE_CVSInfo::NextScene() {
  GAME_CGameWork& work = GAME_GetGameWork();
  const VSInfoState& state = UiManager()->vsInfoState;
  const uint32_t mode = work.GameMode;
  if (EndsWithoutScene(mode) || (mode == kModeNetwork && state.networkBreak)) {
    // No scene follows.
  } else if (state.challenger) {
    // The challenger's join released the battle's load, so no battle can follow in any
    // mode: the sides are chosen again.
    if (ClearsBattleWordOnChallenger(mode))
      for (GAME_CPlayerRecord& record : work.PlayerRecord) record.BattleResult = 0;
    AddScene<SCENE_CCharSelectFactory>();
  } else {
    AddScene<SCENE_CBattleFactory>();
    // The battle writes the side pictures' targets before it reads them; the character
    // select shows target 1 as it was left.
    ReleaseSidePictureTargets();
  }
  // Reached on every path, including the one that adds no scene.
  StopBattleSounds(1);
  Kill();
}
