// Side messages sliding into place, face changes and portraits, and the camera scroll.
#include <cmath>

#include "Scene/Battle/battle_camera.h"
#include "engine/asset/camera.h"
#include "game/hud/test/cockpit_fixture.h"

namespace {

// Side messages are made through Cockpit_ShowInfoMessage and advanced with whole frames, while
// faces, windows and the camera scroll are tested by giving an idle element their kind and calling
// Update on it. A window creates its faces itself and keeps the handle of the latest one, so the
// tests reach a face through that handle. Game mode, current side and the camera list are shared
// by the whole program and decide visibility, placement and scroll, so TearDown resets them.
class CockpitMessages : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    Load({{{"Element", {Ui("Wait", {1000})}},
           {"CockpitInfo1p15", {Ui("Wait", {1000})}},
           {"CockpitInfo2p15", {Ui("Wait", {1000})}},
           {"MessageFace", {Ui("Wait", {1000})}}},
          {}},
         {}, {{"cmn_ch_p_00.hip", Image(8, 8)}, {"cmn_ch_p_01.hip", Image(8, 8)}, {"cmn_ch_p_10.hip", Image(8, 8)},
              {"cmn_ch_p_11.hip", Image(8, 8)}});
    element = Create("Element");
  }
  void TearDown() override {
    VX_CameraList::Get()->Clear();
    GAME_GetGameWork().GameMode = 0;
    GAME_GetGameWork().CurrentSide = 0;
    CockpitTest::TearDown();
  }
  uint32_t List(const char* image) {
    uint32_t list = 0;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. An
    // image that is not found is reported here and the caller's comparison still runs.
    EXPECT_EQ(manager->GetTextureInfo(image, &list, nullptr, nullptr, nullptr), 1);
    return list;
  }
};

TEST_F(CockpitMessages, SideMessagesSlideToTheirPlaceSixPixelsAFrame) {
  std::vector<GAME_CETCObjParam*> messages;
  for (const char* text : {"Guard Bonus", "Rapid", "Negative Warning"}) {
    // A frame runs after each message, so the first has moved three times when the loop ends, the
    // second twice and the third once.
    Cockpit_ShowInfoMessage(0, "%s", text);
    messages.push_back(Newest());
    Frame();
  }
  EXPECT_EQ(messages[0]->offset.y, 18.0f) << "6 pixels in each of three frames";
  // After 23 frames the first message could have travelled 138 pixels, so 90 shows that it stops
  // at its place. The places are 30 pixels apart, with the newest message at 30.
  for (int i = 0; i < 20; ++i) Frame();
  // A new message's own offset is counted too (the side messages' creation), so they end
  // at 90, 60 and 30.
  EXPECT_EQ(messages[0]->offset.y, 90.0f);
  EXPECT_EQ(messages[1]->offset.y, 60.0f);
  EXPECT_EQ(messages[2]->offset.y, 30.0f);
  const ETCTextSlot& label = messages[2]->textSlots[0];
  EXPECT_EQ(messages[2]->textSlotCount, 1u);
  EXPECT_STREQ(label.text, "Negative Warning");
  EXPECT_EQ(label.fontSelector, 17u);
  EXPECT_EQ(label.flags, 0x100u);
  EXPECT_TRUE(messages[2]->flags & GAME_CETCObjParam::kVisible);

  Cockpit_ShowInfoMessage(1, "VS COM Heat Bonus");
  GAME_CETCObjParam* side1 = Newest();
  // The mode changes after the message was created, so the check shows that visibility is decided
  // while the message runs and not only at its creation.
  GAME_GetGameWork().GameMode = kModeTitleDemo;
  Frame();
  // Side 1's label differs from side 0's 0x100 by the bit 0x2.
  EXPECT_EQ(side1->textSlots[0].flags, 0x102u);
  EXPECT_FALSE(side1->flags & GAME_CETCObjParam::kVisible) << "never in the title demo";
}

TEST_F(CockpitMessages, AFaceChangeSendsThePreviousFaceAwayAndAlternatesPortraits) {
  element->kind = hud::kTutorialWindow;
  hud::partRow(*element) = 2;
  hud::partColumn(*element) = 3;
  // No face yet, so the first request has no previous face to send away.
  hud::elementParam3(*element) = -1;
  hud::elementInit(*element) = 1;
  // The window hands its portrait cell and its flag to the new face, then flips its own flag for
  // the next one. The first face therefore gets 0 and the second 1. The request is cleared, so one
  // request makes one face.
  Update(element);
  GAME_CETCObjParam* first = manager->FindObjectByHandle(uint32_t(hud::elementParam3(*element)), 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, uint32_t(hud::kTutorialFace));
  EXPECT_EQ(hud::partFlag(*first), 0);
  EXPECT_EQ(hud::partRow(*first), 2);
  EXPECT_EQ(hud::partFlag(*element), 1);
  EXPECT_EQ(hud::elementInit(*element), 0u);
  Update(element);
  // Switch 0 stays at 1 while a face is current. The window sets it to 0 to make the face leave,
  // and the face object still exists at that point.
  EXPECT_EQ(first->switches[0], 1u) << "no request, no change";

  hud::elementInit(*element) = 1;
  Update(element);
  EXPECT_EQ(first->switches[0], 0u) << "the previous face leaves";
  GAME_CETCObjParam* second = manager->FindObjectByHandle(uint32_t(hud::elementParam3(*element)), 0);
  ASSERT_NE(second, first);
  EXPECT_EQ(hud::partFlag(*second), 1);

  // The previous face already gone: the new face still comes.
  manager->DeleteObjectByHandle(second->handle);
  Frame();
  hud::elementInit(*element) = 1;
  Update(element);
  EXPECT_NE(manager->FindObjectByHandle(uint32_t(hud::elementParam3(*element)), 0), nullptr);
}

TEST_F(CockpitMessages, FacesStandByWindowAndSideWithTheirPortraitCell) {
  // The first digit of the texture name is 0 when the window belongs to the current side and 1
  // otherwise; the second is the portrait. Window 1 with portrait 1 thus uses 01 on side 1 and 11
  // on side 0. The position follows the same test, -568 for the current side and 570 for the
  // other, except that window 0 of kind 38 stands at (450, 10).
  struct Case {
    uint32_t kind;
    uint8_t window, portrait;
    uint32_t currentSide;
    float x, y;
    const char* texture;
  } const cases[] = {
      {37, 0, 0, 0, -568, 14, "cmn_ch_p_00.hip"}, {37, 1, 0, 0, 570, 14, "cmn_ch_p_10.hip"},
      {37, 1, 1, 1, -568, 14, "cmn_ch_p_01.hip"}, {38, 0, 0, 0, 450, 10, "cmn_ch_p_00.hip"},
      {38, 1, 1, 1, -568, 14, "cmn_ch_p_01.hip"}, {38, 1, 1, 0, 570, 14, "cmn_ch_p_11.hip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " window " << int(c.window) << " side " << c.currentSide);
    GAME_GetGameWork().CurrentSide = c.currentSide;
    GAME_CETCObjParam* face = Create("Element");
    face->kind = c.kind;
    hud::partIndex(*face) = c.window;
    hud::partFlag(*face) = c.portrait;
    hud::partRow(*face) = 1;
    hud::partColumn(*face) = 5;
    Update(face);
    EXPECT_EQ(face->position.x, c.x);
    EXPECT_EQ(face->position.y, c.y);
    EXPECT_EQ(face->images.textureList[0], List(c.texture));
    // Row 1 and column 5 give cell 1 * 8 + 5 = 13, with eight cells to a row.
    EXPECT_EQ(face->images.textureNo[0], 13u);
    EXPECT_EQ(face->images.width[0], 256u);
    ASSERT_EQ(face->quadCount, 1u);
    EXPECT_EQ(face->quads[0].points[0].x, -128.0f);
    EXPECT_EQ(face->quads[0].uvPoints[1].x, 256.0f);
    // A second setup would put the position back, so x staying at 0 shows that it ran only once.
    face->position = {0, 0};
    Update(face);
    EXPECT_EQ(face->position.x, 0.0f) << "set up once";
    EXPECT_EQ(face->quadCount, 1u);
  }
}

TEST_F(CockpitMessages, TheCameraScrollFollowsTheYaw) {
  VX_CameraList* list = VX_CameraList::Get();
  list->Create(1);
  VXSTEAM_CCameraFactory factory;
  uint32_t handle = 0;
  ASSERT_EQ(list->Add(&factory, &handle), 1);
  // The scroll reads the battle camera, which refers to the listed camera by this handle.
  BATTLE_CCamera::GetInstance()->cameraHandle = handle;
  VX_CCamera* camera = list->Get(handle);
  element->kind = hud::kCameraScroll;
  const float yaw = 75.0f * 3.14159265f / 180.0f;
  struct Case {
    VX_Vector3 direction;
    float offset;
  } const cases[] = {
      {{0, 0, 1}, 0},
      {{-std::sin(yaw), 0, std::cos(yaw)}, 1280},
      {{std::sin(yaw), 0, std::cos(yaw)}, -1280},
      {{0, 1, 0}, 0},  // Mend: looking straight up scrolls 0.
  };
  for (const Case& c : cases) {
    // The eye stands away from the origin, so the expected values hold only if the direction is
    // taken as target minus eye.
    camera->eye = {10, 20, 30};
    camera->target = {10 + c.direction.x, 20 + c.direction.y, 30 + c.direction.z};
    // 99 is no expected result, so the cases that expect 0 also prove that the offset was written.
    element->offset.x = 99;
    // Turning 75 degrees towards negative x scrolls by +1280, and the same turn the other way by
    // -1280. Looking straight up leaves no horizontal direction to take a yaw from.
    Update(element);
    EXPECT_NEAR(element->offset.x, c.offset, 0.05f) << c.direction.x << " " << c.direction.y;
  }
}

}  // namespace
