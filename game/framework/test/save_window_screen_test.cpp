// The start-up save questions in the real program on the sample data, drawn by the real
// renderer (the offscreen video driver's GL on llvmpipe) and answered through the devices
// a person uses. Without a save the game asks to create one; a scripted pad presses up
// and decide together (the cursor starts on "Cancel") and the save is written. A damaged
// save is asked about the same way; the keyboard answers "OK", and the new save keeps the
// damaged file aside as Save/kssave.dat.bad. Each window is read back on its fifth
// frame, the last before its keys count, and its letters and frame compared with the
// expected picture (KS_WRITE_EXPECTED=1 writes them). Without a working offscreen GL the
// tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/application.h"
#include "engine/render/device_renderer.h"
#include "game/framework/game_main.h"
#include "game/framework/save_block.h"
#include "game/framework/save_sequence.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/png_fixture.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "host/app/window.h"
#include "host/input/key_codes.h"
#include "host/input/scripted_input.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kSaveWindowMaxFrames = 3000;
// The window's region, centred on the screen.
constexpr uint32_t kSaveWindowLeft = 320, kSaveWindowTop = 224, kSaveWindowWidth = 640, kSaveWindowHeight = 320;

class SaveWindowScreenTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL context on the offscreen video driver: the save window is not checked";
    SampleTreeTest::SetUp();
    std::filesystem::remove(PathOf("Save/kssave.dat"));
  }

  // Boots with the pad script; runs until window 0 has asked the state's question for five
  // frames and reads its region back. The frames before the window opens are only built.
  void BootUntilAsked(const std::string& script, const char* state, PngPicture* region) {
    std::ofstream(PathOf("pad.txt")) << script;
    ::setenv("KS_UNPACED", "1", 1);
    ::setenv("KS_PAD_SCRIPT", PathOf("pad.txt").c_str(), 1);
    const int started = GAME_Startup(0);
    ::unsetenv("KS_PAD_SCRIPT");
    ::unsetenv("KS_UNPACED");
    ASSERT_EQ(started, 1);
    app = GAME_GetPlatformManager()->application;
    MsgWindow* window = GetMessageWindow(0);
    VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
    renderer->SetDrawOnDemand(1);
    RunUntil([&] { return window->open && std::strcmp(window->request.text2.text, state) == 0; });
    renderer->SetDrawOnDemand(0);
    RunUntil([&] {
      return window->open && std::strcmp(window->request.text2.text, state) == 0 &&
             window->frameCounter == MsgWindow::kFirstInputFrame - 1;
    });
    ASSERT_STREQ(window->request.text2.text, state);
    const std::string shot = PathOf("window.png");
    ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
    PngPicture picture;
    ASSERT_TRUE(ReadPng(shot, &picture));
    *region = CutPicture(picture, {kSaveWindowLeft, kSaveWindowTop, kSaveWindowWidth, kSaveWindowHeight});
  }
  template <typename Done>
  void RunUntil(Done done) {
    for (uint32_t frames = 0; frames < kSaveWindowMaxFrames && !done(); ++frames) Run(1);
    ASSERT_TRUE(done()) << "not reached in " << kSaveWindowMaxFrames << " frames";
  }
  void Run(uint32_t frames) {
    for (uint32_t i = 0; i < frames; ++i) {
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app->MainLoop(), 0);
    }
  }
  // A key of the keyboard held for one frame.
  void Key(uint8_t code, uint8_t also = 0) {
    host::script::SetKey(code, 1);
    if (also) host::script::SetKey(also, 1);
    Run(1);
    host::script::SetKey(code, 0);
    if (also) host::script::SetKey(also, 0);
    Run(1);
  }
  // The frame's back scrolls with the frame count: the letters, the frame's border and the
  // cursor bar, the lit pixels, are compared.
  void Compare(const PngPicture& region, const std::string& name) {
    EXPECT_GT(LitPixels(region), 500u) << "the text, the buttons and the frame";
    ExpectLitPixelsMatch(region, std::string(KS_TEST_SOURCE_DIR) + "/data/" + name);
  }
  std::string File(const char* relative) {
    std::ifstream in(PathOf(relative), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  VXWin_CApplication* app = nullptr;
};

TEST_F(SaveWindowScreenTest, AMissingSaveIsAskedForAndThePadCreatesIt) {
  ASSERT_TRUE(kit::WriteSampleData(root_));
  ASSERT_FALSE(std::filesystem::exists(PathOf("Save/kssave.dat"))) << "a rebuild writes no save over a deleted one";
  std::ostringstream script;
  script << "# up and decide together: \"OK\" is chosen and taken\n";
  for (uint32_t frame = 20; frame < 3000; frame += 20) script << frame << " up+a\n" << frame + 2 << " -\n";
  PngPicture region;
  BootUntilAsked(script.str(), "SVSQ_AskNewDataCreate", &region);
  RunUntil([] { return !CSaveSequence::GetInstance()->IsBusy(); });
  EXPECT_EQ(File("Save/kssave.dat").size(), kSaveBlockSize);
  GAME_Shutdown();
  Compare(region, "save_ask_create.png");
}

TEST_F(SaveWindowScreenTest, ADamagedSaveIsAskedAboutAndTheKeyboardReplacesItKeepingItAside) {
  kit::Bytes damaged = kit::WriteDefaultSave(0);
  damaged[kSaveMoney] ^= 0x5A;  // the checksum no longer holds
  {
    std::filesystem::create_directories(PathOf("Save"));
    std::ofstream(PathOf("Save/kssave.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
  }
  PngPicture region;
  BootUntilAsked("0 -\n", "SVSQ_AskNewDataCreate", &region);
  Run(2);
  Key(host::kKeyUp, host::kKeyEnter);  // "OK": a new save
  RunUntil([] { return !CSaveSequence::GetInstance()->IsBusy(); });
  EXPECT_EQ(File("Save/kssave.dat.bad"), std::string(damaged.begin(), damaged.end()));
  EXPECT_EQ(File("Save/kssave.dat").size(), kSaveBlockSize);
  GAME_Shutdown();
  Compare(region, "save_ask_create.png");
}

}  // namespace
