// The adventure scene's backgrounds and its hand-over wait, with its packs read through the
// file reader thread from a temporary data folder and drawn by the whole renderer on the
// off-screen device: background A pairs i go to slots 221 + i (model) and 225 + i
// (textures), a name B without its A loads nothing, each background becomes a stage of
// id 7 + i of which only the first is shown, the story's variant picks the shown one, and
// the first stands behind the story where the adventure camera looks. A pending request
// waits while the story options are open.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Scene/Battle/bg_manager.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/asset/camera.h"
#include "engine/core/engine_controllers.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/render/model_drawing.h"
#include "engine/render/test/command_fixture.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/game_work.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/scene_adv.h"
#include "game/modes/story/story_option_menu.h"
#include "game/stage/bg_base.h"
#include "game/stage/test/stage_harness.h"
#include "tools/kit/pac.h"
#include "tools/kit/stage_pack.h"

namespace {

constexpr uint32_t kReadPhase = 6, kBuildPhase = 7, kFramePhase = 8, kLeavePhase = 9;

class AdvSceneTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    VX_InstallModelDrawing(r);
    GAMESTEAM_CClassGeneratorFactory generators;
    GAME_SetClassGenerator(generators.Create());
    CreateStageTables();
    GAME_GetGameWork().Display.LightBloom = 1;  // the model alone
    r->SetClearColor(0xFF000000);
    // The camera as the program's start-up sets it.
    VX_CCamera* camera = VX_CameraList::Get()->Get(0);
    camera->fov = 0.7853982f;
    camera->farZ = 50000.0f;
    camera->eye = camera->eye2 = {0, 100, -320};
    camera->target = camera->target2 = {0, 100, 0};
    camera->up = camera->up2 = {0, 1, 0};
    camera->aspect = 1280.0f / 768.0f;
    std::string pattern = (std::filesystem::temp_directory_path() / "ks_adv_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ASSERT_NE(::getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(::chdir(root_.c_str()), 0);
    queue->Create(VX_FileRequestQueue::kRecordCount);
    ASSERT_EQ(controllerFactory.Init(VXWin_CFileReader_Thread::Get(), VX_CFileController::kHandleCount), 1);
    tasks.AddTask(&controllerFactory, VX_CFileController::kPriority);
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    story->fadeFrames = 0;
    Adv_CAvatarInfo::GetInstance()->Reset();
  }
  void TearDown() override {
    scene.reset();
    story->Close();
    CMenuItemManager::CloseAll();
    GetUIExclusiveNameStack()->depth = 0;
    tasks.DeleteAll();
    queue->Reset();
    GAME_GetFileSlotTable()->FreeSceneSlots();
    ASSERT_EQ(::chdir(previous_), 0);
    std::filesystem::remove_all(root_);
    ClearStageTables();
    GAME_SetClassGenerator(nullptr);
    GAME_GetGameWork().Display.LightBloom = 0;
    CommandFixture::TearDown();
  }

  static void Write(const std::string& relative, const kit::Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(relative).parent_path());
    std::ofstream out(relative, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // The scene queued, its reads done and built.
  void BuildScene() {
    scene = std::make_unique<SCENE_CAdv>();
    scene->phase = 2;
    scene->RequestLoads();
    scene->phase = kReadPhase;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (scene->phase == kReadPhase && std::chrono::steady_clock::now() < limit) {
      tasks.Run();
      scene->WaitLoads();
      std::this_thread::yield();
    }
    ASSERT_EQ(scene->phase, kBuildPhase) << "the reads did not finish";
    scene->Build();
    ASSERT_EQ(scene->phase, kFramePhase);
  }
  static BG_CBase* Stage(uint32_t id) { return BATTLE_CBGManager::GetInstance()->FindStage(id); }
  static uint32_t StageCount() {
    uint32_t n = 0;
    BATTLE_CBGManager* stages = BATTLE_CBGManager::GetInstance();
    for (VX_TaskNode* t = stages->First(); t; t = stages->Next(t)) ++n;
    return n;
  }

  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  VX_CFileCtrlFactory controllerFactory;
  VX_TaskList tasks;
  std::unique_ptr<SCENE_CAdv> scene;
  GAME_CAdvModeInfo* story = nullptr;
  std::string root_;
  char previous_[4096] = {};
};

TEST_F(AdvSceneTest, BackgroundsLoadInPairsAndTheStorysVariantShowsOne) {
  const kit::Bytes model = kit::WriteStageModelPack(kit::SampleStage());
  const kit::Bytes textures = kit::WriteStageTexturePack(kit::SampleStageImages());
  Write("data/story/bg/room.pac", kit::WriteCompressedPac(model));
  Write("data/story/bg/room_img.pac", textures);
  Write("data/story/bg/hall.pac", model);
  Write("data/story/bg/hall_img.pac", kit::WriteCompressedPac(textures));
  Write("data/story/bg/lone_img.pac", textures);
  AdvPackNames& names = story->packNames;
  names.backgroundA[0].Assign("room.pac");
  names.backgroundB[0].Assign("room_img.pac");
  names.backgroundB[1].Assign("lone_img.pac");  // no name A: not loaded
  names.backgroundA[2].Assign("hall.pac");
  names.backgroundB[2].Assign("hall_img.pac");
  ASSERT_NO_FATAL_FAILURE(BuildScene());

  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  EXPECT_EQ(slots->GetSize(221), model.size()) << "background 0's model, unpacked";
  EXPECT_EQ(slots->GetSize(225), textures.size());
  EXPECT_EQ(slots->GetSize(222), 0u);
  EXPECT_EQ(slots->GetSize(226), 0u) << "a name B is read only with its name A";
  EXPECT_EQ(slots->GetSize(223), model.size());
  EXPECT_EQ(slots->GetSize(227), textures.size()) << "background 2's textures, unpacked";
  EXPECT_EQ(slots->GetSize(224), 0u);

  BATTLE_CBGManager* stages = BATTLE_CBGManager::GetInstance();
  EXPECT_EQ(StageCount(), 2u);
  ASSERT_NE(Stage(7), nullptr);
  ASSERT_NE(Stage(9), nullptr);
  EXPECT_EQ(Stage(8), nullptr);
  EXPECT_EQ(Stage(7)->active, 1u);
  EXPECT_EQ(Stage(9)->active, 0u) << "only the first is shown";
  EXPECT_EQ(Stage(7)->animateWhileBusy, 1u);
  EXPECT_EQ(Stage(9)->animateWhileBusy, 1u);
  EXPECT_EQ(stages->currentVariant, 7u);

  story->bgVariant = 2;
  story->Update();
  EXPECT_EQ(stages->currentVariant, 9u);
  EXPECT_EQ(Stage(9)->active, 1u);
  EXPECT_EQ(Stage(7)->active, 0u);
  story->bgVariant = 1;
  story->Update();
  EXPECT_EQ(Stage(7)->active + Stage(9)->active, 0u) << "a variant without a background shows none";
  story->bgVariant = 0x7FFFFFFF;
  story->Update();
  EXPECT_EQ(Stage(7)->active + Stage(9)->active, 0u);

  // Background 0 through the renderer: the wall's blue above the horizon, the floor's brown
  // below it (above the message window), where the adventure camera looks.
  story->bgVariant = 0;
  story->Update();
  story->Draw();
  Frame();
  const uint32_t floor = Pixel(640, 460), wall = Pixel(640, 150);
  const int fr = floor >> 16 & 0xFF, fg = floor >> 8 & 0xFF, fb = floor & 0xFF;
  const int wr = wall >> 16 & 0xFF, wg = wall >> 8 & 0xFF, wb = wall & 0xFF;
  EXPECT_TRUE(fr > fg && fg > fb && fr >= 0x40) << std::hex << floor;
  EXPECT_TRUE(wb > wg && wg > wr && wb >= 0x40) << std::hex << wall;

  // The scene's end takes the stages before it frees the packs they read.
  scene.reset();
  EXPECT_EQ(StageCount(), 0u);
  EXPECT_EQ(slots->GetSize(221), 0u);
}

TEST_F(AdvSceneTest, WithoutBackgroundsNoStageIsMade) {
  ASSERT_NO_FATAL_FAILURE(BuildScene());
  EXPECT_EQ(StageCount(), 0u);
  for (uint32_t slot = 221; slot <= 228; ++slot) EXPECT_EQ(GAME_GetFileSlotTable()->GetSize(slot), 0u) << slot;
}

TEST_F(AdvSceneTest, ARequestWaitsWhileTheStoryOptionsAreOpen) {
  ASSERT_NO_FATAL_FAILURE(BuildScene());
  story->sceneRequest = GAME_CAdvModeInfo::kRequestNextScene;
  OpenStoryOptionMenu(1);
  for (int frame = 0; frame < 5; ++frame) scene->Frame();
  EXPECT_EQ(scene->phase, kFramePhase) << "the request waited";
  OpenStoryOptionMenu(0);
  CMenuItemManager::CloseAll();  // past the window's closing frames
  ASSERT_EQ(IsStoryOptionOpen(), 0);
  scene->Frame();
  EXPECT_EQ(scene->phase, kLeavePhase) << "with fadeFrames 0 the scene leaves in the request's frame";
}

}  // namespace
