/*
 * Plays one story movie between two adventure scenes. RequestLoads and WaitLoads bring in just the
 * story text, which the subtitles need; Build opens the movie by its path and starts it. Frame
 * draws it until it ends, is skipped or a scene request comes up, and Leave adds a new adventure
 * scene. The movie is reached through movieList_ in the shared texture list table, and open_ tells
 * whether it may be used. A movie that fails to open takes the same way out, through sceneRequest.
 */
#include "game/modes/story/scene_adv_movie.h"

#include <cstdio>
#include <string>

#include "Scene/Battle/battle_scene.h"
#include "engine/core/class_generator.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/platform/movie_texture.h"
#include "engine/platform/sound_request.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/movie_letterbox.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/framework/system_manager.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/scene_adv.h"
#include "game/modes/story/story_scenario_table.h"
#include "game/ui/match_screen_files.h"

namespace {

// The same slot as the adventure scene's text, so each of the two scenes loads the text pack for
// itself.
constexpr uint32_t kMovieTextSlot = 220;
constexpr uint32_t kMovieListKind = 4;
constexpr uint32_t kMovieKeyContext = 7;
constexpr int32_t kMovieFadeInFrames = 30;
constexpr uint32_t kMovieLayer = 19, kMovieFlags = 0x120000;


// Gives null if the list in the table is not a movie texture, so callers test the result.
VX_CMovieTexture* Movie(uint32_t list) { return dynamic_cast<VX_CMovieTexture*>(VX_TextureListTable::Get()->Get(list)); }

}  // namespace

VX_TaskNode* SCENE_CAdvMovieFactory::Create() {
  // Set before the scene exists and cleared in its destructor, so the mode covers all its phases.
  Story().message.subtitleMode = 1;
  return new SCENE_CAdvMovie;
}

void SCENE_CAdvMovie::MoviePath(const char* name, uint32_t voiceLanguage, char* out, size_t capacity) {
  // For the name "a", language 1 gives "data/movieeng/a.wmv" and any other value
  // "data/movie/a.wmv". A path too long for out is cut but still terminated.
  std::snprintf(out, capacity, "data/%s/%s.wmv", voiceLanguage == 1 ? "movieeng" : "movie", name);
}

SCENE_CAdvMovie::~SCENE_CAdvMovie() {
  Story().message.subtitleMode = 0;
  // The movie is closed before the scene's files and resources are released, while its list can
  // still be looked up.
  if (VX_CMovieTexture* movie = open_ ? Movie(movieList_) : nullptr) movie->Close();
  ReleaseSceneFiles();
}

void SCENE_CAdvMovie::RequestLoads() {
  GAME_GetGameWork().SceneId = SCENE_CAdv::kSceneId;
  MarkResourceTables();
  const char* pack = GetStoryTextPack(Story().scenario);
  const std::string path = std::string("data/story/text/") + GAME_GetLanguageCodeCurrent() + "/" + (pack ? pack : "");
  text_ = match_files::LoadIntoSlot(kMovieTextSlot, path.substr(0, 255).c_str());
  GAME_SetMenuKeyContext(kMovieKeyContext);
  for (int player = 0; player < 2; ++player)
    if (GAME_KeyControler* pad = VX_GetSystemManager()->GetBattleKeyControler(player)) pad->ApplyAssign(player);
  NextPhase();
}

void SCENE_CAdvMovie::WaitLoads() {
  if (!match_files::IsLoaded(text_)) return;
  VX_FileRequestQueue::Get()->Reset();
  NextPhase();
}

void SCENE_CAdvMovie::Build() {
  GAME_CAdvModeInfo& story = Story();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  uint32_t textTable = 0;
  if (CreateSceneText(slots->GetBuffer(kMovieTextSlot), slots->GetSize(kMovieTextSlot), &textTable))
    story.message.textTable = textTable;
  // The request that led here must be cleared, or the first Frame would take it as a wish to leave
  // and stop the movie.
  story.sceneRequest = -1;
  story.inputEnabled = 1;
  story.movieText = 0;
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  // Stays null when the list cannot be added; open_ then becomes false and the movie is skipped
  // like one that fails to open.
  VX_CMovieTexture* movie = nullptr;
  if (generator && lists->Add(generator->GetTextureListFactory(kMovieListKind), &movieList_))
    movie = Movie(movieList_);
  char path[256];
  MoviePath(story.movieName.text, CSaveDataManager::GetSaveData()->GetU32(kSaveVoiceLanguage), path, sizeof path);
  // Filled in beforehand so that the log line has a text even when Open was never called.
  VX_String256 error;
  error.Assign("NO MESSAGE");
  // The saved volume is a percentage: 80 becomes 0.8.
  const float volume = float(CSaveDataManager::GetSaveData()->GetU32(kSaveMusicVolume)) / 100.0f;
  if (movie) movie->Reset(1);
  open_ = movie && movie->Open(path, volume, 0.0f, &error);
  if (open_) {
    movie->SetPosition(0.0f);
    movie->Play();
  } else {
    // The story goes on without the movie.
    VX_LogError("Story: the movie %s is skipped: %s", path, error.text);
    story.sceneRequest = GAME_CAdvModeInfo::kRequestNextScene;
  }
  VX_Sound::FadeAll(100, 1);
  GAME_FadeBackAll(kMovieFadeInFrames);
  NextPhase();
}

void SCENE_CAdvMovie::Frame() {
  GAME_CAdvModeInfo& story = Story();
  VX_CMovieTexture* movie = open_ ? Movie(movieList_) : nullptr;
  // The checks run from left to right, so a scene request or a movie that is not open ends the
  // scene without polling the player or the skip key.
  if (story.sceneRequest < 0 && movie && !movie->PollEnd() && !story.IsSceneSkipPressed()) {
    GAME_DrawLetterboxedMovie(&movieList_, movie, kMovieFlags, kMovieLayer);
    if (story.movieText) {
      story.message.Update();
      story.message.Draw();
    }
    return;
  }
  if (movie) movie->Stop();
  // Without this the next adventure scene would find the movie still pending and play it again.
  // The request is overwritten as well, so whatever the script asked for, an adventure scene
  // follows.
  story.moviePending = 0;
  story.inputEnabled = 0;
  story.sceneRequest = GAME_CAdvModeInfo::kRequestNextScene;
  NextPhase();
}

void SCENE_CAdvMovie::Leave() {
  if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) {
    // This factory carries no first request, so the new scene's Build sets sceneRequest back to -1
    // and the script goes on.
    SCENE_CAdvFactory adventure;
    tasks->AddTask(&adventure, kPriority);
  }
  Kill();
}
