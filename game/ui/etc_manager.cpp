/*
 * Moves UI object records between a free list and one active list per layer. Creation takes a free
 * record, ties it to a script entry and appends it to a layer; Update runs the scripts, builds the
 * transforms and then reaps, and DrawObject draws the records not marked deleted. Deletion by
 * handle only marks: the slot goes back to the free list once Reap finds no counted children, and
 * its handle changes so that old handles stop matching. The manager also resolves the image names,
 * animation numbers and shared values used by the layers.
 */
#include "game/ui/etc_manager.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/fatal_error.h"
#include "engine/core/profiler.h"
#include "engine/core/refusal_log.h"
#include "engine/render/text_queue.h"
#include "game/framework/game_work.h"

namespace {

constexpr int kDrawObjectMeter = 12;

// Scene ids whose scene layer runs on a screen's own command set.
constexpr uint32_t kSceneCharSelect = 7;
constexpr uint32_t kSceneProfile = 8;
constexpr uint32_t kSceneStageInfo = 9;
constexpr uint32_t kSceneVSInfo = 10;
constexpr uint32_t kSceneEnding = 15;
constexpr uint32_t kSceneTeamBattleInfo = 22;

GAME_CETCObjParam* RecordOf(VX_ListNode* node) { return static_cast<GAME_CETCObjParam*>(node); }

// The name cut to 31 characters in a zero-filled 32-byte buffer.
VX_String32 Cut(const char* name, size_t room) {
  char text[32] = {};
  // At most 31 bytes are copied, so the last byte stays zero and the text is always terminated.
  std::memcpy(text, name, room < 31 ? room : 31);
  VX_String32 cut;
  cut.Assign(text);
  return cut;
}

}  // namespace

// Counts every call, then logs the text cut to 255 characters. Outside Update and DrawObject
// runningLayer is kLayers, so no script file is found and the message carries no pack name.
void ETC_Warning(const char* format, ...) {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  ++manager->warningCount;
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  // Named by the layout pack that holds the running layer's script: a malformed script
  // met every frame leaves one line.
  const CETCScriptFile* script = manager->GetScriptFile(manager->runningLayer);
  VX_LogDataRefusal(script ? script->file : nullptr, "UI script: %s", text);
}

GAME_CETCManager* GAME_CETCManager::GetInstance() {
  static GAME_CETCManager manager;
  return &manager;
}

// Slot i starts with handle i + 1, which keeps 0 free to mean "no object" or "no parent". The
// sound names run from ns000.wav to ns011.wav.
GAME_CETCManager::GAME_CETCManager() : pool(new GAME_CETCObjParam[kPoolSize]) {
  for (uint32_t i = 0; i < kPoolSize; ++i) {
    pool[i].Reset();
    pool[i].handle = i + 1;
    slotLayer[i] = kNoLayer;
    freeList.PushBack(&pool[i]);
  }
  for (auto& table : textureTable) table = std::make_unique<VX_HashTable>(kTextureBuckets);
  for (uint32_t i = 0; i < kUISounds; ++i) {
    char name[16];
    std::snprintf(name, sizeof(name), "ns%03u.wav", i);
    uiSoundNames[i].Assign(name);
  }
}

GAME_CETCManager::~GAME_CETCManager() = default;

GAME_CETCObjParam* GAME_CETCManager::First(uint32_t layer) const {
  return layer < kLayers ? RecordOf(activeList[layer].head) : nullptr;
}

GAME_CETCObjParam* GAME_CETCManager::Next(const GAME_CETCObjParam* record) { return RecordOf(record->next); }

// Counts by walking the list, so the cost grows with the number of free records.
uint32_t GAME_CETCManager::FreeCount() const {
  uint32_t n = 0;
  for (VX_ListNode* node = freeList.head; node; node = node->next) ++n;
  return n;
}

// Expects a layer and entry index already checked by the callers. The record arrives in its reset
// state, so only the script and ownership fields are set here. The parent's childCount is not
// touched; the CreateChild methods of the record raise it.
GAME_CETCObjParam* GAME_CETCManager::Create(uint32_t entryIndex, uint32_t parentHandle, uint32_t layer) {
  GAME_CETCObjParam* record = RecordOf(freeList.PopFront());
  if (!record) {
    // One report per shortage: the flag stays set until FreeRecord returns a slot.
    if (!poolFullReported) VX_FatalError("Err:GAME_CETCManager::CreateObjectByID");
    poolFullReported = true;
    return nullptr;
  }
  const CETCScriptFile& script = scriptFile[layer];
  // The entry is a pointer into the script's own bytes, not a copy, so those bytes must outlive
  // the object. The product is taken in 64 bits so that it cannot wrap.
  record->entry = script.entryTable + uint64_t(entryIndex) * GAME_CETCEntry::kSize;
  record->commands = script.GetFirstCommand(entryIndex);
  record->parentHandle = parentHandle;
  record->entryIndex = entryIndex;
  record->layer = layer;
  slotLayer[record - pool.get()] = uint8_t(layer);
  activeList[layer].PushBack(record);
  return record;
}

GAME_CETCObjParam* GAME_CETCManager::CreateObjectByID(uint32_t entryIndex, uint32_t parentHandle, uint32_t layer) {
  if (layer >= kLayers || entryIndex >= scriptFile[layer].GetEntryCount()) return nullptr;
  return Create(entryIndex, parentHandle, layer);
}

// Searches the entries in order, so of two entries with equal names only the first can be reached
// this way. Both names go through Cut, which makes names that differ only after character 31 count
// as equal.
GAME_CETCObjParam* GAME_CETCManager::CreateObjectByName(const char* name, uint32_t parentHandle, uint32_t layer) {
  if (layer >= kLayers || !name) return nullptr;
  const VX_String32 wanted = Cut(name, std::strlen(name));
  const CETCScriptFile& script = scriptFile[layer];
  for (uint32_t i = 0; i < script.GetEntryCount(); ++i) {
    const GAME_CETCEntry entry = script.GetEntry(i);
    if (std::memcmp(Cut(entry.name, GAME_CETCEntry::kNameSize).text, wanted.text, 32) == 0)
      return Create(i, parentHandle, layer);
  }
  return nullptr;
}

// The remainder gives the slot and the full comparison gives the generation. Handle 514 leaves 1,
// so it means slot 0, and it matches only while that slot's current handle is 514, not the earlier
// 1. A free slot's layer is kNoLayer, which no valid layer equals.
GAME_CETCObjParam* GAME_CETCManager::FindObjectByHandle(uint32_t handle, uint32_t layer) const {
  // Slot n's handles are all n + 1 modulo the step; 0 names no slot.
  const uint32_t slotPlusOne = handle % kHandleStep;
  if (slotPlusOne == 0 || layer >= kLayers) return nullptr;
  GAME_CETCObjParam* record = &pool[slotPlusOne - 1];
  return slotLayer[slotPlusOne - 1] == layer && record->handle == handle ? record : nullptr;
}

// A record marked deleted still counts as alive here until Reap has released it.
int GAME_CETCManager::IsObjectAlive(uint32_t handle) const {
  return FindObjectByHandle(handle, 0) || FindObjectByHandle(handle, 1) ? 1 : 0;
}

// Walks both layers for each object it reaches, since a child is tied to its parent by handle
// alone.
void GAME_CETCManager::MarkDescendants(uint32_t handle, uint32_t depth, int* any) {
  // A chain of parents longer than the pool can only be a loop of stale handles.
  if (depth > kPoolSize) return;
  for (uint32_t layer = 0; layer < kLayers; ++layer)
    for (GAME_CETCObjParam* r = First(layer); r; r = Next(r))
      if (r->parentHandle == handle) {
        // Marking leaves the lists as they are, so this walk can go on after the recursion has
        // walked the same lists.
        r->deleted = 1;
        *any = 1;
        MarkDescendants(r->handle, depth + 1, any);
      }
}

int GAME_CETCManager::DeleteDescendants(uint32_t handle) {
  int any = 0;
  MarkDescendants(handle, 0, &any);
  return any;
}

// A handle matches in one layer at most, because its slot records a single layer. The records stay
// in their lists until an Update of their layer reaps them.
int GAME_CETCManager::DeleteObjectByHandle(uint32_t handle) {
  int found = 0;
  for (uint32_t layer = 0; layer < kLayers; ++layer)
    if (GAME_CETCObjParam* r = FindObjectByHandle(handle, layer)) {
      r->deleted = 1;
      DeleteDescendants(handle);
      found = 1;
    }
  return found;
}

// Releases marked records from the leaves up. A parent stands before a child it created in the
// list, so with both marked, the pass skips the parent while its count is 1, frees the child and
// lowers the count to 0; the parent goes on the layer's next Update.
void GAME_CETCManager::Reap(uint32_t layer) {
  GAME_CETCObjParam* r = First(layer);
  while (r) {
    // Read before the release, because FreeRecord links the record into the free list.
    GAME_CETCObjParam* next = Next(r);
    // Only the value 1 is reaped, while Update and DrawObject skip a record for any nonzero value.
    if (r->deleted == 1 && r->childCount == 0) {
      if (r->parentHandle) {
        for (uint32_t each = 0; each < kLayers; ++each) {
          GAME_CETCObjParam* parent = FindObjectByHandle(r->parentHandle, each);
          // The count is tested first because an object created with a parent handle directly
          // through the manager never raised it, and an unsigned 0 would wrap.
          if (parent && parent->childCount) --parent->childCount;
        }
      }
      // Must come after the parent lookup, since the reset clears parentHandle.
      ReleaseObject(r);
      activeList[layer].Unlink(r);
      FreeRecord(r);
    }
    r = next;
  }
}

// Runs every unmarked object's script before any transform is built, so transforms see the frame's
// final values. An object that a script creates on this layer is appended to the list being
// walked, so it runs in the same frame.
void GAME_CETCManager::Update(uint32_t layer) {
  if (layer >= kLayers) return;
  runningLayer = layer;
  GAME_CETCObjectBase* set = GetCommandSet(layer);
  for (GAME_CETCObjParam* r = First(layer); r; r = Next(r)) {
    if (r->deleted) continue;
    set->currentObject = r;
    set->RunScript();
  }
  // Cleared on the whole layer before the first UpdateTransform, so no record enters that pass
  // with last frame's flag.
  for (GAME_CETCObjParam* r = First(layer); r; r = Next(r)) r->transformBuilt = 0;
  for (GAME_CETCObjParam* r = First(layer); r; r = Next(r)) r->UpdateTransform();
  Reap(layer);
  // The loading bit therefore lasts until the persistent layer's next update.
  if (layer == kPersistentLayer) stateBits &= ~kSceneLoading;
  runningLayer = kLayers;
}

// Draws in creation order. Nothing is reaped here, so records marked deleted are passed over.
void GAME_CETCManager::DrawObject(uint32_t layer) {
  if (layer >= kLayers) return;
  VX_Profiler::Scope meter(kDrawObjectMeter);
  GAME_CETCObjectBase* set = GetCommandSet(layer);
  runningLayer = layer;
  for (GAME_CETCObjParam* r = First(layer); r; r = Next(r)) {
    if (r->deleted) continue;
    set->currentObject = r;
    set->Draw();
  }
  runningLayer = kLayers;
}

// Models and effects are let go before Reset, which clears the handles that refer to them. Reset
// keeps the record's own handle, and the step added here makes copies held elsewhere stale.
void GAME_CETCManager::ReleaseObject(GAME_CETCObjParam* record) {
  record->DetachModel();
  record->StopEffect();
  record->StopTextEffect();
  record->Reset();
  uint32_t handle = record->handle + kHandleStep;
  // The wrap brings a slot back to its first handle: slot 0 goes from 65152 to 65665, which is
  // past the limit and leaves 1. A slot thus has 128 different handles before one repeats.
  if (handle >= kHandleWrap) handle %= kHandleStep;
  record->handle = handle;
}

// Empties the layer at once, whatever the marks or child counts say. Popping already unlinks each
// record, so no Unlink is needed as in Reap.
void GAME_CETCManager::ReleaseLayer(uint32_t layer) {
  while (GAME_CETCObjParam* r = RecordOf(activeList[layer].PopFront())) {
    ReleaseObject(r);
    FreeRecord(r);
  }
}

// The record must be out of its active list already, as both lists use the same links. Freed slots
// join the back of the queue, so the slot that has been free longest is reused first.
void GAME_CETCManager::FreeRecord(GAME_CETCObjParam* record) {
  slotLayer[record - pool.get()] = kNoLayer;
  freeList.PushBack(record);
  poolFullReported = false;
}

// The layer's script file stays attached; only ForgetLoadedFiles detaches it as well.
void GAME_CETCManager::ClearLayer(uint32_t layer) {
  ReleaseLayer(layer);
  textureTable[layer]->DeleteAll();
  for (uint32_t i = 0; i < kMaxAnimationFiles; ++i) {
    animationFiles[layer][i] = nullptr;
    animationFileSizes[layer][i] = 0;
  }
  animationFileCount[layer] = 0;
}

void GAME_CETCManager::ClearSceneLayer() { ClearLayer(kSceneLayer); }

void GAME_CETCManager::ForgetLoadedFiles() {
  for (uint32_t layer = 0; layer < kLayers; ++layer) {
    ClearLayer(layer);
    scriptFile[layer].Attach(nullptr, 0);
  }
}

void GAME_CETCManager::ReleaseAllObjects() {
  ReleaseLayer(kSceneLayer);
  ReleaseLayer(kPersistentLayer);
}

// The persistent layer has a fixed set. The scene layer's set follows SceneId at the moment of the
// call, and a scene id not listed gets the set of kind 1.
GAME_CETCObjectBase* GAME_CETCManager::GetCommandSet(uint32_t layer) {
  if (layer == kPersistentLayer) return &staticSet;
  switch (GAME_GetGameWork().SceneId) {
    case kSceneCharSelect:
      return GetCommandSetByKind(2);
    case kSceneProfile:
      return GetCommandSetByKind(3);
    case kSceneStageInfo:
      return GetCommandSetByKind(6);
    case kSceneVSInfo:
      return GetCommandSetByKind(4);
    case 11:
    case 16:
    case 17:
      return GetCommandSetByKind(0);
    case 12:
    case 13:
    case 14:
      return GetCommandSetByKind(5);
    case kSceneEnding:
      return GetCommandSetByKind(7);
    case kSceneTeamBattleInfo:
      return GetCommandSetByKind(8);
    default:
      return GetCommandSetByKind(1);
  }
}

GAME_CETCObjectBase* GAME_CETCManager::GetCommandSetByKind(int32_t kind) {
  switch (kind) {
    case 1:
      return &titleLoop;
    case 2:
      return &charSelect;
    case 3:
      return &profile;
    case 4:
      return &vsInfo;
    case 5:
      return &winner;
    case 6:
      return &stageInfo;
    case 7:
      return &ending;
    case 8:
      return &teamBtlInfo;
    default:
      return &cockpit;
  }
}

// Stores the pointer without copying, so the data must stay in memory while registered. A file's
// number is the count at the time it is added, which makes the order of calls significant.
void GAME_CETCManager::AddAnimationFile(const void* data, size_t size, uint32_t layer) {
  if (layer >= kLayers || animationFileCount[layer] >= kMaxAnimationFiles) return;
  animationFiles[layer][animationFileCount[layer]] = data;
  animationFileSizes[layer][animationFileCount[layer]] = size;
  ++animationFileCount[layer];
}

const void* GAME_CETCManager::GetAnimationFile(uint32_t index, uint32_t layer, size_t* size) const {
  const bool in = layer < kLayers && index < animationFileCount[layer];
  if (size) *size = in ? animationFileSizes[layer][index] : 0;
  return in ? animationFiles[layer][index] : nullptr;
}

const char* GAME_CETCManager::GetScriptName(uint32_t index, uint32_t layer) const {
  return layer < kLayers ? scriptFile[layer].GetName(index) : nullptr;
}

// Copies the values behind textureList and paletteList, so neither pointer may be null.
void GAME_CETCManager::Register(uint32_t layer, const char* name, const uint32_t* textureList, uint32_t textureNo,
                                const int32_t* paletteList, uint32_t paletteNo) {
  if (!name) return;
  CHashNodeFactoryETCTex factory;
  VX_HashTable* table = textureTable[layer].get();
  auto* node = static_cast<CHashNodeETCTex*>(table->Insert(&factory));
  node->key.name.Assign(name);
  node->textureList = *textureList;
  node->textureNo = textureNo;
  node->paletteList = *paletteList;
  node->paletteNo = paletteNo;
  // The name is assigned only after Insert has returned the node, so the rehash has to come last,
  // once the key is final.
  table->Rehash();
}

void GAME_CETCManager::RegisterTexture(const char* name, const uint32_t* textureList, uint32_t textureNo,
                                       const int32_t* paletteList, uint32_t paletteNo) {
  Register(kSceneLayer, name, textureList, textureNo, paletteList, paletteNo);
}

void GAME_CETCManager::RegisterStaticTexture(const char* name, const uint32_t* textureList, uint32_t textureNo,
                                             const int32_t* paletteList, uint32_t paletteNo) {
  Register(kPersistentLayer, name, textureList, textureNo, paletteList, paletteNo);
}

// Changes an existing scene-layer name only; an unknown name is ignored. Objects that already
// copied the old values into their image slots keep them until they look the name up again.
void GAME_CETCManager::SetTextureInfo(const char* name, const uint32_t* textureList, uint32_t textureNo,
                                      const int32_t* paletteList, uint32_t paletteNo) {
  if (!name) return;
  auto* node = static_cast<CHashNodeETCTex*>(textureTable[kSceneLayer]->Find(CHashKeyC32BYTE(name)));
  if (!node) return;
  node->textureList = *textureList;
  node->textureNo = textureNo;
  node->paletteList = *paletteList;
  node->paletteNo = paletteNo;
}

// A scene image hides a persistent one of the same name. Callers may preset the outputs with
// fallback values, since a miss leaves them as they were.
int GAME_CETCManager::GetTextureInfo(const char* name, uint32_t* textureList, uint32_t* textureNo,
                                     int32_t* paletteList, uint32_t* paletteNo) const {
  if (!name) return 0;
  const CHashKeyC32BYTE key(name);
  for (const auto& table : textureTable) {
    auto* node = static_cast<const CHashNodeETCTex*>(table->Find(key));
    if (!node) continue;
    if (textureList) *textureList = node->textureList;
    if (textureNo) *textureNo = node->textureNo;
    if (paletteList) *paletteList = node->paletteList;
    if (paletteNo) *paletteNo = node->paletteNo;
    return 1;
  }
  return 0;
}

int GAME_CETCManager::GetTextureInfoForLayoutImage(const VX_CCollision_JON& layout, uint32_t image,
                                                   uint32_t* textureList, uint32_t* textureNo, int32_t* paletteList,
                                                   uint32_t* paletteNo) const {
  const char* original = layout.GetImageName(image);
  if (!original) return 0;
  VX_String32 name;
  name.Assign(original);
  const size_t length = std::strlen(name.text);
  char* dot = nullptr;
  // Searches backwards for the last ".bmp"; for "title.bmp" the first test, at i = 9, already
  // matches. Stopping at 4 keeps the offset from going below zero.
  for (size_t i = length; i >= 4 && !dot; --i)
    if (std::memcmp(name.text + i - 4, ".bmp", 4) == 0) dot = name.text + i - 4;
  if (!dot) dot = std::strstr(name.text, ".BMP");
  // The replacement has the same length, so it is written in place and the terminator stays. A
  // name with neither extension is looked up unchanged.
  if (dot) std::memcpy(dot, ".hip", 4);
  return GetTextureInfo(name.text, textureList, textureNo, paletteList, paletteNo);
}

// The scene layer's animation files and images must be registered first. An index of 16 or more
// still adds the font but keeps its number nowhere.
int GAME_CETCManager::RegisterLayoutFont(uint32_t index, uint32_t animation, VX_CFontBaseFactory* font) {
  uint32_t fontIndex = 0;
  if (!VX_TextQueue::Get()->AddFont(font, &fontIndex)) return 0;
  if (index < kSharedValues) sharedValues[index] = fontIndex;
  size_t size = 0;
  const void* file = GetAnimationFile(animation, kSceneLayer, &size);
  VX_CCollision_JON layout;
  layout.Attach(file, size);
  VX_CFontBase* added = VX_TextQueue::Get()->GetFont(fontIndex);
  // Starts from the font's own list, so when the image lookup fails the same list is written back.
  uint32_t list = added->GetTextureList(0);
  GetTextureInfoForLayoutImage(layout, 0, &list, nullptr, nullptr, nullptr);
  added->SetTextureList(0, list);
  return 1;
}

void GAME_CETCManager::SetSharedValue(uint32_t index, const uint32_t* value) {
  if (index < kSharedValues && value) sharedValues[index] = *value;
}

// An index out of range leaves the caller's value unchanged.
void GAME_CETCManager::GetSharedValue(uint32_t index, uint32_t* value) const {
  if (index < kSharedValues && value) *value = sharedValues[index];
}
