#include "Scene/Battle/battle_shots.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/fatal_error.h"
#include "engine/render/device_renderer.h"
#include "host/app/window.h"

BATTLE_CShots* BATTLE_CShots::GetInstance() {
  static BATTLE_CShots shots;
  return &shots;
}

void BATTLE_CShots::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  const char* list = std::getenv(kEnvironment);
  std::string_view rest = list ? list : "";
  while (!rest.empty() && shots_.size() < kMaxShots) {
    const size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    const size_t colon = item.find(':');
    char* end = nullptr;
    const std::string frame(item.substr(0, colon));
    const unsigned long number = std::strtoul(frame.c_str(), &end, 10);
    unsigned long after = 0;
    if (end != frame.c_str() && *end == '+' && end[1] >= '0' && end[1] <= '9') after = std::strtoul(end + 1, &end, 10);
    if (colon == std::string_view::npos || frame.empty() || *end != 0 || colon + 1 == item.size()) {
      VX_LogError("%s: \"%.*s\" is not <frame>[+<n>]:<file>", kEnvironment, int(item.size()), item.data());
      continue;
    }
    shots_.push_back({uint32_t(number), std::string(item.substr(colon + 1)), false, uint32_t(after), 0});
  }
}

void BATTLE_CShots::Shown(uint32_t frame) {
  bool taken = false, left = false;
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  for (Shot& shot : shots_) {
    // Frames drawn only on demand: the frames just before a picture are drawn too, as a
    // picture may show what they left in the off-screen targets.
    if (renderer && !shot.taken && frame <= shot.frame && frame + kDrawnBefore >= shot.frame)
      renderer->KeepFrameDrawn();
    if (!shot.taken && shot.frame == frame && shot.seen++ == shot.after) {
      shot.taken = taken = true;
      if (renderer) renderer->SaveNextFrame(shot.path.c_str());
    }
    left = left || !shot.taken;
  }
  // The run has shown what it was for: it ends after this frame, as the frame limit ends it.
  if (taken && !left) host::QuitAfterIdlePasses(1);
}
