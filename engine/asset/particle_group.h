// A particle group emits one template's particles; its child groups (birth, periodic and
// death) are made with it, so a work's whole tree exists from its start. Particles and
// groups come from the particle system's pools, all or none, and go back on Release.
#pragma once
#include <cstdint>

#include "engine/asset/particle.h"
#include "engine/core/loose_list.h"
#include "engine/core/ptr_table.h"

class VX_CParticleGroup : public VX_ListNode {
 public:
  ~VX_CParticleGroup() override = default;
  virtual void Reset() = 0;
  virtual int Start(uint32_t startDelay, uint32_t templateIndex) = 0;
  virtual void Release() = 0;
  virtual uint32_t GetDuration() const = 0;
  virtual uint32_t CountGroups() const = 0;
  virtual VX_CParticleGroup* GetGroup(uint32_t i) = 0;
  virtual uint32_t GetBlendId() const = 0;
  virtual uint32_t GetSwitchA() const = 0;
  virtual uint32_t GetSwitchB() const = 0;
  virtual uint32_t GetSwitchC() const = 0;
  virtual uint32_t GetSwitchD() const = 0;
  virtual uint32_t GetSwitchE() const = 0;
  virtual uint32_t GetTexturePage() const = 0;
  virtual float GetDepthBias() const = 0;
  // Advances the subtree; answers whether anything in it is still alive.
  virtual int Update(VX_ParticleContext& context) = 0;
  virtual void Hold() = 0;
  virtual void PrepareDraw(VX_ParticleContext& context) = 0;
  virtual uint32_t GetDrawnCount() const = 0;
  virtual uint32_t GetParticleCount() const = 0;
};

class VX_CParticleGroupEdit : public VX_CParticleGroup {
 public:
  ~VX_CParticleGroupEdit() override { Release(); }
  void Reset() override;
  int Start(uint32_t startDelay, uint32_t templateIndex) override;
  void Release() override;
  uint32_t GetDuration() const override;
  uint32_t CountGroups() const override;
  VX_CParticleGroup* GetGroup(uint32_t i) override;
  uint32_t GetBlendId() const override;
  uint32_t GetSwitchA() const override { return (Flags().flagsA >> 2) & 1; }
  uint32_t GetSwitchB() const override { return (Flags().flagsA >> 3) & 1; }
  uint32_t GetSwitchC() const override { return (Flags().flagsA >> 27) & 1; }
  uint32_t GetSwitchD() const override { return (Flags().flagsB & 0x20) ? 0 : 1; }
  uint32_t GetSwitchE() const override { return (Flags().flagsB & 0x4) ? 0 : 1; }
  uint32_t GetTexturePage() const override { return texturePage; }
  float GetDepthBias() const override { return tmpl ? tmpl->appearance.depthBias : 0.0f; }
  int Update(VX_ParticleContext& context) override;
  void Hold() override;
  void PrepareDraw(VX_ParticleContext& context) override;
  uint32_t GetDrawnCount() const override { return drawnCount; }
  uint32_t GetParticleCount() const override { return particleCount; }

  // Takes and arms the template's particles and makes the children; 0 (nothing kept)
  // when the particle pool cannot give them all.
  int SetUp(const VX_ParticleTemplate* t, VX_CParticleGroupEdit* parent, VX_CParticleEdit* particle,
            uint32_t countdown);

  VX_LooseList pending;
  VX_LooseList drawn;
  VX_LooseList children;
  uint32_t waiting = 0;
  uint32_t startCountdown = 0;
  uint32_t running = 0;
  uint32_t frameCount = 0;
  uint32_t drawnCount = 0;
  uint32_t particleCount = 0;
  uint32_t vertexCount = 0;
  uint32_t duration = 0;
  const VX_ParticleTemplate* tmpl = nullptr;
  VX_CParticleGroupEdit* parentGroup = nullptr;
  VX_CParticleEdit* parentParticle = nullptr;
  VX_Vector3 origin;
  uint32_t birthCount = 0, periodicCount = 0, deathCount = 0, childTotal = 0;
  uint32_t texturePage = 0;

 private:
  const VX_ParticleAppearance& Flags() const;
  void Begin();
  void MakeChildren();
  VX_CParticleGroup* FindInSubtree(uint32_t* i);
};

class VX_CParticleGroupEditFactory : public VX_Factory<VX_CParticleGroup> {
 public:
  VX_CParticleGroup* Create() override { return new VX_CParticleGroupEdit; }
};
