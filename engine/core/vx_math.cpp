/*
 * Builds and applies vectors, quaternions and 4x4 matrices for a left-handed space. Vectors are
 * rows multiplied from the left, so translation sits in row 3 and Multiply(a, b) applies a first,
 * then b. The rotation, projection and interpolation code takes its trigonometry from the VX_Det
 * functions, while lengths use std::sqrt. Most matrix builders start from Identity, which itself
 * comes from Scaling.
 */
#include "engine/core/vx_math.h"

#include <cmath>

#include "engine/core/det_math.h"

float VX_Vector2::Length() const { return std::sqrt(x * x + y * y); }

VX_Vector2 VX_Vector2::Normalize() const {
  // A zero length gives a default vector instead of dividing by zero.
  float l = Length();
  return l > 0 ? VX_Vector2{x / l, y / l} : VX_Vector2{};
}

void VX_Vector2::Transform(const VX_Matrix& m) { *this = TransformInto(m); }

// Treats the vector as a point with z 0 and w 1, without dividing by w: (1, 2) under
// Translation(5, 7, 0) gives (6, 9).
VX_Vector2 VX_Vector2::TransformInto(const VX_Matrix& m) const {
  return {x * m.At(0, 0) + y * m.At(1, 0) + m.At(3, 0), x * m.At(0, 1) + y * m.At(1, 1) + m.At(3, 1)};
}

float VX_Vector3::Length() const { return std::sqrt(x * x + y * y + z * z); }

VX_Vector3 VX_Vector3::Normalize() const {
  float l = Length();
  return l > 0 ? VX_Vector3{x / l, y / l, z / l} : VX_Vector3{};
}

VX_Vector3 VX_Vector3::Cross(const VX_Vector3& a, const VX_Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Rodrigues' formula: the part along the axis is kept and the rest turns. Turning (1, 0, 0) by 90
// degrees about z has c = 0, s = 1 and kv = (0, 1, 0), which is the result. The axis may have any
// length, but with a zero axis the result is left unwritten.
void VX_Vector3::RotateAxis(VX_Vector3* result, const VX_Vector3& v, const VX_Vector3& axis, float radians) {
  float length = axis.Length();
  if (length == 0.0f) return;
  VX_Vector3 k = Scale(axis, 1.0f / length);
  float c = VX_DetCos(radians);
  float s = VX_DetSin(radians);
  VX_Vector3 kv = Cross(k, v);
  float kd = Dot(k, v) * (1.0f - c);
  *result = {v.x * c + kv.x * s + k.x * kd, v.y * c + kv.y * s + k.y * kd, v.z * c + kv.z * s + k.z * kd};
}

VX_Vector3 VX_Vector3::TransformCoord(const VX_Vector3& v, const VX_Matrix& m) {
  float out[4];
  for (int c = 0; c < 4; ++c) out[c] = v.x * m.At(0, c) + v.y * m.At(1, c) + v.z * m.At(2, c) + m.At(3, c);
  // Divides by w to come back from projective space; a w of 0 gives the zero vector for finite
  // input.
  float w = out[3] != 0.0f ? 1.0f / out[3] : 0.0f;
  return {out[0] * w, out[1] * w, out[2] * w};
}

VX_Vector4 VX_Vector4::Normalize() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  return l > 0 ? VX_Vector4{x / l, y / l, z / l, w / l} : VX_Vector4{};
}

// Expects unit quaternions. With dot 0 and t 0.5 the angle is 90 degrees, and both weights are sin
// 45 / sin 90, about 0.707.
VX_Quaternion VX_Quaternion::Slerp(const VX_Quaternion& a, const VX_Quaternion& b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  float sign = 1.0f;
  // q and -q are the same rotation, so a negative dot flips b's weight to take the shorter way
  // round.
  if (dot < 0) {
    dot = -dot;
    sign = -1.0f;
  }
  float wa = 1.0f - t;
  float wb = t;
  // For nearly equal rotations (dot 0.999 or more, roughly) the sine nears 0 and the division
  // loses precision, so the plain linear weights stay.
  if (1.0f - dot > 0.001f) {
    float theta = VX_DetAcos(dot);
    float s = VX_DetSin(theta);
    wa = VX_DetSin((1.0f - t) * theta) / s;
    wb = VX_DetSin(t * theta) / s;
  }
  wb *= sign;
  return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

// Takes 16 pointers, one to each element in the storage order of m, rather than one block of
// floats.
void VX_Matrix::Set(const float* const* values) {
  for (int i = 0; i < 16; ++i) m[i] = *values[i];
}

void VX_Matrix::SetIdentity() { *this = Identity(); }

VX_Matrix VX_Matrix::Identity() { return Scaling(1, 1, 1); }
VX_Matrix VX_Matrix::MirrorX() { return Scaling(-1, 1, 1); }
VX_Matrix VX_Matrix::MirrorY() { return Scaling(1, -1, 1); }
VX_Matrix VX_Matrix::MirrorZ() { return Scaling(1, 1, -1); }

VX_Matrix VX_Matrix::Multiply(const VX_Matrix& a, const VX_Matrix& b) {
  VX_Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.At(i, j) = a.At(i, 0) * b.At(0, j) + a.At(i, 1) * b.At(1, j) + a.At(i, 2) * b.At(2, j) + a.At(i, 3) * b.At(3, j);
  return r;
}

// Computes the adjugate from 3x3 cofactors and divides it by the determinant. A singular matrix
// answers 0 and leaves the result unwritten, though the determinant is still reported. The
// cofactors go to a local array first, so the result may be the input itself.
int VX_Matrix::Inverse(VX_Matrix* result, float* determinant, const VX_Matrix& a) {
  const float* s = a.m;
  float inv[16];
  inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] + s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
  inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] - s[8] * s[7] * s[14] - s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
  inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] + s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
  inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] - s[8] * s[6] * s[13] - s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
  inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] - s[9] * s[3] * s[14] - s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
  inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] + s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
  inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] - s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
  inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] + s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
  inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] + s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
  inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] - s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
  inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] + s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
  inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] - s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
  inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] - s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
  inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] + s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
  inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] - s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
  inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] + s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
  // Expands along the first four elements, reusing the cofactors just computed; Scaling(2, 1, 1)
  // gives 2.
  float det = s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
  if (determinant) *determinant = det;
  if (det == 0.0f) return 0;
  float r = 1.0f / det;
  for (int i = 0; i < 16; ++i) result->m[i] = inv[i] * r;
  return 1;
}

// A positive angle turns y towards z: at 90 degrees (0, 1, 0) becomes (0, 0, 1). RotationY
// likewise turns z towards x, and RotationZ x towards y.
VX_Matrix VX_Matrix::RotationX(float a) {
  VX_Matrix r = Identity();
  float c = VX_DetCos(a), s = VX_DetSin(a);
  r.At(1, 1) = c, r.At(1, 2) = s, r.At(2, 1) = -s, r.At(2, 2) = c;
  return r;
}

VX_Matrix VX_Matrix::RotationY(float a) {
  VX_Matrix r = Identity();
  float c = VX_DetCos(a), s = VX_DetSin(a);
  r.At(0, 0) = c, r.At(0, 2) = -s, r.At(2, 0) = s, r.At(2, 2) = c;
  return r;
}

VX_Matrix VX_Matrix::RotationZ(float a) {
  VX_Matrix r = Identity();
  float c = VX_DetCos(a), s = VX_DetSin(a);
  r.At(0, 0) = c, r.At(0, 1) = s, r.At(1, 0) = -s, r.At(1, 1) = c;
  return r;
}

VX_Matrix VX_Matrix::YawPitchRoll(float yaw, float pitch, float roll) {
  // Roll is applied first, then pitch, then yaw; another order gives a different orientation.
  return Multiply(Multiply(RotationZ(roll), RotationX(pitch)), RotationY(yaw));
}

VX_Matrix VX_Matrix::Scaling(float sx, float sy, float sz) {
  // Only the diagonal is written, so a new VX_Matrix must start as zeros for this and Identity to
  // hold.
  VX_Matrix r;
  r.At(0, 0) = sx, r.At(1, 1) = sy, r.At(2, 2) = sz, r.At(3, 3) = 1;
  return r;
}

VX_Matrix VX_Matrix::Translation(float tx, float ty, float tz) {
  VX_Matrix r = Identity();
  r.At(3, 0) = tx, r.At(3, 1) = ty, r.At(3, 2) = tz;
  return r;
}

// Expects a unit quaternion; another length would distort the rotation. For (0, 0, 0.707, 0.707)
// element (0, 0) is about 0 and (0, 1) about 1, matching RotationZ at 90 degrees.
VX_Matrix VX_Matrix::RotationQuaternion(const VX_Quaternion& q) {
  VX_Matrix r = Identity();
  r.At(0, 0) = 1 - 2 * (q.y * q.y + q.z * q.z);
  r.At(0, 1) = 2 * (q.x * q.y + q.z * q.w);
  r.At(0, 2) = 2 * (q.x * q.z - q.y * q.w);
  r.At(1, 0) = 2 * (q.x * q.y - q.z * q.w);
  r.At(1, 1) = 1 - 2 * (q.x * q.x + q.z * q.z);
  r.At(1, 2) = 2 * (q.y * q.z + q.x * q.w);
  r.At(2, 0) = 2 * (q.x * q.z + q.y * q.w);
  r.At(2, 1) = 2 * (q.y * q.z - q.x * q.w);
  r.At(2, 2) = 1 - 2 * (q.x * q.x + q.y * q.y);
  return r;
}

// The camera axes fill the columns, which inverts its rotation, and row 3 moves the eye to the
// origin. An eye at (0, 0, -5) looking at the origin puts the origin at depth 5. The up vector
// must not be parallel to the view direction, or the cross product has no length.
VX_Matrix VX_Matrix::LookAtLH(const VX_Vector3& eye, const VX_Vector3& at, const VX_Vector3& up) {
  VX_Vector3 z = VX_Vector3::Sub(at, eye).Normalize();
  VX_Vector3 x = VX_Vector3::Cross(up, z).Normalize();
  VX_Vector3 y = VX_Vector3::Cross(z, x);
  VX_Matrix r = Identity();
  r.At(0, 0) = x.x, r.At(0, 1) = y.x, r.At(0, 2) = z.x;
  r.At(1, 0) = x.y, r.At(1, 1) = y.y, r.At(1, 2) = z.y;
  r.At(2, 0) = x.z, r.At(2, 1) = y.z, r.At(2, 2) = z.z;
  r.At(3, 0) = -VX_Vector3::Dot(x, eye);
  r.At(3, 1) = -VX_Vector3::Dot(y, eye);
  r.At(3, 2) = -VX_Vector3::Dot(z, eye);
  return r;
}

VX_Matrix VX_Matrix::PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  VX_Matrix r;
  float yScale = 1.0f / VX_DetTan(fovY / 2);
  r.At(0, 0) = yScale / aspect;
  r.At(1, 1) = yScale;
  r.At(2, 2) = zFar / (zFar - zNear);
  // Copies view depth into w for the later divide. With near 1 and far 101, depth 1 then maps to 0
  // and depth 101 to 1.
  r.At(2, 3) = 1;
  r.At(3, 2) = -zNear * zFar / (zFar - zNear);
  return r;
}

// Maps l..rt and b..t to -1..1 and zn..zf to 0..1, so no pair may be equal. With l = 0 and rt =
// 640, x = 0 gives -1 and x = 640 gives 1.
VX_Matrix VX_Matrix::OrthoOffCenterLH(float l, float rt, float b, float t, float zn, float zf) {
  VX_Matrix r = Identity();
  r.At(0, 0) = 2 / (rt - l);
  r.At(1, 1) = 2 / (t - b);
  r.At(2, 2) = 1 / (zf - zn);
  r.At(3, 0) = (l + rt) / (l - rt);
  r.At(3, 1) = (t + b) / (b - t);
  r.At(3, 2) = zn / (zn - zf);
  return r;
}

VX_Vector4 VX_Matrix::Billboard(const VX_Vector4& v) const {
  VX_Vector4 r;
  // The loop writes all four components through this pointer, so x, y, z and w must stay adjacent
  // and in that order.
  float* out = &r.x;
  for (int c = 0; c < 4; ++c) out[c] = v.x * At(0, c) + v.y * At(1, c) + v.z * At(2, c) + v.w * At(3, c);
  return r;
}
