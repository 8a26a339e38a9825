// The resource tables of models, model-object instances, motions and motion files; their
// capacities are set at renderer start-up and scenes free them back to their marks.
#pragma once
#include "engine/asset/model.h"
#include "engine/asset/model_instance.h"
#include "engine/asset/motion.h"
#include "engine/asset/motion_file.h"
#include "engine/core/ptr_table.h"

class VX_ModelTable : public VX_PtrTable<VX_CModel> {
 public:
  using VX_PtrTable<VX_CModel>::Get;
  static VX_ModelTable& Get();
};

class VX_ModelObjTable : public VX_PtrTable<VX_CModelInstance> {
 public:
  using VX_PtrTable<VX_CModelInstance>::Get;
  static VX_ModelObjTable& Get();
  // Resets the instance at a table index for reuse: the handle pool's release hook.
  static void ResetForReuse(uint32_t tableIndex);
};

class VX_MotionTable : public VX_PtrTable<VX_CMotion> {
 public:
  using VX_PtrTable<VX_CMotion>::Get;
  static VX_MotionTable& Get();
};

class VX_MotionFileTable : public VX_PtrTable<VX_CMotionFile> {
 public:
  using VX_PtrTable<VX_CMotionFile>::Get;
  static VX_MotionFileTable& Get();
};
