// Where a battle object is, as far as the objects have positions so far.
#include "Scene/Battle/Object/obj_Base.h"

namespace {
constexpr int32_t kStandingCentre = 90000;
// Facing parents deeper than this are a broken chain; the last one reached answers.
constexpr int kMaxFacingDepth = 16;
}  // namespace

int32_t OBJ_CBase::GetCenterPosY() const { return GetWorldPosY() + (isFighter ? kStandingCentre : 0); }

int OBJ_CBase::GetReferencePoint(int8_t kind, int32_t* x, int32_t* y) const {
  if (kind != 0 && (kind < 101 || kind > 106)) return 0;
  *x = GetWorldPosX();
  *y = GetWorldPosY();
  return 1;
}

uint32_t OBJ_CBase::GetRootFacing() const {
  const OBJ_CBase* root = this;
  for (int depth = 0; depth < kMaxFacingDepth && root->links[kFacingParent]; ++depth)
    root = root->links[kFacingParent].Get();
  return root->facing;
}
