// The input is split into the three particle files at two points its first bytes choose;
// the templates then run through a short effect so decoded values reach the runtime. The
// pools and the run are kept small: the reading, not the simulation, is under test.
#include <cstddef>
#include <cstdint>

#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  size_t rest = size - 4;
  size_t first = (data[0] | data[1] << 8) % (rest + 1);
  size_t second = first + (data[2] | data[3] << 8) % (rest - first + 1);
  const uint8_t* body = data + 4;
  auto store = std::make_unique<VX_CParticleBaseDataEdit>();
  store->LoadTemplates(body, first, body + first, second - first);
  store->LoadNames(body + second, rest - second, 8);
  uint32_t index = 0;
  store->FindIndex("spark", &index);
  if (store->GetCount() == 0) return 0;
  VX_ParticleManager& manager = VX_ParticleManager::Get();
  VX_ParticleSystem& system = VX_ParticleSystem::Get();
  static const int pools = system.CreatePools(32, 16, 4, 4);
  (void)pools;
  manager.SetStore(std::move(store));
  manager.state = 1;
  ParticleParam p;
  ParticleParam::Init(&p);
  for (uint32_t t = 0; t < manager.GetTemplateCount() && t < 2; ++t) {
    p.templateIndex = t;
    manager.StartGroup(&p);
  }
  for (int frame = 0; frame < 3; ++frame) system.RunFrame();
  system.ReleaseAll();
  manager.state = 0;
  manager.SetStore(nullptr);
  return 0;
}
