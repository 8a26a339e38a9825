/*
 * Registers 3-D effect packs in the engine's global tables and joins their parts by name. For one
 * set, events and textures are loaded into name lookups, then motion files and models, and only
 * then is each model linked to its events, textures, bones and motion materials, because linking
 * needs all the names present. Once the requested sets are in, the handle pool is filled with
 * model instances big enough for the largest model met. Unreadable or inconsistent motion files
 * and models refuse the set and stop the run, while a full table is logged and costs only the
 * entries that did not fit.
 */
#include "Scene/Battle/battle_effect_files.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Scene/Battle/battle_slot_packs.h"
#include "engine/asset/event.h"
#include "engine/asset/event_instance.h"
#include "engine/asset/model_tables.h"
#include "engine/asset/particle_task.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/det_math.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/handle_pool.h"
#include "engine/core/hash_table.h"
#include "engine/core/mem_string.h"
#include "engine/core/name_hash.h"
#include "engine/core/name_buffer.h"
#include "engine/core/pac_archive.h"
#include "engine/core/refusal_log.h"
#include "engine/render/model_drawing.h"
#include "engine/render/stream_table.h"
#include "game/framework/shared_services.h"
#include "game/stage/stage_events.h"

namespace {

// Marks a binding that points at no table entry; the linking steps test for it before they use an
// index.
constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t kStaticList = 1, kDdsTexture = 2;
// The model node word that marks a node whose bones carry names.
constexpr uint32_t kNodeTypeWord = 18;
// Only the top four bits of the word decide: 0x10000003 masks to 0x10000000 and counts as named
// bones, 0x20000003 does not.
constexpr uint32_t kNamedBones = 0x10000000, kNodeTypeMask = 0xF0000000;
// Keys a motion file claims (bone keys of 16 bytes, colour keys of 32) must fit its bytes.
constexpr uint32_t kBoneKeyBytes = 16, kColourKeyBytes = 32;

// An empty slot reads as an empty pack, without a word.
// An entry that is itself a pack, empty when absent.
// A name cut at its first ".", in 32 bytes.
VX_String32 CutName(const char* name) {
  // Names go through this cut both when they are inserted and when they are looked up, so
  // "wing.a.b" and "wing.c" both become "wing" and share one name.
  VX_String32 cut;
  cut.Assign(name ? name : "");
  if (char* dot = std::strchr(cut.text, '.')) *dot = 0;
  return cut;
}

// The clamp comes before the scaling so that a channel stays within 0 to 255 and cannot spill into
// its neighbours when four are packed into one word.
uint32_t PackChannel(float value) {
  return uint32_t(VX_FloatToInt(double(std::clamp(value, 0.0f, 1.0f)) * 255.0));
}

// The registration of the three sets and their lasting results.
class EffectRegistration {
 public:
  int Run();
  // One set and the pool's instances (the match screens' effect set).
  int RunOne(uint32_t effectSlot, uint32_t imageSlot);
  // The effect pack being registered (the one a failure names).
  uint32_t slot = 0;

 private:
  int RegisterSet(uint32_t effectSlot, uint32_t imageSlot);
  void LoadEvents(const VX_PacArchive& files);
  void LoadTextures(const VX_PacArchive& images);
  int LoadMotionFiles(const VX_PacArchive& files);
  int LoadModels(const VX_PacArchive& models);
  int LinkModel(const char* entryName);
  int LinkEvent(VX_CModel& model, KS_CEvent& event, VX_NameHash& bones);
  int BindMotionMaterials(VX_CModel& model, VX_CMotionFile& file);
  void MakeModelInstances();
  // The pool's model instances sized for the largest model, and the stream frame.
  int Finish();
  // Returns 0 so that a caller can refuse and report in one statement. The refusal is logged
  // against the buffer of the member `slot`, which RegisterSet must therefore set before it loads
  // anything.
  int Fail(const char* message, const char* name) {
    VX_LogDataRefusal(GAME_GetFileSlotTable()->GetBuffer(slot), "3-D effects: %s%s", message, name ? name : "");
    return 0;
  }

  // Names of the current set only, each mapped to its index in the global table; RegisterSet
  // clears them so that one set's models cannot pick up another set's events or textures.
  VX_NameHash events_{VX_NameHash::kIgnoreCase}, textures_{VX_NameHash::kIgnoreCase};
  std::vector<uint8_t> skipped_;  // per model entry of the set: 1 when a full table left it out
  // Maxima over all sets registered by this object, never reset between them, because the pool's
  // instances are shared by every set.
  uint32_t largestMeshes_ = 0, largestNodes_ = 0, largestMaterials_ = 0;
};

// Each pair is an effect slot and its image slot. The first refusal ends the run, so if 102 is
// refused, 103 is not registered and no pool instances are made.
int EffectRegistration::Run() {
  static constexpr uint32_t kSets[3][2] = {{101, 59}, {102, 60}, {103, 61}};
  for (const auto& set : kSets)
    if (!RegisterSet(set[0], set[1])) return 0;
  return Finish();
}

int EffectRegistration::RunOne(uint32_t effectSlot, uint32_t imageSlot) {
  return RegisterSet(effectSlot, imageSlot) && Finish();
}

int EffectRegistration::Finish() {
  MakeModelInstances();
  // The stream frame begins only here, after LoadModels has built the geometry buffers of every
  // set.
  VX_StreamTable::Get()->BeginFrame();
  VX_StreamTable::Get()->Lock();
  return 1;
}

// Inner pack 0 holds the models, 1 the events and 2 the motion files. What a refused set had
// already put into the global tables stays there; only the two name lookups are cleared.
int EffectRegistration::RegisterSet(uint32_t effectSlot, uint32_t imageSlot) {
  slot = effectSlot;
  const VX_PacArchive pack = BATTLE_SlotPack(effectSlot);
  LoadEvents(BATTLE_InnerPack(pack, 1));
  LoadTextures(BATTLE_SlotPack(imageSlot));
  const VX_PacArchive models = BATTLE_InnerPack(pack, 0);
  // When the motion files are refused, LoadModels does not run and skipped_ is not sized for this
  // set; the test of `ok` in the loop below keeps it from being read then.
  const int ok = LoadMotionFiles(BATTLE_InnerPack(pack, 2)) && LoadModels(models);
  for (uint32_t i = 0; ok && i < models.GetCount(); ++i)
    if (!skipped_[i] && !LinkModel(models.GetName(i))) {
      events_.Clear();
      textures_.Clear();
      return 0;
    }
  events_.Clear();
  textures_.Clear();
  return ok;
}

void EffectRegistration::LoadEvents(const VX_PacArchive& files) {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CScriptFactory* factory = generator ? generator->GetScriptFactory(0) : nullptr;
  for (uint32_t i = 0; factory && i < files.GetCount(); ++i) {
    uint32_t index = 0;
    if (!VX_EventTable::Get().Put(factory, &index)) {
      VX_LogError("3-D effects: the event table is full; %s and the rest are left out\n", files.GetName(i));
      break;
    }
    auto* event = dynamic_cast<KS_CEvent*>(VX_EventTable::Get().Get(index));
    // An event that cannot be loaded keeps its table place but gets no name, so models that ask
    // for it are left unbound instead of the set being refused.
    if (!event || !event->Load(files.GetData(i), files.GetSize(i))) continue;
    uint32_t counts[VX_CModelScript::kTables];
    for (uint32_t t = 0; t < VX_CModelScript::kTables; ++t) counts[t] = uint32_t(std::max(event->GetCount(t), 0));
    event->AllocBindings(counts);
    // Every binding starts as kNone, so a motion file name that LinkEvent cannot resolve still
    // reads as unbound afterwards.
    for (uint32_t t = 0; t < VX_CModelScript::kTables; ++t)
      for (uint32_t k = 0; k < counts[t]; ++k) *event->GetBinding(t, k) = kNone;
    events_.Add(files.GetName(i), index);
  }
}

void EffectRegistration::LoadTextures(const VX_PacArchive& images) {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CTextureListFactory* listFactory = generator ? generator->GetTextureListFactory(kStaticList) : nullptr;
  VX_CTextureFactory* dds = generator ? generator->GetTextureFactory(kDdsTexture) : nullptr;
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  // Each image gets a texture list of its own, and the name leads to the index of that list, not
  // to the texture inside it.
  for (uint32_t i = 0; listFactory && dds && i < images.GetCount(); ++i) {
    uint32_t index = 0, texture = 0;
    if (!lists->Add(listFactory, &index)) {
      VX_LogError("3-D effects: the texture-list table is full; %s and the rest are left out\n", images.GetName(i));
      break;
    }
    VX_CTextureList* list = lists->Get(index);
    list->Reset(1);
    if (!list->AddTexture(images.GetData(i), images.GetSize(i), dds, &texture)) continue;
    VX_CTexture* loaded = list->GetTexture(texture);
    list->Setup(loaded->GetWidth(), loaded->GetHeight(), loaded->GetFormat(), 1);
    list->Upload(texture, 0);
    textures_.Add(images.GetName(i), index);
  }
}

int EffectRegistration::LoadMotionFiles(const VX_PacArchive& files) {
  VX_CMotionFileFactory_MMOT fileFactory;
  VX_CBoneMotionFactory boneFactory;
  VX_CMaterialMotionFactory materialFactory;
  VX_HashTable* names = GAME_GetHandleListManager()->GetEffectNames();
  for (uint32_t i = 0; i < files.GetCount(); ++i) {
    uint32_t f = 0, bones = 0;
    if (!VX_MotionFileTable::Get().Put(&fileFactory, &f)) {
      VX_LogError("3-D effects: the motion-file table is full; %s is left out\n", files.GetName(i));
      continue;
    }
    VX_CMotionFile* file = VX_MotionFileTable::Get().Get(f);
    if (!file->Load(files.GetData(i), files.GetSize(i))) return Fail("a motion file cannot be read: ", files.GetName(i));
    // The budgets cover the whole file, not one bone or track. A 1,600-byte file may claim 100
    // bone keys: if its first bone claims 60, 40 remain, and a second bone claiming 50 refuses the
    // set. Its colour budget would be 50 keys.
    uint64_t boneBudget = files.GetSize(i) / kBoneKeyBytes, colourBudget = files.GetSize(i) / kColourKeyBytes;
    file->AllocBindings(1);
    if (!VX_MotionTable::Get().Put(&boneFactory, &bones)) {
      VX_LogError("3-D effects: the motion table is full; %s is left out\n", files.GetName(i));
      // This leaves the loop before the name is inserted, so events cannot find a file that has no
      // bone motion.
      continue;
    }
    *file->GetBinding(0) = bones;
    auto* motion = static_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(bones));
    motion->AllocNodes(file->GetBoneCount());
    for (uint32_t n = 0; n < file->GetBoneCount(); ++n) {
      const uint32_t keys = file->GetFrameCount(n);
      // Checked before the node is set up, so a count read from the file cannot size a node beyond
      // what the file could hold.
      if (keys > boneBudget) return Fail("a motion file claims more keys than it holds: ", files.GetName(i));
      boneBudget -= keys;
      VX_CMotionOffsetNode* node = motion->GetNode(n);
      node->Setup(keys, VX_CMotionOffsetNode::kMotionFileSource, 0);
      // Each key records where its data lies: key k, motion file f and bone n. A bone without keys
      // skips the loop, so the remainder never divides by zero.
      for (uint32_t k = 0; k < keys; ++k) *node->GetBinding(k % keys) = {k, f, 0, n};
    }
    const uint32_t materials = file->GetColourTrackCount();
    file->AllocNodeMaps(materials);
    for (uint32_t m = 0; m < materials; ++m) {
      // This local hides the member of the same name; Fail still reports the member, the effect
      // pack's slot.
      uint32_t* slot = file->GetNodeMap(kMapMaterialMotion, m);
      uint32_t* binding = file->GetNodeMap(kMapBoundFileMaterial, m);
      *slot = *binding = kNone;
      const uint32_t keys = file->GetColourTrackWord(m);
      // A track without keys keeps kNone in both maps, which is how BindMotionMaterials knows to
      // pass over it.
      if (!keys) continue;
      if (keys > colourBudget) return Fail("a motion file claims more colours than it holds: ", files.GetName(i));
      colourBudget -= keys;
      uint32_t index = 0;
      if (!VX_MotionTable::Get().Put(&materialFactory, &index)) {
        VX_LogError("3-D effects: the motion table is full; a colour track of %s is left out\n", files.GetName(i));
        continue;
      }
      *slot = index;
      auto* colours = static_cast<VX_CMaterialMotion*>(VX_MotionTable::Get().Get(index));
      colours->Alloc(keys);
      // Channel 0 goes into the top byte and channel 3 into the lowest, so channels 1, 0, 0, 1
      // pack to 0xFF0000FF.
      for (uint32_t k = 0; k < keys; ++k)
        *colours->Get(k) = {k, PackChannel(file->GetColour(0, m, k)) << 24 | PackChannel(file->GetColour(1, m, k)) << 16 |
                                   PackChannel(file->GetColour(2, m, k)) << 8 | PackChannel(file->GetColour(3, m, k))};
    }
    names->InsertName(CutName(files.GetName(i)).c_str(), f);
  }
  names->Rehash();
  return 1;
}

int EffectRegistration::LoadModels(const VX_PacArchive& models) {
  skipped_.assign(models.GetCount(), 0);
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_HashTable* names = GAME_GetHandleListManager()->GetModelNames();
  for (uint32_t i = 0; i < models.GetCount(); ++i) {
    const char* name = models.GetName(i);
    const int format = IsModelFileName(name);
    if (format < 0) return Fail("The ModelFormat is different: ", name);
    VX_CModelFactory* factory = generator ? generator->GetModelFactory(uint32_t(format)) : nullptr;
    if (!factory) return Fail("no model of this format can be made: ", name);
    uint32_t index = 0;
    if (!VX_ModelTable::Get().Put(factory, &index)) {
      VX_LogError("3-D effects: the model table is full; %s is left out\n", name);
      // Without this mark RegisterSet would call LinkModel for a name that was not inserted here,
      // and the whole set could be refused over a full table.
      skipped_[i] = 1;
      continue;
    }
    VX_CModel* model = VX_ModelTable::Get().Get(index);
    if (!model->Load(models.GetData(i), models.GetSize(i))) return Fail("a model cannot be read: ", name);
    names->InsertName(CutName(name).c_str(), index);
    largestMeshes_ = std::max(largestMeshes_, model->GetMeshCount());
    largestNodes_ = std::max(largestNodes_, model->GetSkeletonCount());
    largestMaterials_ = std::max(largestMaterials_, model->GetMaterialCount());
    // Geometry that does not fit is only logged; the model stays registered and is linked like the
    // others.
    if (!VX_BuildModelBuffers(index)) VX_LogError("3-D effects: the geometry of %s does not fit the render streams\n", name);
  }
  names->Rehash();
  return 1;
}

int EffectRegistration::LinkModel(const char* entryName) {
  const VX_String32 name = CutName(entryName);
  const int64_t index = GAME_GetHandleListManager()->GetModelNames()->FindValue(name.c_str());
  VX_CModel* model = index < 0 ? nullptr : VX_ModelTable::Get().Get(uint32_t(index));
  if (!model) return Fail("Not Find Object Model Err - ", name.c_str());
  // Event slots left unbound by the set's events are not read.
  for (uint32_t k = 0; uint32_t* slot = model->GetItemBinding(k); ++k)
    if (!events_.Find(model->GetItemName(k), slot)) *slot = kNone;
  // Bones of all named nodes share one lookup, whose value is the bone's index within its own
  // node. It is built once per model and serves every event linked below.
  VX_NameHash bones(VX_NameHash::kIgnoreCase);
  for (uint32_t node = 0; node < model->GetSkeletonCount(); ++node) {
    if ((model->GetNodeWord(kNodeTypeWord, node, 0) & kNodeTypeMask) != kNamedBones) continue;
    for (uint32_t b = 0; b < model->GetNodeCount(node); ++b) bones.Add(model->GetNodeName(node, b), b);
  }
  for (uint32_t k = 0; uint32_t* slot = model->GetTextureBinding(k); ++k) textures_.Find(model->GetTextureName(k), slot);
  // A second pass over the event slots, possible only now that the first has filled them and the
  // bone names are gathered. A null slot pointer ends the list; kNone is just a gap in it.
  for (uint32_t m = 0; const uint32_t* slot = model->GetItemBinding(m); ++m) {
    if (*slot == kNone) continue;
    auto* event = dynamic_cast<KS_CEvent*>(VX_EventTable::Get().Get(*slot));
    if (event && !LinkEvent(*model, *event, bones)) return 0;
  }
  return 1;
}

// Bindings are stored in the event itself, so for an event used by several models the bones of the
// model linked last remain. An unknown motion file is tolerated, an unknown bone refuses the set.
int EffectRegistration::LinkEvent(VX_CModel& model, KS_CEvent& event, VX_NameHash& bones) {
  auto count = [&](uint32_t table) { return uint32_t(std::max(event.GetCount(table), 0)); };
  for (uint32_t s = 0; s < count(kEventTextures); ++s)
    textures_.Find(KS_EventRecordName(&event, kEventTextures, s), event.GetBinding(kEventTextures, s));
  const VX_HashTable* motionNames = GAME_GetHandleListManager()->GetEffectNames();
  for (uint32_t q = 0; q < count(kEventMotionFiles); ++q) {
    // These names outlast a set, so an event may also use a motion file registered by an earlier
    // one.
    const int64_t f = motionNames->FindValue(CutName(KS_EventRecordName(&event, kEventMotionFiles, q)).c_str());
    if (f < 0) continue;
    *event.GetBinding(kEventMotionFiles, q) = uint32_t(f);
    VX_CMotionFile* file = VX_MotionFileTable::Get().Get(uint32_t(f));
    if (file && !BindMotionMaterials(model, *file)) return 0;
  }
  for (uint32_t s = 0; s < count(kEventParticles); ++s)
    *event.GetBinding(kEventParticles, s) = GetParticleIndexByName(KS_EventRecordName(&event, kEventParticles, s));
  for (uint32_t s = 0; s < count(kEventBones); ++s) {
    const char* name = KS_EventRecordName(&event, kEventBones, s);
    if (!bones.Find(name, event.GetBinding(kEventBones, s))) return Fail("Not Find Object Model Link Bone Err - ", name);
  }
  return 1;
}

// Each keyed material of each link is bound to the model material of the mesh of the
// link's name (the last such mesh).
int EffectRegistration::BindMotionMaterials(VX_CModel& model, VX_CMotionFile& file) {
  for (uint32_t r = 0; r < file.GetTrackCount(); ++r) {
    const char* meshName = file.GetTrackName(r);
    for (uint32_t t = 0; t < file.GetTrackWord0(r); ++t) {
      // The entry is a colour track number. If entry 1 of track "body" is 3, the file's material
      // map 3 receives part word 1 of the mesh "body".
      const uint32_t w = file.GetTrackEntry(r, t);
      uint32_t* binding = file.GetNodeMap(kMapBoundFileMaterial, w);
      const uint32_t* motion = file.GetNodeMap(kMapMaterialMotion, w);
      if (!binding || !motion || *motion == kNone) continue;
      bool found = false;
      for (uint32_t u = 0; u < model.GetMeshCount(); ++u) {
        const char* name = model.GetMeshName(u);
        if (!name || !meshName || VX_StrICmp(name, meshName) != 0) continue;
        *binding = model.GetPartWord(u, t);
        found = true;
      }
      // Only a track that has colour keys gets this far, so a missing mesh refuses the set only
      // when there is an animation to bind.
      if (!found) return Fail("Not Find Object Model Link Ex Motion Mesh Name Err - ", meshName);
    }
  }
  return 1;
}

// Gives every pool slot an instance that can take any model registered by this object. With one
// model of 3 meshes and 10 nodes and another of 8 and 2, each instance gets 8 meshes and 10 nodes.
// If the object table fills up, the remaining pool slots are left as they were.
void EffectRegistration::MakeModelInstances() {
  GAME_CHandlePool* pool = GAME_GetHandleListManager()->GetPool();
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CScriptInstanceFactory* events = generator ? generator->GetScriptInstanceFactory(0) : nullptr;
  KS_CModelObjInstanceFactory factory;
  for (uint32_t p = 0; p < pool->Capacity(); ++p) {
    uint32_t index = 0;
    if (!VX_ModelObjTable::Get().Put(&factory, &index)) {
      VX_LogError("3-D effects: the model-object table is full at pool slot %u\n", p);
      return;
    }
    pool->Set(p, &index);
    VX_CModelInstance* instance = VX_ModelObjTable::Get().Get(index);
    instance->AllocMeshInsts(largestMeshes_);
    instance->AllocNodeInsts(largestNodes_);
    instance->AllocMaterialInsts(largestMaterials_);
    for (uint32_t m = 0; VX_CMeshInst* mesh = instance->GetMeshInst(m); ++m) mesh->state |= 1;
    for (uint32_t n = 0; VX_CNodeInst* node = instance->GetNodeInst(n); ++n) {
      if (events) node->CreateScriptInstance(events);
      node->second = -1;
    }
  }
}

}  // namespace

// `failedSlot` may be null and is written only on failure, with the effect slot of the refused
// set.
int BATTLE_RegisterEffectFiles(uint32_t* failedSlot) {
  EffectRegistration registration;
  const int registered = registration.Run();
  if (!registered && failedSlot) *failedSlot = registration.slot;
  return registered;
}

// Starts with fresh maxima and sets the whole pool again, so the new instances are sized for this
// set's models alone.
int BATTLE_RegisterEffectSet(uint32_t effectSlot, uint32_t imageSlot) {
  EffectRegistration registration;
  return registration.RunOne(effectSlot, imageSlot);
}
