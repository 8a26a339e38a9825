#include "game/modes/gallery_movie_viewer.h"

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/class_generator.h"
#include "engine/core/fatal_error.h"
#include "engine/core/name_buffer.h"
#include "engine/platform/movie_texture.h"
#include "engine/render/draw_commands.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"

namespace {

constexpr uint32_t kMovieListKind = 4;
constexpr uint32_t kMovieLayer = 55, kMovieFlags = 0x120000;
constexpr float kScreenWidth = 1280.0f, kScreenHeight = 768.0f;
// The screen's height over its width as a 32-bit float.
constexpr float kScreenShape = 0.6f;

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

VX_CMovieTexture* MovieViewer::Movie() const {
  return movieList != kNoList ? dynamic_cast<VX_CMovieTexture*>(VX_TextureListTable::Get()->Get(movieList)) : nullptr;
}

float MovieViewer::PictureTop(float w, float h) {
  const float r = (h / w) / kScreenShape;
  return (kScreenHeight - kScreenHeight * r) / 2.0f;
}

int MovieViewer::Start(int32_t cell) {
  if (cell < 0 || cell >= cellCount_ || cells_[cell].kind != kGalleryMovie) return 0;
  VX_CMovieTexture* movie = Movie();
  if (!movie) return 0;
  const GAME_CGameWork& work = GAME_GetGameWork();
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
  countdown = kStartFrames;
  stopped = 0;
  return 1;
}

void MovieViewer::Stop() {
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
  const auto* played = dynamic_cast<VXSTEAM_CMovieTexture*>(movie);
  const float w = played ? float(played->GetVideoWidth()) : float(movie->GetWidth());
  const float h = played ? float(played->GetVideoHeight()) : float(movie->GetHeight());
  const float tw = float(movie->GetWidth()), th = float(movie->GetHeight());
  if (w <= 0.0f || h <= 0.0f || tw <= 0.0f || th <= 0.0f) return;
  const float top = PictureTop(w, h), u = w / tw, v = -h / th;
  const VX_Vector2 corners[4] = {{0.0f, top}, {kScreenWidth, top}, {0.0f, kScreenHeight - top},
                                 {kScreenWidth, kScreenHeight - top}};
  const VX_Vector2 uvs[4] = {{0.0f, v}, {u, v}, {0.0f, 0.0f}, {u, 0.0f}};
  VX_Draw::SpriteEx(&movieList, 0, nullptr, 0, nullptr, 0.0f, 0xFFFFFFFFu, 0, 1, kMovieFlags, kMovieLayer, corners,
                    uvs, nullptr, nullptr, nullptr, 0, 0, 0, 0);
}
