/*
 * Runs the character-select screen as a chain of phases, each of which ends by calling NextPhase.
 * Packs are first requested into fixed file slots, then unpacked together once they have loaded,
 * then turned into images, a background stage and the script's objects. Every frame steps the
 * CharSelectController shared through the UI manager, and that controller holds the choices until
 * the scene leaves. Leaving copies the choices into the global game work, commits them and adds
 * the scene that follows for the game mode. The unpacked slots must outlast the build, because the
 * stage reads its model and images from them in place.
 */
#include "game/ui/char_select_scene.h"

#include <cctype>
#include <cstring>
#include <string>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_scene.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/pac_unpack.h"
#include "engine/core/random.h"
#include "engine/core/refusal_log.h"
#include "engine/platform/sound_request.h"
#include "engine/render/draw_commands.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/match_setup.h"
#include "game/framework/roster.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_routing.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/mode_scenes.h"
#include "game/online/char_select_link.h"
#include "game/online/network_mode.h"
#include "game/online/replay_data.h"
#include "game/ui/team_btl_info_scene.h"
#include "game/stage/bg_base.h"
#include "game/stage/bg_factory.h"
#include "game/ui/char_select_controller.h"
#include "game/ui/char_select_swatches.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "game/ui/etc_static.h"
#include "game/ui/fighter_image_lists.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/match_screens.h"
#include "game/ui/screen_shots.h"
#include "host/app/page_memory.h"
#include "host/input/pad_script.h"

namespace {

using namespace match_files;
using C = CharSelectController;

constexpr uint32_t kCharSelectHipTexture = 0;
constexpr char kCharSelectLayoutPath[] = "data/etc/charselect.pac";

C& Controller() { return UiManager()->charSelectController; }

// Queues the file into the slot; a file the data folder lacks is not asked for (its pack
// is then empty, which the build tolerates) and is refused once.
int32_t LoadCharSelectFile(uint32_t slot, const std::string& path) {
  // A size of zero stands for a file that cannot be found, and it stops the chain below before any
  // slot is stored.
  const uint32_t size = GetPackedFileSize(path.c_str(), 0);
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  uint32_t index = 0;
  // The order matters: the slot has to own a buffer of the packed size before the asynchronous
  // read is given that buffer as its target. If any step fails, the slot is freed and the caller
  // gets kNoRequest instead of an index.
  if (!size || !slots->Store(slot, size) || !LoadPackedFileAsync(slots->GetBuffer(slot), path.c_str(), 0, size, 0, &index)) {
    VX_LogRefusal(path.c_str(), "cannot be found; the character select goes on without it");
    slots->Free(slot);
    return kNoRequest;
  }
  // The index is what WaitLoads later polls through IsLoaded.
  return int32_t(index);
}

// A pack that cannot be unpacked stays empty; the file error it raised is answered here.
void UnpackCharSelectSlot(uint32_t slot) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  // The error is cleared only when it names the file held in this very slot. An error raised by
  // another file stays in the queue.
  if (GAME_UnpackFileSlot(slot) || !queue->ErrorCode) return;
  if (std::strcmp(queue->ErrorFile.c_str(), slots->NameOf(slots->GetBuffer(slot))) == 0) queue->ClearError();
}

// Adds a scene at a priority the caller chooses, where AddScene takes none. Without a task list
// nothing is added.
template <typename Factory>
void AddSceneAtPriority(uint32_t priority) {
  Factory factory;
  if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) tasks->AddTask(&factory, priority);
}

// Each image of the language pack replaces the registration of the same name.
void OverrideImages(const VX_PacArchive& images) {
  const int32_t noPalette = -1;
  // The match is by name, so an entry without a name is skipped. An image that cannot be made also
  // leaves the earlier registration in use.
  for (uint32_t i = 0; i < images.GetCount(); ++i) {
    uint32_t list = 0;
    const char* name = images.GetName(i);
    if (name && GAME_CreateImageListOfKind(kCharSelectHipTexture, images.GetData(i), images.GetSize(i), &list))
      UiManager()->SetTextureInfo(name, &list, 0, &noPalette, 0);
  }
}

// Fighter i's palette pack; the last is fighter 11's alternate version's.
std::string PalettePackPath(uint32_t i) {
  if (i >= kRosterSize) return "data/char/char_old_iv_pal.pac";
  std::string code = kRosterCodes[i];
  // The cast to unsigned char is required: std::tolower is undefined for negative char values
  // other than EOF. A code "AB" would give "data/char/char_ab_pal.pac".
  for (char& ch : code) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return "data/char/char_" + code + "_pal.pac";
}

// Compared with the controller's frameCounter in Frame to time the scripted pad's synchronisation.
constexpr uint32_t kLastFrameWithoutKeys = 45;
// Indexed by the CPU level chosen for the opponent, 0 to 4; level 3 gives 75. LeaveSinglePlayer
// stores the result in RunMark.
constexpr int32_t kStrengthByLevel[5] = {0, 25, 50, 75, 100};
// The network mode's events for a player who chose to go back: to the network menus, to the room.
constexpr uint32_t kBackToNetworkMenuEvent = 66, kBackToRoomEvent = 69;

}  // namespace

SCENE_CCharSelect::SCENE_CCharSelect() {
  name = "CharSelect";
  GAME_GetGameEnv()->SelectForScene();
}

// File slots are released here and not in Leave, so the stage and the images can still read them
// until the scene object itself goes.
SCENE_CCharSelect::~SCENE_CCharSelect() { ReleaseSceneFiles(); }

// Returns without advancing while there is still work to do, so the phase repeats. The menu
// particles are not touched until the environment's reload has finished, and a pending file error
// also holds the scene here.
void SCENE_CCharSelect::LoadParticlesPhase() {
  if (GAME_GetGameEnv()->UpdateReload()) return;
  if (LoadMenuParticles() || VX_FileRequestQueue::Get()->ErrorCode) return;
  NextPhase();
}

void SCENE_CCharSelect::RequestLoads() {
  GAME_GetGameWork().SceneId = kSceneNumber;
  MarkResourceTables();
  layoutRequest = LoadCharSelectFile(kLayoutSlot, kCharSelectLayoutPath);
  // Reset first, because kNoRequest is also the sign that no language pack exists. WaitLoads and
  // BuildImages both test it before they touch the language slot.
  languageRequest = kNoRequest;
  // Language indices 0 to 3 use the images of the layout pack as they are; from index 4 on, a pack
  // named after the language code is laid over them.
  if (GAME_GetLanguageIndex() >= 4)
    languageRequest = LoadCharSelectFile(kLanguageSlot, std::string("data/etc/charselect_") + GAME_GetLanguageCodeCurrent() + ".pac");
  portraitRequest = LoadCharSelectFile(kPortraitSlot, "data/etc/cmn_ch_a.pac");
  emblemRequest = LoadCharSelectFile(kEmblemSlot, "data/etc/cmn_bl_a.pac");
  nameRequest = LoadCharSelectFile(kNameSlot, "data/etc/cmn_nm_a.pac");
  stagePackRequest = LoadCharSelectFile(kStageSlot, "data/bg/cmn/bg_etc_charsele.pac");
  stageImagePackRequest = LoadCharSelectFile(kStageImageSlot, "data/bg/cmn/bg_etc_charsele_img.pac");
  // Pack i goes to slot 157 + i, so the 20 packs fill slots 157 to 176. BuildImages relies on the
  // same order when it gathers the palettes.
  for (uint32_t i = 0; i < kPalettePacks; ++i) paletteRequests[i] = LoadCharSelectFile(kFirstPaletteSlot + i, PalettePackPath(i));
  NextPhase();
}

// Polls every request and returns at the first one still pending. Nothing is unpacked until all
// have arrived, so the unpacking below runs once, in a single call.
void SCENE_CCharSelect::WaitLoads() {
  for (int32_t request :
       {layoutRequest, languageRequest, portraitRequest, emblemRequest, nameRequest, stagePackRequest, stageImagePackRequest})
    if (!IsLoaded(request)) return;
  for (int32_t request : paletteRequests)
    if (!IsLoaded(request)) return;
  for (uint32_t slot : {kLayoutSlot, kPortraitSlot, kEmblemSlot, kNameSlot, kStageSlot, kStageImageSlot}) UnpackCharSelectSlot(slot);
  for (uint32_t i = 0; i < kPalettePacks; ++i) UnpackCharSelectSlot(kFirstPaletteSlot + i);
  // Without a request this scene has put nothing in the language slot, so it must not be unpacked.
  if (languageRequest != kNoRequest) UnpackCharSelectSlot(kLanguageSlot);
  // Comes after the last poll and the last unpack: the stored request indices are not used again,
  // and UnpackCharSelectSlot still needed the queue's error word.
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

// Registers the pictures of all packs, then attaches the script that refers to them. A damaged
// layout pack skips its own parts, but the portraits, emblems and names are still registered.
void SCENE_CCharSelect::BuildImages() {
  // A script of an earlier visit points into its freed pack: a pack short of parts must
  // leave no script behind.
  UiManager()->GetScriptFile(GAME_CETCManager::kSceneLayer)->Attach(nullptr, 0);
  Controller().LoadHitMap(nullptr, 0);
  const VX_PacArchive layout = SlotArchive(kLayoutSlot);
  // kSubFiles is 7, one past kScript (6), so the pack must hold at least seven parts. With six,
  // the script would be the part missing, and no part of the pack is used.
  const bool whole = layout.GetCount() >= kSubFiles;
  if (!whole) {
    VX_LogRefusal(kCharSelectLayoutPath, "holds %u of its %u parts; the character select shows no objects", layout.GetCount(),
                  uint32_t(kSubFiles));
  } else {
    GAME_RegisterLayoutImages(SubArchive(layout, kImages), GAME_CETCManager::kSceneLayer);
    VX_PacArchive palettes[kPalettePacks];
    for (uint32_t i = 0; i < kPalettePacks; ++i) palettes[i] = SlotArchive(kFirstPaletteSlot + i);
    // Needs the palette packs still in their slots, so it has to run before they are freed below.
    GAME_BuildColourSwatches(SubArchive(layout, kSwatch), palettes);
    GAME_RegisterLayoutImages(SubArchive(layout, kMoreImages), GAME_CETCManager::kSceneLayer);
  }
  // The swatches hold copies of their colours: the palette packs are read no more, and the
  // pictures made next take their room.
  for (uint32_t i = 0; i < kPalettePacks; ++i) GAME_GetFileSlotTable()->Free(kFirstPaletteSlot + i);
  host::ReturnFreePages();
  static constexpr const char* kPortraits[4] = {"cm_ch_a_1p0.hip", "cm_ch_a_1p1.hip", "cm_ch_a_2p0.hip", "cm_ch_a_2p1.hip"};
  static constexpr const char* kEmblems[4] = {"cm_blazon_a_1p0.hip", "cm_blazon_a_1p1.hip", "cm_blazon_a_2p0.hip",
                                              "cm_blazon_a_2p1.hip"};
  // One entry more than the roster, for the alternate version that also has a palette pack of its
  // own.
  GAME_BuildFighterImageLists(SlotArchive(kPortraitSlot), "cmn_ch_a_", kRosterSize + 1, kPortraits);
  GAME_BuildFighterImageLists(SlotArchive(kEmblemSlot), "cmn_bl_a_", kRosterSize + 1, kEmblems);
  GAME_RegisterLayoutImages(SlotArchive(kNameSlot), GAME_CETCManager::kSceneLayer);
  // Runs after the layout and name images are registered, because it replaces entries by name. Run
  // earlier, the images registered later under the same names would win.
  if (languageRequest != kNoRequest) OverrideImages(SlotArchive(kLanguageSlot));
  if (!whole) return;
  // A refused script is only logged; the hit map below is still loaded.
  if (!GAME_AttachLayoutScript(SubArchive(layout, kAnimations), layout.GetData(kScript), layout.GetSize(kScript),
                               GAME_CETCManager::kSceneLayer))
    VX_LogRefusal(kCharSelectLayoutPath, "its script is refused; the character select shows no objects");
  const VX_PacArchive hitMaps = SubArchive(layout, kHitMap);
  if (!Controller().LoadHitMap(hitMaps.GetData(0), hitMaps.GetSize(0)))
    VX_LogRefusal(kCharSelectLayoutPath, "its portrait map is not an 8-bit image; the pointers choose nothing");
}

// Sets up the camera and adds the stage as a task of the background manager. Every failure is
// tolerated: without a stage task the model is skipped, and if the model fails the task stays and
// still gets its flags.
void SCENE_CCharSelect::BuildBackground() {
  BATTLE_CCamera::GetInstance()->SetUpForScreen({1.0f, 0.0f, 0.0f});
  BATTLE_CBGManager* stages = BATTLE_CBGManager::GetInstance();
  BG_CETCFactory factory(0);
  auto* stage = static_cast<BG_CBase*>(stages->AddTask(&factory, 0));
  if (stage) {
    // Kept in slots 156 and 155, which the stage reads in place until the scene leaves.
    const VX_PacArchive model = SlotArchive(kStageSlot), images = SlotArchive(kStageImageSlot);
    if (!stage->LoadModel(&model, &images))
      VX_LogRefusal("data/bg/cmn/bg_etc_charsele.pac", "cannot be made; the character select has no stage");
    stage->clearMode = 0;
    stage->animateWhileBusy = 1;
  }
  stages->currentVariant = 0;
}

// Puts the screen together in dependency order: BuildImages attaches the script, Setup prepares
// the controller, and only then is the script's root object created.
void SCENE_CCharSelect::Build() {
  BuildBackground();
  BuildImages();
  Controller().Setup();
  // Looked up by name in the script on the scene layer, so BuildImages must have attached it. The
  // script's commands read the controller while they create children, which is why Setup comes
  // first.
  UiManager()->CreateObjectByName("MainAct", 0, GAME_CETCManager::kSceneLayer);
  const uint32_t cue = 0;
  PlaySoundBank2(&cue, 0, nullptr);
  ETCStatic_SetBreakState();
  VX_Sound::FadeAll(100, 1);
  GAME_FadeBackAll(10);
  NextPhase();
}

// Steps the controller, then the objects and the stage, and draws last, so the picture shows the
// choices made in this same frame.
void SCENE_CCharSelect::Frame() {
  C& controller = Controller();
  // The network mode ended the set-up (the peer left, an error): leave at once, or this
  // screen would wait for a room step nobody reaches.
  if (GAME_GetGameWork().GameMode == kModeNetwork && GAME_GetNetworkModeWork()->exitRequest) {
    controller.flags |= C::kNetworkEnded;
    NextPhase();
    return;
  }
  // A scripted pad's steps for this screen count from the frame before it takes keys.
  if (controller.frameCounter == kLastFrameWithoutKeys) host::script::SyncPadScript(host::script::kSyncSelect);
  const int32_t finished = controller.Step();
  UiManager()->Update(GAME_CETCManager::kSceneLayer);
  BATTLE_CBGManager::GetInstance()->Update();
  VX_Draw::Command1012(0, 0.0f, 0x1000000, 0);
  UiManager()->DrawObject(GAME_CETCManager::kSceneLayer);
  BATTLE_CBGManager::GetInstance()->DrawBackground();
  // The count is raised after use: the first frame drawn is reported as 0. A frame that leaves
  // through the network exit above is not counted.
  GAME_CScreenShots::GetInstance()->Shown(name, shownFrames_++);
  // Either a finished selection or a wish to go back ends the screen. Leave tells the two apart by
  // kReturnToNetwork.
  if (finished || (controller.flags & C::kReturnToNetwork)) {
    GAME_FadeBlackNow();
    NextPhase();
  }
}

// Copies each side's choice into its player record and reports whether the fighter differs from
// the one stored there. LeaveSinglePlayer uses that report to decide which opponent ladders to
// rebuild.
void SCENE_CCharSelect::WriteChoices(bool changed[2]) {
  const C& c = Controller();
  GAME_CGameWork& work = GAME_GetGameWork();
  const uint32_t mode = work.GameMode;
  const bool ladderMode = mode == kModeArcade || mode == kModeScoreAttack || mode == kModeSingleBattle ||
                          mode == kModeEndless;
  for (uint32_t s = 0; s < 2; ++s) {
    changed[s] = false;
    GAME_CPlayerRecord& record = work.PlayerRecord[s];
    // In the ladder modes a record is written only for a slot that a human confirmed, so a CPU
    // slot cannot overwrite a player's record. In the other modes both sides are written.
    if (!ladderMode || (c.slotState[s] == C::kSlotConfirmed && !c.cpu[s])) {
      // Choosing the same fighter again keeps ProfileShown, so the profile is not shown a second
      // time, and leaves changed false, so the ladder is kept. Colour and marker are written
      // either way.
      if (record.Fighter != c.fighter[s]) {
        record.Fighter = c.fighter[s];
        record.ProfileShown = 0;
        changed[s] = true;
      }
      record.Colour = int32_t(c.colour[s]);
      record.ChosenMarker = 1;
    }
    // Separate from the test above: the control style is stored and counted even for a side whose
    // fighter was not written.
    if (c.operated[s] == 2) {
      record.ControlStyle = c.GetControlType(s);
      ++work.ControlTypeCount[record.ControlStyle];
    }
  }
}

// Rebuilds the opponents of the sides whose fighter changed, commits the selection, prepares the
// opponent slot and picks the next scene. The branch order matters, since RankingKind is tested
// before the game mode.
void SCENE_CCharSelect::LeaveSinglePlayer(const bool changed[2], bool* fadeMusic) {
  const C& c = Controller();
  GAME_CGameWork& work = GAME_GetGameWork();
  const int h = work.GetHumanSide();
  for (int s = 0; s < 2; ++s) {
    // A human side of 2 stands for both sides. With h = 1 only side 1 can pass, with h = 2 both
    // can, and in each case only if the fighter changed.
    if ((h != s && h != 2) || !changed[s]) continue;
    switch (work.PlayerRecord[s].RankingKind) {
      case 0: work.BuildArcadeLadder(s); break;
      case 1: work.BuildScoreLadder(s); break;
      case 16: work.StartEndlessRun(s); break;
      default: work.PickVersusOpponent(s); break;
    }
  }
  if (h == 2) {
    work.CommitSelection(0);
    work.CommitSelection(1);
    SetupOpponentSlot(work.GetCurrentSide());
    return AddScene<SCENE_CVSInfoFactory>();
  }
  // No single human side to commit, so the VS screen follows directly. Past this line h is 0 or 1
  // and safe to use as an index, and h ^ 1 is the other side.
  if (h != 0 && h != 1) return AddScene<SCENE_CVSInfoFactory>();
  GAME_CPlayerRecord& record = work.PlayerRecord[h];
  const int other = h ^ 1;
  if (record.RankingKind == 0) {
    work.CommitSelection(h);
    work.CopySelectionToOpponent(h);
    work.SetupArcadeOpponent(h);
    // A fighter whose profile has not been shown goes there first, whatever the stage. The music
    // is kept playing across this change and the one to the stage information.
    if (!record.ProfileShown) {
      *fadeMusic = false;
      return AddScene<SCENE_CProfileFactory>();
    }
    // Stage 10 still gets the stage information; stage 11 goes straight to the VS screen and lets
    // the music fade.
    if (record.Stage > 10) return AddScene<SCENE_CVSInfoFactory>();
    *fadeMusic = false;
    return AddScene<SCENE_CStageInfoFactory>();
  }
  if (record.RankingKind == 1) {
    work.CommitSelection(h);
    work.CopySelectionToOpponent(h);
    work.RefreshSideSlot(h);
  } else if (work.GameMode == kModeSingleBattle) {
    work.SetSingleOpponent(h, c.fighter[other], int32_t(c.colour[other]));
    record.OpponentColour = int32_t(c.colour[other]);
    // A level above 4 falls back to entry 0, which is strength 0; level 2 gives 50.
    record.RunMark = kStrengthByLevel[c.cpuLevel[other] <= 4 ? c.cpuLevel[other] : 0];
    work.CommitSelection(h);
    work.CopySelectionToOpponent(h);
    SetupOpponentSlot(h);
    // Written after SetupOpponentSlot, so the colour in the current side's record is the last one
    // this branch puts in the slot.
    work.BattleSlot[other].Colour = work.PlayerRecord[work.GetCurrentSide() & 1].OpponentColour;
  } else if (work.GameMode == kModeEndless) {
    // The opponent is drawn at random, so the selection is not copied to the opponent as in the
    // other branches.
    work.CommitSelection(h);
    SetupRandomOpponent(h);
  } else {
    work.CommitSelection(h);
    work.CopySelectionToOpponent(h);
    SetupOpponentSlot(h);
  }
  AddScene<SCENE_CVSInfoFactory>();
}

// Commits both sides, applies the stage and music choice if the screen offered one, and goes to
// the VS screen.
void SCENE_CCharSelect::LeaveDefault() {
  const C& c = Controller();
  GAME_CGameWork& work = GAME_GetGameWork();
  const int h = work.GetHumanSide();
  if (h == 2) {
    work.CommitSelection(0);
    work.CommitSelection(1);
  } else if (h == 0 || h == 1) {
    work.CommitSelection(h);
    const int other = h ^ 1;
    // Has to come before the other side is committed, so that the commit takes the colour as
    // adjusted against the human's.
    work.FixMirrorColour(other);
    work.CommitSelectionNoFlag(other);
  }
  for (int s = 0; s < 2; ++s) work.BattleSlot[s].BossFlag = c.alternate[s];
  SetupOpponentSlot(int(VX_Random() & 1));
  if (c.stagePhase != C::kNoStage) {
    // A cursor past the end of its list counts as the automatic entry: cursor 3 in a list of 3
    // does. The automatic entry leaves StageId or MusicId as it was, while the random entry is
    // first replaced by a picked one.
    const int32_t stage = c.stageCursor < c.stageCount ? c.stageList[c.stageCursor] : C::kAutoEntry;
    const int32_t music = c.musicCursor < c.musicCount ? c.musicList[c.musicCursor] : C::kAutoEntry;
    const int32_t pickedStage = stage == C::kRandomEntry ? c.PickRandomStage() : stage;
    const int32_t pickedMusic = music == C::kRandomEntry ? c.PickRandomMusic() : music;
    if (pickedStage != C::kAutoEntry) work.StageId = pickedStage;
    if (pickedMusic != C::kAutoEntry) work.MusicId = pickedMusic;
  }
  AddScene<SCENE_CVSInfoFactory>();
}

void SCENE_CCharSelect::LeaveNetwork() {
  // Set-up ended from outside: the network mode decides what follows.
  if (Controller().flags & C::kNetworkEnded) return;
  // Team battles go to their own information scene, and the replay settings are not captured on
  // this path.
  if (GAME_IsTeamBattleSession()) return AddScene<SCENE_CTeamBtlInfoFactory>();
  ReplayData* replay = GetReplayData();
  replay->CaptureSettings();
  replay->ApplySettings();
  AddScene<SCENE_CVSInfoFactory>();
}

// Writes and commits the choices by game mode, or, when the player went back, skips all of that
// and only notifies the network mode. Sounds and the scene itself are ended last, after the next
// scene has been added.
void SCENE_CCharSelect::Leave() {
  const C& c = Controller();
  GAME_CGameWork& work = GAME_GetGameWork();
  bool fadeMusic = true;
  if (!(c.flags & C::kReturnToNetwork)) {
    bool changed[2] = {false, false};
    // In a network match the records are not written from the controller here, and changed is not
    // used.
    if (work.GameMode != kModeNetwork) WriteChoices(changed);
    switch (work.GameMode) {
      case kModeNetwork:
        LeaveNetwork();
        break;
      case kModeArcade:
      case kModeScoreAttack:
      case kModeSingleBattle:
      case kModeSinglePlayer:
      case kModeEndless:
        LeaveSinglePlayer(changed, &fadeMusic);
        break;
      case kModeLegion:
        // The mask turns a human side of 2 (both) into side 0, so exactly one side is committed.
        work.CommitSelection(work.GetHumanSide() & 1);
        AddSceneAtPriority<SCENE_CLegionFactory>(SCENE_CBase::kPriority + 2);
        break;
      case kModeAbyss:
        work.CommitSelection(work.GetHumanSide() & 1);
        GetAbyssUIState()->mode = 1;
        AddScene<SCENE_CAbyssUIFactory>();
        break;
      default:
        LeaveDefault();
        break;
    }
  }
  if (c.flags & C::kReturnToNetwork) {
    // Value 3 returns to the room, 1 and 2 to the network menus; other values push no event.
    const int network = GAME_GetNetworkModeWord();
    if (network == 3) GAME_GetNetworkModeWork()->PushEvent(kBackToRoomEvent, -1, -1);
    else if (network == 1 || network == 2) GAME_GetNetworkModeWork()->PushEvent(kBackToNetworkMenuEvent, -1, -1);
  }
  StopBattleSounds(0);
  // Skipped only when LeaveSinglePlayer asked for the music to go on; going back to the network
  // keeps the default and fades it.
  if (fadeMusic) FadeSoundCue(2, 0, 0, 10);
  Kill();
}
