/*
 * Gives a UI object record its defaults, creates its children and binds its image slots to
 * textures. The manager resets records when it builds the pool and when it releases them, so one
 * taken from the free list already has these defaults. Children are created through the manager on
 * the parent's layer, and the parent's count of them holds back its reaping. Image slots are
 * filled from names registered with the manager, then sized from the texture lists.
 */
#include "game/ui/etc_object.h"

#include <cstring>

#include "engine/asset/texture_list.h"
#include "game/ui/etc_manager.h"

// Leaves `handle` alone, because ReleaseObject derives the slot's next handle from the old one. It
// only clears the references to models and effects, so those must be stopped beforehand.
void GAME_CETCObjParam::Reset() {
  kind = 0;
  parentHandle = 0;
  childCount = 0;
  layer = 0;
  frameCount = 0;
  flags = kVisible;
  layout.Attach(nullptr, 0);
  for (auto& quad : quads) quad.Reset();
  quadCount = 0;
  std::memset(text, 0, sizeof(text));
  for (auto& slot : textSlots) slot.Reset();
  textSlotCount = 0;
  for (auto& inset : uvInset) inset = 0.0f;
  transformBuilt = 0;
  world = VX_Matrix::Identity();
  position = velocity = offset = offsetVelocity = VX_Vector2{};
  scale = VX_Vector2{1, 1};
  scaleVelocity = pivot = VX_Vector2{};
  rotationZ = rotationZVelocity = rotationX = rotationXVelocity = rotationY = rotationYVelocity = 0.0f;
  depth = depthVelocity = 0.0f;
  alpha = 1.0f;
  alphaVelocity = 0.0f;
  // Both ends of the blend are equal, so the factor has no effect until a colour is changed.
  colour = colourFrom = colourTo = 0xFFFFFFFF;
  colourT = colourTVelocity = 0.0f;
  addColour = addColourFrom = addColourTo = 0;
  addColourT = addColourTVelocity = 0.0f;
  priority = priorityOffset = 0.0f;
  mirror = 0;
  for (auto& cache : userCache) cache = -1;
  side = 0;
  renderFlags = 0;
  blendMode = 1;
  renderLayer = 12;
  effectTexture = 0;
  effectParams[0] = 1.0f, effectParams[1] = 0.0f, effectParams[2] = 1.0f;
  effectValueA = effectValueAVelocity = effectValueB = effectValueBVelocity = 0.0f;
  effectUvSet = 0;
  effectUvOrigin = VX_Vector2{};
  effectUvSize = VX_Vector2{1, 1};
  layerCount = 0;
  for (uint32_t i = 0; i < kLayers; ++i) {
    layerTexture[i] = 0;
    layerScroll[i] = layerScrollVelocity[i] = layerScale[i] = layerScaleVelocity[i] = VX_Vector2{};
    layerColour[i] = layerColourFrom[i] = layerColourTo[i] = 0xFFFFFFFF;
    layerColourT[i] = layerColourTVelocity[i] = 0.0f;
    layerBlend[i] = 1;
  }
  layerMode = 0;
  entry = commands = nullptr;
  entryIndex = 0;
  pc = wait = 0;
  deleted = 0;
  for (uint32_t i = 0; i < kLabels; ++i) labels[i] = 0, switches[i] = 1, loopCounters[i] = 0;
  textEffect = 0;
  modelIndex = modelInstance = modelHandle = 0;
  effectHandle = -1;
  for (uint32_t i = 0; i < kImages; ++i) {
    images.textureList[i] = images.textureNo[i] = images.paletteNo[i] = 0;
    images.paletteList[i] = -1;
    images.width[i] = images.height[i] = 1024;
  }
  for (uint32_t i = 0; i < kUserWords; ++i) userFloat[i] = 0.0f, userInt[i] = 0, userByte[i] = 0, userState[i] = 0;
}

// The count is copied out bytewise because the entry points into raw file data, which need not be
// aligned. Without an entry the count is 0, so RunScript marks the object deleted on its first
// run.
int32_t GAME_CETCObjParam::CommandCount() const {
  if (!entry) return 0;
  int32_t count;
  std::memcpy(&count, entry + 36, 4);
  return count;
}

// The count is raised only when a child was really made. Reap lowers it once per released child,
// so counting a failed creation would keep this object from ever being reaped.
GAME_CETCObjParam* GAME_CETCObjParam::CreateChildByID(uint32_t entryIndex) {
  GAME_CETCObjParam* child = GAME_CETCManager::GetInstance()->CreateObjectByID(entryIndex, handle, layer);
  if (child) ++childCount;
  return child;
}

GAME_CETCObjParam* GAME_CETCObjParam::CreateChildByName(const char* name) {
  GAME_CETCObjParam* child = GAME_CETCManager::GetInstance()->CreateObjectByName(name, handle, layer);
  if (child) ++childCount;
  return child;
}

namespace {

// The slot's texture list's size, when the table has the list and it knows its size.
void TakeListSize(GAME_CETCObjParam* o, uint32_t slot) {
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(o->images.textureList[slot]);
  // A missing list or a zero dimension leaves the slot's earlier size in place.
  if (!list || !list->GetWidth() || !list->GetHeight()) return;
  o->images.width[slot] = list->GetWidth();
  o->images.height[slot] = list->GetHeight();
}

}  // namespace

// A negative or unregistered number attaches an empty layout. Slots past the new layout's image
// count keep what they held before.
void GAME_CETCObjParam::SetAnimation(int32_t n) {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  size_t size = 0;
  const void* file = n >= 0 ? manager->GetAnimationFile(uint32_t(n), layer, &size) : nullptr;
  layout.Attach(file, size);
  int32_t count = layout.GetImageNameCount();
  if (count > int32_t(kImages)) {
    ETC_Warning("an animation names %d images; the first %u are used", count, kImages);
    count = kImages;
  }
  for (uint32_t i = 0; i < uint32_t(count); ++i) {
    // An unregistered image leaves no list to draw, so its parts are skipped.
    images.textureList[i] = kNoList;
    images.paletteList[i] = 0;
    manager->GetTextureInfoForLayoutImage(layout, i, &images.textureList[i], &images.textureNo[i],
                                          &images.paletteList[i], &images.paletteNo[i]);
    // Has to follow the lookup, as it reads the list number the lookup has just stored.
    TakeListSize(this, i);
  }
}

// Rebinds one slot and leaves the layout as it is; a later SetAnimation overwrites the slot if its
// layout names that many images. The name is looked up exactly as given, without the ".bmp" to
// ".hip" change made for layout images.
void GAME_CETCObjParam::SetTexture(uint32_t slot, const char* name) {
  if (slot >= kImages) {
    ETC_Warning("image slot %u is out of range", slot);
    return;
  }
  images.textureList[slot] = kNoList;
  images.paletteList[slot] = 0;
  GAME_CETCManager::GetInstance()->GetTextureInfo(name, &images.textureList[slot], &images.textureNo[slot],
                                                  &images.paletteList[slot], &images.paletteNo[slot]);
  TakeListSize(this, slot);
}
