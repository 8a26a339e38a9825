/*
 * Wraps a graphics effect so that draws set its parameters by semantic id instead of by handle.
 * Create makes the vertex declaration and the effect, looks up the techniques and has the class
 * bind its parameters, which AddParam resolves to handles. Each setter then finds the record for
 * its id and passes the handle on to the effect. The shader table and the effect pool are shared
 * by the whole program, and the pool has to exist before shaders are created if they are to share
 * it.
 */
#include "engine/render/shader.h"

#include "engine/asset/texture_list.h"
#include "engine/render/device_renderer.h"
#include "engine/render/device_resource_registry.h"

using namespace host::gfx;

using ShaderReleaseDelegate = VX_MemberDelegate<VXSTEAM_CShader, &VXSTEAM_CShader::OnDeviceLost>;
using ShaderRestoreDelegate = VX_MemberDelegate<VXSTEAM_CShader, &VXSTEAM_CShader::OnDeviceReset>;

namespace {

// Indexed by VX_ShaderSemanticId, so the order must match the enum: DIFFUSETEXTURE is entry 11, as
// is kSemDiffuseTexture. A string left out would shift the later ones and leave a null at the end
// without a compile error.
const char* const kSemantics[kSemCount] = {
    "",
    "WORLD",
    "VIEW",
    "PROJECTION",
    "WORLDVIEW",
    "VIEWPROJECTION",
    "WORLDVIEWPROJECTION",
    "EXPOSITION",
    "EXANGLE",
    "EXSCALE",
    "BONEMATRIXARRAY",
    "DIFFUSETEXTURE",
    "SHADOWTEXTURE",
    "PALETTETEXTURE",
    "SHADOWMAPTEXTURE",
    "REFRACTIONTEXTURE",
    "DIFFUSEUVSCROLL",
    "SHADOWUVSCROLL",
    "ASPECTRATIO",
    "SCREENWIDTH",
    "SCREENHEIGHT",
    "LIGHT",
    "AMBIENT",
    "FOG",
    "EXCOLOR0",
    "EXCOLOR1",
    "EXCOLOR2",
    "EXCOLOR3",
    "EXCOLOR4",
    "EXCOLOR5",
    "EXCOLOR6",
    "EXCOLOR7",
    "EXCOLOR8",
    "EXCOLOR9",
    "ADDCOLOR",
    "EXTEXTURE0",
    "EXTEXTURE1",
    "EXTEXTURE2",
    "EXTEXTURE3",
    "EXTEXTURE4",
    "EXTEXTUREUV0",
    "EXTEXTUREUV1",
    "EXTEXTUREUV2",
    "EXTEXTUREUV3",
    "EXTEXTUREUV4",
    "EXTEXTURECOL0",
    "EXTEXTURECOL1",
    "EXTEXTURECOL2",
    "EXTEXTURECOL3",
    "EXTEXTURECOL4",
};

// Entry 0 is the one Begin falls back to.
const char* const kTechniqueNames[VXSTEAM_CShader::kTechniqueCount] = {
    "main",   "main01", "main02", "main03", "main04", "main05", "main06", "main07",
    "main08", "main09", "main10", "main11", "main12", "main13", "main14", "main15"};

std::unique_ptr<EffectPool>& PoolSlot() {
  static std::unique_ptr<EffectPool> pool;
  return pool;
}

}  // namespace

const char* VX_ShaderSemantic(uint32_t id) { return id < kSemCount ? kSemantics[id] : ""; }

VX_ShaderTable* VX_ShaderTable::Get() {
  static VX_ShaderTable table;
  return &table;
}

EffectPool* VX_EffectPool::Get() { return PoolSlot().get(); }

// VX_ShaderKindBit gives 0 from kind 64 on, so VX_BuildShaderPrograms would silently skip such
// kinds.
static_assert(VX_ShaderTable::kCapacity <= 64, "a set of shader kinds is one 64-bit word");

// Matches bit i with table slot i. Once the budget is spent the loop goes on only to count: with 5
// unbuilt techniques and a budget of 3 it builds 3 and answers 2, and a budget of 0 just counts.
uint32_t VX_BuildShaderPrograms(uint64_t kinds, uint32_t budget) {
  VX_ShaderTable* table = VX_ShaderTable::Get();
  uint32_t left = 0;
  for (uint32_t i = 0; i < table->Capacity(); ++i) {
    if (!(kinds & VX_ShaderKindBit(i))) continue;
    VX_CShader* shader = table->Get(i);
    VXSTEAM_CShader* platform = shader ? shader->Platform() : nullptr;
    host::gfx::Effect* effect = platform ? platform->GetEffect() : nullptr;
    if (!effect) continue;
    for (uint32_t t = 0; t < VXSTEAM_CShader::kTechniqueCount; ++t) {
      const host::gfx::EffectHandle technique = platform->Technique(t);
      if (!technique || effect->IsTechniqueBuilt(technique)) continue;
      if (budget == 0) {
        ++left;
        continue;
      }
      effect->CompileTechnique(technique);
      --budget;
    }
  }
  return left;
}

// A second call destroys the earlier pool, so effects made with that one should be gone by then.
int VX_EffectPool::Create() {
  PoolSlot() = std::make_unique<EffectPool>();
  return 1;
}

void VX_EffectPool::Destroy() { PoolSlot().reset(); }

// The delegates registered in Create point at this object, so the registration must end with it.
VXSTEAM_CShader::~VXSTEAM_CShader() { VX_UnregisterDeviceResource(this); }

// If the effect cannot be made, effect_ stays null, and Begin and the setters answer 0 from then
// on.
int VXSTEAM_CShader::Create(const VX_ShaderCreateBlock& block) {
  Device* device = VXSTEAM_CRenderer::Get()->GetDevice();
  if (!device || !block.effect || !block.elements) return 0;
  VertexDeclaration* decl = nullptr;
  if (!Succeeded(device->CreateVertexDeclaration(block.elements, &decl))) return 0;
  decl_.reset(decl);
  Effect* effect = nullptr;
  if (!Succeeded(device->CreateEffect(*block.effect, VX_EffectPool::Get(), &effect))) return 0;
  effect_.reset(effect);
  // A technique the effect lacks leaves a 0 handle, which Begin and VX_BuildShaderPrograms test
  // for.
  for (uint32_t i = 0; i < kTechniqueCount; ++i) techniques_[i] = effect_->GetTechniqueByName(kTechniqueNames[i]);
  // Has to follow effect_.reset, because AddParam looks its handles up in the effect and would
  // store 0 without one.
  BindParams(block);
  VX_RegisterDeviceResource(new ShaderReleaseDelegate(this), new ShaderRestoreDelegate(this));
  uvAdjust_ = effect_->GetParameterBySemantic(0, "UVADJUST");
  if (uvAdjust_) {
    // Gives the parameter a full 0 to 1 rectangle, so draws that never call SetUVAdjust still have
    // a usable value.
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    effect_->SetVector(uvAdjust_, whole);
  }
  return 1;
}

// Having no effect counts as success, as there is nothing to release or restore.
int VXSTEAM_CShader::OnDeviceLost() { return effect_ ? Succeeded(effect_->OnLostDevice()) : 1; }
int VXSTEAM_CShader::OnDeviceReset() { return effect_ ? Succeeded(effect_->OnResetDevice()) : 1; }

// Works once per shader: a second call answers 0 and keeps the first table with its records.
int VXSTEAM_CShader::AllocParamTable(uint32_t n) {
  if (params_) return 0;
  params_.reset(new VX_ShaderParam*[n]());
  paramCapacity_ = n;
  paramCount_ = 0;
  return 1;
}

// Keeps the pointer and does not own the record, so the record must outlive the shader. The handle
// is written into it, so shaders must not share one. A 1 means the record was stored, not that the
// effect has the parameter.
int VXSTEAM_CShader::AddParam(VX_ShaderParam* record) {
  if (!record || paramCount_ >= paramCapacity_) return 0;
  record->handle = effect_ ? effect_->GetParameterBySemantic(0, VX_ShaderSemantic(record->semantic)) : 0;
  params_[paramCount_++] = record;
  return 1;
}

// Scans in the order of adding, so the first record wins if a semantic was added twice.
VX_ShaderParam* VXSTEAM_CShader::Find(const uint32_t* id) const {
  if (!id) return nullptr;
  for (uint32_t i = 0; i < paramCount_; ++i)
    if (params_[i]->semantic == *id) return params_[i];
  return nullptr;
}

// A null technique, a number of 16 or more, or one the effect lacks selects entry 0. The vertex
// declaration is set here too, so the draws that follow read their vertices in this shader's
// layout. A 1 means only that there is an effect.
int VXSTEAM_CShader::Begin(const uint32_t* technique) {
  if (!effect_) return 0;
  EffectHandle chosen = technique && *technique < kTechniqueCount && techniques_[*technique] ? techniques_[*technique]
                                                                                           : techniques_[0];
  effect_->SetTechnique(chosen);
  VXSTEAM_CRenderer::Get()->GetDevice()->SetVertexDeclaration(decl_.get());
  effect_->Begin(nullptr, 3);
  return 1;
}

int VXSTEAM_CShader::BeginPass(uint32_t pass) { return effect_ && Succeeded(effect_->BeginPass(pass)) ? 1 : 0; }
int VXSTEAM_CShader::EndPass() { return effect_ && Succeeded(effect_->EndPass()) ? 1 : 0; }
int VXSTEAM_CShader::End() { return effect_ && Succeeded(effect_->End()) ? 1 : 0; }

int VXSTEAM_CShader::SetMatrix(const uint32_t* id, const VX_Matrix& m) {
  VX_ShaderParam* p = Find(id);
  return p && effect_ && Succeeded(effect_->SetMatrix(p->handle, m.m)) ? 1 : 0;
}

// Hands the matrices over as one run of floats from the first one on, which relies on VX_Matrix
// holding nothing but its m array.
int VXSTEAM_CShader::SetMatrixArray(const uint32_t* id, const VX_Matrix* m, uint32_t count) {
  VX_ShaderParam* p = Find(id);
  return p && effect_ && m && Succeeded(effect_->SetMatrixArray(p->handle, m[0].m, count)) ? 1 : 0;
}

int VXSTEAM_CShader::SetFloat(const uint32_t* id, const float* v) {
  VX_ShaderParam* p = Find(id);
  return p && effect_ && v && Succeeded(effect_->SetFloat(p->handle, *v)) ? 1 : 0;
}

int VXSTEAM_CShader::SetFloat2(const uint32_t* id, float x, float y) {
  VX_ShaderParam* p = Find(id);
  const float v[2] = {x, y};
  return p && effect_ && Succeeded(effect_->SetFloatArray(p->handle, v, 2)) ? 1 : 0;
}

int VXSTEAM_CShader::SetFloat3(const uint32_t* id, float x, float y, float z) {
  VX_ShaderParam* p = Find(id);
  const float v[3] = {x, y, z};
  return p && effect_ && Succeeded(effect_->SetFloatArray(p->handle, v, 3)) ? 1 : 0;
}

int VXSTEAM_CShader::SetVector(const uint32_t* id, float x, float y, float z, float w) {
  VX_ShaderParam* p = Find(id);
  const float v[4] = {x, y, z, w};
  return p && effect_ && Succeeded(effect_->SetVector(p->handle, v)) ? 1 : 0;
}

int VXSTEAM_CShader::SetTexture(const uint32_t* id, const uint32_t* listIndex, uint32_t texture, uint32_t flags) {
  VX_ShaderParam* p = Find(id);
  if (!p || !effect_ || !listIndex) return 0;
  VX_CTextureList* entry = VX_TextureListTable::Get()->Get(*listIndex);
  VXSTEAM_CTextureList* list = entry ? entry->Platform() : nullptr;
  if (!list) return 0;
  // Only lists of kind 1 use texture and flags. The upload comes before GetDrawTexture, so the
  // effect gets the texture the list holds afterwards.
  if (list->GetKind() == 1) list->Upload(texture, flags);
  return Succeeded(effect_->SetTexture(p->handle, list->GetDrawTexture())) ? 1 : 0;
}

// Uses the handle found in Create, outside the parameter table, so the class need not bind
// UVADJUST. A 0 may simply mean that this effect does not have it.
int VXSTEAM_CShader::SetUVAdjust(const uint32_t* listIndex) {
  if (!uvAdjust_ || !effect_ || !listIndex) return 0;
  VX_CTextureList* entry = VX_TextureListTable::Get()->Get(*listIndex);
  VXSTEAM_CTextureList* list = entry ? entry->Platform() : nullptr;
  if (!list) return 0;
  return Succeeded(effect_->SetVector(uvAdjust_, list->UVRect())) ? 1 : 0;
}
