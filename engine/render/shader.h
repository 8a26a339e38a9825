// Shaders: an effect with the vertex declaration it expects and the parameters it binds
// by semantic. Shaders are made once at start-up by their factories into the shader
// table; a shader's index there is its shader kind. A draw does Begin (technique number;
// a missing technique falls back to "main"), the setters, then BeginPass / draw /
// EndPass for each pass, and End. Setters find the record of the semantic id among those
// the class bound and answer 0 for any other id. Adding a shader kind means adding one
// GLSL effect source and one binding table (VX_ShaderKind) with a class and a factory
// (see engine_shaders.h). Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/ptr_table.h"
#include "engine/core/vx_math.h"
#include "host/gfx/device.h"

// Semantic ids of effect parameters; 0 binds nothing.
enum VX_ShaderSemanticId : uint32_t {
  kSemNone = 0,
  kSemWorld = 1,
  kSemView,
  kSemProjection,
  kSemWorldView,
  kSemViewProjection,
  kSemWorldViewProjection,
  kSemExPosition,
  kSemExAngle,
  kSemExScale,
  kSemBoneMatrixArray,
  kSemDiffuseTexture,
  kSemShadowTexture,
  kSemPaletteTexture,
  kSemShadowMapTexture,
  kSemRefractionTexture,
  kSemDiffuseUVScroll,
  kSemShadowUVScroll,
  kSemAspectRatio,
  kSemScreenWidth,
  kSemScreenHeight,
  kSemLight,
  kSemAmbient,
  kSemFog,
  kSemExColor0 = 24,  // .. kSemExColor0 + 9
  kSemAddColor = 34,
  kSemExTexture0 = 35,     // .. + 4
  kSemExTextureUV0 = 40,   // .. + 4
  kSemExTextureCol0 = 45,  // .. + 4
  kSemCount = 50,
};

// The semantic string of an id ("" for 0 and for ids past the table).
const char* VX_ShaderSemantic(uint32_t id);

struct VX_ShaderParam {
  uint32_t semantic;
  host::gfx::EffectHandle handle;
};

struct VX_ShaderCreateBlock {
  const host::gfx::EffectSource* effect;
  uint32_t effectSize;
  const host::gfx::VertexElement* elements;
  float screenWidth;
  float screenHeight;
};

class VXSTEAM_CShader;

class VX_CShader {
 public:
  virtual ~VX_CShader() = default;
  // The platform shader this is, without a type query per draw; null for other kinds.
  virtual VXSTEAM_CShader* Platform() { return nullptr; }
  virtual int Begin(const uint32_t* technique) = 0;
  virtual int BeginPass(uint32_t pass) = 0;
  virtual int EndPass() = 0;
  virtual int End() = 0;
  virtual int Create(const VX_ShaderCreateBlock& block) = 0;
  virtual int SetMatrix(const uint32_t* id, const VX_Matrix& m) = 0;
  virtual int SetMatrixArray(const uint32_t* id, const VX_Matrix* m, uint32_t count) = 0;
  virtual int SetFloat(const uint32_t* id, const float* v) = 0;
  virtual int SetFloat2(const uint32_t* id, float x, float y) = 0;
  virtual int SetFloat3(const uint32_t* id, float x, float y, float z) = 0;
  virtual int SetVector(const uint32_t* id, float x, float y, float z, float w) = 0;
  virtual int SetTexture(const uint32_t* id, const uint32_t* listIndex, uint32_t texture, uint32_t flags) = 0;
  virtual int BindParams(const VX_ShaderCreateBlock& block) = 0;
};

class VX_CShaderFactory : public VX_Factory<VX_CShader> {};

class VX_ShaderTable : public VX_PtrTable<VX_CShader> {
 public:
  static constexpr uint32_t kCapacity = 55;
  using VX_PtrTable<VX_CShader>::Get;
  static VX_ShaderTable* Get();
};

// Builds the programs of up to `budget` techniques of the given shader kinds (bit k for
// kind k) that nothing has built yet; answers how many are left. A scene that loads calls
// it with the kinds it can draw while it waits, and once more with no limit before its
// first frame, so no program is built while it runs; a kind's program costs a software
// rasterizer megabytes, so kinds the scene never draws stay unbuilt.
uint32_t VX_BuildShaderPrograms(uint64_t kinds, uint32_t budget);

// The bit of a shader kind in a set of kinds.
constexpr uint64_t VX_ShaderKindBit(uint32_t kind) { return kind < 64 ? uint64_t(1) << kind : 0; }

// The one effect pool every effect shares; none until Create (the renderer's start-up).
class VX_EffectPool {
 public:
  static host::gfx::EffectPool* Get();
  static int Create();
  static void Destroy();
};

class VXSTEAM_CShader : public VX_CShader {
 public:
  static constexpr uint32_t kTechniqueCount = 16;

  ~VXSTEAM_CShader() override;
  VXSTEAM_CShader* Platform() override { return this; }
  int Begin(const uint32_t* technique) override;
  int BeginPass(uint32_t pass) override;
  int EndPass() override;
  int End() override;
  int Create(const VX_ShaderCreateBlock& block) override;
  int SetMatrix(const uint32_t* id, const VX_Matrix& m) override;
  int SetMatrixArray(const uint32_t* id, const VX_Matrix* m, uint32_t count) override;
  int SetFloat(const uint32_t* id, const float* v) override;
  int SetFloat2(const uint32_t* id, float x, float y) override;
  int SetFloat3(const uint32_t* id, float x, float y, float z) override;
  int SetVector(const uint32_t* id, float x, float y, float z, float w) override;
  int SetTexture(const uint32_t* id, const uint32_t* listIndex, uint32_t texture, uint32_t flags) override;

  int AllocParamTable(uint32_t n);
  int AddParam(VX_ShaderParam* record);
  // Sets UVADJUST from the texture list's UV rectangle; 0 without UVADJUST or list.
  int SetUVAdjust(const uint32_t* listIndex);
  int OnDeviceLost();
  int OnDeviceReset();

  // 1 when Create made the effect; a shader without one draws nothing.
  int HasEffect() const { return effect_ != nullptr; }
  host::gfx::Effect* GetEffect() const { return effect_.get(); }
  host::gfx::EffectHandle Technique(uint32_t i) const { return i < kTechniqueCount ? techniques_[i] : 0; }
  uint32_t PassCount() const { return passCount_; }
  uint32_t ParamCount() const { return paramCount_; }
  const VX_ShaderParam* Param(uint32_t i) const { return i < paramCount_ ? params_[i] : nullptr; }

 protected:
  VX_ShaderParam* Find(const uint32_t* id) const;

 private:
  std::unique_ptr<host::gfx::VertexDeclaration> decl_;
  std::unique_ptr<host::gfx::Effect> effect_;
  host::gfx::EffectHandle techniques_[kTechniqueCount] = {};
  uint32_t passCount_ = 1;
  std::unique_ptr<VX_ShaderParam*[]> params_;
  uint32_t paramCount_ = 0;
  uint32_t paramCapacity_ = 0;
  host::gfx::EffectHandle uvAdjust_ = 0;
};
