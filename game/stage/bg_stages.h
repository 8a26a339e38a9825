// The per-stage classes. Most differ from the base only in constants (shading, tint, glow
// switches and levels, sprite switch, ambient sound and its volume grid) and in how they
// choose floor dust and footstep materials by position; those are data, one profile per
// class (bg_stage_profiles.cpp), answered by BG_CProfiledStage; the classes that add
// nothing else are one template, BG_CPlainStage, named by stage. The rest add behaviour:
// lens flares, the burning gate's smoke, rose petals, water splashes and rain.
#pragma once
#include <cstdint>

#include "game/stage/bg_base.h"

using KS_MaterialRule = uint32_t (*)(int32_t x);

struct BG_StageProfile {
  // Bits of `answers`: the values the class answers itself; the others come from the
  // stage record, as in the base class.
  static constexpr uint32_t kShadeVector = 0x1;
  static constexpr uint32_t kShadeOffset = 0x2;
  static constexpr uint32_t kShadeLevel = 0x4;
  static constexpr uint32_t kTint = 0x8;
  static constexpr uint32_t kGlowSwitches = 0x10;
  static constexpr uint32_t kGlowValues = 0x20;
  static constexpr uint32_t kSpriteSwitch = 0x40;

  uint32_t answers = 0;
  VX_Vector3 shadeVector{};
  VX_Vector2 shadeOffset{};
  float shadeLevel = 0.0f;
  uint32_t tint = 0;
  uint8_t glowSwitches[4] = {};
  float glowLevel = 0.0f;
  float glowSpread = 0.0f;
  uint32_t glowAlpha = 0;
  uint32_t spriteSwitch = 0;
  const uint8_t* volumeGrid = nullptr;  // BG_CBase::kVolumeGridSize bytes, or none
  bool ambience = false;

  // Floor dust of slots 23 to 31: the default dust names with this suffix ("_y"), each
  // followed by `extraDust` when given; null leaves the zones' effects. `noDust` plays
  // nothing at all.
  const char* dustSuffix = nullptr;
  const char* extraDust = nullptr;
  bool noDust = false;
  // Footstep materials by x: run, jump and walk; bounds and downs (null: as steps);
  // brakes (null: as steps). No `steps` rule leaves the zones' sounds.
  KS_MaterialRule steps = nullptr;
  KS_MaterialRule impacts = nullptr;
  KS_MaterialRule brakes = nullptr;
  const char* brakeSet = "brake_normal_";
};

// A stage class answering from its profile.
class BG_CProfiledStage : public BG_CBase {
 public:
  explicit BG_CProfiledStage(const BG_StageProfile& profile) : profile_(profile) {}

  int IsSpriteSwitchOn() const override;
  int GetShadeVector(VX_Vector3* out) const override;
  int GetShadeOffset(VX_Vector2* out) const override;
  float GetShadeLevel() const override;
  uint32_t GetTintColour() const override;
  int IsGlowSwitchOn0() const override;
  int IsGlowSwitchOn1() const override;
  int IsGlowSwitchOn2() const override;
  int IsGlowSwitchOn3() const override;
  float GetGlowLevel() const override;
  float GetGlowSpread() const override;
  uint32_t GetGlowAlpha() const override;
  const uint8_t* GetVolumeGrid() const override;
  uint32_t StartAmbience() override;

  int SpawnJumpEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnHighJumpEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnSuperDashEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnDashEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnDashBrakeEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnLandingEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnDownEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnBoundEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnWalkEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int PlayRunJumpSound(int32_t x, int32_t y, int32_t sole, int32_t weight) override;
  int PlayBrakeSound(int32_t x, int32_t y, int32_t sole, int32_t weight) override;
  int PlayBoundSound(int32_t x, int32_t y, int32_t weight) override;
  int PlayDownSound(int32_t x, int32_t y, int32_t weight) override;
  int PlayWalkSound(int32_t x, int32_t y, int32_t sole, int32_t weight) override;

  // The default dust name of a fighter floor event, by slot 23 to 31 (walk: the heavy
  // step's); "ef_smokej" ... "ef_smokedwn".
  static const char* DefaultDust(uint32_t slot);

 protected:
  // Slot 23 to 31's dust by the profile; false when the zones decide.
  bool SpawnDust(uint32_t slot, int32_t x, int32_t y, int32_t weight, int32_t mirror, int* result);

  const BG_StageProfile& profile_;
};

// Plays sound 0 of the ambient bank (routing entry 9) on the stage ambience channel
// (routing entry 22); nothing when either is missing. 1.
uint32_t BG_PlayAmbientLoop();

// The stages that are their profile and nothing more, one class each.
enum class BG_PlainStage : uint32_t {
  MainDaylight,
  MainNight,
  Town,
  Church,
  Village,
  Chinatown,
  ChinatownNight,
  Pipe2,
  BridgeNight,
  Gate2,
  Gate3,
  GateOpen,
  Circus,
  Bascule,
  Count
};
const BG_StageProfile& BG_GetPlainStageProfile(BG_PlainStage stage);

template <BG_PlainStage Stage>
class BG_CPlainStage final : public BG_CProfiledStage {
 public:
  BG_CPlainStage() : BG_CProfiledStage(BG_GetPlainStageProfile(Stage)) {}
};

using BG_CMain_Daylight = BG_CPlainStage<BG_PlainStage::MainDaylight>;
using BG_CMain_Night = BG_CPlainStage<BG_PlainStage::MainNight>;
using BG_CTown = BG_CPlainStage<BG_PlainStage::Town>;
using BG_CChurch = BG_CPlainStage<BG_PlainStage::Church>;
using BG_CVillage = BG_CPlainStage<BG_PlainStage::Village>;
using BG_CChinatown = BG_CPlainStage<BG_PlainStage::Chinatown>;
using BG_CChinatown_Night = BG_CPlainStage<BG_PlainStage::ChinatownNight>;
using BG_CPipe_2 = BG_CPlainStage<BG_PlainStage::Pipe2>;
using BG_CBridge_Night = BG_CPlainStage<BG_PlainStage::BridgeNight>;
using BG_CGate_2 = BG_CPlainStage<BG_PlainStage::Gate2>;
using BG_CGate_3 = BG_CPlainStage<BG_PlainStage::Gate3>;
using BG_CGate_Open = BG_CPlainStage<BG_PlainStage::GateOpen>;
using BG_CCircus = BG_CPlainStage<BG_PlainStage::Circus>;
using BG_CBascule = BG_CPlainStage<BG_PlainStage::Bascule>;

// The extra backdrops of a battle (variants 1 to 5) and the menu screens' background.
class BG_CUltimate final : public BG_CProfiledStage {
 public:
  BG_CUltimate();
};
class BG_CUltimateFinish final : public BG_CProfiledStage {
 public:
  BG_CUltimateFinish();
};
class BG_CAstralFinish final : public BG_CProfiledStage {
 public:
  BG_CAstralFinish();
};
class BG_CAstral final : public BG_CProfiledStage {
 public:
  explicit BG_CAstral(uint32_t variantNumber);
};
class BG_CETCBase final : public BG_CProfiledStage {
 public:
  BG_CETCBase();
};

// Two stages draw a lens flare over the screen from preloaded slot 105's first image.
class BG_CLensFlareStage : public BG_CProfiledStage {
 public:
  static constexpr uint32_t kFlareSlot = 105;
  static constexpr uint32_t kElements = 12;
  static constexpr uint32_t kGridColumns = 11;
  static constexpr uint32_t kGridRows = 7;

  struct Flare {
    VX_Vector3 light;          // world position of the light
    float distances[kElements];  // where each element sits between the light and the centre
    uint8_t visibility[kGridRows * kGridColumns];  // the highest camera row first
  };

  BG_CLensFlareStage(const BG_StageProfile& profile, const Flare& flare) : BG_CProfiledStage(profile), flare_(flare) {}
  uint32_t OnModelLoaded() override;
  uint32_t OnAfterDraw() override;
  // The flare's alpha (0 to 255) for a battle camera centred at (x, y) pixels.
  uint32_t FlareAlpha(int32_t x, int32_t y) const;

 private:
  const Flare& flare_;
  bool hasTexture_ = false;
};

class BG_CBridge final : public BG_CLensFlareStage {
 public:
  BG_CBridge();
};
class BG_CMonolis final : public BG_CLensFlareStage {
 public:
  BG_CMonolis();
};

// The burning gate keeps seven smoke groups that advance only while the battle runs.
class BG_CGate_1 final : public BG_CProfiledStage {
 public:
  static constexpr uint32_t kMaxGroups = 16;

  BG_CGate_1();
  uint32_t OnModelLoaded() override;
  uint32_t OnRoundStart() override;
  uint32_t UpdateActive() override;

  uint32_t smokeCount = 0;
  uint32_t smokeIds[kMaxGroups] = {};

 private:
  void StartSmoke();
};

// The floor effects of slots 23 to 31 as one operation, so the stateful stages below can
// answer every fighter floor event in one place.
class BG_CFloorEventStage : public BG_CProfiledStage {
 public:
  using BG_CProfiledStage::BG_CProfiledStage;
  int SpawnJumpEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnHighJumpEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnSuperDashEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnDashEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnDashBrakeEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnLandingEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnDownEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnBoundEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnWalkEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;

 protected:
  // A fighter floor event of slot 23 to 31.
  virtual int FloorEvent(uint32_t slot, int32_t x, int32_t y, int32_t weight, int32_t mirror) = 0;
};

// The garden's dust, with grass where the lawn is.
class BG_CGarden final : public BG_CFloorEventStage {
 public:
  BG_CGarden();

 protected:
  int FloorEvent(uint32_t slot, int32_t x, int32_t y, int32_t weight, int32_t mirror) override;
};

// The water channel splashes under objects standing in it and keeps a cooldown per cell.
class BG_CPipe final : public BG_CFloorEventStage {
 public:
  static constexpr uint32_t kCells = 16;

  BG_CPipe();
  int IsWaterAt(int32_t x) const override;
  uint32_t UpdateActive() override;
  int SpawnStandEffect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t word, int32_t mirror) override;

  int32_t cooldowns[kCells] = {};

 protected:
  int FloorEvent(uint32_t slot, int32_t x, int32_t y, int32_t weight, int32_t mirror) override;
};

// The rose gardens: petals fly where fighters jump, fall, walk and get hit.
class BG_CRoseGarden : public BG_CFloorEventStage {
 public:
  static constexpr uint32_t kCells = 16;

  struct Roses {
    const char* rose;
    const char* wind;
    int32_t moveLimit;     // a moving object's cooldown limit and roses
    int32_t moveCooldown;  // the cooldown a moving object leaves
  };

  BG_CRoseGarden(const BG_StageProfile& profile, const Roses& roses) : BG_CFloorEventStage(profile), roses_(roses) {}
  uint32_t UpdateActive() override;
  int SpawnPassEffect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t speed, int32_t mirror) override;
  int SpawnWindEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) override;
  int SpawnHitEffect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t level, int32_t mirror) override;

  int32_t cooldowns[kCells] = {};
  int32_t windTimer = 0;

 protected:
  int FloorEvent(uint32_t slot, int32_t x, int32_t y, int32_t weight, int32_t mirror) override;

 private:
  void StartRoses(int32_t count, int32_t x);
  const Roses& roses_;
};

class BG_CHalloween final : public BG_CRoseGarden {
 public:
  BG_CHalloween();
};
class BG_CHalloween_2 final : public BG_CRoseGarden {
 public:
  BG_CHalloween_2();
};

// The rain stops after a while: the ambience fades, the shading comes up and the dust
// changes colour, all by frameCount.
class BG_CMain_Rain final : public BG_CFloorEventStage {
 public:
  BG_CMain_Rain();
  uint32_t GetAmbientVolume() const override;
  float GetShadeLevel() const override;
  // The three dust colours of the moment.
  void GetRainColours(uint32_t out[3]) const;

 protected:
  int FloorEvent(uint32_t slot, int32_t x, int32_t y, int32_t weight, int32_t mirror) override;
};
