#include "engine/asset/pooled_model.h"

#include "engine/asset/event.h"
#include "engine/asset/model_tables.h"
#include "engine/core/handle_pool.h"
#include "engine/core/mem_string.h"
#include "engine/core/name_buffer.h"

namespace {

// The skeleton word naming the model's event slot.
constexpr uint32_t kSkeletonEventSlot = 19;
// A node instance's frame word before the first pose after attaching.
constexpr uint32_t kNotPosed = 0xFFFFFFFF;

// The value stored under the name cut at its first ".", or -1.
int64_t FindLoaded(VX_HashTable* names, const char* name) {
  VX_String32 cut;
  cut.Assign(name);
  VX_CutExtension(cut.text);
  return names->FindValue(cut.c_str());
}

// The bone motion a loaded motion file was made with (its binding 0), -1 when none.
int32_t BoneMotionOf(uint32_t motionFile) {
  VX_CMotionFile* file = VX_MotionFileTable::Get().Get(motionFile);
  const uint32_t* binding = file ? file->GetBinding(0) : nullptr;
  const bool bone = binding && dynamic_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(*binding));
  return bone ? int32_t(*binding) : -1;
}

// The event file bound to a skeleton's event slot, null when it names none.
const KS_CEvent* EventOf(VX_CModel* model, uint32_t skeleton) {
  if (skeleton >= model->GetSkeletonCount()) return nullptr;
  const uint32_t* bound = model->GetItemBinding(model->GetNodeWord(kSkeletonEventSlot, skeleton, 0));
  const auto* event = bound ? dynamic_cast<const KS_CEvent*>(VX_EventTable::Get().Get(*bound)) : nullptr;
  return event && event->IsLoaded() ? event : nullptr;
}

void Bind(VX_CModelInstance* instance, VX_CModel* model, int32_t boneMotion) {
  for (uint32_t s = 0; VX_CNodeInst* node = instance->GetNodeInst(s); ++s) {
    if (auto* events = dynamic_cast<KS_CEventInstance*>(node->script.get())) {
      events->SetEvent(EventOf(model, s));
      events->Reset();
    }
    node->first = node->second = boneMotion;
    node->word = kNotPosed;
  }
}

}  // namespace

int VX_SetUpPooledModel(const char* modelName, const char* motionName, VX_PooledModel* out) {
  GAME_HandleListManager* handles = GAME_GetHandleListManager();
  GAME_CHandlePool* pool = handles->GetPool();
  const int32_t slot = pool->Alloc();
  if (slot < 0) return 0;
  const uint32_t* instanceIndex = pool->Get(uint32_t(slot));
  VX_CModelInstance* instance = instanceIndex ? VX_ModelObjTable::Get().Get(*instanceIndex) : nullptr;
  const int64_t model = FindLoaded(handles->GetModelNames(), modelName);
  VX_CModel* loaded = model >= 0 ? VX_ModelTable::Get().Get(uint32_t(model)) : nullptr;
  const int64_t motion = loaded && instance ? FindLoaded(handles->GetEffectNames(), motionName) : -1;
  if (motion < 0) {
    pool->Release(uint32_t(slot));
    return 0;
  }
  instance->SetModel(loaded);
  Bind(instance, loaded, BoneMotionOf(uint32_t(motion)));
  pool->MarkUsed(uint32_t(slot));
  out->slot = uint32_t(slot);
  out->model = uint32_t(model);
  out->instance = *instanceIndex;
  return 1;
}
