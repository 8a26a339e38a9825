// The picture page's grid as its draw list, written from the page's own rules, on a
// "gr_gallery" group of plain images: which picture each cell draws, where, in which colour,
// blend and layer, for an open, a new and a locked item (priced, too dear for the level,
// not for sale, dimmed) and a group header, texts on the cells' layer; the cursor's trail and head; the scroll bar.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/test/front_end_fixture.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/gallery_cursor.h"
#include "game/modes/gallery_thumbnails.h"
#include "game/modes/gallery_visual_task.h"
#include "tools/kit/hip.h"

namespace {

struct Drawn {
  std::string image;
  float left, top, right, bottom;
  uint32_t colour, blend, layer;
};

class GalleryGridDraw : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    Localize({{"GV_GroupTitleAC", u"Arcade"}, {"GV_CompRate", u"Rate"}});
    group = GetResidentGroup("gr_gallery");
    group->Reset();
    const std::pair<const char*, std::pair<uint32_t, uint32_t>> images[] = {
        {"t_open_a.hip", {120, 68}},       {"t_fresh_b.hip", {120, 68}}, {"new.hip", {40, 20}},
        {"kuro.hip", {120, 68}},           {"1.hip", {124, 72}},         {"icon00.hip", {24, 28}},
        {"gallery_tag_col00.hip", {150, 30}}, {"gallery_tag_00.hip", {1000, 30}}, {"2.hip", {132, 80}},
        {"arrow_2.hip", {20, 14}},         {"arrow_3.hip", {20, 14}},    {"bow_1.hip", {16, 292}},
        {"bow_2.hip", {4, 11}}};
    for (const auto& [name, size] : images) {
      kit::HipImage image;
      image.width = size.first;
      image.height = size.second;
      image.pixels.assign(size_t(image.width) * image.height, 0xFFFFFFFFu);
      kept.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(image)));
      ASSERT_EQ(group->AddTexture(kept.back()->data(), uint32_t(kept.back()->size()), name,
                                  CResidentPack::kHipImages, CResidentPack::kCommon),
                1);
    }
    group->SortTextureNames();
    group->ready = 1;
    for (int32_t i = 0; i < group->textureCount[CResidentPack::kCommon]; ++i)
      names[TextureListOfHandle(group->textureHandles[CResidentPack::kCommon][i])] =
          group->textureNames[CResidentPack::kCommon][i].text;
  }
  void TearDown() override {
    group->Reset();
    FrontEndTest::TearDown();
  }
  // The images drawn since the last take, in order, and the glyph quads' bounds and layers.
  std::vector<Drawn> Images() {
    std::vector<Drawn> out;
    glyphs = {};
    glyphLayers = {};
    for (const RecordedCommand& c : Take()) {
      if (c.opcode == kCmdPolygon) {
        const VX_PolygonPayload& head = c.As<VX_PolygonPayload>();
        const auto* v = reinterpret_cast<const VX_PolygonVertex*>(c.payload.data() + sizeof(VX_PolygonPayload));
        for (uint32_t k = 0; k < head.vertexCount; ++k) glyphs.push_back(v[k]);
        glyphLayers.push_back(head.layer);
        continue;
      }
      if (c.opcode != kCmdSprite) continue;
      const VX_SpritePayload& s = c.As<VX_SpritePayload>();
      const auto name = names.find(s.texture.list);
      out.push_back({name == names.end() ? "?" : name->second, s.corners[0].x, s.corners[0].y, s.corners[3].x,
                     s.corners[3].y, s.color0, s.blendMode, s.layer});
    }
    return out;
  }
  // A thumbnail of a hand-made record on the grid whose top row is 1, fully faded in.
  static Thumbnail Cell(const GalleryContentRecord& record, int32_t cell) {
    Thumbnail t(&record, cell, 7);
    t.alpha = 1.0f;
    t.rowOffset = -1;
    t.y = 318.0f + 79.0f * float(cell / 7 - 1);
    return t;
  }

  CResidentPack* group = nullptr;
  std::map<uint32_t, std::string> names;
  std::vector<VX_PolygonVertex> glyphs;
  std::vector<uint32_t> glyphLayers;
};

// Every glyph on the cells' layer: the board over it covers texts and cells beyond the
// grid's window alike.
void ExpectGlyphsOnTheCellsLayer(const std::vector<uint32_t>& layers) {
  for (uint32_t layer : layers) EXPECT_EQ(layer, 51u);
}

// An image drawn with its middle at (x, y).
void ExpectCentred(const Drawn& d, const char* image, float x, float y, float w, float h) {
  EXPECT_EQ(d.image, image);
  EXPECT_FLOAT_EQ(d.left, x - w / 2) << image;
  EXPECT_FLOAT_EQ(d.top, y - h / 2) << image;
  EXPECT_FLOAT_EQ(d.right, x + w / 2) << image;
  EXPECT_FLOAT_EQ(d.bottom, y + h / 2) << image;
}

void ExpectFrom(const Drawn& d, const char* image, float x, float y, float w, float h) {
  EXPECT_EQ(d.image, image);
  EXPECT_FLOAT_EQ(d.left, x) << image;
  EXPECT_FLOAT_EQ(d.top, y) << image;
  EXPECT_FLOAT_EQ(d.right, x + w) << image;
  EXPECT_FLOAT_EQ(d.bottom, y + h) << image;
}

constexpr uint32_t kCells = 51, kTexts = 53, kNormal = 1, kAdditive = 2;

// Cells at x = 203 + 135 (c mod 7), y = 318 + 79 (c div 7 - top row); highlight 0.65 at rest.
TEST_F(GalleryGridDraw, EachCellDrawsItsPicturesAtItsPlace) {
  const GalleryContentRecord open{"open_a", kGalleryArcadeImage, 0, 0, 1.0f, 0, 0, 0};
  Thumbnail t = Cell(open, 8);
  t.unlocked = 1;
  t.Draw();
  std::vector<Drawn> d = Images();
  ASSERT_EQ(d.size(), 1u) << "an open item: its thumbnail only";
  ExpectCentred(d[0], "t_open_a.hip", 338, 318, 120, 68);
  EXPECT_EQ(d[0].colour, 0xFFA6A6A6u) << "grey at the highlight, 0.65";
  EXPECT_EQ(d[0].layer, kCells);
  EXPECT_EQ(d[0].blend, kNormal);

  // New: the mark over the thumbnail at alpha x (1 - 0.3 sin(2 pi phase)); phase 0.25: 0.7.
  const GalleryContentRecord fresh{"fresh_b", kGalleryStoryImage, 0, 0, 1.0f, 0, 0, 0};
  t = Cell(fresh, 9);
  t.unlocked = t.isNew = 1;
  t.newPhase = 0.25f;
  t.highlight = 1.0f;
  t.Draw();
  d = Images();
  ASSERT_EQ(d.size(), 2u);
  ExpectCentred(d[0], "t_fresh_b.hip", 473, 318, 120, 68);
  EXPECT_EQ(d[0].colour, 0xFFFFFFFFu) << "selected: full";
  ExpectCentred(d[1], "new.hip", 473, 318, 40, 20);
  EXPECT_EQ(d[1].colour, 0xB3FFFFFFu);
  EXPECT_EQ(d[1].layer, kCells);

  // Locked, for sale but above the player's level (kind 2's tint 160, 98, 189 times 0.65):
  // the shade, the frame added, "Lv10" ending at (x + 64, y + 4) and the lock icon.
  const GalleryContentRecord dear{"dear_c", kGallerySaleImage, 0, 0, 1.0f, 500, 10, 0};
  t = Cell(dear, 10);
  t.levelTooHigh = 1;
  t.Draw();
  d = Images();
  ASSERT_EQ(d.size(), 3u);
  ExpectCentred(d[0], "kuro.hip", 608, 318, 120, 68);
  EXPECT_EQ(d[0].colour, 0xFF68407Bu);
  EXPECT_EQ(d[0].blend, kNormal);
  ExpectCentred(d[1], "1.hip", 608, 318, 124, 72);
  EXPECT_EQ(d[1].colour, 0xFF68407Bu);
  EXPECT_EQ(d[1].blend, kAdditive);
  ExpectCentred(d[2], "icon00.hip", 608, 318, 24, 28);
  EXPECT_EQ(d[2].colour, 0xFFFFFFFFu);
  EXPECT_EQ(d[2].layer, kCells);
  ASSERT_EQ(glyphs.size(), 4u * 4u) << "Lv10";
  float right = 0, top = 1e9f, bottom = 0;
  for (const VX_PolygonVertex& v : glyphs) {
    right = std::fmax(right, v.x);
    top = std::fmin(top, v.y);
    bottom = std::fmax(bottom, v.y);
  }
  EXPECT_NEAR(right, 672.0f, 1.0f) << "right-aligned at x + 64";
  EXPECT_NEAR((top + bottom) / 2, 322.0f, 2.0f) << "centred on y + 4";
  EXPECT_NEAR(bottom - top, 30.0f * 0.4f, 1.0f) << "scale 0.4";
  ExpectGlyphsOnTheCellsLayer(glyphLayers);

  // Within the level: the price, no lock icon; not for sale: "- - - -".
  const GalleryContentRecord priced{"priced_d", kGallerySpecialImage, 0, 0, 1.0f, 1000, 1, 0};
  t = Cell(priced, 11);
  t.Draw();
  d = Images();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1].image, "1.hip");
  EXPECT_EQ(glyphs.size(), 4u * 4u) << "1000";
  const GalleryContentRecord unsold{"unsold_e", kGalleryArtwork, 0, 0, 1.0f, 0, 0, 0};
  t = Cell(unsold, 12);
  t.Draw();
  d = Images();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(glyphs.size(), 4u * 4u) << "- - - -: four dashes";

  // Dimmed: the shade and the frame only.
  t = Cell(dear, 12);
  t.dimmed = 1;
  t.Draw();
  d = Images();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].image, "kuro.hip");
  EXPECT_EQ(d[1].image, "1.hip");
  EXPECT_TRUE(glyphs.empty());
}

// A header cell (cell 0, the arcade illustrations' row, one row above the top): the group's
// tag, then the header band, both at (96, y - 23), and the title from (192, y - 7); white,
// or the highlight while dimmed.
TEST_F(GalleryGridDraw, AHeaderDrawsItsGroupsTagTheBandAndTheTitle) {
  const GalleryContentRecord header{"", kGalleryHeader, 0, 0, 1.0f, 0, 0, 0};
  Thumbnail t = Cell(header, 0);
  ASSERT_FLOAT_EQ(t.y, 239.0f);
  t.Draw();
  std::vector<Drawn> d = Images();
  ASSERT_EQ(d.size(), 2u);
  ExpectCentred(d[0], "gallery_tag_col00.hip", 96, 216, 150, 30);
  ExpectCentred(d[1], "gallery_tag_00.hip", 96, 216, 1000, 30);
  EXPECT_EQ(d[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(d[1].layer, kCells);
  ASSERT_EQ(glyphs.size(), 6u * 4u) << "Arcade";
  float left = 1e9f;
  for (const VX_PolygonVertex& v : glyphs) left = std::fmin(left, v.x);
  EXPECT_NEAR(left, 192.0f, 2.0f);
  ExpectGlyphsOnTheCellsLayer(glyphLayers);
  t.dimmed = 1;
  t.highlight = 0.2f;
  t.Draw();
  d = Images();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].colour, 0xFF333333u);
  const GalleryContentRecord filler{"", kGalleryFiller, 0, 0, 1.0f, 0, 0, 0};
  t = Cell(filler, 1);
  t.Draw();
  EXPECT_TRUE(Images().empty()) << "a filler cell draws nothing";
}

// "2.hip" for the 8 trail entries, oldest first, at (8 - k) x 0.0625 x trail alpha, added;
// then the head at its alpha, blended; layer 51.
TEST_F(GalleryGridDraw, TheCursorDrawsItsTrailOldestFirstThenItsHead) {
  Cursor cursor(7, 4);
  ASSERT_EQ(cursor.Init(), 1);
  cursor.Jump(8);
  cursor.alpha = 1.0f;
  for (int k = 0; k < Cursor::kTrail; ++k) {
    cursor.trailAlpha[k] = 1.0f;
    cursor.trailY[k] = 397.0f - 16.0f * float(k);
  }
  cursor.Draw();
  const std::vector<Drawn> d = Images();
  ASSERT_EQ(d.size(), 9u);
  for (int k = 7, i = 0; k >= 0; --k, ++i) {
    ExpectCentred(d[size_t(i)], "2.hip", 338, 397.0f - 16.0f * float(k), 132, 80);
    EXPECT_EQ(d[size_t(i)].colour >> 24, uint32_t(std::lround(float(8 - k) * 0.0625f * 255.0f))) << k;
    EXPECT_EQ(d[size_t(i)].blend, kAdditive) << k;
    EXPECT_EQ(d[size_t(i)].layer, kCells);
  }
  ExpectCentred(d[8], "2.hip", 338, 397, 132, 80);
  EXPECT_EQ(d[8].colour, 0xFFFFFFFFu);
  EXPECT_EQ(d[8].blend, kNormal);
}

// The scroll bar at the item alpha on layer 53: the arrows round (1165, 240) and
// (1165, 570), the bar from (1157, 259), the knob from (1163, knob y), knob y a third of the
// way each frame toward 259 + (292 - L)(top row - 1) / (P - 2), L = 3 x 292 / (P - 2), P 80.
TEST_F(GalleryGridDraw, TheScrollBarDrawsItsArrowsBarAndKnob) {
  CSaveDataManager::GetInstance()->ResetAndDefaults();
  // The viewers' texture lists (the movie's among them) come from the program's generator.
  GAMESTEAM_CClassGenerator program;
  GAME_SetClassGenerator(&program);
  VisualTask* task = CreateVisualTask();
  GAME_SetClassGenerator(&frontEndGenerator);
  ASSERT_NE(task, nullptr);
  task->Activate();
  task->Update();
  Take();
  task->Draw();
  std::vector<Drawn> bar;
  for (const Drawn& d : Images())
    if (d.image.starts_with("arrow") || d.image.starts_with("bow")) bar.push_back(d);
  ASSERT_EQ(bar.size(), 4u);
  ExpectCentred(bar[0], "arrow_2.hip", 1165, 240, 20, 14);
  ExpectCentred(bar[1], "arrow_3.hip", 1165, 570, 20, 14);
  ExpectFrom(bar[2], "bow_1.hip", 1157, 259, 16, 292);
  ExpectFrom(bar[3], "bow_2.hip", 1163, 259, 4, 11);
  for (const Drawn& d : bar) {
    EXPECT_EQ(d.colour, 0xFFFFFFFFu) << d.image;
    EXPECT_EQ(d.layer, kTexts) << d.image;
  }
  // At the last top row the knob's target is the bar's foot less the knob.
  task->thumbnails->SetTopRow(79);
  const float length = 3.0f * 292.0f / 78.0f, target = 259.0f + (292.0f - length);
  float knob = 259.0f;
  for (int frame = 0; frame < 3; ++frame) {
    Take();
    task->Draw();
    knob += (target - knob) / 3.0f;
  }
  uint32_t knobs = 0;
  for (const Drawn& d : Images())
    if (d.image == "bow_2.hip") {
      EXPECT_NEAR(d.top, knob, 0.01f);
      ++knobs;
    }
  EXPECT_EQ(knobs, 1u);
  task->Release();
}

}  // namespace
