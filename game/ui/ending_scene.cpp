/*
 * Loads, builds, runs and leaves the ending scene. Loading goes in two rounds: the common images
 * are requested, awaited, registered and freed, and only then are the layout, texts, voices,
 * effects and music queued. Both rounds keep their handles in the requests array, where index 2
 * belongs to the first. Build turns the loaded slots into textures, texts, sound lists and a
 * layout; Frame then steps the EndingState held by the UI manager until it is finished, and
 * NextScene uses that state and the game mode to pick what follows.
 */
#include "game/ui/ending_scene.h"

#include <string>

#include "Scene/Battle/battle_camera.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/refusal_log.h"
#include "engine/platform/sound_request.h"
#include "engine/render/draw_commands.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/story/scene_adv.h"
#include "game/ui/ending_files.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/screen_shots.h"
#include "game/ui/vs_info_scene.h"
#include "game/ui/winner_scene.h"

namespace {

using namespace match_files;

constexpr char kEndingLayoutPath[] = "data/etc/ending.pac";
constexpr uint32_t kEndingEffectEntry = 11, kEndingVoiceEntry = 10, kEndingMusicEntry = 4;
constexpr uint32_t kNoEndingText = 0xFFFFFFFFu;
// The first entry is null because that pack depends on the staff roll; Phase4 puts the roll's own
// first music pack in its place.
constexpr const char* kEndingMusicPacks[] = {nullptr, "07_ending_b.pac", "08_staffroll_a.pac", "09_staffroll_b.pac",
                                       "61_ending15.pac"};

GAME_CETCManager* SceneUi() { return GAME_CETCManager::GetInstance(); }
EndingState& SceneState() { return SceneUi()->endingState; }
GAME_CPlayerRecord& SceneRecord() {
  GAME_CGameWork& work = GAME_GetGameWork();
  // The mask keeps the index at 0 or 1, whatever the current side holds.
  return work.PlayerRecord[work.GetCurrentSide() & 1];
}

int32_t LoadEndingPack(uint32_t slot, const std::string& path) { return LoadIntoSlot(slot, ("data/" + path).c_str()); }

std::string LowerCode(int32_t fighter) {
  char code[3];
  FighterCode(fighter, code);
  return code;
}

std::string EndingVoiceFolder() { return GAME_GetVoiceFolder(0); }
std::string EndingTextFolder() { return std::string("etc/text/") + GAME_GetLanguageCodeCurrent() + "/"; }

// A text of a slot (built by the given form); kNoEndingText, logged once per pack, when the
// pack cannot be read.
uint32_t EndingSlotText(uint32_t slot, int (*create)(const void*, uint32_t, uint32_t*) = CreateSceneText) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  uint32_t text = 0;
  // An empty slot gives no text and logs nothing; only a pack that is there but fails to parse is
  // logged.
  if (!slots->GetSize(slot)) return kNoEndingText;
  if (create(slots->GetBuffer(slot), slots->GetSize(slot), &text)) return text;
  VX_LogDataRefusal(slots->GetBuffer(slot), "an ending text pack cannot be read; its labels show no text");
  return kNoEndingText;
}

}  // namespace

void SCENE_CEnding::RequestLoads() {
  GAME_GetGameWork().SceneId = kSceneNumber;
  MarkResourceTables();
  const bool own = SceneRecord().Fighter == ending_files::kFighterWithOwnImages;
  requests[2] = LoadEndingPack(kCommonImageSlot, own ? "etc/edimg_02.pac" : "etc/edimg_00.pac");
  NextPhase();
}

void SCENE_CEnding::Phase3() {
  if (!IsLoaded(requests[2])) return;
  UnpackSlot(kCommonImageSlot);
  // The queue is reset only once the wait is over, and before Phase4 queues the second round.
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

void SCENE_CEnding::Phase4() {
  RegisterAll(SlotArchive(kCommonImageSlot));
  // Registering reads the archive in this slot, so the slot can be freed only afterwards.
  GAME_GetFileSlotTable()->Free(kCommonImageSlot);
  const int32_t fighter = SceneRecord().Fighter;
  const std::string code = LowerCode(fighter);
  // The kind is read once here, so the texts and the first music pack come from the same roll.
  const ending_files::StaffRoll& roll = ending_files::StaffRollOf(SceneState().StaffRollKind());
  int32_t* r = requests;
  r[0] = LoadEndingPack(kLayoutSlot, "etc/ending.pac");
  r[1] = LoadEndingPack(kFighterImageSlot, "etc/edimg_" + code + ".pac");
  r[3] = LoadEndingPack(kEndingTextSlot, EndingTextFolder() + "arceve" + code + "05.pac");
  r[4] = LoadEndingPack(kEndingVoiceSlot, EndingVoiceFolder() + "varc_" + code + "_end.pac");
  r[5] = LoadEndingPack(kAdditionalVoiceSlot, EndingVoiceFolder() + ending_files::AdditionalVoicePack(fighter));
  r[6] = LoadEndingPack(kEffectSlot, "sound/se/seend.pac");
  for (uint32_t i = 0; i < 3; ++i) r[7 + i] = LoadEndingPack(kStaffTextSlot + i, EndingTextFolder() + roll.texts[i]);
  r[10] = LoadEndingPack(kEndingMusicSlot, "sound/bgm_end/bgm_end_" + code + ".pac");
  // The five packs fill requests 11 to 15, the end of the array, and slots 214 to 218. Adding a
  // pack means raising kRequests too.
  for (uint32_t i = 0; i < std::size(kEndingMusicPacks); ++i)
    r[11 + i] = LoadEndingPack(kFirstMusicSlot + i, std::string("sound/bgm/") + (i ? kEndingMusicPacks[i] : roll.firstMusicPack));
  NextPhase();
}

void SCENE_CEnding::WaitLoads() {
  // Request 2 is left out because Phase3 already waited for it, before the queue was reset. One
  // unfinished request is enough to try again on the next call.
  for (uint32_t i = 0; i < kRequests; ++i)
    if (i != 2 && !IsLoaded(requests[i])) return;
  // Only the layout, image and text packs are unpacked; the voice, effect and music slots are left
  // as loaded.
  for (uint32_t slot : {kLayoutSlot, kFighterImageSlot, kEndingTextSlot, kStaffTextSlot, kStaffTextSlot + 1,
                        kStaffTextSlot + 2})
    UnpackSlot(slot);
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

void SCENE_CEnding::BuildTexts() {
  EndingState& state = SceneState();
  const VX_PacArchive effects = SlotArchive(kEffectSlot);
  // The effect list is made only when its pack has files, while the voice and music lists are made
  // regardless.
  if (effects.GetCount()) CreateSoundList(kEndingEffectEntry, &effects, 1, 0);
  state.arcadeText = EndingSlotText(kEndingTextSlot, CreateSceneTextForLanguage);
  const VX_PacArchive voices[2] = {SlotArchive(kEndingVoiceSlot), SlotArchive(kAdditionalVoiceSlot)};
  CreateSoundList(kEndingVoiceEntry, voices, 2, 0);
  state.staffText0 = EndingSlotText(kStaffTextSlot);
  state.staffText1 = EndingSlotText(kStaffTextSlot + 1);
  state.staffText2 = EndingSlotText(kStaffTextSlot + 2);
  // The list order differs from the slot order: the five shared packs from 214 to 218 come first
  // and the fighter's own music from slot 213 comes last.
  const VX_PacArchive music[6] = {SlotArchive(kFirstMusicSlot),     SlotArchive(kFirstMusicSlot + 1),
                                  SlotArchive(kFirstMusicSlot + 2), SlotArchive(kFirstMusicSlot + 3),
                                  SlotArchive(kFirstMusicSlot + 4), SlotArchive(kEndingMusicSlot)};
  CreateSoundList(kEndingMusicEntry, music, 6, 0);
}

void SCENE_CEnding::Build() {
  BATTLE_CCamera::GetInstance()->SetUpForScreen({0.0f, 0.0f, 1.0f});
  RegisterAll(SlotArchive(kFighterImageSlot));
  BuildTexts();
  GAME_CGameWork& work = GAME_GetGameWork();
  if (IsMode0or1(work.GameMode)) SceneRecord().Score.SettleEnding();
  const VX_PacArchive layout = SlotArchive(kLayoutSlot);
  // The animations and script are attached only if the layout opened with its expected sub-files.
  if (OpenLayout(layout, kSubFiles, kEndingLayoutPath)) AttachLayout(layout, kAnimations, kScript, kEndingLayoutPath);
  SceneState().Reset();
  VX_Sound::FadeAll(100, 1);
  // Story mode records its unlocks here because its branch in NextScene does not; the game-over
  // branch there records them for the modes that reach it.
  if (work.GameMode == kModeStory) SceneState().RecordUnlocks(kModeStory, SceneRecord().Fighter);
  NextPhase();
}

void SCENE_CEnding::Frame() {
  EndingState& state = SceneState();
  state.Step();
  // The count is read after Step, so a change made there counts in the same frame. A count of 0
  // holds the objects still, yet they are still drawn below.
  for (uint32_t i = 0; i < state.updatesPerFrame; ++i) SceneUi()->Update(GAME_CETCManager::kSceneLayer);
  VX_Draw::Command1012(0, 0.0f, 0x1000000, 0);
  SceneUi()->DrawObject(GAME_CETCManager::kSceneLayer);
  GAME_CScreenShots::GetInstance()->Shown(name, shownFrames_++);
  // Tested after drawing, so the frame on which the state finishes is still drawn before the fade
  // to black.
  if (state.IsFinished()) {
    GAME_FadeBlackNow();
    NextPhase();
  }
}

void SCENE_CEnding::NextScene() {
  GAME_CGameWork& work = GAME_GetGameWork();
  EndingState& state = SceneState();
  const int side = work.GetCurrentSide() & 1;
  if (work.GameMode == kModeGallery) {
    AddScene<SCENE_CGalleryFactory>();
  } else if (work.GameMode == kModeStory) {
    // The mode is tested before the state, so an extra battle can follow only outside the gallery
    // and story modes.
    AddScene<SCENE_CAdvFactory>();
  } else if (state.state == EndingState::kIntoExtraBattle) {
    work.EnterEndingStage(side);
    work.CommitSelection(side);
    work.CopySelectionToOpponent(side);
    work.SetupArcadeOpponent(side);
    AddScene<SCENE_CVSInfoFactory>();
  } else {
    state.RecordUnlocks(int32_t(work.GameMode), SceneRecord().Fighter);
    WinnerState& winner = SceneUi()->winnerState;
    // The winner screen takes its result from the shared UI manager, so these fields are set
    // before its scene is added.
    winner.result = WinnerState::kGameOver;
    winner.winnerFighter = winner.loserFighter = 0;
    winner.winnerSide = 0;
    AddScene<SCENE_CWinnerFactory>();
  }
  // The state outlives this scene in the UI manager, so it is put back for the next ending. This
  // must follow the branches above, which still test the old value.
  state.state = EndingState::kEndingText;
  StopBattleSounds(1);
  Kill();
}
