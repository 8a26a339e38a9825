#include "host/gfx/device.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace host::gfx {
namespace {

// Screen-space colour quads: position in pixels of the target, colour per vertex.
const char* const kVs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform vec2 u_size;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = ks_clip(vec4(a_position.x / u_size.x * 2.0 - 1.0, 1.0 - a_position.y / u_size.y * 2.0, a_position.z, 1.0));
}
)";
const char* const kFs = R"(
in vec4 v_color;
void main() { ks_color = ks_finish(v_color, 1.0); }
)";
const EffectTechniqueDesc kTechniques[] = {{"main", "", nullptr, 0}};
const EffectParamDesc kParams[] = {{"SCREENSIZE", "u_size", ParamType::Float2, 1, Sampler::PointClamp, 0, nullptr}};
const EffectSource kSource = {"test", kVs, kFs, kTechniques, 1, kParams, 1};
const VertexElement kSimple[] = {{0, 0, kDeclFloat3, 0, kUsagePosition, 0}, {0, 12, kDeclColor, 0, kUsageColor, 0}, kDeclEnd};

struct V {
  float x, y, z;
  uint32_t color;
};

class DeviceTest : public ::testing::TestWithParam<DeviceBackend> {
 protected:
  void SetUp() override {
    SelectDeviceBackend(GetParam());
    ResetOverrides();
    d3d_ = Direct3D::Create();
    ASSERT_TRUE(d3d_);
    PresentParams pp;
    pp.backBufferWidth = 64;
    pp.backBufferHeight = 32;
    pp.backBufferFormat = kFmtA8R8G8B8;
    pp.windowed = 1;
    pp.enableAutoDepthStencil = 1;
    pp.autoDepthStencilFormat = kFmtD16;
    ASSERT_EQ(d3d_->CreateDevice(nullptr, kCreateHardwareVertexProcessing, &pp, &device_), Result::Ok);
  }
  void TearDown() override {
    plainDecl_.reset();
    plainEffect_.reset();
    device_.reset();
    SelectDeviceBackend(DeviceBackend::Gl);
  }
  bool Gl() const { return GetParam() == DeviceBackend::Gl; }
  // The test effect and its declaration set for drawing over the whole back buffer, cleared
  // to blue, without depth; the fixture keeps both.
  Effect* StartPlainDraw(Surface** backBuffer, const EffectSource& source = kSource, EffectPool* pool = nullptr) {
    Effect* effect = nullptr;
    VertexDeclaration* decl = nullptr;
    EXPECT_EQ(device_->CreateEffect(source, pool, &effect), Result::Ok);
    plainEffect_.reset(effect);
    if (!effect) return nullptr;
    device_->CreateVertexDeclaration(kSimple, &decl);
    plainDecl_.reset(decl);
    device_->GetBackBuffer(backBuffer);
    device_->Clear(kClearTarget | kClearZBuffer, 0xFF0000FF, 1.0f, 0);
    const float size[2] = {64, 32};
    effect->SetFloatArray(effect->GetParameterBySemantic(0, "SCREENSIZE"), size, 2);
    device_->SetVertexDeclaration(decl);
    device_->SetRenderState(kRsZEnable, 0);
    return effect;
  }
  uint32_t Pixel(Surface* s, int x, int y) {
    uint32_t p = 0;
    Rect r = {x, y, x + 1, y + 1};
    EXPECT_EQ(device_->ReadPixels(s, &r, &p, 4), Result::Ok);
    return p;
  }

  std::unique_ptr<Direct3D> d3d_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<Effect> plainEffect_;
  std::unique_ptr<VertexDeclaration> plainDecl_;
};

// The depth surface is made by the first draw that tests depth: a clear before it still
// holds, one that always passes tests nothing, and the back buffer drawn into directly shows it.
TEST_P(DeviceTest, DepthClearedBeforeItsFirstTestHolds) {
  Surface* bb = nullptr;
  Effect* effect = StartPlainDraw(&bb);
  ASSERT_NE(effect, nullptr);
  V red[] = {{0, 0, 0.5f, 0xFFFF0000}, {64, 0, 0.5f, 0xFFFF0000}, {0, 32, 0.5f, 0xFFFF0000}, {64, 32, 0.5f, 0xFFFF0000}};
  V green[] = {{0, 0, 0.5f, 0xFF00FF00}, {32, 0, 0.5f, 0xFF00FF00}, {0, 32, 0.5f, 0xFF00FF00}, {32, 32, 0.5f, 0xFF00FF00}};
  effect->SetTechnique(effect->GetTechniqueByName("main"));
  effect->Begin(nullptr, 0);
  effect->BeginPass(0);
  struct Step {
    const char* what;
    float clearZ;
    uint32_t func, write;
    uint32_t left, right;  // expected colours after the step
  };
  // The driver's new depth storage holds 0: only a clear kept for its making lets the
  // second step's quad pass.
  const Step steps[] = {
      {"always, no write: no test", 0.0f, kCmpAlways, 0, 0x00FF00, 0x0000FF},
      {"cleared farther than the quad", 1.0f, kCmpLessEqual, 0, 0x00FF00, 0x0000FF},
      {"cleared nearer than the quad", 0.0f, kCmpLessEqual, 0, 0x0000FF, 0x0000FF},
  };
  for (const Step& step : steps) {
    device_->Clear(kClearTarget | kClearZBuffer, 0xFF0000FF, step.clearZ, 0);
    device_->SetRenderState(kRsZEnable, 1);
    device_->SetRenderState(kRsZFunc, step.func);
    device_->SetRenderState(kRsZWriteEnable, step.write);
    EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, green, sizeof(V)), Result::Ok);
    if (!Gl()) continue;
    EXPECT_EQ(Pixel(bb, 10, 10) & 0xFFFFFF, step.left) << step.what;
    EXPECT_EQ(Pixel(bb, 50, 10) & 0xFFFFFF, step.right) << step.what;
  }
  // A quad that writes its depth: the same depth again fails a less-than test, the cleared
  // depth beside it passes.
  device_->Clear(kClearZBuffer, 0, 1.0f, 0);
  device_->SetRenderState(kRsZWriteEnable, 1);
  EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, green, sizeof(V)), Result::Ok);
  device_->SetRenderState(kRsZFunc, kCmpLess);
  EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, red, sizeof(V)), Result::Ok);
  if (Gl()) {
    EXPECT_EQ(Pixel(bb, 10, 10) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(bb, 50, 10) & 0xFFFFFF, 0xFF0000u);
  }
  effect->EndPass();
  effect->End();
}

TEST_P(DeviceTest, DrawsBlendedQuadsTopRowFirst) {
  Surface* bb = nullptr;
  Effect* effect = StartPlainDraw(&bb);
  ASSERT_NE(effect, nullptr);
  // Opaque red over the top half, then half-transparent green over the left half.
  V red[] = {{0, 0, 0, 0xFFFF0000}, {64, 0, 0, 0xFFFF0000}, {0, 16, 0, 0xFFFF0000}, {64, 16, 0, 0xFFFF0000}};
  V green[] = {{0, 0, 0, 0x8000FF00}, {32, 0, 0, 0x8000FF00}, {0, 32, 0, 0x8000FF00}, {32, 32, 0, 0x8000FF00}};
  EXPECT_EQ(effect->SetTechnique(effect->GetTechniqueByName("main")), Result::Ok);
  effect->Begin(nullptr, 0);
  effect->BeginPass(0);
  EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, red, sizeof(V)), Result::Ok);
  device_->SetRenderState(kRsAlphaBlendEnable, 1);
  device_->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  device_->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, green, sizeof(V)), Result::Ok);
  effect->EndPass();
  effect->End();
  EXPECT_EQ(device_->Stats().draws, 2u);
  if (Gl()) {
    EXPECT_EQ(Pixel(bb, 48, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(bb, 48, 30) & 0xFFFFFF, 0x0000FFu);
    uint32_t mixed = Pixel(bb, 10, 30);
    EXPECT_NEAR(int((mixed >> 8) & 0xFF), 128, 2);
    EXPECT_NEAR(int(mixed & 0xFF), 127, 2);
    // The blend leaves the mixed pixel's alpha below 1: the file keeps it, or, asked for the
    // picture a window shows, writes it opaque.
    ASSERT_LT(mixed >> 24, 0xFFu);
    std::string png = ::testing::TempDir() + "/gfx_device.png";
    for (bool opaque : {false, true}) {
      EXPECT_EQ(device_->SaveSurfaceToPng(bb, png, opaque), Result::Ok);
      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
      image.format = PNG_FORMAT_BGRA;
      std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
      ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
      const uint8_t alpha = pixels[(size_t(30) * image.width + 10) * 4 + 3];
      EXPECT_EQ(alpha, opaque ? 0xFFu : mixed >> 24) << opaque;
    }
    std::remove(png.c_str());
  }
}

// A draw under the condition is carried out only when the last count let a pixel through;
// pixels the alpha test drops do not count.
TEST_P(DeviceTest, DrawsUnderTheConditionOnlyWhenTheCountFoundAPixel) {
  if (!Gl()) GTEST_SKIP() << "the null device draws no pixels";
  struct Case {
    uint32_t countedColour, expected;
  } cases[] = {{0x00FF0000, 0x0000FFu}, {0xFFFF0000, 0x00FF00u}};
  for (const Case& c : cases) {
    Surface* bb = nullptr;
    Effect* effect = StartPlainDraw(&bb);
    ASSERT_NE(effect, nullptr);
    // The counted draw covers one pixel only, off to the side.
    V counted[] = {{60, 0, 0, c.countedColour}, {61, 0, 0, c.countedColour}, {60, 1, 0, c.countedColour},
                   {61, 1, 0, c.countedColour}};
    V green[] = {{0, 0, 0, 0xFF00FF00}, {32, 0, 0, 0xFF00FF00}, {0, 32, 0, 0xFF00FF00}, {32, 32, 0, 0xFF00FF00}};
    device_->SetRenderState(kRsAlphaTestEnable, 1);
    device_->SetRenderState(kRsAlphaRef, 0);
    device_->SetRenderState(kRsAlphaFunc, kCmpGreater);
    effect->SetTechnique(effect->GetTechniqueByName("main"));
    effect->Begin(nullptr, 0);
    effect->BeginPass(0);
    device_->BeginPixelCount();
    EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, counted, sizeof(V)), Result::Ok);
    device_->EndPixelCount();
    device_->SetDrawCondition(1);
    EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, green, sizeof(V)), Result::Ok);
    device_->SetDrawCondition(0);
    effect->EndPass();
    effect->End();
    EXPECT_EQ(Pixel(bb, 10, 10) & 0xFFFFFF, c.expected) << std::hex << c.countedColour;
    // Without the condition a draw is carried out whatever the count found.
    V red[] = {{0, 0, 0, 0xFFFF0000}, {8, 0, 0, 0xFFFF0000}, {0, 8, 0, 0xFFFF0000}, {8, 8, 0, 0xFFFF0000}};
    effect->Begin(nullptr, 0);
    effect->BeginPass(0);
    EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, red, sizeof(V)), Result::Ok);
    effect->EndPass();
    effect->End();
    EXPECT_EQ(Pixel(bb, 2, 2) & 0xFFFFFF, 0xFF0000u);
  }
}

// The alpha test and fog work only where they can change a picture; elsewhere the plain
// program draws. A pass begun under states that need neither still tests alpha for a draw
// whose states ask for it, and fog from then on.
TEST_P(DeviceTest, AlphaTestHoldsForDrawsWhoseStatesNeedIt) {
  if (!Gl()) GTEST_SKIP() << "the null device draws no pixels";
  Surface* bb = nullptr;
  Effect* effect = StartPlainDraw(&bb);
  ASSERT_NE(effect, nullptr);
  V clear[] = {{0, 0, 0, 0x00FF0000}, {64, 0, 0, 0x00FF0000}, {0, 32, 0, 0x00FF0000}, {64, 32, 0, 0x00FF0000}};
  device_->SetRenderState(kRsAlphaTestEnable, 0);
  effect->SetTechnique(effect->GetTechniqueByName("main"));
  effect->Begin(nullptr, 0);
  effect->BeginPass(0);
  // Opaque, alpha 0: the test must drop every pixel.
  device_->SetRenderState(kRsAlphaTestEnable, 1);
  device_->SetRenderState(kRsAlphaRef, 0);
  device_->SetRenderState(kRsAlphaFunc, kCmpGreater);
  EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, clear, sizeof(V)), Result::Ok);
  effect->EndPass();
  effect->End();
  EXPECT_EQ(Pixel(bb, 10, 10) & 0xFFFFFF, 0x0000FFu) << "an alpha-0 pixel replaced the target";
  // Without the test the same draw replaces it.
  device_->SetRenderState(kRsAlphaTestEnable, 0);
  effect->Begin(nullptr, 0);
  effect->BeginPass(0);
  EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, clear, sizeof(V)), Result::Ok);
  effect->EndPass();
  effect->End();
  EXPECT_EQ(Pixel(bb, 10, 10) & 0xFFFFFF, 0xFF0000u);
}

// A source naming KS_NEUTRAL draws with its neutral program while the add colour is zero
// and with its plain program otherwise, switching between the draws of one pass.
TEST_P(DeviceTest, NeutralProgramDrawsOnlyWhileTheAddColourIsZero) {
  if (!Gl()) GTEST_SKIP() << "the null device draws no pixels";
  static const char* const fragment = R"(
uniform vec4 u_addColor;
in vec4 v_color;
void main() {
  vec4 c = v_color;
#ifndef KS_NEUTRAL
  c.rgb += u_addColor.rgb;
#endif
  ks_color = ks_finish(c, 1.0);
}
)";
  static const EffectParamDesc params[] = {kParams[0], {"ADDCOLOR", "u_addColor", host::gfx::ParamType::Float4, 1,
                                                        Sampler::PointClamp, 0, nullptr}};
  const EffectSource source = {"neutral", kVs, fragment, kTechniques, 1, params, 2};
  Surface* bb = nullptr;
  Effect* effect = StartPlainDraw(&bb, source);
  ASSERT_NE(effect, nullptr);
  const EffectHandle add = effect->GetParameterBySemantic(0, "ADDCOLOR");
  struct Case {
    float add[4];
    uint32_t pixel;
  };
  const Case cases[] = {{{0, 0, 0, 0}, 0x000040}, {{1, 0, 0, 0}, 0xFF0040}, {{0, 0, 0, 1}, 0x000040}, {{0, 1, 0, 0}, 0x00FF40}};
  V quad[] = {{0, 0, 0, 0xFF000040}, {64, 0, 0, 0xFF000040}, {0, 32, 0, 0xFF000040}, {64, 32, 0, 0xFF000040}};
  const uint64_t built = device_->Stats().plainProgramsBuilt;
  effect->SetTechnique(effect->GetTechniqueByName("main"));
  effect->Begin(nullptr, 0);
  effect->BeginPass(0);
  for (const Case& c : cases) {
    effect->SetVector(add, c.add);
    effect->CommitChanges();
    EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(V)), Result::Ok);
    EXPECT_EQ(Pixel(bb, 10, 10) & 0xFFFFFF, c.pixel) << c.add[0] << " " << c.add[1];
  }
  effect->EndPass();
  effect->End();
  if (device_->IsSoftware()) {
    EXPECT_EQ(device_->Stats().plainProgramsBuilt, built + 2);  // neutral, plain
  }
}

// Every setter that can change a colour the neutral program leaves out, on the effect's own
// values and on one shared through a pool (set by this effect or another): the draw after a
// change to a non-neutral value draws with the plain program, inside the pass, and the first
// draw after the neutral value is back draws with the neutral one again, in the next pass.
TEST_P(DeviceTest, NeutralProgramFollowsEverySetterOfTheColours) {
  if (!Gl()) GTEST_SKIP() << "the null device draws no pixels";
  static const char* const fragment = R"(
uniform vec4 u_addColor;
uniform vec4 u_exCol0;
uniform vec4 u_exCol1;
in vec4 v_color;
void main() {
  vec4 c = v_color;
#ifdef KS_NEUTRAL
  c.g = 1.0;  // tells the neutral program's pixels apart
#else
  c.rgb = c.rgb * u_exCol0.rgb * u_exCol1.rgb + u_addColor.rgb;
#endif
  ks_color = ks_finish(c, 1.0);
}
)";
  static const float ones[4] = {1, 1, 1, 1};
  static const EffectParamDesc params[] = {
      kParams[0],
      {"ADDCOLOR", "u_addColor", host::gfx::ParamType::Float4, 1, Sampler::PointClamp, 0, nullptr},
      {"EXTEXTURECOL0", "u_exCol0", host::gfx::ParamType::Float4, 1, Sampler::PointClamp, 0, ones},
      {"EXTEXTURECOL1", "u_exCol1", host::gfx::ParamType::Float4, 1, Sampler::PointClamp, 1, ones}};
  const EffectSource source = {"neutral", kVs, fragment, kTechniques, 1, params, 4};
  EffectPool pool;
  Surface* bb = nullptr;
  Effect* effect = StartPlainDraw(&bb, source, &pool);
  ASSERT_NE(effect, nullptr);
  Effect* made = nullptr;
  ASSERT_EQ(device_->CreateEffect(source, &pool, &made), Result::Ok);
  const std::unique_ptr<Effect> other(made);
  enum Setter { kVector, kFloat, kFloatArray, kMatrix };
  struct Case {
    const char* what;
    const char* semantic;
    bool throughOther;  // set through the other effect on the pool
    Setter setter;
    float value[4];     // SetFloat sends the first, SetFloatArray the first three
    uint32_t pixel;     // drawn after the change; 0: the neutral program's
  };
  const Case cases[] = {
      {"add, vector", "ADDCOLOR", false, kVector, {1, 0, 0, 0}, 0xFF4040},
      {"add, vector, alpha only", "ADDCOLOR", false, kVector, {0, 0, 0, 1}, 0},
      {"add, float", "ADDCOLOR", false, kFloat, {1, 0, 0, 0}, 0xFF4040},
      {"add, float array", "ADDCOLOR", false, kFloatArray, {0, 0, 1, 0}, 0x4040FF},
      {"add, matrix refused", "ADDCOLOR", false, kMatrix, {1, 1, 1, 1}, 0},
      {"layer colour, vector", "EXTEXTURECOL0", false, kVector, {0, 1, 1, 1}, 0x004040},
      {"layer colour, vector, alpha only", "EXTEXTURECOL0", false, kVector, {1, 1, 1, 0}, 0},
      {"layer colour, float", "EXTEXTURECOL0", false, kFloat, {0, 1, 1, 1}, 0x004040},
      {"layer colour, float array", "EXTEXTURECOL0", false, kFloatArray, {1, 0, 1, 1}, 0x400040},
      {"shared layer colour, vector", "EXTEXTURECOL1", false, kVector, {1, 1, 0, 1}, 0x404000},
      {"shared layer colour, float", "EXTEXTURECOL1", false, kFloat, {0, 1, 1, 1}, 0x004040},
      {"shared layer colour through the other effect, vector", "EXTEXTURECOL1", true, kVector, {1, 0, 1, 1},
       0x400040},
      {"shared layer colour through the other effect, float array", "EXTEXTURECOL1", true, kFloatArray, {1, 1, 0, 1},
       0x404000},
  };
  auto set = [](Effect* e, const Case& c, const float* v) {
    const EffectHandle h = e->GetParameterBySemantic(0, c.semantic);
    const float m[16] = {v[0], v[1], v[2], v[3]};
    switch (c.setter) {
      case kVector:
        return e->SetVector(h, v);
      case kFloat:
        return e->SetFloat(h, v[0]);
      case kFloatArray:
        return e->SetFloatArray(h, v, 3);
      case kMatrix:
        return e->SetMatrix(h, m);
    }
    return Result::Fail;
  };
  // Without a neutral program (a hardware device) the plain one draws the neutral values.
  const uint32_t neutral = device_->IsSoftware() ? 0x40FF40 : 0x404040;
  V quad[] = {{0, 0, 0, 0xFF404040}, {64, 0, 0, 0xFF404040}, {0, 32, 0, 0xFF404040}, {64, 32, 0, 0xFF404040}};
  auto draw = [&] {
    EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(V)), Result::Ok);
    return Pixel(bb, 10, 10) & 0xFFFFFF;
  };
  effect->SetTechnique(effect->GetTechniqueByName("main"));
  for (const Case& c : cases) {
    Effect* setter = c.throughOther ? other.get() : effect;
    const float n = std::strcmp(c.semantic, "ADDCOLOR") == 0 ? 0.0f : 1.0f;
    const float back[4] = {n, n, n, n};
    effect->Begin(nullptr, 0);
    effect->BeginPass(0);
    EXPECT_EQ(draw(), neutral) << c.what << ": before";
    EXPECT_EQ(set(setter, c, c.value), c.setter == kMatrix ? Result::InvalidCall : Result::Ok) << c.what;
    effect->CommitChanges();
    EXPECT_EQ(draw(), c.pixel ? c.pixel : neutral) << c.what;
    effect->EndPass();
    effect->End();
    set(setter, c, back);
    effect->Begin(nullptr, 0);
    effect->BeginPass(0);
    EXPECT_EQ(draw(), neutral) << c.what << ": back";
    effect->EndPass();
    effect->End();
  }
}

// On the software device a technique's programs wait for the draws that need them, so a
// program that does not build would be found only by such a draw: asked for every program,
// the effect builds each now and names the one that fails.
TEST_P(DeviceTest, EveryProgramOfATechniqueBuildsOnAsking) {
  static const char* const fragment = R"(
in vec4 v_color;
void main() {
#ifdef KS_NEUTRAL
  vec4 c = no_such_value;
#else
  vec4 c = v_color;
#endif
  ks_color = ks_finish(c, 1.0);
}
)";
  const EffectSource broken = {"neutral broken", kVs, fragment, kTechniques, 1, kParams, 1};
  struct Case {
    const EffectSource* source;
    bool builds;
  };
  const Case cases[] = {{&kSource, true}, {&broken, !device_->IsSoftware()}};
  for (const Case& c : cases) {
    Effect* raw = nullptr;
    ASSERT_EQ(device_->CreateEffect(*c.source, nullptr, &raw), Result::Ok);
    std::unique_ptr<Effect> effect(raw);
    const EffectHandle main = effect->GetTechniqueByName("main");
    EXPECT_EQ(effect->CompileTechnique(main), Result::Ok) << c.source->name;
    EXPECT_EQ(effect->BuildPrograms(main), c.builds ? Result::Ok : Result::Fail) << c.source->name;
    if (!c.builds) {
      EXPECT_NE(effect->LastError().find("no_such_value"), std::string::npos) << effect->LastError();
    }
  }
}

TEST(DeviceEpilogue, MattersWhereFogOrTheAlphaTestCanChangeThePicture) {
  struct Case {
    const char* what;
    uint32_t fog, test, func, ref, blend, src, dest, op, zEnable, zWrite;
    bool matters;
  };
  const Case cases[] = {
      {"nothing asked", 0, 0, kCmpGreater, 0, 1, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOpAdd, 1, 1, false},
      {"fog", 1, 0, kCmpGreater, 0, 1, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOpAdd, 0, 0, true},
      {"test always passes", 0, 1, kCmpAlways, 0, 0, kBlendOne, kBlendZero, kBlendOpAdd, 1, 1, false},
      {"alpha blend, no depth", 0, 1, kCmpGreater, 0, 1, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOpAdd, 0, 1, false},
      {"additive, depth kept", 0, 1, kCmpGreater, 0, 1, kBlendSrcAlpha, kBlendOne, kBlendOpAdd, 1, 0, false},
      {"subtractive", 0, 1, kCmpNotEqual, 0, 1, kBlendSrcAlpha, kBlendOne, kBlendOpRevSubtract, 0, 0, false},
      {"blend writes depth", 0, 1, kCmpGreater, 0, 1, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOpAdd, 1, 1, true},
      {"opaque", 0, 1, kCmpGreater, 0, 1, kBlendOne, kBlendZero, kBlendOpAdd, 0, 0, true},
      {"blending off", 0, 1, kCmpGreater, 0, 0, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOpAdd, 0, 0, true},
      {"premultiplied", 0, 1, kCmpGreater, 0, 1, kBlendOne, kBlendInvSrcAlpha, kBlendOpAdd, 0, 0, true},
      {"reference above 0", 0, 1, kCmpGreater, 8, 1, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOpAdd, 0, 0, true},
      {"drops alpha 1", 0, 1, kCmpGreaterEqual, 2, 1, kBlendSrcAlpha, kBlendOne, kBlendOpAdd, 0, 0, true},
      {"min", 0, 1, kCmpGreater, 0, 1, kBlendSrcAlpha, kBlendOne, kBlendOpMin, 0, 0, true},
  };
  for (const Case& c : cases) {
    uint32_t rs[kRenderStateCount] = {};
    rs[kRsFogEnable] = c.fog;
    rs[kRsAlphaTestEnable] = c.test;
    rs[kRsAlphaFunc] = c.func;
    rs[kRsAlphaRef] = c.ref;
    rs[kRsAlphaBlendEnable] = c.blend;
    rs[kRsSrcBlend] = c.src;
    rs[kRsDestBlend] = c.dest;
    rs[kRsBlendOp] = c.op;
    rs[kRsZEnable] = c.zEnable;
    rs[kRsZWriteEnable] = c.zWrite;
    EXPECT_EQ(Device::EpilogueMatters(rs), c.matters) << c.what;
  }
}

TEST_P(DeviceTest, LostDeviceResetsOnlyAfterDefaultPoolIsReleased) {
  Texture* managed = nullptr;
  Texture* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, kFmtA8, Pool::Managed, &managed), Result::Ok);
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, kUsageRenderTarget, kFmtA8R8G8B8, Pool::Default, &target), Result::Ok);
  device_->SimulateLost(1);
  EXPECT_EQ(device_->Present(), Result::DeviceLost);
  EXPECT_EQ(device_->TestCooperativeLevel(), Result::DeviceLost);
  EXPECT_EQ(device_->TestCooperativeLevel(), Result::DeviceNotReset);
  PresentParams pp = device_->Params();
  EXPECT_EQ(device_->Reset(&pp), Result::InvalidCall);
  Release(target);
  EXPECT_EQ(device_->LiveDefaultResources(), 0u);
  EXPECT_EQ(device_->Reset(&pp), Result::Ok);
  EXPECT_EQ(device_->TestCooperativeLevel(), Result::Ok);
  EXPECT_EQ(device_->Present(), Result::Ok);
  delete managed;
}

TEST_P(DeviceTest, TexturesLockUpdateAndReadBack) {
  Texture* staging = nullptr;
  Texture* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 2, 1, 0, kFmtA8R8G8B8, Pool::SystemMem, &staging), Result::Ok);
  ASSERT_EQ(device_->CreateTexture(4, 2, 1, kUsageRenderTarget | kUsageDynamic, kFmtA8R8G8B8, Pool::Default, &target),
            Result::Ok);
  LockedRect lr;
  Rect sub = {1, 1, 3, 2};
  ASSERT_EQ(staging->LockRect(0, &lr, &sub, 0), Result::Ok);
  EXPECT_EQ(lr.pitch, 16);
  static_cast<uint32_t*>(lr.bits)[0] = 0x11223344;
  EXPECT_EQ(staging->LockRect(0, &lr, nullptr, 0), Result::InvalidCall);
  staging->UnlockRect(0);
  EXPECT_EQ(device_->UpdateTexture(staging, target), Result::Ok);
  EXPECT_EQ(Pixel(staging->GetSurfaceLevel(0), 1, 1), 0x11223344u);
  if (Gl()) {
    EXPECT_EQ(Pixel(target->GetSurfaceLevel(0), 1, 1), 0x11223344u);
  }
  Rect outside = {0, 0, 5, 2};
  EXPECT_EQ(staging->LockRect(0, &lr, &outside, 0), Result::InvalidCall);
  delete staging;
  delete target;
}

TEST_P(DeviceTest, DiscardedStagingReadsZerosAndTakesNewPixels) {
  // A small level lives on the heap, a large one in pages of its own.
  for (uint32_t side : {4u, 256u}) {
    Texture* staging = nullptr;
    ASSERT_EQ(device_->CreateTexture(side, side, 1, 0, kFmtA8R8G8B8, Pool::SystemMem, &staging), Result::Ok);
    LockedRect lr;
    ASSERT_EQ(staging->LockRect(0, &lr, nullptr, 0), Result::Ok);
    std::memset(lr.bits, 0x5A, size_t(lr.pitch) * side);
    staging->UnlockRect(0);
    EXPECT_EQ(staging->DiscardMemory(), Result::Ok);
    EXPECT_EQ(Pixel(staging->GetSurfaceLevel(0), 0, 0), 0u) << side;
    EXPECT_EQ(Pixel(staging->GetSurfaceLevel(0), int(side) - 1, int(side) - 1), 0u) << side;
    ASSERT_EQ(staging->LockRect(0, &lr, nullptr, 0), Result::Ok);
    static_cast<uint32_t*>(lr.bits)[1] = 0x11223344;
    staging->UnlockRect(0);
    EXPECT_EQ(Pixel(staging->GetSurfaceLevel(0), 1, 0), 0x11223344u) << side;
    delete staging;
  }
  Texture* onDevice = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, kFmtA8R8G8B8, Pool::Managed, &onDevice), Result::Ok);
  EXPECT_EQ(onDevice->DiscardMemory(), Result::InvalidCall);
  delete onDevice;
}

TEST_P(DeviceTest, BufferLocksKeepWhatTheyDoNotDiscard) {
  Effect* effect = nullptr;
  ASSERT_EQ(device_->CreateEffect(kSource, nullptr, &effect), Result::Ok);
  VertexDeclaration* decl = nullptr;
  device_->CreateVertexDeclaration(kSimple, &decl);
  VertexBuffer* vb = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(8 * sizeof(V), kUsageDynamic | kUsageWriteOnly, Pool::Default, &vb), Result::Ok);
  auto quad = [](float x0, float x1, uint32_t color, V* out) {
    V q[4] = {{x0, 0, 0, color}, {x1, 0, 0, color}, {x0, 32, 0, color}, {x1, 32, 0, color}};
    std::memcpy(out, q, sizeof(q));
  };
  void* bits = nullptr;
  ASSERT_EQ(vb->Lock(0, 4 * sizeof(V), &bits, 0), Result::Ok);
  quad(0, 16, 0xFFFF0000, static_cast<V*>(bits));
  vb->Unlock();
  // A discarding lock further in keeps what lies before it.
  ASSERT_EQ(vb->Lock(4 * sizeof(V), 4 * sizeof(V), &bits, kLockDiscard), Result::Ok);
  quad(16, 32, 0xFF00FF00, static_cast<V*>(bits));
  vb->Unlock();
  EXPECT_EQ(vb->Lock(0, 0, &bits, kLockReadOnly), Result::InvalidCall) << "device buffers are written only";
  EXPECT_EQ(vb->Lock(4 * sizeof(V), 5 * sizeof(V), &bits, 0), Result::InvalidCall);

  float size[2] = {64, 32};
  effect->SetFloatArray(effect->GetParameterBySemantic(0, "SCREENSIZE"), size, 2);
  device_->SetVertexDeclaration(decl);
  device_->SetRenderState(kRsZEnable, 0);
  device_->SetStreamSource(0, vb, 0, sizeof(V));
  device_->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
  effect->SetTechnique(effect->GetTechniqueByName("main"));
  effect->Begin(nullptr, 0);
  effect->BeginPass(0);
  const uint64_t sent = device_->DrawCallsSent();
  EXPECT_EQ(device_->DrawPrimitive(Primitive::TriangleStrip, 0, 2), Result::Ok);
  EXPECT_EQ(device_->DrawPrimitive(Primitive::TriangleStrip, 4, 2), Result::Ok);
  // Discarding from the start renews the buffer: the first quad is blue now.
  ASSERT_EQ(vb->Lock(0, 4 * sizeof(V), &bits, kLockDiscard), Result::Ok);
  quad(32, 48, 0xFF0000FF, static_cast<V*>(bits));
  vb->Unlock();
  EXPECT_EQ(device_->DrawPrimitive(Primitive::TriangleStrip, 0, 2), Result::Ok);
  effect->EndPass();
  effect->End();
  // The two draws of equal state went as one call; the lock between sent them.
  EXPECT_EQ(device_->DrawCallsSent() - sent, Gl() ? 2u : 3u);
  EXPECT_EQ(device_->Stats().draws, 3u);
  Surface* bb = nullptr;
  device_->GetBackBuffer(&bb);
  if (Gl()) {
    EXPECT_EQ(Pixel(bb, 8, 16) & 0xFFFFFF, 0xFF0000u) << "drawn before the renewal";
    EXPECT_EQ(Pixel(bb, 24, 16) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(bb, 40, 16) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Pixel(bb, 56, 16) & 0xFFFFFF, 0u);
  }
  delete vb;
  delete decl;
  delete effect;
}

TEST_P(DeviceTest, EffectsOfOneSourceKeepTheirOwnValues) {
  // Both effects run the same program: each pass must bring its own values back.
  Effect* a = nullptr;
  Effect* b = nullptr;
  ASSERT_EQ(device_->CreateEffect(kSource, nullptr, &a), Result::Ok);
  ASSERT_EQ(device_->CreateEffect(kSource, nullptr, &b), Result::Ok);
  VertexDeclaration* decl = nullptr;
  device_->CreateVertexDeclaration(kSimple, &decl);
  device_->SetVertexDeclaration(decl);
  device_->SetRenderState(kRsZEnable, 0);
  device_->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
  V red[] = {{0, 0, 0, 0xFFFF0000}, {16, 0, 0, 0xFFFF0000}, {0, 32, 0, 0xFFFF0000}, {16, 32, 0, 0xFFFF0000}};
  const float full[2] = {64, 32}, half[2] = {128, 32};  // b draws at half the width
  a->SetFloatArray(a->GetParameterBySemantic(0, "SCREENSIZE"), full, 2);
  b->SetFloatArray(b->GetParameterBySemantic(0, "SCREENSIZE"), half, 2);
  for (Effect* e : {a, b, a}) {
    e->SetTechnique(e->GetTechniqueByName("main"));
    e->Begin(nullptr, 0);
    e->BeginPass(0);
    device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, red, sizeof(V));
    e->EndPass();
    e->End();
    for (V& v : red) v.x += 16;
  }
  // a: pixels 0..16; b (units of half a pixel): 8..16; a again: 32..48.
  Surface* bb = nullptr;
  device_->GetBackBuffer(&bb);
  if (Gl()) {
    EXPECT_EQ(Pixel(bb, 4, 16) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(bb, 12, 16) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(bb, 20, 16) & 0xFFFFFF, 0u) << "the third pass drew with b's size";
    EXPECT_EQ(Pixel(bb, 36, 16) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(bb, 52, 16) & 0xFFFFFF, 0u);
  }
  delete decl;
  delete b;
  delete a;
}

TEST_P(DeviceTest, DeviceTextureLocksHoldTheLevelsPixels) {
  Texture* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, kFmtA8R8G8B8, Pool::Managed, &texture), Result::Ok);
  LockedRect lr;
  ASSERT_EQ(texture->LockRect(0, &lr, nullptr, 0), Result::Ok);
  EXPECT_EQ(lr.pitch, 16);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(static_cast<uint32_t*>(lr.bits)[i], 0u) << "a new level is zero";
    static_cast<uint32_t*>(lr.bits)[i] = 0xFF000000u | uint32_t(i);
  }
  texture->UnlockRect(0);
  Rect middle = {1, 1, 3, 3};
  ASSERT_EQ(texture->LockRect(0, &lr, &middle, 0), Result::Ok);
  EXPECT_EQ(lr.pitch, 8) << "the rectangle's rows";
  if (Gl()) {
    EXPECT_EQ(static_cast<uint32_t*>(lr.bits)[0], 0xFF000005u) << "what the level held there";
  }
  static_cast<uint32_t*>(lr.bits)[3] = 0xFFABCDEFu;  // pixel (2, 2)
  texture->UnlockRect(0);
  if (Gl()) {
    Surface* level = texture->GetSurfaceLevel(0);
    EXPECT_EQ(Pixel(level, 2, 2), 0xFFABCDEFu);
    EXPECT_EQ(Pixel(level, 1, 1), 0xFF000005u) << "the rest of the rectangle is kept";
    EXPECT_EQ(Pixel(level, 3, 3), 0xFF00000Fu);
  }
  delete texture;
}

// Locks share rows the device keeps between them: a new level still reads zero after an
// earlier lock filled them, and two levels locked at once hold their own pixels.
TEST_P(DeviceTest, NewLevelsLockZeroAndLocksHeldTogetherKeepTheirOwnRows) {
  Texture *first = nullptr, *second = nullptr, *third = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, kFmtA8R8G8B8, Pool::Managed, &first), Result::Ok);
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, kFmtA8R8G8B8, Pool::Managed, &second), Result::Ok);
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, kFmtA8R8G8B8, Pool::Managed, &third), Result::Ok);
  LockedRect a, b;
  ASSERT_EQ(first->LockRect(0, &a, nullptr, 0), Result::Ok);
  for (int i = 0; i < 64; ++i) static_cast<uint32_t*>(a.bits)[i] = 0xFF112233u;
  first->UnlockRect(0);
  ASSERT_EQ(second->LockRect(0, &a, nullptr, 0), Result::Ok);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<uint32_t*>(a.bits)[i], 0u) << "texel " << i;
  ASSERT_EQ(third->LockRect(0, &b, nullptr, 0), Result::Ok);
  EXPECT_NE(a.bits, b.bits);
  for (int i = 0; i < 16; ++i) {
    static_cast<uint32_t*>(a.bits)[i] = 0xFF0000FFu;
    static_cast<uint32_t*>(b.bits)[i] = 0xFF00FF00u;
  }
  third->UnlockRect(0);
  second->UnlockRect(0);
  if (Gl()) {
    EXPECT_EQ(Pixel(first->GetSurfaceLevel(0), 7, 7), 0xFF112233u);
    EXPECT_EQ(Pixel(second->GetSurfaceLevel(0), 3, 3), 0xFF0000FFu);
    EXPECT_EQ(Pixel(third->GetSurfaceLevel(0), 3, 3), 0xFF00FF00u);
  }
  delete third;
  delete second;
  delete first;
}

// The copy of a frame onto the back buffer is made by the present straight into the window,
// a multisampled target is resolved once until it is drawn into again, and the back buffer
// still reads as the copy made it.
TEST_P(DeviceTest, CopiesOfAFrameResolveOnceAndReachTheWindowAtThePresent) {
  if (!Gl()) GTEST_SKIP() << "the null device makes no copies";
  Surface *bb = nullptr, *frame = nullptr;
  device_->GetBackBuffer(&bb);
  ASSERT_EQ(device_->CreateRenderTarget(64, 32, kFmtA8R8G8B8, MultiSample::Four, 0, 0, &frame), Result::Ok);
  Texture *a = nullptr, *b = nullptr;
  ASSERT_EQ(device_->CreateTexture(64, 32, 1, kUsageRenderTarget, kFmtA8R8G8B8, Pool::Default, &a), Result::Ok);
  ASSERT_EQ(device_->CreateTexture(64, 32, 1, kUsageRenderTarget, kFmtA8R8G8B8, Pool::Default, &b), Result::Ok);

  device_->SetRenderTarget(0, frame);
  device_->SetDepthStencilSurface(nullptr);
  device_->Clear(kClearTarget, 0xFFFF0000, 1.0f, 0);
  uint64_t copies = device_->CopiesMade();
  ASSERT_EQ(device_->StretchRect(frame, nullptr, bb, nullptr, TexFilter::Point), Result::Ok);
  ASSERT_EQ(device_->Present(), Result::Ok);
  EXPECT_EQ(device_->CopiesMade() - copies, 2u) << "a resolve and the present's copy";
  EXPECT_EQ(Pixel(bb, 5, 5) & 0xFFFFFF, 0xFF0000u) << "the back buffer, read after the present";

  device_->SetRenderTarget(0, frame);
  device_->Clear(kClearTarget, 0xFF00FF00, 1.0f, 0);
  copies = device_->CopiesMade();
  ASSERT_EQ(device_->StretchRect(frame, nullptr, a->GetSurfaceLevel(0), nullptr, TexFilter::Linear), Result::Ok);
  ASSERT_EQ(device_->StretchRect(frame, nullptr, b->GetSurfaceLevel(0), nullptr, TexFilter::Linear), Result::Ok);
  EXPECT_EQ(device_->CopiesMade() - copies, 3u) << "one resolve for two copies";
  EXPECT_EQ(Pixel(a->GetSurfaceLevel(0), 60, 30) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(Pixel(b->GetSurfaceLevel(0), 60, 30) & 0xFFFFFF, 0x00FF00u);

  // Drawn into again, the target is resolved anew; the back buffer copy reads the frame as
  // it was when the copy was asked for.
  ASSERT_EQ(device_->StretchRect(frame, nullptr, bb, nullptr, TexFilter::Point), Result::Ok);
  device_->SetRenderTarget(0, frame);
  device_->Clear(kClearTarget, 0xFF0000FF, 1.0f, 0);
  ASSERT_EQ(device_->StretchRect(frame, nullptr, a->GetSurfaceLevel(0), nullptr, TexFilter::Linear), Result::Ok);
  EXPECT_EQ(Pixel(bb, 5, 5) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(Pixel(a->GetSurfaceLevel(0), 5, 5) & 0xFFFFFF, 0x0000FFu);
  device_->SetRenderTarget(0, bb);
  Release(frame);
  Release(a);
  Release(b);
}

// Once a multisampled frame was resolved (for a copy), the next resolve redoes only the
// areas drawn since. An antialiased edge inside an area reads as a whole resolve gives it;
// the area is trusted (a pixel drawn outside it keeps its earlier resolve); what was drawn
// under the count's condition is resolved again only when the count found a pixel.
TEST_P(DeviceTest, AResolvedFrameIsResolvedAgainOnlyWhereItWasDrawn) {
  if (!Gl()) GTEST_SKIP() << "the null device makes no copies";
  Surface* bb = nullptr;
  Effect* effect = StartPlainDraw(&bb);
  ASSERT_NE(effect, nullptr);
  effect->SetTechnique(effect->GetTechniqueByName("main"));
  Surface *frame = nullptr, *whole = nullptr;
  Texture* copy = nullptr;
  ASSERT_EQ(device_->CreateRenderTarget(64, 32, kFmtA8R8G8B8, MultiSample::Four, 0, 0, &frame), Result::Ok);
  ASSERT_EQ(device_->CreateRenderTarget(64, 32, kFmtA8R8G8B8, MultiSample::Four, 0, 0, &whole), Result::Ok);
  ASSERT_EQ(device_->CreateTexture(64, 32, 1, kUsageRenderTarget, kFmtA8R8G8B8, Pool::Default, &copy), Result::Ok);
  device_->SetRenderState(kRsMultisampleAntialias, 1);
  auto draw = [&](Surface* target, const V* quad, uint32_t vertices, const Rect* area) {
    device_->SetRenderTarget(0, target);
    device_->SetDepthStencilSurface(nullptr);
    device_->SetDrawArea(area);
    effect->Begin(nullptr, 0);
    effect->BeginPass(0);
    EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, vertices - 2, quad, sizeof(V)), Result::Ok);
    effect->EndPass();
    effect->End();
    device_->SetDrawArea(nullptr);
  };
  const V blue[] = {{0, 0, 0, 0xFF0000FF}, {64, 0, 0, 0xFF0000FF}, {0, 32, 0, 0xFF0000FF}, {64, 32, 0, 0xFF0000FF}};
  const V slanted[] = {{0, 0, 0, 0xFFFF0000}, {30, 0, 0, 0xFFFF0000}, {0, 32, 0, 0xFFFF0000}};
  const Rect slantedArea = {0, 0, 31, 32};
  for (Surface* s : {frame, whole}) draw(s, blue, 4, nullptr);
  ASSERT_EQ(device_->StretchRect(frame, nullptr, copy->GetSurfaceLevel(0), nullptr, TexFilter::Point), Result::Ok);

  draw(frame, slanted, 3, &slantedArea);
  draw(whole, slanted, 3, nullptr);
  uint64_t copies = device_->CopiesMade();
  EXPECT_EQ(Pixel(frame, 40, 10) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(device_->CopiesMade() - copies, 1u) << "the slanted area alone";
  // Read now, compared at the end: reading the other frame resolves that one instead.
  std::vector<uint32_t> partly(31 * 32), wholly(31 * 32);
  ASSERT_EQ(device_->ReadPixels(frame, &slantedArea, partly.data(), 31 * 4), Result::Ok);

  const V green[] = {{40, 0, 0, 0xFF00FF00}, {64, 0, 0, 0xFF00FF00}, {40, 8, 0, 0xFF00FF00}, {64, 8, 0, 0xFF00FF00}};
  const Rect leftOfGreen = {40, 0, 50, 8};
  draw(frame, green, 4, &leftOfGreen);
  EXPECT_EQ(Pixel(frame, 45, 4) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(Pixel(frame, 60, 4) & 0xFFFFFF, 0x0000FFu) << "outside the area the earlier resolve stays";

  struct Case {
    uint32_t countedColour, expected;
    uint64_t copies;
  } cases[] = {{0x00FF0000, 0x0000FFu, 0}, {0xFFFF0000, 0xFFFF00u, 1}};
  device_->SetRenderState(kRsAlphaTestEnable, 1);
  device_->SetRenderState(kRsAlphaRef, 0);
  device_->SetRenderState(kRsAlphaFunc, kCmpGreater);
  const V counted[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}};
  const V yellow[] = {{40, 16, 0, 0xFFFFFF00}, {48, 16, 0, 0xFFFFFF00}, {40, 24, 0, 0xFFFFFF00}, {48, 24, 0, 0xFFFFFF00}};
  const Rect yellowArea = {40, 16, 48, 24};
  for (const Case& c : cases) {
    V dot[4];
    for (int k = 0; k < 4; ++k) dot[k] = {counted[k].x, counted[k].y, 0, c.countedColour};
    device_->BeginPixelCount();
    draw(copy->GetSurfaceLevel(0), dot, 4, nullptr);
    device_->EndPixelCount();
    device_->SetDrawCondition(1);
    draw(frame, yellow, 4, &yellowArea);
    device_->SetDrawCondition(0);
    copies = device_->CopiesMade();
    EXPECT_EQ(Pixel(frame, 44, 20) & 0xFFFFFF, c.expected) << std::hex << c.countedColour;
    EXPECT_EQ(device_->CopiesMade() - copies, c.copies) << std::hex << c.countedColour;
  }
  ASSERT_EQ(device_->ReadPixels(whole, &slantedArea, wholly.data(), 31 * 4), Result::Ok);
  EXPECT_EQ(partly, wholly) << "the slanted edge as a whole resolve gives it";
  EXPECT_NE(std::count(partly.begin(), partly.end(), 0xFFFF0000u) + std::count(partly.begin(), partly.end(), 0xFF0000FFu),
            std::ptrdiff_t(partly.size()))
      << "an edge of mixed pixels";
  device_->SetRenderTarget(0, bb);
  Release(frame);
  Release(whole);
  Release(copy);
}

INSTANTIATE_TEST_SUITE_P(Backends, DeviceTest, ::testing::Values(DeviceBackend::Gl, DeviceBackend::Null));

}  // namespace
}  // namespace host::gfx
