#include "game/ui/screen_shots.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/fatal_error.h"
#include "engine/render/device_renderer.h"
#include "host/app/window.h"

GAME_CScreenShots* GAME_CScreenShots::GetInstance() {
  static GAME_CScreenShots shots;
  return &shots;
}

void GAME_CScreenShots::Prepare() {
  prepared_ = true;
  const char* list = std::getenv(kEnvironment);
  std::string_view rest = list ? list : "";
  while (!rest.empty() && shots_.size() < kMaxShots) {
    const size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    const size_t first = item.find(':');
    const size_t second = first == std::string_view::npos ? first : item.find(':', first + 1);
    const std::string frame(second == std::string_view::npos ? "" : item.substr(first + 1, second - first - 1));
    char* end = nullptr;
    const unsigned long number = std::strtoul(frame.c_str(), &end, 10);
    if (frame.empty() || *end != 0 || first == 0 || second + 1 >= item.size()) {
      VX_LogError("%s: \"%.*s\" is not <scene>:<frame>:<file>", kEnvironment, int(item.size()), item.data());
      continue;
    }
    shots_.push_back({std::string(item.substr(0, first)), uint32_t(number), std::string(item.substr(second + 1)), false});
  }
}

void GAME_CScreenShots::Shown(const std::string& scene, uint32_t frame) {
  if (!prepared_) Prepare();
  if (shots_.empty()) return;
  bool taken = false, left = false;
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  for (Shot& shot : shots_) {
    // Frames drawn only on demand: the frames just before a picture are drawn too, as a
    // picture may show what they left in the off-screen targets.
    if (renderer && !shot.taken && shot.scene == scene && frame <= shot.frame && frame + kDrawnBefore >= shot.frame)
      renderer->KeepFrameDrawn();
    // One picture a showing: a scene and frame listed twice are taken at its first and
    // second showing (a screen met again later in a run).
    if (!taken && !shot.taken && shot.frame == frame && shot.scene == scene) {
      shot.taken = taken = true;
      if (renderer) renderer->SaveNextFrame(shot.path.c_str());
    }
    left = left || !shot.taken;
  }
  if (taken && !left) host::QuitAfterIdlePasses(1);
}
