// The UI-object manager: a pool of 512 UI object records, two layers of live objects (0 the
// current screen, emptied when the screen ends; 1 the persistent layer), each layer's
// script file, animation files and image names, one instance of every screen's command
// set and the screens' state blocks. Screens attach their script, add animation files,
// register images, create objects by entry name and call Update and DrawObject of their
// layer every frame. A singleton built on first use; main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/asset/font.h"
#include "engine/core/hash_table.h"
#include "engine/core/loose_list.h"
#include "engine/core/name_buffer.h"
#include "game/hud/cockpit_base.h"
#include "game/ui/char_select_set.h"
#include "game/ui/ending_set.h"
#include "game/ui/etc_object.h"
#include "game/ui/etc_script_file.h"
#include "game/ui/etc_static.h"
#include "game/ui/profile_set.h"
#include "game/ui/stage_info_set.h"
#include "game/ui/team_btl_info_set.h"
#include "game/ui/team_btl_info_state.h"
#include "game/ui/title_loop_set.h"
#include "game/ui/vs_info_set.h"
#include "game/ui/winner_set.h"
#include "game/ui/screen_states.h"

// An image name and the four words it resolves to.
class CHashNodeETCTex : public CHashNode {
 public:
  CHashKey* GetKey() override { return &key; }

  CHashKeyC32BYTE key;
  uint32_t textureList = 0;
  uint32_t textureNo = 0;
  int32_t paletteList = -1;
  uint32_t paletteNo = 0;
};

class CHashNodeFactoryETCTex : public CHashNodeFactory {
 public:
  CHashNode* Create() override { return new CHashNodeETCTex; }
};

class GAME_CETCManager {
 public:
  static constexpr uint32_t kPoolSize = 512;
  static constexpr uint32_t kLayers = 2;
  static constexpr uint32_t kSceneLayer = 0;
  static constexpr uint32_t kPersistentLayer = 1;
  static constexpr uint32_t kTextureBuckets = 64;
  static constexpr uint32_t kMaxAnimationFiles = 1024;
  static constexpr uint32_t kSharedValues = 16;
  static constexpr uint32_t kUISounds = 12;
  // A released handle grows by this; a slot's handles run i + 1, i + 514, ... below kHandleWrap.
  static constexpr uint32_t kHandleStep = 513;
  static constexpr uint32_t kHandleWrap = 0x10080;
  // stateBits.
  static constexpr uint32_t kHideRound = 0x1;
  static constexpr uint32_t kHideObjects = 0x2;
  static constexpr uint32_t kSceneLoading = 0x4;

  static GAME_CETCManager* GetInstance();
  GAME_CETCManager();
  virtual ~GAME_CETCManager();
  GAME_CETCManager(const GAME_CETCManager&) = delete;
  GAME_CETCManager& operator=(const GAME_CETCManager&) = delete;

  // A new object on the entry; null when the index is not below the layer's entry count.
  GAME_CETCObjParam* CreateObjectByID(uint32_t entryIndex, uint32_t parentHandle, uint32_t layer);
  // A new object on the first entry whose name equals the name's first 31 characters.
  GAME_CETCObjParam* CreateObjectByName(const char* name, uint32_t parentHandle, uint32_t layer);
  // The layer's record with the handle (deleted ones too), or null. Constant time: the
  // handle names its slot.
  GAME_CETCObjParam* FindObjectByHandle(uint32_t handle, uint32_t layer) const;
  int IsObjectAlive(uint32_t handle) const;
  // Marks the object and all its descendants deleted; 1 when found.
  int DeleteObjectByHandle(uint32_t handle);
  // Marks every descendant of the handle deleted; 1 when any.
  int DeleteDescendants(uint32_t handle);

  void Update(uint32_t layer);
  void DrawObject(uint32_t layer);
  // Stops what the record holds, resets it and advances its handle.
  void ReleaseObject(GAME_CETCObjParam* record);
  void ClearSceneLayer();
  // Releases every object and forgets both layers' scripts, animation files and images:
  // all of them view file slots, which shut-down frees (a later start-up loads them anew).
  void ForgetLoadedFiles();
  void ReleaseAllObjects();
  GAME_CETCObjectBase* GetCommandSet(uint32_t layer);
  // Kinds 1 to 8 answer their screen's set; any other kind the battle HUD's. Never null.
  GAME_CETCObjectBase* GetCommandSetByKind(int32_t kind);

  // Appends to the layer's animation list; ignored when 1024 are registered.
  void AddAnimationFile(const void* data, size_t size, uint32_t layer);
  // File n of the layer's list (null past the count), its size through `size`.
  const void* GetAnimationFile(uint32_t index, uint32_t layer, size_t* size = nullptr) const;
  // String `index` of the layer's script name table, or null.
  const char* GetScriptName(uint32_t index, uint32_t layer) const;

  void RegisterTexture(const char* name, const uint32_t* textureList, uint32_t textureNo, const int32_t* paletteList,
                       uint32_t paletteNo);
  void RegisterStaticTexture(const char* name, const uint32_t* textureList, uint32_t textureNo,
                             const int32_t* paletteList, uint32_t paletteNo);
  void SetTextureInfo(const char* name, const uint32_t* textureList, uint32_t textureNo, const int32_t* paletteList,
                      uint32_t paletteNo);
  // Layer 0's table first, then layer 1's; writes the non-null outputs only when found (1).
  int GetTextureInfo(const char* name, uint32_t* textureList, uint32_t* textureNo, int32_t* paletteList,
                     uint32_t* paletteNo) const;
  // GetTextureInfo for image n of the layout, a ".bmp" or ".BMP" name looked up as ".hip".
  int GetTextureInfoForLayoutImage(const VX_CCollision_JON& layout, uint32_t image, uint32_t* textureList,
                                   uint32_t* textureNo, int32_t* paletteList, uint32_t* paletteNo) const;
  // Adds the factory's font to the text queue, keeps its index in shared value `index`
  // and gives it the texture of image 0 of layer-0 animation file `animation`.
  int RegisterLayoutFont(uint32_t index, uint32_t animation, VX_CFontBaseFactory* font);
  void SetSharedValue(uint32_t index, const uint32_t* value);
  void GetSharedValue(uint32_t index, uint32_t* value) const;

  // Fighter tables and menu keys.
  static uint32_t GetSideThemeColour(uint32_t side);
  // 0xFFRRGGBB of fighter 0 to 18.
  static uint32_t GetFighterThemeColour(uint32_t fighter);
  // The fighter's name call ("" for 19 and above); the variant matters for fighter 11 only.
  static const char* GetFighterVoiceHud(uint32_t fighter, uint32_t variant);
  static const char* GetFighterVoiceSelect(uint32_t fighter, uint32_t variant);
  // 1 when the side pressed that configured menu key this frame (0 while a challenge menu
  // holds the input).
  static int IsMenuKeyTrigger0(uint32_t side);
  static int IsMenuKeyTrigger1(uint32_t side);
  static int IsMenuKeyTrigger2(uint32_t side);
  static int IsMenuKeyTrigger3(uint32_t side);
  static int IsMenuKeyTrigger4(uint32_t side);
  static int IsMenuKeyTrigger9(uint32_t side);
  static int IsMenuKeyTrigger10(uint32_t side);
  static int IsMenuKeyTriggerBit24(uint32_t side);
  static int IsMenuKeyTriggerBit25(uint32_t side);

  CETCScriptFile* GetScriptFile(uint32_t layer) { return layer < kLayers ? &scriptFile[layer] : nullptr; }
  // Live records of the layer in creation order (for walking with VX_ListNode::next).
  GAME_CETCObjParam* First(uint32_t layer) const;
  static GAME_CETCObjParam* Next(const GAME_CETCObjParam* record);
  // Free records left in the pool.
  uint32_t FreeCount() const;

  // Malformed-script warnings since start-up (each layout pack's first is logged, by the
  // pack's name), and the layer whose objects run or draw (kLayers between updates).
  uint32_t warningCount = 0;
  uint32_t runningLayer = kLayers;

  std::unique_ptr<GAME_CETCObjParam[]> pool;
  VX_LooseList activeList[kLayers];
  VX_LooseList freeList;
  // Set when a creation found the pool empty, cleared when a record is freed: a script
  // that keeps creating reports once, not with a message box per refused object.
  bool poolFullReported = false;
  // The layer whose active list holds pool slot n, kNoLayer while the slot is free.
  static constexpr uint8_t kNoLayer = 0xFF;
  uint8_t slotLayer[kPoolSize];
  std::unique_ptr<VX_HashTable> textureTable[kLayers];
  const void* animationFiles[kLayers][kMaxAnimationFiles] = {};
  size_t animationFileSizes[kLayers][kMaxAnimationFiles] = {};
  uint32_t animationFileCount[kLayers] = {};
  CETCScriptFile scriptFile[kLayers];
  uint32_t stateBits = 0;
  uint32_t sharedValues[kSharedValues] = {};
  VX_String32 uiSoundNames[kUISounds];
  Cockpit_CBase cockpit;
  TitleLoop_CBase titleLoop;
  CharSelect_CBase charSelect;
  Profile_CBase profile;
  VSInfo_CBase vsInfo;
  Winner_CBase winner;
  StageInfo_CBase stageInfo;
  Ending_CBase ending;
  TeamBtlInfo_CBase teamBtlInfo;
  ETCObjectStatic_CBase staticSet;
  CharSelectController charSelectController;
  TitleLoopState titleLoopState;
  ProfileState profileState;
  WinnerState winnerState;
  VSInfoState vsInfoState;
  StageInfoState stageInfoState;
  EndingState endingState;
  TeamBtlInfoState teamBtlInfoState;

 private:
  GAME_CETCObjParam* Create(uint32_t entryIndex, uint32_t parentHandle, uint32_t layer);
  void Register(uint32_t layer, const char* name, const uint32_t* textureList, uint32_t textureNo,
                const int32_t* paletteList, uint32_t paletteNo);
  void MarkDescendants(uint32_t handle, uint32_t depth, int* any);
  void Reap(uint32_t layer);
  void ReleaseLayer(uint32_t layer);
  // The layer's objects released, its animation files and images forgotten.
  void ClearLayer(uint32_t layer);
  // A released record, out of its active list, back to the free list.
  void FreeRecord(GAME_CETCObjParam* record);
};

// The screens' short way to the manager.
inline GAME_CETCManager* UiManager() { return GAME_CETCManager::GetInstance(); }
