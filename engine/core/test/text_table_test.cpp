#include <gtest/gtest.h>

#include "engine/core/text_table.h"
#include "tools/kit/atf.h"

namespace {

TEST(TextTableAtf, LooksUpLabelsOfAKitTable) {
  kit::Bytes file = kit::WriteAtf({{"TITLE", u"KESTRION"}, {"", u"unlabelled"}, {"TITLE", u"second"}, {"MENU", u"Menu"}});
  VX_CText_ATF table;
  table.Open(file.data(), file.size());
  ASSERT_TRUE(table.IsOpen());
  EXPECT_EQ(table.GetCount(), 4u);
  EXPECT_EQ(table.FindLabel("TITLE"), 0);
  EXPECT_EQ(table.FindLabel(""), -1);
  EXPECT_EQ(table.FindLabel("NONE"), -1);
  uint32_t length = 0;
  const char16_t* text = table.GetText("MENU", &length);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text, length), u"Menu");
  EXPECT_EQ(table.GetTextLength(1), 10u);
  EXPECT_EQ(table.GetText("NONE", &length), nullptr);
}

TEST(TextTableAtf, RefusesBadTables) {
  kit::Bytes good = kit::WriteAtf({{"A", u"alpha"}});
  struct Case {
    const char* what;
    kit::Bytes bytes;
  } cases[] = {
      {"no magic", [&] { auto b = good; b[0] = 'X'; return b; }()},
      {"short header", kit::Bytes(good.begin(), good.begin() + 40)},
      {"truncated pools", kit::Bytes(good.begin(), good.end() - 4)},
      {"entry count beyond the file", [&] { auto b = good; b[20] = 0xFF; b[21] = 0xFF; return b; }()},
  };
  for (const Case& c : cases) {
    VX_CText_ATF table;
    table.Open(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(table.IsOpen()) << c.what;
    EXPECT_EQ(table.GetCount(), 0u) << c.what;
    EXPECT_EQ(table.FindLabel("A"), -1) << c.what;
  }
  kit::Bytes empty = kit::WriteAtf({});
  VX_CText_ATF table;
  table.Open(empty.data(), empty.size());
  EXPECT_TRUE(table.IsOpen());
  EXPECT_EQ(table.FindLabel("A"), -1);
}

}  // namespace
