/*
 * Turns a camera's eye, target and lens into its matrices and culling planes. Update rebuilds them
 * together, so a field changed afterwards takes effect at the next Update.
 */
#include "engine/asset/camera.h"

#include <cmath>

void VX_PlaneFromPoints(const VX_Vector3& p0, const VX_Vector3& p1, const VX_Vector3& p2, VX_Plane* out) {
  VX_Vector3 n = VX_Vector3::Cross(VX_Vector3::Sub(p1, p0), VX_Vector3::Sub(p2, p0)).Normalize();
  *out = {n.x, n.y, n.z, -VX_Vector3::Dot(n, p0)};
}

int VX_CCamera::Update() {
  view = VX_Matrix::LookAtLH(eye, target, up);
  projection = VX_Matrix::PerspectiveFovLH(fov, aspect, nearZ, farZ);
  UpdateFrustumPlanes();
  return 1;
}

void VX_CCamera::UpdateFrustumPlanes() {
  float h = farZ * std::tan(fov * 0.5f), w = h * aspect;
  const VX_Vector3 o{0, 0, 0};
  // The eye is the origin here, so the planes are in view space and every d is zero. Corner order
  // makes the normals point out; swapping two corners flips that plane's sign.
  VX_PlaneFromPoints(o, {-w, -h, farZ}, {-w, h, farZ}, &planes[0]);
  VX_PlaneFromPoints(o, {w, h, farZ}, {w, -h, farZ}, &planes[1]);
  VX_PlaneFromPoints(o, {-w, h, farZ}, {w, h, farZ}, &planes[2]);
  VX_PlaneFromPoints(o, {w, -h, farZ}, {-w, -h, farZ}, &planes[3]);
}

void VX_CCamera::GetDirection(VX_Vector3* out) const { *out = VX_Vector3::Sub(target, eye).Normalize(); }

VX_CameraList* VX_CameraList::Get() {
  static VX_CameraList list;
  return &list;
}

void VX_CameraList::UpdateAll() {
  for (uint32_t i = 0; i < Count(); ++i) Get(i)->Update();
}
