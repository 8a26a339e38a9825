// Stage model loading: the packs of one stage become the stage record, the model and its
// instance, node event scripts, node and material motions, textures, the introduction's
// camera motion and the ambient bank, wired together by name. Every count that sizes an
// allocation is checked against the file it comes from.
#include <algorithm>
#include <vector>

#include "Scene/Battle/battle_camera.h"
#include "engine/asset/event.h"
#include "engine/asset/event_instance.h"
#include "engine/asset/model_tables.h"
#include "engine/core/class_generator.h"
#include "engine/core/det_math.h"
#include "engine/core/fatal_error.h"
#include "engine/core/mem_string.h"
#include "engine/core/name_hash.h"
#include "engine/core/pac_archive.h"
#include "engine/core/refusal_log.h"
#include "engine/render/model_drawing.h"
#include "engine/render/stream_table.h"
#include "game/framework/shared_services.h"
#include "game/framework/sound_banks.h"
#include "game/stage/bg_base.h"
#include "game/stage/bg_services.h"
#include "game/stage/mesh_marks.h"
#include "game/stage/stage_events.h"
#include "game/stage/stage_images.h"

namespace {

// Marks a binding or handle that names nothing. Table entry 0 is a real entry, so zero cannot
// serve for this.
constexpr uint32_t kNone = BG_CBase::kNoHandle;
constexpr uint32_t kAmbientBankEntry = 9;
// Model node words (GetNodeWord ids) and mesh values (GetVertexFloat ids).
constexpr uint32_t kNodeFlags = 0x12, kNodeEventSlot = 0x13, kBoneKeyCount = 0x14;
constexpr uint32_t kCornerY = 0x13, kCornerZ = 0x14, kMeshNode = 0x21;
// The top four bits are compared as one value, not tested as a flag: 0x30000000 contains the bit
// but does not match.
constexpr uint32_t kNamedBones = 0x10000000, kNamedBonesMask = 0xF0000000;
constexpr uint32_t kNoNodeMotion = 0x10, kAlwaysMarked = 0x100;
// Colour keys are 32-byte records of their file and bones 304-byte node records of the
// model: what a file's materials or skeletons claim together must fit the file. Camera
// motions bake one key per frame: at most ten minutes' worth per file.
constexpr uint32_t kColourRecordSize = 32;
constexpr uint32_t kNodeRecordSize = 304;
constexpr uint32_t kMostCameraKeys = 36000;

// A key colour packed with channel 0 in the top byte.
uint32_t PackColour(float c0, float c1, float c2, float c3) {
  // Clamping keeps a channel inside its byte: 2.0 gives 510 and becomes 255, where the raw value
  // would spill into the neighbouring channel. Negative values become 0.
  auto byte = [](float v) { return uint32_t(std::clamp(VX_FloatToInt(double(v) * 255.0), 0, 255)); };
  return byte(c0) << 24 | byte(c1) << 16 | byte(c2) << 8 | byte(c3);
}

}  // namespace

// The state of one LoadModel call.
class BG_CModelLoader {
 public:
  // A null pack is replaced by an empty one, so the steps need not test the pointers.
  BG_CModelLoader(BG_CBase* stage, const VX_PacArchive* modelPack, const VX_PacArchive* texturePack)
      : stage_(stage), pack_(modelPack ? *modelPack : VX_PacArchive()), images_(texturePack ? *texturePack : VX_PacArchive()) {}

  int Run();

 private:
  // A missing entry is an empty pack (its step is skipped without a word).
  VX_PacArchive SubPack(uint32_t entry) const {
    return pack_.GetData(entry) ? VX_PacArchive(pack_.GetData(entry), pack_.GetSize(entry)) : VX_PacArchive();
  }
  bool MakeModel();
  void LoadEvents();
  void BindBoneNames();
  void LoadTextures();
  void MakeNodeMotions();
  void MakeMaterialMotions();
  // Motion file i of a pack in the motion-file table, with a bone motion of one track per
  // bone (bound as the file's binding 0) when it loads and the motion table has room.
  struct MotionFile {
    // Separates the two kinds of failure for the callers: a full table ends their loop, while a
    // file that does not load is skipped and the next one is tried.
    bool tableFull = false;
    uint32_t handle = 0;
    VX_CMotionFile* file = nullptr;  // null when it does not load
    // Can be null while the file is usable, so it needs its own test.
    VX_CBoneMotion* bones = nullptr;
  };
  MotionFile AddMotionFile(const VX_PacArchive& pack, uint32_t i);
  void LoadMotionFiles();
  void LoadCameraMotions();
  void ResolveParticles();
  void MarkMeshes();
  // Every binding of every loaded event in a table, by the hash.
  void ResolveEventNames(uint32_t table);
  // A material motion of `keys` colours from a colour source, taken from the file's
  // budget of colour records; kNone when they do not fit it or the motion table is full.
  template <typename Colour>
  uint32_t MakeMaterialMotion(uint32_t keys, uint64_t* budget, Colour colour);

  BG_CBase* stage_;
  VX_PacArchive pack_;
  VX_PacArchive images_;
  // The model and the instance belong to their tables. The loader borrows the pointers for the
  // length of the call and deletes neither.
  VX_CModel* model_ = nullptr;
  // Size in bytes of the model file, from which the bone and colour budgets are worked out.
  size_t modelSize_ = 0;
  VX_CModelInstance* instance_ = nullptr;
  // Holds just the events that loaded. LoadEvents fills it and the later steps resolve names
  // through it, so that step has to come first.
  std::vector<KS_CEvent*> events_;
  // Shared by the steps one after another: each adds its names, resolves them and clears the
  // table. The stored values are plain numbers, so a name left over from an earlier step could
  // bind, say, an event handle where a texture is expected.
  VX_NameHash hash_;
};

// The loader lives for this call alone; what it makes stays in the stage object and the global
// tables.
int BG_CBase::LoadModel(const VX_PacArchive* modelPack, const VX_PacArchive* texturePack) {
  BG_CModelLoader loader(this, modelPack, texturePack);
  return loader.Run();
}

// The result depends on the model alone: missing events, textures or motions still give 1. The
// stream table's frame is ended first and begun and locked again at the end, on failure too, so an
// early return added in between would leave it closed.
int BG_CModelLoader::Run() {
  VX_StreamTable::Get()->EndFrame();
  // The ambient bank, entry 3 of the pack, is loaded for variant 0 only. This happens before the
  // model is tried, so it does not depend on the model loading.
  if (stage_->variant == 0) {
    VX_PacArchive sounds = SubPack(3);
    if (sounds.GetCount()) CreateSoundList(kAmbientBankEntry, &sounds, 1, 0);
  }
  stage_->record = std::make_unique<KS_StageParams>();
  static const char* const kDefaultDust[KS_FloorZone::kEvents] = {
      "ef_smokej", "ef_smokehj", "ef_smokeds", "ef_smoked", "ef_dashbrake", "ef_smokes", "ef_smokedwn",
      "ef_smokedwn", nullptr, "ef_smokej", nullptr, nullptr, nullptr, nullptr};
  // Fills the first particle of each pair in zone 0, so event 5 writes entry 10. Indices are
  // capped at kNoParticle before being narrowed to 16 bits; a larger one would otherwise wrap to
  // some real particle, while the cap is skipped when the event is spawned.
  for (uint32_t e = 0; e < KS_FloorZone::kEvents; ++e)
    if (kDefaultDust[e])
      stage_->record->zones[0].particleIds[2 * e] =
          uint16_t(std::min<uint32_t>(BG_GetEffects()->GetParticleIndex(kDefaultDust[e]), KS_FloorZone::kNoParticle));
  // Reset here so that a stage without camera motions does not keep a handle from before.
  stage_->cameraMotionHandle = kNone;

  const bool loaded = MakeModel();
  if (loaded) {
    // Events come first because the steps after them fill the events' bindings by name. The
    // stage's own hook runs last, when bindings, motions and mesh marks are in place.
    LoadEvents();
    BindBoneNames();
    LoadTextures();
    MakeNodeMotions();
    MakeMaterialMotions();
    LoadMotionFiles();
    LoadCameraMotions();
    ResolveParticles();
    MarkMeshes();
    // Failing here is logged but does not change the result of the load.
    if (!VX_BuildModelBuffers(stage_->modelHandle)) VX_LogError("Stage: the model's geometry does not fit the render streams\n");
    stage_->OnModelLoaded();
  }
  VX_StreamTable::Get()->BeginFrame();
  VX_StreamTable::Get()->Lock();
  // Set after the hook, so a frame count written in OnModelLoaded would not last.
  stage_->frameCount = 0;
  return loaded ? 1 : 0;
}

// Both handles start as kNone, so a load that stops early leaves kNone for whatever was not yet
// put in a table. The instance is created before the model and gets its arrays once the model's
// counts are known.
bool BG_CModelLoader::MakeModel() {
  stage_->modelInstanceHandle = kNone;
  stage_->modelHandle = kNone;
  VX_CModelInstanceFactory instances;
  if (!VX_ModelObjTable::Get().Put(&instances, &stage_->modelInstanceHandle)) {
    stage_->modelInstanceHandle = kNone;
    VX_LogError("Stage: the model-instance table is full\n");
    return false;
  }
  instance_ = VX_ModelObjTable::Get().Get(stage_->modelInstanceHandle);

  const char* name = pack_.GetName(0);
  // The kind comes from the name of entry 0, not from its bytes, and selects the factory. A
  // negative kind means the name is not recognised and must not reach the cast below.
  const int kind = IsModelFileName(name);
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CModelFactory* factory = generator && kind >= 0 ? generator->GetModelFactory(uint32_t(kind)) : nullptr;
  // Tested before the kind so that a pack without a model gets its own message instead of one
  // about the format.
  if (!pack_.GetData(0)) {
    VX_LogDataRefusal(pack_.GetEntries(), "the stage's model pack has no model (entry 0)");
    return false;
  }
  if (kind < 0 || !factory) {
    VX_LogDataRefusal(pack_.GetEntries(), "\"%s\" is not a model kind the game reads (The ModelFormat is different)",
                      name ? name : "");
    return false;
  }
  if (!VX_ModelTable::Get().Put(factory, &stage_->modelHandle)) {
    stage_->modelHandle = kNone;
    VX_LogError("Stage: the model table is full\n");
    return false;
  }
  model_ = VX_ModelTable::Get().Get(stage_->modelHandle);
  modelSize_ = pack_.GetSize(0);
  if (!model_->Load(pack_.GetData(0), modelSize_)) {
    VX_LogDataRefusal(pack_.GetEntries(), "the stage's model \"%s\" cannot be read", name);
    return false;
  }
  // The instance arrays are sized by the model's counts, so this has to follow a successful Load.
  instance_->SetModel(model_);
  instance_->AllocMeshInsts(model_->GetMeshCount());
  instance_->AllocNodeInsts(model_->GetSkeletonCount());
  instance_->AllocMaterialInsts(model_->GetMaterialCount());
  // Unbound slots name nothing rather than entry 0 of their tables.
  for (uint32_t i = 0; uint32_t* slot = model_->GetItemBinding(i); ++i) *slot = kNone;
  for (uint32_t i = 0; uint32_t* slot = model_->GetTextureBinding(i); ++i) *slot = kNone;
  return true;
}

void BG_CModelLoader::ResolveEventNames(uint32_t table) {
  // Counts are signed, and a negative one read as unsigned would loop billions of times, hence the
  // floor of 0. Find receives the address of the binding, so a match is written in place.
  for (KS_CEvent* event : events_)
    for (uint32_t i = 0; i < uint32_t(std::max(event->GetCount(table), 0)); ++i)
      hash_.Find(KS_EventRecordName(event, table, i), event->GetBinding(table, i));
}

// Works in three passes: load the scripts and record their names, resolve the model's items
// against those names, then give the nodes their running scripts. The third pass reads bindings
// the second one wrote.
void BG_CModelLoader::LoadEvents() {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CScriptFactory* factory = generator ? generator->GetScriptFactory(0) : nullptr;
  VX_CScriptInstanceFactory* instances = generator ? generator->GetScriptInstanceFactory(0) : nullptr;
  const VX_PacArchive files = SubPack(1);
  for (uint32_t i = 0; factory && i < files.GetCount(); ++i) {
    uint32_t handle = 0;
    // A full table ends the loop, as later files would fail the same way. The events loaded so far
    // are still used.
    if (!VX_EventTable::Get().Put(factory, &handle)) break;
    auto* event = dynamic_cast<KS_CEvent*>(VX_EventTable::Get().Get(handle));
    // An event that does not load is skipped before its name is recorded, so nothing can be bound
    // to it.
    if (!event || !event->Load(files.GetData(i), files.GetSize(i))) continue;
    uint32_t counts[VX_CModelScript::kTables];
    for (uint32_t t = 0; t < VX_CModelScript::kTables; ++t) counts[t] = uint32_t(std::max(event->GetCount(t), 0));
    event->AllocBindings(counts);
    // Later steps write just the names they can match, so the bindings must start out as naming
    // nothing.
    for (uint32_t t = 0; t < VX_CModelScript::kTables; ++t)
      for (uint32_t k = 0; k < counts[t]; ++k) *event->GetBinding(t, k) = kNone;
    events_.push_back(event);
    hash_.Add(files.GetName(i), handle);
  }
  for (uint32_t r = 0; uint32_t* slot = model_->GetItemBinding(r); ++r) hash_.Find(model_->GetItemName(r), slot);
  for (uint32_t s = 0; VX_CNodeInst* node = instance_->GetNodeInst(s); ++s) {
    const uint32_t slot = model_->GetNodeWord(kNodeEventSlot, s, 0);
    // The node's word is an index into the model's items, and that item's binding is the event
    // handle. The script instance is created before the event is looked up, so a node whose event
    // is missing keeps an instance with no event set.
    if (slot == kNone || !instances || !node->CreateScriptInstance(instances)) continue;
    auto* runner = dynamic_cast<KS_CEventInstance*>(node->script.get());
    const uint32_t* bound = model_->GetItemBinding(slot);
    // The binding is checked for kNone before it is used as a handle, and the cast gives null when
    // the table entry is of another type.
    auto* event = bound && *bound != kNone ? dynamic_cast<KS_CEvent*>(VX_EventTable::Get().Get(*bound)) : nullptr;
    if (!runner || !event || !event->IsLoaded()) continue;
    runner->SetEvent(event);
    stage_->StartNodeEvent(runner);
  }
  hash_.Clear();
}

void BG_CModelLoader::BindBoneNames() {
  for (uint32_t s = 0; s < model_->GetSkeletonCount(); ++s) {
    if ((model_->GetNodeWord(kNodeFlags, s, 0) & kNamedBonesMask) != kNamedBones) continue;
    // The stored value is the bone's index within its own skeleton, so an event's bone binding
    // does not say which skeleton it came from.
    for (uint32_t b = 0; b < model_->GetNodeCount(s); ++b) hash_.Add(model_->GetNodeName(s, b), b);
  }
  ResolveEventNames(kEventBones);
  hash_.Clear();
}

void BG_CModelLoader::LoadTextures() {
  for (uint32_t i = 0; i < images_.GetCount(); ++i) {
    uint32_t list = 0;
    // Images that cannot be loaded are left out, so the textures and event entries of that name
    // find no match.
    if (KS_LoadStageImage(images_.GetData(i), images_.GetSize(i), &list)) hash_.Add(images_.GetName(i), list);
  }
  for (uint32_t t = 0; uint32_t* slot = model_->GetTextureBinding(t); ++t) hash_.Find(model_->GetTextureName(t), slot);
  ResolveEventNames(kEventTextures);
  hash_.Clear();
}

// Gives each animated skeleton one motion whose tracks refer back to the model's own bones. Nodes
// skipped for their flags or for want of keys keep -1, which stands for no motion.
void BG_CModelLoader::MakeNodeMotions() {
  VX_CBoneMotionFactory factory;
  // The budget is shared by all skeletons. A model of 30400 bytes allows 100 bones: after
  // skeletons of 60 and 30, one of 11 no longer fits and the loop ends.
  uint64_t budget = modelSize_ / kNodeRecordSize;
  for (uint32_t s = 0; VX_CNodeInst* node = instance_->GetNodeInst(s); ++s) {
    node->first = node->second = -1;
    uint32_t handle = 0;
    const uint32_t bones = model_->GetNodeCount(s);
    // The key count of bone 0 decides for the whole skeleton.
    if ((model_->GetNodeWord(kNodeFlags, s, 0) & kNoNodeMotion) || !model_->GetNodeWord(kBoneKeyCount, s, 0)) continue;
    if (bones > budget) {
      VX_LogError("Stage: the model's skeletons claim more bones than it has\n");
      break;
    }
    budget -= bones;
    if (!VX_MotionTable::Get().Put(&factory, &handle)) continue;
    auto* motion = static_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(handle));
    motion->AllocNodes(bones);
    for (uint32_t b = 0; b < bones; ++b) {
      VX_CMotionOffsetNode* track = motion->GetNode(b);
      // A bone without keys still gets one, so no track is empty. The binding names the model, the
      // skeleton and the bone as the source.
      track->Setup(std::max(model_->GetNodeWord(kBoneKeyCount, s, b), 1u), VX_CMotionOffsetNode::kModelSource, 1);
      *track->GetBinding(0) = {0, stage_->modelHandle, s, b};
    }
    node->first = node->second = int32_t(handle);
  }
}

template <typename Colour>
uint32_t BG_CModelLoader::MakeMaterialMotion(uint32_t keys, uint64_t* budget, Colour colour) {
  if (!keys) return kNone;
  uint32_t handle = 0;
  VX_CMaterialMotionFactory factory;
  // Checked before allocating, since the count comes from the file. A refused motion takes nothing
  // from the budget: with 100 records, a motion of 60 fits, one of 50 is refused, and a later one
  // of 40 still fits.
  if (keys > *budget) {
    VX_LogError("Stage: %u colour keys do not fit their file\n", keys);
    return kNone;
  }
  *budget -= keys;
  if (!VX_MotionTable::Get().Put(&factory, &handle)) return kNone;
  auto* motion = static_cast<VX_CMaterialMotion*>(VX_MotionTable::Get().Get(handle));
  motion->Alloc(keys);
  // The renderer reads the second word as the key's colour.
  for (uint32_t k = 0; k < keys; ++k) *motion->Get(k) = {k, colour(k)};
  return handle;
}

void BG_CModelLoader::MakeMaterialMotions() {
  // One budget for all materials, so together they cannot claim more colour records than the model
  // file could hold.
  uint64_t budget = modelSize_ / kColourRecordSize;
  for (uint32_t m = 0; VX_CMaterialInst* material = instance_->GetMaterialInst(m); ++m) {
    // Both channel sets count alike in this model format.
    const uint32_t keys = model_->GetMaterialWord16(m);
    const uint32_t handle = MakeMaterialMotion(keys, &budget, [&](uint32_t k) {
      return PackColour(model_->GetMaterialColour(0, m, k), model_->GetMaterialColour(1, m, k),
                        model_->GetMaterialColour(2, m, k), model_->GetMaterialColour(3, m, k));
    });
    // The material instance marks a missing motion with -1, so kNone is translated here.
    material->first = material->second = handle == kNone ? -1 : int32_t(handle);
  }
}

// The part shared by ordinary and camera motion files. It allocates one track per bone but does
// not set the tracks up, because one caller ties them to the file and the other bakes keys into
// them.
BG_CModelLoader::MotionFile BG_CModelLoader::AddMotionFile(const VX_PacArchive& pack, uint32_t i) {
  VX_CMotionFileFactory_MMOT files;
  VX_CBoneMotionFactory bones;
  MotionFile m;
  uint32_t motionHandle = 0;
  if (!VX_MotionFileTable::Get().Put(&files, &m.handle)) {
    m.tableFull = true;
    return m;
  }
  VX_CMotionFile* file = VX_MotionFileTable::Get().Get(m.handle);
  if (!file->Load(pack.GetData(i), pack.GetSize(i))) return m;
  m.file = file;
  // Set to kNone first, so that a file whose bone motion finds no room in the table is left naming
  // no motion.
  file->AllocBindings(1);
  *file->GetBinding(0) = kNone;
  if (!VX_MotionTable::Get().Put(&bones, &motionHandle)) return m;
  m.bones = static_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(motionHandle));
  m.bones->AllocNodes(file->GetBoneCount());
  *file->GetBinding(0) = motionHandle;
  return m;
}

// For each file this sets up bone tracks, makes a motion per colour track and maps those onto the
// model's materials through mesh names. Events are then bound to the files by name.
void BG_CModelLoader::LoadMotionFiles() {
  const VX_PacArchive pack = SubPack(2);
  for (uint32_t i = 0; i < pack.GetCount(); ++i) {
    const MotionFile m = AddMotionFile(pack, i);
    if (m.tableFull) break;
    VX_CMotionFile* file = m.file;
    if (!file) continue;
    // Without a bone motion just this loop is skipped; the colour tracks are still processed.
    for (uint32_t b = 0; m.bones && b < file->GetBoneCount(); ++b) {
      m.bones->GetNode(b)->Setup(std::max(file->GetFrameCount(b), 1u), VX_CMotionOffsetNode::kMotionFileSource, 1);
      *m.bones->GetNode(b)->GetBinding(0) = {0, m.handle, 0, b};
    }
    const uint32_t fileMaterials = file->GetColourTrackCount(), modelMaterials = model_->GetMaterialCount();
    // One map is indexed by the file's materials and the other by the model's, so the larger count
    // serves both: 3 and 5 materials give 5 entries.
    file->AllocNodeMaps(std::max(fileMaterials, modelMaterials));
    for (uint32_t k = 0; uint32_t* word = file->GetNodeMap(kMapMaterialMotion, k); ++k) *word = kNone;
    for (uint32_t k = 0; uint32_t* word = file->GetNodeMap(kMapBoundFileMaterial, k); ++k) *word = kNone;
    // Starts afresh for each file, from that file's own size.
    uint64_t budget = pack.GetSize(i) / kColourRecordSize;
    for (uint32_t c = 0; c < fileMaterials; ++c)
      *file->GetNodeMap(kMapMaterialMotion, c) =
          MakeMaterialMotion(file->GetColourTrackWord(c), &budget, [&](uint32_t k) {
            return PackColour(file->GetColour(0, c, k), file->GetColour(1, c, k), file->GetColour(2, c, k),
                              file->GetColour(3, c, k));
          });
    // Mesh tracks drive the materials of the model meshes of their name, slot by slot.
    for (uint32_t j = 0; j < file->GetTrackCount(); ++j) {
      const char* track = file->GetTrackName(j);
      // The search goes on after a match, so meshes that share a name are all driven by the track.
      // Case is ignored in the comparison.
      for (uint32_t mesh = 0; track && mesh < model_->GetMeshCount(); ++mesh) {
        const char* meshName = model_->GetMeshName(mesh);
        if (!meshName || VX_StrICmp(meshName, track) != 0) continue;
        // The smallest count wins because the slot indexes data of both the file and the model:
        // counts of 4, 3 and 8 give 3 slots.
        const uint32_t slots = std::min({file->GetTrackWord0(j), model_->GetMeshWord(mesh), model_->GetPartCount()});
        for (uint32_t a = 0; a < slots; ++a) {
          const uint32_t fileMaterial = file->GetTrackEntry(j, a);
          const uint32_t* motion = file->GetNodeMap(kMapMaterialMotion, fileMaterial);
          const uint32_t modelMaterial = model_->GetPartWord(mesh, a);
          // Both material numbers are read from file data, so they are checked against their
          // counts before the map is written. When several slots lead to the same model material,
          // the last one stays.
          if (fileMaterial < fileMaterials && motion && *motion != kNone && modelMaterial < modelMaterials)
            *file->GetNodeMap(kMapBoundFileMaterial, modelMaterial) = fileMaterial;
        }
      }
    }
    hash_.Add(pack.GetName(i), m.handle);
  }
  ResolveEventNames(kEventMotionFiles);
  hash_.Clear();
}

// Bakes the camera's path into keys, one matrix per frame, instead of tying the tracks to the file
// as LoadMotionFiles does.
void BG_CModelLoader::LoadCameraMotions() {
  const VX_PacArchive pack = SubPack(4);
  for (uint32_t i = 0; i < pack.GetCount(); ++i) {
    const MotionFile m = AddMotionFile(pack, i);
    if (m.tableFull) break;
    // Overwritten on each pass, so with several files the stage keeps the last one that got a
    // table entry.
    stage_->cameraMotionHandle = m.handle;
    VX_CMotionFile* file = m.file;
    if (!file || !m.bones) continue;
    uint32_t budget = kMostCameraKeys;
    for (uint32_t b = 0; b < file->GetBoneCount(); ++b) {
      const uint32_t frames = file->GetFrameCount(b);
      VX_CMotionOffsetNode* track = m.bones->GetNode(b);
      // The budget is shared by the bones of one file: with two bones of 20000 frames the first is
      // baked and the second, with 16000 left, ends the loop for that file.
      if (frames > budget) {
        VX_LogError("Stage: a camera motion of more than %u frames\n", kMostCameraKeys);
        break;
      }
      budget -= frames;
      track->Setup(frames, VX_CMotionOffsetNode::kBaked, 0);
      for (uint32_t f = 0; f < frames; ++f) {
        VX_MotionKey* key = track->GetKey(f);
        key->word = f;
        // A frame that cannot be evaluated repeats the one before it, and the first falls back to
        // identity, so each key holds a usable matrix and the camera holds still instead of
        // jumping.
        if (!file->Evaluate(0, b, f, &key->matrix)) key->matrix = f ? track->GetKey(f - 1)->matrix : VX_Matrix::Identity();
      }
      // The static matrix is the same at every frame: the base is the last frame's.
      VX_Matrix offset;
      // The test of frames has to come first: with 0 frames, frames - 1 would wrap to 4294967295.
      track->base = frames && file->Evaluate(1, b, frames - 1, &offset) ? offset : VX_Matrix::Identity();
    }
  }
}

// Particles are looked up in the effect service and not in the name table, since they do not come
// from the stage's packs. The index is stored uncapped, unlike the 16-bit ids in the floor zones.
void BG_CModelLoader::ResolveParticles() {
  for (KS_CEvent* event : events_)
    for (uint32_t i = 0; i < uint32_t(std::max(event->GetCount(kEventParticles), 0)); ++i)
      *event->GetBinding(kEventParticles, i) =
          BG_GetEffects()->GetParticleIndex(KS_EventRecordName(event, kEventParticles, i));
}

void BG_CModelLoader::MarkMeshes() {
  // Read once during loading, so the limits below follow the zoom of that moment and not later
  // changes.
  const float zoom = BATTLE_CCamera::GetInstance()->zoom;
  const bool markAll = stage_->variant != 0 && stage_->GetCullSwitch() == 0;
  VX_Vector3 shade;
  stage_->GetShadeVector(&shade);
  for (uint32_t m = 0; VX_CMeshInst* mesh = instance_->GetMeshInst(m); ++m) {
    // The mesh's node number is stored among its float values and has to be converted before it
    // can index the nodes.
    const uint32_t node = uint32_t(VX_FloatToInt(model_->GetVertexFloat(kMeshNode, m, 0)));
    // One condition is enough to mark a mesh. The limits grow with the zoom: at 2.0 the height
    // limit is 6144 instead of 3072.
    const bool marked = markAll || (model_->GetNodeWord(kNodeFlags, node, 0) & kAlwaysMarked) ||
                        model_->GetVertexFloat(kCornerY, m, 6) > 3072.0f * zoom ||
                        KS_IsBeyondShadowDepth(model_->GetVertexFloat(kCornerZ, m, 0), model_->GetVertexFloat(kCornerZ, m, 6),
                                               shade, 2048.0f * zoom, 3072.0f * zoom);
    // Sets the lowest bit and leaves the others as they were; a mesh that does not qualify is not
    // cleared.
    if (marked) mesh->state |= 1;
  }
}
