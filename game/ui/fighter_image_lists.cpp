/*
 * Builds four texture lists of one image per fighter from a pack and registers each under its own
 * name. The fighters' files are looked up once, then each name gets a separate list filled from
 * those same entries. The class generator has to be set beforehand, since both the texture and the
 * list factories come from it.
 */
#include "game/ui/fighter_image_lists.h"

#include <string>

#include "engine/asset/texture_list.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/play_record.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop_kinds.h"

namespace {

constexpr uint32_t kFighterHipTexture = 0;
constexpr uint32_t kFighterDynamicList = 2;
constexpr int32_t kMaxFighters = kRosterSize + 1;

std::string FighterFile(const char* prefix, int32_t fighter) {
  return fighter == kRosterSize ? std::string(prefix) + "q1.hip" : title::FighterFile(prefix, fighter);
}

}  // namespace

void GAME_BuildFighterImageLists(const VX_PacArchive& pack, const char* prefix, int32_t fighters,
                                 const char* const (&names)[4]) {
  if (!pack.GetCount() || fighters <= 0 || fighters > kMaxFighters) return;
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CTextureFactory* hip = generator ? generator->GetTextureFactory(kFighterHipTexture) : nullptr;
  if (!hip) return;
  uint32_t entries[kMaxFighters];
  for (int32_t f = 0; f < fighters; ++f) {
    const int32_t found = pack.Find(FighterFile(prefix, f).c_str());
    entries[f] = found < 0 ? 0 : uint32_t(found);
  }
  const int32_t noPalette = -1;
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  for (const char* name : names) {
    uint32_t index = 0;
    // When a list cannot be added, the remaining names stay unregistered while the earlier ones
    // keep theirs.
    if (!lists->Add(generator->GetTextureListFactory(kFighterDynamicList), &index)) return;
    VX_CTextureList* list = lists->Get(index);
    list->Reset(uint32_t(fighters));
    uint32_t width = 0, height = 0;
    for (int32_t f = 0; f < fighters; ++f) {
      uint32_t texture = 0;
      if (!list->AddTexture(pack.GetData(entries[f]), pack.GetSize(entries[f]), hip, &texture)) continue;
      // The first image that loads sets the size for the whole list; with none, Setup is skipped
      // but the name is still registered.
      if (!width) width = list->GetTexture(texture)->GetWidth(), height = list->GetTexture(texture)->GetHeight();
    }
    if (width && height) list->Setup(width, height, 32, 1);
    GAME_CETCManager::GetInstance()->RegisterTexture(name, &index, 0, &noPalette, 0);
  }
}
