#include <gtest/gtest.h>

#include <algorithm>

#include "engine/asset/texture_list.h"
#include "engine/render/test/render_fixture.h"
#include "tools/kit/hip.h"

using namespace host::gfx;

namespace {

class TextureLists : public RenderFixture {
 protected:
  void SetUp() override { Start(DeviceBackend::Null, VX_RendererInitParam()); }
  // A list of the factory's kind with n small 8-bit images.
  template <typename Factory>
  VX_CTextureList* Make(uint32_t n, uint32_t w, uint32_t h, uint32_t bits) {
    Factory factory;
    uint32_t index = 0;
    EXPECT_EQ(VX_TextureListTable::Get()->Add(&factory, &index), 1);
    VX_CTextureList* list = VX_TextureListTable::Get()->Get(index);
    list->Setup(w, h, bits, 1);
    list->Reset(n);
    kit::HipImage image;
    image.width = image.height = 4;
    image.format = 1;
    image.pixels.assign(16, 3);
    files.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(image)));
    VX_CTextureFactory_HIP hip;
    for (uint32_t i = 0; i < n; ++i) list->AddTexture(files.back()->data(), uint32_t(files.back()->size()), &hip, nullptr);
    return list;
  }
};

TEST_F(TextureLists, TableEdges) {
  VX_CTextureList* list = Make<VXSTEAM_CStaticTextureListFactory>(2, 4, 4, 8);
  EXPECT_EQ(list->GetTexture(2), nullptr);
  VX_CTextureFactory_HIP hip;
  EXPECT_EQ(list->AddTexture(files.back()->data(), 8, &hip, nullptr), 0);
  EXPECT_EQ(list->Count(), 2u);
  EXPECT_EQ(list->Upload(0, 0), 1);
  EXPECT_EQ(list->Upload(5, 0), 0);
}

TEST_F(TextureLists, AStaticListPutOffUntilDrawnDecodesFromItsOwnDeflatedCopy) {
  kit::HipImage image;
  image.width = image.height = 8;
  image.pixels.assign(64, 0xFF336699);
  kit::Bytes bytes = kit::WriteHip(image);
  const uint32_t size = uint32_t(bytes.size());
  VXSTEAM_CStaticTextureListFactory factory;
  uint32_t index = 0;
  ASSERT_EQ(VX_TextureListTable::Get()->Add(&factory, &index), 1);
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(index);
  list->Reset(1);
  VX_CTextureFactory_HIP hip;
  ASSERT_EQ(list->AddTexture(bytes.data(), size, &hip, nullptr), 1);
  list->Setup(8, 8, 32, 1);
  EXPECT_EQ(list->UploadWhenDrawn(1, 0, bytes.data(), size), 0) << "no texture 1";
  ASSERT_EQ(list->UploadWhenDrawn(0, 0, bytes.data(), size), 1);
  auto* platform = static_cast<VXSTEAM_CStaticTextureList*>(list->Platform());
  EXPECT_TRUE(platform->UploadWaits()) << "nothing decoded before the first draw";
  // The pack the image came from is gone: the decode reads the list's copy (an opaque
  // picture, where the scribbled bytes would decode as clear texels).
  std::fill(bytes.begin(), bytes.end(), uint8_t(0));
  ASSERT_NE(platform->GetDrawTexture(), nullptr);
  EXPECT_FALSE(platform->UploadWaits());
  EXPECT_TRUE(platform->Opaque());
  // A later upload decodes from the copy again.
  EXPECT_EQ(list->Upload(0, 0), 1);
  EXPECT_TRUE(platform->Opaque());
}

TEST_F(TextureLists, DynamicRingSkipsUnchangedUploads) {
  auto* list = static_cast<VXSTEAM_CDynamicTextureList*>(Make<VXSTEAM_CDynamicTextureListFactory>(6, 4, 4, 8));
  ASSERT_EQ(list->Upload(0, 0), 1);
  EXPECT_EQ(list->RingPosition(), 0u);
  ASSERT_EQ(list->Upload(0, 0), 1);
  EXPECT_EQ(list->RingPosition(), 0u);  // same texture, unchanged: no new decode
  list->GetTexture(0)->dirty = 1;
  ASSERT_EQ(list->Upload(0, 0), 1);
  EXPECT_EQ(list->RingPosition(), 1u);
  std::vector<uint32_t> positions;
  for (uint32_t i = 1; i < 6; ++i) {
    list->Upload(i, 0);
    positions.push_back(list->RingPosition());
  }
  EXPECT_EQ(positions, (std::vector<uint32_t>{2, 3, 4, 0, 1}));
  EXPECT_EQ(list->IsUploaded(5), 1);
  // After a reset nothing is uploaded.
  r->GetDevice()->SimulateLost(0);
  r->BeginFrame();
  r->EndFrame();
  r->BeginFrame();
  r->EndFrame();
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(list->IsUploaded(i), 0);
  EXPECT_EQ(list->Upload(2, 0), 1);
  EXPECT_EQ(list->RingPosition(), 0u);
}

TEST_F(TextureLists, JointListsShareTheLeastRecentlyUsedEntries) {
  VX_CTextureList* wrong = Make<VXSTEAM_CJointDynamicTextureListFactory>(1, 512, 1024, 8);
  EXPECT_EQ(wrong->GetKind(), 0u);  // refused: only the joint device's size is taken
  EXPECT_EQ(wrong->Setup(512, 1024, 8, 1), 0);
  VX_CTextureList* list = Make<VXSTEAM_CJointDynamicTextureListFactory>(13, 1024, 1024, 8);
  VXSTEAM_CJointTextureDevice* joint = VXSTEAM_CJointTextureDevice::GetInstance();
  for (uint32_t i = 0; i < 12; ++i) {
    ASSERT_EQ(list->Upload(i, 0), 1);
    joint->Age();  // one frame each: texture 0 is the oldest
  }
  for (uint32_t i = 0; i < 12; ++i) EXPECT_TRUE(joint->Holds(list, i));
  ASSERT_EQ(list->Upload(12, 0), 1);
  int evicted = 0;
  for (uint32_t i = 0; i < 12; ++i) evicted += joint->Holds(list, i) ? 0 : 1;
  EXPECT_EQ(evicted, 1);
  EXPECT_FALSE(joint->Holds(list, 4) && joint->Holds(list, 0) && joint->Holds(list, 1) && joint->Holds(list, 2) &&
               joint->Holds(list, 3));
  EXPECT_EQ(list->IsUploaded(12), 1);
}

// A 32 x 32 picture: a frame two texels wide around a clear middle, and one visible texel
// at (20, 9) inside it; a static list of it narrows rectangles to the texels they can show.
TEST_F(TextureLists, RectanglesNarrowToTheTexelsTheyCanShow) {
  kit::HipImage image;
  image.width = image.height = 32;
  image.pixels.assign(32 * 32, 0x00FFFFFF);
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x)
      if (x < 2 || y < 2 || x >= 30 || y >= 30) image.pixels[y * 32 + x] = 0xFF804020;
  image.pixels[9 * 32 + 20] = 0x01FFFFFF;
  files.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(image)));
  // The second picture moves the lone texel to (14, 16).
  image.pixels[9 * 32 + 20] = 0x00FFFFFF;
  image.pixels[16 * 32 + 14] = 0x01FFFFFF;
  files.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(image)));
  VXSTEAM_CStaticTextureListFactory factory;
  uint32_t index = 0;
  ASSERT_EQ(VX_TextureListTable::Get()->Add(&factory, &index), 1);
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(index);
  list->Setup(32, 32, 32, 1);
  list->Reset(2);
  VX_CTextureFactory_HIP hip;
  for (size_t i = files.size() - 2; i < files.size(); ++i)
    ASSERT_EQ(list->AddTexture(files[i]->data(), uint32_t(files[i]->size()), &hip, nullptr), 1);
  ASSERT_EQ(list->Upload(0, 0), 1);
  VXSTEAM_CTextureList* platform = list->Platform();
  ASSERT_FALSE(platform->Opaque());
  struct Case {
    float rect[4];  // u0, v0, u1, v1 asked
    bool shows;
    float narrowed[4];
  };
  const float t = 1.0f / 32.0f;
  const Case cases[] = {
      {{0, 0, 1, 1}, true, {0, 0, 1, 1}},                                  // the whole picture
      {{0.5f, 0.5f, 0.5f, 0.5f}, false, {}},                               // a hollow middle's line
      {{8 * t, 12 * t, 24 * t, 28 * t}, false, {}},                        // clear, a texel from the frame
      {{0.5f, 0, 0.5f, 0.5f}, true, {0.5f, 0, 0.5f, 3 * t}},               // a top edge: its frame rows
      {{12 * t, 4 * t, 28 * t, 20 * t}, true, {19 * t, 8 * t, 22 * t, 11 * t}},  // the lone texel, one to spare
      {{3 * t, 3 * t, 29 * t, 29 * t}, true, {3 * t, 3 * t, 29 * t, 29 * t}},    // a texel from the frame: kept
      {{-0.5f, 0, 0.5f, 0.5f}, true, {-0.5f, 0, 0.5f, 0.5f}},              // wrapping: left as it is
  };
  const auto check = [platform](const float rect[4], bool shows, const float narrowed[4]) {
    float r[4] = {rect[0], rect[1], rect[2], rect[3]};
    SCOPED_TRACE(testing::Message() << r[0] * 32 << ", " << r[1] * 32 << " to " << r[2] * 32 << ", " << r[3] * 32);
    ASSERT_EQ(platform->NarrowToVisible(&r[0], &r[1], &r[2], &r[3]), shows);
    if (!shows) return;
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(r[k], narrowed[k]) << k;
  };
  // Each rectangle twice in a row (the second from the kept search), then more strips of
  // the bottom edge than the list keeps searches, so the second pass finds some forgotten.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(testing::Message() << "pass " << pass);
    for (const Case& c : cases)
      for (int again = 0; again < 2; ++again) check(c.rect, c.shows, c.narrowed);
    for (int k = 3; k < 28; ++k) {
      const float strip[4] = {k * t, 0.5f, (k + 1) * t, 1}, frameRows[4] = {k * t, 29 * t, (k + 1) * t, 1};
      check(strip, true, frameRows);
    }
  }
  // A new picture in the list forgets the searches of the old one (the lone texel asked last).
  check(cases[4].rect, true, cases[4].narrowed);
  const uint64_t stamp = platform->CellsStamp();
  ASSERT_EQ(list->Upload(1, 0), 1);
  EXPECT_NE(platform->CellsStamp(), stamp) << "narrowings kept by the stamp are void";
  float r[4] = {12 * t, 4 * t, 28 * t, 20 * t};
  ASSERT_TRUE(platform->NarrowToVisible(&r[0], &r[1], &r[2], &r[3]));
  const float moved[4] = {13 * t, 15 * t, 16 * t, 18 * t};
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(r[k], moved[k]) << k;
}

// A list noted for upload when drawn decodes at the first question whose answer needs the
// decoded image, whichever it is, and answers as a list uploaded at once does.
TEST_F(TextureLists, AnUploadNotedForTheFirstDrawHappensAtTheFirstQueryThatNeedsIt) {
  kit::HipImage image;
  image.width = 8;
  image.height = 4;
  image.pixels.assign(32, 0xFF336699);
  files.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(image)));
  VX_CTextureFactory_HIP hip;
  const auto make = [&] {
    VXSTEAM_CStaticTextureListFactory factory;
    uint32_t index = 0;
    EXPECT_EQ(VX_TextureListTable::Get()->Add(&factory, &index), 1);
    VX_CTextureList* list = VX_TextureListTable::Get()->Get(index);
    list->Reset(1);
    EXPECT_EQ(list->AddTexture(files.back()->data(), uint32_t(files.back()->size()), &hip, nullptr), 1);
    list->Setup(8, 4, 32, 1);
    return list->Platform();
  };
  VXSTEAM_CTextureList* eager = make();
  ASSERT_EQ(eager->Upload(0, 0), 1);
  ASSERT_TRUE(eager->Opaque());
  struct Query {
    const char* name;
    bool (*ask)(VXSTEAM_CTextureList*, VXSTEAM_CTextureList*);  // the noted list, the eager one
  };
  const Query queries[] = {
      {"device texture", [](VXSTEAM_CTextureList* l, VXSTEAM_CTextureList*) { return l->GetDeviceTexture() != nullptr; }},
      {"draw texture", [](VXSTEAM_CTextureList* l, VXSTEAM_CTextureList*) { return l->GetDrawTexture() != nullptr; }},
      {"opaque", [](VXSTEAM_CTextureList* l, VXSTEAM_CTextureList*) { return l->Opaque(); }},
      {"image rectangle",
       [](VXSTEAM_CTextureList* l, VXSTEAM_CTextureList* e) {
         return std::equal(l->UVRect(), l->UVRect() + 4, e->UVRect());
       }},
      {"visible part",
       [](VXSTEAM_CTextureList* l, VXSTEAM_CTextureList*) {
         float r[4] = {0, 0, 1, 1};
         return l->NarrowToVisible(&r[0], &r[1], &r[2], &r[3]);
       }},
  };
  for (const Query& q : queries) {
    SCOPED_TRACE(q.name);
    VXSTEAM_CTextureList* noted = make();
    ASSERT_EQ(noted->UploadWhenDrawn(0, 0, nullptr, 0), 1);
    EXPECT_TRUE(noted->UploadWaits());
    EXPECT_EQ(noted->GetWidth(), 8u) << "the size is known without a decode";
    EXPECT_TRUE(noted->UploadWaits());
    EXPECT_TRUE(q.ask(noted, eager));
    EXPECT_FALSE(noted->UploadWaits());
  }
  // An upload made directly takes the noted one's place; a missing image is not noted.
  VXSTEAM_CTextureList* noted = make();
  ASSERT_EQ(noted->UploadWhenDrawn(0, 0, nullptr, 0), 1);
  ASSERT_EQ(noted->Upload(0, 0), 1);
  EXPECT_FALSE(noted->UploadWaits());
  EXPECT_EQ(noted->UploadWhenDrawn(1, 0, nullptr, 0), 0);
  EXPECT_FALSE(noted->UploadWaits());
}

}  // namespace
