// Story scripts staging the adventure scene: display entries created and steered by name,
// the camera, the screen filter and the message window's dimming, each checked against
// the values the commands' rules give.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/render/draw_commands.h"
#include "engine/render/render_command_buffer.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_script.h"
#include "tools/kit/event_script.h"

namespace {

using P = AdvTransform::Property;

// Runs staging scripts on the story singleton and reads the resulting entries, camera and message
// state directly.
class StoryStage : public ::testing::Test {
 protected:
  void SetUp() override {
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    // The two numbers are the texture and a second texture, with -1 for none. Scripts leave out
    // the .hip that the index names carry.
    story->RegisterIndexName("room.hip", 7, -1);
    story->RegisterIndexName("sheet.hip", 9, 3);
  }
  void TearDown() override {
    engine.StopAll();
    // The camera belongs to the singleton, so a move or shake left behind would reach the next
    // test.
    story->ResetCamera();
    story->EndScene();
    story->Close();
  }
  // Runs the lines as one event until it ends.
  void Run(const std::string& source) {
    std::string error;
    ASSERT_TRUE(kit::CompileEventScript("mainhead\n" + source + "mainend\n", kit::EventSet::kStory, &bytes, &error))
        << error;
    ASSERT_EQ(engine.AttachScript(bytes.data(), bytes.size()), 1);
    GAME_CEventSlot* slot = engine.GetEvent(engine.StartEvent("mainhead", 1));
    // Stepping the engine runs the script's commands but not the tweens they start, which is why a
    // 30-frame move still stands at frame 0 after Run. Tests that need movement step the tween
    // themselves.
    for (int frame = 0; frame < 10 && !slot->ended; ++frame) engine.StepAll();
  }
  AdvEntry& Entry(const char* name) {
    AdvEntry* e = story->FindEntryByName(name);
    EXPECT_NE(e, nullptr) << name;
    // A missing name fails the test and yields this shared empty entry, so the checks that follow
    // do not go through a null pointer.
    static AdvEntry none;
    return e ? *e : none;
  }

  kit::Bytes bytes;
  GAME_CStoryScript engine;
  GAME_CAdvModeInfo* story = nullptr;
};

// Six entries fill slots 0 to 5 in script order, each kind leaving its own flag value. Only the
// image kinds take textures from the name index.
TEST_F(StoryStage, CreateCommandsTakeTheFirstFreeEntryWithTheirKind) {
  Run("create_obj_spr \"a\" \"room\"\ncreate_obj_3dspr \"b\" \"sheet\"\ncreate_obj_black \"c\"\n"
      "create_obj_white \"d\"\ncreate_obj_bgboard \"e\"\ncreate_obj_dummy \"f\"\ncreate_obj_spr \"g\" \"missing\"\n");
  struct Case {
    const char* name;
    uint32_t slot, flags;
    int32_t texture, second;
  };
  for (const Case& c : {Case{"a", 0, 0, 7, -1}, Case{"b", 1, 2, 9, 3}, Case{"c", 2, 16, 0, -1},
                        Case{"d", 3, 32, 0, -1}, Case{"e", 4, 512, 0, -1}, Case{"f", 5, 256, 0, -1}}) {
    AdvEntry& e = Entry(c.name);
    EXPECT_EQ(e.slot, c.slot) << c.name;
    EXPECT_EQ(e.inUse, 1u) << c.name;
    EXPECT_EQ(e.flags, c.flags) << c.name;
    EXPECT_EQ(e.texture, c.texture) << c.name;
    EXPECT_EQ(e.textureSub, c.second) << c.name;
  }
  EXPECT_EQ(story->FindEntryByName("g"), nullptr) << "an image the index lacks creates nothing";
  // Black and white entries share one kind of colour tween and differ in its value, 0 against 1.
  EXPECT_EQ(Entry("c").move[P::kColour].current.x, 0.0f);
  EXPECT_EQ(Entry("d").move[P::kColour].current.y, 1.0f);

  // Deleting b frees slot 1 while c to f still hold 2 to 5, so h lands in 1 and not in 6.
  Run("delete_obj \"b\"\ncreate_obj_dummy \"h\"\n");
  EXPECT_EQ(Entry("h").slot, 1u) << "a deleted entry is free again";
  Run("delete_allobj\n");
  EXPECT_EQ(story->FindEntryByName("a"), nullptr);
  EXPECT_EQ(story->AllocEntry()->slot, 0u);
}

TEST_F(StoryStage, PositionByValueMovesAtOnceOrOverFrames) {
  // The last two numbers of obj_posx are frames and ease. The 10-frame move is started first so
  // that the 0-frame command has something to stop.
  Run("create_obj_spr \"a\" \"room\"\nmove_obj_posx \"a\" 10 50 0\nobj_posx \"a\" 200 0 0\n");
  // Kept as a reference, so the checks below follow the same tween through the later scripts.
  AdvTween& pos = Entry("a").move[P::kPosition];
  EXPECT_EQ(pos.current.x, 200.0f);
  EXPECT_EQ(pos.duration, 0) << "frames 0 stops the running move";
  Run("obj_posx \"a\" 260 30 1\n");
  EXPECT_EQ(pos.duration, 30);
  EXPECT_EQ(pos.frame, 0u);
  // A timed move starts from the current value, here the 200 set at once by the first script.
  EXPECT_EQ(pos.from.x, 200.0f);
  EXPECT_EQ(pos.to.x, 260.0f);
  EXPECT_EQ(pos.ease, 1u);
  // The 30-frame move is still running here, and obj_pos with 0 frames sets the axes directly.
  Run("set_obj_pos \"a\" 1 2 3\nobj_pos \"a\" 4 5 6 0 0\n");
  EXPECT_EQ(pos.current.y, 5.0f);
  EXPECT_EQ(pos.current.z, 6.0f);
}

// Scripts carry whole numbers: scale and alpha in thousandths, so 1500 is 1.5 and 250 is 0.25;
// rotation in degrees, stored in radians; a set colour in 255ths, so 51 is 0.2.
TEST_F(StoryStage, UnitsOfScaleRotationAlphaAndColours) {
  Run("create_obj_spr \"a\" \"room\"\nset_obj_scale \"a\" 1500 500\nset_obj_rot \"a\" 90\nset_obj_alpha \"a\" 250\n"
      "set_obj_color \"a\" 255 0 51\nshake_objcolor \"a\" 255 0 0 4 10 0\nset_obj_center \"a\" 3 -4\n"
      "set_obj_priority \"a\" 2\nset_obj_testofs \"a\" 12\n");
  AdvEntry& e = Entry("a");
  EXPECT_FLOAT_EQ(e.move[P::kScale].current.x, 1.5f);
  EXPECT_FLOAT_EQ(e.move[P::kScale].current.y, 0.5f);
  EXPECT_NEAR(e.move[P::kRotation].current.z, 1.5708f, 1e-4) << "entries turn about z, not negated";
  EXPECT_FLOAT_EQ(e.move[P::kAlpha].current.x, 0.25f);
  EXPECT_FLOAT_EQ(e.move[P::kColour].current.z, 0.2f);
  EXPECT_FLOAT_EQ(e.shake[P::kColour].from.x, 0.255f) << "an entry's colour shake is in thousandths";
  EXPECT_EQ(e.pivot.x, 3.0f);
  EXPECT_EQ(e.pivot.y, -4.0f);
  EXPECT_EQ(e.priority, 2.0f);
  EXPECT_EQ(e.testOffset, 12);
}

TEST_F(StoryStage, ChangedRotationWithLoopKeepsTurning) {
  Run("create_obj_spr \"a\" \"room\"\nchange_obj_rot \"a\" 4 360 0 1\n");
  AdvTween& rot = Entry("a").move[P::kRotation];
  EXPECT_EQ(rot.loop, 1u);
  // Step n shows frame n - 1 of the move, so with 4 frames to a turn the ninth step stands at
  // frame 8, two whole turns on. The angle reads 0 there and not 360 degrees.
  for (int i = 0; i < 9; ++i) rot.StepMove();
  EXPECT_EQ(rot.duration, 4);
  EXPECT_NEAR(rot.current.z, 0.0f, 1e-5) << "step 9 starts the turn again";
}

TEST_F(StoryStage, ShakeDurationZeroEndsTheCyclePeriodZeroDoesNothing) {
  // After the name come the x, y and z amplitudes, the period, the duration and the envelope.
  Run("create_obj_spr \"a\" \"room\"\nshake_obj \"a\" 10 0 0 0 60 0\n");
  AdvTween& shake = Entry("a").shake[P::kPosition];
  EXPECT_EQ(shake.duration, 0) << "period 0 with duration 60 starts nothing";
  // A duration of -1 shakes without an end, which gives the last script a running shake to finish.
  Run("shake_obj \"a\" 10 5 0 8 -1 0\n");
  EXPECT_EQ(shake.duration, -1);
  EXPECT_EQ(shake.from.y, 5.0f);
  for (int i = 0; i < 5; ++i) shake.StepShake();
  Run("shake_obj \"a\" 0 0 0 0 0 0\n");
  EXPECT_EQ(shake.duration, 5) << "the running shake ends with its cycle";
  // The closing command's amplitude of 0 is not taken over; the shake keeps its 10 while it runs
  // out.
  EXPECT_EQ(shake.from.x, 10.0f);
}

TEST_F(StoryStage, BlendModesFlagsAndImages) {
  Run("create_obj_spr \"a\" \"room\"\n");
  AdvEntry& e = Entry("a");
  struct Blend {
    int mode;
    uint32_t stored;
  };
  // Modes 1, 2 and 3 have values of their own; the others tried, 7 and 0, fall back to 1.
  for (const Blend& b : {Blend{1, 0}, Blend{2, 2}, Blend{3, 5}, Blend{7, 1}, Blend{0, 1}}) {
    Run("set_obj_blendmode \"a\" " + std::to_string(b.mode) + "\n");
    EXPECT_EQ(e.blendMode, b.stored) << "mode " << b.mode;
  }
  // Flag n is bit n - 1, so 4 gives 0x8 and 32 gives 0x80000000.
  Run("add_objflag \"a\" 4\nadd_objflag \"a\" 0\nadd_objflag \"a\" 33\nadd_objflag \"a\" 32\n");
  EXPECT_EQ(e.flags, 0x80000008u) << "flags outside 1 to 32 are ignored";
  // A shift that wrapped at 32 bits would turn 36 into bit 3, the one flag 4 set, so this also
  // checks that the range is tested before shifting.
  Run("del_objflag \"a\" 36\ndel_objflag \"a\" 32\n");
  EXPECT_EQ(e.flags, 0x8u) << "36 names no flag; 32 clears bit 31";

  // The numbers are frames per cell, cell count and cell height.
  Run("set_animeimage \"a\" \"sheet\" 5 4 32\n");
  EXPECT_EQ(e.texture, 9);
  EXPECT_EQ(e.textureSub, 3);
  EXPECT_EQ(e.flags & AdvEntry::kAnimated, AdvEntry::kAnimated);
  EXPECT_EQ(e.animFramesPerCell, 5);
  EXPECT_EQ(e.animCells, 4);
  EXPECT_EQ(e.animCellHeight, 32);
  // Flag 1 hides the entry, and set_sprimage then changes nothing. Once the flag is cleared, the
  // same command swaps the image and ends the animation.
  Run("add_objflag \"a\" 1\nset_sprimage \"a\" \"room\" 0\n");
  EXPECT_EQ(e.texture, 9) << "a hidden entry keeps its image";
  Run("del_objflag \"a\" 1\nset_sprimage \"a\" \"room\" 40\n");
  EXPECT_EQ(e.texture, 7);
  EXPECT_EQ(e.flags & AdvEntry::kAnimated, 0u);
  EXPECT_EQ(CSaveDataManager::GetInstance()->IsSeen(4), 1) << "gallery number 40 marks item 4";
}

TEST_F(StoryStage, SpritesOfStoryPicturesUnlockTheirGalleryItems) {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  for (const char* name : {"storycg_op_02", "storycg_EX2_03", "storycg_vs_05", "storycg_ed_01"})
    story->RegisterIndexName((std::string(name) + ".hip").c_str(), 1, -1);
  // The save data is shared and this item may already be marked, so the later check compares with
  // the state found here.
  const int before = save->IsSeen(65 + 107);
  Run("create_obj_spr \"a\" \"storycg_op_02\"\ncreate_obj_spr \"b\" \"storycg_EX2_03\"\n"
      "create_obj_spr \"c\" \"storycg_vs_05\"\ncreate_obj_3dspr \"d\" \"storycg_ed_01\"\n");
  // The pictures' items run from 65 on: the third is 65 + 2 = 67 and the last of 122 is 65 + 121 =
  // 186.
  EXPECT_EQ(save->IsSeen(67), 1) << "the third picture, gallery number 103";
  EXPECT_EQ(save->IsSeen(186), 1) << "the last of the 122";
  EXPECT_EQ(save->IsSeen(65 + 107), before) << "3-D sprites unlock nothing";
}

TEST_F(StoryStage, LinksNeedBothEntries) {
  Run("create_obj_dummy \"a\"\ncreate_obj_dummy \"b\"\nset_linkobj \"b\" \"a\"\nset_linkobj \"a\" \"zz\"\n");
  // A link holds the target's slot number. Slot 0 is a real target, which is why an entry without
  // a link has -1.
  EXPECT_EQ(Entry("b").linkTarget, 0);
  EXPECT_EQ(Entry("a").linkTarget, -1);
}

TEST_F(StoryStage, CameraCommands) {
  Run("set_cam_rot 90\nmove_cam_pos 20 10 20 30 0\nset_cam_posx 5\n");
  EXPECT_NEAR(story->camera.turn.current.x, -1.5708f, 1e-4) << "the camera keeps the negated angle";
  EXPECT_EQ(story->camera.move.duration, 20) << "setting the position does not stop the move";
  EXPECT_EQ(story->camera.move.current.x, 5.0f);
  EXPECT_EQ(story->camera.move.to.z, 30.0f);
  Run("move_cam_rot 10 -45 1\nshake_cam 1 2 3 6 12 1\n");
  // The script's -45 degrees are negated like the set angle, giving plus a quarter of pi.
  EXPECT_NEAR(story->camera.turn.to.x, 0.7854f, 1e-4);
  EXPECT_EQ(story->camera.turn.ease, 1u);
  EXPECT_EQ(story->camera.shake.from.z, 3.0f);
  EXPECT_EQ(story->camera.shake.envelope, 1u);
}

TEST_F(StoryStage, ScreenFilterCrossFades) {
  Run("set_screenfilter 2 30\nset_screenfilter 1 20\n");
  // The filter replaced by the second command becomes the one to fade from, and the timer starts
  // again at the new 20 frames, whatever was left of the 30.
  EXPECT_EQ(story->prevFilter, 2u);
  EXPECT_EQ(story->filter, 1u);
  EXPECT_EQ(story->filterTimer, 20u);
  EXPECT_EQ(story->filterFrames, 20u);
}

TEST_F(StoryStage, WindowDimmingSetsAtOnceOrChangesOverFrames) {
  Run("set_msgbackalpha 500\n");
  EXPECT_FLOAT_EQ(story->message.windowAlpha.current.x, 0.5f);
  Run("change_msgbackalpha 10 1000 0\n");
  AdvTween& alpha = story->message.windowAlpha;
  EXPECT_EQ(alpha.duration, 10);
  alpha.StepMove();
  alpha.StepMove();
  // The first step shows the starting 0.5 and the second is one tenth of the way to 1.0: 0.5 + 0.5
  // / 10 = 0.55.
  EXPECT_FLOAT_EQ(alpha.current.x, 0.55f);
  Run("set_msgbackalpha 0\n");
  EXPECT_EQ(alpha.duration, 10) << "a running change goes on from the value set";
  // The full-screen window dims by 204 times the value.
  alpha.current.x = 0.5f;
  story->message.windowType = 3;
  VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
  // The buffer is emptied so that the window's rectangle is command 0.
  VX_RenderCommandBuffer::Get()->Reset();
  story->message.DrawWindow();
  const VX_RenderCommand* command = nullptr;
  ASSERT_EQ(VX_RenderCommandBuffer::Get()->GetCommand(0, &command), 1);
  VX_RectDrawParam rect;
  std::memcpy(&rect, command->Payload(), sizeof rect);
  // 204 * 0.5 = 102, which is 0x66 in the top byte as alpha, over black.
  EXPECT_EQ(rect.color, 0x66000000u);
  VX_RenderCommandBuffer::Get()->Reset();
  story->message.ClearAll();
  // ClearAll returns the dimming to full strength and drops the change still running, so neither
  // reaches a later message.
  EXPECT_EQ(alpha.current.x, 1.0f);
  EXPECT_EQ(alpha.duration, 0);
}

}  // namespace
