// The constants of every stage class: shading, tint, glow, sprite switch, ambience and its
// volume grid, floor dust and footstep materials by position.
#include <array>
#include <cstddef>
#include <iterator>

#include "game/stage/bg_stages.h"

namespace {

using P = BG_StageProfile;

// Volume grids: 4 rows of 6 samples, the highest camera position first.
using Row = std::array<uint8_t, 6>;
using Grid = std::array<uint8_t, BG_CBase::kVolumeGridSize>;

// Fills the grid row by row: i / 6 picks the row and i % 6 the sample, so i = 13 takes r2[1].
constexpr Grid Rows(const Row& r0, const Row& r1, const Row& r2, const Row& r3) {
  Grid grid{};
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = (i < 6 ? r0 : i < 12 ? r1 : i < 18 ? r2 : r3)[i % 6];
  return grid;
}
// The first row stands for the highest camera position; the other three repeat the second
// argument.
constexpr Grid Rows(const Row& top, const Row& rest) { return Rows(top, rest, rest, rest); }
// Gives four equal rows, so the samples change only along the row and not with camera height.
constexpr Grid Rows(const Row& every) { return Rows(every, every); }
constexpr Row Flat(uint8_t v) { return {v, v, v, v, v, v}; }

// The grids must stay at namespace scope: the profiles below keep only the data() pointer, which
// has to remain valid as long as a stage can ask for it.
constexpr Grid kGridDaylight = Rows({224, 224, 224, 192, 144, 96});
constexpr Grid kGridNight = Rows({192, 176, 160, 144, 128, 112});
constexpr Grid kGrid240 = Rows(Flat(240));
constexpr Grid kGrid192 = Rows(Flat(192));
constexpr Grid kGrid208 = Rows(Flat(208));
constexpr Grid kGridChinatown = Rows({192, 192, 176, 176, 160, 144}, {208, 208, 192, 176, 160, 144});
constexpr Grid kGridGarden = Rows({208, 192, 176, 160, 144, 144}, {192, 192, 176, 160, 144, 144});
// Rises along the row up to 255, where the daylight and night grids fall.
constexpr Grid kGridGate2 = Rows({160, 207, 223, 239, 255, 255}, {191, 207, 223, 239, 255, 255});
constexpr Grid kGridVillage = Rows({144, 160, 160, 144, 144, 144}, {160, 192, 160, 160, 160, 160},
                                   {192, 192, 192, 192, 160, 160}, {192, 192, 192, 192, 160, 160});
// Only the top row differs, 160 against 208 in the three below it.
constexpr Grid kGridBascule = Rows(Flat(160), Flat(208));
constexpr Grid kGridPipe = Rows({240, 240, 208, 208, 176, 144}, {240, 240, 240, 208, 176, 144});

// Footstep materials by position (battle units).
uint32_t Stone(int32_t) { return kFloorStone; }
uint32_t Marble(int32_t) { return kFloorMarble; }
uint32_t Steel(int32_t) { return kFloorSteel; }
uint32_t Wood(int32_t) { return kFloorWood; }
// Two stone stretches with steel between and beyond them, bounds included: -860000 is stone,
// -859999 steel, 430000 and 1550000 stone, 1550001 steel.
uint32_t MainStreet(int32_t x) { return x <= -860000 || (x >= 430000 && x <= 1550000) ? kFloorStone : kFloorSteel; }
// Wood in the middle, stone on both sides: 449999 is still wood and 450000 is stone.
uint32_t ChinatownStreet(int32_t x) { return x >= -849999 && x <= 449999 ? kFloorWood : kFloorStone; }
// Two lawns, one without a left end and one from 300000 to 1250000; x = 0 lies between them and is
// stone.
uint32_t GardenLawn(int32_t x) { return x <= -1350000 || (x >= 300000 && x <= 1250000) ? kFloorGarden : kFloorStone; }
uint32_t RoseBeds(int32_t x) { return x >= -1099999 && x <= 1099999 ? kFloorGarden : kFloorStone; }
// A single strip of water left of the centre: -756001 is water, while -756000 and -2000000 are
// steel.
uint32_t WaterChannel(int32_t x) { return x >= -1999999 && x <= -756001 ? kFloorWater : kFloorSteel; }

// Joins only the vector and the level. A profile with a shade offset must add kShadeOffset itself,
// or GetShadeOffset asks BG_CBase.
constexpr uint32_t kShade = P::kShadeVector | P::kShadeLevel;

// A value counts only if its bit is in answers; the getters ignore it otherwise. Grid, ambience,
// dust and the material rules have no bit and are tested or returned directly. With no dustSuffix
// here, floor dust comes from BG_CBase.
const P kMainDaylight = {.answers = kShade | P::kTint | P::kGlowSwitches | P::kGlowValues | P::kSpriteSwitch,
                         .shadeVector = {0, 1.8f, -1}, .shadeLevel = 0.8f, .tint = 0xFFDCDCDC,
                         .glowSwitches = {0, 1, 0, 0}, .glowLevel = 0.45f, .glowSpread = 1.0f, .glowAlpha = 210,
                         .spriteSwitch = 0, .volumeGrid = kGridDaylight.data(), .steps = MainStreet};
// The suffix is appended to the default names, so a jump here raises ef_smokej_b.
const P kMainNight = {.answers = kShade | P::kTint | P::kGlowSwitches | P::kGlowValues | P::kSpriteSwitch,
                      .shadeVector = {0, 1.85f, -1}, .shadeLevel = 0.6f, .tint = 0xFFC3C3C3,
                      .glowSwitches = {1, 1, 0, 0}, .glowLevel = 0.43f, .glowSpread = 1.0f, .glowAlpha = 127,
                      .spriteSwitch = 0, .volumeGrid = kGridNight.data(), .ambience = true, .dustSuffix = "_b",
                      .steps = MainStreet};
// The rain stage's shade level follows its weather clock (BG_CMain_Rain).
const P kMainRain = {.answers = P::kShadeVector | P::kShadeOffset | P::kGlowSwitches | P::kSpriteSwitch,
                     .shadeVector = {-1.25f, 1.25f, -1}, .shadeOffset = {5, 0}, .glowSwitches = {0, 1, 0, 0},
                     .spriteSwitch = 1, .volumeGrid = kGrid240.data(), .ambience = true, .steps = MainStreet};
const P kTown = {.answers = kShade | P::kGlowSwitches | P::kSpriteSwitch, .shadeVector = {0, 2, -1},
                 .shadeLevel = 0.6f, .glowSwitches = {0, 1, 0, 0}, .spriteSwitch = 0, .volumeGrid = kGrid192.data(),
                 .ambience = true, .steps = Steel};
const P kChurch = {.answers = kShade | P::kTint | P::kGlowSwitches | P::kGlowValues | P::kSpriteSwitch,
                   .shadeVector = {0, 2, -1}, .shadeLevel = 0.8f, .tint = 0xFFD0D0E1, .glowSwitches = {1, 1, 0, 0},
                   .glowLevel = 0.45f, .glowSpread = 1.0f, .glowAlpha = 100, .spriteSwitch = 1,
                   .volumeGrid = kGrid208.data(), .ambience = true, .dustSuffix = "_y", .steps = Marble,
                   .brakeSet = "brake_marble_"};
// No dustSuffix is given, so only the footsteps follow the rose beds; the floor dust is left to
// BG_CBase.
const P kHalloween = {.answers = kShade | P::kGlowSwitches | P::kGlowValues | P::kSpriteSwitch,
                      .shadeVector = {0, 2.5f, -1}, .shadeLevel = 0.6f, .glowSwitches = {0, 1, 0, 0},
                      .glowLevel = 0.5f, .glowSpread = 3.0f, .glowAlpha = 250, .spriteSwitch = 0, .steps = RoseBeds};
// Has its own dust but no steps rule, so all five step sounds come from BG_CBase.
const P kVillage = {.answers = kShade | P::kSpriteSwitch, .shadeVector = {0, 1.8f, -1}, .shadeLevel = 0.8f,
                    .spriteSwitch = 0, .volumeGrid = kGridVillage.data(), .ambience = true, .dustSuffix = "_r"};
const P kChinatown = {.answers = kShade | P::kShadeOffset | P::kTint | P::kGlowSwitches | P::kGlowValues |
                                 P::kSpriteSwitch,
                      .shadeVector = {1.25f, 1.25f, -1}, .shadeOffset = {5, 0}, .shadeLevel = 0.8f, .tint = 0xFFFFE6D2,
                      .glowSwitches = {0, 1, 0, 0}, .glowLevel = 0.47f, .glowSpread = 1.0f, .glowAlpha = 210,
                      .spriteSwitch = 0, .volumeGrid = kGridChinatown.data(), .ambience = true, .dustSuffix = "_y",
                      .steps = ChinatownStreet};
// Shares the day stage's vector, offset and street, but leaves shade level, tint, glow values and
// sprite switch to BG_CBase.
const P kChinatownNight = {.answers = P::kShadeVector | P::kShadeOffset | P::kGlowSwitches,
                           .shadeVector = {1.25f, 1.25f, -1}, .shadeOffset = {5, 0}, .glowSwitches = {0, 1, 0, 0},
                           .volumeGrid = kGrid192.data(), .dustSuffix = "_b", .steps = ChinatownStreet};
// The vector's third component is 1 here and in kPipe2, against -1 in most other profiles; keep
// the sign when copying values between stages.
const P kPipe = {.answers = kShade | P::kSpriteSwitch, .shadeVector = {0, 2.5f, 1}, .shadeLevel = 0.8f,
                 .spriteSwitch = 0, .volumeGrid = kGridPipe.data(), .ambience = true, .steps = WaterChannel};
// extraDust works only together with dustSuffix, since SpawnDust returns before reaching it when
// there is no suffix. Each effect then spawns twice at one spot, for example ef_smokes_r and
// ef_rust on landing.
const P kPipe2 = {.answers = kShade | P::kGlowSwitches, .shadeVector = {0, 2.5f, 1}, .shadeLevel = 0.8f,
                  .glowSwitches = {0, 1, 0, 0}, .volumeGrid = kGrid192.data(), .dustSuffix = "_r", .extraDust = "ef_rust",
                  .steps = Steel};
const P kBridge = {.answers = kShade | P::kTint | P::kGlowSwitches | P::kSpriteSwitch, .shadeVector = {0.5f, 3, -1},
                   .shadeLevel = 0.6f, .tint = 0xFFFCE8E6, .glowSwitches = {0, 1, 0, 0}, .spriteSwitch = 0,
                   .volumeGrid = kGrid192.data(), .ambience = true, .steps = Wood, .brakeSet = "brake_wood_"};
const P kBridgeNight = {.answers = P::kShadeVector | P::kGlowSwitches, .shadeVector = {0.5f, 3, -1},
                        .glowSwitches = {0, 1, 0, 0}, .volumeGrid = kGrid192.data(), .dustSuffix = "_b", .steps = Wood,
                        .brakeSet = "brake_wood_"};
// noDust makes the dust methods return 0 with nothing spawned. Leaving out the suffix alone would
// not do that, as BG_CBase would then spawn its own.
const P kGate1 = {.answers = kShade | P::kSpriteSwitch, .shadeVector = {0, 2, -1}, .shadeLevel = 0.7f,
                  .spriteSwitch = 0, .noDust = true, .steps = Marble, .brakeSet = "brake_marble_"};
const P kGate2 = {.answers = kShade | P::kGlowSwitches | P::kGlowValues | P::kSpriteSwitch,
                  .shadeVector = {0, 1.75f, -1}, .shadeLevel = 0.9f, .glowSwitches = {0, 1, 0, 0}, .glowLevel = 0.8f,
                  .glowSpread = 1.0f, .glowAlpha = 127, .spriteSwitch = 1, .volumeGrid = kGridGate2.data(),
                  .dustSuffix = "_b", .steps = Marble, .brakeSet = "brake_marble_"};
const P kGate3 = {.answers = P::kShadeVector | P::kGlowSwitches, .shadeVector = {0.5f, 3, -1},
                  .glowSwitches = {0, 1, 0, 0}, .dustSuffix = "_b"};
// The zero vector is a deliberate answer by its bit: GetShadeVector writes it and returns 1.
// Dropping kShadeVector from the answers would bring the BG_CBase vector back.
const P kGateOpen = {.answers = kShade | P::kGlowSwitches | P::kSpriteSwitch, .shadeVector = {0, 0, 0},
                     .shadeLevel = 0.9f, .glowSwitches = {0, 1, 0, 0}, .spriteSwitch = 0};
const P kCircus = {.answers = kShade | P::kGlowSwitches | P::kSpriteSwitch, .shadeVector = {0, 2, -1},
                   .shadeLevel = 0.9f, .glowSwitches = {0, 1, 0, 0}, .spriteSwitch = 0, .volumeGrid = kGrid192.data(),
                   .ambience = true, .dustSuffix = "_y", .steps = Wood, .brakeSet = "brake_wood_"};
// Only walking and run jumps sound of the lawn. At x = 500000 the steps rule gives kFloorGarden,
// while bound, down and brake give kFloorStone. The shade vector is not answered and comes from
// BG_CBase.
const P kGarden = {.answers = P::kShadeLevel | P::kTint | P::kGlowSwitches, .shadeLevel = 0.6f, .tint = 0xFFE1E6E1,
                   .glowSwitches = {0, 1, 0, 0}, .volumeGrid = kGridGarden.data(), .ambience = true, .steps = GardenLawn,
                   .impacts = Stone, .brakes = Stone};
const P kMonolis = {.answers = P::kShadeVector | P::kGlowSwitches, .shadeVector = {0, 2, -1},
                    .glowSwitches = {0, 1, 0, 0}, .volumeGrid = kGrid192.data()};
const P kBascule = {.volumeGrid = kGridBascule.data(), .ambience = true};
// The extra backdrops and the menu background: no glow composed behind them.
const P kNoGlow = {.answers = P::kGlowSwitches, .glowSwitches = {0, 0, 0, 0}};

// Distance 0 puts an element on the light, 1 at the screen centre and 2 mirrored beyond it: with
// the light at x 240, distance 2 gives 240 + 400 * 2 = 1040. The visibility columns are 256 camera
// units apart from -1280, the rows 256 apart with the highest camera first. In the upper rows the
// flare fades out between camera x -256 and 0, so -128 gives half the alpha.
const BG_CLensFlareStage::Flare kBridgeFlare = {
    {2500, 1540, 10420},
    {0, 0.2f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.8f, 1.9f, 2.0f, 2.2f, 2.5f},
    {255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0,  //
     255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0,  //
     255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0,  //
     127, 127, 127, 127, 127, 0, 0, 0, 0, 0, 0,  //
     127, 127, 127, 127, 127, 0, 0, 0, 0, 0, 0,  //
     255, 255, 255, 255, 0,   0, 0, 0, 0, 0, 0,  //
     255, 255, 255, 255, 0,   0, 0, 0, 0, 0, 0}};
// The last two rows are camera y 256 and 0, so the flare is gone at or below 256. At y 512 it is
// hidden for camera x from -512 to 512 and at 127 further out.
const BG_CLensFlareStage::Flare kMonolisFlare = {
    {0, 696, 830},
    {0, 0.5f, 0.525f, 0.55f, 0.75f, 0.85f, 1.0f, 1.35f, 1.4f, 1.65f, 1.675f, 1.7f},
    {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,  //
     255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,  //
     255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,  //
     255, 255, 255, 127, 127, 127, 127, 127, 255, 255, 255,  //
     127, 127, 127, 0,   0,   0,   0,   0,   127, 127, 127,  //
     0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,    //
     0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0}};

const BG_CRoseGarden::Roses kRoses = {"efbg_rose", "efbg_rose_wind", 2, 6};
const BG_CRoseGarden::Roses kWhiteRoses = {"efbg_rosew", "efbg_rosew_wind", 3, 9};

// An extra backdrop: variant 1 to 5, idle until asked for, following the camera sideways
// and, with followY, upwards.
void MakeBackdrop(BG_CBase* stage, uint32_t variant, uint32_t followY) {
  // Called from constructor bodies, after the base classes are built, so these values replace
  // whatever the bases set.
  stage->variant = variant;
  stage->active = 0;
  stage->followCameraX = 1;
  stage->followCameraY = followY;
}

// In the order of BG_PlainStage.
const P* const kPlainStages[] = {&kMainDaylight, &kMainNight, &kTown, &kChurch, &kVillage, &kChinatown,
                                 &kChinatownNight, &kPipe2, &kBridgeNight, &kGate2, &kGate3, &kGateOpen,
                                 &kCircus, &kBascule};
// Checks the count only. Two entries in the wrong order still compile and give stages each other's
// profile, so a new enumerator needs its entry at the same position.
static_assert(std::size(kPlainStages) == size_t(BG_PlainStage::Count));

}  // namespace

// The index is not checked: stage must be below Count. The reference is to a constant that lives
// as long as the program.
const BG_StageProfile& BG_GetPlainStageProfile(BG_PlainStage stage) { return *kPlainStages[size_t(stage)]; }

// Day bridge and monolith have classes of their own because they need flare data beside the
// profile, so neither is in kPlainStages.
BG_CBridge::BG_CBridge() : BG_CLensFlareStage(kBridge, kBridgeFlare) {}
BG_CMonolis::BG_CMonolis() : BG_CLensFlareStage(kMonolis, kMonolisFlare) {}
BG_CGate_1::BG_CGate_1() : BG_CProfiledStage(kGate1) {}
BG_CGarden::BG_CGarden() : BG_CFloorEventStage(kGarden) {}
BG_CPipe::BG_CPipe() : BG_CFloorEventStage(kPipe) {}
BG_CHalloween::BG_CHalloween() : BG_CRoseGarden(kHalloween, kRoses) {}
// Uses the same profile as BG_CHalloween, so a change to kHalloween alters both; only the rose set
// differs.
BG_CHalloween_2::BG_CHalloween_2() : BG_CRoseGarden(kHalloween, kWhiteRoses) {}
BG_CMain_Rain::BG_CMain_Rain() : BG_CFloorEventStage(kMainRain) {}

// kNoGlow sets the glow switch bit with four zeros, which turns the switches off instead of
// leaving them to BG_CBase. This backdrop follows the camera sideways only.
BG_CUltimate::BG_CUltimate() : BG_CProfiledStage(kNoGlow) { MakeBackdrop(this, 1, 0); }
BG_CUltimateFinish::BG_CUltimateFinish() : BG_CProfiledStage(kNoGlow) { MakeBackdrop(this, 2, 1); }
BG_CAstralFinish::BG_CAstralFinish() : BG_CProfiledStage(kNoGlow) {
  MakeBackdrop(this, 3, 1);
  colour = 0xFFFF0000;
}
// The caller picks the variant; 1 to 3 are already used by the three classes above.
BG_CAstral::BG_CAstral(uint32_t variantNumber) : BG_CProfiledStage(kNoGlow) { MakeBackdrop(this, variantNumber, 0); }
// Skips MakeBackdrop, so variant, active and the camera following keep the values the base classes
// gave them.
BG_CETCBase::BG_CETCBase() : BG_CProfiledStage(kNoGlow) {}
