/*
 * Runs UI objects without a real graphics device, on engine singletons that the constructor sets
 * up once. Frame updates and draws a layer's objects, measures the output and discards it. Reset
 * clears the objects between inputs and frees by marks: what was added after a mark goes, what
 * came before stays.
 */
#include "tools/testing/null_ui.h"

#include "engine/asset/texture_list.h"
#include "engine/core/random.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/stream_table.h"
#include "engine/render/text_queue.h"
#include "game/ui/etc_manager.h"
#include "host/app/window.h"
#include "host/gfx/device.h"

namespace ks_testing {

namespace {
// The texture-list table's mark after the held lists.
constexpr int kListMark = 1;
}  // namespace

NullUi& NullUi::Get() {
  static NullUi ui;
  return ui;
}

NullUi::NullUi() {
  // Chosen before InitDevice, so the renderer is set up on the null device.
  host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
  VXSTEAM_CRenderer::Get()->InitDevice(VX_RendererInitParam());
  VX_RendererSetup::CreateRenderStreams(VX_RenderStreamSizes());
  VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
  VX_TextQueue::Get()->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts);
  VX_Random::CreateGenerators(2);
  VX_TextureListTable* table = VX_TextureListTable::Get();
  table->Create(kLists + kSpareLists);
  VX_TextureListFactoryOf<VX_CTextureList> lists;
  for (uint32_t i = 0; i < kLists; ++i) table->Add(&lists, nullptr);
  // The eight lists added so far lie below this mark, so the FreeToMark in Reset keeps them and
  // frees the later ones.
  table->SetMark(kListMark);
}

void NullUi::Reset() {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  manager->ReleaseAllObjects();
  manager->ClearSceneLayer();
  VX_TextQueue::Get()->FreeFontsToMark(0);
  VX_TextureListTable::Get()->FreeToMark(kListMark);
  // The quits that fatal reports posted.
  host::Msg message;
  while (host::PeekMsg(message)) {
  }
}

// Pops records and keeps no reference to them: with 512 free and `free` 64, 448 go. With `free` at
// or above the current count, nothing is popped.
void NullUi::HoldPool(uint32_t free) {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  for (uint32_t n = manager->FreeCount(); n > free; --n) manager->freeList.PopFront();
}

void NullUi::RegisterImages(const VX_PacArchive& images) {
  const int32_t noPalette = -1;
  for (uint32_t i = 0; i < images.GetCount(); ++i) {
    // Image 10 goes on list 2; the ids stay within 0 to 7, the lists Reset keeps.
    const uint32_t list = i % kLists;
    GAME_CETCManager::GetInstance()->RegisterTexture(images.GetName(i), &list, 0, &noPalette, 0);
  }
}

uint32_t NullUi::Frame(uint32_t layer, uint32_t* texts) {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  manager->Update(layer);
  manager->DrawObject(layer);
  // Both counts are read before the calls below empty the buffer and the queue for the next frame.
  const uint32_t bytes = VX_RenderCommandBuffer::Get()->Used();
  if (texts) *texts = VX_TextQueue::Get()->Count();
  VX_RenderCommandBuffer::Get()->Reset();
  VX_StreamTable::Get()->Clear();
  VX_TextQueue::Get()->Clear();
  return bytes;
}

uint32_t NullUi::LiveObjects() const { return GAME_CETCManager::kPoolSize - GAME_CETCManager::GetInstance()->FreeCount(); }

bool NullUi::HasObjects(uint32_t layer) { return GAME_CETCManager::GetInstance()->First(layer) != nullptr; }

}  // namespace ks_testing
