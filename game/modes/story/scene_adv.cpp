/*
 * Carries one stretch of the story from loading to hand-over, in phases that step on through
 * NextPhase. RequestLoads queues the named packs into fixed file slots, WaitLoads holds until they
 * have arrived, and Build turns the slots into portraits, textures, stages, text and sound lists.
 * Frame then updates and draws the story until its sceneRequest is set and the fade and any save
 * step are over, and Leave adds the scene that the request picks. The object behind Story() is
 * shared by these phases: its packNames steer the loading, while sceneRequest, saveState and
 * fadeFrames steer the way out. The request ids kept in the members tell later phases which
 * optional packs were asked for.
 */
#include "game/modes/story/scene_adv.h"

#include <string>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_scene.h"
#include "Scene/Battle/bg_manager.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/platform/sound_request.h"
#include "engine/render/renderer_setup.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/system_manager.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_battle_setup.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/scene_adv_movie.h"
#include "game/modes/story/story_option_menu.h"
#include "game/modes/story/story_scenario_table.h"
#include "game/stage/bg_base.h"
#include "game/stage/bg_factory.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/match_screens.h"
#include "game/ui/screen_shots.h"
#include "game/ui/vs_info_scene.h"

namespace {

// Slots used as runs are packed without gaps: models 221 to 224, background textures 225 to 228,
// images 229 and 230, music 233 to 242, pictures 243 and 244, portraits 245 to 259. Raising
// kBackgrounds or kBgmPacks therefore needs the slots behind them moved as well.
constexpr uint32_t kCommonSlot = 219, kTextSlot = 220, kBackgroundModelSlot = 221, kBackgroundTextureSlot = 225,
                   kImageSlot = 229, kVoiceSlot = 231, kEffectSlot = 232,
                   kBgmSlot = 233, kPictureSlot = 243, kPortraitSlot = 245;
constexpr uint32_t kMusicChannel = 4, kVoiceChannel = 10, kEffectChannel = 11;
constexpr uint32_t kKeyContextStory = 7;
constexpr int32_t kFadeFrames = 30;
// Frame passes through these in order: pending becomes ask once the screen is faded, and any value
// other than 0, 1 and 7 means the save step is still running.
constexpr uint32_t kSavePending = 1, kSaveAsk = 2, kSaveDone = 7;
constexpr int32_t kPreviousTitleScenario = 21;
constexpr int32_t kStaffRollFighter = 11;
constexpr size_t kPathCapacity = 255;
constexpr uint32_t kHipPaletteKind = 1;


// The name "NoName" marks a pack the script did not ask for, so its load is left out and its
// request id stays -1.
bool Named(const VX_String32& name) { return !(name == VX_String32::Of("NoName")); }

// The whole path is cut at 255 characters without a message; "data/story/" takes 11 of them, which
// leaves 244 for the rest.
std::string StoryPath(const std::string& rest) { return ("data/story/" + rest).substr(0, kPathCapacity); }

template <class Factory>
void AddScene(Factory& factory) {
  // AddTask gets the address of a factory that lives on the caller's stack, so the factory must
  // not be needed after this call. Without a scene list nothing is added.
  if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) tasks->AddTask(&factory, SCENE_CBase::kPriority);
}

template <class Factory>
void AddScene() {
  Factory factory;
  AddScene(factory);
}

void ReapplyKeys() {
  for (int player = 0; player < 2; ++player)
    if (GAME_KeyControler* pad = VX_GetSystemManager()->GetBattleKeyControler(player)) pad->ApplyAssign(player);
}

void ClearInjectedInput() {
  if (GAME_KeyControler* pad = GetActivePlayerPad()) pad->injectedMask = pad->injectionPending = 0;
}

// The story battle is set up and its VS screen loads it.
void StartStoryBattle() {
  // The side is masked with 1 to give a player index, and ^ 1 gives the opponent: side 1 makes
  // player 1 human and clears the State of record 0. The battle is set up before the VS screen is
  // added, because that screen loads what was set up here.
  GAME_CGameWork& work = GAME_GetGameWork();
  Story().message.skipMode = 0;
  AdvSetUpStoryBattle(Story().battle, CSaveDataManager::GetSaveData()->GetU32(kSaveBeginnerMode), work);
  work.SetPlayerHuman(work.GetCurrentSide() & 1);
  work.PlayerRecord[(work.GetCurrentSide() & 1) ^ 1].State = 0;
  AddScene<SCENE_CVSInfoFactory>();
}

// Every entry of the pack becomes a texture registered under its name.
void RegisterSingles(const VX_PacArchive& pack) {
  // An entry that cannot be made into an image list is passed over and its name stays
  // unregistered. The -1 stands where an indexed image would have its palette list.
  for (uint32_t i = 0; i < pack.GetCount(); ++i) {
    uint32_t list = 0;
    if (GAME_CreateImageList(pack.GetData(i), pack.GetSize(i), &list))
      Story().RegisterIndexName(pack.GetName(i), int32_t(list), -1);
  }
}

}  // namespace

VX_TaskNode* SCENE_CAdvFactory::Create() { return new SCENE_CAdv; }
VX_TaskNode* SCENE_CAdvFirstFactory::Create() { return new SCENE_CAdv(request_); }

// The portrait loops use kPortraitPacks as the bound for avatars.packs as well as for portraits_,
// so the two sizes have to stay equal.
static_assert(SCENE_CAdv::kPortraitPacks == Adv_CAvatarInfo::kPacks);

// Both arrays lack initialisers in the class, so they are filled with -1 here. WaitLoads hands
// unused entries to IsLoaded too, which means -1 has to count as loaded or the wait would not end.
SCENE_CAdv::SCENE_CAdv(int32_t firstRequest) : firstRequest_(firstRequest) {
  name = "Adventure";
  keepPlayRecord = 1;
  for (int32_t& request : portraits_) request = -1;
  for (int32_t& request : bgm_) request = -1;
}

// The scene ends its part of the story before its files go. The story itself is closed only if
// active has been cleared, as Leave does for the story menus and the winner screen; for another
// adventure scene, a movie or a battle it stays open for whoever comes next.
SCENE_CAdv::~SCENE_CAdv() {
  GAME_CAdvModeInfo& story = Story();
  story.EndScene();
  GAME_GetGameWork().BattleCameraWord = 0;
  ReleaseSceneFiles();
  if (!story.active) story.Close();
}

void SCENE_CAdv::RequestLoads() {
  using match_files::LoadIntoSlot;
  GAME_GetGameWork().SceneId = SCENE_CAdv::kSceneId;
  MarkResourceTables();
  GAME_CAdvModeInfo& story = Story();
  const AdvPackNames& packs = story.packNames;
  const std::string language = GAME_GetLanguageCodeCurrent();
  const int languageIndex = GAME_GetLanguageIndex();
  const Adv_CAvatarInfo& avatars = *Adv_CAvatarInfo::GetInstance();
  for (uint32_t i = 0; i < avatars.packCount && i < kPortraitPacks; ++i) {
    const std::string path = StoryPath(std::string("char/") + avatars.packs[i].packName.text);
    portraits_[i] = LoadIntoSlot(kPortraitSlot + i, path.c_str());
  }
  // A scenario without a text pack yields null, which must not be appended to a std::string, so an
  // empty name takes its place.
  const char* textPack = GetStoryTextPack(story.scenario);
  text_ = LoadIntoSlot(kTextSlot, StoryPath("text/" + language + "/" + (textPack ? textPack : "")).c_str());
  common_ = LoadIntoSlot(kCommonSlot, StoryPath(packs.common.text).c_str());
  if (Named(packs.image)) {
    // For language index 1 and from 4 up, the images come as a common pack plus one for the
    // language; 0, 2 and 3 take a single pack from "image/". Index 5 thus fills both image slots,
    // index 2 just the first.
    const bool split = languageIndex == 1 || languageIndex >= 4;
    if (split) {
      image_[0] = LoadIntoSlot(kImageSlot, StoryPath(std::string("image_cmn/") + packs.image.text).c_str());
      image_[1] = LoadIntoSlot(kImageSlot + 1, StoryPath("image_" + language + "/" + packs.image.text).c_str());
    } else {
      image_[0] = LoadIntoSlot(kImageSlot, StoryPath(std::string("image/") + packs.image.text).c_str());
    }
  }
  for (uint32_t i = 0; i < kBackgrounds; ++i) {
    // The model's name decides for the pair: if it is "NoName", the texture pack is not loaded
    // either.
    if (!Named(packs.backgroundA[i])) continue;
    const std::string model = StoryPath(std::string("bg/") + packs.backgroundA[i].text),
                      textures = StoryPath(std::string("bg/") + packs.backgroundB[i].text);
    backgroundModel_[i] = LoadIntoSlot(kBackgroundModelSlot + i, model.c_str());
    backgroundTextures_[i] = LoadIntoSlot(kBackgroundTextureSlot + i, textures.c_str());
  }
  if (Named(packs.fullPicture)) {
    // Pictures are split from index 4 up only, unlike images: index 1 loads two image packs but a
    // single picture pack from "cg/".
    if (languageIndex >= 4) {
      picture_[0] = LoadIntoSlot(kPictureSlot, StoryPath(std::string("cg_cmn/") + packs.fullPicture.text).c_str());
      picture_[1] = LoadIntoSlot(kPictureSlot + 1, StoryPath("cg_" + language + "/" + packs.fullPicture.text).c_str());
    } else {
      picture_[0] = LoadIntoSlot(kPictureSlot, StoryPath(std::string("cg/") + packs.fullPicture.text).c_str());
    }
  }
  // Music is chosen by count, not by name, and lies outside the story folder, so StoryPath is not
  // used and the length limit is applied here.
  for (uint32_t i = 0; i < story.bgmPackCount && i < kBgmPacks; ++i)
    bgm_[i] = LoadIntoSlot(kBgmSlot + i, (std::string("data/sound/bgm/") + packs.bgm[i].text).substr(0, kPathCapacity).c_str());
  if (Named(packs.soundEffects)) soundEffects_ = LoadIntoSlot(kEffectSlot, StoryPath(std::string("se/") + packs.soundEffects.text).c_str());
  if (Named(packs.voice)) {
    const bool english = CSaveDataManager::GetSaveData()->GetU32(kSaveVoiceLanguage) == 1;
    voice_ = LoadIntoSlot(kVoiceSlot, StoryPath(std::string(english ? "voiceEng/" : "voice/") + packs.voice.text).c_str());
  }
  GAME_SetMenuKeyContext(kKeyContextStory);
  ReapplyKeys();
  NextPhase();
}

// Runs again until all requests are done and changes nothing before that. Portraits, images,
// pictures and backgrounds are then unpacked in their slots, which has to happen before Build
// reads them.
void SCENE_CAdv::WaitLoads() {
  using match_files::IsLoaded;
  bool loaded = IsLoaded(text_) && IsLoaded(common_) && IsLoaded(soundEffects_) && IsLoaded(voice_);
  for (int32_t request : image_) loaded = loaded && IsLoaded(request);
  for (int32_t request : picture_) loaded = loaded && IsLoaded(request);
  for (int32_t request : bgm_) loaded = loaded && IsLoaded(request);
  for (int32_t request : portraits_) loaded = loaded && IsLoaded(request);
  for (uint32_t i = 0; i < kBackgrounds; ++i)
    loaded = loaded && IsLoaded(backgroundModel_[i]) && IsLoaded(backgroundTextures_[i]);
  if (!loaded) return;
  for (uint32_t i = 0; i < kPortraitPacks; ++i)
    if (portraits_[i] >= 0) match_files::UnpackSlot(kPortraitSlot + i);
  for (uint32_t i = 0; i < 2; ++i) {
    if (image_[i] >= 0) match_files::UnpackSlot(kImageSlot + i);
    if (picture_[i] >= 0) match_files::UnpackSlot(kPictureSlot + i);
  }
  for (uint32_t i = 0; i < kBackgrounds; ++i) {
    if (backgroundModel_[i] >= 0) match_files::UnpackSlot(kBackgroundModelSlot + i);
    if (backgroundTextures_[i] >= 0) match_files::UnpackSlot(kBackgroundTextureSlot + i);
  }
  // The queue is reset only now that no request of this scene is still open. From here on the kept
  // ids are merely tested for being 0 or more, as a sign that the pack was asked for.
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

void SCENE_CAdv::BuildTextures(uint32_t slot) { RegisterSingles(match_files::SlotArchive(slot)); }

// An image pack nests three packs: single textures; indexed-colour images; and, entry for
// entry, their palettes. An image is registered with its palette's list as second value.
void SCENE_CAdv::BuildImages(uint32_t slot) {
  const VX_PacArchive pack = match_files::SlotArchive(slot);
  RegisterSingles(match_files::SubArchive(pack, 0));
  const VX_PacArchive indexed = match_files::SubArchive(pack, 1), palettes = match_files::SubArchive(pack, 2);
  if (indexed.GetCount() > palettes.GetCount())
    VX_LogError("Story: image pack in slot %u has %u indexed images but %u palettes; the rest are left out", slot,
                indexed.GetCount(), palettes.GetCount());
  // Stops at the shorter of the two packs: with 5 images and 3 palettes, the first 3 are
  // registered. A name is registered only if both its image and its palette could be made.
  for (uint32_t i = 0; i < indexed.GetCount() && i < palettes.GetCount(); ++i) {
    uint32_t image = 0, palette = 0;
    if (GAME_CreateImageList(indexed.GetData(i), indexed.GetSize(i), &image) &&
        GAME_CreateImageListOfKind(kHipPaletteKind, palettes.GetData(i), palettes.GetSize(i), &palette))
      Story().RegisterIndexName(indexed.GetName(i), int32_t(image), int32_t(palette));
  }
}

// The four portrait instances, then every registered pack that arrived; a pack the data
// lacks was logged when queued and leaves its speaker's portraits empty.
void SCENE_CAdv::BuildPortraits() {
  Adv_CAvatarInfo* avatars = Adv_CAvatarInfo::GetInstance();
  avatars->CreateInstances();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  for (uint32_t i = 0; i < avatars->packCount && i < kPortraitPacks; ++i)
    if (portraits_[i] >= 0 && slots->GetSize(kPortraitSlot + i))
      avatars->LoadPack(i, slots->GetBuffer(kPortraitSlot + i), slots->GetSize(kPortraitSlot + i));
}

// Background i is shown while the story's variant is i; the first is shown at once. The
// stages read their packs in place: the slots outlive them (the scene's release clears the
// manager before it frees the slots).
void SCENE_CAdv::BuildBackgrounds() {
  BATTLE_CBGManager* stages = BATTLE_CBGManager::GetInstance();
  // A missing background leaves a gap rather than moving the later ones up: if number 1 is not
  // named, number 2 still gets kFirstBackground + 2, so the script's numbering holds.
  for (uint32_t i = 0; i < kBackgrounds; ++i) {
    if (backgroundModel_[i] < 0) continue;
    BG_CETCFactory factory(0);
    auto* stage = static_cast<BG_CBase*>(stages->AddTask(&factory, 0));
    if (!stage) continue;
    const VX_PacArchive model = match_files::SlotArchive(kBackgroundModelSlot + i),
                        textures = match_files::SlotArchive(kBackgroundTextureSlot + i);
    if (!stage->LoadModel(&model, &textures))
      VX_LogError("Story: background %u (\"%s\") cannot be made; the story goes on without it", i,
                  Story().packNames.backgroundA[i].text);
    stage->variant = GAME_CAdvModeInfo::kFirstBackground + i;
    stage->active = i == 0 ? 1 : 0;
    // A story background, like a menu screen's stage, moves even while a transfer is busy.
    stage->animateWhileBusy = 1;
  }
  stages->currentVariant = GAME_CAdvModeInfo::kFirstBackground;
}

void SCENE_CAdv::Build() {
  GAME_CAdvModeInfo& story = Story();
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  const uint32_t renderCamera = VX_RendererSetup::CameraIndex();
  camera->SetTarget(&renderCamera);
  camera->Reset(0, 0, 1280);
  const VX_Vector3 origin{0.0f, 0.0f, 0.0f}, across{1.0f, 0.0f, 0.0f};
  camera->UpdateProjection(&origin, &across);
  GAME_GetGameWork().BattleCameraWord = 0;
  BuildPortraits();
  // The common pack and the text pack are requested without a name check, so they are used here
  // without testing a request id, unlike the optional packs.
  BuildTextures(kCommonSlot);
  // Pictures are flat packs and go through BuildTextures; image packs are nested and need
  // BuildImages.
  for (uint32_t i = 0; i < 2; ++i)
    if (picture_[i] >= 0) BuildTextures(kPictureSlot + i);
  for (uint32_t i = 0; i < 2; ++i)
    if (image_[i] >= 0) BuildImages(kImageSlot + i);
  BuildBackgrounds();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  uint32_t textTable = 0;
  // The message page takes the new table only when it could be made; otherwise textTable keeps its
  // former value.
  if (CreateSceneText(slots->GetBuffer(kTextSlot), slots->GetSize(kTextSlot), &textTable))
    story.message.textTable = textTable;
  if (story.bgmPackCount) {
    VX_PacArchive music[kBgmPacks];
    uint32_t count = 0;
    // Copies at most ten archives to the front of the array, so entry i of the sound list's input
    // is the pack in slot 233 + i.
    for (uint32_t i = 0; i < story.bgmPackCount && i < kBgmPacks; ++i) music[count++] = match_files::SlotArchive(kBgmSlot + i);
    CreateSoundList(kMusicChannel, music, count, 0);
  }
  if (soundEffects_ >= 0) {
    const VX_PacArchive effects = match_files::SlotArchive(kEffectSlot);
    CreateSoundList(kEffectChannel, &effects, 1, 0);
  }
  if (voice_ >= 0) {
    const VX_PacArchive voice = match_files::SlotArchive(kVoiceSlot);
    // Entry 0 of the voice pack is itself an archive of voices, and entry 1 holds the lip data. A
    // pack with a single entry gives voices without lip data.
    if (voice.GetCount() >= 2) story.LoadLipPack(voice.GetData(1), voice.GetSize(1));
    const VX_PacArchive voices = match_files::SubArchive(voice, 0);
    CreateSoundList(kVoiceChannel, &voices, 1, 0);
  }
  story.ResetCamera();
  // A request the entry scene handed over is acted on now; the script's scene command goes
  // on waiting until the scene after it is built.
  const bool carried = firstRequest_ >= 1 && firstRequest_ != GAME_CAdvModeInfo::kRequestNextScene;
  // Clears the request that led to this scene, or Frame would start to leave at once. A next-scene
  // request is not carried over because building this scene has already met it; a battle request
  // is, with input off, so that the first Frame begins the way out.
  story.sceneRequest = carried ? firstRequest_ : -1;
  story.inputEnabled = carried ? 0 : 1;
  VX_Sound::FadeAll(100, 1);
  // The script's length serves the fade-in and is then set back to 30 for the fade-out: 60 gives
  // 60 frames in and 30 out, unless it is changed meanwhile. Zero stays zero, and Frame then
  // leaves without a fade.
  if (story.fadeFrames > 0) {
    GAME_FadeBackAll(story.fadeFrames);
    story.fadeFrames = kFadeFrames;
  }
  fadeStarted_ = false;
  NextPhase();
}

void SCENE_CAdv::StoryStep() {
  GAME_CAdvModeInfo& story = Story();
  story.Update();
  story.Draw();
}

// Once a request is there, this is called anew each frame and finds its place from saveState and
// fadeStarted_. The usual way with a save is: fade out with saveState 1, set it to 2, run the
// story until it reads 7, reset it to 0 and move on.
void SCENE_CAdv::Frame() {
  GAME_CScreenShots::GetInstance()->Shown(name, shownFrames_++);
  GAME_CAdvModeInfo& story = Story();
  if (story.sceneRequest < 0) return StoryStep();
  // Tested before the fade, since fadeStarted_ is still true while the save step runs and the
  // branch below would end the scene too early.
  if (story.saveState != 0 && story.saveState != kSavePending) {
    if (story.saveState != kSaveDone) return StoryStep();
    story.saveState = 0;
    return NextPhase();
  }
  if (fadeStarted_) {
    // Either of two kinds of fade may have been started, so both layers must be finished. The
    // story is still drawn meanwhile.
    if (!GAME_IsFadeDone(0) || !GAME_IsFadeDone(1)) return StoryStep();
    // The save question is put only on the way to the next scene; other requests go straight on to
    // Leave.
    if (story.saveState == kSavePending && story.sceneRequest == GAME_CAdvModeInfo::kRequestNextScene) {
      story.saveState = kSaveAsk;
      return StoryStep();
    }
    return NextPhase();
  }
  // An open option menu or question holds the fade back; the request stays set and is looked at
  // again next frame.
  if (IsStoryOptionOpen() || story.message.IsPromptOpen()) return StoryStep();
  ClearInjectedInput();
  if (story.fadeFrames <= 0) return NextPhase();
  if (story.fadeType == 1) {
    GAME_FadeOutLayer1(story.fadeFrames);
  } else {
    GAME_FadeOut(story.fadeFrames);
  }
  // Keeps the next frame from starting the fade again, so that it merely waits for the end.
  fadeStarted_ = true;
  StoryStep();
}

void SCENE_CAdv::Leave() {
  GAME_CAdvModeInfo& story = Story();
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CETCManager* etc = GAME_CETCManager::GetInstance();
  switch (story.sceneRequest) {
    // The main event ended without naming a successor: the story is left.
    case GAME_CAdvModeInfo::kRequestMainEnded:
    case GAME_CAdvModeInfo::kRequestLeave:
      // Tells the destructor to close the story as well, not just this scene.
      story.active = 0;
      if (work.GameMode == kModeGallery) {
        AddScene<SCENE_CGalleryFactory>();
      } else {
        AddScene<SCENE_CStoryUIFactory>();
      }
      break;
    case GAME_CAdvModeInfo::kRequestBattle:
      StartStoryBattle();
      break;
    case GAME_CAdvModeInfo::kRequestWinner:
      // The whole state is reset first so that nothing from an earlier result remains in the
      // fields not set below.
      etc->winnerState = WinnerState{};
      etc->winnerState.result = WinnerState::kGameOver;
      etc->winnerState.winnerSide = 0;
      AddScene<SCENE_CWinnerFactory>();
      story.active = 0;
      break;
    case GAME_CAdvModeInfo::kRequestStaffRoll:
      // The ending scene is prepared through side 0 and its play record, so these are filled in
      // before its factory is added.
      work.CurrentSide = 0;
      work.PlayerRecord[0].RankingKind = 2;
      work.PlayerRecord[0].Fighter = kStaffRollFighter;
      etc->endingState.state = story.scenario == kPreviousTitleScenario ? EndingState::kPreviousTitleStaffRoll
                                                                         : EndingState::kStoryStaffRoll;
      GAME_FadeBlackNow();
      AddScene<SCENE_CEndingFactory>();
      break;
    case GAME_CAdvModeInfo::kRequestExtra:
      AddScene<SCENE_CExtraFactory>();
      break;
    case GAME_CAdvModeInfo::kRequestNextScene:
      // A movie named by the script comes before the next stretch; the movie scene clears the flag
      // and then adds an adventure scene itself.
      if (story.moviePending) {
        AddScene<SCENE_CAdvMovieFactory>();
      } else {
        AddScene<SCENE_CAdvFactory>();
      }
      break;
    default:
      break;
  }
  StopBattleSounds(1);
  Kill();
}
