// The stage task: the 3-D scene behind the fighters (a model with animated nodes and
// materials, its event scripts, particles and sounds, its shading and glow) and the floor
// reactions the fighters and the battle core ask of it. Make one through the factories
// (bg_factory.h), add it to the stage manager's list, then LoadModel it once; no other
// operation may run before LoadModel. The 49 virtual operations below are in slot order;
// per-stage classes change behaviour only by overriding them. Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/task_list.h"
#include "engine/core/vx_math.h"
#include "game/stage/stage_params.h"

class VX_PacArchive;
class KS_CEventInstance;
class VX_CModel;
class VX_CModelInstance;
class VX_CNodeInst;
class VX_CBoneMotion;

class BG_CBase : public VX_TaskNode {
 public:
  static constexpr uint32_t kNoHandle = 0xFFFFFFFF;
  static constexpr uint32_t kVolumeGridSize = 24;  // 4 rows of 6, the highest camera first

  BG_CBase() = default;
  ~BG_CBase() override;
  BG_CBase(const BG_CBase&) = delete;
  BG_CBase& operator=(const BG_CBase&) = delete;

  // 1: per-frame update and drawing of the active stage (bg_update.cpp).
  uint32_t Update() override;
  // 2 to 16: answers; the getters of 3 and 5 to 16 read the record in the base only.
  virtual uint32_t GetAmbientVolume() const;
  virtual int IsSpriteSwitchOn() const;
  virtual int IsWaterAt(int32_t x) const;
  virtual int GetShadeVector(VX_Vector3* out) const;
  virtual int GetShadeOffset(VX_Vector2* out) const;
  virtual float GetShadeLevel() const;
  virtual uint32_t GetTintColour() const;
  virtual int IsGlowSwitchOn0() const;
  virtual int IsGlowSwitchOn1() const;
  virtual int IsGlowSwitchOn2() const;
  virtual int IsGlowSwitchOn3() const;
  virtual float GetGlowLevel() const;
  virtual float GetGlowSpread() const;
  virtual uint32_t GetGlowAlpha() const;
  virtual uint32_t GetCullSwitch() const;
  // 17 to 20: hooks, empty in the base.
  virtual uint32_t OnModelLoaded();
  virtual uint32_t OnRoundStart();
  virtual uint32_t OnAfterDraw();
  virtual uint32_t UpdateActive();
  // 21: the ambient volume grid (kVolumeGridSize bytes), null for full volume.
  virtual const uint8_t* GetVolumeGrid() const;
  // 22: starts the ambient loop; the base starts nothing.
  virtual uint32_t StartAmbience();

  // 23 to 35: floor events. (x, y) in battle units, a word no stage reads, the fighter's
  // weight class and mirror (1 facing right); slots 32 to 35 take a box of the battle
  // core instead (centre x, centre y, width, height, speed or attack level, mirror).
  virtual int SpawnJumpEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror);
  virtual int SpawnHighJumpEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror);
  virtual int SpawnSuperDashEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror);
  virtual int SpawnDashEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror);
  virtual int SpawnDashBrakeEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror);
  virtual int SpawnLandingEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror);
  virtual int SpawnDownEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror);
  virtual int SpawnBoundEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror);
  virtual int SpawnWalkEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror);
  virtual int SpawnPassEffect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t speed, int32_t mirror);
  virtual int SpawnStandEffect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t word, int32_t mirror);
  virtual int SpawnWindEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror);
  virtual int SpawnHitEffect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t level, int32_t mirror);
  // 36 to 44: footstep sounds by (x, y, sole type, weight class), or (x, y, weight class).
  virtual int PlayJumpSound(int32_t x, int32_t y, int32_t sole, int32_t weight);
  virtual int PlaySuperDashSound(int32_t x, int32_t y, int32_t sole, int32_t weight);
  virtual int PlayRunJumpSound(int32_t x, int32_t y, int32_t sole, int32_t weight);
  virtual int PlayBrakeSound(int32_t x, int32_t y, int32_t sole, int32_t weight);
  virtual int PlayLandingSound(int32_t x, int32_t y, int32_t sole, int32_t weight);
  virtual int PlayBoundSound(int32_t x, int32_t y, int32_t weight);
  virtual int PlayDownSound(int32_t x, int32_t y, int32_t weight);
  virtual int PlayWallBoundSound(int32_t x, int32_t y, int32_t weight);
  virtual int PlayWalkSound(int32_t x, int32_t y, int32_t sole, int32_t weight);
  // 45 to 48: companions of slots 32 to 35; nothing in every stage.
  virtual int OnPassEffect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t speed, int32_t mirror);
  virtual int OnStandEffect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t word, int32_t mirror);
  virtual int OnWindEffect(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror);
  virtual int OnHitEffect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t level, int32_t mirror);

  // Builds the record and loads the model pack (entry 0 the model, 1 events, 2 motions,
  // 3 the ambient bank, 4 camera motions) and the texture pack; both must outlive the
  // stage (they are read in place). 1, or 0 with the reason logged when the model cannot
  // be made or loaded; the stage then has its record but nothing bound (bg_load.cpp).
  int LoadModel(const VX_PacArchive* modelPack, const VX_PacArchive* texturePack);
  // Runs slot 20 while active; always 1.
  uint32_t UpdateIfActive();
  // Runs slot 18; 1.
  uint32_t CallRoundStartHook();
  // frameCount 0, every node's bone motion and every material's motion back to their
  // initial ones, node event scripts started again; 1.
  uint32_t ResetModelMotions();

  const KS_StageParams* GetRecord() const { return record.get(); }
  // The shader kinds the stage draws with (bit k for kind k): its model and the model's
  // shadow, and its glow when its record switches glow on and light bloom is on.
  uint64_t DrawnShaderKinds() const;

  uint32_t modelHandle = 0;
  uint32_t modelInstanceHandle = 0;
  uint32_t cameraMotionHandle = 0;  // kNoHandle when the pack has none
  uint32_t frameCount = 0;
  uint32_t flareTextureList = 0;
  VX_Vector3 position;
  uint32_t colour = 0xFFFFFFFF;
  uint32_t drawFlags = 0;
  uint32_t drawLayer0 = 7;
  uint32_t drawLayer1 = 29;
  uint32_t variant = 0;
  uint32_t active = 1;
  uint32_t followCameraX = 0;
  uint32_t followCameraY = 0;
  uint32_t ambientVolume = 0;
  uint32_t clearMode = 1;
  uint32_t animateWhileBusy = 0;
  std::unique_ptr<KS_StageParams> record;

 protected:
  // Starts a node's event script, its settings block writing the record.
  void StartNodeEvent(KS_CEventInstance* instance);
  // The zone-driven base effect of a floor event (0 to 13).
  int SpawnFloorEvent(uint32_t event, int32_t x, int32_t y, int32_t mirror);

 private:
  friend class BG_CModelLoader;
  void AnimateNodes();
  void StartEventParticle(const KS_CEventInstance& events, VX_CModel& model, const VX_CNodeInst& node, uint32_t skeleton,
                          uint32_t particle, uint32_t bone);
  void PlayEventSound(const KS_CEventInstance& events, uint32_t sound, uint32_t volume, uint32_t mode);
  VX_CBoneMotion* ChooseNodeMotion(VX_CModelInstance* instance, VX_CNodeInst* node, const KS_CEventInstance* events);
  void DrawModel();
  // Whether the stage draws its glow: a glow switch of its record and light bloom on.
  bool GlowsNow() const;
  void DrawGlow();
};
