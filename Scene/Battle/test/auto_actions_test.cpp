// The automatic decisions of a fighter on two fighters in a live object manager whose
// fields and recognised-input tables the tests write directly: burst, rapid cancel,
// recoveries and techs, throw reject, the guard decision for each kind of side, guard
// start, turns, posture changes, the neutral fall, following the opponent and the move
// input through "OnPreSkillCheck".
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_InputLayout.h"
#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/test/command_bytes.h"
#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/modes/training_mode_info.h"

namespace {

// Columns of inputTable[0]; the tests write 1 there to stand for a recognised input. kGuard feeds
// the guard decision, while kGuardDir is what the guard start reads, so a test of a starting guard
// sets the second and a test of a held guard sets the first.
constexpr int kCrouch = 69, kRapid = 214, kGuard = 219, kGuardDir = 220, kTech = 234;

// Fixture with f as side 0, the fighter under test in most cases, and g as side 1, its opponent
// and the dummy in training mode. Tests call one Check method at a time and read the pending
// request, so no action starts in between; a case must therefore clear the request and its own
// fields before the next one.
class AutoActionTest : public VersusFightTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because f, g and manager are used right after it.
    VersusFightTest::SetUp();
    for (OBJ_CCharBase* x : {f, g}) {
      // Input side and facing start out equal, so no turn is due until a case changes inputSide.
      x->inputSide = x->facing = static_cast<uint32_t>(x->player);
      x->maxHealth = x->health = 10000;
      x->ratioKneeReal = x->ratioKneeShown = 50;
    }
    // The fighters stand 200,000 apart, f on the left. The tests with a distance limit move only
    // g, so their distances are counted from -100,000.
    f->posX = -100000;
    g->posX = 100000;
    manager->AllActiveCheck();  // both fighters in the active list the threat scan walks
  }
  void TearDown() override {
    // The work record, the parameter table and the mode objects are global and outlive the
    // fixture. Whatever a test writes there has to be undone here or the next test starts from it.
    GAME_CGameWork& work = GAME_GetGameWork();
    work.PlayerRecord[0].ControlStyle = 0;
    work.PlayerRecord[0].RunMark = 0;
    GetGlobalParamTable().ResetDefaults();
    for (const auto& [key, value] : savedSettings) GAME_CTrainingModeInfo::GetInstance()->SetSettingByName(key.c_str(), value);
    *GAME_CTrainingModeInfo::GetInstance() = GAME_CTrainingModeInfo();
    GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
    mission->flags = mission->cornerArmed = mission->guardWord = 0;
    ObjectTest::TearDown();
  }
  void Setting(const char* key, int32_t value) {
    savedSettings.emplace_back(key, GetTrainingSettingByName(key));
    GAME_CTrainingModeInfo::GetInstance()->SetSettingByName(key, value);
  }
  // State 0 puts the side under computer control; 1 is the human state that the guard cases put
  // back.
  void Cpu(OBJ_CCharBase* x) { GAME_GetGameWork().PlayerRecord[x->player & 1].State = 0; }
  // The next draw of generator 1, leaving the generator as it was.
  static uint32_t PeekDraw(int ahead = 0) {
    // The whole generator state is copied and put back, so peeking does not shift the sequence the
    // tested call will see. With ahead = 2 two draws are skipped and the third is returned, which
    // lets a test predict a later draw of the same call.
    const VX_MTRandom saved = VX_Random::GetTable()[1];
    for (int i = 0; i < ahead; ++i) VX_Random::Next(1);
    const uint32_t r = VX_Random::Next(1);
    VX_Random::GetTable()[1] = saved;
    return r;
  }
  // The opponent's attack as a threat that can reach f.
  void Threaten(int lowLevel = 0, int highLevel = 0) {
    // One hit allowed and none done leaves one hit remaining, so the switched-on attack still
    // counts as a threat.
    g->typeFlags |= 0x100;
    g->maxHits = 1;
    g->hitsDone = 0;
    // Word 20 packs the low level into bits 16 to 23 and the high level into bits 24 to 31.
    // Threaten(1, 0) gives 0x10100 and Threaten(0, 1) gives 0x1000100; the masks keep one level
    // from spilling into the other.
    g->attackData.words[20] = 0x100 | (lowLevel & 0xFF) << 16 | (highLevel & 0xFF) << 24;
  }
  // The name is empty after the request was cleared, so comparing with an empty string checks that
  // the call asked for no action.
  std::string Requested(const OBJ_CCharBase* x) const { return x->pendingRequest.name.c_str(); }
  void Run(const Cmd& c) { f->ExecuteCommand(c.bytes.data()); }

  std::vector<std::pair<std::string, int32_t>> savedSettings;
};

// Predicts each decision from the draw that CheckBurst is about to use, so every round is checked
// exactly instead of by statistics. The cube shows in the limits: level 100 bursts on draws 0 to
// 5, and half the level leaves an eighth of 5, which truncates to 0, so only draw 0 bursts.
TEST_F(AutoActionTest, ComputerBurstChanceFollowsTheCubeOfTheLevelRatio) {
  GAME_GetGameWork().GameMode = kModeSingleBattle;
  Cpu(f);
  manager->burstMarks[0][0] = 1;
  f->health = 2000;
  // The damaged state, as in the human cases below; the computer's burst is tried from there.
  f->stateFlags |= 0x4;
  const struct {
    int32_t level;
    int32_t opponentX;
    uint32_t maxDraw;  // a burst for r mod 1000 up to this; -1: never
    bool any;
  } cases[] = {{100, 100000, 5, true}, {50, 100000, 0, true}, {100, 160000, 5, false}};
  for (const auto& c : cases) {
    // The level is written to the record of the current side, which need not be the side of f.
    GAME_GetGameWork().PlayerRecord[GAME_GetGameWork().GetCurrentSide() & 1].RunMark = c.level;
    g->posX = c.opponentX;  // 250,000 away is the limit: 260,000 is too far
    int bursts = 0;
    // At level 50 about one draw in 1000 bursts, so 3000 rounds are run to see at least one.
    for (int i = 0; i < 3000; ++i) {
      // Has to be read before CheckBurst, which uses up the draw.
      const uint32_t r = PeekDraw() % 1000;
      // Without this a burst of an earlier round would still be pending and would be taken for the
      // answer of this one.
      f->pendingRequest.Clear();
      const int32_t got = f->CheckBurst();
      EXPECT_EQ(got, c.any && r <= c.maxDraw ? 1 : 0) << c.level << " draw " << r;
      EXPECT_EQ(Requested(f), got ? "CmnActBurstBegin" : "") << c.level;
      bursts += got;
    }
    // Guards against a case that passes only because the burst draw never came up.
    EXPECT_EQ(bursts > 0, c.any) << c.level;
  }
}

TEST_F(AutoActionTest, HumanBurstNeedsFourButtonsAndFromNeutralThePermissionOrAFreshDash) {
  manager->burstMarks[0][0] = 1;
  struct Case {
    const char* what;
    std::function<void()> set;
    bool bursts;
  };
  // pressFrames holds how many frames ago each button was pressed: 1 to 5 is recent enough, 6 is
  // too old and 0 means no press. All four are written each time, so nothing of the previous case
  // remains.
  const auto buttons = [this](int32_t a, int32_t b, int32_t c, int32_t d) {
    const int32_t v[4] = {a, b, c, d};
    for (int k = 0; k < 4; ++k) f->buttonCounters.pressFrames[k] = v[k];
  };
  // The damaged state, stateFlags 0x4, needs only the buttons. From neutral either the top bit of
  // cancelFlags must be set or a dash must be fresh: action frame 3 still passes and 4 does not.
  // Control style 2 and burst mark 2 each refuse an otherwise complete input.
  const std::vector<Case> cases = {
      {"damaged, four within 5 frames", [&] { buttons(1, 5, 5, 3), f->stateFlags |= 0x4; }, true},
      {"damaged, one 6 frames ago", [&] { buttons(1, 6, 5, 3), f->stateFlags |= 0x4; }, false},
      {"damaged, three buttons", [&] { buttons(1, 1, 1, 0), f->stateFlags |= 0x4; }, false},
      {"neutral without permission", [&] { buttons(1, 1, 1, 1); }, false},
      {"neutral with 13031", [&] { buttons(1, 1, 1, 1), f->cancelFlags = 0x80000000; }, true},
      {"neutral fresh dash",
       [&] { buttons(1, 1, 1, 1), f->moveInputFlags = 0x4000, f->actionFrame = 3, f->autoActionLevel = 1; }, true},
      {"neutral old dash",
       [&] { buttons(1, 1, 1, 1), f->moveInputFlags = 0x4000, f->actionFrame = 4, f->autoActionLevel = 1; }, false},
      {"simplified control style",
       [&] { buttons(1, 1, 1, 1), f->stateFlags |= 0x4, GAME_GetGameWork().PlayerRecord[0].ControlStyle = 2; }, false},
      {"no burst mark", [&] { buttons(1, 1, 1, 1), f->stateFlags |= 0x4, manager->burstMarks[0][0] = 2; }, false},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(f->CheckBurst(), c.bursts ? 1 : 0) << c.what;
    EXPECT_EQ(Requested(f), c.bursts ? "CmnActBurstBegin" : "") << c.what;
    if (c.bursts) {
      EXPECT_EQ(f->pendingRequest.flags & 0x20, 0x20u) << c.what;
    }
    // The cases share one fighter, so each field a case may have set goes back to its start value,
    // including the control style and the burst mark.
    f->pendingRequest.Clear();
    f->stateFlags = f->cancelFlags = f->moveInputFlags = f->actionFrame = 0;
    f->autoActionLevel = 0;
    GAME_GetGameWork().PlayerRecord[0].ControlStyle = 0;
    manager->burstMarks[0][0] = 1;
  }
  // In the air, with a full barrier gauge and from neutral: the air burst, level 2, kind 2.
  buttons(1, 1, 1, 1);
  // The neutral permission is enough here, as the stateFlags were cleared by the loop; height and
  // gauge then select the air version.
  f->cancelFlags = 0x80000000;
  f->posY = 50000;
  f->barrierGauge = 10000;
  EXPECT_EQ(f->CheckBurst(), 1);
  EXPECT_EQ(Requested(f), "CmnActAirBurstBegin");
  EXPECT_EQ(f->barrierLevel, 2);
  EXPECT_EQ(f->burstKind, 2);
}

// Starts each case from a state where the cancel works and spoils one condition, so a refusal can
// only come from that condition.
TEST_F(AutoActionTest, RapidCancelNeedsHeatContactPermissionAndTheThreeButtons) {
  const auto ready = [this] {
    // The exact cost: 5000 passes and 4999 in the table below is refused.
    f->heatGauge = 5000;
    // The script's permission bit; the 0x20 set next in stateFlags is the contact with the
    // opponent.
    f->cancelFlags = 0x800000;
    f->stateFlags = 0x20;
    f->inputTable[0][kRapid] = 1;
    f->pendingRequest.Clear();
  };
  // The last case shows that equal priority does not replace: the cancel asks with priority 40
  // itself, so a pending 40 keeps its place.
  const struct {
    const char* what;
    std::function<void()> spoil;
    bool cancels;
  } cases[] = {{"all there", [] {}, true},
               {"heat 4999", [this] { f->heatGauge = 4999; }, false},
               {"no contact", [this] { f->stateFlags = 0; }, false},
               {"no permission", [this] { f->cancelFlags = 0; }, false},
               {"no input", [this] { f->inputTable[0][kRapid] = 0; }, false},
               {"a request of priority 40 pending", [this] { f->pendingRequest.priority = 40; }, false}};
  for (const auto& c : cases) {
    // Restores all conditions and clears the request before the spoiling, since the previous case
    // left one of them broken.
    ready();
    c.spoil();
    EXPECT_EQ(f->CheckRapidCancel(), c.cancels ? 1 : 0) << c.what;
    if (!c.cancels) continue;
    EXPECT_EQ(Requested(f), "CmnActStand");
    EXPECT_EQ(f->pendingRequest.priority, 40);
    EXPECT_EQ(f->pendingRequest.flags & 0x1, 0x1u);
  }
}

// cancelFlags2 holds the options the script has opened: 0x4 the air tech, 0x2 the ground tech,
// 0x10 the quick tech and 0x1 getting up. The open option decides which family of actions may be
// requested, and the direction picks the member.
TEST_F(AutoActionTest, RecoveryByInputDebugSwitchTrainingSettingAndMission) {
  struct Case {
    const char* what;
    uint32_t options;  // cancelFlags2
    std::function<void()> set;
    const char* action;
  };
  // Directions are numbered as on a number pad: 4 is back, 6 forward, 5 neutral, 2 down and 8 up.
  // The exact entry of the direction's block is set together with the tech input, because the
  // direction chooses the action.
  const auto press = [this](int dir) {
    f->inputTable[0][kTech] = 1;
    f->inputTable[0][char_input::DirectionBlock(dir) + char_input::kExact] = 1;
  };
  // Makes side 0 human in training mode, which leaves g as the dummy that the setting steers.
  const auto training = [this](const char* key, int32_t value) {
    GAME_GetGameWork().GameMode = kModeTraining;
    GAME_GetGameWork().PlayerRecord[0].State = 1;
    Setting(key, value);
  };
  // Timer 1 above 0 blocks a ground tech despite the input, and timer 3 is the quick tech's
  // window: with 2 frames left it techs, with 0 it does not and also keeps the air tech shut. Flag
  // 0x8000 of charStateFlags means face down and turns the get-up from BDown to FDown. Parameter
  // 33 forces a recovery without any input.
  const std::vector<Case> cases = {
      {"air tech back", 0x4, [&] { press(4); }, "CmnActUkemiAirB"},
      {"air tech neutral", 0x4, [&] { press(8); }, "CmnActUkemiAirN"},
      {"ground tech forward", 0x2, [&] { press(6); }, "CmnActUkemiLandF"},
      {"untechable", 0x2, [&] { press(6), f->workTimers[1] = 1; }, ""},
      {"quick tech within its window", 0x10, [&] { press(5), f->workTimers[3] = 2; }, "CmnActUkemiLandN"},
      {"quick tech closes the air tech", 0x14, [&] { press(6); }, ""},
      {"get-up face down", 0x1, [&] { press(2), f->charStateFlags = 0x8000; }, "CmnActFDown2Stand"},
      {"Ukemi Down without input", 0x1, [&] { GetGlobalParamTable().params[33].value = 4; }, "CmnActBDown2Stand"},
      {"Ukemi Forward", 0x23, [&] { GetGlobalParamTable().params[33].value = 1; }, "CmnActUkemiLandF"},
      {"mission forces the other side", 0x4,
       [&] {
         // With the current side at 1, f on side 0 is the other side, and flag 0x40 makes it tech
         // without an input.
         GAME_GetGameWork().GameMode = kModeChallenge;
         GAME_CMissionModeInfo::GetInstance()->flags = 0x40;
         GAME_GetGameWork().CurrentSide = 1;
       },
       "CmnActUkemiAirN"},
  };
  for (const Case& c : cases) {
    // Assigned rather than combined, so options of the previous case do not stay open.
    f->cancelFlags2 = c.options;
    c.set();
    f->CheckRecovery();
    EXPECT_EQ(Requested(f), c.action) << c.what;
    f->pendingRequest.Clear();
    std::memset(f->inputTable, 0, sizeof f->inputTable);
    f->workTimers[1] = f->workTimers[3] = 0;
    f->charStateFlags = 0;
    // A parameter 33 left set would force a recovery in the following cases as well.
    GetGlobalParamTable().ResetDefaults();
    GAME_GetGameWork().GameMode = kModeVersus;
    GAME_GetGameWork().CurrentSide = 0;
    GAME_CMissionModeInfo::GetInstance()->flags = 0;
  }
  // The training dummy (player 1) on the ground with every ground option open.
  const struct {
    // Values of the dummy's setting: with tech and get-up both open, 1 techs forward, 3 gets up on
    // the spot and 4 techs in place.
    int32_t getUp;
    const char* action;
  } dummy[] = {{1, "CmnActUkemiLandF"}, {3, "CmnActBDown2Stand"}, {4, "CmnActUkemiLandN"}};
  for (const auto& d : dummy) {
    training("TRI_GetUp", d.getUp);
    // The same option set as the forced forward recovery above, so it is the setting that picks
    // between tech and get-up.
    g->cancelFlags2 = 0x23;
    g->CheckRecovery();
    EXPECT_EQ(Requested(g), d.action) << "TRI_GetUp " << d.getUp;
    g->pendingRequest.Clear();
  }
  // An option open but not taken marks the escape chance.
  GAME_GetGameWork().GameMode = kModeVersus;
  f->cancelFlags2 = 0x2;
  // Cleared first, because the cases above may already have set the mark; the 1 below then comes
  // from this call.
  f->comboFlagA = 0;
  EXPECT_EQ(f->CheckRecovery(), 0);
  EXPECT_EQ(f->comboFlagA, 1u);
}

// Up to 1,765,000 from the centre, limit included, the computer may tech backward; one unit
// further that choice becomes a neutral tech. Both signs are tried, as the limit counts on either
// side.
TEST_F(AutoActionTest, ComputerTechDirectionIsNeverBackwardOutsideTheRange) {
  Cpu(f);
  // With rate 1000 the first draw of the call always leads to a tech, so each round reaches the
  // draw for the direction.
  f->cpuParams.cpuTechRate = 1000;
  f->cancelFlags2 = 0x4;
  const struct {
    int32_t x;
    bool back;
  } cases[] = {{-1765000, true}, {1765000, true}, {1765001, false}, {-1800000, false}};
  for (const auto& c : cases) {
    f->posX = c.x;
    int backs = 0;
    for (int i = 0; i < 400; ++i) {
      // The direction is the second draw of the call, so one draw is skipped.
      const uint32_t r = PeekDraw(1) % 10;
      f->CheckRecovery();
      // Of ten values 0 to 3 give neutral, 4 to 6 forward and 7 to 9 back. A draw of 8 at x =
      // 1,765,001 therefore has to give the neutral tech, not the forward one.
      const std::string want = r == 0 || r >= 7 ? (r >= 7 && c.back ? "CmnActUkemiAirB" : "CmnActUkemiAirN")
                               : r <= 3     ? "CmnActUkemiAirN"
                                            : "CmnActUkemiAirF";
      EXPECT_EQ(Requested(f), want) << c.x << " draw " << r;
      backs += Requested(f) == "CmnActUkemiAirB";
      f->pendingRequest.Clear();
    }
    // Inside the range at least one backward tech must turn up, or the case would not have tried
    // the limit.
    EXPECT_EQ(backs > 0, c.back) << c.x;
  }
}

// A reject needs the permission 0x4000000, an open timer 2 and a reason: either status 0x10000 or
// a tech window. Height alone picks the air action.
TEST_F(AutoActionTest, ThrowRejectByStatusTechWindowOrTheDummysWord) {
  const struct {
    const char* what;
    std::function<void()> set;
    const char* action;
  } cases[] = {
      {"rejectable status", [this] { f->statusFlags |= 0x10000; }, "CmnActLockReject"},
      {"tech window in the air", [this] { f->techWindow = 2, f->posY = 1000; }, "CmnActAirLockReject"},
      {"no permission", [this] { f->techWindow = 2, f->cancelFlags = 0; }, ""},
      {"window closed", [this] { f->techWindow = 2, f->workTimers[2] = 0; }, ""},
      {"nothing to reject", [] {}, ""},
  };
  for (const auto& c : cases) {
    // The timer and permission are set before the case runs, so that a case can take one of them
    // away.
    f->workTimers[2] = 5;
    f->cancelFlags = 0x4000000;
    c.set();
    f->CheckThrowReject();
    EXPECT_EQ(Requested(f), c.action) << c.what;
    // A reject also has to mark the fighter with 0x8000 in stateFlags; refused cases are not
    // checked for it.
    if (*c.action) {
      EXPECT_EQ(f->stateFlags & 0x8000, 0x8000u) << c.what;
    }
    f->pendingRequest.Clear();
    f->statusFlags = f->stateFlags = 0;
    f->techWindow = f->posY = 0;
  }
  // The dummy rejects by the training object's word while "TRI_CounterHit" is off.
  GAME_GetGameWork().GameMode = kModeTraining;
  Setting("TRI_CounterHit", 0);
  // The word is the only reason g has here: neither its status nor its tech window was set by this
  // test.
  GAME_CTrainingModeInfo::GetInstance()->throwReject = 1;
  g->workTimers[2] = 5;
  g->cancelFlags = 0x4000000;
  EXPECT_EQ(g->CheckThrowReject(), 1);
}

// Runs one decision per case and checks its three traces: the guard bit 0x800000 in both typeFlags
// and stateFlags, and the crouching bit 0x40000 in stateFlags.
TEST_F(AutoActionTest, GuardDecisionForEachKindOfSide) {
  struct Case {
    const char* what;
    std::function<void()> set;
    bool guards;
    bool crouches;
  };
  // The permission 0x40000000 guards without any input, while no health left or a burst refuses a
  // held guard. A computer at rate 1000 guards only while a threat exists and crouches against a
  // low attack. Posture flag 0x800000 accepts nothing but a barrier, so the plain guard in the
  // last case is refused.
  const std::vector<Case> cases = {
      {"human holding guard", [&] { f->inputTable[0][kGuard] = 1; }, true, false},
      {"human holding guard and down", [&] { f->inputTable[0][kGuard] = f->inputTable[0][kCrouch] = 1; }, true, true},
      {"human not holding", [] {}, false, false},
      {"forced by the permission", [&] { f->cancelFlags |= 0x40000000; }, true, false},
      {"depleted health", [&] { f->inputTable[0][kGuard] = 1, f->health = 0; }, false, false},
      {"during a burst", [&] { f->inputTable[0][kGuard] = 1, f->burstFlags = 1; }, false, false},
      {"computer at rate 1000 against a low attack",
       [&] { Cpu(f), f->cpuParams.cpuGuardRate = 1000, Threaten(1, 0); }, true, true},
      {"computer without a threat", [&] { Cpu(f), f->cpuParams.cpuGuardRate = 1000; }, false, false},
      {"computer mistakes an overhead",
       [&] {
         Cpu(f), f->cpuParams.cpuGuardRate = 1000, f->cpuParams.cpuGuardMistakeKind = 3, Threaten(0, 1);
         f->cpuParams.cpuGuardMistakeRate = -1;
       },
       false, false},
      {"mission side guards by the flags",
       [&] {
         // Makes f the side that the mission steers, since the current side is 1; flag 0x20 then
         // guards although no input is set.
         GAME_GetGameWork().GameMode = kModeChallenge;
         GAME_GetGameWork().CurrentSide = 1;
         GAME_CMissionModeInfo::GetInstance()->flags = 0x20;
       },
       true, false},
      {"mission guard word crouches against a low attack",
       [&] {
         GAME_GetGameWork().GameMode = kModeChallenge;
         GAME_GetGameWork().CurrentSide = 1;
         // The guard word works without the flags and looks at the attack: the low threat set up
         // next is what makes the guard crouch.
         GAME_CMissionModeInfo::GetInstance()->guardWord = 1;
         Threaten(1, 0);
       },
       true, true},
      {"barrier-only posture without the barrier", [&] { f->inputTable[0][kGuard] = 1, f->charStateFlags = 0x800000; },
       false, false},
  };
  for (const Case& c : cases) {
    // 0x10000 is the permission to guard. It is assigned before the case runs, so that the forced
    // case can add its own bit to it.
    f->cancelFlags = 0x10000;
    c.set();
    f->CheckGuard();
    EXPECT_EQ((f->typeFlags & 0x800000) != 0, c.guards) << c.what;
    EXPECT_EQ((f->stateFlags & 0x800000) != 0, c.guards) << c.what;
    EXPECT_EQ((f->stateFlags & 0x40000) != 0, c.crouches) << c.what;
    // The guard bits in typeFlags and stateFlags are deliberately absent from this clean-up: a
    // refusing case that follows a guarding one passes only if CheckGuard takes the bits away
    // itself.
    std::memset(f->inputTable, 0, sizeof f->inputTable);
    f->cancelFlags = f->charStateFlags = f->burstFlags = f->statusFlags = 0;
    f->health = 10000;
    f->cpuParams = CPUParams();
    // Switches off the attack of Threaten, which would otherwise be a threat in the cases without
    // one.
    g->typeFlags &= ~0x100u;
    GAME_GetGameWork().GameMode = kModeVersus;
    GAME_GetGameWork().CurrentSide = 0;
    // Back to human control after the computer cases.
    GAME_GetGameWork().PlayerRecord[0].State = 1;
    GAME_CMissionModeInfo::GetInstance()->flags = GAME_CMissionModeInfo::GetInstance()->guardWord = 0;
  }
  // The training dummy: "TRI_Guard" 1 always, crouching by "TRI_Posing"; 2 only after a hit.
  GAME_GetGameWork().GameMode = kModeTraining;
  Setting("TRI_Guard", 1);
  Setting("TRI_Posing", 1);
  g->cancelFlags = 0x10000;
  g->CheckGuard();
  // 0x840000 is the guard bit 0x800000 and the crouching bit 0x40000 together.
  EXPECT_EQ(g->stateFlags & 0x840000, 0x840000u);
  Setting("TRI_Guard", 2);
  g->CheckGuard();
  EXPECT_EQ(g->stateFlags & 0x800000, 0u);
  // Index 1 is the dummy's side. The running countdown stands for the recent hit that setting 2
  // waits for, so the same call that refused above now guards.
  GAME_CTrainingModeInfo::GetInstance()->countdownA[1] = 30;
  g->CheckGuard();
  EXPECT_EQ(g->stateFlags & 0x800000, 0x800000u);
}

// The training dummy barrier-guards by itself with its guard setting 2 or 3 while it has
// barrier gauge: the easy barrier of the frame, and a guard that its barrier-only posture
// does not take away. The dummy mode plays no part in it.
TEST_F(AutoActionTest, TheDummysEasyBarrierFollowsItsGuardSettingAndGauge) {
  GAME_GetGameWork().GameMode = kModeTraining;  // side 1 is the dummy
  Setting("TRI_Guard", 1);                      // the dummy guards every frame
  GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  // Settings 2 and 3 give the easy barrier, but not with an empty gauge. Dummy modes 2 and 3 are
  // paired with guard setting 0 to show that the mode alone does not bring it.
  const struct {
    int32_t guardSetting, dummyMode, gauge;
    bool easy;
  } cases[] = {{2, 0, 5000, true}, {3, 0, 5000, true}, {2, 0, 0, false}, {1, 0, 5000, false},
               {0, 2, 5000, false}, {0, 3, 5000, false}};
  for (const auto& c : cases) {
    // This is the guard setting under test; "TRI_Guard" stays at 1 throughout, so the wish to
    // guard is the same in each case.
    training->guardType[1] = c.guardSetting;
    training->dummyMode = c.dummyMode;
    g->barrierGauge = c.gauge;
    g->cancelFlags = 0x10000;
    g->charStateFlags = 0x800000;  // guarding needs the barrier
    g->CheckGuard();
    const std::string what = std::to_string(c.guardSetting) + " " + std::to_string(c.dummyMode) + " " +
                             std::to_string(c.gauge);
    EXPECT_EQ(g->autoBarrier, c.easy ? 1u : 0u) << what;
    // In this posture an ordinary guard is refused, so the guard bit has to agree with the easy
    // barrier.
    EXPECT_EQ((g->typeFlags & 0x800000) != 0, c.easy) << what;
  }
}

// A hold that begins sets framesSinceGuard to 0 and hitTimerA to 20; a hold that goes on must
// touch neither, or keeping guard pressed would count as a perfectly timed guard forever.
TEST_F(AutoActionTest, InstantGuardTimerStartsOnAFreshHoldOnly) {
  f->framesSinceGuard = 50;
  f->inputTable[0][kGuard] = 1;
  f->CheckGuard();
  EXPECT_EQ(f->framesSinceGuard, 0);
  EXPECT_EQ(f->hitTimerA, 20);
  // A 7 and a 0 are planted because a wrong restart would replace them with 0 and 20.
  f->framesSinceGuard = 7;
  f->hitTimerA = 0;
  f->CheckGuard();  // still held from the previous frame
  EXPECT_EQ(f->framesSinceGuard, 7);
}

// Both rates are at 1000, so guard and barrier would be taken each time; with 500 left in the
// gauge the barrier must still never come.
TEST_F(AutoActionTest, ComputerBarrierChanceVanishesWithAGaugeOf500) {
  Cpu(f);
  f->cpuParams.cpuBarrierRate = 1000;
  f->cpuParams.cpuGuardRate = 1000;
  f->cancelFlags = 0x10000;
  g->posX = 50000;  // within 200,000
  Threaten();
  const struct {
    int32_t gauge;
    bool barrier;
  } cases[] = {{500, false}, {10000, true}};
  for (const auto& c : cases) {
    int barriers = 0;
    for (int i = 0; i < 200; ++i) {
      // A barrier drains the gauge, so it is refilled to the case's value before each round.
      f->barrierGauge = c.gauge;
      // gaugeWork is 1 while a barrier is held; clearing it makes the next round decide on a new
      // barrier instead of continuing the old one.
      f->gaugeWork = 0;
      f->CheckGuard();
      // 0x200000 in stateFlags marks the barrier.
      barriers += (f->stateFlags & 0x200000) != 0;
    }
    EXPECT_EQ(barriers > 0, c.barrier) << c.gauge;
  }
}

// The computer's barrier chance grows by the expected guard damage over its health: the
// attack's damage times its chip-rate word / 100, the word reading 0 when unset for attack
// kinds below 2 and 5 from kind 2 on. With rate 0 and step 1000 the chance is exactly
// damage x rate / 100 x 1000 / health; the barrier is the third draw of the frame (after
// the guard and the instant guard).
TEST_F(AutoActionTest, ComputerBarrierChanceWeighsTheExpectedGuardDamage) {
  Cpu(f);
  // The guard itself is certain at rate 1000, so each round goes on to the barrier draw.
  f->cpuParams.cpuGuardRate = 1000;
  f->cpuParams.cpuBarrierRate = 0;
  f->cpuParams.cpuBarrierStep = 1000;
  f->cancelFlags = 0x10000;
  f->health = 1000;
  g->posX = 50000;  // within 200,000
  Threaten();
  g->attackData.words[AttackData::kDamage] = 1000;
  // Kind 2 with the word unset: 1000 x 5 / 100 = 50 expected damage, and 50 x 1000 / 1000 health =
  // a chance of 50 in 1000. Kind 0 with the word at 20 gives 200 in the same way, and without it
  // 0.
  const struct {
    int32_t kind, chipRate;  // chip rate 0x7fffffff: unset
    uint32_t chance;
  } cases[] = {{0, AttackData::kUnset, 0}, {1, AttackData::kUnset, 0}, {2, AttackData::kUnset, 50}, {0, 20, 200}};
  for (const auto& c : cases) {
    g->attackData.words[AttackData::kKind] = c.kind;
    g->attackData.words[14] = c.chipRate;
    int barriers = 0, expected = 0;
    for (int i = 0; i < 300; ++i) {
      f->barrierGauge = 10000;
      f->gaugeWork = 0;
      // Two draws are skipped to reach the barrier's. The comparison is strict: a chance of 50
      // takes the draws 0 to 49. It must come before CheckGuard, which moves the generator on.
      expected += PeekDraw(2) % 1000 < c.chance;
      f->CheckGuard();
      barriers += (f->stateFlags & 0x200000) != 0;
    }
    EXPECT_EQ(barriers, expected) << c.kind << " " << c.chipRate;
    // Equal counts could both be 0, so a case with a chance must also have shown a barrier.
    EXPECT_EQ(barriers > 0, c.chance > 0) << c.kind << " " << c.chipRate;
  }
}

TEST_F(AutoActionTest, HeldBarrierCostsNothingDuringTheOpponentsFreeze) {
  // Columns 1 and 10 are the buttons the barrier needs in addition to guard and direction.
  f->inputTable[0][kGuard] = f->inputTable[0][kGuardDir] = f->inputTable[0][1] = f->inputTable[0][10] = 1;
  f->cancelFlags = 0x10000;
  f->barrierGauge = 5000;
  f->CheckGuard();  // the start takes its own share
  // The costs below mean nothing unless the barrier is really up.
  ASSERT_NE(f->stateFlags & 0x200000, 0u);
  // While the opponent is frozen a held barrier is free; otherwise one call takes 15.
  const struct {
    int32_t freeze;
    int32_t loss;
  } cases[] = {{3, 0}, {0, 15}};
  for (const auto& c : cases) {
    g->freezeFrames = c.freeze;
    const int32_t before = f->barrierGauge;
    f->CheckGuard();
    EXPECT_EQ(before - f->barrierGauge, c.loss) << c.freeze;
    // The wait before the gauge refills is set anew on each held frame, the free ones included.
    EXPECT_EQ(f->barrierRegenDelay, 240);
    EXPECT_EQ(f->gaugeWork, 1);
  }
}

// Mode 0 starts a guard and needs a near threat, status 0x4. Mode 1 starts a barrier: it needs the
// buttons instead, and its case passes without that status and without the start permission
// 0x20000000.
TEST_F(AutoActionTest, GuardStartInEachPosture) {
  const struct {
    const char* what;
    int32_t mode;
    std::function<void()> set;
    const char* action;
  } cases[] = {
      {"standing", 0, [this] { f->statusFlags |= 0x4; }, "CmnActMidGuardPre"},
      {"crouching", 0, [this] { f->statusFlags |= 0x4, f->inputTable[0][kCrouch] = 1; }, "CmnActCrouchGuardPre"},
      {"in the air", 0, [this] { f->statusFlags |= 0x4, f->posY = 1000; }, "CmnActAirGuardPre"},
      {"no threat near", 0, [] {}, ""},
      {"already guarding", 0, [this] { f->statusFlags |= 0x4, f->charStateFlags = 0x100; }, ""},
      {"guard end needs the direction", 0,
       [this] { f->statusFlags |= 0x4, f->inputTable[0][kGuardDir] = 0, f->actionName = script_name::CmnActMidGuardEnd; },
       ""},
      {"barrier start without the start permission from a dash", 1,
       [this] { f->inputTable[0][1] = f->inputTable[0][10] = 1, f->cancelFlags = 0x10000 | 0x200; },
       "CmnActMidGuardPre"},
      {"barrier start without the buttons", 1, [] {}, ""},
  };
  for (const auto& c : cases) {
    // Start permission and guard permission, with the direction held below; a case then removes or
    // adds what it is about.
    f->cancelFlags = 0x20000000 | 0x10000;
    f->inputTable[0][kGuardDir] = 1;
    c.set();
    f->CheckGuardStart(c.mode);
    EXPECT_EQ(Requested(f), c.action) << c.what;
    f->pendingRequest.Clear();
    std::memset(f->inputTable, 0, sizeof f->inputTable);
    f->statusFlags = f->charStateFlags = 0;
    f->posY = 0;
    // The guard-end case leaves its action name behind, and that name would change the conditions
    // of the cases after it.
    f->actionName = VX_String32();
  }
}

TEST_F(AutoActionTest, TurnsPosturesNeutralFallAndFollowingTheOpponent) {
  // Each check has its own permission bit, and the cases pair it with the condition it also needs.
  // A turn is due when inputSide is 1 while f still faces 0; the fall needs height above 0.
  const struct {
    const char* what;
    std::function<void()> set;
    std::function<int32_t()> check;
    const char* action;
  } cases[] = {
      {"stand turn", [this] { f->cancelFlags = 0x4000, f->inputSide = 1; }, [this] { return f->CheckStandTurn(); },
       "CmnActStandTurn"},
      {"no turn facing the side", [this] { f->cancelFlags = 0x4000; }, [this] { return f->CheckStandTurn(); }, ""},
      {"crouch turn", [this] { f->cancelFlags = 0x80000, f->inputSide = 1; }, [this] { return f->CheckCrouchTurn(); },
       "CmnActCrouchTurn"},
      {"air turn", [this] { f->cancelFlags = 0x200000, f->inputSide = 1; }, [this] { return f->CheckAirTurn(); },
       "CmnActAirTurn"},
      {"stand to crouch", [this] { f->cancelFlags = 0x2, f->inputTable[0][kCrouch] = 1; },
       [this] { return f->CheckStandToCrouch(); }, "CmnActStand2Crouch"},
      {"no crouch in a burst", [this] { f->cancelFlags = 0x2, f->inputTable[0][kCrouch] = 1, f->burstFlags = 0x10; },
       [this] { return f->CheckStandToCrouch(); }, ""},
      {"crouch to stand", [this] { f->cancelFlags = 0x1; }, [this] { return f->CheckCrouchToStand(); },
       "CmnActCrouch2Stand"},
      {"neutral fall", [this] { f->charStateFlags = 0x80000000, f->posY = 1000; },
       [this] { return f->CheckNeutralFall(); }, "CmnActJumpDown"},
      {"no fall on the ground", [this] { f->charStateFlags = 0x80000000; }, [this] { return f->CheckNeutralFall(); },
       ""},
  };
  for (const auto& c : cases) {
    c.set();
    // The return value must agree with the request: 1 exactly when an action was asked for.
    EXPECT_EQ(c.check(), *c.action ? 1 : 0) << c.what;
    EXPECT_EQ(Requested(f), c.action) << c.what;
    f->pendingRequest.Clear();
    std::memset(f->inputTable, 0, sizeof f->inputTable);
    // Facing is not restored: the checks only request a turn, and the later turn cases depend on f
    // still facing side 0.
    f->cancelFlags = f->charStateFlags = f->burstFlags = f->inputSide = 0;
    f->posY = 0;
  }
  // Following the opponent: the side by world x, kept when level.
  f->cancelFlags = 0x100000;
  // The order matters, as g stands at 100,000. From 200,000 f is on the right and takes side 1,
  // and level with g it keeps that 1; from 0 it takes side 0, and level again it now keeps the 0.
  const struct {
    int32_t x;
    uint32_t side;
  } sides[] = {{200000, 1}, {100000, 1}, {0, 0}, {100000, 0}};
  for (const auto& s : sides) {
    f->posX = s.x;
    f->FollowOpponentSide();
    EXPECT_EQ(f->inputSide, s.side) << s.x;
  }
}

TEST_F(AutoActionTest, MoveInputClearsTheScriptBitsBeforeTheSelection) {
  // A free move that needs script bit 0, and one without conditions defined after it.
  Run(Cmd(14001).Text("NeedsBit0", 32).Word(0x100));
  // Commands 14001 and 14002 open and close a move, and what runs between them applies to the move
  // just opened.
  Run(Cmd(14018).Word(1).Word(0).Word(0));
  // Zeroes the input codes of the record just opened, so that the script bit is the only thing
  // left that can refuse the move.
  for (int32_t& code : f->skillTable.records[f->skillTable.currentSkill].inputs) code = 0;
  Run(Cmd(14003).Word(0x3052));
  Run(Cmd(14002));
  f->skillTable.nameIndex.Sort();
  f->inputTable[0][char_input::kAlways] = 1;
  f->scriptBits = 1;  // left from the previous frame: the hook sets nothing this frame
  EXPECT_EQ(f->CheckMoveInput(), 0);
  // The old bit is gone although no move was chosen, so the clearing does not depend on a
  // selection.
  EXPECT_EQ(f->scriptBits, 0u);
  EXPECT_EQ(Requested(f), "");
  // The second move has no script condition. That it is now chosen shows that the refusal above
  // came from the missing bit and not from the set-up.
  Run(Cmd(14001).Text("Free", 32).Word(0x100));
  Run(Cmd(14018).Word(1).Word(0).Word(0));
  for (int32_t& code : f->skillTable.records[f->skillTable.currentSkill].inputs) code = 0;
  Run(Cmd(14002));
  f->skillTable.nameIndex.Sort();
  EXPECT_EQ(f->CheckMoveInput(), 1);
  EXPECT_EQ(Requested(f), "Free");
}

}  // namespace
