#include "game/ui/etc_manager.h"

#include <cstring>

GAME_CETCManager* GAME_CETCManager::GetInstance() {
  static GAME_CETCManager manager;
  return &manager;
}

GAME_CETCObject* GAME_CETCManager::CreateObjectByName(const char* name, GAME_CETCObject*, uint32_t layer) {
  if (!name || !*name) return nullptr;
  GAME_CETCObject object;
  object.name.Assign(name);
  object.layer = layer;
  objects_.push_back(object);
  return &objects_.back();
}

void GAME_CETCManager::ReleaseAllObjects() { objects_.clear(); }

void GAME_CETCManager::ClearSceneLayer() {
  std::erase_if(objects_, [](const GAME_CETCObject& o) { return o.layer == 0; });
}

void GAME_CETCManager::Update(uint32_t) {}

void GAME_CETCManager::DrawObject(uint32_t) {}

void GAME_CETCManager::RegisterStaticTexture(const char* name, uint32_t list, uint32_t texture) {
  NamedTexture entry;
  entry.name.Assign(name);
  entry.ref = {list, texture};
  textures_.push_back(entry);
}

int GAME_CETCManager::GetTextureInfo(const char* name, GAME_CETCTextureRef* out) const {
  for (const NamedTexture& t : textures_) {
    if (std::strcmp(t.name.c_str(), name) == 0) {
      if (out) *out = t.ref;
      return 1;
    }
  }
  return 0;
}

void GAME_CETCManager::AddAnimationFile(const void* file, uint32_t) {
  if (animations_.size() < kMaxAnimationFiles) animations_.push_back(file);
}

uint32_t& ETCStatic_StateWord() {
  static uint32_t word = 0;
  return word;
}

void ETCStatic_SetBreakState() { ETCStatic_StateWord() = 2; }

CETCScriptFile* CETCScriptFile::GetPersistent() {
  static CETCScriptFile file;
  return &file;
}

void CETCScriptFile::Attach(const void* image) { image_ = image; }
