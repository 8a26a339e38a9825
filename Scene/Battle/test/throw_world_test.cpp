// Throws and guard crushes in a headless world, from the grip to the release: the grip
// takes the opponent into the lock, the execution's hit lands through the lock, the held
// side leaves its lock wait into a hit reaction and the thrower returns to neutral; and a
// fighter holding its guard against repeated primer-taking hits until the guard breaks.
// Each scenario runs twice with equal per-frame hashes and keeps golden hashes at a few
// frames ("<name> frame N 0x...") and of every frame ("<name> every frame 0x...").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "tools/kit/attacker_fixtures.h"
#include "tools/kit/sample_fighter.h"

namespace {

using Fighter = OBJ_CCharBase;

constexpr uint32_t kHeld = 0x2000, kHolding = 0x4000;
constexpr uint32_t kTestFighterScriptSlot = 81;
// The frames of the walk before the scenario starts: the kit's test fighter walks twice as
// fast as the sample's "vs".
constexpr size_t kWalk = 72, kSampleWalk = 142;

// The hand-written throw: the commands' bytes as the command table lays them out (a u32
// id, then the operands), without the kit's attack writer.
constexpr const char* kHandGrip = "HandGrip";
constexpr const char* kHandExe = "HandExe";

// A 32-byte zero-padded name as eight little-endian words.
void RawName(kit::ScriptBuilder& s, const char* name) {
  const size_t length = std::strlen(name);
  for (size_t w = 0; w < 8; ++w) {
    uint32_t word = 0;
    for (size_t b = 0; b < 4; ++b)
      if (4 * w + b < length) word |= static_cast<uint32_t>(static_cast<uint8_t>(name[4 * w + b])) << (8 * b);
    s.Raw(word);
  }
}

// Grip (17011: name[32], kind, air, unused) on the ground, kind 1; execution (17012: kind,
// variant, unused) with variant 5, which takes the second set-up as any nonzero variant
// does; its hit is a level-3 attack (9002) of 900 damage (9003).
void WriteHandThrow(kit::ScriptBuilder& s, const std::string& code) {
  s.Action(kHandGrip);
  s.Raw(17011);
  RawName(s, kHandExe);
  s.Raw(1).Raw(0).Raw(0);
  s.Cell(code + "_body", 2).Cell(kit::TestAttackCell(code), 4).Cell(code + "_body", 20).End();
  s.Action(kHandExe);
  s.Raw(17012).Raw(1).Raw(5).Raw(0);
  s.Raw(9002).Raw(3);
  s.Raw(9003).Raw(900);
  s.Cell(code + "_body", 3).Cell(kit::TestAttackCell(code), 4).Cell(code + "_body", 16).End();
}

struct ThrowRun {
  std::vector<uint64_t> hashes;
  std::vector<std::string> attacker, defender;  // each action once per entry
  int32_t lostHealth = 0;
  bool lockedBoth = false;  // both lock bits and partners seen together
};

void Note(std::vector<std::string>& actions, const Fighter* f) {
  if (actions.empty() || actions.back() != f->actionName.c_str()) actions.emplace_back(f->actionName.c_str());
}

// Fighter 0 walks up to fighter 1, then starts `action`; `hook` runs before each frame.
ThrowRun RunThrow(const char* action, int frames, bool sample,
             const std::function<void(Fighter*, Fighter*, int)>& hook = nullptr, uint32_t word0 = 5,
                  uint32_t word1 = 5) {
  BattleWorld world;
  BattleWorld::Setup setup;
  setup.sampleFighters = sample;
  if (!sample) {
    const std::string code = battle_content::FileCode(0);
    world.Place(kTestFighterScriptSlot, kit::WriteTestFighterPacks(code, [&](kit::ScriptBuilder& b) {
                  kit::WriteAttackerFixtures(b, code);
                  WriteHandThrow(b, code);
                }).scr);
  }
  world.Start(setup);
  world.Run(sample ? "6*140 5*2" : "6*70 5*2");
  BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
  Fighter* a = world.Fighter(0);
  Fighter* d = world.Fighter(1);
  a->RequestActionForced(KS_Name32(action));
  ThrowRun run;
  const int32_t health = d->health;
  for (int i = 0; i < frames; ++i) {
    if (hook) hook(a, d, i);
    world.Step(word0, word1);
    Note(run.attacker, a);
    Note(run.defender, d);
    if ((a->stateFlags & kHolding) && (d->stateFlags & kHeld) && a->lockPartner.Get() == d && d->lockPartner.Get() == a)
      run.lockedBoth = true;
  }
  run.lostHealth = health - d->health;
  run.hashes = world.hashes;
  return run;
}

class ThrowWorldTest : public ScriptTest {};

struct ThrowCase {
  const char* name;
  const char* grip;
  const char* exe;
  bool sample;
  int32_t damage;         // the execution's damage, taken whole (the first hit of a combo)
  const char* reaction;   // the held side's first action after the lock
  std::vector<uint64_t> golden;
  uint64_t goldenFold;  // every frame
};

// The grip locks both sides, the execution's hit comes through the lock, the held side
// takes its damage and leaves the lock wait into its reaction, and the thrower returns to
// neutral with the lock ended on both sides.
TEST_F(ThrowWorldTest, AThrowGripsExecutesAndReleases) {
  auto frames = [](size_t walk) { return std::vector<size_t>{walk + 3, walk + 6, walk + 30, walk + 120}; };
  const ThrowCase cases[] = {
      {"kit throw", kit::attacker::kThrow, kit::attacker::kThrowExe, false, 1200, "CmnActBDownUpper",
       {0xd13eacae3360a941ull, 0x7dfdf4dfe8ad594cull, 0x847efa09c2e912a0ull, 0x4d197bf424b6e50cull},
       0x88c4846d92ac5752ull},
      {"hand throw", kHandGrip, kHandExe, false, 900, "CmnActHitStandLowLv4",
       {0xd5b458a65ab43872ull, 0xff878eaa34121e6cull, 0xfa1aa21433df0400ull, 0x9da512fbcb57fec2ull},
       0x1d5650365d147ca9ull},
      {"sample throw", "Throw", kit::kSampleThrowExe, true, 1200, "CmnActBDownUpper",
       {0xc2ab6c1f4ce75a20ull, 0x881b33ea52e9d2ecull, 0x4c5ae0abd9c0d718ull, 0x20f9810f6916d5b1ull},
       0xcb24c5ce7c008108ull},
  };
  for (const ThrowCase& c : cases) {
    reports.clear();
    SCOPED_TRACE(c.name);
    const ThrowRun first = RunTwice([&] { return RunThrow(c.grip, 120, c.sample); }).first;
    EXPECT_TRUE(reports.empty()) << c.name << ": " << (reports.empty() ? std::string() : reports.front());
    EXPECT_TRUE(first.lockedBoth) << c.name;
    EXPECT_TRUE(PassesInOrder(first.attacker, {c.grip, c.exe, "CmnActStand"})) << c.name << ": " << Join(first.attacker);
    EXPECT_TRUE(PassesInOrder(first.defender, {"CmnActLockWait", c.reaction})) << c.name << ": " << Join(first.defender);
    EXPECT_EQ(first.lostHealth, c.damage) << c.name;
    ExpectGoldenHashes(c.name, first.hashes, frames(c.sample ? kSampleWalk : kWalk), c.golden, c.goldenFold);
  }
}

// Both fighters stay active through the lock (the held side and the thrower begin their
// actions in the same step), and the execution's hit ends the lock on both sides.
TEST_F(ThrowWorldTest, TheLockEndsWithTheExecutionsHit) {
  BattleWorld world;
  const std::string code = battle_content::FileCode(0);
  world.Place(kTestFighterScriptSlot,
              kit::WriteTestFighterPacks(code, [&](kit::ScriptBuilder& b) { kit::WriteAttackerFixtures(b, code); }).scr);
  world.Start();
  world.Run("6*70 5*2");
  BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
  Fighter* a = world.Fighter(0);
  Fighter* d = world.Fighter(1);
  a->RequestActionForced(KS_Name32(kit::attacker::kThrow));
  bool waited = false;
  for (int i = 0; i < 60 && !(waited && d->actionName != script_name::CmnActLockWait); ++i) {
    world.Step();
    if (d->actionName == script_name::CmnActLockWait) {
      waited = true;
      EXPECT_EQ(a->actionName, KS_Name32(kit::attacker::kThrowExe)) << i;
      EXPECT_EQ(a->poolState, OBJ_CBase::kPoolActive) << i;
      EXPECT_EQ(d->poolState, OBJ_CBase::kPoolActive) << i;
    }
  }
  ASSERT_TRUE(waited);
  EXPECT_NE(d->actionName, script_name::CmnActLockWait);
  EXPECT_EQ(a->stateFlags & (kHeld | kHolding), 0u);
  EXPECT_EQ(d->stateFlags & (kHeld | kHolding), 0u);
}

// The dummy holds back and guards the kit's guard-crush attack, which the attacker repeats
// from close by until the guard breaks. The test fighter has six primers: each guarded hit
// cuts the gauge to whole primers less four, so the first (a heavy guard, level 3) leaves
// two and the second takes them and crushes the guard: the stand guard break, held, then
// neutral again (walking back, as the dummy still holds back).
TEST_F(ThrowWorldTest, AGuardHeldUntilItBreaks) {
  constexpr int32_t kReach = 110000;  // the attacker walks forward (6) until this close, then attacks
  std::vector<int32_t> afterHits;     // the primer gauge after each guarded hit
  int32_t last = -1;
  bool broke = false;
  const auto again = [&](Fighter* a, Fighter* d, int) {
    if (last >= 0 && d->guardPrimer < last) afterHits.push_back(d->guardPrimer);
    last = d->guardPrimer;
    broke = broke || d->actionName == script_name::CmnActGuardBreakStand;
    const bool neutral = a->actionName == script_name::CmnActStand || a->actionName == script_name::CmnActFWalk;
    if (neutral && !broke && d->posX - a->posX <= kReach) a->RequestActionForced(KS_Name32(kit::attacker::kGuardCrush));
  };
  std::vector<std::vector<int32_t>> seen;  // each run's gauges after the hits
  const ThrowRun first = RunTwice([&] {
                           afterHits.clear();
                           last = -1;
                           broke = false;
                           ThrowRun run = RunThrow(kit::attacker::kGuardCrush, 240, false, again, 6, 4);
                           seen.push_back(afterHits);
                           return run;
                         }).first;
  EXPECT_TRUE(reports.empty()) << (reports.empty() ? std::string() : reports.front());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0], (std::vector<int32_t>{20000, 0}));
  EXPECT_TRUE(PassesInOrder(first.defender, {"CmnActMidGuardPre", "CmnActMidHeavyGuardLoop", "CmnActMidGuardPre",
                                             "CmnActGuardBreakStand", "CmnActBWalk"}))
      << Join(first.defender);
  EXPECT_EQ(std::count(first.defender.begin(), first.defender.end(), "CmnActGuardBreakStand"), 1) << Join(first.defender);
  EXPECT_EQ(first.lostHealth, 0);  // guarded hits without chip damage
  ExpectGoldenHashes("guard crush", first.hashes, {kWalk + 10, kWalk + 60, kWalk + 120, kWalk + 240},
                     {0xa7ff6aca204cc449ull, 0x2110affde575e895ull, 0x9e0c8c7876062334ull, 0xd40b0a655a6cded6ull},
                     0x635c9b845d977785ull);
}

}  // namespace
