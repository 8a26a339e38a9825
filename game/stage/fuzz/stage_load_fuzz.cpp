// LoadModel over arbitrary pack bytes, then a few frames of the loaded stage: byte 0 picks
// the stage id, a u16 the length of the model pack; the rest is the texture pack.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/asset/matrix_pool.h"
#include "engine/asset/texture_list.h"
#include "engine/core/pac_archive.h"
#include "engine/platform/sound_bank.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/stream_table.h"
#include "game/framework/sound_routing.h"
#include "game/stage/bg_base.h"
#include "game/stage/bg_factory.h"
#include "game/stage/test/stage_harness.h"

namespace {

void StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
  VXSTEAM_CRenderer::Get()->InitDevice(VX_RendererInitParam());
  VX_RendererSetup::CreateRenderStreams(VX_RenderStreamSizes());
  VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
  static StageReaders readers;
  GAME_SetClassGenerator(&readers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  StartOnce();
  const int32_t stageId = int32_t(data[0] % 42) - 1;
  const size_t modelSize = std::min<size_t>(size - 3, data[1] | size_t(data[2]) << 8);
  const VX_PacArchive model(data + 3, modelSize), images(data + 3 + modelSize, size - 3 - modelSize);

  CreateStageTables();
  VX_TextureListTable::Get()->Create(64);
  VX_SoundBankTable::Get().Create(4);
  *GetSoundRouting() = GAME_CSoundRouting();
  VX_StreamTable::Get()->Clear();

  BG_CIndividualFactory factory(stageId);
  std::unique_ptr<BG_CBase> stage(static_cast<BG_CBase*>(factory.Create()));
  stage->LoadModel(&model, &images);
  for (int frame = 0; frame < 3; ++frame) {
    VX_MatrixPool::Get().Clear();
    stage->UpdateIfActive();
    stage->Update();
    VX_RenderCommandBuffer::Get()->Reset();
  }
  stage->ResetModelMotions();
  stage->CallRoundStartHook();
  stage->SpawnJumpEffect(0, 0, 0, 0, 4, 1);
  stage->PlayLandingSound(0, 0, 1, 2);
  stage.reset();
  ClearStageTables();
  // What the input loaded goes with it: an input that leaves more allocations than it
  // frees is run a second time to look for a leak.
  VX_SoundBankTable::Get().Empty();
  VX_TextureListTable::Get()->Empty();
  return 0;
}
