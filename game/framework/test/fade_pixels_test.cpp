// Fades and text effects through the whole renderer on the off-screen device: what the
// recorded commands cannot show is whether the picture comes out covered, blended and
// the right way up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Scene/Battle/bg_manager.h"
#include "engine/asset/texture_list.h"
#include "engine/asset/tool_font.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/test/command_fixture.h"
#include "engine/render/text_queue.h"
#include "game/framework/fade_controller.h"
#include "game/framework/scene_resources.h"
#include "game/framework/text_effect.h"
#include "game/framework/text_effect_draw.h"
#include "game/ui/etc_manager.h"
#include "tools/kit/atf.h"
#include "tools/kit/tool_font.h"

namespace {

using namespace host::gfx;

// Puts the same fade layers on a real renderer, so a test can read finished pixels back instead of
// commands.
class FadePixels : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    // With a black background, any light in the picture must come from what the test draws.
    r->SetClearColor(0xFF000000);
    for (uint32_t n = 0; n < GAME_CFadeState::kLayers; ++n) {
      GAMEDX_CFadeTaskFactory factory(n, n == 1 ? 0xFFFFFF : 0);
      GAME_CFadeController::SetLayer(&factory, n);
    }
  }
  void TearDown() override {
    // Running effects and text entries sit in program-wide tables and would otherwise carry over
    // into the next test.
    GAME_CTextEffect::StopAll();
    GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
    CommandFixture::TearDown();
  }
  void Render() { Frame(); }

  // Compares the three colour channels with one grey level, ignoring the top byte; the margin of 3
  // absorbs rounding in the blend.
  static bool Near(uint32_t rgb, uint32_t level) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((rgb >> shift) & 0xFF) - int(level)) > 3) return false;
    return true;
  }

  GAME_CFadeController controller;
};

TEST_F(FadePixels, AFadeCoversTheWholeScreenOverWhatIsDrawnBeneath) {
  GAME_FadeOut(2);
  // Half coverage is alpha 128, which leaves 127 of the white beneath; the second frame covers it
  // fully.
  for (uint32_t level : {127u, 0u}) {
    GAME_DrawScreenRect(0, 0, 0, 1280, 768, 0xFFFFFFFF);
    controller.Update();
    Render();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1279, 767}, std::pair{640, 384}})
      EXPECT_TRUE(Near(Pixel(x, y), level)) << std::hex << Pixel(x, y) << " at " << std::dec << x << "," << y;
  }
  GAME_FadeReset(-1);
  GAME_StartUltimateFinishFade();
  // Only the clock matters here, so the commands of 130 frames are thrown away undrawn. The next
  // update is frame 131, inside the opaque stretch of the flash, and no white is drawn beneath
  // this time.
  for (int frame = 0; frame < 130; ++frame) controller.Update(), VX_RenderCommandBuffer::Get()->Reset();
  controller.Update();
  Render();
  EXPECT_TRUE(Near(Pixel(10, 10), 255));
}

TEST_F(FadePixels, TextEffectLettersComeOutUprightInTheirCells) {
  // "A" has a one-pixel hole at (10, 10) of its 16 x 20 cell, "B" at (11, 10).
  kit::ToolFontKit kit = kit::MakeToolFont(4, u"AB", 16, 20);
  const kit::Bytes font = kit::WriteToolFont(kit.font);
  const uint32_t sheet = AddImage(kit.sheet.width, kit.sheet.height, kit.sheet.pixels);
  VX_CFontFactory_Tool factory(font.data(), font.size());
  uint32_t fontIndex = 0;
  ASSERT_EQ(VX_TextQueue::Get()->AddFont(&factory, &fontIndex), 1);
  auto* glyphs = static_cast<VX_CFont_Tool*>(VX_TextQueue::Get()->GetFont(fontIndex));
  glyphs->SetTextureList(0, sheet);
  glyphs->SetTextureSize(float(kit.sheet.width), float(kit.sheet.height));
  const kit::Bytes texts = kit::WriteAtf({{"AB", u"AB"}});
  auto* entry = new VX_CText_ATF;
  entry->Open(texts.data(), texts.size());
  entry->fontId = fontIndex;
  GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
  // The font entry and the text index used below are both 0, so this must be the table's first
  // object.
  ASSERT_EQ(GAME_SceneTextTable::Get().AddObject(entry, nullptr), 1);

  uint32_t id = 0;
  GAME_CTextEffect::Alloc(&id);
  GAME_CTextEffect::IsRunning(&id)->fontEntry = 0;
  ASSERT_EQ(GAME_CTextEffect::Build(0, &id, 0), 1);
  const VX_Vector3 position = {100, 200, 0};
  GAME_DrawTextEffect(&id, &position, 0.0f, 0x60000000, 10);
  Render();
  EXPECT_TRUE(Near(Pixel(105, 205), 255));
  EXPECT_TRUE(Near(Pixel(110, 210), 0));  // A's hole
  // This pixel tells upright from upside down: in a flipped 20-row cell the hole of row 10 would
  // land on row 9.
  EXPECT_TRUE(Near(Pixel(110, 209), 255));
  // B's cell starts 16 pixels after A's, at x = 116, so its hole is at 127.
  EXPECT_TRUE(Near(Pixel(116 + 11, 210), 0));  // B's hole
  EXPECT_TRUE(Near(Pixel(116 + 10, 210), 255));
  EXPECT_TRUE(Near(Pixel(100 + 15, 205), 0));  // the cell's empty column
  EXPECT_TRUE(Near(Pixel(90, 205), 0));
}

}  // namespace
