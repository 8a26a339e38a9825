// The game's entry to particles: the template store, the texture pages, the frame's force
// sources, and the operations that start, step, change and kill effects by id or by
// class mask. Ids name owned works only; a failed start writes kInvalidId. Main thread.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/asset/particle_data.h"
#include "engine/asset/particle_param.h"
#include "engine/asset/particle.h"

class VX_ParticleManager {
 public:
  static VX_ParticleManager& Get();

  // 1 with the work started and its id written; 0 (and kInvalidId written) when the
  // templates are not loaded, the index is out of range or no work can be started.
  int StartGroup(ParticleParam* p);
  int KillGroup(uint32_t id);
  int StepGroup(uint32_t id);
  int ModifyGroup(uint32_t id, const ParticleModify* m);
  int ModifyGroupsByMask(uint32_t mask, const ParticleModify* m);
  void KillGroupsByMask(uint32_t mask);
  void KillAll();
  void SetUpdate(uint32_t on);

  VX_CParticleBaseDataEdit* GetStore() const { return store_.get(); }
  void SetStore(std::unique_ptr<VX_CParticleBaseDataEdit> store) { store_ = std::move(store); }
  // The template store's template, null when none is loaded or out of range.
  const VX_ParticleTemplate* GetTemplate(uint32_t index) const;
  uint32_t GetTemplateCount() const { return store_ ? store_->GetCount() : 0; }

  // Texture pages: the texture-list index of each page and the size of the last loaded.
  void SetPageCount(uint32_t n);
  uint32_t GetPageCount() const { return pageCount_; }
  uint32_t* GetPages() { return pages_.get(); }
  void SetPageSize(float width, float height) { pageWidth_ = width, pageHeight_ = height; }
  float GetPageWidth() const { return pageWidth_; }
  float GetPageHeight() const { return pageHeight_; }

  // The frame's force sources (owned by the caller until the frame pass clears them).
  void SetForces(const VX_ParticleForce* forces, uint32_t count, float scale) {
    forces_ = forces, forceCount_ = count, forceScale_ = scale;
  }
  void ClearForces() { SetForces(nullptr, 0, 0.0f); }
  const VX_ParticleForce* GetForces() const { return forces_; }
  uint32_t GetForceCount() const { return forceCount_; }
  float GetForceScale() const { return forceScale_; }

  uint32_t state = 0;  // 1 when templates are loaded

 private:
  std::unique_ptr<VX_CParticleBaseDataEdit> store_;
  std::unique_ptr<uint32_t[]> pages_;
  uint32_t pageCount_ = 0;
  float pageWidth_ = 0, pageHeight_ = 0;
  const VX_ParticleForce* forces_ = nullptr;
  uint32_t forceCount_ = 0;
  float forceScale_ = 0;
};
