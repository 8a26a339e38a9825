// The arcade command set on the battle HUD: the two message windows by side, faces, the
// message wait with and without a voice, the slot's one fade screen, and the windows
// going with the event.
#include <cstring>
#include <deque>
#include <memory>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/task_list.h"
#include "engine/core/text_table.h"
#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_device.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_stream.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/framework/sound_startup.h"
#include "game/hud/test/cockpit_fixture.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/story/test/story_sound_fixture.h"
#include "tools/kit/atf.h"
#include "tools/kit/event_script.h"
#include "tools/kit/sound_pack.h"

namespace {

// Runs compiled arcade event scripts against the cockpit fixture's object manager and checks the
// HUD objects they leave behind. Start compiles a source under the event "e", attaches it and
// starts it; engine.StepAll then advances the script, while Frame advances the HUD. Keeping the
// two apart lets a test run the script while the windows stand still. The slot holds its HUD
// objects as handles in specialObjects (0 the upper window, 1 the lower, 2 the fade screen), and
// Object turns a handle into a pointer. The side, the event text id and the text table are shared
// by the whole program, so TearDown puts them back.
class ArcadeCommands : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    // The order counts: the tests pass Made a position in this list, so 3 is the fade screen and 4
    // is "Spark".
    LoadIdleEntries({"MessageObjectA", "MessageObjectB", "MessageFace", "WhiteOutMessageBackEx", "Spark"});
    // A deque does not move its elements when it grows at the end, so texts given to an earlier
    // table stay where they were.
    static std::deque<kit::Bytes> kept;  // the table reads its texts in place
    const kit::Bytes& bytes = kept.emplace_back(kit::WriteAtf({{"hello", u"Hello"}, {"bye", u"Bye"}}));
    auto table = std::make_unique<VX_CText_ATF>();
    table->Open(bytes.data(), bytes.size());
    uint32_t id = 0;
    // release() gives the table up, so the fixture does not delete it.
    ASSERT_EQ(GAME_SceneTextTable::Get().AddObject(table.release(), &id), 1);
    GAME_CEventManager::GetInstance()->eventText = id;
  }
  void TearDown() override {
    // Comes before the cockpit fixture is torn down, because stopping the events also lets their
    // HUD windows go.
    engine.StopAll();
    GAME_GetGameWork().CurrentSide = 0;  // the story tests read the first pad by it
    // The id must not outlive the text object it was given for, which goes when the table is
    // created anew on the next line.
    GAME_CEventManager::GetInstance()->eventText = UINT32_MAX;
    GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
    CockpitTest::TearDown();
  }
  // Attaches the script and starts its event "e" (kept for the test to poll).
  GAME_CEventSlot& Start(const std::string& source) {
    std::string error;
    // The output goes to a member and not to a local, so the data handed to AttachScript outlives
    // this call.
    EXPECT_TRUE(kit::CompileEventScript("EventHead \"e\"\n" + source, kit::EventSet::kArcade, &bytes, &error)) << error;
    EXPECT_EQ(engine.AttachScript(bytes.data(), bytes.size()), 1);
    // The 1 is the keep flag: an ended slot stays in the table, so `ended` and the object handles
    // can still be read after the event's last command.
    return *engine.GetEvent(engine.StartEvent("e", 1));
  }
  // One frame as the game runs it: the HUD, then the events.
  void Step() {
    Frame();
    engine.StepAll();
  }
  int FramesUntilEnded(GAME_CEventSlot& slot, int limit = 1000) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (slot.ended) return frame;
    }
    return -1;
  }
  GAME_CETCObjParam* Object(int32_t handle) { return manager->FindObjectByHandle(uint32_t(handle), 0); }

  kit::Bytes bytes;
  GAME_CArcadeScript engine;
};

// The side decides only which entry each window is made from: with side 0 the upper one comes from
// "MessageObjectB" (entry 1), with side 1 from "MessageObjectA" (entry 0). Positions and part
// indices stay the same.
TEST_F(ArcadeCommands, WindowsStandAt184And550WithTheEntryOfTheirSide) {
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    GAME_GetGameWork().CurrentSide = side;
    GAME_CEventSlot& slot = Start("Btl_CreateMsgWindow\nWait 100\nEventEnd\n");
    engine.StepAll();
    GAME_CETCObjParam* upper = Object(slot.specialObjects[0]);
    GAME_CETCObjParam* lower = Object(slot.specialObjects[1]);
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->position.y, 184.0f);
    EXPECT_EQ(lower->position.y, 550.0f);
    EXPECT_EQ(hud::partIndex(*upper), 0);
    EXPECT_EQ(hud::partIndex(*lower), 1);
    EXPECT_EQ(Made(side == 0 ? 1 : 0).size(), 1u) << "the upper window's entry";
    for (GAME_CETCObjParam* o : {upper, lower}) {
      EXPECT_EQ(o->kind, hud::kMessageWindow);
      // The state of an empty window: -1 for no message, -1 for no face object, latch 1 for
      // nothing left to type and row 0xFF for no face chosen.
      EXPECT_EQ(hud::elementParam(*o), -1);
      EXPECT_EQ(hud::elementParam3(*o), -1);
      EXPECT_EQ(hud::elementLatch(*o), 1u);
      EXPECT_EQ(hud::partRow(*o), 0xFF);
    }
    // Copied while the window still exists, since the pointer may not be used once the object is
    // gone.
    const uint32_t handle = upper->handle;
    engine.StopAll();  // the windows go with the event
    Frame();
    EXPECT_FALSE(manager->IsObjectAlive(handle));
    // Empties the manager so that Made counts only the second side's windows in the next pass.
    manager->ReleaseAllObjects();
  }
}

TEST_F(ArcadeCommands, FacesByCodeAndAMessageTypedByTheHud) {
  const struct {
    const char* code;
    uint8_t face;
  } cases[] = {{"EX", 19}, {"KD", 1}, {"zz", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // No command before the Wait holds the event up, so a single StepAll runs the whole list.
    GAME_CEventSlot& slot = Start(std::string("Btl_CreateMsgWindow\nBtl_SetMsgWindowFace 1 \"") + c.code +
                                  "\" 3\nBtl_RequstMessage 1 \"bye\"\nBtl_RequstMessage 0 \"nothing\"\nWait 100\n");
    engine.StepAll();
    GAME_CETCObjParam* lower = Object(slot.specialObjects[1]);
    ASSERT_TRUE(lower);
    EXPECT_EQ(hud::partRow(*lower), c.face);
    EXPECT_EQ(hud::partColumn(*lower), 3);
    EXPECT_EQ(hud::elementParam(*lower), 1);
    // Latch 0 means the text is still being typed; it was 1 while the window was empty.
    EXPECT_EQ(hud::elementLatch(*lower), 0u);
    EXPECT_EQ(hud::elementParam(*Object(slot.specialObjects[0])), -1) << "an unknown label leaves the window";
    // The face is made by the window's own update, so its handle is there only after a HUD frame.
    // The face in turn needs the next frame to set its texture.
    Frame();
    GAME_CETCObjParam* face = Object(hud::elementParam3(*lower));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->kind, hud::kMessageFace);
    Frame();
    // Textures lie in rows of eight, one row per face, and the 3 is the column from the script:
    // "EX" gives 3 + 8 x 19 = 155, "KD" gives 11 and the unknown "zz" gives 3.
    EXPECT_EQ(face->images.textureNo[0], 3u + 8u * c.face);
    EtcTest::Run(3);
    EXPECT_EQ(hud::elementLatch(*lower), 1u) << "three characters typed";
    engine.StopAll();
    manager->ReleaseAllObjects();
  }
}

TEST_F(ArcadeCommands, TheMessageWaitLasts300FramesThenCompletesTheWindows) {
  // The windows type nothing (no HUD frames): the wait runs out and completes them.
  GAME_CEventSlot& typing = Start("Btl_CreateMsgWindow\nBtl_RequstMessage 0 \"hello\"\nBtl_WaitMessage\nEventEnd\n");
  // Counted up before the step, so it ends as the number of the frame in which the event ended.
  // The bound of 400 turns an endless wait into a failed check.
  int frame = 0;
  while (!typing.ended && frame < 400) ++frame, engine.StepAll();
  EXPECT_EQ(frame, 303) << "the counter runs out in frame 302; the windows finish; the event goes on a frame later";
  // No HUD frame ran, so it was the wait itself that set the latch.
  EXPECT_EQ(hud::elementLatch(*Object(typing.specialObjects[0])), 1u);

  // These windows never got a message, so their latch is 1 from the start and the extra frame of
  // the case above falls away: 1 + 300 + 1 = 302.
  GAME_CEventSlot& done = Start("Btl_CreateMsgWindow\nBtl_WaitMessage\nEventEnd\n");
  frame = 0;
  while (!done.ended && frame < 400) ++frame, engine.StepAll();
  EXPECT_EQ(frame, 302) << "finished windows let it go on in the frame the counter runs out";
}

TEST_F(ArcadeCommands, OneWhiteFadeScreenPerSlot) {
  // Nothing here waits, so all the requests meet in one frame and have to share one screen.
  GAME_CEventSlot& slot = Start("Btl_SetFadeColor 255 255 255\nBtl_ReqFadeOut 30\nBtl_ReqFadeIn 10\nBtl_ReqFadeOut 0\nWait 5\n");
  engine.StepAll();
  EXPECT_EQ(Made(3).size(), 1u);
  GAME_CETCObjParam* fade = Object(slot.specialObjects[2]);
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->colour, 0xFFFFFFFFu);
  // A fade in over 10 frames takes 1/10 of the alpha away per frame; the earlier request for 30
  // frames has been replaced.
  EXPECT_FLOAT_EQ(fade->alphaVelocity, -0.1f) << "the fade in is the last; 0 frames is ignored";
}

TEST_F(ArcadeCommands, ManagedObjectsStopAt32AndPlainOnesAreNotOwned) {
  std::string source = "CreateObject \"Spark\"\n";
  // One more than a slot can own, so the last request is the one turned down.
  for (int i = 0; i < 33; ++i) source += "CreateManageObject \"Spark\"\n";
  GAME_CEventSlot& slot = Start(source + "Wait 1\nEventEnd\n");
  engine.StepAll();
  EXPECT_EQ(slot.objectCount, 32u);
  // 32 managed objects and the plain one.
  EXPECT_EQ(Made(4).size(), 33u);
  // Without keep the slot is released once its event has ended, and the objects it owns go with
  // it. The steps below take it past the one-frame wait, and Frame lets the manager catch up.
  slot.keep = 0;
  engine.StepAll();
  engine.StepAll();
  Frame();
  EXPECT_EQ(Count(), 1u) << "only the plain object stays";
}

// Adds a sound system with one known voice to the arcade fixture, so the message wait can be taken
// from a voice's length.
class ArcadeVoice : public ArcadeCommands {
 protected:
  void SetUp() override {
    ArcadeCommands::SetUp();
    // One second of voice: 60 frames.
    voices = kit::WriteSoundPack({{"hello_v", 22050, 300}}, kit::SoundCodec::Wave, 1, 22050);
    StartTestSound(&tasks, voices);
  }
  void TearDown() override {
    // Sound stops first, while the task list and the voice bytes it was started with still exist;
    // as members they are destroyed only after TearDown.
    StopTestSound();
    ArcadeCommands::TearDown();
  }
  VX_TaskList tasks;
  kit::Bytes voices;
};

TEST_F(ArcadeVoice, AVoiceSetsTheMessageWaitToItsLengthPlus20PlusTheExtraFrames) {
  GAME_CEventSlot& slot = Start("Btl_RequstEventVoice 1 \"hello_v\" 5\nBtl_WaitMessage\nEventEnd\n");
  engine.StepAll();
  EXPECT_EQ(slot.waitCounter, 60 + 20 + 5);
  // Starts at 1 because the step above was already the first frame.
  int frame = 1;
  while (!slot.ended && frame < 400) ++frame, engine.StepAll();
  // One frame to start, 85 to count down and one to go on. There are no windows to finish, so no
  // further frame is added.
  EXPECT_EQ(frame, 1 + 85 + 1);

  GAME_CEventSlot& missing = Start("Btl_RequstEventVoice 0 \"nobody\" 5\nBtl_WaitMessage\nWait 1\n");
  engine.StepAll();
  // The 5 extra frames are dropped together with the voice; the wait is not 305.
  EXPECT_EQ(missing.waitCounter, 300) << "a voice that does not play leaves the plain wait";
}

}  // namespace
