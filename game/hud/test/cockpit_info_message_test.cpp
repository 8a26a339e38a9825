// Side messages: each new one of a side pushes that side's older ones 30 pixels on.
#include <cstring>
#include <string>

#include "game/hud/test/cockpit_fixture.h"

namespace {

class CockpitInfoMessage : public CockpitTest {
 protected:
  void LoadEntries(bool withMessages) {
    std::vector<kit::UiEntry> entries = {{"Root", {Ui("Wait", {1000})}}};
    if (withMessages) {
      entries.push_back({"CockpitInfo1p15", {Ui("Wait", {1000})}});
      entries.push_back({"CockpitInfo2p15", {Ui("Wait", {1000})}});
    }
    Load({entries, {}});
  }
  // The kind-33 objects of a side, oldest first.
  std::vector<GAME_CETCObjParam*> Messages(uint32_t side) {
    std::vector<GAME_CETCObjParam*> out;
    for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r))
      if (r->kind == hud::kInfoMessage && r->side == side) out.push_back(r);
    return out;
  }
  static std::vector<float> Offsets(const std::vector<GAME_CETCObjParam*>& messages) {
    std::vector<float> out;
    for (GAME_CETCObjParam* m : messages) out.push_back(hud::elementValue(*m));
    return out;
  }
};

TEST_F(CockpitInfoMessage, NewerMessagesPushOlderOnesOfTheSameSide) {
  LoadEntries(true);
  Cockpit_ShowInfoMessage(0, "Guard Bonus");
  Cockpit_ShowInfoMessage(0, "Rapid %d", 3);
  Cockpit_ShowInfoMessage(0, "%s", "Negative Warning");
  std::vector<GAME_CETCObjParam*> side0 = Messages(0);
  ASSERT_EQ(side0.size(), 3u);
  EXPECT_EQ(Offsets(side0), (std::vector<float>{90, 60, 30}));
  EXPECT_STREQ(side0[1]->text, "Rapid 3");
  EXPECT_STREQ(side0[0]->text, "Guard Bonus");
  EXPECT_EQ(side0[0]->entryIndex, 1u) << "made from \"CockpitInfo1p15\"";
  EXPECT_EQ(side0[0]->parentHandle, 0u);

  Cockpit_ShowInfoMessage(1, "VS COM Heat Bonus");
  EXPECT_EQ(Offsets(Messages(0)), (std::vector<float>{90, 60, 30})) << "the other side's messages stay";
  ASSERT_EQ(Messages(1).size(), 1u);
  EXPECT_EQ(Messages(1)[0]->entryIndex, 2u);
  EXPECT_EQ(hud::elementValue(*Messages(1)[0]), 30.0f);

  // Any nonzero side is made from the second entry and stacks with its own side value.
  Cockpit_ShowInfoMessage(5, "x");
  ASSERT_EQ(Messages(5).size(), 1u);
  EXPECT_EQ(Messages(5)[0]->entryIndex, 2u);
  EXPECT_EQ(hud::elementValue(*Messages(1)[0]), 30.0f);
}

// Mend: the formatted text is cut to the object's buffer.
TEST_F(CockpitInfoMessage, ALongMessageIsCutToTheTextBuffer) {
  LoadEntries(true);
  const std::string longText(3000, 'x');
  Cockpit_ShowInfoMessage(0, "%s!", longText.c_str());
  ASSERT_EQ(Messages(0).size(), 1u);
  const GAME_CETCObjParam* m = Messages(0)[0];
  EXPECT_EQ(std::strlen(m->text), GAME_CETCObjParam::kTextBytes - 1);
  // A null format on purpose: the message must come out empty.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
  const char* none = nullptr;
  Cockpit_ShowInfoMessage(0, none);
#pragma GCC diagnostic pop
  EXPECT_EQ(Messages(0)[1]->text[0], 0) << "no format, no text";
}

TEST_F(CockpitInfoMessage, WithoutItsEntryOnlyTheOlderMessagesMove) {
  LoadEntries(false);
  GAME_CETCObjParam* old = Create("Root");
  old->kind = hud::kInfoMessage;
  hud::elementValue(*old) = 30.0f;
  Cockpit_ShowInfoMessage(0, "Guard Bonus");
  EXPECT_EQ(Count(), 1u);
  EXPECT_EQ(hud::elementValue(*old), 60.0f);
}

}  // namespace
