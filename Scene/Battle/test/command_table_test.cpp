/*
 * Pins the script command table to fixed expectations: which ids exist, which index each one gets,
 * how large a command is and which operand letters describe it. KS_FindCommandIndex gives the row,
 * and KS_CommandSize has to agree with the row found that way. The operand readers are run on raw
 * bytes, and the last test asks the script fixture for sizes, where an id the table lacks also
 * leaves a report. Adding or resizing a command changes several totals here, so they have to be
 * updated together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "Scene/Battle/Object/obj_CommandTable.h"
#include "Scene/Battle/Object/obj_KSScript.h"
#include "Scene/Battle/test/script_fixture.h"
#include "tools/kit/ksscript.h"

namespace {

TEST(CommandTable, GroupsAndHandlerSlots) {
  struct Group {
    uint32_t first, last, count, firstSlot;
  };
  // Each firstSlot is the previous firstSlot plus the previous count, starting at 23: 23 + 58 =
  // 81, then 81 + 107 = 188. A count may be smaller than its id range because ids have gaps: 0 to
  // 62 spans 63 ids but holds 58 commands.
  const Group groups[] = {
      {0, 62, 58, 23},         {1000, 1110, 107, 81},   {2000, 2072, 49, 188},   {3000, 3078, 72, 237},
      {4000, 4061, 33, 309},   {5000, 5005, 5, 342},    {6001, 6001, 1, 347},    {7000, 7015, 15, 348},
      {8000, 8011, 12, 363},   {9000, 9361, 109, 375},  {10000, 10001, 2, 484},  {11000, 11104, 83, 486},
      {12000, 12050, 51, 569}, {13000, 13054, 43, 620}, {14000, 14093, 62, 663}, {15000, 15026, 26, 725},
      {16000, 16001, 2, 751},  {17000, 17019, 20, 753}, {18001, 18011, 10, 773}, {19000, 19016, 17, 783},
      {20000, 20009, 10, 800}, {21000, 21013, 14, 810}, {22000, 22037, 29, 824}, {23000, 23183, 133, 853},
  };
  ASSERT_EQ(kScriptCommandCount, 963u);
  uint32_t total = 0;
  for (const Group& g : groups) {
    uint32_t count = 0;
    for (const KS_CommandInfo& info : kScriptCommands)
      if (info.id >= g.first && info.id <= g.last) ++count;
    EXPECT_EQ(count, g.count) << g.first;
    EXPECT_EQ(23 + KS_FindCommandIndex(g.first), static_cast<int32_t>(g.firstSlot)) << g.first;
    EXPECT_EQ(23 + KS_FindCommandIndex(g.last), static_cast<int32_t>(g.firstSlot + g.count - 1)) << g.last;
    total += count;
  }
  EXPECT_EQ(total, 963u);
  // Slots follow the row order, not the id. Id 25 is row 25 and slot 48; since 26 and 27 do not
  // exist, id 28 is row 26 and slot 49.
  const std::pair<uint32_t, int32_t> slots[] = {{0, 23}, {25, 48}, {28, 49}, {23001, 854}, {23183, 985}};
  for (const auto& [id, slot] : slots) EXPECT_EQ(23 + KS_FindCommandIndex(id), slot) << id;
  for (uint32_t missing : {26u, 27u, 33u, 999u, 6000u, 9226u, 9298u, 23184u, 0xFFFFFFFFu})
    EXPECT_EQ(KS_FindCommandIndex(missing), -1) << missing;
  // The interpreter's size index answers as the rows do, for every id and past the last.
  for (uint32_t id = 0; id < 30000; ++id) {
    const int32_t index = KS_FindCommandIndex(id);
    ASSERT_EQ(KS_CommandSize(id), index < 0 ? 0u : kScriptCommands[index].size) << id;
  }
  EXPECT_EQ(KS_CommandSize(0xFFFFFFFFu), 0u);
}

TEST(CommandTable, SizesAndParameterLists) {
  std::map<uint32_t, uint32_t> bySize;
  std::map<char, uint32_t> byKind;
  uint32_t listed = 0;
  for (const KS_CommandInfo& info : kScriptCommands) {
    ++bySize[info.size];
    const std::string letters = kit::ScriptParamLetters(info.id);
    for (char c : letters) ++byKind[c];
    // Counts the commands with at least one letter other than W. An empty list gives npos and is
    // left out.
    if (letters.find_first_not_of('W') != std::string::npos) ++listed;
  }
  const std::map<uint32_t, uint32_t> wantSizes = {
      {4, 159}, {8, 563}, {12, 88}, {16, 34}, {20, 21}, {24, 10}, {28, 6}, {32, 3},  {36, 37}, {40, 19},
      {44, 6},  {48, 3},  {52, 2},  {68, 5},  {72, 1},  {84, 2},  {88, 2}, {132, 1}, {148, 1},
  };
  EXPECT_EQ(bySize, wantSizes);
  // Counted per word of the writer: a value or destination operand counts twice.
  const std::map<char, uint32_t> wantKinds = {{'W', 900}, {'H', 17}, {'B', 116}, {'C', 8},  {'S', 28},
                                              {'V', 42},  {'D', 8},  {'N', 70},  {'R', 30}, {'X', 2}};
  EXPECT_EQ(byKind, wantKinds);
  EXPECT_EQ(listed, 228u);
  EXPECT_EQ(kit::ScriptParamLetters(47), "WVVVVDD");
  EXPECT_EQ(kit::ScriptParamLetters(48), "SDDSVV");
  EXPECT_EQ(kit::ScriptParamLetters(7008), "WC");
  EXPECT_EQ(kit::ScriptParamLetters(2), "NH");
  // The two W words beyond the list of command 2 match the sizes checked below, 48 bytes against
  // 40.
  EXPECT_EQ(kit::ScriptParamLetters(23183), "NHWW");
  EXPECT_EQ(kit::ScriptParamLetters(12045), std::string(16, 'W'));
}

// Each operand kind from hand-written slots: narrow ones ignore the slot's upper bytes.
TEST(CommandTable, OperandKindsDecodeTheirSlots) {
  // Words are little-endian. The first two bytes give 0x80FF, which is 33023 - 65536 = -32513 when
  // signed. The second word is 0x80000005, or INT32_MIN + 5; V takes its kind from the first word
  // and its value from the second, and D takes its id from the second.
  const uint8_t slots[] = {0xFF, 0x80, 0xAB, 0xCD, 0x05, 0x00, 0x00, 0x80};
  EXPECT_EQ(KS_ParamH::Read(slots), 0x80FFu);
  EXPECT_EQ(KS_ParamB::Read(slots), 0xFFu);
  EXPECT_EQ(KS_ParamI::Read(slots), -32513);
  EXPECT_EQ(KS_ParamC::Read(slots), -1);
  EXPECT_EQ(KS_ParamS::Read(slots), 0xCDAB80FFu);
  const KS_ValueOperand v = KS_ParamV::Read(slots);
  EXPECT_EQ(v.kind, 0xCDAB80FFu);
  EXPECT_EQ(v.value, INT32_MIN + 5);
  const KS_DestOperand d = KS_ParamD::Read(slots);
  EXPECT_EQ(d.id, INT32_MIN + 5);
}

class CommandSizeTest : public ScriptTest {};

TEST_F(CommandSizeTest, KnownIdsAndUnknownOnesWithTheirReport) {
  EXPECT_EQ(GetCommandSize(2), 40u);
  EXPECT_EQ(GetCommandSize(18011), 148u);
  EXPECT_EQ(GetCommandSize(0), 36u);
  EXPECT_EQ(GetCommandSize(23183), 48u);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(GetCommandSize(26), 0u);
  // The end pair of the table is no command: the highest id is unknown too.
  EXPECT_EQ(GetCommandSize(0xFFFFFFFFu), 0u);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("0x001aは登録されていないコマンドIDです。"), std::string::npos);
  EXPECT_NE(reports[1].find("0xffffffffは登録されていないコマンドIDです。"), std::string::npos);
  EXPECT_NE(reports[0].find("KS_Assert\n file - Scene/Battle/Object/obj_KSScript\n line - "), std::string::npos);
}

}  // namespace
