// The off-screen markers of a fighter or its companion, and the arcade-event message
// window typing its message and changing faces.
#include <deque>
#include <memory>

#include "Scene/Battle/battle_camera.h"
#include "engine/asset/font.h"
#include "engine/core/text_table.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/hud/test/cockpit_fixture.h"
#include "game/modes/story/event_manager.h"
#include "tools/kit/atf.h"

namespace {

// Each test turns one idle script element into the HUD part under test by setting its kind and
// parameters, runs Update and reads the element's fields back. SetUp fixes the camera's visible
// range, so the marker positions can be worked out by hand, and Place moves a fighter against that
// range. SetMessages puts a text table into the scene's text tables and points the event manager
// at it, which is where the message window finds its message. Fighter slot, event text, text
// tables and language are shared by the whole program, so TearDown resets them before the base
// class cleans up.
class CockpitMarkers : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    Load({{{"Element", {Ui("Wait", {1000})}}, {"MessageFace", {Ui("Wait", {1000})}}}, {}}, {},
         {{"cmn_ch_l_00.hip", Image(8, 8)}, {"cmn_ch_l_11.hip", Image(8, 8)}});
    element = Create("Element");
    BATTLE_CCamera& camera = *BATTLE_CCamera::GetInstance();
    // The range is 1280 pixels wide, so world x -640 is screen x 0 and world x 0 is screen x 640.
    // With the top at 700, the bottom edge of -68 used below implies a height of 768.
    camera.visibleLeft = -640;
    camera.visibleRight = 640;
    camera.visibleTop = 700;
  }
  void TearDown() override {
    GAME_GetGameWork().BattleSlot[1].Fighter = 0;
    GAME_CEventManager::GetInstance()->eventText = UINT32_MAX;  // no such text
    GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
    CockpitSaveLanguage(0);
    CockpitTest::TearDown();
  }
  static void CockpitSaveLanguage(uint32_t language) {
    CSaveDataManager::GetSaveData()->SetU32(kSaveLanguage, language);
  }
  // The fighter of the side at world pixel (x, y).
  static void Place(uint32_t side, int32_t x, int32_t y) {
    OBJ_CCharBase* f = Battle()->GetPlayer(int(side));
    // Positions are stored in thousandths of a pixel, so pixel 840 becomes 840000.
    f->posX = x * 1000;
    f->posY = y * 1000;
  }
  // A message table of the texts as the event scripts' table.
  static void SetMessages(const std::vector<std::u16string>& texts) {
    std::vector<kit::AtfEntry> entries;
    // All entries carry the same label, so a message can be told apart only by its index in the
    // table.
    for (const std::u16string& text : texts) entries.push_back({"m", text});
    // Static, so the bytes outlive this call, and a deque, because adding at its end leaves
    // references to earlier elements valid.
    static std::deque<kit::Bytes> kept;  // the tables read their texts in place
    const kit::Bytes& bytes = kept.emplace_back(kit::WriteAtf(entries));
    auto table = std::make_unique<VX_CText_ATF>();
    table->Open(bytes.data(), bytes.size());
    table->fontId = 3;
    uint32_t id = 0;
    // The unique_ptr gives up the table here. A failed ASSERT returns from this helper only, so
    // the calling test would go on with eventText unchanged.
    ASSERT_EQ(GAME_SceneTextTable::Get().AddObject(table.release(), &id), 1);
    GAME_CEventManager::GetInstance()->eventText = id;
  }
  // The window writes 16-bit characters into a text field of another type. The string built here
  // ends at the first zero character.
  std::u16string Shown() const { return reinterpret_cast<const char16_t*>(element->text); }
};

TEST_F(CockpitMarkers, AMarkerFadesInWhileItsFighterIsOffScreenAndIsHeldAtTheEdge) {
  element->kind = hud::kOffscreenMarker;
  element->side = 0;
  Place(0, 840, 0);  // 200 pixels right of the visible range
  // World x 840 is screen x 1480, beyond the 1280-pixel width, so the marker is held 64 pixels
  // inside the right edge, at 1216. This first update also does the setup: alpha 0 and one
  // 64-pixel picture centred on the element, hence the corner at -32.
  Update();
  EXPECT_EQ(hud::elementInit(*element), 1u);
  EXPECT_EQ(element->alpha, 0.0f);
  ASSERT_EQ(element->quadCount, 1u);
  EXPECT_EQ(element->quads[0].points[0].x, -32.0f);
  EXPECT_EQ(element->images.width[0], 64u);
  EXPECT_EQ(element->alphaVelocity, 0.1f);
  EXPECT_EQ(element->position.x, 1216.0f);
  EXPECT_EQ(element->offset.y, -32.0f);

  struct Case {
    int32_t x, y, phase;
    float fade, at;
  } const cases[] = {
      {0, 0, 3, -0.1f, 640},        // on screen
      {-740, 0, 3, -0.1f, 64},      // exactly 100 pixels past the left edge
      {-741, 0, 3, 0.1f, 64},       // beyond it
      {0, -569, 3, 0.1f, 640},      // more than 500 below the screen's bottom edge (-68)
      {0, -568, 3, -0.1f, 640},     // exactly 500
      {840, 0, 2, -0.1f, 1216},     // outside the fight it fades out
  };
  // The same marker goes through all the cases. Both limits are strict: the left one is -640 - 100
  // = -740, so -741 is the first x that fades in, and the lower one is -68 - 500 = -568, so -569
  // is the first y.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    Place(0, c.x, c.y);
    Sequence().phase = c.phase;
    Update();
    EXPECT_EQ(element->alphaVelocity, c.fade);
    EXPECT_EQ(element->position.x, c.at);
  }
  // Seven updates have run by now, and the picture was still added only once.
  EXPECT_EQ(element->quadCount, 1u) << "set up once";
}

TEST_F(CockpitMarkers, ACompanionMarkerWaitsOutOfSightUnlessItsFighterHasOne) {
  element->kind = hud::kOffscreenMarker;
  element->side = 1;
  // Parameter 1 makes this the marker of the companion instead of the fighter.
  hud::elementParam(*element) = 1;
  Update();
  EXPECT_EQ(element->position.x, 5000.0f);
  EXPECT_EQ(element->position.y, 5000.0f);
  // While parked at (5000, 5000) the marker is not set up, so the setup still happens once a
  // fitting fighter appears.
  EXPECT_EQ(hud::elementInit(*element), 0u);

  GAME_GetGameWork().BattleSlot[1].Fighter = 9;
  Update();
  EXPECT_EQ(element->priorityOffset, 10.0f);
  EXPECT_EQ(element->offset.y, 0.0f) << "only side 0 moves up";
  EXPECT_EQ(element->alphaVelocity, -0.1f) << "no companion: the target is (0, 0), on screen";

  GAME_CETCObjParam* facing = Create("Element");
  facing->kind = hud::kMarkerFacing;
  facing->side = 1;
  hud::elementParam(*facing) = 1;
  // The facing takes its value from an input side, 0 or 1, so a 7 that survives proves nothing was
  // written.
  facing->mirror = 7;
  Update(facing);
  EXPECT_EQ(facing->mirror, 7u) << "no companion: the facing stays";
  EXPECT_EQ(facing->priorityOffset, 10.0f);
}

TEST_F(CockpitMarkers, TheFighterMarkerTurnsWithTheSavedFacing) {
  element->kind = hud::kMarkerFacing;
  element->side = 1;
  // Going from 1 to 0 shows that the mirror is rewritten on each update and not just set once.
  for (uint32_t inputSide : {1u, 0u}) {
    Battle()->GetPlayer(1)->inputSide = inputSide;
    Update();
    EXPECT_EQ(element->mirror, inputSide);
  }
  SetFighterPresent(1, false);
  element->mirror = 5;
  Update();
  EXPECT_EQ(element->mirror, 5u) << "no fighter, no update";
}

TEST_F(CockpitMarkers, AMessageWindowTypesOneCharacterAFrameOrRevealsTheWholeText) {
  SetMessages({u"first", u"abc"});
  element->kind = hud::kMessageWindow;
  // Message 1 is the second entry, "abc". Parameter 3 holds the handle of the current face, and -1
  // means there is none yet.
  hud::elementParam(*element) = 1;
  hud::elementParam3(*element) = -1;
  // The first update shows nothing and each later one adds a character, so three characters take
  // four updates. The slot count must stay at 1, because the window refills its slot and does not
  // append one per frame.
  for (std::u16string expected : {u"", u"a", u"ab", u"abc"}) {
    Update();
    EXPECT_EQ(Shown(), expected);
    ASSERT_EQ(element->textSlotCount, 1u);
    EXPECT_EQ(element->textSlots[0].fontSelector, 19u);
    EXPECT_EQ(element->textSlots[0].flags, kTextWide);
    EXPECT_EQ(element->textSlots[0].offset.x, -400.0f);
    EXPECT_EQ(element->textSlots[0].priority, -10.0f);
  }
  EXPECT_EQ(hud::elementLatch(*element), 1u) << "set once the count passes the length";

  // From language 4 on: the whole text with a reveal count that grows by one a frame.
  CockpitSaveLanguage(4);
  // Parameter 2 is the typing count. Both it and the latch must be cleared to start the typing
  // again, since a latched window shows its whole message.
  hud::elementParam2(*element) = 0;
  hud::elementLatch(*element) = 0;
  Update();
  EXPECT_EQ(Shown(), u"abc");
  // The text is complete from the first frame here, so the typing progress is visible only in the
  // fourth slot parameter, which goes from 0 to 1.
  EXPECT_EQ(element->textSlots[0].params[2], 800u);
  EXPECT_EQ(element->textSlots[0].params[3], 0u);
  Update();
  EXPECT_EQ(element->textSlots[0].params[3], 1u);

  // A latched window shows its whole message at once.
  CockpitSaveLanguage(1);
  hud::elementParam(*element) = 0;
  hud::elementParam2(*element) = 0;
  hud::elementLatch(*element) = 1;
  Update();
  EXPECT_EQ(Shown(), u"first");
  // The count jumps from 0 straight to 5, the length of "first".
  EXPECT_EQ(hud::elementParam2(*element), 5);
}

TEST_F(CockpitMarkers, AMessageNumberOutsideTheTableShowsNothingButFacesStillChange) {
  SetMessages({u"only"});
  element->kind = hud::kMessageWindow;
  hud::elementParam3(*element) = -1;
  // With one entry only number 0 is valid. The cases are one below, one past the end and one far
  // beyond it.
  for (int32_t n : {-1, 1, 1000}) {
    hud::elementParam(*element) = n;
    // A stale count of 3 shows that the window clears its slots and does not merely leave them
    // alone.
    element->textSlotCount = 3;
    Update();
    EXPECT_EQ(element->textSlotCount, 0u) << n;
  }
  // Mend: a message longer than the text buffer is cut to 511 characters.
  SetMessages({std::u16string(700, u'x')});
  hud::elementParam(*element) = 0;
  // The latch skips the typing, so a single update shows as much of the 700 characters as fits:
  // 511 and a terminator, 512 in all.
  hud::elementLatch(*element) = 1;
  Update();
  EXPECT_EQ(Shown().size(), 511u);

  // For a marker this field records that the setup is done; for a message window it is a request
  // for a new face. The update answers it by creating the face and storing its handle in parameter
  // 3.
  hud::elementInit(*element) = 1;
  Update();
  GAME_CETCObjParam* face = manager->FindObjectByHandle(uint32_t(hud::elementParam3(*element)), 0);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->kind, uint32_t(hud::kMessageFace));
}

}  // namespace
