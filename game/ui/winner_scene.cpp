/*
 * Loads, builds, runs and leaves the winner screen. UI manager's winnerState is the shared thread:
 * its fighter numbers pick the files, its quote fields are filled during Build, its Step drives
 * each frame, and its exit selects the next scene. Requests sit in one array filled in a fixed
 * order, and files pass from phase to phase through their slots. The 3-D background is built
 * hidden and is cleared in the destructor, as it reads packs owned by the scene.
 */
#include "game/ui/winner_scene.h"

#include <cstdio>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_scene.h"
#include "Scene/Battle/bg_manager.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/refusal_log.h"
#include "engine/core/text_table.h"
#include "engine/platform/sound_request.h"
#include "engine/render/draw_commands.h"
#include "game/arcade/credit_task.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/modes/mode_scenes.h"
#include "game/online/char_select_link.h"
#include "game/online/network_mode.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/match_screens.h"
#include "game/ui/screen_shots.h"

namespace {

using namespace match_files;

constexpr char kWinnerLayoutPath[] = "data/etc/winner.pac";
constexpr uint32_t kWinnerVoiceEntry = 5, kWinnerMusicEntry = 4;
constexpr int32_t kWinnerRevealFrames = 10;
// A won fight with Stage 10 still leads to the stage info; from 11 on it leads straight to the VS
// screen.
constexpr int32_t kLastStageBeforeVS = 11;
constexpr uint32_t kWinnerDdsTexture = 2;
// Posted to the network steps when a waiting battle ends at game over.
constexpr uint32_t kWaitingBattleOverEvent = 67;


// Builds the path from base and fighter code and returns the request number, which QueueLoads
// stores for WaitLoads.
int32_t LoadArt(uint32_t slot, const char* base, int32_t fighter) {
  char code[3], path[256];
  FighterCode(fighter, code);
  std::snprintf(path, sizeof(path), "data/etc/%s_%s.pac", base, code);
  return LoadIntoSlot(slot, path);
}

// The art pack's entry of the fighter (entry 0 when missing) under the fixed name.
void RegisterArt(uint32_t slot, const char* base, int32_t fighter, const char* extension, const char* as) {
  char code[3], wanted[32];
  FighterCode(fighter, code);
  std::snprintf(wanted, sizeof(wanted), "%s_%s%s", base, code, extension);
  const VX_PacArchive pack = SlotArchive(slot);
  const uint32_t index = FindEntry(pack, wanted, 0);
  // The fallback index 0 is itself out of range in an empty pack, so nothing is registered then.
  if (index >= pack.GetCount()) return;
  uint32_t list = 0;
  const int32_t noPalette = -1;
  // Looks at the letter after the dot: ".dds" takes the image list of the DDS kind, ".hip" the
  // plain one.
  const bool dds = extension[1] == 'd';
  if (dds ? GAME_CreateImageListOfKind(kWinnerDdsTexture, pack.GetData(index), pack.GetSize(index), &list)
          : GAME_CreateImageList(pack.GetData(index), pack.GetSize(index), &list))
    UiManager()->RegisterTexture(as, &list, 0, &noPalette, 0);
}

}  // namespace

SCENE_CWinner::~SCENE_CWinner() {
  // The background's stage reads the scene's packs, which go with the scene.
  BATTLE_CBGManager::GetInstance()->Clear();
}

// Fills all 16 entries of requests through a moving pointer, so adding or dropping a load here
// means changing kRequests too; one store too many would write past the array.
void SCENE_CWinner::QueueLoads() {
  GAME_GetGameWork().SceneId = kSceneNumber;
  MarkResourceTables();
  const WinnerState& state = UiManager()->winnerState;
  const int32_t winner = state.winnerFighter, loser = state.loserFighter;
  char path[256];
  int32_t* r = requests;
  *r++ = LoadIntoSlot(kLayoutSlot, kWinnerLayoutPath);
  *r = kNoRequest;
  // Without a language pack the second entry keeps kNoRequest. The pointer moves on either way, so
  // later requests keep their places.
  if (HasLanguagePack()) {
    std::snprintf(path, sizeof(path), "data/etc/winner_%s.pac", GAME_GetLanguageCode(-1));
    *r = LoadIntoSlot(kLanguageSlot, path);
  }
  ++r;
  *r++ = LoadArt(kPortraitBSlot, "cmn_ch_b", winner);
  *r++ = LoadArt(kPortraitHSlot, "cmn_ch_h", winner);
  *r++ = LoadArt(kPortraitISlot, "cmn_ch_i", winner);
  *r++ = LoadArt(kLoserArtSlot, "cmn_ch_k", loser);
  *r++ = LoadArt(kBackArtSlot, "cmn_bl_b", winner);
  *r++ = LoadArt(kPlateESlot, "cmn_nm_e", winner);
  *r++ = LoadArt(kPlateFSlot, "cmn_nm_f", winner);
  *r++ = LoadIntoSlot(kModelSlot, "data/bg/cmn/bg_etc_winner.pac");
  *r++ = LoadIntoSlot(kModelImageSlot, "data/bg/cmn/bg_etc_winner_img.pac");
  // The quotes follow the current language code, whereas the layout's language pack above is
  // chosen with GetLanguageCode(-1).
  std::snprintf(path, sizeof(path), "data/etc/text/%s/winmsg.pac", GAME_GetLanguageCodeCurrent());
  *r++ = LoadIntoSlot(kQuoteSlot, path);
  char code[3];
  FighterCode(winner, code);
  // The voice pack is the winner's; the defeated fighter only decides which line of it is played,
  // in WinPlayVoice.
  std::snprintf(path, sizeof(path), "data/%svwin_%s.pac", GAME_GetVoiceFolder(0), code);
  *r++ = LoadIntoSlot(kVoiceSlot, path);
  *r++ = LoadIntoSlot(kWinnerMusicSlot, "data/sound/bgm/12_winner.pac");
  *r++ = LoadIntoSlot(kContinueMusicSlot, "data/sound/bgm/10_continue.pac");
  *r++ = LoadIntoSlot(kGameOverMusicSlot, "data/sound/bgm/11_gameover.pac");
  NextPhase();
}

// Polled until every entry counts as loaded; the first that does not ends the call.
void SCENE_CWinner::WaitLoads() {
  for (int32_t request : requests)
    if (!IsLoaded(request)) return;
  UnpackSlot(kLayoutSlot);
  if (HasLanguagePack()) UnpackSlot(kLanguageSlot);
  // Voice and music slots are not unpacked here; BuildTexts opens them as archives directly.
  for (uint32_t slot : {kPortraitBSlot, kPortraitHSlot, kPortraitISlot, kLoserArtSlot, kBackArtSlot, kPlateESlot,
                        kPlateFSlot, kModelSlot, kModelImageSlot, kQuoteSlot})
    UnpackSlot(slot);
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

// The stage is added but no variant is selected, so the background stays hidden until the script
// calls WinShowBackground with a non-zero value.
void SCENE_CWinner::BuildBackground() {
  AddScreenStage(0, kModelSlot, kModelImageSlot);
  BATTLE_CBGManager::GetInstance()->currentVariant = BATTLE_CBGManager::kNoVariant;
}

// Fighter art is registered even when the layout is not whole; only the layout's own images and
// its script depend on that check.
void SCENE_CWinner::BuildImages() {
  const VX_PacArchive layout = SlotArchive(kLayoutSlot);
  const int whole = OpenLayout(layout, kSubFiles, kWinnerLayoutPath);
  if (whole) RegisterAll(SubArchive(layout, kImages));
  const WinnerState& state = UiManager()->winnerState;
  const int32_t winner = state.winnerFighter;
  RegisterArt(kPortraitBSlot, "cmn_ch_b", winner, ".hip", "cmn_ch_b.hip");
  RegisterArt(kPortraitHSlot, "cmn_ch_h", winner, ".hip", "cmn_ch_h.hip");
  RegisterArt(kPortraitISlot, "cmn_ch_i", winner, ".hip", "cmn_ch_i.hip");
  RegisterArt(kLoserArtSlot, "cmn_ch_k", state.loserFighter, ".hip", "cmn_ch_k.hip");
  RegisterArt(kBackArtSlot, "cmn_bl_b", winner, ".dds", "cmn_bl_b.dds");
  RegisterArt(kPlateESlot, "cmn_nm_e", winner, ".hip", "cmn_nm_e.hip");
  RegisterArt(kPlateFSlot, "cmn_nm_f", winner, ".hip", "cmn_nm_f.hip");
  // Has to follow the registrations above, since the language pack's pictures replace ones already
  // registered.
  if (HasLanguagePack()) ReplaceAll(SlotArchive(kLanguageSlot));
  if (whole) AttachLayout(layout, kAnimations, kScript, kWinnerLayoutPath);
}

// Stores the quote's text handle and label for UpdateQuote, then makes the sound lists for the
// voices and the three music packs.
void SCENE_CWinner::BuildTexts() {
  WinnerState& state = UiManager()->winnerState;
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // Cleared first, so a missing or unreadable quote file leaves no handle from an earlier winner
  // screen.
  state.quoteText = 0;
  state.quoteLabel = 0;
  uint32_t text = 0;
  if (slots->GetSize(kQuoteSlot) &&
      CreateSceneTextForLanguage(slots->GetBuffer(kQuoteSlot), slots->GetSize(kQuoteSlot), &text)) {
    state.quoteText = text;
    char winner[3], loser[3], label[16];
    FighterCode(state.winnerFighter, winner, true);
    FighterCode(state.loserFighter, loser, true);
    // The label names the pair, winner first, so each match-up can have its own quote. With
    // two-letter codes it takes nine characters and fits the buffer.
    std::snprintf(label, sizeof(label), "Win_%s_%s", winner, loser);
    const auto* table = dynamic_cast<const VX_CText_ATF*>(GAME_SceneTextTable::Get().Get(text));
    const int32_t found = table ? table->FindLabel(label) : -1;
    // An unknown pair, or a text of another type, falls back to label 0 instead of showing
    // nothing.
    state.quoteLabel = found < 0 ? 0 : found;
  } else if (slots->GetSize(kQuoteSlot)) {
    VX_LogDataRefusal(slots->GetBuffer(kQuoteSlot), "the quotes cannot be read; the screen shows none");
  }
  const VX_PacArchive voices = SlotArchive(kVoiceSlot);
  if (voices.GetCount()) CreateSoundList(kWinnerVoiceEntry, &voices, 1, 0);
  // The order fixes each pack's place in the list: winner, continue, game over. All three are
  // passed even if one is empty.
  const VX_PacArchive music[3] = {SlotArchive(kWinnerMusicSlot), SlotArchive(kContinueMusicSlot),
                                  SlotArchive(kGameOverMusicSlot)};
  CreateSoundList(kWinnerMusicEntry, music, 3, 0);
}

// Reset comes before BuildTexts so that it cannot wipe the quote stored there. Reset has to leave
// the fighter numbers alone, because BuildTexts still reads them.
void SCENE_CWinner::Build() {
  BATTLE_CCamera::GetInstance()->SetUpForScreen({0.0f, 0.0f, 1.0f});
  BuildBackground();
  BuildImages();
  UiManager()->winnerState.Reset();
  BuildTexts();
  VX_Sound::FadeAll(100, 1);
  GAME_FadeBackAll(kWinnerRevealFrames);
  NextPhase();
}

// The result of Step is held until objects and background are drawn, so the last frame appears
// before the screen turns black.
void SCENE_CWinner::Frame() {
  const uint32_t done = UiManager()->winnerState.Step();
  UiManager()->Update(GAME_CETCManager::kSceneLayer);
  BATTLE_CBGManager::GetInstance()->Update();
  VX_Draw::Command1012(0, 0.0f, 0x1000000, 0);
  UiManager()->DrawObject(GAME_CETCManager::kSceneLayer);
  BATTLE_CBGManager::GetInstance()->DrawBackground();
  GAME_CScreenShots::GetInstance()->Shown(name, shownFrames_++);
  if (done) {
    GAME_FadeBlackNow();
    NextPhase();
  }
}

// Maps the state's exit to the next scene. Sounds are stopped and the scene is killed on every
// path, even where no scene is added.
void SCENE_CWinner::NextScene() {
  GAME_CGameWork& work = GAME_GetGameWork();
  // Closes joining for every exit, before the record of the current side is looked at.
  work.Flags &= ~GAME_CCreditTask::kCreditGame;
  const int side = work.GetCurrentSide() & 1;
  GAME_CPlayerRecord& record = work.PlayerRecord[side];
  switch (UiManager()->winnerState.exit) {
    case WinnerState::kExitContinue:
      // A continue clears the old result before the character select; the cut-in exit goes to the
      // same scene with the result kept.
      record.BattleResult = 0;
      AddScene<SCENE_CCharSelectFactory>();
      break;
    case WinnerState::kExitWon:
      // The profile comes first and only in arcade mode while ProfileShown is still zero; after
      // that the stage number decides.
      if (work.GameMode == kModeArcade && !record.ProfileShown)
        AddScene<SCENE_CProfileFactory>();
      else if (record.Stage < kLastStageBeforeVS)
        AddScene<SCENE_CStageInfoFactory>();
      else
        AddScene<SCENE_CVSInfoFactory>();
      break;
    case WinnerState::kExitCutIn:
      AddScene<SCENE_CCharSelectFactory>();
      break;
    case WinnerState::kExitChallenger:
      // Name entry is begun for the side that was playing, then the current side flips, for
      // example from 0 to 1, and the character select opens for the challenger.
      GAME_CCreditTask::BeginNameEntry(side);
      work.CurrentSide = side ^ 1;
      AddScene<SCENE_CCharSelectFactory>();
      break;
    case WinnerState::kExitChosenOpponent:
      // A RunMark of 0 or more goes straight to the VS screen; a negative one sends the player to
      // choose again.
      if (record.RunMark >= 0)
        AddScene<SCENE_CVSInfoFactory>();
      else
        AddScene<SCENE_CCharSelectFactory>();
      break;
    default:
      // Game over: both players are reset before the mode is looked at. Abyss and story return to
      // their own screens, and they are tested before the network word, so they win if both apply.
      GAME_CCreditTask::ResetPlayer(0);
      GAME_CCreditTask::ResetPlayer(1);
      if (work.GameMode == kModeAbyss) {
        AddScene<SCENE_CAbyssUIFactory>();
      } else if (work.GameMode == kModeStory) {
        AddScene<SCENE_CStoryUIFactory>();
      } else if (GAME_GetNetworkModeWord() != 0) {
        // A network mode runs (a waiting battle lost): its steps decide what comes next.
        GAME_GetNetworkModeWork()->PushEvent(kWaitingBattleOverEvent, -1, -1);
      } else {
        AddScene<SCENE_CMainMenuFactory>();
      }
      break;
  }
  StopBattleSounds(1);
  Kill();
}
