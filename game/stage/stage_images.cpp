/*
 * Turns one in-memory image into a texture list holding just that image. The class generator
 * supplies both factories, the list table hands out the slot, and the list is set up from the size
 * and format the texture has read.
 */
#include "game/stage/stage_images.h"

#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"

namespace {

constexpr uint32_t kStaticList = 1;
constexpr uint32_t kDdsTexture = 2;

}  // namespace

int KS_LoadStageImage(const void* image, uint32_t size, uint32_t* listHandle) {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CTextureListFactory* lists = generator ? generator->GetTextureListFactory(kStaticList) : nullptr;
  VX_CTextureFactory* textures = generator ? generator->GetTextureFactory(kDdsTexture) : nullptr;
  uint32_t handle = 0, index = 0;
  // Put stands last in the chain, so a null image or absent factory takes no table slot.
  if (!image || !lists || !textures || !VX_TextureListTable::Get()->Put(lists, &handle)) return 0;
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(handle);
  list->Reset(1);
  if (!list->AddTexture(image, size, textures, &index)) return 0;
  VX_CTexture* texture = list->GetTexture(index);
  // An image the texture could not read has no size.
  if (!texture->GetWidth() || !texture->GetHeight()) return 0;
  if (!list->Setup(texture->GetWidth(), texture->GetHeight(), texture->GetFormat(), 1)) return 0;
  list->Upload(index, 0);
  *listHandle = handle;
  return 1;
}
