// A layout pack from the fuzzer: its images are named on fake texture lists, its
// animations added, its script attached; every entry is created and the scene layer runs
// and draws 12 frames on the null device, fewer once the objects fill the pool. The first
// frame runs every entry's opening commands; the later ones the per-frame updates
// (transforms, animation frames, waits ending, objects released) and the draws, which a
// longer run only repeats with other counts. All but 32 of the UI pool's records are held
// out of use, so a pack that fills the pool meets the full pool after 32 objects, not 512.
#include <cstddef>
#include <cstdint>

#include "engine/core/pac_archive.h"
#include "game/framework/game_work.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "tools/testing/null_ui.h"

namespace {

constexpr uint32_t kMaxRoots = 256;
constexpr uint32_t kFrames = 12;
// Live objects summed over the frames an input runs: many live objects, fewer frames.
constexpr uint32_t kObjectFrames = 12 * 48;
// Pool records left free: a script that fills the pool does so after this many objects.
constexpr uint32_t kFreeObjects = 32;

// The pack's images and animations, its script attached and every entry created; the
// scene layer then runs and draws kFrames frames.
void Run(const uint8_t* data, size_t size) {
  ks_testing::NullUi& ui = ks_testing::NullUi::Get();
  static const bool held = (ui.HoldPool(kFreeObjects), true);
  (void)held;
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  GAME_GetGameWork().SceneId = 0;
  VX_PacArchive pack(data, size), images, animations;
  if (pack.GetCount() < 3) return;
  images.Open(pack.GetData(0), pack.GetSize(0));
  animations.Open(pack.GetData(1), pack.GetSize(1));
  ui.RegisterImages(images);
  if (!GAME_AttachLayoutScript(animations, pack.GetData(2), pack.GetSize(2), 0)) return;
  const uint32_t entries = manager->GetScriptFile(0)->GetEntryCount();
  for (uint32_t i = 0; i < entries && i < kMaxRoots; ++i) manager->CreateObjectByID(i, 0, 0);
  ui.Frames(0, kFrames, kObjectFrames, [](uint32_t) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Run(data, size);
  ks_testing::NullUi::Get().Reset();
  return 0;
}
