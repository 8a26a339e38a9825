// The battle's HUD picture registration over arbitrary pack bytes. An input is a packed
// archive whose entries 0 to 6 are put in slots 68 to 73 and 112 (an input that is no
// archive fills slot 68 alone); the pictures are registered on the null device for a
// versus battle of fighters 2 and 4 on stage 1, then the lists and names are dropped.
#include <cstddef>
#include <cstdint>

#include "Scene/Battle/battle_hud_images.h"
#include "Scene/Battle/fuzz/slot_fill.h"
#include "engine/asset/texture_list.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/render/device_renderer.h"
#include "engine/render/renderer_setup.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/game_work.h"
#include "game/ui/etc_manager.h"
#include "host/gfx/device.h"

namespace {

constexpr uint32_t kSlots[] = {68, 69, 70, 71, 72, 73, 112};

void StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
  VXSTEAM_CRenderer::Get()->InitDevice(VX_RendererInitParam());
  VX_RendererSetup::CreateRenderStreams(VX_RenderStreamSizes());
  static GAMESTEAM_CClassGenerator generator;
  GAME_SetClassGenerator(&generator);
  VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeVersus;
  work.StageId = 1;
  work.BattleSlot[0].Fighter = 2;
  work.BattleSlot[1].Fighter = 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartOnce();
  const VX_PacArchive pack(data, size);
  for (uint32_t i = 0; i < sizeof kSlots / sizeof kSlots[0]; ++i) {
    if (pack.GetCount())
      FillSlot(kSlots[i], pack.GetData(i), pack.GetSize(i));
    else
      FillSlot(kSlots[i], i == 0 ? data : nullptr, i == 0 ? size : 0);
  }
  BATTLE_RegisterHudImages();
  BATTLE_RegisterFighterPictures(BATTLE_GetHudForms());
  BATTLE_RegisterDynamicImages();
  GAME_CETCManager::GetInstance()->ClearSceneLayer();
  VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
  for (uint32_t slot : kSlots) GAME_GetFileSlotTable()->Free(slot);
  return 0;
}
