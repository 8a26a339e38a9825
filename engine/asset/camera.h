// Cameras: eye, target, up and lens, turned once per frame (Update) into the view and
// projection matrices the renderer uses and four frustum side planes for culling (normals
// point out, so a point inside gives negative distances). Cameras live in the camera
// list; the camera controller task updates them after the game logic. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/ptr_table.h"
#include "engine/core/vx_math.h"

struct VX_Plane {
  float a, b, c, d;
  float Distance(const VX_Vector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
};

// n = normalised cross(p1 - p0, p2 - p0), d = -(n . p0).
void VX_PlaneFromPoints(const VX_Vector3& p0, const VX_Vector3& p1, const VX_Vector3& p2, VX_Plane* out);

class VX_CCamera {
 public:
  virtual ~VX_CCamera() = default;
  virtual int Update();
  void UpdateFrustumPlanes();
  void GetDirection(VX_Vector3* out) const;

  VX_Vector3 eye{0, 0, 0};
  VX_Vector3 up{0, 1, 0};
  VX_Vector3 target{0, 0, 1};
  VX_Vector3 eye2{0, 0, 0};
  VX_Vector3 up2{0, 1, 0};
  VX_Vector3 target2{0, 0, 1};
  VX_Matrix view;
  float fov = 1.5707964f;
  float nearZ = 3.0f;
  float farZ = 5000.0f;
  float aspect = 1.0f;
  VX_Matrix projection;
  VX_Plane planes[4] = {};  // left, right, top, bottom
};

class VXSTEAM_CCamera final : public VX_CCamera {};

class VX_CCameraFactory : public VX_Factory<VX_CCamera> {};
class VXSTEAM_CCameraFactory final : public VX_CCameraFactory {
 public:
  VX_CCamera* Create() override { return new VXSTEAM_CCamera(); }
};

class VX_CameraList : public VX_PtrTable<VX_CCamera> {
 public:
  using VX_PtrTable<VX_CCamera>::Get;
  static VX_CameraList* Get();
  // Updates every camera in index order.
  void UpdateAll();
};
