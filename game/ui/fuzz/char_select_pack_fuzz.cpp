// A "charselect.pac" from the fuzzer, built as the character select builds it: the bytes go
// into the screen's file slot and are unpacked there, the scene's build step registers the
// pack's images, attaches its animations and script, loads its portrait map and sets the
// controller up, and the screen's objects then run with the character select's command set
// for a few frames, followed by every entry of the script on its own, on the null device.
// All but 32 of the UI pool's records are held out of use.
#include "game/framework/game_work.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/fuzz/ui_pack_fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ui_pack_fuzz;
  SetUpOnce();
  if (StorePack(SCENE_CCharSelect::kLayoutSlot, data, size)) {
    GAME_GetGameWork().SceneId = SCENE_CCharSelect::kSceneNumber;
    SCENE_CCharSelect scene;
    scene.languageRequest = -1;
    scene.Build();
    ks_testing::NullUi::Get().Frames(0, kFrames, kObjectFrames, [](uint32_t) {});
    RunEveryEntry();
  }
  TearDown(SCENE_CCharSelect::kLayoutSlot);
  return 0;
}
