/*
 * Checks what the renderer's set-up leaves behind: the shader table, the vertex streams, the
 * post-effect targets, the system font and the camera used for culling. CommandFixture has done
 * the set-up by the time a case starts, so the cases mostly read the singleton tables and compare
 * them with fixed sizes and counts. The culling case moves the camera itself and must call Update
 * before it asks for results.
 */
#include "engine/render/renderer_setup.h"

#include <gtest/gtest.h>

#include "engine/asset/camera.h"
#include "engine/asset/texture_list.h"
#include "engine/render/game_shaders.h"
#include "engine/render/stream_table.h"
#include "engine/render/system_font.h"
#include "engine/render/test/command_fixture.h"
#include "engine/render/text_queue.h"

namespace {

using RendererSetup = CommandFixture;

TEST_F(RendererSetup, AllFiftyFiveKindsCompileAndBindTheirSemantics) {
  VX_ShaderTable* table = VX_ShaderTable::Get();
  ASSERT_EQ(table->Count(), 55u);
  for (uint32_t k = 0; k < 55; ++k) {
    // Kind numbers serve directly as table indices, so a shader registered out of order would show
    // up here.
    EXPECT_EQ(VX_RendererSetup::ShaderIndex(k), k);
    auto* shader = dynamic_cast<VXSTEAM_CTableShader*>(table->Get(k));
    ASSERT_NE(shader, nullptr) << k;
    ASSERT_TRUE(shader->HasEffect()) << shader->Kind().name;
    // The parameters must match the kind's semantics in number, and a handle of 0 would mean that
    // the effect has no such parameter.
    ASSERT_EQ(shader->ParamCount(), shader->Kind().semanticCount) << shader->Kind().name;
    for (uint32_t i = 0; i < shader->ParamCount(); ++i)
      EXPECT_NE(shader->Param(i)->handle, 0u) << shader->Kind().name << " " << i;
    for (uint32_t t = 0; t < shader->Kind().effect->techniqueCount; ++t) {
      host::gfx::Effect* effect = shader->GetEffect();
      // Building each technique here brings out errors that would otherwise wait for the first
      // draw with it.
      EXPECT_EQ(effect->BuildPrograms(effect->GetTechniqueByName(shader->Kind().effect->techniques[t].name)),
                host::gfx::Result::Ok)
          << shader->Kind().name << " " << t << "\n"
          << effect->LastError();
    }
  }
  // The sprite-shadow kind has the shadow target's size, the others the screen's.
  float width = 0;
  const uint32_t screenWidth = kSemScreenWidth;
  auto* shadow = static_cast<VXSTEAM_CShader*>(table->Get(11));
  shadow->GetEffect()->GetValue(shadow->Param(1)->handle, &width, 1);
  // Param(1) is the screen-width semantic, yet for kind 11 it holds 4096, the width of the shadow
  // target, instead of 1280.
  EXPECT_EQ(width, 4096.0f);
  EXPECT_EQ(shadow->Param(1)->semantic, screenWidth);
  std::unique_ptr<VX_CShaderFactory> factory(KS_NewGameShaderFactory(20, 1280, 768));
  // Valid kinds are 0 to 54, so 55 is refused even with a working factory.
  EXPECT_EQ(VX_RendererSetup::RegisterShaderKind(55, factory.get()), 0);
}

TEST_F(RendererSetup, StreamsTargetsAndTheSystemFont) {
  EXPECT_EQ(VX_StreamTable::Get()->StreamCount(), uint32_t(kStreamCount));
  const uint32_t sizes[8][2] = {{512, 512}, {1280, 768}, {1280, 768}, {1280, 768},
                                {512, 256}, {256, 128},  {512, 256},  {256, 128}};
  for (uint32_t n = 0; n < 8; ++n) {
    // GetPostEffectTarget answers a pointer to an index in the texture-list table, not the list
    // itself.
    VX_CTextureList* list = VX_TextureListTable::Get()->Get(*r->GetPostEffectTarget(n));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetWidth(), sizes[n][0]) << n;
    EXPECT_EQ(list->GetHeight(), sizes[n][1]) << n;
  }
  VX_CTextureList* font = VX_TextureListTable::Get()->Get(VX_RendererSetup::SystemFontList());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetWidth(), kSystemFontSheetWidth);
  EXPECT_EQ(VX_RendererSetup::SystemFontHeight(), 16u);
  // The system font has its own texture list and does not count among the fonts added to the text
  // queue.
  EXPECT_EQ(VX_TextQueue::Get()->FontCount(), 0u);
}

TEST_F(RendererSetup, SpheresOutsideTheViewVolumeAreCulled) {
  VX_CCamera* camera = VX_CameraList::Get()->Get(VX_RendererSetup::CameraIndex());
  camera->eye = {0, 0, 0};
  camera->target = {0, 0, 1};
  camera->aspect = 1.0f;
  // The view volume follows from the camera's matrices, so the fields set above have no effect
  // until this call.
  camera->Update();
  const VX_Matrix world = VX_Matrix::Identity();
  struct {
    float sphere[4];
    int culled;
  } cases[] = {
      {{0, 0, 0, 3}, 0},       // touches the near plane
      {{0, 0, -1, 3}, 1},      // wholly before it
      {{0, 0, 5010, 10}, 0},   // touches the far plane
      {{0, 0, 5010, 9}, 1},
      {{0, 0, 100, 1}, 0},
      {{-500, 0, 100, 10}, 1},  // far to the left
      {{0, 500, 100, 10}, 1},   // far above
  };
  for (const auto& c : cases) EXPECT_EQ(VX_RendererSetup::IsSphereCulled(world, c.sphere), c.culled) << c.sphere[0];
  // Untransformed, this sphere reaches only z 2 and would be culled like the second case. The
  // world matrix moves its centre to z 51, so the result shows that the matrix is applied.
  const float near[4] = {0, 0, 1, 1};
  EXPECT_EQ(VX_RendererSetup::IsSphereCulled(VX_Matrix::Translation(0, 0, 50), near), 0);
}

}  // namespace
