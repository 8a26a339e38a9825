// Graphic groups read through the file reader thread from a temporary data folder: the
// archives of the save's language, the language image winning over the common one, the
// fallback image, the shared backdrop slots, the resident buffers, the localisation pack
// riding on "gr_johchu", and the fatal reports of a missing resident file and of too many
// images.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/test/front_end_fixture.h"
#include "engine/core/engine_controllers.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/task_list.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "host/app/dialog.h"
#include "tools/kit/pac.h"

namespace {

// Runs graphic groups through real file loading. A test writes archives under a temporary folder;
// Load then starts a group, runs the task list until the reader thread has delivered it, and calls
// Setup, which registers the images that Find looks up. Paths are relative, so SetUp enters the
// folder before anything is read and TearDown leaves it before deleting it. The request queue,
// file slots and groups are shared by the process, while fatal reports are caught by a message box
// hook and kept in fatals.
class ResidentPackTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "ks_groups_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // mkdtemp replaces the X letters in place, so the folder's real name is known only after the
    // call.
    root_ = pattern;
    ASSERT_NE(::getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(::chdir(root_.c_str()), 0);
    queue->Create(VX_FileRequestQueue::kRecordCount);
    ASSERT_EQ(controllerFactory.Init(VXWin_CFileReader_Thread::Get(), VX_CFileController::kHandleCount), 1);
    tasks.AddTask(&controllerFactory, VX_CFileController::kPriority);
    Language(1);
    // A fatal report is recorded and the code goes on, so one Load can leave several texts here.
    host::SetMessageBoxHook([this](const char* text, const char* caption) {
      if (std::string(caption) == "Error") fatals.push_back(text);
    });
  }
  void TearDown() override {
    // The tasks go first, so nothing works on requests while the queue is reset and the scene
    // slots are freed.
    tasks.DeleteAll();
    queue->Reset();
    GAME_GetFileSlotTable()->FreeSceneSlots();
    ASSERT_EQ(::chdir(previous_), 0);
    std::filesystem::remove_all(root_);
    FrontEndTest::TearDown();
  }

  static void Language(uint32_t index) { CSaveDataManager::GetInstance()->Live().SetU32(kSaveLanguage, index); }
  void Write(const std::string& relative, const kit::Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(relative).parent_path());
    std::ofstream(relative, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // With name gr_mainmenu and code eng the file is data/gr/gr_mainmenu_eng.pac. Writing the same
  // pair again replaces the archive, which is how a test changes a group's images.
  void Group(const std::string& name, const std::string& code, const kit::NamedHips& hips, const kit::NamedDds& dds = {}) {
    Write("data/gr/" + name + "_" + code + ".pac", kit::WriteGroupArchive(hips, dds));
  }
  // Load, frames until ready, Setup.
  void Load(CResidentPack* group) {
    group->Load();
    // The limit turns a load that never finishes into a failed assertion instead of a hang. That
    // assertion returns from Load alone, so Setup is skipped and the test goes on.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!group->IsReady() && std::chrono::steady_clock::now() < limit) {
      // File requests advance when the task list runs, and the yield gives the reader thread time
      // in between.
      tasks.Run();
      std::this_thread::yield();
    }
    ASSERT_EQ(group->IsReady(), 1);
    group->Setup();
  }
  static uint32_t Find(const CResidentPack* group, const char* image, uint32_t* found) {
    // Starts as no handle, but a lookup that misses may still return the fallback image's; found
    // tells a real hit from that.
    uint32_t handle = kNoTextureHandle;
    FindResidentTexture(group, &handle, image, found);
    return handle;
  }

  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  VX_CFileCtrlFactory controllerFactory;
  VX_TaskList tasks;
  std::vector<std::string> fatals;
  std::string root_;
  char previous_[4096] = {};
};

TEST_F(ResidentPackTest, AGroupReadsItsLanguageArchiveAndTheLanguageImageWins) {
  // The two images differ in width, 8 against 16, so the width of the texture found tells which
  // archive it came from.
  const kit::HipImage red = kit::FramedImage(8, 8, 0xFFFF0000), blue = kit::FramedImage(16, 16, 0xFF0000FF);
  Group("gr_johchu", "cmn", {{"training_carsol3.hip", red}});
  Group("gr_johchu", "eng", {});
  Group("gr_mainmenu", "cmn", {{"both.hip", red}, {"common.hip", red}}, {{"row.dds", kit::DdsImage{8, 8, 0, {kit::Bytes(256, 0x80)}}}});
  Group("gr_mainmenu", "eng", {{"both.hip", blue}});
  Write("data/localize/eng.pac", kit::WriteLocalizePack({{"HELLO", u"Hello"}}));

  CResidentPack* menu = GetResidentGroup("gr_mainmenu");
  CResidentPack* johchu = GetResidentGroup_Johchu();
  uint32_t found = 9;
  EXPECT_EQ(Find(menu, "both.hip", &found), kNoTextureHandle) << "nothing is ready: no handle";
  EXPECT_EQ(found, 0u);
  // The resident group comes first because it holds the fallback image; before it is set up, a
  // miss gives no handle at all.
  Load(johchu);
  EXPECT_EQ(GetLocalizeText()->GetCount(), 1) << "the localisation pack rides on the resident group";
  EXPECT_NE(GetLocalizeText()->Find("HELLO"), nullptr);
  const uint32_t fallback = Find(nullptr, "training_carsol3.hip", &found);
  EXPECT_EQ(found, 1u);

  menu->Load();
  EXPECT_EQ(Find(menu, "both.hip", &found), fallback) << "between Load and Setup: the fallback";
  EXPECT_EQ(found, 0u);
  menu->Reset();
  Load(menu);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetSize(256), std::filesystem::file_size("data/gr/gr_mainmenu_cmn.pac"));
  EXPECT_EQ(GAME_GetFileSlotTable()->GetSize(257), std::filesystem::file_size("data/gr/gr_mainmenu_eng.pac"));
  EXPECT_EQ(menu->language, 1);
  // Of the three common images, both.hip gives way to the language's, leaving common.hip and
  // row.dds.
  EXPECT_EQ(menu->textureCount[CResidentPack::kCommon], 2) << "the common \"both.hip\" is never registered";
  const uint32_t both = Find(menu, "both.hip", &found);
  EXPECT_EQ(found, 1u);
  EXPECT_EQ(GetTextureFromHandle(both, 0)->GetWidth(), 16u) << "the language's image";
  Find(menu, "row.dds", &found);
  EXPECT_EQ(found, 1u) << "DDS images register from the second sub-archive";
  EXPECT_EQ(Find(menu, "absent.hip", &found), fallback);
  EXPECT_EQ(found, 0u);
  int32_t hit = 1;
  // Unlike FindResidentTexture, this lookup answers a miss with another image of the group, not
  // the fallback, so a caller must look at hit before using the handle.
  EXPECT_EQ(menu->FindTexture(CResidentPack::kCommon, "aaa.hip", &hit), menu->textureHandles[CResidentPack::kCommon][0])
      << "a name sorting first answers the first image";
  EXPECT_EQ(hit, 0);
  EXPECT_TRUE(fatals.empty());
}

// Lookups by name are remembered between frames; a group set up again with other images
// must answer those, not the remembered ones.
TEST_F(ResidentPackTest, AGroupSetUpAgainAnswersItsNewImages) {
  Group("gr_johchu", "cmn", {{"training_carsol3.hip", kit::FramedImage(8, 8, 0xFFFF0000)}});
  Group("gr_johchu", "eng", {});
  Write("data/localize/eng.pac", kit::WriteLocalizePack({{"HELLO", u"Hello"}}));
  Group("gr_mainmenu", "cmn", {{"row.hip", kit::FramedImage(8, 8, 0xFF00FF00)}});
  Group("gr_mainmenu", "eng", {});
  Load(GetResidentGroup_Johchu());
  CResidentPack* menu = GetResidentGroup("gr_mainmenu");
  Load(menu);
  uint32_t found = 0;
  // The second pass repeats the lookup so that a remembered answer is used as well.
  for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(GetTextureFromHandle(Find(menu, "row.hip", &found), 0)->GetWidth(), 8u);

  menu->Reset();
  // The new other.hip sorts before row.hip and moves it from index 0 to 1. A remembered index
  // would give an image 8 wide, where the new row.hip is 32.
  Group("gr_mainmenu", "cmn", {{"other.hip", kit::FramedImage(8, 8, 0xFF00FF00)}, {"row.hip", kit::FramedImage(32, 32, 0xFF00FF00)}});
  Load(menu);
  EXPECT_EQ(GetTextureFromHandle(Find(menu, "row.hip", &found), 0)->GetWidth(), 32u);
  EXPECT_EQ(found, 1u);
  EXPECT_TRUE(fatals.empty());
}

TEST_F(ResidentPackTest, BackdropsShareTheirSlotsAndTheResidentBuffersAreKept) {
  Group("gr_network_bg", "cmn", {{"network.hip", kit::FramedImage(8, 8, 0xFF00FF00)}});
  Group("gr_network_bg", "eng", {});
  Group("gr_tutorial_bg", "cmn", {{"tutorial.hip", kit::FramedImage(8, 8, 0xFF00FFFF)}, {"more.hip", kit::FramedImage(4, 4, 0xFF000000)}});
  Group("gr_tutorial_bg", "eng", {});
  Load(GetResidentGroup("gr_network_bg"));
  Load(GetResidentGroup("gr_tutorial_bg"));
  // Slot 281 now holds the second backdrop's archive: loading it took over the slot the first had
  // used.
  EXPECT_EQ(GAME_GetFileSlotTable()->GetSize(281), std::filesystem::file_size("data/gr/gr_tutorial_bg_cmn.pac"));

  Group("gr_johchu", "cmn", {{"training_carsol3.hip", kit::FramedImage(8, 8, 0xFFFF0000)}});
  Group("gr_johchu", "eng", {});
  Write("data/localize/eng.pac", kit::WriteLocalizePack({{"HELLO", u"Hello"}}));
  CResidentPack* johchu = GetResidentGroup_Johchu();
  Load(johchu);
  const uint8_t* common = johchu->commonData;
  // The size is the buffer's capacity, not the small archive's length.
  EXPECT_EQ(johchu->commonSize, CResidentPack::kCommonBufferBytes);
  johchu->Reset();
  Load(johchu);
  EXPECT_EQ(johchu->commonData, common) << "a reload reuses the buffers";
  EXPECT_TRUE(fatals.empty());
}

// The assertions name the front end's base unit and a line of their own: 3746 for the
// common archive, 3750 for the language one, 3992 for a 531st image.
TEST_F(ResidentPackTest, AMissingOrOversizedResidentFileAndTooManyImagesAreFatal) {
  Write("data/localize/eng.pac", kit::WriteLocalizePack({}));
  // A file of exactly the buffer's size is already too big; it has to be smaller to load. Both
  // reports come from Load itself, before a frame runs.
  Write("data/gr/gr_johchu_eng.pac", kit::Bytes(CResidentPack::kLanguageBufferBytes, 0));
  GetResidentGroup_Johchu()->Load();
  ASSERT_EQ(fatals.size(), 2u) << "the common archive is missing, the language one fills its buffer";
  EXPECT_NE(fatals[0].find(" file - Scene/Consumer/cons_Base\n line - 3746\nJohchu file size over"), std::string::npos)
      << fatals[0];
  EXPECT_NE(fatals[1].find(" file - Scene/Consumer/cons_Base\n line - 3750\nJohchu file size over"), std::string::npos)
      << fatals[1];

  fatals.clear();
  kit::NamedHips many;
  // The loop includes its upper bound, so it makes one image more than the limit: with room for
  // 530, image0 to image530 are 531.
  for (int i = 0; i <= CResidentPack::kMaxTextures; ++i) many.push_back({"image" + std::to_string(i) + ".hip", kit::FramedImage(2, 2, 0xFFFFFFFF)});
  Group("gr_gallery", "cmn", many);
  Group("gr_gallery", "eng", {});
  CResidentPack* gallery = GetResidentGroup("gr_gallery");
  Load(gallery);
  ASSERT_EQ(fatals.size(), 1u);
  EXPECT_NE(fatals[0].find(" file - Scene/Consumer/cons_Base\n line - 3992\nTexture Oh Su Gi"), std::string::npos)
      << fatals[0];
  // The image over the limit is reported and left out, so the count stays at the maximum.
  EXPECT_EQ(gallery->textureCount[CResidentPack::kCommon], CResidentPack::kMaxTextures);
}

}  // namespace
