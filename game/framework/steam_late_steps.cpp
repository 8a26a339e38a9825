// The start-up steps that need the common packs in memory: sound, particles, fades and
// the fonts of the font pack.
#include <cstring>

#include "engine/asset/cell_font.h"
#include "engine/asset/particle_task.h"
#include "engine/asset/texture_list.h"
#include "engine/asset/tool_font.h"
#include "engine/core/application.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/render/text_queue.h"
#include "game/framework/fade_controller.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_startup.h"
#include "game/framework/steam_system_manager.h"
#include "host/app/window.h"

namespace {

constexpr uint32_t kFontSlot = 2;
constexpr uint32_t kFadeControllerPriority = 0x1200000;
constexpr const char* kToolFontImage = "Font00.hip";

// A font of the text queue drawn from the list; 1 with its index when it was added.
int AddFont(VX_CFontBaseFactory* factory, uint32_t list, int toolFont, uint32_t* index) {
  // The queue writes the new font's index through the pointer, so a refused font ends here with 0
  // before GetFont looks that index up.
  if (!VX_TextQueue::Get()->AddFont(factory, index)) return 0;
  VX_CFontBase* font = VX_TextQueue::Get()->GetFont(*index);
  font->SetTextureList(0, list);
  if (toolFont) {
    VX_CTextureList* images = VX_TextureListTable::Get()->Get(list);
    // The cast holds only for a font made by VX_CFontFactory_Tool, so the caller passes 1 just
    // with that factory. The size is read from the texture list, which must exist before this
    // call.
    static_cast<VX_CFont_Tool*>(font)->SetTextureSize(static_cast<float>(images->GetWidth()),
                                                      static_cast<float>(images->GetHeight()));
  }
  return 1;
}

}  // namespace

int VXSTEAM_SystemManager::InitSound() {
  return GAME_InitSound(&application->TaskList(), nullptr, host::NativeWindow());
}

int VXSTEAM_SystemManager::InitParticle() {
  // The short circuit keeps LoadParticleSystem from running when the preparation fails.
  return ParticleInitPrepare() && LoadParticleSystem(&application->TaskList()) ? 1 : 0;
}

int VXSTEAM_SystemManager::InitFade() {
  if (!GAME_InitFade()) return 0;
  GAME_CFadeControllerFactory factory;
  application->TaskList().AddTask(&factory, kFadeControllerPriority);
  return 1;
}

int VXSTEAM_SystemManager::InitSystemFont() {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  VX_PacArchive pack(slots->GetBuffer(kFontSlot), slots->GetSize(kFontSlot));
  // Entry 0 is itself an archive with the glyph data and entry 1 an archive of images, so a pack
  // with fewer than two entries fails the step.
  if (pack.GetCount() < 2) return 0;
  VX_PacArchive glyphs(pack.GetData(0), pack.GetSize(0));
  VX_PacArchive images(pack.GetData(1), pack.GetSize(1));
  if (!images.IsOpen() || images.GetCount() == 0) return 0;
  // Each image gets its own texture list and font, in pack order. A failure part way returns 0 and
  // does not take back the fonts already added.
  for (uint32_t i = 0; i < images.GetCount(); ++i) {
    uint32_t list = 0;
    if (!GAME_CreateImageList(images.GetData(i), images.GetSize(i), &list)) return 0;
    const char* name = images.GetName(i);
    uint32_t font = 0;
    // An entry without a name must not reach strcmp; it gets a system font, like any name other
    // than Font00.hip.
    if (name && std::strcmp(name, kToolFontImage) == 0) {
      VX_CFontFactory_Tool factory(glyphs.GetData(0), glyphs.GetSize(0));
      if (!AddFont(&factory, list, 1, &font)) return 0;
      // The default font settings of the scene texts.
      SetDefaultSceneFont(font);
    } else {
      KS_CFontFactory_SystemFont factory;
      if (!AddFont(&factory, list, 0, &font)) return 0;
    }
  }
  return 1;
}
