// Floor reactions by stage class, operation, position, sole type and weight class: the dust
// particles and footstep files each stage plays, read as the fighter's notes would be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/stage/bg_stages.h"
#include "game/stage/test/stage_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Stage ids.
constexpr int32_t kBase = 0, kDaylight = 1, kChurch = 4, kHalloween = 5, kHalloween2 = 6, kChinatown = 8, kPipe = 9,
                  kBridge = 10, kGate1 = 11, kGate2 = 12, kGarden = 16, kRain = 19, kPipe2 = 25, kVillage = 7;

// Calls the spawn method that belongs to a slot number, with y and the next two arguments 0. An
// unknown slot gives -1, which fails the test that expects 0.
int Effect(BG_CBase* s, uint32_t slot, int32_t x, int32_t weight, int32_t mirror = 1) {
  switch (slot) {
    case 23: return s->SpawnJumpEffect(x, 0, 0, 0, weight, mirror);
    case 24: return s->SpawnHighJumpEffect(x, 0, 0, 0, weight, mirror);
    case 25: return s->SpawnSuperDashEffect(x, 0, 0, 0, weight, mirror);
    case 26: return s->SpawnDashEffect(x, 0, 0, 0, weight, mirror);
    case 27: return s->SpawnDashBrakeEffect(x, 0, 0, 0, weight, mirror);
    case 28: return s->SpawnLandingEffect(x, 0, 0, 0, weight, mirror);
    case 29: return s->SpawnDownEffect(x, 0, 0, 0, weight, mirror);
    case 30: return s->SpawnBoundEffect(x, 0, 0, 0, weight, mirror);
    case 31: return s->SpawnWalkEffect(x, 0, 0, 0, weight, mirror);
    default: return -1;
  }
}

// Slots 41 to 43 (bound, down, wall bound) take no sole, so a row's sole has no effect on them.
int Sound(BG_CBase* s, uint32_t slot, int32_t x, int32_t sole, int32_t weight) {
  switch (slot) {
    case 36: return s->PlayJumpSound(x, 0, sole, weight);
    case 37: return s->PlaySuperDashSound(x, 0, sole, weight);
    case 38: return s->PlayRunJumpSound(x, 0, sole, weight);
    case 39: return s->PlayBrakeSound(x, 0, sole, weight);
    case 40: return s->PlayLandingSound(x, 0, sole, weight);
    case 41: return s->PlayBoundSound(x, 0, weight);
    case 42: return s->PlayDownSound(x, 0, weight);
    case 43: return s->PlayWallBoundSound(x, 0, weight);
    case 44: return s->PlayWalkSound(x, 0, sole, weight);
    default: return -1;
  }
}

// Checks the cue prefix of each recorded sound and cuts it off, so that the tables below can list
// bare file names. The order of play is kept.
Names Files(const std::vector<std::string>& sounds) {
  Names out;
  for (const std::string& s : sounds) {
    EXPECT_EQ(s.substr(0, 4), "2/2 ") << "footsteps play as system cues of sub-kind 2";
    out.push_back(s.substr(4));
  }
  return out;
}

class FloorReactions : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // Appended at the end so that the indices of the fixture's own templates do not shift; tests
    // below write some of them by hand, such as 1 for ef_smokehj.
    effects.templates.push_back("ef_grass");
  }
  BG_CBase* Stage(int32_t id) {
    BG_CBase* stage = LoadStage(id);
    // A failed load is recorded but does not stop the test; the pointer is returned either way.
    EXPECT_EQ(loaded, 1);
    return stage;
  }
};

// Each row loads its stage anew, runs one effect and compares the particle names in order, so
// stage dust must come before extras such as ef_grass or ef_rust. An empty list means that nothing
// may be played.
TEST_F(FloorReactions, DustByStageOperationPositionAndWeight) {
  struct Case {
    int32_t stage;
    uint32_t slot;
    int32_t x, weight;
    Names dust;
  };
  // Borders are tested with neighbouring x values: a right edge of 2000 stands for 2000 x 1000, so
  // 1,999,999 is inside and 2,000,000 is out. Walk dust begins at weight 4; weight 3 plays none,
  // and 9, past the last class, plays the same as 4.
  const Case cases[] = {
      // The default zone: stone up to x 2,000,000 (exclusive).
      {kBase, 23, 1999999, 0, {"ef_smokej"}},
      {kBase, 23, 2000000, 0, {}},
      {kBase, 24, 0, 0, {"ef_smokehj"}},
      {kBase, 25, 0, 0, {"ef_smokeds"}},
      {kBase, 26, 0, 0, {"ef_smoked"}},
      {kBase, 27, 0, 0, {"ef_dashbrake"}},
      {kBase, 28, 0, 0, {"ef_smokes"}},
      {kBase, 29, 0, 2, {"ef_smokedwn"}},
      {kBase, 30, 0, 2, {"ef_smokedwn"}},
      {kBase, 31, 0, 3, {}},
      {kBase, 31, 0, 4, {"ef_smokej"}},
      {kBase, 31, 0, 9, {"ef_smokej"}},
      {kDaylight, 23, 0, 0, {"ef_smokej"}},  // keeps the zones
      // Named dust sets.
      {kChurch, 23, 0, 0, {"ef_smokej_y"}},
      {kChurch, 27, 0, 0, {"ef_dashbrake_y"}},
      {kChurch, 30, 0, 0, {"ef_smokedwn_y"}},
      {kChurch, 31, 0, 3, {}},
      {kChurch, 31, 0, 4, {"ef_smokej_y"}},
      {kGate2, 24, 0, 0, {"ef_smokehj_b"}},
      {kVillage, 28, 0, 0, {"ef_smokes_r"}},
      {kPipe2, 26, 0, 0, {"ef_smoked_r", "ef_rust"}},
      {kGate1, 23, 0, 4, {}},
      {kGate1, 31, 0, 4, {}},
      // The garden: grass below -1,350,000 and from 300,001 to 1,249,999.
      {kGarden, 23, -1350000, 0, {"ef_smokej"}},
      {kGarden, 23, -1350001, 0, {"ef_smokej", "ef_grass"}},
      {kGarden, 23, 300000, 0, {"ef_smokej"}},
      {kGarden, 23, 300001, 0, {"ef_smokej", "ef_grass"}},
      {kGarden, 28, 1249999, 0, {"ef_smokes", "ef_grass"}},
      {kGarden, 28, 1250000, 0, {"ef_smokes"}},
      {kGarden, 31, 400000, 3, {}},
      {kGarden, 31, 400000, 4, {"ef_smokej", "ef_grass"}},
      // The water channel: water dust below -756,000, rust elsewhere.
      {kPipe, 23, -700000, 0, {"ef_smokej_r", "ef_rust"}},
      {kPipe, 23, -756000, 0, {"ef_smokej_r", "ef_rust"}},
      {kPipe, 23, -756001, 0, {"efbg_water_jump"}},
      {kPipe, 24, -1000000, 0, {"efbg_water_hjump"}},
      {kPipe, 25, -1000000, 0, {"efbg_water_sdash"}},
      {kPipe, 27, -1000000, 0, {"efbg_water_dash"}},
      {kPipe, 31, -1000000, 4, {"efbg_water_land"}},
      {kPipe, 30, -2500000, 0, {"efbg_water_down"}},
      {kPipe, 31, -1000000, 3, {}},
  };
  for (const Case& c : cases) {
    BG_CBase* stage = Stage(c.stage);
    // Cleared after the load, so that what is compared comes from the one call below.
    effects.Clear();
    // The result is 0 even for rows without dust, so it does not tell whether a particle was
    // played.
    EXPECT_EQ(Effect(stage, c.slot, c.x, c.weight), 0);
    EXPECT_EQ(effects.ParticleNames(), c.dust) << "stage " << c.stage << " slot " << c.slot << " x " << c.x << " weight "
                                               << c.weight;
    // Extras must appear at the same x and with the same mirror value as the dust they go with; 1
    // is the default Effect passes.
    for (const PlayedParticle& p : effects.particles) {
      EXPECT_EQ(p.x, c.x);
      EXPECT_EQ(p.mirror, 1);
    }
  }
}

// Files are compared in order: a landing plays its run and jump file first and its brake file
// second, so sole 2 on the base stage gives runjump_stone_l_leather.wav and then
// brake_normal_l_leather.wav.
TEST_F(FloorReactions, FootstepsByStageMaterialSoleAndWeight) {
  struct Case {
    int32_t stage;
    uint32_t slot;
    int32_t x, sole, weight;
    Names files;
  };
  // A negative sole counts as 0 on the base stage, so -3 gives h_gum, while 7 ends at the silent
  // sole. Wall bounds (slot 43) do not follow the floor: they play stone at 5,000,000, past the
  // base stage's last zone, on the wooden bridge and over the water channel.
  const Case cases[] = {
      {kBase, 38, 1999999, 0, 0, {"runjump_stone_h_gum.wav"}},
      {kBase, 38, 2000000, 0, 0, {}},
      {kBase, 36, 0, 1, 0, {"runjump_stone_l_gum.wav"}},
      {kBase, 37, 0, 2, 0, {"runjump_stone_l_leather.wav"}},
      {kBase, 39, 0, 3, 0, {"brake_normal_h_steal.wav"}},
      {kBase, 44, 0, 0, 0, {"walk_stone_h_gum.wav"}},
      {kBase, 40, 0, 2, 0, {"runjump_stone_l_leather.wav", "brake_normal_l_leather.wav"}},
      {kBase, 41, 0, 0, 2, {"bound_stone_m.wav"}},
      {kBase, 41, 0, 0, 3, {"bound_stone_h.wav"}},
      {kBase, 42, 0, 0, 4, {"down_stone_h.wav"}},
      {kBase, 43, 5000000, 0, 2, {"bound_stone_m.wav"}},
      {kBase, 43, 0, 4, 3, {"bound_stone_h.wav"}},
      // The silent sole: run, jump, brake and walk only; out-of-range soles are the silent sole.
      {kBase, 38, 0, 4, 0, {}},
      {kBase, 39, 0, 4, 0, {}},
      {kBase, 44, 0, 4, 0, {}},
      {kBase, 40, 0, 4, 0, {}},
      {kBase, 38, 0, 7, 0, {}},
      {kBase, 42, 0, 4, 1, {"down_stone_m.wav"}},
      {kBase, 38, 0, -3, 0, {"runjump_stone_h_gum.wav"}},
      // Choosers: the main streets are stone at the ends and in the middle right.
      {kDaylight, 38, -860000, 0, 0, {"runjump_stone_h_gum.wav"}},
      {kDaylight, 38, -859999, 0, 0, {"runjump_steal_h_gum.wav"}},
      {kDaylight, 38, 430000, 0, 0, {"runjump_stone_h_gum.wav"}},
      {kDaylight, 38, 1550000, 0, 0, {"runjump_stone_h_gum.wav"}},
      {kDaylight, 44, 1550001, 1, 0, {"walk_steal_l_gum.wav"}},
      {kDaylight, 38, 0, 7, 0, {"runjump_steal_h_gum.wav"}},  // a chooser takes an unknown sole as 0
      {kDaylight, 38, 0, 4, 0, {}},
      {kDaylight, 41, 0, 0, 2, {"bound_steal_m.wav"}},
      {kDaylight, 42, 0, 0, 3, {"down_steal_h.wav"}},
      {kRain, 39, -900000, 2, 0, {"brake_normal_l_leather.wav"}},
      {kChurch, 39, 0, 0, 0, {"brake_marble_h_gum.wav"}},
      {kChurch, 38, 0, 3, 0, {"runjump_marble_h_steal.wav"}},
      {kChinatown, 38, -849999, 0, 0, {"runjump_wood_h_gum.wav"}},
      {kChinatown, 38, -850000, 0, 0, {"runjump_stone_h_gum.wav"}},
      {kChinatown, 39, 0, 0, 0, {"brake_normal_h_gum.wav"}},
      {kBridge, 40, 0, 1, 0, {"runjump_wood_l_gum.wav", "brake_wood_l_gum.wav"}},
      {kBridge, 43, 0, 0, 0, {"bound_stone_m.wav"}},
      // Garden: lawn for steps, stone for bounds, downs and brakes.
      {kGarden, 38, -1350000, 0, 0, {"runjump_garden_l.wav"}},
      {kGarden, 38, 300000, 0, 2, {"runjump_garden_m.wav"}},
      {kGarden, 44, 1250000, 0, 4, {"walk_garden_h.wav"}},
      {kGarden, 38, 1250001, 0, 4, {"runjump_stone_h_gum.wav"}},
      {kGarden, 39, 0, 0, 0, {"brake_normal_h_gum.wav"}},
      {kGarden, 42, 0, 0, 3, {"down_stone_h.wav"}},
      // Rose gardens: garden inside +-1,099,999.
      {kHalloween, 38, 1099999, 0, 1, {"runjump_garden_l.wav"}},
      {kHalloween, 38, 1100000, 0, 1, {"runjump_stone_h_gum.wav"}},
      {kHalloween, 39, 0, 0, 3, {"runjump_garden_m.wav"}},
      {kHalloween, 39, -1200000, 0, 3, {"brake_normal_h_gum.wav"}},
      {kHalloween, 41, 0, 0, 2, {"down_garden_m.wav"}},
      {kHalloween, 42, 0, 0, 3, {"down_garden_h.wav"}},
      {kHalloween, 38, 0, 4, 0, {}},
      // The water channel's sounds stop at -1,999,999 though its water dust does not.
      {kPipe, 38, -1999999, 0, 2, {"runjump_water_m.wav"}},
      {kPipe, 38, -2000000, 0, 2, {"runjump_steal_h_gum.wav"}},
      {kPipe, 38, -756001, 0, 0, {"runjump_water_l.wav"}},
      {kPipe, 38, -756000, 0, 0, {"runjump_steal_h_gum.wav"}},
      {kPipe, 38, -700000, 0, 0, {"runjump_steal_h_gum.wav"}},
      {kPipe, 44, -1000000, 0, 4, {"walk_water_h.wav"}},
      {kPipe, 39, -1000000, 0, 3, {"runjump_water_m.wav"}},
      {kPipe, 41, -1000000, 0, 1, {"down_water_m.wav"}},
      {kPipe, 43, -1000000, 0, 4, {"bound_stone_h.wav"}},
  };
  for (const Case& c : cases) {
    BG_CBase* stage = Stage(c.stage);
    effects.Clear();
    // The return value is left out of the check; a row is judged by the files it plays.
    Sound(stage, c.slot, c.x, c.sole, c.weight);
    EXPECT_EQ(Files(effects.sounds), c.files) << "stage " << c.stage << " slot " << c.slot << " x " << c.x << " sole "
                                              << c.sole << " weight " << c.weight;
  }
}

// Runs the base tables for materials the default record does not use. The weight is limited to the
// five columns: 9 is read as 4 and gives runjump_water_h.wav, -2 as 0 and gives walk_water_l.wav.
// Weight 3 tells the two soft floors apart, "m" on garden and "l" on water.
TEST_F(FloorReactions, GardenAndWaterZonesOfTheBaseStagePickTheirColumnByWeight) {
  struct Case {
    uint16_t material;
    uint32_t slot;
    int32_t weight;
    Names files;
  };
  const Case cases[] = {
      {kFloorGarden, 38, 0, {"runjump_garden_l.wav"}}, {kFloorGarden, 38, 2, {"runjump_garden_m.wav"}},
      {kFloorGarden, 38, 3, {"runjump_garden_m.wav"}}, {kFloorGarden, 44, 4, {"walk_garden_h.wav"}},
      {kFloorGarden, 39, 1, {"runjump_garden_l.wav"}}, {kFloorGarden, 41, 2, {"down_garden_m.wav"}},
      {kFloorGarden, 42, 3, {"down_garden_h.wav"}},    {kFloorWater, 38, 3, {"runjump_water_l.wav"}},
      {kFloorWater, 38, 4, {"runjump_water_h.wav"}},   {kFloorWater, 38, 9, {"runjump_water_h.wav"}},
      {kFloorWater, 44, -2, {"walk_water_l.wav"}},     {kFloorWater, 41, 4, {"down_water_h.wav"}},
      {kFloorMarble, 39, 0, {"brake_marble_h_gum.wav"}}, {kFloorWood, 41, 1, {"bound_wood_m.wav"}},
      {9, 38, 0, {}},  // a material no table has plays nothing
  };
  for (const Case& c : cases) {
    BG_CBase* stage = Stage(kBase);
    // Written after the load, which builds the record with its defaults. Zone 0 reaches to
    // 2,000,000, so the steps at x 0 below fall on this material.
    stage->record->zones[0].material = c.material;
    effects.Clear();
    Sound(stage, c.slot, 0, 0, c.weight);
    EXPECT_EQ(Files(effects.sounds), c.files) << "material " << c.material << " slot " << c.slot << " weight " << c.weight;
  }
}

// Lays out stone up to -500,000, water up to 500,000 and wood up to 1,000,000. For dust and sounds
// the first zone whose right edge lies beyond x answers. IsWaterAt differs: at -600,000 it reports
// water although the dust there is that of the stone zone.
TEST_F(FloorReactions, ZonesAreWalkedInOrderAndWaterIsFoundBeyondAnEarlierZone) {
  BG_CBase* stage = Stage(kBase);
  KS_StageParams& r = *stage->record;
  // The default count is 1, so zones 1 and 2 would not be walked without this.
  r.zoneCount = 3;
  r.zones[0].rightEdge = -500;  // stone up to -500,000
  r.zones[1].rightEdge = 500;
  r.zones[1].material = kFloorWater;
  // Each event owns two neighbouring ids, at 2 x event and 2 x event + 1, and both are played, in
  // that order. The values are indices into the loaded templates.
  r.zones[1].particleIds[2 * 0] = 1;  // jump: "ef_smokehj" and the second id "ef_smokes"
  r.zones[1].particleIds[2 * 0 + 1] = 5;
  r.zones[2].rightEdge = 1000;
  r.zones[2].material = kFloorWood;
  EXPECT_EQ(stage->IsWaterAt(-600000), 1) << "left of the water zone still answers water";
  EXPECT_EQ(stage->IsWaterAt(499999), 1);
  EXPECT_EQ(stage->IsWaterAt(500000), 0);
  effects.Clear();
  stage->SpawnJumpEffect(0, 0, 0, 0, 0, 0);
  EXPECT_EQ(effects.ParticleNames(), (Names{"ef_smokehj", "ef_smokes"}));
  effects.Clear();
  stage->SpawnJumpEffect(-600000, 0, 0, 0, 0, 0);
  EXPECT_EQ(effects.ParticleNames(), (Names{"ef_smokej"}));
  effects.Clear();
  // 700,000 lies on wood; 1,000,000 is the exclusive edge of the last zone and plays nothing. Two
  // calls therefore leave one file.
  stage->PlayRunJumpSound(700000, 0, 1, 0);
  stage->PlayRunJumpSound(1000000, 0, 1, 0);
  EXPECT_EQ(Files(effects.sounds), (Names{"runjump_wood_l_gum.wav"}));
  // ValidZoneCount makes 8 of the 40. The unused zones 3 to 7 keep right edge 0, so x 2,000,000
  // lies beyond all eight edges and the answer is 0.
  r.zoneCount = 40;  // the scripts cannot make the walk leave the eight zones
  EXPECT_EQ(stage->IsWaterAt(2000000), 0);
  // With a count of 0 no zone answers, although the zones' edges and ids are still filled in.
  r.zoneCount = 0;
  effects.Clear();
  stage->SpawnJumpEffect(0, 0, 0, 0, 0, 0);
  stage->PlayRunJumpSound(0, 0, 0, 0);
  EXPECT_TRUE(effects.particles.empty() && effects.sounds.empty());
}

// The default dust names are looked up among the loaded templates: one that is found leaves its
// index in the zone, one that is not leaves kNoParticle, and playing that event then does nothing.
TEST_F(FloorReactions, AnUnloadedDefaultNameIsSkipped) {
  // Must come before the load, which resolves the names.
  effects.templates = {"ef_smokes"};  // only the landing's dust is loaded
  BG_CBase* stage = Stage(kBase);
  EXPECT_EQ(stage->record->zones[0].particleIds[0], KS_FloorZone::kNoParticle);
  // Landing is event 5, as its slot 28 is five past the jump's 23, so its ids start at index 10.
  // The 0 is a real template index, not a sign for none.
  EXPECT_EQ(stage->record->zones[0].particleIds[2 * 5], 0);
  stage->SpawnJumpEffect(0, 0, 0, 0, 0, 0);
  stage->SpawnLandingEffect(0, 0, 0, 0, 0, 0);
  EXPECT_EQ(effects.ParticleNames(), (Names{"ef_smokes"}));
}

// Two events get an id by hand and five calls are made, so three of the calls must find nothing to
// play. Each call still returns 0.
TEST_F(FloorReactions, BoxReportsOfTheBaseStageUseTheirZoneEventsAndCompanionsDoNothing) {
  BG_CBase* stage = Stage(kBase);
  stage->record->zones[0].particleIds[2 * 10] = 2;
  // Index 2 x 13 + 1 = 27 is the last of a zone's 28 ids. It is the second of its pair, which must
  // be played though the first plays nothing.
  stage->record->zones[0].particleIds[2 * 13 + 1] = 3;
  EXPECT_EQ(stage->SpawnPassEffect(100, 0, 10, 10, 500, 1), 0);
  EXPECT_EQ(stage->OnPassEffect(100, 0, 10, 10, 500, 1), 0);
  EXPECT_EQ(stage->SpawnStandEffect(100, 0, 10, 10, 0, 1), 0);
  EXPECT_EQ(stage->SpawnWindEffect(0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(stage->SpawnHitEffect(100, 0, 10, 10, 2, 0), 0);
  EXPECT_EQ(effects.ParticleNames(), (Names{"ef_smokeds", "ef_smoked"}));
}

// Rose gardens, water cells, rain.

class StatefulFloors : public FloorReactions {
 protected:
  // Counts the particles of one name and checks on each that it was played scaled, at y 0 and with
  // the expected layers and mask; other dust is passed over. The count covers everything since the
  // last effects.Clear(), so without a clear it adds up over several calls.
  int Roses(const char* rose = "efbg_rose") {
    int n = 0;
    for (const PlayedParticle& p : effects.particles)
      if (p.name == rose) {
        EXPECT_EQ(p.how, "scaled");
        EXPECT_EQ(p.y, 0);
        EXPECT_EQ(p.block.layerBack, 7u);
        EXPECT_EQ(p.block.layerFront, 29u);
        EXPECT_EQ(p.block.mask, 0x10001u);
        ++n;
      }
    return n;
  }
};

// The number of roses depends on the operation, from 1 for a walk to 20 for a down or bound. The
// beds include both ends, so a dash at 1,100,000 still raises 10 roses although the footstep file
// has already turned to stone there.
TEST_F(StatefulFloors, RosesFlyWhereFightersMoveInsideTheBeds) {
  struct Case {
    uint32_t slot;
    int32_t x, weight;
    int roses;
    Names dust;
  };
  // A walk of weight 3 raises a rose without any dust, since the weight limit of 4 holds for the
  // dust alone. At 1,200,000 it is the other way round: dust but no rose.
  const Case cases[] = {{26, 1100000, 0, 10, {"ef_smoked"}},   {26, 1100001, 0, 0, {"ef_smoked"}},
                        {26, -1100000, 0, 10, {"ef_smoked"}},  {23, 0, 0, 2, {"ef_smokej"}},
                        {24, 0, 0, 3, {"ef_smokehj"}},        {25, 0, 0, 1, {"ef_smokeds"}},
                        {27, 0, 0, 1, {"ef_dashbrake"}},      {28, 0, 0, 2, {"ef_smokes"}},
                        {29, 0, 0, 20, {"ef_smokedwn"}},      {30, 0, 0, 20, {"ef_smokedwn"}},
                        {31, 0, 3, 1, {}},                    {31, 0, 4, 1, {"ef_smokej"}},
                        {31, 1200000, 4, 0, {"ef_smokej"}}};
  for (const Case& c : cases) {
    BG_CBase* stage = Stage(kHalloween);
    effects.Clear();
    Effect(stage, c.slot, c.x, c.weight);
    EXPECT_EQ(Roses(), c.roses) << "slot " << c.slot << " x " << c.x;
    // Floor dust is recorded as played by name and roses as scaled, which is how the two are told
    // apart here.
    Names dust;
    for (const PlayedParticle& p : effects.particles)
      if (p.how == "name") dust.push_back(p.name);
    EXPECT_EQ(dust, c.dust) << "slot " << c.slot << " x " << c.x;
  }
  BG_CBase* stage = Stage(kHalloween);
  effects.Clear();
  stage->SpawnDownEffect(50000, 0, 0, 0, 2, 0);
  // Stops the test on a wrong count, because entries 0 and 19 are read next.
  ASSERT_EQ(Roses(), 20);
  // The row runs from 50,000 - 100,000 = -50,000 to 50,000 + 90,000 = 140,000, which fits 20 roses
  // set 10,000 apart. It is not centred on the fighter.
  EXPECT_EQ(effects.particles[0].x, -50000);
  EXPECT_EQ(effects.particles[19].x, 140000);
  BG_CBase* white = Stage(kHalloween2);
  effects.Clear();
  // The second garden shares the class but plays its own rose name, and a jump raises 2 there as
  // well.
  white->SpawnJumpEffect(0, 0, 0, 0, 0, 0);
  EXPECT_EQ(Roses("efbg_rosew"), 2);
}

// The beds are split along x into cells, each with a cooldown that a burst of roses sets and
// UpdateActive lowers by 1. The borders tested fit 16 cells of 137,500 from -1,100,000: cell 0
// ends at -962,500 and cell 7 at 0. A cell owns its upper border but not its lower one, so
// -1,100,000 lies in none.
TEST_F(StatefulFloors, MovingObjectsRespectCellsBordersAndCooldowns) {
  auto* stage = static_cast<BG_CRoseGarden*>(Stage(kHalloween));
  // The bottom is centre - height / 2: 50,000 touches the floor, 50,001 does not.
  stage->SpawnPassEffect(0, 60001, 0, 20000, 100, 0);
  EXPECT_EQ(Roses(), 0);
  // The height is right this time and the speed is 1 short of the 100 that is needed.
  stage->SpawnPassEffect(0, 60000, 0, 20000, 99, 0);
  EXPECT_EQ(Roses(), 0) << "too slow";
  stage->SpawnPassEffect(-962500, 60000, 0, 20000, 100, 0);
  EXPECT_EQ(Roses(), 2);
  EXPECT_EQ(stage->cooldowns[0], 6) << "the cell's upper border belongs to it";
  EXPECT_EQ(stage->cooldowns[1], 0);
  stage->SpawnPassEffect(-1100000, 0, 0, 0, 100, 0);
  stage->SpawnPassEffect(1100001, 0, 0, 0, 100, 0);
  EXPECT_EQ(Roses(), 2) << "outside every cell";
  // Four updates take the cooldown from 6 to 2.
  for (int frame = 0; frame < 4; ++frame) stage->UpdateActive();
  effects.Clear();
  stage->SpawnPassEffect(-1000000, 0, 0, 0, 500, 0);
  EXPECT_EQ(Roses(), 0) << "cooldown 2 stops a moving object";
  // The cooldown is now 1 and the object raises 1 rose, where a rested cell gave 2. Even this
  // smaller burst sets the cooldown back to 6.
  stage->UpdateActive();
  stage->SpawnPassEffect(-1000000, 0, 0, 0, 500, 0);
  EXPECT_EQ(Roses(), 1);
  EXPECT_EQ(stage->cooldowns[0], 6);

  auto* white = static_cast<BG_CRoseGarden*>(Stage(kHalloween2));
  effects.Clear();
  // The second garden has numbers of its own: 3 roses from a rested cell and a cooldown of 9.
  white->SpawnPassEffect(0, 0, 0, 0, 100, 0);
  EXPECT_EQ(Roses("efbg_rosew"), 3);
  EXPECT_EQ(white->cooldowns[7], 9) << "x 0 is the upper border of cell 7";
}

// A hit of level 1 gives 4 roses less the cell's cooldown. The first one sets the cooldown to 12;
// after eight updates it is 4 and a hit still gives none, after the ninth it is 3 and gives 4 - 3
// = 1. Hits that raise nothing must leave the cooldown alone, or the ninth could not succeed.
TEST_F(StatefulFloors, HitsOfLevelOneOnOneCell) {
  auto* stage = static_cast<BG_CRoseGarden*>(Stage(kHalloween));
  stage->SpawnHitEffect(10000, 0, 0, 0, 1, 0);
  EXPECT_EQ(Roses(), 4);
  EXPECT_EQ(stage->cooldowns[8], 12);
  std::vector<int> perFrame;
  for (int frame = 0; frame < 10; ++frame) {
    stage->UpdateActive();
    effects.Clear();
    stage->SpawnHitEffect(10000, 0, 0, 0, 1, 0);
    perFrame.push_back(Roses());
    // Ends at the first hit that raises roses, so the list closes with that hit's count.
    if (perFrame.back()) break;
  }
  EXPECT_EQ(perFrame, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1})) << "4 - cooldown once it falls below 4";
  effects.Clear();
  stage->SpawnHitEffect(10000, 50001, 0, 2, 5, 0);
  stage->SpawnHitEffect(2000000, 0, 0, 0, 5, 0);
  stage->SpawnHitEffect(-500000, 0, 0, 0, -3, 0);
  EXPECT_EQ(Roses(), 0) << "above the floor, outside the beds, or a level that asks for none";
  // The count was still 0, so this call alone is measured. Just the upper limit is checked.
  stage->SpawnHitEffect(-500000, 0, 0, 0, 1000000000, 0);
  EXPECT_LE(Roses(), 64) << "an absurd level from a script is bounded";
}

// Wind is asked for in each of 12 frames, before that frame's update. A gust makes the stage rest
// for five updates, so gusts fall on frames 0, 5 and 10.
TEST_F(StatefulFloors, WindEveryFifthFrameAtMost) {
  auto* stage = static_cast<BG_CRoseGarden*>(Stage(kHalloween));
  std::vector<int> winds;
  for (int frame = 0; frame < 12; ++frame) {
    // Cleared in each frame, so that every entry of the list is the count of one frame.
    effects.Clear();
    stage->SpawnWindEffect(0, 0, 0, 0, 0, 0);
    winds.push_back(Roses("efbg_rose_wind"));
    stage->UpdateActive();
  }
  EXPECT_EQ(winds, (std::vector<int>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
}

// Standing in water splashes once per cell and then rests that cell for 10 updates. The borders
// tested fit 16 cells of 77,750 from -2,000,000 to -756,000: x -1,000,000 is 1,000,000 / 77,750 =
// 12.8 cells in, which is cell 12. IsWaterAt answers water up to -656,001, so it reaches 100,000
// further than the splashes do.
TEST_F(StatefulFloors, WaterSplashesByCell) {
  auto* stage = static_cast<BG_CPipe*>(Stage(kPipe));
  EXPECT_EQ(stage->IsWaterAt(-656000), 0);
  EXPECT_EQ(stage->IsWaterAt(-656001), 1);
  EXPECT_EQ(stage->IsWaterAt(-1999999), 1);
  EXPECT_EQ(stage->IsWaterAt(-2000000), 0);
  // The particles are not cleared in this test, so the expected numbers 1, 2 and 3 are running
  // totals.
  auto splashes = [&] {
    int n = 0;
    for (const PlayedParticle& p : effects.particles) n += p.name == "efbg_water_stand";
    return n;
  };
  stage->SpawnStandEffect(-1000000, 60001, 0, 20000, 0, 0);
  EXPECT_EQ(splashes(), 0);
  // The bottom is 60,000 - 20,000 / 2 = 50,000 and just touches; one unit higher, in the call
  // before, it does not.
  stage->SpawnStandEffect(-1000000, 60000, 0, 20000, 0, 0);
  EXPECT_EQ(splashes(), 1);
  EXPECT_EQ(stage->cooldowns[12], 10);
  stage->SpawnStandEffect(-1000000, 0, 0, 0, 0, 0);
  EXPECT_EQ(splashes(), 1) << "the cell rests";
  // Ten updates bring the cooldown of 10 down to 0, and the cell splashes again.
  for (int frame = 0; frame < 10; ++frame) stage->UpdateActive();
  stage->SpawnStandEffect(-1000000, 0, 0, 0, 0, 0);
  EXPECT_EQ(splashes(), 2);
  stage->SpawnStandEffect(-755999, 0, 0, 0, 0, 0);
  stage->SpawnStandEffect(-2000000, 0, 0, 0, 0, 0);
  EXPECT_EQ(splashes(), 2) << "no cell beyond the channel's 16";
  stage->SpawnStandEffect(-756000, 0, 0, 0, 0, 0);
  EXPECT_EQ(splashes(), 3) << "the last cell ends at -756,000";
  EXPECT_EQ(stage->cooldowns[15], 10);
}

// Three fades follow one another on the frame clock: the volume falls from frame 2300 to 2500, the
// colours blend from 2320 to 2500, and the shade level rises from 0 at 2500 to 0.7 at 3000.
TEST_F(StatefulFloors, RainColoursVolumeAndShadeFollowTheWeatherClock) {
  auto* stage = static_cast<BG_CMain_Rain*>(Stage(kRain));
  stage->ambientVolume = 80;
  struct Case {
    uint32_t frame, volume;
    uint32_t colours[3];
    float shade;
  };
  // The volume rows fit 80 x (2500 - frame) / 200 rounded down: 2301 gives 79.6 and so 79, 2410
  // gives 36. For the first colour's red at 2410, 0x87 is 135 and 0xE1 is 225, so 135 + 90 x 90 /
  // 180 = 180, or 0xB4.
  const Case cases[] = {{0, 80, {0xFF87A5B4, 0xFF89C8E1, 0xFF4B73A0}, 0.0f},
                        {2299, 80, {0xFF87A5B4, 0xFF89C8E1, 0xFF4B73A0}, 0.0f},
                        {2301, 79, {0xFF87A5B4, 0xFF89C8E1, 0xFF4B73A0}, 0.0f},
                        {2319, 72, {0xFF87A5B4, 0xFF89C8E1, 0xFF4B73A0}, 0.0f},
                        {2320, 72, {0xFF87A5B4, 0xFF89C8E1, 0xFF4B73A0}, 0.0f},
                        // channel = rain + (clear - rain) x 90 / 180
                        {2410, 36, {0xFFB4A7C3, 0xFFC1D7ED, 0xFF989DB4}, 0.0f},
                        {2400, 40, {0xFFAFA7C1, 0xFFBBD5EC, 0xFF8F98B1}, 0.0f},
                        {2499, 0, {0xFFE0A9D1, 0xFFF9E5F9, 0xFFE5C7C7}, 0.0f},
                        {2500, 0, {0xFFE1AAD2, 0xFFFAE6FA, 0xFFE6C8C8}, 0.0f},
                        {2750, 0, {0xFFE1AAD2, 0xFFFAE6FA, 0xFFE6C8C8}, 0.35f},
                        {3000, 0, {0xFFE1AAD2, 0xFFFAE6FA, 0xFFE6C8C8}, 0.7f}};
  for (const Case& c : cases) {
    // The clock is set by hand, so the rows do not depend on one another or on any update.
    stage->frameCount = c.frame;
    EXPECT_EQ(stage->GetAmbientVolume(), c.volume) << c.frame;
    EXPECT_NEAR(stage->GetShadeLevel(), c.shade, 1e-5f) << c.frame;
    uint32_t colours[3];
    stage->GetRainColours(colours);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(colours[i], c.colours[i]) << std::hex << c.frame << " colour " << i;
  }
  // A frame in the middle of the blend, so that the tints checked below differ from both the rain
  // and the clear colours.
  stage->frameCount = 2400;
  effects.Clear();
  // Here a walk of weight 3 does play a particle, and weight 4 a different one. Four calls leave
  // three names: 1,699,999 is still in the rain, the dash brake at 1,700,000 is not, and the jump
  // at -3,000,000 shows that the left side reaches far out.
  stage->SpawnWalkEffect(1699999, 5000, 0, 0, 3, 1);
  stage->SpawnWalkEffect(0, 0, 0, 0, 4, 0);
  stage->SpawnDashBrakeEffect(1700000, 0, 0, 0, 0, 0);
  stage->SpawnHighJumpEffect(-3000000, 0, 0, 0, 0, 0);
  ASSERT_EQ(effects.ParticleNames(), (Names{"efbg_rain_walk", "efbg_rain_land", "efbg_rain_jump"}));
  EXPECT_EQ(effects.particles[0].y, 5000);
  EXPECT_EQ(effects.particles[0].mirror, 1);
  // Particles carry the rain colours of the moment they are played: tint1 and tint3 equal the
  // first and third colour of the row for frame 2400.
  EXPECT_EQ(effects.particles[0].block.tint1, 0xFFAFA7C1u);
  EXPECT_EQ(effects.particles[0].block.tint3, 0xFF8F98B1u);
}

}  // namespace
