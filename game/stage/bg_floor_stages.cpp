// Stages whose floor reactions depend on where they happen and on state of their own: the
// garden's lawn, the water channel and its splash cells, the rose gardens' petal cells and
// wind, and the rain stage's weather clock.
#include <algorithm>
#include <cstdio>

#include "engine/core/det_math.h"

#include "game/stage/bg_services.h"
#include "game/stage/bg_stages.h"

namespace {

constexpr uint32_t kWalkSlot = 31;
constexpr int32_t kStageFloorHeavyWeight = 4;
// Objects whose bottom is higher than this do not touch the floor.
constexpr int32_t kFloorReach = 50000;
constexpr uint32_t kStageLayerBack = 7, kStageLayerFront = 29;
constexpr uint32_t kGroundParticleMask = 0x10001;
// More would only queue starts the particle pools refuse.
constexpr int32_t kMostRosesAtOnce = 64;

// The bottom of a box given by its centre and height (integer halving, as the battle core
// reports boxes).
int64_t Bottom(int32_t centreY, int32_t height) { return int64_t(centreY) - height / 2; }

// The cell i of `count` cells of `width` from `origin` with origin + width i < x <=
// origin + width (i + 1); -1 when x lies in none.
int32_t FindCell(int32_t x, int64_t origin, int64_t width, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (x > origin + width * i && x <= origin + width * (i + 1)) return int32_t(i);
  return -1;
}

// A ground effect started with the battle camera's scale at (x, 0, 0).
void StartOnGround(const char* name, int32_t x) {
  ParticleParam p;
  ParticleParam::Init(&p);
  p.position = {float(x), 0.0f, 0.0f};
  p.layerBack = kStageLayerBack;
  p.layerFront = kStageLayerFront;
  p.mask = kGroundParticleMask;
  BG_GetEffects()->PlayParticleScaled(&p, name);
}

void Dust(const char* name, int32_t x, int32_t y, int32_t mirror, const ParticleParam* block = nullptr) {
  BG_GetEffects()->PlayParticleByName(name, x, y, 0, mirror, block);
}

}  // namespace

#define BG_FLOOR_EVENT(Slot, Name)                                                                  \
  int BG_CFloorEventStage::Name(int32_t x, int32_t y, int32_t, int32_t, int32_t weight, int32_t mirror) { \
    return FloorEvent(Slot, x, y, weight, mirror);                                                 \
  }
BG_FLOOR_EVENT(23, SpawnJumpEffect)
BG_FLOOR_EVENT(24, SpawnHighJumpEffect)
BG_FLOOR_EVENT(25, SpawnSuperDashEffect)
BG_FLOOR_EVENT(26, SpawnDashEffect)
BG_FLOOR_EVENT(27, SpawnDashBrakeEffect)
BG_FLOOR_EVENT(28, SpawnLandingEffect)
BG_FLOOR_EVENT(29, SpawnDownEffect)
BG_FLOOR_EVENT(30, SpawnBoundEffect)
BG_FLOOR_EVENT(31, SpawnWalkEffect)
#undef BG_FLOOR_EVENT

// Garden: the default dust, and grass on the lawn.
int BG_CGarden::FloorEvent(uint32_t slot, int32_t x, int32_t y, int32_t weight, int32_t mirror) {
  if (slot == kWalkSlot && weight < kStageFloorHeavyWeight) return 0;
  Dust(DefaultDust(slot), x, y, mirror);
  if (x < -1350000 || (x >= 300001 && x <= 1249999)) Dust("ef_grass", x, y, mirror);
  return 0;
}

// Water channel.
int BG_CPipe::IsWaterAt(int32_t x) const { return x > -2000000 && x < -656000; }

uint32_t BG_CPipe::UpdateActive() {
  for (int32_t& cooldown : cooldowns)
    if (cooldown > 0) --cooldown;
  return 1;
}

int BG_CPipe::FloorEvent(uint32_t slot, int32_t x, int32_t y, int32_t weight, int32_t mirror) {
  if (slot == kWalkSlot && weight < kStageFloorHeavyWeight) return 0;
  if (x < -756000) {
    static const char* const kWater[] = {"efbg_water_jump", "efbg_water_hjump", "efbg_water_sdash",
                                         "efbg_water_dash", "efbg_water_dash",  "efbg_water_land",
                                         "efbg_water_down", "efbg_water_down",  "efbg_water_land"};
    Dust(kWater[slot - 23], x, y, mirror);
    return 0;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%s_r", DefaultDust(slot));
  Dust(name, x, y, mirror);
  Dust("ef_rust", x, y, mirror);
  return 0;
}

int BG_CPipe::SpawnStandEffect(int32_t x, int32_t y, int32_t, int32_t h, int32_t, int32_t) {
  if (Bottom(y, h) > kFloorReach) return 0;
  const int32_t cell = FindCell(x, -2000000, 77750, kCells);
  if (cell < 0 || cooldowns[cell] != 0) return 0;
  StartOnGround("efbg_water_stand", x);
  cooldowns[cell] = 10;
  return 0;
}

// Rose gardens.
uint32_t BG_CRoseGarden::UpdateActive() {
  for (int32_t& cooldown : cooldowns)
    if (cooldown > 0) --cooldown;
  if (windTimer >= 1) --windTimer;
  return 1;
}

void BG_CRoseGarden::StartRoses(int32_t count, int32_t x) {
  for (int32_t i = 0; i < std::min(count, kMostRosesAtOnce); ++i) StartOnGround(roses_.rose, x);
}

int BG_CRoseGarden::FloorEvent(uint32_t slot, int32_t x, int32_t y, int32_t weight, int32_t mirror) {
  // Roses of slots 23 to 31; downs and bounds spread twenty over 200,000 units.
  static const int32_t kRoses[] = {2, 3, 1, 10, 1, 2, 20, 20, 1};
  if (x >= -1100000 && x <= 1100000) {
    if (slot == 29 || slot == 30) {
      for (int32_t k = 0; k < 20; ++k) StartOnGround(roses_.rose, x - 100000 + 10000 * k);
    } else {
      StartRoses(kRoses[slot - 23], x);
    }
  }
  if (slot != kWalkSlot || weight >= kStageFloorHeavyWeight) Dust(DefaultDust(slot), x, y, mirror);
  return 0;
}

int BG_CRoseGarden::SpawnPassEffect(int32_t x, int32_t y, int32_t, int32_t h, int32_t speed, int32_t) {
  if (Bottom(y, h) > kFloorReach || speed < 100) return 0;
  const int32_t cell = FindCell(x, -1100000, 137500, kCells);
  if (cell < 0 || cooldowns[cell] >= roses_.moveLimit) return 0;
  StartRoses(roses_.moveLimit - cooldowns[cell], x);
  cooldowns[cell] = roses_.moveCooldown;
  return 0;
}

int BG_CRoseGarden::SpawnWindEffect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  if (windTimer > 0) return 0;
  StartOnGround(roses_.wind, 0);
  windTimer = 5;
  return 0;
}

int BG_CRoseGarden::SpawnHitEffect(int32_t x, int32_t y, int32_t, int32_t h, int32_t level, int32_t) {
  if (Bottom(y, h) > kFloorReach) return 0;
  // The attack level comes from script data: at most kMostRosesAtOnce, and no overflow.
  const int32_t n = int32_t(std::clamp<int64_t>(2 * int64_t(level) + 2, 0, kMostRosesAtOnce));
  const int32_t cell = FindCell(x, -1100000, 137500, kCells);
  if (cell < 0 || cooldowns[cell] >= n) return 0;
  StartRoses(n - cooldowns[cell], x);
  cooldowns[cell] = 3 * n;
  return 0;
}

// Rain.
namespace {

constexpr uint32_t kRainColours[3] = {0xFF87A5B4, 0xFF89C8E1, 0xFF4B73A0};
constexpr uint32_t kClearColours[3] = {0xFFE1AAD2, 0xFFFAE6FA, 0xFFE6C8C8};
constexpr uint32_t kFadeStart = 2300, kClearStart = 2320, kClear = 2500, kBright = 3000;

}  // namespace

uint32_t BG_CMain_Rain::GetAmbientVolume() const {
  const uint32_t v = ambientVolume;
  if (frameCount < kFadeStart) return v;
  if (frameCount >= kClear) return 0;
  return uint32_t(VX_FloatToInt(double(v) - double(frameCount - kFadeStart) * v / 200.0));
}

float BG_CMain_Rain::GetShadeLevel() const {
  if (frameCount < kClear) return 0.0f;
  if (frameCount >= kBright) return 0.7f;
  return float(frameCount - kClear) * 0.0014f;
}

void BG_CMain_Rain::GetRainColours(uint32_t out[3]) const {
  for (int i = 0; i < 3; ++i) {
    if (frameCount < kClearStart || frameCount >= kClear) {
      out[i] = frameCount < kClearStart ? kRainColours[i] : kClearColours[i];
      continue;
    }
    uint32_t colour = 0xFF000000;
    for (int shift : {16, 8, 0}) {
      const int32_t from = int32_t(kRainColours[i] >> shift & 0xFF), to = int32_t(kClearColours[i] >> shift & 0xFF);
      colour |= uint32_t(from + (to - from) * int32_t(frameCount - kClearStart) / 180) << shift;
    }
    out[i] = colour;
  }
}

int BG_CMain_Rain::FloorEvent(uint32_t slot, int32_t x, int32_t y, int32_t weight, int32_t mirror) {
  if (x >= 1700000) return 0;
  static const char* const kNames[] = {"efbg_rain_jump", "efbg_rain_jump", "efbg_rain_sdash",
                                       "efbg_rain_dash", "efbg_rain_dash_bk", "efbg_rain_land",
                                       "efbg_rain_down", "efbg_rain_down",  "efbg_rain_walk"};
  const char* name = slot == kWalkSlot && weight >= kStageFloorHeavyWeight ? "efbg_rain_land" : kNames[slot - 23];
  ParticleParam block;
  ParticleParam::Init(&block);
  uint32_t colours[3];
  GetRainColours(colours);
  block.tint1 = colours[0], block.tint2 = colours[1], block.tint3 = colours[2];
  Dust(name, x, y, mirror, &block);
  return 0;
}
