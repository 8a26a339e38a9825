#include "game/ui/etc_layout_pack.h"

#include "game/framework/scene_resources.h"
#include "game/ui/etc_manager.h"

uint32_t GAME_RegisterLayoutImages(const VX_PacArchive& images, uint32_t layer) {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  uint32_t made = 0;
  const int32_t noPalette = -1;
  for (uint32_t i = 0; i < images.GetCount(); ++i) {
    uint32_t list = 0;
    // A screen's pack holds many pictures it shows only on a choice (the music titles, the
    // team windows), if ever: they decode when first drawn, from the pack, which outlives them.
    // The persistent layer's few draw over battles, whose frames make none.
    const bool persistent = layer == GAME_CETCManager::kPersistentLayer;
    if (!(persistent ? GAME_CreateImageList(images.GetData(i), images.GetSize(i), &list)
                     : GAME_CreateImageListDrawnLater(0, images.GetData(i), images.GetSize(i), &list)))
      continue;
    if (persistent)
      manager->RegisterStaticTexture(images.GetName(i), &list, 0, &noPalette, 0);
    else
      manager->RegisterTexture(images.GetName(i), &list, 0, &noPalette, 0);
    ++made;
  }
  return made;
}

int GAME_AttachLayoutScript(const VX_PacArchive& animations, const void* script, size_t size, uint32_t layer) {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  for (uint32_t i = 0; i < animations.GetCount(); ++i)
    manager->AddAnimationFile(animations.GetData(i), animations.GetSize(i), layer);
  CETCScriptFile* view = manager->GetScriptFile(layer);
  return view && view->Attach(script, size);
}
