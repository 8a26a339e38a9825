#include "game/framework/movie_letterbox.h"

#include "engine/platform/movie_texture.h"
#include "engine/render/draw_commands.h"

namespace {

constexpr float kScreenWidth = 1280.0f, kScreenHeight = 768.0f;
// The screen's height over its width as a 32-bit float.
constexpr float kScreenShape = 0.6f;

}  // namespace

float GAME_MovieLetterboxTop(float w, float h) {
  const float r = (h / w) / kScreenShape;
  return (kScreenHeight - kScreenHeight * r) / 2.0f;
}

void GAME_DrawLetterboxedMovie(const uint32_t* list, VX_CMovieTexture* movie, uint32_t flags, uint32_t layer) {
  // The decoded picture may be smaller than its texture, whose size is a power of two.
  const auto* played = dynamic_cast<VXSTEAM_CMovieTexture*>(movie);
  const float w = played ? float(played->GetVideoWidth()) : float(movie->GetWidth());
  const float h = played ? float(played->GetVideoHeight()) : float(movie->GetHeight());
  const float tw = float(movie->GetWidth()), th = float(movie->GetHeight());
  if (w <= 0.0f || h <= 0.0f || tw <= 0.0f || th <= 0.0f) return;
  const float top = GAME_MovieLetterboxTop(w, h), u = w / tw, v = -h / th;
  const VX_Vector2 corners[4] = {{0.0f, top}, {kScreenWidth, top}, {0.0f, kScreenHeight - top},
                                 {kScreenWidth, kScreenHeight - top}};
  const VX_Vector2 uvs[4] = {{0.0f, v}, {u, v}, {0.0f, 0.0f}, {u, 0.0f}};
  VX_Draw::SpriteEx(list, 0, nullptr, 0, nullptr, 0.0f, 0xFFFFFFFFu, 0, 1, flags, layer, corners, uvs, nullptr, nullptr,
                    nullptr, 0, 0, 0, 0);
}
