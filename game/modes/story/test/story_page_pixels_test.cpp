// A story page through the whole renderer on the off-screen device: the window panel in
// the player's colour behind the text, and the glyphs of a marked-up message in their
// colours at the text origin, the right way up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/asset/tool_font.h"
#include "engine/core/text_table.h"
#include "engine/render/test/command_fixture.h"
#include "engine/render/text_queue.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/modes/story/adv_mode_info.h"
#include "tools/kit/story_text_pack.h"

namespace {

constexpr uint32_t kPageWindowColour = 4 * 27, kPageWindowClear = 4 * 28;

class StoryPagePixels : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    r->SetClearColor(0xFF000000);
    save = CSaveDataManager::GetSaveData();
    saved = {save->GetU32(kSaveLanguage), save->GetU32(kPageWindowColour), save->GetU32(kPageWindowClear)};
    save->SetU32(kSaveLanguage, 1);
    save->SetU32(kPageWindowColour, 1);
    save->SetU32(kPageWindowClear, 0);
    CSaveDataManager::GetInstance()->SetColorDefaults(-1);
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    story->inputEnabled = 1;
  }
  void TearDown() override {
    save->SetU32(kSaveLanguage, saved[0]);
    save->SetU32(kPageWindowColour, saved[1]);
    save->SetU32(kPageWindowClear, saved[2]);
    story->Close();
    GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
    CommandFixture::TearDown();
  }
  static bool Near(uint32_t argb, uint32_t rgb) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((argb >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 8) return false;
    return true;
  }

  CSaveDataBlock* save = nullptr;
  std::vector<uint32_t> saved;
  GAME_CAdvModeInfo* story = nullptr;
};

TEST_F(StoryPagePixels, TheTextStandsInItsColoursOnTheWindowPanel) {
  const std::vector<kit::AtfEntry> entries = {{"K", u"<color 255 0 0>A</color>B"}};
  kit::ToolFontKit kit = kit::StoryTextFont(entries, 16, 24);
  const kit::Bytes font = kit::WriteToolFont(kit.font), atf = kit::WriteAtf(entries);
  const uint32_t sheet = AddImage(kit.sheet.width, kit.sheet.height, kit.sheet.pixels);
  VX_CFontFactory_Tool factory(font.data(), font.size());
  uint32_t fontIndex = 0;
  ASSERT_EQ(VX_TextQueue::Get()->AddFont(&factory, &fontIndex), 1);
  auto* glyphs = static_cast<VX_CFont_Tool*>(VX_TextQueue::Get()->GetFont(fontIndex));
  glyphs->SetTextureList(0, sheet);
  glyphs->SetTextureSize(float(kit.sheet.width), float(kit.sheet.height));
  auto* table = new VX_CText_ATF;
  table->Open(atf.data(), atf.size());
  table->fontId = fontIndex;
  uint32_t id = 0;
  GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
  ASSERT_EQ(GAME_SceneTextTable::Get().AddObject(table, &id), 1);
  story->message.textTable = id;

  story->message.ShowMessage("K", 1, 1, 0);
  story->message.shownChars = story->message.totalChars;
  story->message.Draw();
  Frame();
  // The panel of style 0 spans x 65 to 1215 and y 526 to 698 in blue; "A" stands in red
  // in the cell from (128, 550), "B" in white in the next; "A"'s hole at cell (10, 10).
  EXPECT_TRUE(Near(Pixel(100, 690), 0x0000FF)) << std::hex << Pixel(100, 690);
  EXPECT_TRUE(Near(Pixel(40, 690), 0x000000)) << std::hex << Pixel(40, 690);
  EXPECT_TRUE(Near(Pixel(131, 553), 0xFF0000)) << std::hex << Pixel(131, 553);
  EXPECT_TRUE(Near(Pixel(138, 560), 0x0000FF)) << "A's hole " << std::hex << Pixel(138, 560);
  EXPECT_TRUE(Near(Pixel(138, 561), 0xFF0000)) << std::hex << Pixel(138, 561);
  EXPECT_TRUE(Near(Pixel(147, 553), 0xFFFFFF)) << std::hex << Pixel(147, 553);
  EXPECT_TRUE(Near(Pixel(131, 580), 0x0000FF)) << "below the line " << std::hex << Pixel(131, 580);
}

}  // namespace
