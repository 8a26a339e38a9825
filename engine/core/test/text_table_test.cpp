#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Labels out of order, sharing prefixes and repeated: each finds its first entry; a table
// opened again over other data forgets the labels it had.
TEST(TextTableAtf, EveryLabelFindsItsFirstEntry) {
  std::vector<kit::AtfEntry> entries;
  for (int i = 0; i < 60; ++i) entries.push_back({"EV" + std::to_string((i * 37) % 50), u"text"});
  for (const char* label : {"EV", "E", "EV1_", "ev1", "Z", "", "EV1"}) entries.push_back({label, u"more"});
  const kit::Bytes file = kit::WriteAtf(entries);
  VX_CText_ATF table;
  table.Open(file.data(), file.size());
  ASSERT_TRUE(table.IsOpen());
  for (const kit::AtfEntry& e : entries) {
    if (e.label.empty()) continue;
    int32_t first = 0;
    while (entries[size_t(first)].label != e.label) ++first;
    EXPECT_EQ(table.FindLabel(e.label.c_str()), first) << e.label;
  }
  for (const char* missing : {"A", "EV50", "EV1 ", "ZZ", "e"}) EXPECT_EQ(table.FindLabel(missing), -1) << missing;

  const kit::Bytes other = kit::WriteAtf({{"OTHER", u"x"}});
  table.Open(other.data(), other.size());
  EXPECT_EQ(table.FindLabel("EV1"), -1);
  EXPECT_EQ(table.FindLabel("OTHER"), 0);
  table.Open(file.data(), 40);
  EXPECT_EQ(table.FindLabel("OTHER"), -1) << "a table that fails to open finds nothing";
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
      {"text pool at an odd offset", [&] { auto b = good; b[64] -= 1; return b; }()},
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

namespace {

// An ATF table written byte by byte: one entry labelled "HI" whose text is units 1 and 2
// ("OK") of the text pool u"xOK".
TEST(TextTableAtf, HandWrittenTableFindsItsLabelAndText) {
  std::vector<uint8_t> b(80, 0);
  auto put = [&b](size_t at, uint32_t v) {
    if (b.size() < at + 4) b.resize(at + 4, 0);
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'A', b[1] = 'T', b[2] = 'F';
  put(16, 80);   // entry table
  put(20, 1);    // entries
  put(32, 128);  // string records
  put(48, 160);  // label pool
  put(64, 168);  // text pool
  put(80, 0);    // entry 0: label record 0
  put(84, 1);    //          text record 1
  b.resize(128, 0);
  put(128, 0);  // record 0: label at byte 0 of the pool
  put(144, 1);  // record 1: text from unit 1 ...
  put(148, 2);  //           ... two units long
  b.resize(160, 0);
  b.insert(b.end(), {'H', 'I', 0, 0, 0, 0, 0, 0});
  for (char16_t c : u"xOK")
    if (c) b.insert(b.end(), {uint8_t(c), uint8_t(c >> 8)});
  ASSERT_EQ(b.size(), 174u);

  VX_CText_ATF table;
  EXPECT_EQ(table.Open(b.data(), b.size()), 0);
  ASSERT_TRUE(table.IsOpen());
  EXPECT_EQ(table.GetCount(), 1u);
  EXPECT_EQ(table.FindLabel("HI"), 0);
  EXPECT_EQ(table.FindLabel("H"), -1);
  uint32_t length = 0;
  const char16_t* text = table.GetText("HI", &length);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text, length), u"OK");
  EXPECT_EQ(table.GetTextLength(0), 2u);
  b.resize(173);  // the text runs past the end
  VX_CText_ATF cut;
  cut.Open(b.data(), b.size());
  EXPECT_FALSE(cut.IsOpen());
  EXPECT_EQ(cut.GetCount(), 0u);
}

}  // namespace
