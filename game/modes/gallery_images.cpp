/*
 * Looks the picture up by name in the resident group on every call, so callers keep no texture
 * handle and learn of a missing picture from the answer.
 */
#include "game/modes/gallery_images.h"

#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"

bool DrawGalleryImage(const char* name, float x, float y, uint32_t colour, uint32_t blend, uint32_t layer,
                      bool centred) {
  uint32_t handle = kNoTextureHandle, found = 0;
  FindResidentTexture(GetResidentGroup("gr_gallery"), &handle, name, &found);
  if (!found) return false;
  DrawUISprite(handle, x, y, 0.5f, colour, blend, layer, centred ? 1 : 0, 1.0f, 1.0f, nullptr, 0);
  return true;
}
