// A layout pack from the fuzzer: its images are named on fake texture lists, its
// animations added, its script attached; every entry is created and the scene layer runs
// and draws 120 frames on the null device.
#include <cstddef>
#include <cstdint>

#include "engine/asset/texture_list.h"
#include "engine/core/pac_archive.h"
#include "engine/core/random.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/stream_table.h"
#include "engine/render/text_queue.h"
#include "game/framework/game_work.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "host/gfx/device.h"

namespace {

constexpr uint32_t kLists = 8;
constexpr uint32_t kMaxRoots = 256;
constexpr uint32_t kFrames = 120;

void StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
  VXSTEAM_CRenderer::Get()->InitDevice(VX_RendererInitParam());
  VX_RendererSetup::CreateRenderStreams(VX_RenderStreamSizes());
  VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
  VX_TextQueue::Get()->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts);
  VX_Random::CreateGenerators(2);
  VX_TextureListTable::Get()->Create(kLists);
  VX_TextureListFactoryOf<VX_CTextureList> lists;
  for (uint32_t i = 0; i < kLists; ++i) VX_TextureListTable::Get()->Add(&lists, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartOnce();
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  manager->ReleaseAllObjects();
  manager->ClearSceneLayer();
  GAME_GetGameWork().SceneId = 0;
  VX_PacArchive pack(data, size), images, animations;
  if (pack.GetCount() < 3) return 0;
  images.Open(pack.GetData(0), pack.GetSize(0));
  animations.Open(pack.GetData(1), pack.GetSize(1));
  const int32_t noPalette = -1;
  for (uint32_t i = 0; i < images.GetCount(); ++i) {
    const uint32_t list = i % kLists;
    manager->RegisterTexture(images.GetName(i), &list, 0, &noPalette, 0);
  }
  if (!GAME_AttachLayoutScript(animations, pack.GetData(2), pack.GetSize(2), 0)) return 0;
  const uint32_t entries = manager->GetScriptFile(0)->GetEntryCount();
  for (uint32_t i = 0; i < entries && i < kMaxRoots; ++i) manager->CreateObjectByID(i, 0, 0);
  for (uint32_t frame = 0; frame < kFrames && manager->First(0); ++frame) {
    manager->Update(0);
    manager->DrawObject(0);
    VX_RenderCommandBuffer::Get()->Reset();
    VX_StreamTable::Get()->Clear();
    VX_TextQueue::Get()->Clear();
  }
  return 0;
}
