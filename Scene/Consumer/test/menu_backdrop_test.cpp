// The menu backdrop's layers read back from the commands a draw appends, on a group that
// holds every image at the size the kit gives it: the entry animation of rings and
// boards, the page change's red line, flash and highlight, the veil against the network
// page art, the gallery's board, each group's screen-sized title board on the kit's
// images of that group, a page without a place on the story board, and whole
// frames against golden command streams (test/data/backdrop_*.txt, one line a command;
// KS_WRITE_EXPECTED=1 writes them from this run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "Scene/Consumer/test/front_end_fixture.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/core/color.h"
#include "tools/kit/backdrop_packs.h"

namespace {

// The backdrop's group: every HIP image of the kit, and DDS images of the kit's sizes.
const std::vector<std::pair<std::string, kit::Bytes>>& GroupFiles() {
  // Built on the first call and kept for the whole run, so the images are encoded once and every
  // test shares the same bytes. The buffers stay alive until the program ends, which makes their
  // data pointers valid for as long as a group might refer to them.
  static const std::vector<std::pair<std::string, kit::Bytes>> files = [] {
    std::vector<std::pair<std::string, kit::Bytes>> out;
    for (const auto& [name, image] : kit::BackdropImages()) out.push_back({name, kit::WriteHip(image)});
    // The number is the image's width. 1280 marks a screen-sized image, 1280 by 768; every other
    // width is a square, so "device2.dds" is 2048 by 2048.
    const std::pair<const char*, uint32_t> dds[] = {
        {"bg1.dds", 1280},        {"ring.dds", 1024},    {"device1.dds", 1024},     {"device2.dds", 2048},
        {"device3.dds", 512},     {"flash_red.dds", 1280}, {"glad_waku.dds", 1280}, {"bg_player.dds", 1280},
        {"bg_rank.dds", 1280},    {"bg_ranking.dds", 1280}};
    for (const auto& [name, side] : dds) {
      const uint32_t height = side == 1280 ? 768 : side;
      // DXT1 stores each block of 4 by 4 pixels in 8 bytes, half a byte a pixel, hence the
      // division by two: 1280 x 768 / 2 = 491520 zero bytes for "bg1.dds".
      out.push_back({name, kit::WriteDds({side, height, kit::kDxt1, {kit::Bytes(size_t(side) * height / 2, 0)}})});
    }
    return out;
  }();
  return files;
}

// Measures a sprite's side between two corners. It gives the true length of a turned sprite too,
// where a difference of x alone would shrink with the angle.
float Distance(const VX_Vector2& a, const VX_Vector2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

uint32_t White(float alpha) { return VX_ColorFromFloat4(alpha, 1.0f, 1.0f, 1.0f); }

// A test steps the backdrop with Frames or draws it with DrawNow, which leaves that draw's
// commands in frame; Sprites, One, Rects and Dump then read frame and change nothing. The commands
// identify a texture by its list, so images has to hold a name for each texture that may be drawn
// before one of these looks it up.
class Backdrop : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    Johchu();
    group = GetResidentGroup("gr_background");
    group->Reset();
    for (const auto& [name, bytes] : GroupFiles()) {
      const int32_t sub = name.ends_with(".dds") ? CResidentPack::kDdsImages : CResidentPack::kHipImages;
      ASSERT_EQ(group->AddTexture(bytes.data(), uint32_t(bytes.size()), name.c_str(), sub, CResidentPack::kCommon), 1);
    }
    // Sorting comes after the last image is added and before Name, which pairs the handle and the
    // name that stand at the same index.
    group->SortTextureNames();
    group->ready = 1;
    Name(group);
    Name(GetResidentGroup_Johchu());
    MenuBackdrop::Init(nullptr);
  }
  void TearDown() override {
    // The group is emptied while the base fixture is still set up, the reverse of the order in
    // SetUp.
    group->Reset();
    FrontEndTest::TearDown();
  }
  // Adds the pack's textures to the map from texture list to file name. Entries from earlier calls
  // stay, and a list that is used again takes the new name, so this must run again whenever a
  // group is refilled.
  void Name(const CResidentPack* pack) {
    for (int32_t i = 0; i < pack->textureCount[CResidentPack::kCommon]; ++i)
      images[TextureListOfHandle(pack->textureHandles[CResidentPack::kCommon][i])] =
          pack->textureNames[CResidentPack::kCommon][i].text;
  }
  static std::vector<std::pair<std::string, kit::Bytes>> HipFiles(const kit::NamedHips& hips) {
    std::vector<std::pair<std::string, kit::Bytes>> out;
    for (const auto& [name, image] : hips) out.push_back({name, kit::WriteHip(image)});
    return out;
  }
  // The group again with these HIP images and the fixture's DDS images, the backdrop reset.
  void UseHips(const std::vector<std::pair<std::string, kit::Bytes>>& hips) {
    group->Reset();
    // A fatal assertion in here ends this function but not the test that called it, which is why
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE. The backdrop is initialised again at the
    // end, so variant and page have to be set after this call.
    for (const auto* files : {&hips, &GroupFiles()})
      for (const auto& [name, bytes] : *files) {
        const bool dds = name.ends_with(".dds");
        // Takes the HIP images from the argument and the DDS images from the fixture. "bg1.dds" in
        // the fixture's list gives true and true and is added; "titleboard_1.hip" there gives
        // false and true and is skipped, so it cannot clash with the group's own board.
        if (dds != (files != &hips)) continue;
        ASSERT_EQ(group->AddTexture(bytes.data(), uint32_t(bytes.size()), name.c_str(),
                                    dds ? CResidentPack::kDdsImages : CResidentPack::kHipImages,
                                    CResidentPack::kCommon),
                  1);
      }
    group->SortTextureNames();
    group->ready = 1;
    Name(group);
    MenuBackdrop::Init(nullptr);
  }
  // n frames of the scene: Update, then Draw; the last frame's commands are kept.
  void Frames(int n) {
    // The first Take drops whatever was recorded before this frame, so frame holds the commands of
    // one draw. With n = 0 the loop does not run and frame keeps its earlier contents; a test that
    // wants the state before the first step needs DrawNow.
    for (int f = 0; f < n; ++f) {
      Take();
      MenuBackdrop::Update();
      MenuBackdrop::Draw();
      frame = Take();
    }
  }
  // The draw as it is now, without a step.
  void DrawNow() {
    Take();
    MenuBackdrop::Draw();
    frame = Take();
  }
  // Returns the matching sprites in the order they were drawn, which tests use as an index. A
  // texture without a name makes at() throw, so an unknown image fails the test instead of being
  // passed over.
  std::vector<VX_SpritePayload> Sprites(const std::string& image) const {
    std::vector<VX_SpritePayload> out;
    for (const RecordedCommand& c : frame)
      if (c.opcode == kCmdSprite && images.at(c.As<VX_SpritePayload>().texture.list) == image)
        out.push_back(c.As<VX_SpritePayload>());
    return out;
  }
  // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. When
  // the image was not drawn the test goes on with an empty payload, and the failure names the
  // image.
  VX_SpritePayload One(const std::string& image) const {
    const std::vector<VX_SpritePayload> s = Sprites(image);
    EXPECT_EQ(s.size(), 1u) << image;
    return s.empty() ? VX_SpritePayload{} : s[0];
  }
  // Corners 0 and 3 lie diagonally opposite, so their midpoint is the centre even when the sprite
  // is turned or mirrored.
  static float CentreX(const VX_SpritePayload& s) { return (s.corners[0].x + s.corners[3].x) / 2.0f; }
  static float CentreY(const VX_SpritePayload& s) { return (s.corners[0].y + s.corners[3].y) / 2.0f; }
  static uint32_t Alpha(const VX_SpritePayload& s) { return s.color0 >> 24; }
  std::vector<VX_RectDrawParam> Rects() const {
    std::vector<VX_RectDrawParam> out;
    for (const RecordedCommand& c : frame)
      if (c.opcode == kCmdRect) {
        VX_RectDrawParam r;
        std::memcpy(&r, c.payload.data(), sizeof r);
        out.push_back(r);
      }
    return out;
  }
  // One line a command, numbers to a tenth.
  std::string Dump() const {
    std::ostringstream out;
    char line[400];
    auto corners = [](const VX_Vector2* c) {
      char text[160];
      std::snprintf(text, sizeof text, "(%.1f,%.1f) (%.1f,%.1f) (%.1f,%.1f) (%.1f,%.1f)", c[0].x, c[0].y, c[1].x, c[1].y,
                    c[2].x, c[2].y, c[3].x, c[3].y);
      return std::string(text);
    };
    for (const RecordedCommand& c : frame) {
      if (c.opcode == kCmdSprite) {
        const VX_SpritePayload& s = c.As<VX_SpritePayload>();
        std::snprintf(line, sizeof line, "sprite %s L%u %08x b%u s%u %s\n", images.at(s.texture.list).c_str(), s.layer,
                      s.color0, s.blendMode, s.shader, corners(s.corners).c_str());
      } else if (c.opcode == kCmdMultiTexSprite) {
        const VX_MultiTexSpritePayload& m = c.As<VX_MultiTexSpritePayload>();
        const VX_MultiTexStagePayload* stages = c.After<VX_MultiTexStagePayload>();
        std::string names;
        // The stages follow the payload directly in the command, stageCount of them; their names
        // are listed in stage order.
        for (uint32_t k = 0; k < m.stageCount; ++k) names += " " + images.at(stages[k].list);
        std::snprintf(line, sizeof line, "layered%s L%u %08x b%u %s mask %s\n", names.c_str(), m.layer, m.color,
                      m.blendMode, corners(m.corners).c_str(), corners(m.uv1).c_str());
      } else if (c.opcode == kCmdRect) {
        VX_RectDrawParam r;
        std::memcpy(&r, c.payload.data(), sizeof r);
        std::snprintf(line, sizeof line, "rect L%u %08x f%x (%.1f,%.1f)-(%.1f,%.1f)\n", r.layer, r.color, r.flags,
                      r.corner[0].x, r.corner[0].y, r.corner[2].x, r.corner[2].y);
      } else {
        // Other commands are written by opcode alone, so one that is added, lost or moved still
        // changes the stream.
        std::snprintf(line, sizeof line, "command %04x\n", c.opcode);
      }
      out << line;
    }
    return out.str();
  }
  void CompareGolden(const std::string& name) const {
    CompareGoldenStream(std::string(KS_TEST_SOURCE_DIR) + "/data/" + name, Dump());
  }

  CResidentPack* group = nullptr;
  std::map<uint32_t, std::string> images;
  std::vector<RecordedCommand> frame;
};

TEST_F(Backdrop, ResetRestoresTheClocksAndPageButKeepsTheGroupAndGalleryBoard) {
  MenuBackdrop* b = MenuBackdrop::Get();
  // A value unlike the board's usual 761, so that a reset which did write the field would show.
  b->galleryBoardX[0] = 10.0f;
  MenuBackdrop::SetVariant(3);
  MenuBackdrop::SetMode(2);
  Frames(5);
  MenuBackdrop::Reset();
  EXPECT_EQ(b->frameCount, 0);
  const float rings[6] = {1.15f, 1.25f, 0.71f, 0.66f, 0.28f, 0.26f};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(b->ringScale[r], rings[r]);
  EXPECT_EQ(b->device1Angle, 0.0f);
  EXPECT_EQ(b->device2Angle, -337.5f);
  EXPECT_EQ(b->device3Scale, 0.75f);
  EXPECT_EQ(b->page, 0);
  EXPECT_EQ(b->previousPage, 0);
  // An age far beyond the page change's last step, so nothing of that animation plays until
  // SetMode sets the count to 0.
  EXPECT_EQ(b->pageFrames, 9999);
  EXPECT_EQ(b->introFrames, 0);
  EXPECT_EQ(b->variant, 0);
  EXPECT_EQ(b->group, group);
  EXPECT_EQ(b->galleryBoardX[0], 10.0f) << "not touched by a reset";
  // Since a reset leaves this field alone, the test puts it back itself; otherwise the 10 would
  // carry over into the gallery test, which expects the highlight at 761.
  b->galleryBoardX[0] = 761.0f;
  MenuBackdrop::Init(GetResidentGroup("gr_legion_bg"));
  EXPECT_EQ(b->group, GetResidentGroup("gr_legion_bg"));
}

TEST_F(Backdrop, TheClocksStopWhereTheyShouldAndSetModeRemembersThePage) {
  MenuBackdrop* b = MenuBackdrop::Get();
  Frames(1200);
  EXPECT_EQ(b->frameCount, 1200) << "never capped";
  EXPECT_EQ(b->introFrames, 1000);
  // The stop at 100 applies to a count that is climbing towards it. The 9999 of a reset is already
  // past it and is not pulled down.
  EXPECT_EQ(b->pageFrames, 9999) << "no page change yet";
  MenuBackdrop::SetMode(2);
  EXPECT_EQ(b->pageFrames, 0);
  MenuBackdrop::SetMode(1);
  EXPECT_EQ(b->previousPage, 2);
  EXPECT_EQ(b->page, 1);
  Frames(150);
  EXPECT_EQ(b->pageFrames, 100);
}

// Ring 1 (the widest start) and ring 5 (the last, ten frames later) against their entry.
TEST_F(Backdrop, RingsGrowInFromHalfTheirScaleEachTwoFramesAfterTheLast) {
  // Relies on the rings being drawn in index order. at() throws if fewer than index + 1 rings were
  // drawn.
  auto ring = [this](int index) { return Sprites("ring.dds").at(size_t(index)); };
  DrawNow();
  ASSERT_EQ(Sprites("ring.dds").size(), 6u);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(Alpha(ring(r)), 0u) << "ring " << r << " is invisible";
  // Even while invisible, a ring is drawn at half its scale: 1024 x 1.25 x 0.5 = 640 pixels for
  // ring 1 and 1024 x 0.26 x 0.5 = 133.12 for ring 5.
  EXPECT_FLOAT_EQ(Distance(ring(1).corners[0], ring(1).corners[1]), 1024 * 1.25f * 0.5f);
  EXPECT_FLOAT_EQ(Distance(ring(5).corners[0], ring(5).corners[1]), 1024 * 0.26f * 0.5f);
  EXPECT_NEAR(CentreX(ring(1)), 640.0f, 0.01f);
  EXPECT_NEAR(CentreY(ring(1)), 384.0f, 0.01f);
  // By frame 15 ring 1 has reached 1024 x 1.25 = 1280 pixels, while ring 5, which started later,
  // is still under 99 percent of its 266.24. Ten more frames bring ring 5 to its full size.
  Frames(15);
  EXPECT_EQ(ring(1).color0, White(0.85f));
  EXPECT_NEAR(Distance(ring(1).corners[0], ring(1).corners[1]), 1280.0f, 0.01f);
  EXPECT_LT(Distance(ring(5).corners[0], ring(5).corners[1]), 1024 * 0.26f * 0.99f);
  Frames(10);
  EXPECT_EQ(ring(5).color0, White(0.35f));
  EXPECT_NEAR(Distance(ring(5).corners[0], ring(5).corners[1]), 1024 * 0.26f, 0.01f);
  // Ring 1 turns 75 degrees each 360 frames: 25 frames in, its top edge leans by 25 x 75 / 360.
  const VX_SpritePayload r1 = ring(1);
  // The direction of the top edge, from corner 0 to corner 1, gives the turn. The expected size is
  // 25 x 75 / 360 = 5.21 degrees; the sign is dropped below, so the sense of rotation is not part
  // of the check.
  const float lean = std::atan2(r1.corners[1].y - r1.corners[0].y, r1.corners[1].x - r1.corners[0].x);
  EXPECT_NEAR(std::fabs(lean) * 180.0f / 3.14159265f, 25.0f * 75.0f / 360.0f, 0.01f);
}

TEST_F(Backdrop, BoardsFadeInThroughAThirdAtFrameTenWhileTheModeSlidesAHundredPixels) {
  // The slide is even and the fade is not: at frame 10 of 20 the mode plate is halfway, 200 + 100
  // x 10 / 20 = 250, while the board's alpha is 0.3. The last case shows that both hold their end
  // values.
  struct Case {
    int frame;
    float alpha;
    float modeX;
  } const cases[] = {{0, 0.0f, 200.0f}, {10, 0.3f, 250.0f}, {20, 1.0f, 300.0f}, {40, 1.0f, 300.0f}};
  int at = 0;
  for (const Case& c : cases) {
    // Case frames are counted from the start, so each case steps by the difference: 0, 10, 10 and
    // 20 frames. The first steps by none and needs the separate draw on the next line.
    Frames(c.frame - at);
    if (c.frame == 0) DrawNow();
    at = c.frame;
    EXPECT_EQ(One("titleboard_1.hip").color0, White(c.alpha)) << c.frame;
    EXPECT_EQ(One("titleboard_1.hip").layer, 117u);
    EXPECT_FLOAT_EQ(CentreX(One("mode.hip")), c.modeX) << c.frame;
    EXPECT_FLOAT_EQ(CentreY(One("mode.hip")), 110.0f);
  }
}

TEST_F(Backdrop, APageChangePlaysTheRedLineAndFlashAgainEvenOnTheSamePage) {
  // Long enough for the entry animation to end, so what moves afterwards comes from the page
  // change.
  Frames(200);
  EXPECT_EQ(Alpha(One("flash_red.dds")), 0u) << "no flash after a reset";
  MenuBackdrop::SetMode(0);  // the page already shown
  // lineHeight is a factor on the line's 160 pixels. The line starts 800 pixels tall and
  // transparent at frame 10, is 160 tall and opaque at 15, where the flash peaks too, and has
  // shrunk to 24 at half alpha by 40.
  struct Case {
    int pageFrames;
    float lineAlpha, lineHeight, flash;
  } const cases[] = {{10, 0.0f, 5.0f, 0.0f}, {15, 1.0f, 1.0f, 1.0f}, {40, 0.5f, 0.15f, 0.0f}, {70, 0.0f, 0.0f, 0.0f}};
  int at = 0;
  for (const Case& c : cases) {
    Frames(c.pageFrames - at);
    at = c.pageFrames;
    const std::vector<VX_SpritePayload> line = Sprites("redline.hip");
    if (c.lineHeight == 0.0f) {
      EXPECT_TRUE(line.empty()) << "a line of no height is not drawn";
    } else {
      ASSERT_EQ(line.size(), 1u);
      EXPECT_EQ(line[0].color0, White(c.lineAlpha)) << c.pageFrames;
      EXPECT_FLOAT_EQ(line[0].corners[3].y - line[0].corners[0].y, 160.0f * c.lineHeight);
      EXPECT_FLOAT_EQ(CentreX(line[0]), 834.0f);
    }
    EXPECT_EQ(One("flash_red.dds").color0, White(c.flash)) << c.pageFrames;
    // The highlight slides from and to the same place.
    EXPECT_FLOAT_EQ(CentreX(Sprites("storyselect_2.hip").at(0)), 736.0f);
  }
}

TEST_F(Backdrop, TheHighlightCrossesToTheNewPageInThreeFrames) {
  Frames(30);
  MenuBackdrop::SetMode(1);
  // Frames(1) would run Update first and show page frame 1, so the moment of the change itself has
  // to be drawn without a step.
  DrawNow();  // page frames 0
  std::vector<VX_SpritePayload> old = Sprites("storyselect_2.hip");
  ASSERT_EQ(old.size(), 1u) << "only the fading one: no new highlight on the old page";
  EXPECT_EQ(old[0].color0, White(1.0f));
  EXPECT_FLOAT_EQ(CentreX(old[0]), 736.0f);
  EXPECT_EQ(Alpha(One("load_2.hip")), 0u);
  Frames(1);
  // One frame of three covers a third of the way from 736 to 1056: 736 + 320 / 3 = 842.67.
  EXPECT_FLOAT_EQ(CentreX(One("load_2.hip")), (2 * 736.0f + 1056.0f) / 3.0f);
  Frames(2);  // page frames 3
  EXPECT_EQ(One("load_2.hip").color0, White(1.0f));
  EXPECT_FLOAT_EQ(CentreX(One("load_2.hip")), 1056.0f);
  EXPECT_FLOAT_EQ(CentreX(One("category_eff.hip")), 1056.0f);
  EXPECT_EQ(Alpha(One("storyselect_2.hip")), 0u) << "the previous highlight is gone";
  // The plates under the highlights are drawn for the old page and the new one alike.
  EXPECT_EQ(Sprites("load_1.hip").size(), 1u);
  EXPECT_EQ(Sprites("storyselect_1.hip").size(), 1u);
}

// Back from the tips pages (2 and 3) the story board has no place for them: no highlight
// for such a page, and a page with a place appears at it.
TEST_F(Backdrop, APageWithoutAPlaceOnTheStoryBoardHasNoHighlight) {
  Frames(30);
  MenuBackdrop::SetMode(3);
  Frames(1);
  EXPECT_TRUE(Sprites("dlc_2.hip").empty());
  EXPECT_TRUE(Sprites("category_eff.hip").empty());
  EXPECT_EQ(Sprites("storyselect_2.hip").size(), 1u) << "page 0 fades out";
  MenuBackdrop::SetMode(1);
  Frames(1);
  EXPECT_TRUE(Sprites("dlc_2.hip").empty()) << "no fading highlight for page 3";
  // After a page with a place, the first frame would still be a third of the way along the slide,
  // as in the test above; coming from page 3 there is nowhere to slide from.
  EXPECT_FLOAT_EQ(CentreX(One("load_2.hip")), 1056.0f) << "at its own place from the start";
}

TEST_F(Backdrop, TheGalleryHasTheFlashButNoRedLineAndTogglesItsTwoPages) {
  MenuBackdrop::SetVariant(2);
  Frames(30);
  for (int32_t toggle = 0; toggle < 4; ++toggle) {
    // Gives 1, 0, 1, 0. Starting with 1 makes each SetMode a real change, since the backdrop
    // begins on page 0.
    const int32_t page = (toggle + 1) % 2;
    MenuBackdrop::SetMode(page);
    // Frame 15 is where the flash stands at full alpha.
    Frames(15);
    EXPECT_TRUE(Sprites("redline.hip").empty());
    EXPECT_EQ(One("flash_red.dds").color0, White(1.0f));
    const char* highlight = page ? "sound_2.hip" : "visual_2.hip";
    EXPECT_FLOAT_EQ(CentreX(Sprites(highlight).at(0)), page ? 1050.0f : 761.0f);
    EXPECT_EQ(Sprites(highlight).at(0).layer, 52u);
  }
  const std::vector<VX_SpritePayload> arrows = Sprites("arrow.hip");
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_FLOAT_EQ(CentreX(arrows[0]), 604.0f);
  EXPECT_FLOAT_EQ(CentreX(arrows[1]), 1190.0f);
  EXPECT_GT(arrows[1].corners[0].x, arrows[1].corners[3].x) << "the right arrow is mirrored";
}

// On the gallery group's images the board (layer 52, over the thumbnails' 51) covers the
// screen below the grid's four rows (their cells end at y 587) and keeps them in sight,
// so the rows the grid dims beyond them do not show.
TEST_F(Backdrop, TheGallerysBoardCoversTheRowsBelowTheGrid) {
  static const std::vector<std::pair<std::string, kit::Bytes>> gallery = HipFiles(kit::BackdropImages("gr_gallery_bg"));
  ASSERT_NO_FATAL_FAILURE(UseHips(gallery));
  MenuBackdrop::SetVariant(2);
  Frames(30);
  const VX_SpritePayload board = One("titleboard_1.hip");
  EXPECT_EQ(board.layer, 52u);
  const kit::HipImage image = kit::GalleryBoard();
  const int32_t top = int32_t(board.corners[0].y);
  // The board is drawn at its image's own height, so a screen row turns into an image row by
  // subtracting top. alphaAt depends on this.
  ASSERT_EQ(int32_t(board.corners[3].y) - top, int32_t(image.height));
  const auto alphaAt = [&](int32_t x, int32_t screenY) { return image.pixels[size_t(screenY - top) * image.width + x] >> 24; };
  for (int32_t y = 0; y < 768; ++y)
    for (int32_t x = 0; x < 1280; x += 8) {
      // Every eighth column is sampled. Rows 590 to 599 fall under neither check, which leaves the
      // board's upper edge free to lie anywhere between the grid and row 600.
      if (y >= 600) {
        ASSERT_EQ(alphaAt(x, y), 0xFFu) << x << ", " << y << ": a row below the grid shows";
      } else if (y >= 200 && y < 590 && x >= 140 && x < 1140) {
        ASSERT_EQ(alphaAt(x, y), 0u) << x << ", " << y << ": the grid is hidden";
      }
    }
}

// Each group's screen-sized board as its variant draws it: it covers the screen, opaque on
// its title band (which holds the screen's title plates and entries) and its foot band, and
// clear between them, where every screen's lists are (rows 180 to 600). The plates on the
// band carry their names.
TEST_F(Backdrop, EachGroupsBoardFramesTheScreenAndLeavesTheListsClear) {
  // group picks the kit's images and the board's look, while variant and page drive the backdrop.
  // onTheBand lists the plates that have to be drawn inside the title band, and may be empty.
  struct Case {
    const char* group;
    int32_t variant, page;
    const char* board;
    uint32_t layer;
    std::vector<const char*> onTheBand;
  } const cases[] = {
      {"gr_background", 0, 1, "titleboard_1.hip", 117, {"mode.hip", "storyselect_1.hip", "load_1.hip", "load_2.hip"}},
      {"gr_background", 8, 3, "titleboard_2.hip", 117, {"mode.hip", "tips_1.hip", "tips_2.hip"}},
      {"gr_tutorial_bg", 5, 0, "titleboard_1.hip", 45, {"mode.hip"}},
      {"gr_network_bg", 3, 1, "titleboard_1.hip", 45, {}},
      {"gr_abyss_bg", 10, 0, "titleboard_1.hip", 45, {"abyss_title.hip"}},
      {"gr_abyss_bg", 11, 0, "titleboard_1.hip", 65, {"abyss_item_shop.hip"}},
  };
  constexpr int32_t kListsTop = 180, kListsBottom = 600;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + " variant " + std::to_string(c.variant));
    const kit::NamedHips hips = kit::BackdropImages(c.group);
    // The images go into the fixture's own group whichever group they are made for, so the
    // backdrop keeps drawing from one group and just its contents differ from case to case.
    ASSERT_NO_FATAL_FAILURE(UseHips(HipFiles(hips)));
    MenuBackdrop::SetVariant(c.variant);
    MenuBackdrop::SetMode(c.page);
    // Past frame 20, when the board's fade ends, so its colour can be compared with full white.
    Frames(30);
    const VX_SpritePayload board = One(c.board);
    EXPECT_EQ(board.layer, c.layer);
    EXPECT_EQ(board.color0, White(1.0f));
    ASSERT_FLOAT_EQ(board.corners[0].x, 0.0f);
    ASSERT_FLOAT_EQ(board.corners[3].x, 1280.0f);
    // The board may reach beyond the screen above and below. top is then zero or negative, and y -
    // top stays a valid image row for every screen row from 0 to 767.
    ASSERT_LE(board.corners[0].y, 0.0f);
    ASSERT_GE(board.corners[3].y, 768.0f);
    const kit::ScreenBoardLook* look = nullptr;
    // Matched by group and image together, because several groups have a "titleboard_1.hip" with a
    // look of its own.
    for (const kit::ScreenBoardLook& l : kit::ScreenBoardLooks())
      if (std::string(l.group) == c.group && std::string(l.image) == c.board) look = &l;
    ASSERT_NE(look, nullptr);
    const kit::HipImage* image = nullptr;
    for (const auto& [name, hip] : hips)
      if (name == c.board) image = &hip;
    // The pixel index below uses 1280 as the row length, so the width has to be settled first.
    ASSERT_EQ(image->width, 1280u);
    const int32_t top = int32_t(board.corners[0].y);
    for (int32_t y = 0; y < 768; ++y) {
      // Both bands include their top row and exclude their bottom one.
      const bool band = (y >= int32_t(look->titleTop) && y < int32_t(look->titleBottom)) ||
                        (y >= int32_t(look->footTop) && y < int32_t(look->footBottom));
      if (y >= kListsTop && y < kListsBottom) {
        ASSERT_FALSE(band) << y << ": a band over the lists";
      }
      for (uint32_t x = 0; x < 1280; x += 8) {
        const uint32_t alpha = image->pixels[size_t(y - top) * 1280 + x] >> 24;
        if (band) {
          // A band may be slightly see-through, down to 224 of 255, but outside the bands the
          // alpha has to be exactly 0, also above the title band and below the foot band.
          ASSERT_GE(alpha, 0xE0u) << x << ", " << y << ": the band is open";
        } else {
          ASSERT_EQ(alpha, 0u) << x << ", " << y << ": the board covers the screen";
        }
      }
    }
    for (const char* plate : c.onTheBand) {
      EXPECT_FALSE(Sprites(plate).empty()) << plate;
      // Its name in letters of a third colour over the plate's fill and edge.
      for (const auto& [name, hip] : hips) {
        if (name != plate) continue;
        EXPECT_GE(std::set<uint32_t>(hip.pixels.begin(), hip.pixels.end()).size(), 3u) << plate;
      }
      for (const VX_SpritePayload& s : Sprites(plate)) {
        EXPECT_GE(s.corners[0].y, float(look->titleTop)) << plate;
        EXPECT_LE(s.corners[3].y, float(look->titleBottom)) << plate;
      }
    }
  }
}

TEST_F(Backdrop, NetworkPagesOneToThreeShowPageArtInsteadOfTheVeil) {
  MenuBackdrop::SetVariant(3);
  // Indexed by page. Page 0 has no art, and the inner loop starts at 1 so that the null entry is
  // not looked up.
  const char* art[4] = {nullptr, "bg_player.dds", "bg_rank.dds", "bg_ranking.dds"};
  for (int32_t page = 0; page < 4; ++page) {
    MenuBackdrop::SetMode(page);
    Frames(1);
    // Checks all three images on each page, so art left over from the page before would fail as
    // well as art that is missing.
    for (int32_t other = 1; other < 4; ++other) EXPECT_EQ(Sprites(art[other]).size(), other == page ? 1u : 0u);
    const std::vector<VX_RectDrawParam> veil = Rects();
    ASSERT_EQ(veil.size(), page == 0 ? 1u : 0u) << page;
    if (page == 0) {
      EXPECT_EQ(veil[0].color, VX_ColorFromFloat4(0.57f, 0.0f, 0.0f, 0.0f));
      EXPECT_EQ(veil[0].flags & kRectFilled, kRectFilled);
      EXPECT_EQ(veil[0].layer, 45u);
    }
  }
  for (int32_t variant : {5, 6, 10, 11}) {
    MenuBackdrop::SetVariant(variant);
    Frames(1);
    EXPECT_TRUE(Rects().empty()) << "no veil in variant " << variant;
  }
}

// The lines show through a window of the mask that closes over each 151-frame cycle.
TEST_F(Backdrop, TheLineLayersAreSeenThroughAClosingMaskWindow) {
  auto layered = [this](const char* image) {
    for (const RecordedCommand& c : frame)
      if (c.opcode == kCmdMultiTexSprite && images.at(c.After<VX_MultiTexStagePayload>()[0].list) == image) return c;
    // A command built by default has opcode 0, which the tests below read as "not drawn".
    return RecordedCommand{};
  };
  Frames(75);  // geoline_1: w = 0.5, e = 0.75
  const RecordedCommand c = layered("geoline_1.hip");
  ASSERT_EQ(c.opcode, uint32_t(kCmdMultiTexSprite));
  const VX_MultiTexSpritePayload& m = c.As<VX_MultiTexSpritePayload>();
  ASSERT_EQ(m.stageCount, 2u);
  EXPECT_EQ(images.at(c.After<VX_MultiTexStagePayload>()[1].list), "geoline_mask.hip");
  EXPECT_NEAR(m.uv1[0].x, 0.8f, 1e-5f);
  EXPECT_NEAR(m.uv1[3].x, 0.2f, 1e-5f) << "a reversed window: 0.8 - 0.6";
  EXPECT_EQ(m.color, White(1.0f));
  EXPECT_EQ(m.layer, 45u);
  // 76 more frames reach frame 151, the first of the second cycle.
  Frames(151 - 75);  // a new cycle starts transparent: nothing drawn
  EXPECT_EQ(layered("geoline_1.hip").opcode, 0u);
  // The second line layer is visible at the very frame where the first starts over, so the two do
  // not run through their cycles in step.
  EXPECT_EQ(layered("geoline_2.hip").opcode, uint32_t(kCmdMultiTexSprite));
}

TEST_F(Backdrop, AGroupWithoutTheImagesDrawsTheStandInImageAndNoLines) {
  CResidentPack* empty = GetResidentGroup("gr_tutorial_bg");
  empty->Reset();
  // The group is marked ready although it holds no textures, so each image the variant asks for is
  // missing from it.
  empty->ready = 1;
  MenuBackdrop::Init(empty);
  MenuBackdrop::SetVariant(5);
  // Frame 80 lies in the middle of a line cycle; at 75 the full group shows "geoline_1.hip". The
  // missing line layers therefore come from the missing images and not from a cycle's transparent
  // start.
  Frames(80);
  EXPECT_FALSE(Sprites("training_carsol3.hip").empty());
  for (const RecordedCommand& c : frame) EXPECT_NE(c.opcode, uint32_t(kCmdMultiTexSprite));
  // TearDown resets the fixture's own group, so this other one has to be cleared here.
  empty->Reset();
}

TEST_F(Backdrop, ChosenFramesMatchTheirGoldenStreams) {
  DrawNow();
  CompareGolden("backdrop_story_init.txt");
  // The four streams build on one another: each step continues from the clocks the last one left,
  // so a changed frame count here alters the later streams too.
  Frames(40);
  MenuBackdrop::SetMode(1);
  // Two frames into the change the highlight is still on its way, as it arrives on the third.
  Frames(2);
  CompareGolden("backdrop_story_page_change.txt");
  MenuBackdrop::SetVariant(3);
  MenuBackdrop::SetMode(2);
  Frames(12);
  CompareGolden("backdrop_network_page_art.txt");
  MenuBackdrop::SetVariant(8);
  Frames(1);
  CompareGolden("backdrop_story_tips.txt");
}

TEST(UISpriteRecord, IsBuiltAtRest) {
  const CUISprite s;
  EXPECT_EQ(s.flags, 0u);
  EXPECT_EQ(s.colour, 0xFFFFFFFFu);
  EXPECT_EQ(s.layer, 94);
  EXPECT_EQ(s.depth, 0.5f);
  EXPECT_EQ(s.scale[0], 1.0f);
  EXPECT_EQ(s.cornerColours[0], 0u);
  EXPECT_EQ(s.layerCount, 0);
  EXPECT_STREQ(s.image.text, "");
  // The extra layers are filled in even though layerCount is 0, so a slot taken into use later
  // starts without an image name, with blend 1 and in opaque white.
  for (int i = 0; i < CUISprite::kExtraLayers; ++i) {
    EXPECT_STREQ(s.layerImages[i].text, "");
    EXPECT_EQ(s.layerBlends[i], 1);
    EXPECT_EQ(s.layerColours[i], 0xFFFFFFFFu);
  }
}

}  // namespace
