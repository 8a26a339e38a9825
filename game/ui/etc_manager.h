// The UI-object manager as the framework sees it: the words the framework writes, object
// creation and release, and the persistent layer (1) that keeps animating across scene
// changes, with its texture table, animation files and script, updated and drawn by the
// fade controller. A header-only stand-in until the UI-object system exists; it holds no
// objects and counts the updates and draws it is asked for.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"
#include "engine/render/draw_payloads.h"

class CETCScriptFile {
 public:
  void Attach(const void* image, uint32_t size) {
    image_ = image;
    size_ = size;
  }
  const void* Image() const { return image_; }
  uint32_t Size() const { return size_; }

 private:
  const void* image_ = nullptr;
  uint32_t size_ = 0;
};

// A pooled UI object; its state word 2 starts its script.
struct GAME_CETCObject {
  uint32_t state = 0;
};

// A command set of the UI scripts; state word 2 breaks off the scripts running on it.
struct GAME_CETCCommandSet {
  uint32_t state = 0;
};

class GAME_CETCManager {
 public:
  static constexpr uint32_t kLayers = 2;
  static constexpr uint32_t kPersistentLayer = 1;
  static constexpr uint32_t kMaxAnimationFiles = 1024;
  static constexpr uint32_t kMaxStaticTextures = 256;
  // Flags word: set by a scene while it loads.
  static constexpr uint32_t kFlagLoading = 4;

  static GAME_CETCManager* GetInstance() {
    static GAME_CETCManager manager;
    return &manager;
  }

  // The common command set (non-zero argument) or the current scene's.
  static GAME_CETCCommandSet* GetCommandSet(int common) {
    static GAME_CETCCommandSet sets[2];
    return &sets[common ? 1 : 0];
  }

  // Release the UI objects of the scene layer, or of both layers (the stand-in holds none).
  void ClearSceneLayer() {}
  void ReleaseAllObjects() {}
  // The object made from the named entry of the layer's layout pack; null when the pack
  // has no such entry (the stand-in loads no packs).
  GAME_CETCObject* CreateObjectByName(const char*, GAME_CETCObject*, uint32_t) { return nullptr; }

  void Update(uint32_t layer) {
    if (layer < kLayers) ++updates[layer];
  }
  void DrawObject(uint32_t layer) {
    if (layer < kLayers) ++draws[layer];
  }

  // Appends to the layer's animation list; files past the limit are ignored.
  void AddAnimationFile(const void* file, uint32_t layer) {
    if (layer < kLayers && animationCount[layer] < kMaxAnimationFiles)
      animationFiles[layer][animationCount[layer]++] = file;
  }

  // Enters a texture (texture index 0 of the list) under its name in the persistent table.
  int RegisterStaticTexture(const char* name, uint32_t listIndex) {
    if (staticCount >= kMaxStaticTextures) return 0;
    staticNames[staticCount].Assign(name);
    staticTextures[staticCount] = {listIndex, 0};
    ++staticCount;
    return 1;
  }
  int GetTextureInfo(const char* name, VX_TexRef* out) const {
    for (uint32_t i = 0; i < staticCount; ++i) {
      if (VX_StrEqual(staticNames[i].c_str(), name)) {
        *out = staticTextures[i];
        return 1;
      }
    }
    return 0;
  }

  CETCScriptFile* GetScriptFile(uint32_t layer) { return layer < kLayers ? &scripts[layer] : nullptr; }

  // Words the framework writes: where the title starts (TitleEntry), the screen to open
  // next and the return word, and the flags word.
  uint32_t TitleEntry = 0;
  uint32_t PendingScreen = 0;
  uint32_t ReturnWord = 0;
  uint32_t Flags = 0;
  uint32_t updates[kLayers] = {};
  uint32_t draws[kLayers] = {};
  const void* animationFiles[kLayers][kMaxAnimationFiles] = {};
  uint32_t animationCount[kLayers] = {};
  VX_String64 staticNames[kMaxStaticTextures];
  VX_TexRef staticTextures[kMaxStaticTextures] = {};
  uint32_t staticCount = 0;
  CETCScriptFile scripts[kLayers];
};

inline void ETCStatic_SetBreakState() { GAME_CETCManager::GetCommandSet(1)->state = 2; }
// Starts the persistent "BreakIntoMain" presentation; its script signals with state 1.
inline void ETCStatic_BeginBreakIntoMain() {
  GAME_CETCManager::GetInstance()->CreateObjectByName("BreakIntoMain", nullptr, GAME_CETCManager::kPersistentLayer);
  GAME_CETCManager::GetCommandSet(1)->state = 0;
}
inline bool ETCStatic_IsBreakSignalled() { return GAME_CETCManager::GetCommandSet(1)->state == 1; }
