// Float vectors, quaternions and 4x4 matrices with the conventions the renderer expects:
// row vectors, row-major matrices with the translation in the fourth row, left-handed
// coordinates and clip depth in [0, 1]. Layouts are plain arrays of floats. Angles go
// through the deterministic sine, cosine, tangent and arc cosine, since the battle camera
// drives this maths.
#pragma once

struct VX_Matrix;

struct VX_Vector2 {
  float x = 0, y = 0;

  void Set(const float* px, const float* py) { x = *px, y = *py; }
  void SetValues(float vx, float vy) { x = vx, y = vy; }
  void Assign(const VX_Vector2& v) { *this = v; }
  float GetY() const { return y; }
  void AddTo(const VX_Vector2& v) { x += v.x, y += v.y; }
  static VX_Vector2 Add(const VX_Vector2& a, const VX_Vector2& b) { return {a.x + b.x, a.y + b.y}; }
  static VX_Vector2 Sub(const VX_Vector2& a, const VX_Vector2& b) { return {a.x - b.x, a.y - b.y}; }
  void MulScalar(float s) { x *= s, y *= s; }
  void DivScalar(float s) { MulScalar(1.0f / s); }
  VX_Vector2 DivBy(float s) const { return {x * (1.0f / s), y * (1.0f / s)}; }
  float Length() const;
  VX_Vector2 Normalize() const;
  // (x, y, 0, 1) x m, keeping x and y.
  void Transform(const VX_Matrix& m);
  VX_Vector2 TransformInto(const VX_Matrix& m) const;
};

struct VX_Vector3 {
  float x = 0, y = 0, z = 0;

  void Set(float vx, float vy, float vz) { x = vx, y = vy, z = vz; }
  void Set(const float* px, const float* py, const float* pz) { x = *px, y = *py, z = *pz; }
  void Copy(const VX_Vector3& v) { *this = v; }
  void SetX(float v) { x = v; }
  void SetY(float v) { y = v; }
  void SetZ(float v) { z = v; }
  float GetX() const { return x; }
  float GetZ() const { return z; }
  void AddTo(const VX_Vector3& v) { x += v.x, y += v.y, z += v.z; }
  static VX_Vector3 Add(const VX_Vector3& a, const VX_Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  static VX_Vector3 Sub(const VX_Vector3& a, const VX_Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  static VX_Vector3 Scale(const VX_Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
  void MulScalar(float s) { x *= s, y *= s, z *= s; }
  void DivScalar(float s) { MulScalar(1.0f / s); }
  float Length() const;
  VX_Vector3 Normalize() const;
  static VX_Vector3 Cross(const VX_Vector3& a, const VX_Vector3& b);
  static float Dot(const VX_Vector3& a, const VX_Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Rotates about the axis (made unit first) by radians; a zero axis leaves the result untouched.
  static void RotateAxis(VX_Vector3* result, const VX_Vector3& v, const VX_Vector3& axis, float radians);
  // Point x matrix, divided by w.
  static VX_Vector3 TransformCoord(const VX_Vector3& v, const VX_Matrix& m);
};

struct VX_Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  void Set(const float* px, const float* py, const float* pz, float vw) { x = *px, y = *py, z = *pz, w = vw; }
  void SetFromVector(const VX_Vector3& v, float vw) { x = v.x, y = v.y, z = v.z, w = vw; }
  void Copy(const VX_Vector4& v) { *this = v; }
  void SetW(float v) { w = v; }
  float GetW() const { return w; }
  void DivBy(float s) {
    float r = 1.0f / s;
    x *= r, y *= r, z *= r, w *= r;
  }
  VX_Vector4 Normalize() const;
};

struct VX_Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  // Spherical interpolation along the shorter arc.
  static VX_Quaternion Slerp(const VX_Quaternion& a, const VX_Quaternion& b, float t);
};

struct VX_Matrix {
  float m[16] = {};

  float& At(int r, int c) { return m[r * 4 + c]; }
  float At(int r, int c) const { return m[r * 4 + c]; }

  void Set(const float* const* values);
  void SetElement(int r, int c, float v) { At(r, c) = v; }
  void Assign(const VX_Matrix& other) {
    if (&other != this) *this = other;
  }
  void AssignWords(const VX_Matrix& other) { *this = other; }
  void Copy(const VX_Matrix& other) { *this = other; }
  void SetIdentity();
  static VX_Matrix Identity();
  static VX_Matrix MirrorX();
  static VX_Matrix MirrorY();
  static VX_Matrix MirrorZ();

  static VX_Matrix Multiply(const VX_Matrix& a, const VX_Matrix& b);
  void MultiplyBy(const VX_Matrix& other) { *this = Multiply(*this, other); }
  void PreMultiply(const VX_Matrix& other) { *this = Multiply(other, *this); }
  VX_Matrix MultiplyInto(const VX_Matrix& other) const { return Multiply(*this, other); }
  // Answers 0 (and leaves result untouched) when the matrix is singular.
  static int Inverse(VX_Matrix* result, float* determinant, const VX_Matrix& a);

  static VX_Matrix RotationX(float radians);
  static VX_Matrix RotationY(float radians);
  static VX_Matrix RotationZ(float radians);
  static VX_Matrix YawPitchRoll(float yaw, float pitch, float roll);
  static VX_Matrix Scaling(float sx, float sy, float sz);
  static VX_Matrix Translation(float tx, float ty, float tz);
  static VX_Matrix RotationQuaternion(const VX_Quaternion& q);
  static VX_Matrix LookAtLH(const VX_Vector3& eye, const VX_Vector3& at, const VX_Vector3& up);
  static VX_Matrix PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
  static VX_Matrix OrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);

  // Build the matrix, or with accumulate non-zero, this = this x that matrix.
  void RotateX(float radians, int accumulate) { Apply(RotationX(radians), accumulate); }
  void RotateY(float radians, int accumulate) { Apply(RotationY(radians), accumulate); }
  void RotateZ(float radians, int accumulate) { Apply(RotationZ(radians), accumulate); }
  void Scale(float sx, float sy, float sz, int accumulate) { Apply(Scaling(sx, sy, sz), accumulate); }
  void Translate(float tx, float ty, float tz, int accumulate) { Apply(Translation(tx, ty, tz), accumulate); }

  // The row vector v x this.
  VX_Vector4 Billboard(const VX_Vector4& v) const;

 private:
  void Apply(const VX_Matrix& other, int accumulate) {
    if (accumulate)
      MultiplyBy(other);
    else
      *this = other;
  }
};
