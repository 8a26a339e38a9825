// Every text of the sample's localisation pack, measured with its font and its icons as the
// screens draw it: no line is wider than the help line's window, so none scrolls or runs
// off the 1280-pixel picture's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/test/front_end_fixture.h"

namespace {

// The help line's text starts 95 pixels into the picture; it ends as far from the right
// edge, inside the window its scrolling shows.
constexpr int32_t kWindow = 1280 - 2 * 95;

class SampleTextFit : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    Johchu();
    Localize(kit::SampleEnglishTexts());
  }
  void TearDown() override {
    SetKeywordIconSet(0);
    FrontEndTest::TearDown();
  }
};

TEST_F(SampleTextFit, NoLineIsWiderThanTheScreensTextWindow) {
  SetKeywordIconSet(1);  // the icons as the tips and help lines draw them
  int32_t widest = 0;
  for (const auto& [key, text] : kit::SampleEnglishTexts()) {
    KS_SpriteDrawParam p;
    p.textGroup = GetResidentGroup_Johchu();
    p.text = key.c_str();
    const int32_t width = MeasureLocalizeText(&p);
    widest = std::max(widest, width);
    EXPECT_LE(width, kWindow) << key;
  }
  EXPECT_GT(widest, 200) << "the texts were measured";
}

}  // namespace
