/*
 * Plays one movie at a time into a texture list that Init makes once and Start reuses. Every end
 * goes through Stop, whether the owner calls it, Update sees the movie finish or the viewer is
 * destroyed. Draw shows nothing while stopped is set or countdown is still running.
 */
#include "game/modes/gallery_movie_viewer.h"

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/class_generator.h"
#include "engine/core/fatal_error.h"
#include "engine/core/name_buffer.h"
#include "engine/platform/movie_texture.h"
#include "game/framework/game_work.h"
#include "game/framework/movie_letterbox.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"

namespace {

constexpr uint32_t kMovieListKind = 4;
constexpr uint32_t kMovieLayer = 55, kMovieFlags = 0x120000;

}  // namespace

MovieViewer::~MovieViewer() { Stop(); }

int MovieViewer::Init() {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  if (!generator || !lists->Add(generator->GetTextureListFactory(kMovieListKind), &movieList)) return 0;
  lists->Get(movieList)->Reset(1);
  stopped = 1;
  countdown = 0;
  return 1;
}

// Null before Init has made the list, and also when the list is not a movie texture, so callers
// test the result.
VX_CMovieTexture* MovieViewer::Movie() const {
  return movieList != kNoList ? dynamic_cast<VX_CMovieTexture*>(VX_TextureListTable::Get()->Get(movieList)) : nullptr;
}

int MovieViewer::Start(int32_t cell) {
  if (cell < 0 || cell >= cellCount_ || cells_[cell].kind != kGalleryMovie) return 0;
  VX_CMovieTexture* movie = Movie();
  if (!movie) return 0;
  const GAME_CGameWork& work = GAME_GetGameWork();
  // The saved volume is a percentage: 80 becomes 0.8, and a muted cabinet gives 0 whatever was
  // saved.
  const float volume =
      work.Cabinet.AttractMute ? 0.0f : float(CSaveDataManager::GetSaveData()->GetU32(kSaveMusicVolume)) / 100.0f;
  const float balance = float(work.Cabinet.Pan) / 100.0f;
  const std::string path = std::string("data/") + "movie/" + cells_[cell].name + ".wmv";
  VX_String256 error;
  error.Assign("NO MESSAGE");
  movie->Reset(1);
  if (!movie->Open(path.c_str(), volume, balance, &error)) {
    // Not the end of the program: the gallery shows a message and stays.
    VX_LogError("gallery: the movie %s cannot be opened: %s", path.c_str(), error.text);
    return 0;
  }
  movie->SetPosition(0.0f);
  movie->Play();
  // Update takes one off per frame and Draw waits for 0, so the movie already runs while its first
  // frames stay hidden.
  countdown = kStartFrames;
  stopped = 0;
  return 1;
}

void MovieViewer::Stop() {
  // Makes a second call, such as the destructor's after a normal end, return without the 100 ms
  // wait below, which blocks the calling thread.
  if (stopped) return;
  stopped = 1;
  if (VX_CMovieTexture* movie = Movie()) {
    movie->Stop();
    // The decoder and the sound stream settle on the stop before the close takes them down.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    movie->Close();
  }
}

void MovieViewer::Update() {
  VX_CMovieTexture* movie = Movie();
  if (!stopped && movie && movie->PollEnd()) Stop();
  if (countdown > 0) --countdown;
}

void MovieViewer::Draw() {
  VX_CMovieTexture* movie = Movie();
  if (stopped || countdown > 0 || !movie) return;
  GAME_DrawLetterboxedMovie(&movieList, movie, kMovieFlags, kMovieLayer);
}
