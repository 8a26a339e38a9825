/*
 * Binds the parameters of the table-driven shaders and fills the shader table with the engine
 * kinds. A factory makes a shader and hands it the block from MakeBlock; BindParams turns the
 * kind's semantic list into parameter records. The screen size travels from VX_CreateEngineShaders
 * through factory and block into the records of the kinds that want it.
 */
#include "engine/render/engine_shaders.h"

int VXSTEAM_CTableShader::BindParams(const VX_ShaderCreateBlock& block) {
  // The count is tested first because records_ is a fixed array of kMaxParams entries: 17
  // semantics would run past its end.
  if (kind_.semanticCount > kMaxParams || !AllocParamTable(kind_.semanticCount)) return 0;
  for (uint32_t i = 0; i < kind_.semanticCount; ++i) {
    records_[i].semantic = kind_.semantics[i];
    if (!AddParam(&records_[i])) return 0;
  }
  if (kind_.screen) {
    screenWidth_ = block.screenWidth;
    screenHeight_ = block.screenHeight;
    const uint32_t width = kSemScreenWidth, height = kSemScreenHeight;
    SetFloat(&width, &screenWidth_);
    SetFloat(&height, &screenHeight_);
  }
  return 1;
}

VX_ShaderCreateBlock VXSTEAM_CTableShader::MakeBlock(float screenWidth, float screenHeight) const {
  return {kind_.effect, uint32_t(sizeof(*kind_.effect)), kind_.layout, screenWidth, screenHeight};
}

int VX_CreateEngineShaders(float screenWidth, float screenHeight) {
  VX_ShaderTable* table = VX_ShaderTable::Get();
  if (table->Capacity() == 0) table->Create(VX_ShaderTable::kCapacity);
  VXSTEAM_CShaderFactory_WorldNoTex f0(screenWidth, screenHeight);
  VXSTEAM_CShaderFactory_WorldTexBorad f1(screenWidth, screenHeight);
  VXSTEAM_CShaderFactory_WorldTexBasicModel f2(screenWidth, screenHeight);
  VXSTEAM_CShaderFactory_WorldTexBasicModel_ShadowMap f3(screenWidth, screenHeight);
  VXSTEAM_CShaderFactory_ScreenNoTex f4(screenWidth, screenHeight);
  VXSTEAM_CShaderFactory_ScreenTex f5(screenWidth, screenHeight);
  VXSTEAM_CShaderFactory_PostEffectBlur f6(screenWidth, screenHeight);
  VXSTEAM_CShaderFactory_Particle f7(screenWidth, screenHeight);
  VXSTEAM_CShaderFactory_ParticlePal f8(screenWidth, screenHeight);
  VXSTEAM_CShaderFactory_WorldPolyLine f9(screenWidth, screenHeight);
  VXSTEAM_CShaderFactory_ScreenTexVolumUp f10(screenWidth, screenHeight);
  VX_CShaderFactory* factories[kVX_EngineShaderKinds] = {&f0, &f1, &f2, &f3, &f4, &f5, &f6, &f7, &f8, &f9, &f10};
  int ok = 1;
  for (VX_CShaderFactory* f : factories) {
    uint32_t index = 0;
    // The &= keeps an earlier failure while the loop goes on, so one failed Add does not stop the
    // later kinds.
    ok &= table->Add(f, &index);
  }
  return ok;
}
