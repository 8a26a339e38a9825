// A legion campaign through the real program, headless, on the scripted pad: from the main
// menu a new campaign on the sample's road map (three nodes in a row), an order of one
// fighter against the first enemy node, the battle, the conquest with its recruit and bonus,
// the save from the map menu, back to the main menu and the saved campaign continued. A
// second program continues it from the save file and sends both fighters against the last
// node: two battles one after the other conquer the map, and the results lead back to the
// legion title, where a new campaign is started and saved without a question (the
// conquest took the old one out of the save). The state hash of each battle's last frame
// is kept in data/legion_battle_ends.txt (KS_WRITE_EXPECTED=1 writes it from a run).
//
// The legion screens give the pad script a "sync menu" point 16 frames into each screen
// the scene enters; the steps below wait for those.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program/test/program_run_fixture.h"

namespace {

// The legion section of the save block and its words.
constexpr uint32_t kLegion = 929140;
constexpr uint32_t kPresent = 0, kLevels = 4, kConquered = 100, kRoster = 196, kPlayTime = 900, kNode = 904,
                   kMap = 908, kTurn = 912;
constexpr uint32_t kRosterWords = 5;
// The road map's first enemy: sample fighter 2 (its index + 1).
constexpr int32_t kFirstEnemy = 3;

class LegionProgramRunTest : public ProgramRunTest {
 protected:
  void Play(const std::string& script) {
    std::ofstream(PathOf("pad.txt")) << script;
    ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt KS_HASH_LOG=hash.txt", kFrameLimit), 0)
        << Log();
    EXPECT_EQ(Log(), "");
  }
  int32_t SaveWord(uint32_t at) const {
    const std::string save = Read("Save/kssave.dat");
    if (save.size() < kLegion + at + 4) return -12345;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(save[kLegion + at + uint32_t(i)]);
    return int32_t(v);
  }
  // The last hash of a battle's log (the frame the battle ended on) and its frames.
  std::string LastHash(const char* log) const {
    std::istringstream in(Read(log));
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
  }
  size_t Frames(const char* log) const {
    std::istringstream in(Read(log));
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }

  // Through the title to the main menu and up three entries into legion.
  static std::string IntoLegion() { return ToTheMainMenuEntry(-3); }
  // On the legion title: new game, the third map (the road), the second fighter of the
  // character select; the map's introduction.
  static std::string NewRoadCampaign() {
    return "sync menu\n20 a\n22 -\nsync menu\n" + Taps("right", 2, 10) + "24 a\n26 -\n" +
           "sync select\n1 left+up\n10 left\n16 -\n40 a\n42 -\nsync menu\n";
  }
  // The open map menu: "save" (the first item), yes; back on the map.
  static std::string SaveFromTheMapMenu() { return "sync menu\n10 a\n12 -\nsync menu\n10 up\n12 -\n20 a\n22 -\nsync menu\n"; }
  // The open map menu: "main menu" (the third item), yes.
  static std::string MainMenuFromTheMapMenu() {
    return "sync menu\n10 down\n12 -\n20 down\n22 -\n30 a\n32 -\n60 up\n62 -\n70 a\n72 -\n";
  }
  // On the legion title: down to "continue", yes; the map's introduction, then the map.
  static std::string ContinueToTheMap() {
    return "sync menu\n10 down\n12 -\n20 a\n22 -\n50 up\n52 -\n60 a\n62 -\n"
           "sync menu\nsync menu\nsync menu\n";
  }
  // A legion battle from its start: walk in with a standing attack every 40 frames; the
  // enemy has less health left when the 20 seconds run out. The pad lets go before the
  // battle ends: keys held through the loads before the next battle, whose frames vary,
  // would reach that battle's key histories.
  static std::string Fight() {
    std::string steps = "sync\n1 right\n";
    for (uint32_t f = 100; f < 1300; f += 40) steps += std::to_string(f) + " right+y\n" + std::to_string(f + 2) + " right\n";
    return steps + "1320 -\n";
  }
  // From the legion title's exit (or the map menu's "main menu") to the main menu, its
  // notices confirmed, then cancel to the title and quit the program there.
  static std::string ToTheMainMenuAndQuit() {
    return "sync menu\n" + PressesEvery40(80, 800) + "sync menu\n10 b\n12 -\n240 back\n242 -\n300 up\n302 -\n320 a\n322 -\n";
  }

  // The expected hashes by name, from data/legion_battle_ends.txt.
  static std::string Expected(const std::string& name) {
    std::ifstream in(std::string(KS_TEST_SOURCE_DIR) + "/data/legion_battle_ends.txt");
    for (std::string key, hash; in >> key >> hash;)
      if (key == name) return hash;
    return "";
  }
  static void ExpectHashes(const std::vector<std::pair<std::string, std::string>>& hashes) {
    if (std::getenv("KS_WRITE_EXPECTED")) {
      std::ofstream out(std::string(KS_TEST_SOURCE_DIR) + "/data/legion_battle_ends.txt");
      for (const auto& [name, hash] : hashes) out << name << ' ' << hash << '\n';
      return;
    }
    for (const auto& [name, hash] : hashes) EXPECT_EQ(hash, Expected(name)) << name;
  }
};

TEST_F(LegionProgramRunTest, ARoadCampaignIsConqueredSavedContinuedAndWon) {
  std::ostringstream first;
  first << IntoLegion() << NewRoadCampaign()
        // The map: right to node 1 and attack; the order: the roster's first fighter, which
        // fills node 1's order of one, and yes to the battle.
        << "sync menu\n1 right\n3 -\n20 a\n22 -\n"
        << "sync menu\n1 a\n3 -\n10 a\n12 -\n40 up\n42 -\n50 a\n52 -\n"
        << Fight()
        // Node 1 conquered: on to its member list, recruit the first (yes), close the
        // recruit's and the bonus's messages.
        << "sync menu\n50 a\n52 -\n70 a\n72 -\n90 up\n92 -\n100 a\n102 -\n130 a\n132 -\n"
        << "sync menu\n10 a\n12 -\n"
        // The fade, the map's introduction and the map: the map menu's "save".
        << "sync menu\nsync menu\nsync menu\n1 start\n3 -\n" << SaveFromTheMapMenu()
        // The map menu's "main menu"; into legion again and continue.
        << "1 start\n3 -\n" << MainMenuFromTheMapMenu()
        << "sync menu\n" << PressesEvery40(80, 800) << "sync menu\n13 a\n15 -\n" << ContinueToTheMap()
        // The continued map: its menu's "main menu", and quit.
        << "1 start\n3 -\n" << MainMenuFromTheMapMenu() << ToTheMainMenuAndQuit();
  Play(first.str());
  ASSERT_FALSE(HasFailure());
  const std::string firstBattle = LastHash("hash.txt");
  EXPECT_LT(Frames("hash.txt"), 2000u) << "one round of 20 seconds";
  // The saved campaign: node 1 conquered from the road's start, the chosen fighter and the
  // recruit in the roster at full health (node 1's bonus would restore the wounded), turn 1.
  EXPECT_EQ(SaveWord(kPresent), 1);
  EXPECT_EQ(SaveWord(kMap), 2);
  EXPECT_EQ(SaveWord(kNode), 1);
  EXPECT_EQ(SaveWord(kTurn), 1);
  for (uint32_t node = 0; node < 3; ++node) {
    EXPECT_EQ(SaveWord(kConquered + 4 * node), node < 2 ? 1 : 0) << "node " << node;
    EXPECT_EQ(SaveWord(kLevels + 4 * node), 0) << "node " << node;
  }
  const int32_t chosen = SaveWord(kRoster);
  EXPECT_TRUE(chosen == 3 || chosen == 5) << "a sample fighter: " << chosen;
  const int32_t health = SaveWord(kRoster + 4 * 2), maximum = SaveWord(kRoster + 4 * 3);
  EXPECT_TRUE(health == -1 || (health > 0 && health == maximum)) << health << " of " << maximum;
  EXPECT_EQ(SaveWord(kRoster + 4 * kRosterWords), kFirstEnemy) << "the recruit";
  EXPECT_EQ(SaveWord(kRoster + 4 * (kRosterWords + 2)), -1);
  EXPECT_EQ(SaveWord(kRoster + 4 * 2 * kRosterWords), 0) << "two fighters only";
  EXPECT_GT(SaveWord(kPlayTime), 1500) << "the battle's 20 seconds and the screens' frames";

  std::ostringstream second;
  // Continue from the file; right to node 2 and attack; the order: both roster fighters
  // (the second on the grid's next row), which fill node 2's order of two; yes.
  second << IntoLegion() << ContinueToTheMap() << "1 right\n3 -\n20 a\n22 -\n"
         << "sync menu\n1 a\n3 -\n10 a\n12 -\n20 a\n22 -\n30 down\n32 -\n40 a\n42 -\n70 up\n72 -\n80 a\n82 -\n"
         // Both members are beaten, one battle after the other.
         << Fight() << Fight()
         // The map conquered; the results' three pages; the legion title.
         << "sync menu\nsync menu\nsync menu\n10 a\n12 -\nsync menu\n10 a\n12 -\nsync menu\n10 a\n12 -\n"
         << "sync menu\n"
         // The conquest took the campaign out of the save: a new one on the road starts
         // without asking, and its save writes without asking to overwrite.
         << NewRoadCampaign() << "sync menu\n1 start\n3 -\n" << SaveFromTheMapMenu() << "1 start\n3 -\n"
         << MainMenuFromTheMapMenu() << ToTheMainMenuAndQuit();
  Play(second.str());
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(SaveWord(kPresent), 1);
  EXPECT_EQ(SaveWord(kNode), 0) << "the new campaign";
  EXPECT_EQ(SaveWord(kTurn), 0);
  EXPECT_EQ(SaveWord(kConquered + 4), 0);
  EXPECT_EQ(SaveWord(kRoster), chosen);
  EXPECT_EQ(SaveWord(kRoster + 4 * kRosterWords), 0);
  EXPECT_LT(Frames("hash.txt.previous"), 2000u);
  EXPECT_LT(Frames("hash.txt"), 2000u);
  ExpectHashes({{"node1", firstBattle},
                {"node2_member1", LastHash("hash.txt.previous")},
                {"node2_member2", LastHash("hash.txt")}});
}

}  // namespace
