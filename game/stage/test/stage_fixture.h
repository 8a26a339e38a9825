// Stages without a device: the engine's model, motion, event and texture tables made
// small, a class generator with the real readers, recording particles and sounds, and a
// scripted battle (fighter positions, halt, round call). Draw commands are read back
// through RenderRecording.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/pac_archive.h"
#include "game/framework/test/render_recording.h"
#include "game/stage/bg_base.h"
#include "game/stage/bg_services.h"
#include "game/stage/test/stage_harness.h"
#include "tools/kit/byte_writer.h"
#include "tools/kit/stage_pack.h"

// One particle start or group operation, as the stage asked for it.
struct PlayedParticle {
  std::string how;   // "name", "index", "scaled", "group", "kill", "step"
  std::string name;  // the template's name ("#n" for an index no name stands for)
  int32_t x = 0, y = 0, z = 0, mirror = 0;
  ParticleParam block{};  // copied when one was given
  uint32_t id = 0;        // the group id of "kill" and "step"
};

class RecordingEffects : public BG_CEffects {
 public:
  uint32_t GetParticleIndex(const char* name) override;
  int PlayParticleByName(const char* name, int32_t x, int32_t y, int32_t z, int32_t mirror,
                         const ParticleParam* block) override;
  int PlayParticleByIndex(uint32_t index, int32_t x, int32_t y, int32_t z, int32_t mirror,
                          const ParticleParam* block) override;
  int PlayParticleScaled(ParticleParam* block, const char* name) override;
  int StartParticleGroup(ParticleParam* block) override;
  int KillParticleGroup(uint32_t id) override;
  int StepParticleGroup(uint32_t id) override;
  int PlaySoundCue(uint32_t owner, uint32_t kind, const char* name, uint32_t* list, uint32_t* player) override;
  int SetPlayerVolume(uint32_t percent, const uint32_t* list, const uint32_t* player) override;
  int SetListVolume(uint32_t percent, const uint32_t* list) override;
  int PlaySoundByIndex(uint32_t bank, uint32_t sound, const uint32_t* list, uint32_t* player) override;

  // The names of the particle starts (any kind), in order.
  std::vector<std::string> ParticleNames() const;
  // A template's name, or "#" and its index past the loaded ones.
  std::string TemplateName(uint32_t index) const;
  void Clear();

  std::vector<std::string> templates;  // template index -> name
  std::vector<PlayedParticle> particles;
  std::vector<std::string> sounds;     // "owner/kind name"
  std::vector<uint32_t> playerVolumes;
  std::vector<uint32_t> listVolumes;
  std::vector<uint32_t> ambientPlays;  // the bank of each ambient start
  uint32_t nextGroupId = 100;
};

class ScriptedBattle : public BG_CBattleView {
 public:
  bool IsBattleHalted() override { return halted; }
  int GetFighterPosition(uint32_t side, int32_t* x, int32_t* y) override;
  bool IsRoundCallPlaying() override { return roundCall; }

  bool halted = false;
  bool roundCall = false;
  bool present[2] = {false, false};
  int32_t fighterX[2] = {}, fighterY[2] = {};
};

class StageTest : public RenderRecording {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A stage of the factory's class loaded from the packs (kept alive by the fixture); a
  // pack with an empty model when none is given.
  BG_CBase* Load(VX_TaskNodeFactory* factory, const kit::Bytes* modelPack = nullptr, const kit::Bytes* images = nullptr);
  BG_CBase* LoadStage(int32_t stageId, const kit::Bytes* modelPack = nullptr);
  // The result of the last Load's LoadModel.
  int loaded = 0;

  RecordingEffects effects;
  ScriptedBattle battle;
  TargetRenderer targets;
  StageReaders readers{&targets};
  std::vector<std::unique_ptr<BG_CBase>> stages;
  std::vector<std::unique_ptr<kit::Bytes>> files;
  std::vector<std::unique_ptr<VX_PacArchive>> packs;
};

// A model pack of only a model file.
kit::Bytes ModelOnlyPack(const kit::Bytes& mua, const std::string& name = "stage.MUA");
