// The gallery's image and movie viewers over a hand-made cell table, their packs read by the
// file reader thread from a temporary data folder onto the null device: the cached item
// reopened without a read, page turns by hand and by the frame interval, the pan and zoom
// limits, switching items without closing, cancel, packs that cannot be shown, and the
// movie's start, end and letterbox.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/engine_controllers.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_device.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_stream.h"
#include "engine/render/test/command_fixture.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/framework/sound_startup.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/modes/gallery_scene.h"
#include "game/modes/gallery_image_viewer.h"
#include "game/modes/gallery_movie_viewer.h"
#include "game/modes/gallery_scene_sound.h"
#include "game/modes/gallery_visual_task.h"
#include "tools/kit/gallery_packs.h"
#include "tools/kit/movie.h"
#include "tools/kit/pac.h"
#include "tools/kit/sound_pack.h"

namespace {

// Cells as the content tables give them: name, kind, start x and y, scale, price, level,
// frame interval. "ex_spcg33" is the special illustration whose three pages turn every 7
// frames at scale 1.25.
const GalleryContentRecord kCells[] = {
    {"one_page", kGalleryArcadeImage, 0.0f, 0.0f, 1.0f, 0, 0, 0},
    {"two_pages", kGallerySaleImage, 0.0f, 0.0f, 2.0f, 500, 10, 0},
    {"ex_spcg33", kGallerySpecialImage, 0.0f, 0.0f, 1.25f, 1000, 14, 7},
    {"far_start", kGalleryStoryImage, 900.0f, -500.0f, 1.0f, 0, 0, 0},
    {"missing", kGalleryArcadeImage, 0.0f, 0.0f, 1.0f, 0, 0, 0},
    {"eleven_pages", kGalleryArtwork, 0.0f, 0.0f, 1.0f, 0, 0, 0},
    {"broken", kGalleryExtraImage, 0.0f, 0.0f, 1.0f, 0, 0, 0},
    {"ksopening175", kGalleryMovie, 0.0f, 0.0f, 0.0f, 0, 0, 0},
    {"nomovie", kGalleryMovie, 0.0f, 0.0f, 0.0f, 0, 0, 0},
};
// The viewers get the table and this count and name items by index, so a cell number in these
// tests is a row of kCells.
constexpr int32_t kCellCount = int32_t(std::size(kCells));
// These values are positions in kCells and must keep its order: "eleven_pages" is row 5, so
// kElevenPages is 5. A row added in the middle needs its name at the same place here.
enum : int32_t { kOnePage, kTwoPages, kAnimated, kFarStart, kMissing, kElevenPages, kBroken, kMovie, kNoMovie };
// Frames of a fade out by 30 % a frame from 1 to below 0.01.
constexpr int kFadeOutFrames = 13;

// Runs an ImageViewer against real files. The process works inside a temporary folder while a test
// runs, because the data paths are relative. Nothing advances by itself on the viewer's side: a
// test steps the file tasks through tasks.Run() and the viewer through Update().
class GalleryViewersTest : public CommandFixture {
 protected:
  void SetUp() override {
    Start(host::gfx::DeviceBackend::Null);
    GAME_SetClassGenerator(&generator_);
    // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer. Afterwards
    // the same string holds the real folder name, which root_ keeps for the removal.
    std::string pattern = (std::filesystem::temp_directory_path() / "ks_gallery_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Taken before the chdir, since TearDown has no other way back to the starting folder.
    ASSERT_NE(::getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(::chdir(root_.c_str()), 0);
    queue->Create(VX_FileRequestQueue::kRecordCount);
    queue->ClearError();
    ASSERT_EQ(controllerFactory.Init(VXWin_CFileReader_Thread::Get(), VX_CFileController::kHandleCount), 1);
    tasks.AddTask(&controllerFactory, VX_CFileController::kPriority);
    // The second argument is the number of pages, as the names and the page count checks show. The
    // "missing" cell gets no file on purpose, and "broken" gets a well-formed compressed wrapper
    // around 64 equal bytes that hold no image pack.
    Write("data/gallery/one_page.pac", kit::WriteGalleryImagePack(0, 1, 64, 32));
    Write("data/gallery/two_pages.pac", kit::WriteGalleryImagePack(1, 2, 64, 32));
    Write("data/gallery/ex_spcg33.pac", kit::WriteGalleryImagePack(2, 3, 64, 32));
    Write("data/gallery/far_start.pac", kit::WriteGalleryImagePack(3, 1, 64, 32));
    Write("data/gallery/eleven_pages.pac", kit::WriteGalleryImagePack(5, 11, 16, 16));
    Write("data/gallery/broken.pac", kit::WriteCompressedPac(kit::Bytes(64, 0x5A)));
    viewer = std::make_unique<ImageViewer>(kCells, kCellCount);
    ASSERT_EQ(viewer->Init(), 1);
  }
  void TearDown() override {
    // The viewer goes first, while the file queue, the tasks and the slot table it works with are
    // still in place.
    viewer.reset();
    tasks.DeleteAll();
    // The queue is one shared object for the process, so a request or error left in it would reach
    // the next test.
    queue->Reset();
    queue->ClearError();
    GAME_GetFileSlotTable()->FreeSceneSlots();
    // Leaving the folder comes before deleting it. With the working folder gone, getcwd in the
    // next SetUp would fail.
    ASSERT_EQ(::chdir(previous_), 0);
    std::filesystem::remove_all(root_);
    // The registered generator is a member of this fixture, so the global pointer has to be
    // cleared before the fixture is destroyed.
    GAME_SetClassGenerator(nullptr);
    CommandFixture::TearDown();
  }
  // Paths are relative, so this works in the test folder only after SetUp's chdir. The stream is a
  // temporary that closes at the end of the statement, so the file is complete on return.
  static void Write(const std::string& relative, const kit::Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(relative).parent_path());
    std::ofstream(relative, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // Frames (the reader's step, then the viewer's) until the viewer leaves its loading state.
  void UntilLoaded() {
    // The limit is wall time and not a frame count, because the read happens on another thread
    // whose pace has nothing to do with how fast this loop spins.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (viewer->state == ImageViewer::kLoading && std::chrono::steady_clock::now() < limit) {
      tasks.Run();
      viewer->Update();
      std::this_thread::yield();
    }
    // A failed ASSERT leaves this helper but not its caller, which is why OpenShown checks the
    // state again for itself.
    ASSERT_NE(viewer->state, ImageViewer::kLoading) << "the pack was not read";
  }
  // Serves a cached item as well as one that must be read: if Open shows it at once, the wait ends
  // without a single frame.
  void OpenShown(int32_t cell) {
    viewer->Open(cell);
    UntilLoaded();
    ASSERT_EQ(viewer->state, ImageViewer::kShowing) << kCells[cell].name;
    ASSERT_EQ(viewer->cache.cell, cell);
  }
  // Steps the viewer without the file tasks, so it suits an item that is already loaded. Keys
  // reach the viewer before the frame's update and only while it is showing; during a fade or a
  // page change they are dropped.
  void Frames(int n, const ImageViewerKeys& keys = {}) {
    for (int i = 0; i < n; ++i) {
      if (viewer->Showing()) viewer->Input(keys);
      viewer->Update();
    }
  }
  void Press(ImageViewerKeys keys) { Frames(1, keys); }

  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  VX_CFileCtrlFactory controllerFactory;
  // Declared after controllerFactory, which it points to, so the list is destroyed before the
  // factory.
  VX_TaskList tasks;
  GAMESTEAM_CClassGenerator generator_;
  std::unique_ptr<ImageViewer> viewer;
  std::string root_;
  char previous_[4096] = {};
};

ImageViewerKeys Decide() {
  ImageViewerKeys keys;
  keys.decide = true;
  return keys;
}

TEST_F(GalleryViewersTest, TheCachedItemReopensWithoutARead) {
  OpenShown(kTwoPages);
  EXPECT_EQ(viewer->cache.pageCount, 2);
  Frames(40);  // faded in
  ImageViewerKeys cancel;
  cancel.cancel = true;
  Press(cancel);
  EXPECT_EQ(viewer->state, ImageViewer::kClosing);
  // The fade needs 13 frames, as 0.7^12 is about 0.0138 and 0.7^13 about 0.0097. One more leaves
  // room for the state change.
  Frames(kFadeOutFrames + 1);
  ASSERT_EQ(viewer->state, ImageViewer::kClosed);
  EXPECT_EQ(viewer->GetShown(), 0u);
  // Gone from the disc: only the cache can show it.
  std::filesystem::remove("data/gallery/two_pages.pac");
  viewer->Open(kTwoPages);
  EXPECT_EQ(viewer->state, ImageViewer::kShowing) << "shown at once";
  EXPECT_EQ(viewer->fileRequest, ImageViewer::kNoRequest);
  EXPECT_EQ(viewer->loading, 0);
  EXPECT_EQ(viewer->cache.pageCount, 2);
}

TEST_F(GalleryViewersTest, DecideCrossFadesBetweenTwoPagesAndLeavesOnePageAsItIs) {
  OpenShown(kTwoPages);
  Frames(40);  // faded in
  ASSERT_EQ(viewer->alpha, 1.0f);
  // Two pages wrap: from page 0 the presses ask for 1, then 0, then 1 again. The request is
  // recorded at once, while the page itself changes at the end of the fade.
  for (int32_t expected : {1, 0, 1}) {
    Press(Decide());
    ASSERT_EQ(viewer->state, ImageViewer::kChangingPage);
    EXPECT_EQ(viewer->requestedPage, expected);
    // The press already ran one frame, so these 11 make 12 and the fade stands at about 0.0138,
    // still above 0.01. The single frame below is the thirteenth and brings the new page in at
    // full alpha.
    Frames(kFadeOutFrames - 2);
    EXPECT_EQ(viewer->state, ImageViewer::kChangingPage) << "still fading";
    EXPECT_NE(viewer->page, expected);
    Frames(1);
    EXPECT_EQ(viewer->state, ImageViewer::kShowing);
    EXPECT_EQ(viewer->page, expected);
    EXPECT_EQ(viewer->alpha, 1.0f);
  }
  // Forcing the closed state skips the fade out, so the next Open starts a load and not a switch.
  viewer->state = ImageViewer::kClosed;
  OpenShown(kOnePage);
  Frames(40);  // faded in
  Press(Decide());
  EXPECT_EQ(viewer->state, ImageViewer::kShowing) << "one page: decide turns nothing";
  EXPECT_EQ(viewer->alpha, 1.0f) << "and fades nothing";
  // A full fade's worth of frames, so a page change started by mistake would have finished and
  // would show in the page number.
  Frames(kFadeOutFrames);
  EXPECT_EQ(viewer->page, 0);
  viewer->StepPage(true, false);
  EXPECT_EQ(viewer->state, ImageViewer::kShowing) << "one page: no step at all";
}

TEST_F(GalleryViewersTest, AnAnimatedItemTurnsItsPagesEverySevenFramesAndIgnoresDecide) {
  OpenShown(kAnimated);
  EXPECT_EQ(viewer->zoom, 1.25f);
  std::string pages;
  for (int frame = 1; frame <= 21; ++frame) {
    Frames(1, Decide());
    EXPECT_EQ(viewer->state, ImageViewer::kShowing) << "decide turns nothing";
    pages += char('0' + viewer->page);
  }
  // The page is noted after each update, so the seventh entry already reads 1: six 0s, seven 1s,
  // seven 2s, and the wrap to 0 on frame 21.
  EXPECT_EQ(pages, "000000111111122222220") << "a page every 7 frames, wrapping after the third";
}

TEST_F(GalleryViewersTest, PanAndZoomStopAtTheirLimits) {
  OpenShown(kTwoPages);  // scale 2: zoom 1 to 4
  EXPECT_EQ(viewer->minZoom, 1.0f);
  EXPECT_EQ(viewer->maxZoom, 4.0f);
  // The rows run in order and each starts where the last one stopped, which is why the vertical
  // rows still expect x at -640.
  const struct {
    ImageViewerKeys keys;
    float x, y;
  } pans[] = {
      {{.right = true}, 640.0f, 0.0f},
      {{.left = true}, -640.0f, 0.0f},
      {{.down = true}, -640.0f, 360.0f},
      {{.up = true}, -640.0f, -360.0f},
  };
  for (const auto& pan : pans) {
    // The longest way, from 640 to -640, takes 320 frames at 4 a frame. 400 frames therefore push
    // against the limit for a while, and the exact compare shows the value is held there.
    Frames(400, pan.keys);
    EXPECT_EQ(viewer->panX, pan.x);
    EXPECT_EQ(viewer->panY, pan.y);
  }
  Frames(1, {.right = true});
  EXPECT_EQ(viewer->panX, -636.0f) << "4 a frame";
  ImageViewerKeys in{.zoomIn = true}, out{.zoomOut = true};
  Frames(1, in);
  EXPECT_FLOAT_EQ(viewer->zoom, 2.0f * 1.005f);
  // At 0.5 % a frame, compounded, a doubling takes about 139 frames, so 1000 is ample for 2 to 4
  // here and for 4 down to 1 below.
  Frames(1000, in);
  EXPECT_EQ(viewer->zoom, 4.0f);
  Frames(1000, out);
  EXPECT_EQ(viewer->zoom, 1.0f);
  // Reset returns to the cell's own start, scale 2 at 0, 0, and not to a zoom of 1.
  Press({.reset = true});
  EXPECT_EQ(viewer->zoom, 2.0f);
  EXPECT_EQ(viewer->panX, 0.0f);
  EXPECT_EQ(viewer->panY, 0.0f);
  Press({.caption = true});
  EXPECT_EQ(viewer->captionVisible, 0);
  Press({.caption = true});
  EXPECT_EQ(viewer->captionVisible, 1);
}

TEST_F(GalleryViewersTest, AStartBeyondTheLimitsIsClamped) {
  // The cell asks for 900, -500 and gets 640, -360. The limits at scale 1 are the same as those
  // met at scale 2 in the pan test.
  OpenShown(kFarStart);
  EXPECT_EQ(viewer->panX, 640.0f);
  EXPECT_EQ(viewer->panY, -360.0f);
}

TEST_F(GalleryViewersTest, OpeningAnotherItemFadesOutAndReopensWithoutClosing) {
  OpenShown(kOnePage);
  Frames(40);
  viewer->Open(kTwoPages);
  ASSERT_EQ(viewer->state, ImageViewer::kSwitching);
  EXPECT_EQ(viewer->pendingCell, kTwoPages);
  // The loop watches the cached cell because UntilLoaded waits only in the loading state and would
  // return at once while the viewer is still switching.
  for (int frame = 0; frame < 200 && viewer->cache.cell != kTwoPages; ++frame) {
    tasks.Run();
    viewer->Update();
    ASSERT_FALSE(viewer->Closed()) << "the grid would show at frame " << frame;
    std::this_thread::yield();
  }
  UntilLoaded();
  EXPECT_EQ(viewer->state, ImageViewer::kShowing);
  EXPECT_EQ(viewer->cache.cell, kTwoPages);
  EXPECT_EQ(viewer->page, 0);
}

TEST_F(GalleryViewersTest, AnItemAskedForWhileAnotherLoadsWaitsForThatRead) {
  viewer->Open(kOnePage);
  ASSERT_EQ(viewer->state, ImageViewer::kLoading);
  // No frame has run since the first Open, so its load is certainly still pending. The second item
  // must be queued as a switch and not replace the read under way.
  viewer->Open(kTwoPages);
  EXPECT_EQ(viewer->state, ImageViewer::kSwitching);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (viewer->cache.cell != kTwoPages && std::chrono::steady_clock::now() < limit) {
    tasks.Run();
    viewer->Update();
    std::this_thread::yield();
  }
  UntilLoaded();
  EXPECT_EQ(viewer->state, ImageViewer::kShowing);
  EXPECT_EQ(viewer->cache.cell, kTwoPages);
  // The first pack has one page, so a count of 2 shows that the late result did not end up under
  // the second item's number.
  EXPECT_EQ(viewer->cache.pageCount, 2);
}

TEST_F(GalleryViewersTest, PacksThatCannotBeShownCloseTheViewerAndTenPagesAreKept) {
  for (int32_t cell : {kMissing, kBroken}) {
    viewer->Open(cell);
    // The failure may come from Open itself or after a read, and the test accepts both.
    if (viewer->state == ImageViewer::kLoading) UntilLoaded();
    EXPECT_EQ(viewer->state, ImageViewer::kClosed) << kCells[cell].name;
    EXPECT_EQ(viewer->failed, 1) << kCells[cell].name;
    EXPECT_EQ(viewer->cache.cell, -1);
    // The flag stays set until someone clears it. Without this the second cell would pass on the
    // first one's failure, and the check after the eleven-page pack would fail.
    viewer->failed = 0;
  }
  OpenShown(kElevenPages);
  EXPECT_EQ(viewer->cache.pageCount, 10) << "the first ten pages";
  EXPECT_EQ(viewer->failed, 0);
}

TEST_F(GalleryViewersTest, TheMovieViewerPlaysOnlyMoviesThatOpen) {
  const kit::Bytes movie = kit::WriteTinyMovie();
  if (movie.empty()) GTEST_SKIP() << "no movie encoder";
  Write("data/movie/ksopening175.wmv", movie);
  MovieViewer movies(kCells, kCellCount);
  ASSERT_EQ(movies.Init(), 1);
  EXPECT_TRUE(movies.Stopped());
  // This cell exists but is an image, so it is refused for its kind; the next one is a movie whose
  // file was never written. Neither may leave the viewer running.
  EXPECT_EQ(movies.Start(kTwoPages), 0) << "no movie";
  EXPECT_EQ(movies.Start(kNoMovie), 0) << "a file that cannot be opened";
  EXPECT_TRUE(movies.Stopped());
  ASSERT_EQ(movies.Start(kMovie), 1);
  EXPECT_FALSE(movies.Stopped());
  EXPECT_EQ(movies.countdown, MovieViewer::kStartFrames);
  movies.Update();
  EXPECT_EQ(movies.countdown, MovieViewer::kStartFrames - 1);
  // Playback follows real time, so the wait for the end is bounded by the clock and sleeps between
  // updates.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!movies.Stopped() && std::chrono::steady_clock::now() < limit) {
    movies.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(movies.Stopped()) << "the end stops it";
  EXPECT_EQ(movies.countdown, 0);
  // The same viewer starts again after running to its end. Thirty updates of at least 10 ms each
  // then give it about 0.3 s of playing before the skip.
  ASSERT_EQ(movies.Start(kMovie), 1);
  for (int frame = 0; frame < 30; ++frame) {
    movies.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(movies.Stopped()) << "still playing";
  movies.Stop();
  EXPECT_TRUE(movies.Stopped()) << "a skip stops it at once";
}

// The gallery scene with its viewers: decide on an unlocked illustration views it, the next
// item skips locked cells and opens the next unlocked one in place, cancel goes back to the
// grid; a movie that cannot be opened answers with a message and the grid.
class GallerySceneViewersTest : public GalleryViewersTest {
 protected:
  void SetUp() override {
    GalleryViewersTest::SetUp();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.CurrentSide = 0;
    work.PadOfSide[0] = 0;
    MsgWindow_ResetAll();
    *GetUIExclusiveNameStack() = UIExclusiveNameStack();
    // The save is shared by the whole process, so flags from an earlier test would unlock other
    // cells. It is reset here and again in TearDown.
    save->ResetAndDefaults();
    for (const char* name : {"accg_ed_00", "accg_ed_02"})
      Write(std::string("data/gallery/") + name + ".pac", kit::WriteGalleryImagePack(0, 1, 32, 32));
    save->MarkSeen(0);  // cell 7, accg_ed_00
    save->MarkSeen(2);  // cell 9, accg_ed_02; cell 8 stays locked
    NewScene();
  }
  // A scene whose thumbnails take the save's flags as they are now.
  void NewScene() {
    // The new scene is constructed before the assignment destroys the old one, so for a moment
    // both exist. The old one is gone by the time CreateTasks runs.
    scene = std::make_unique<SCENE_CGallery>();
    scene->CreateTasks();
    ASSERT_NE(scene->visual, nullptr);
    Step();
  }
  VisualTask& Visual() const { return *scene->visual; }
  void TearDown() override {
    keys.Hold(0);
    // The scene has to go before the base TearDown, which empties the task list and frees the
    // scene's file slots.
    scene.reset();
    MsgWindow_ResetAll();
    save->ResetAndDefaults();
    GetGalleryExitRecord() = GalleryExitRecord{};
    GalleryViewersTest::TearDown();
  }
  void Step() {
    tasks.Run();
    scene->Step();
    GetMessageWindow(0)->Update();
  }
  // Holds the button for one frame and releases it for one, so a second Press of the same button
  // counts as a new press. Each call costs two frames.
  void Press(uint32_t button) {
    keys.Hold(GAME_GetButtonMask(button, 0));
    Step();
    keys.Hold(0);
    Step();
  }
  void UntilShowing() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Visual().imageViewer->Showing() && std::chrono::steady_clock::now() < limit) {
      Step();
      std::this_thread::yield();
    }
    ASSERT_TRUE(Visual().imageViewer->Showing());
  }
  // Rows are 7 cells wide and the cursor counts from the top visible row, which is never below 1.
  // Cell 7 gives top row 1 and cursor 0; cell 30, in row 4, gives top row 3 and cursor 9. Cells 0
  // to 6 would give a negative cursor, so pass 7 or more.
  void OnCell(int cell) {
    GalleryExitRecord at;
    at.topRow = cell / 7 > 1 ? cell / 7 - 1 : 1;
    at.cursor = cell - at.topRow * 7;
    Visual().RestoreExitRecord(at);
  }

  // These are button numbers for GAME_GetButtonMask, not masks; Press does the conversion.
  static constexpr uint32_t kDecideButton = 3, kCancelButton = 2, kNextButton = 16;
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  ScriptedMenuKeys keys;
  std::unique_ptr<SCENE_CGallery> scene;
};

TEST_F(GallerySceneViewersTest, AnIllustrationIsViewedTheNextOneOpensInPlaceAndCancelReturns) {
  OnCell(7);
  Press(kDecideButton);
  ASSERT_EQ(Visual().state, VisualTask::kViewing);
  UntilShowing();
  EXPECT_EQ(Visual().imageViewer->cache.cell, 7);
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(save->IsOld(2), 0);
  Press(kNextButton);
  EXPECT_EQ(Visual().Cell(), 9) << "the locked cell 8 is passed over";
  EXPECT_EQ(save->IsOld(2), 1) << "opened: no longer new";
  EXPECT_EQ(Visual().imageViewer->state, ImageViewer::kSwitching);
  UntilShowing();
  EXPECT_EQ(Visual().imageViewer->cache.cell, 9);
  EXPECT_EQ(Visual().state, VisualTask::kViewing);
  for (int i = 0; i < 40; ++i) Step();
  Press(kCancelButton);
  // With the two frames of the press this makes 22, well past the 13 of the fade out.
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(Visual().imageViewer->state, ImageViewer::kClosed);
  EXPECT_EQ(Visual().state, VisualTask::kBrowse);
}

TEST_F(GallerySceneViewersTest, AMovieThatCannotBeOpenedAnswersWithAMessage) {
  int movieCell = -1;
  for (int cell = 0; cell < kGalleryCells && movieCell < 0; ++cell)
    if (GalleryContent::GetCell(cell)->kind == kGalleryMovie) movieCell = cell;
  ASSERT_GE(movieCell, 0);
  // Flags are numbered apart from cells, as cell 7 has flag 0, so the cell number must be
  // converted first.
  save->MarkSeen(GalleryContent::GetFlagIndex(movieCell));
  NewScene();
  OnCell(movieCell);
  Press(kDecideButton);
  EXPECT_EQ(Visual().state, VisualTask::kMovieStart);
  // The movie is not tried on the frame of the decide; the scene waits in kMovieStart first. The
  // count bounds that wait, and the loop stops as soon as the state changes.
  for (int i = 0; i < 25 && Visual().state == VisualTask::kMovieStart; ++i) Step();
  ASSERT_EQ(Visual().state, VisualTask::kMessage) << "no movie file in the folder";
  EXPECT_STREQ(GetMessageWindow(0)->request.text.text, "GV_CannotOpenItem");
  EXPECT_EQ(Visual().overlay, 0.0f);
  GetMessageWindow(0)->Answer(1);
  Step();
  EXPECT_EQ(Visual().state, VisualTask::kBrowse);
}

// The same with the sounds on the manual mixer and the gallery music playing.
class GalleryMovieMusicTest : public GallerySceneViewersTest {
 protected:
  void SetUp() override {
    GallerySceneViewersTest::SetUp();
    host::SelectAudioBackend(host::AudioBackend::Manual);
    VX_SoundStream::Get().StartManual();
    // The packs must be in their slots before GAME_InitSound is called below.
    for (uint32_t slot : {3u, 4u, 5u, 8u}) PutSlot(slot, kit::WriteSoundPack({{"tone", 400, 300.0f}}, kit::SoundCodec::Wave, 1, 16000));
    ASSERT_EQ(GAME_InitSound(&tasks, nullptr, nullptr), 1);
    for (int cell = 0; cell < kGalleryCells && movieCell < 0; ++cell)
      if (GalleryContent::GetCell(cell)->kind == kGalleryMovie) movieCell = cell;
    save->MarkSeen(GalleryContent::GetFlagIndex(movieCell));
    NewScene();  // before the music: the scene it replaces frees the music's slot
    PutSlot(265, kit::WriteSoundPack({{"gallery", 44100, 220.0f}}, kit::SoundCodec::OggVorbis, 2, 44100));
    StartGalleryMusic();
    // One run of the tasks lets the requested music start, so a test begins with it already
    // playing.
    tasks.Run();
  }
  void TearDown() override {
    // Taken down from the users to what they use: the scene, the stream thread, the players, the
    // banks, and last the device. The base TearDown resets the scene again, which does nothing on
    // an empty pointer.
    scene.reset();
    VX_SoundStream::Get().StopThread();
    VX_SoundPlayerTable::Get().Destroy();
    VX_SoundBankTable::Get().Clear();
    *GetSoundRouting() = GAME_CSoundRouting();
    VXDX_CSoundDevice::Get().Release();
    GallerySceneViewersTest::TearDown();
  }
  static void PutSlot(uint32_t slot, const kit::Bytes& bytes) {
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    // Store makes the slot's buffer at the given size, so it must succeed before the bytes are
    // copied in.
    ASSERT_EQ(slots->Store(slot, uint32_t(bytes.size())), 1);
    std::memcpy(slots->GetBuffer(slot), bytes.data(), bytes.size());
  }
  int movieCell = -1;
};

TEST_F(GalleryMovieMusicTest, AMovieThatCannotBeOpenedBringsTheMusicBack) {
  // Confirms the starting point; without it the last check would not show that the music had been
  // playing before the movie.
  ASSERT_EQ(IsMusicPlaying(), 1);
  OnCell(movieCell);
  Press(kDecideButton);
  for (int i = 0; i < 25 && Visual().state == VisualTask::kMovieStart; ++i) Step();
  ASSERT_EQ(Visual().state, VisualTask::kMessage) << "no movie file in the folder";
  Step();  // the mixer's frame starts what was asked
  EXPECT_EQ(IsMusicPlaying(), 1) << "the music the movie stopped plays again";
}

TEST(GallerySampleItems, EveryArcadeIllustrationHasASamplePack) {
  int count = 0;
  const GalleryContentRecord* items = GalleryContent::GetItems(0, &count);
  ASSERT_EQ(count, 46);
  const std::vector<kit::GallerySampleItem> samples = kit::GallerySampleItems();
  for (int i = 0; i < count; ++i) {
    // The size is checked before each index, so a short sample list fails here and is not read
    // past its end. Samples beyond the 46 items are allowed, but the first 46 must match in order.
    ASSERT_LT(size_t(i), samples.size());
    EXPECT_EQ(samples[size_t(i)].name, items[i].name) << i;
  }
}

}  // namespace
