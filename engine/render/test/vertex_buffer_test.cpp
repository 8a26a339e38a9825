/*
 * Checks the rules of the CPU-side vertex buffers, their device storage and the stream table, all
 * against the null device that the fixture starts. A buffer hands out places from a cursor, a mark
 * splits what was uploaded earlier from what is new, and the device copy can be dropped and
 * refilled from memory. The last test moves on to the table that shares buffers between runs,
 * where a frame's runs end with the frame.
 */
#include <gtest/gtest.h>

#include "engine/render/stream_table.h"
#include "engine/render/test/render_fixture.h"

using namespace host::gfx;

namespace {

class VertexBuffers : public RenderFixture {
 protected:
  void SetUp() override { Start(DeviceBackend::Null, VX_RendererInitParam()); }
};

TEST_F(VertexBuffers, ReserveMarkRewindAndUpload) {
  VXSTEAM_CVertexBufferFactory_Sprite factory;
  std::unique_ptr<VX_CVertexBuffer> b(factory.Create(10));
  ASSERT_TRUE(b);
  uint32_t first = 99;
  EXPECT_EQ(b->Reserve(10, &first), 0);  // the whole count never fits
  EXPECT_EQ(b->Cursor(), 0u);
  EXPECT_EQ(b->Reserve(9, &first), 1);
  EXPECT_EQ(first, 0u);
  // Nine of the ten places are taken, so without this the next three would be refused.
  b->Clear();
  EXPECT_EQ(b->Reserve(3, &first), 1);
  b->SetMark();
  uint64_t uploads = r->GetDevice()->Stats().draws;
  EXPECT_EQ(b->UploadNew(), 1);  // nothing new since the mark
  EXPECT_EQ(b->Reserve(2, &first), 1);
  EXPECT_EQ(first, 3u);
  EXPECT_EQ(b->UploadNew(), 1);
  // The cursor stands at 3 + 2 = 5 here and goes back to the mark at 3.
  b->Rewind();
  EXPECT_EQ(b->Cursor(), 3u);
  EXPECT_EQ(r->GetDevice()->Stats().draws, uploads);
}

TEST_F(VertexBuffers, StripBuffersAreIndexBuffersAndComeBackAfterReset) {
  VXSTEAM_CStripBufferFactory factory;
  std::unique_ptr<VX_CVertexBuffer> b(factory.Create(6));
  auto* strip = dynamic_cast<VXSTEAM_CBaseVertexBuffer*>(b.get());
  ASSERT_TRUE(strip && strip->DeviceBuffer());
  EXPECT_TRUE(strip->DeviceBuffer()->IsIndex());
  EXPECT_EQ(strip->DeviceBuffer()->GetSize(), 12u);
  uint32_t first = 0;
  b->Reserve(3, &first);
  const uint16_t indices[3] = {4, 5, 6};
  std::memcpy(b->Memory(), indices, 6);
  EXPECT_EQ(b->ReleaseDevice(), 1);
  EXPECT_EQ(strip->DeviceBuffer(), nullptr);
  // No upload ran after the indices were written to memory, so the restore itself has to fill the
  // new device buffer; the third index read back below shows that it did.
  EXPECT_EQ(strip->RestoreDevice(), 1);
  ASSERT_TRUE(strip->DeviceBuffer());
  void* bits = nullptr;
  ASSERT_EQ(strip->DeviceBuffer()->Lock(0, 6, &bits, 0), Result::Ok);
  EXPECT_EQ(static_cast<uint16_t*>(bits)[2], 6);
  strip->DeviceBuffer()->Unlock();
}

TEST_F(VertexBuffers, StaticDeviceStorageGrowsWithWhatTheBufferHolds) {
  VXSTEAM_CVertexBufferFactory_BASIC3D factory;
  std::unique_ptr<VX_CVertexBuffer> b(factory.Create(200000));
  auto* model = b ? b->Platform() : nullptr;
  ASSERT_TRUE(model && model->IsStatic() && model->DeviceBuffer());
  EXPECT_EQ(model->DeviceBuffer()->GetSize(), 64u * 1024);
  uint32_t first = 0;
  ASSERT_EQ(b->Reserve(100, &first), 1);
  EXPECT_EQ(b->UploadNew(), 1);
  b->SetMark();
  ASSERT_EQ(b->Reserve(3000, &first), 1);
  b->Memory()[size_t(b->Stride()) * 3099] = 0x5A;
  // This byte lies before the mark at vertex 100 and changes after the first upload. It reaches
  // the device only if growing copies everything held, not just the vertices past the mark.
  b->Memory()[0] = 0xA5;
  EXPECT_EQ(b->UploadNew(), 1);
  ASSERT_TRUE(model->DeviceBuffer());
  EXPECT_EQ(model->DeviceBuffer()->GetSize(), 256u * 1024);
  // The grown storage holds what came before the mark as well as what came after it.
  void* bits = nullptr;
  ASSERT_EQ(model->DeviceBuffer()->Lock(0, 0, &bits, 0), Result::Ok);
  EXPECT_EQ(static_cast<uint8_t*>(bits)[0], 0xA5);
  EXPECT_EQ(static_cast<uint8_t*>(bits)[size_t(b->Stride()) * 3099], 0x5A);
  model->DeviceBuffer()->Unlock();
  // A dynamic buffer keeps its whole storage: it never grows during a frame.
  VXSTEAM_CVertexBufferFactory_Sprite sprites;
  std::unique_ptr<VX_CVertexBuffer> d(sprites.Create(8000));
  ASSERT_TRUE(d && d->Platform()->DeviceBuffer());
  EXPECT_EQ(d->Platform()->DeviceBuffer()->GetSize(), 8000u * 48);
}

TEST_F(VertexBuffers, StreamRunsSurviveOnlyUpToTheFrameMark) {
  VX_StreamTable* t = VX_StreamTable::Get();
  uint32_t lasting = 0, frame = 0;
  ASSERT_EQ(t->Append(&spriteStream, 4, &lasting), 1);
  t->BeginFrame();
  ASSERT_EQ(t->Append(&spriteStream, 4, &frame), 1);
  EXPECT_EQ(t->GetOffset(&frame) - t->GetOffset(&lasting), 4 * 48);
  t->EndFrame();
  EXPECT_EQ(t->RunCount(), 1u);
  uint32_t again = 0;
  ASSERT_EQ(t->Append(&spriteStream, 4, &again), 1);
  // The frame's run gave up both its number and its vertices: the new run takes the same index and
  // starts at vertex 4, right behind the four lasting ones.
  EXPECT_EQ(again, frame);
  EXPECT_EQ(t->GetRun(again)->first, 4u);
  uint32_t bad = 77;
  // No run has the number 77, so it yields no offset and cannot serve as a stream to append to.
  EXPECT_EQ(t->GetOffset(&bad), nullptr);
  EXPECT_EQ(t->Append(&bad, 1, &again), 0);
  VXSTEAM_CVertexBufferFactory_Simple simple;
  uint32_t index = 0;
  EXPECT_EQ(t->Add(&simple, 0, &index), 0);
  EXPECT_EQ(t->Add(nullptr, 10, &index), 0);
}

}  // namespace
