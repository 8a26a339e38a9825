#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
#include "tools/kit/byte_writer.h"
#include "tools/kit/mmot.h"
#include "tools/kit/mua.h"

namespace {

kit::MuaFile KeyedSample() {
  kit::MuaFile f = kit::SampleMua();
  f.materials[0].layers[0].keys = {{{0, 0, 1, 1}, 0}, {{1, 0, 1, 1}, 10}};
  f.materials[0].colours.push_back({0.5f, 0.25f, 0.125f, 1});
  return f;
}

TEST(Model, QueriesReadTheSections) {
  kit::Bytes bytes = kit::WriteMua(KeyedSample());
  VX_CModel_MUA model;
  ASSERT_EQ(model.Load(bytes.data(), bytes.size()), 1);
  EXPECT_EQ(model.GetMeshCount(), 2u);
  EXPECT_EQ(model.GetSkeletonCount(), 2u);
  EXPECT_EQ(model.GetPartCount(), 2u);
  EXPECT_STREQ(model.GetTextureName(0), "sample_quad");
  EXPECT_EQ(model.GetTextureName(1), nullptr);
  EXPECT_STREQ(model.GetMeshName(1), "arm");
  EXPECT_STREQ(model.GetNodeName(1, 1), "elbow");
  EXPECT_EQ(model.GetNodeCount(1), 2u);
  EXPECT_EQ(model.GetNodeWord(2, 1, 0), 1u);
  EXPECT_EQ(model.GetNodeWord(3, 1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(model.GetNodeWord(20, 1, 1), 31u);
  EXPECT_EQ(model.GetNodeWord(0, 1, 2), 0u);  // node out of range
  EXPECT_EQ(model.GetMeshVertexCount(1), 6u);
  EXPECT_FLOAT_EQ(model.GetVertexFloat(0, 0, 1), 1.0f);    // x of the quad's second corner
  EXPECT_FLOAT_EQ(model.GetVertexFloat(35, 1, 4), 1.0f);   // blend index of the strip's top row
  EXPECT_FLOAT_EQ(model.GetVertexFloat(33, 1, 0), 1.0f);   // the strip's skeleton
  EXPECT_FLOAT_EQ(model.GetVertexFloat(17, 0, 0), 1000.0f);  // bounding radius
  EXPECT_EQ(model.GetVertexColour(2, 0, 0), 0xFFu);
  EXPECT_EQ(model.GetMeshWord(1), 1u);
  EXPECT_EQ(model.GetPartIndexCount(1, 0), 6u);
  EXPECT_EQ(model.GetPartIndex(1, 0, 5), 5u);
  EXPECT_EQ(model.GetPartNumber(1, 0), 1u);
  EXPECT_EQ(model.GetPartIndexCount(1, 1), 0u);
  uint32_t a, b, c;
  ASSERT_EQ(model.GetRecord12(1, &a, &b, &c), 1);
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 0u);
  EXPECT_EQ(model.GetMaterialWord(0), 1u);
  EXPECT_FLOAT_EQ(model.GetMaterialColour(1, 0, 1), 0.25f);
  EXPECT_FLOAT_EQ(model.GetMaterialColour(4, 0, 0), 1.0f);
  EXPECT_EQ(model.GetLayerKind(0, 0), 1u);
  EXPECT_EQ(model.GetLayerLength(0, 0), 10u);
  EXPECT_FLOAT_EQ(model.GetLayerValue(0, 0, 0, 5), 0.5f);
  EXPECT_FLOAT_EQ(model.GetLayerValue(0, 0, 0, 10), 0.0f);  // the loop length wraps to frame 0
  EXPECT_FLOAT_EQ(model.GetLayerValue(4, 0, 0, 5), 0.0f);
  uint32_t handle = 42;
  model.BindTexture(0, &handle);
  ASSERT_NE(model.GetLayerTextureSlot(0, 0), nullptr);
  EXPECT_EQ(*model.GetLayerTextureSlot(0, 0), 42u);
  std::vector<uint8_t> vertices(6 * 80);
  EXPECT_EQ(model.CopyMeshVertices(vertices.data(), 80, 1), 1);
  std::vector<uint16_t> indices(6);
  EXPECT_EQ(model.CopyPartIndices(indices.data(), 2, 1, 0), 1);
  EXPECT_EQ(indices[5], 5u);
  EXPECT_STREQ(model.GetFormatName(), "MUA");

  kit::MuaFile old = KeyedSample();
  old.version = 1003;
  kit::Bytes oldBytes = kit::WriteMua(old);
  ASSERT_EQ(model.Load(oldBytes.data(), oldBytes.size()), 1);
  EXPECT_EQ(model.GetMeshName(1), nullptr);
}

TEST(Model, RefusesFilesThatDoNotFit) {
  kit::Bytes good = kit::WriteMua(kit::SampleMua());
  kit::Bytes past = good;
  past[0x20 + 8 * 3] = 0xFF, past[0x20 + 8 * 3 + 1] = 0xFF;  // parts start past the end
  kit::Bytes manyNodes = good;
  manyNodes[0x24 + 8 * 1] = 1;  // one node only, the skeletons need three
  kit::Bytes cases[] = {kit::Bytes(good.begin(), good.begin() + 100), past, manyNodes,
                        kit::Bytes(good.begin(), good.end() - 100)};
  for (const kit::Bytes& bad : cases) {
    VX_CModel_MUA model;
    EXPECT_EQ(model.Load(bad.data(), bad.size()), 0);
    EXPECT_EQ(model.GetMeshCount(), 0u);
    EXPECT_EQ(model.GetVertexFloat(0, 0, 0), 0.0f);
  }
}

TEST(Model, NodeChannelsInterpolateForwardAndBackward) {
  kit::Bytes bytes = kit::WriteMua(kit::SampleMua());
  VX_CModel_MUA model;
  ASSERT_EQ(model.Load(bytes.data(), bytes.size()), 1);
  VX_Vector4 q;
  for (uint32_t frame : {15u, 30u, 15u, 0u, 15u}) {
    ASSERT_EQ(model.GetNodeChannel(2, 1, 0, frame, &q), 1) << frame;
    float angle = 2 * std::atan2(q.z, q.w);
    EXPECT_NEAR(angle, 3.14159265f / 2 * frame / 30, 1e-4f) << frame;
  }
  EXPECT_EQ(model.GetNodeChannel(2, 1, 0, 31, &q), 0);  // not below the frame count
  VX_Matrix pose;
  ASSERT_EQ(model.GetNodePose(0, 1, 1, 30, &pose), 1);
  EXPECT_NEAR(pose.At(0, 1), 1.0f, 1e-5f);  // a quarter turn about z
  EXPECT_FLOAT_EQ(pose.At(3, 1), 1.0f);     // translated up by one
  EXPECT_EQ(model.GetNodePose(2, 1, 1, 30, &pose), 0);
}

TEST(Model, MatrixPoolReservations) {
  VX_MatrixPool& pool = VX_MatrixPool::Get();
  pool.Init(1000);
  VX_CNodeInst filler, tooMany, fits;
  pool.Reserve(&filler, 990);
  pool.Reserve(&tooMany, 10);
  EXPECT_EQ(tooMany.firstMatrix, VX_MatrixPool::kNone);
  EXPECT_EQ(pool.GetMatrix(&tooMany, 0), nullptr);
  pool.Reserve(&fits, 9);
  EXPECT_EQ(fits.firstMatrix, 990u);
  EXPECT_EQ(pool.GetMatrix(&fits, 9), nullptr);
  pool.Clear();
  EXPECT_EQ(pool.Used(), 0u);
}

// A motion file whose bone 0 answers only up to frame 4, counting the questions.
class CountingMotion : public VX_CMotionFile_MMOT {
 public:
  int Evaluate(uint32_t mode, uint32_t, uint32_t frame, VX_Matrix* out) override {
    ++asked;
    if (frame > 4) return 0;
    *out = VX_Matrix::Translation(float(frame), float(mode), 0);
    return 1;
  }
  int asked = 0;
};

TEST(Motion, OffsetNodesCacheWrapAndFallBack) {
  VX_MotionFileTable& files = VX_MotionFileTable::Get();
  files.Create(4);
  auto* counting = new CountingMotion;
  uint32_t index = 0;
  ASSERT_EQ(files.AddObject(counting, &index), 1);
  VX_CMotionOffsetNode node;
  node.Setup(10, VX_CMotionOffsetNode::kMotionFileSource, 1);
  node.GetBinding(0)->source = index;
  VX_Matrix m;
  ASSERT_EQ(node.EvaluateAnimation(3, &m), 1);
  EXPECT_FLOAT_EQ(m.At(3, 0), 3);
  int asked = counting->asked;
  node.EvaluateAnimation(13, &m);  // the same frame after wrapping: cached
  EXPECT_EQ(counting->asked, asked);
  ASSERT_EQ(node.EvaluateAnimation(6, &m), 1);
  EXPECT_FLOAT_EQ(m.At(3, 0), 4);  // frames 6 and 5 fail, frame 4 answers
  ASSERT_EQ(node.EvaluateOffset(2, &m), 1);
  EXPECT_FLOAT_EQ(m.At(3, 1), 1);  // the offset channel asks with mode 1
  ASSERT_EQ(node.EvaluateCombined(2, &m), 1);
  EXPECT_FLOAT_EQ(m.At(3, 0), 4);  // offset x animation: translations add
  VX_CMotionOffsetNode baked;
  baked.Setup(3, VX_CMotionOffsetNode::kBaked, 0);
  EXPECT_EQ(baked.EvaluateAnimation(0, &m), 0);
  files.Clear();
}

TEST(Motion, FileModesAndSkeletonWalk) {
  kit::Bytes motionBytes = kit::WriteMmot(kit::SampleMmot());
  kit::Bytes modelBytes = kit::WriteMua(kit::SampleMua());
  auto* file = new VX_CMotionFile_MMOT;
  ASSERT_EQ(file->Load(motionBytes.data(), motionBytes.size()), 1);
  EXPECT_EQ(file->GetBoneCount(), 2u);
  EXPECT_EQ(file->GetFrameCount(1), 61u);
  EXPECT_STREQ(file->GetFirstName(), "motion");
  EXPECT_STREQ(file->GetTrackName(0), "skin");
  EXPECT_EQ(file->GetTrackEntry(0, 1), 8u);
  EXPECT_EQ(file->GetTrackWord3(0), 4u);
  EXPECT_FLOAT_EQ(file->GetColour(1, 0, 0), 0.5f);
  EXPECT_FLOAT_EQ(file->GetColour(5, 0, 0), 1.0f);
  VX_Matrix m;
  EXPECT_EQ(file->Evaluate(2, 0, 0, &m), 0);
  EXPECT_EQ(file->Evaluate(1, 0, 0, &m), 1);
  EXPECT_EQ(file->Evaluate(0, 0, 61, &m), 0);
  kit::Bytes cut(motionBytes.begin(), motionBytes.begin() + 200);
  VX_CMotionFile_MMOT refused;
  EXPECT_EQ(refused.Load(cut.data(), cut.size()), 0);
  EXPECT_EQ(refused.GetBoneCount(), 0u);

  VX_MotionFileTable::Get().Create(2);
  uint32_t source = 0;
  VX_MotionFileTable::Get().AddObject(file, &source);
  VX_CModel_MUA model;
  ASSERT_EQ(model.Load(modelBytes.data(), modelBytes.size()), 1);
  VX_CBoneMotion motion;
  motion.AllocNodes(2);
  for (uint32_t n = 0; n < 2; ++n) {
    motion.GetNode(n)->Setup(61, VX_CMotionOffsetNode::kMotionFileSource, 0);
    for (uint32_t f = 0; f < 61; ++f) *motion.GetNode(n)->GetBinding(f) = {f, source, 0, n};
  }
  VX_CModelInstance instance;
  instance.SetModel(&model);
  instance.AllocNodeInsts(2);
  VX_MatrixPool::Get().Init(1000);
  VX_MatrixPool::Get().Reserve(instance.GetNodeInst(1), 2);
  instance.UpdateNodeMatrices(1, 0, 30, &motion, VX_Matrix::Translation(10, 0, 0));
  const VX_Matrix* elbow = VX_MatrixPool::Get().GetMatrix(instance.GetNodeInst(1), 1);
  ASSERT_NE(elbow, nullptr);
  // Two eighth turns about z, the elbow one unit up its parent: the joint lands at
  // (10 - sin 45, cos 45).
  EXPECT_NEAR(elbow->At(3, 0), 10 - std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(elbow->At(3, 1), std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(elbow->At(0, 1), 1.0f, 1e-4f);

  VX_MatrixPool::Get().Init(2);
  VX_MatrixPool::Get().Reserve(instance.GetNodeInst(1), 2);
  instance.UpdateNodeMatrices(1, 0, 30, &motion, VX_Matrix::Identity());  // nothing to write into
  EXPECT_EQ(VX_MatrixPool::Get().GetMatrix(instance.GetNodeInst(1), 0), nullptr);
  VX_MotionFileTable::Get().Clear();
}

// Assembles a file of sections: each section's records are appended in turn and its
// offset (and count) patched into the header slot the format gives it.
class SectionWriter {
 public:
  SectionWriter(uint32_t headerSize, uint32_t tableAt, uint32_t stride) : tableAt_(tableAt), stride_(stride) {
    w.Zeros(headerSize);
  }
  void Begin(uint32_t s, uint32_t count) {
    w.Align(4);
    w.PatchU32(tableAt_ + stride_ * s, uint32_t(w.Size()));
    w.PatchU32(tableAt_ + stride_ * s + 4, count);
  }
  void Words(std::initializer_list<uint32_t> words, uint32_t recordWords) {
    for (uint32_t v : words) w.U32(v);
    w.Zeros(4 * (recordWords - words.size()));
  }
  void Floats(std::initializer_list<float> floats) {
    for (float f : floats) w.F32(f);
  }
  kit::ByteWriter w;

 private:
  uint32_t tableAt_, stride_;
};

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// A model written from the format's tables: one skeleton of one node with keyed
// translation and scale, one mesh of three vertices in one part, one material with one
// animated layer, names from version 1004 on.
kit::Bytes HandWrittenMua(uint32_t version) {
  SectionWriter m(0x20 + 8 * 17, 0x20, 8);
  m.w.PatchU32(4, version);
  m.Begin(0, 1);
  m.Words({0, 1, 7, 2, 0x1040}, 8);  // first node, node count; ids 19, 17 (blend kind), 18 (flags)
  m.Begin(1, 1);
  m.Words({1, 5}, 2);                // name number 1, id 13
  for (int i = 0; i < 10; ++i) m.Floats({float(i)});  // ids 4-12, 14-16
  m.Words({0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 6);  // words 12-13 unread, 14-17 links
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 16; ++i) m.Floats({i % 5 == 0 ? float(k + 1) : 0.0f});  // three diagonal matrices
  m.Words({10, 0, 1, 2, 3}, 5 + 304 / 4 - 71);  // frame count, tracks of channels 0 to 3
  m.Begin(2, 1);
  m.Words({Bits(0.0f), Bits(3.0f), 1, 0, 3, 0}, 6);  // skeleton 0, id 34, one part, first part, 3 vertices
  m.Floats({1, 2, 3, 4});                              // sphere
  for (int i = 0; i < 24; ++i) m.Floats({float(100 + i)});  // ids 18-20 by sub-index
  for (int i = 21; i <= 31; ++i) m.Floats({i == 22 ? -2.0f : i == 23 ? 5.0f : i == 31 ? 0.5f : float(i)});
  m.Words({0}, 192 / 4 - 45);                          // name number 0
  m.Begin(3, 1);
  m.Words({0, 3, 0}, 8);                               // material 0, three indices from index 0
  m.Begin(4, 1);
  m.Words({1, 0}, 2);                                  // one layer from layer 0
  for (int i = 0; i < 13; ++i) m.Floats({0.1f * float(i)});
  m.Words({0, 77}, 80 / 4 - 15);                       // first colour, word 16
  m.Begin(5, 0);
  m.Words({12, 0, 2, 0}, 8);                           // kind 12 reads as 1; texture 0; two keys
  m.Begin(6, 1);
  m.Words({2}, 4);
  m.Begin(7, 0);
  m.Floats({0, 0, 1, 1});
  m.Words({0, 0, 0}, 3);
  m.Floats({1, 0.5f, 2, 1});
  m.Words({10, 0, 0}, 3);
  m.Begin(8, 0);
  m.Words({0, 2}, 4);  // translation: keys 0-1
  m.Words({0, 0}, 4);  // second channel: none
  m.Words({2, 1}, 4);  // rotation: key 2
  m.Words({3, 1}, 4);  // scale: key 3
  m.Begin(9, 0);
  m.Floats({0, 0, 0, 0});
  m.Words({0}, 4);
  m.Floats({10, 20, 30, 0});
  m.Words({10}, 4);
  m.Floats({0, 0, 0, 1});
  m.Words({9}, 4);  // a lone key serves every frame up to its own
  m.Floats({2, 2, 2, 0});
  m.Words({9}, 4);
  m.Begin(10, 0);
  m.Floats({0.25f, 0.5f, 0.75f, 1.0f});
  m.Words({}, 4);
  m.Begin(11, 1);
  m.Words({3}, 4);
  m.Begin(12, 0);
  m.Words({0, 0, 9}, 8);
  m.Begin(13, 0);
  for (int v = 0; v < 3; ++v) {
    m.Floats({float(v), float(2 * v), 0.5f});
    m.Words({}, 10);
    m.Words({0xFF112233}, 1);
    m.Floats({1, 0, 0, 1, 0, 0});
  }
  m.Begin(14, 0);
  for (uint16_t i : {0, 1, 2}) m.w.U16(i);
  m.Begin(15, 0);
  for (uint32_t at : {0u, 5u, 10u, 14u}) m.Words({at}, 4);
  m.Begin(16, 0);
  for (const char* name : {"mesh", "root", "tex", "item"}) m.w.Text(name);
  return m.w.Take();
}

TEST(Model, HandWrittenFile) {
  const kit::Bytes bytes = HandWrittenMua(1004);
  VX_CModel_MUA model;
  ASSERT_EQ(model.Load(bytes.data(), bytes.size()), 1);
  EXPECT_EQ(model.GetSkeletonCount(), 1u);
  EXPECT_EQ(model.GetMeshCount(), 1u);
  EXPECT_STREQ(model.GetMeshName(0), "mesh");
  EXPECT_STREQ(model.GetNodeName(0, 0), "root");
  EXPECT_STREQ(model.GetTextureName(0), "tex");
  EXPECT_STREQ(model.GetItemName(0), "item");
  EXPECT_EQ(model.GetNodeWord(17, 0, 0), 2u);
  EXPECT_EQ(model.GetNodeWord(18, 0, 0), 0x1040u);
  EXPECT_EQ(model.GetNodeWord(19, 0, 0), 7u);
  EXPECT_EQ(model.GetNodeWord(13, 0, 0), 5u);
  EXPECT_EQ(model.GetNodeWord(2, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(model.GetNodeWord(20, 0, 0), 10u);
  EXPECT_EQ(model.GetNodeFloat(4, 0, 0), 0.0f);
  EXPECT_EQ(model.GetNodeFloat(12, 0, 0), 8.0f);
  EXPECT_EQ(model.GetNodeFloat(16, 0, 0), 9.0f);
  VX_Matrix matrix;
  ASSERT_EQ(model.GetNodeMatrix(2, 0, 0, &matrix), 1);
  EXPECT_EQ(matrix.At(3, 3), 3.0f);
  EXPECT_EQ(model.GetVertexFloat(34, 0, 0), 3.0f);
  EXPECT_EQ(model.GetVertexFloat(17, 0, 0), 4.0f);
  EXPECT_EQ(model.GetVertexFloat(19, 0, 2), 110.0f);
  EXPECT_EQ(model.GetVertexFloat(22, 0, 0), -2.0f);
  EXPECT_EQ(model.GetVertexFloat(23, 0, 0), 5.0f);
  EXPECT_EQ(model.GetVertexFloat(31, 0, 0), 0.5f);
  EXPECT_EQ(model.GetVertexFloat(1, 0, 2), 4.0f);
  EXPECT_EQ(model.GetVertexFloat(35, 0, 1), 1.0f);
  EXPECT_EQ(model.GetVertexFloat(41, 0, 1), 0.0f);
  EXPECT_EQ(model.GetVertexColour(1, 0, 0), 0xFFu);
  EXPECT_EQ(model.GetVertexColour(4, 0, 0), 0x33u);
  EXPECT_EQ(model.GetPartWord(0, 0), 0u);
  EXPECT_EQ(model.GetPartIndex(0, 0, 2), 2u);
  EXPECT_EQ(model.GetMaterialWord(0), 1u);
  EXPECT_EQ(model.GetMaterialWord16(0), 77u);
  EXPECT_FLOAT_EQ(model.GetMaterialFloat(12, 0), 1.2f);
  EXPECT_EQ(model.GetMaterialColour(2, 0, 0), 0.75f);
  EXPECT_EQ(model.GetLayerKind(0, 0), 1u);
  EXPECT_STREQ(model.GetLayerTextureName(0, 0), "tex");
  EXPECT_EQ(model.GetLayerLength(0, 0), 10u);
  EXPECT_FLOAT_EQ(model.GetLayerValue(1, 0, 0, 15), 0.25f);  // 15 wraps to 5, halfway to 0.5
  uint32_t a, b, c;
  ASSERT_EQ(model.GetRecord12(0, &a, &b, &c), 1);
  EXPECT_EQ(c, 9u);
  VX_Vector4 v;
  ASSERT_EQ(model.GetNodeChannel(0, 0, 0, 5, &v), 1);
  EXPECT_FLOAT_EQ(v.z, 15.0f);
  EXPECT_EQ(model.GetNodeChannel(0, 0, 0, 10, &v), 0);  // not below the frame count
  ASSERT_EQ(model.GetNodePose(0, 0, 0, 5, &matrix), 1);
  EXPECT_FLOAT_EQ(matrix.At(0, 0), 2.0f);  // scale, then the translation
  EXPECT_FLOAT_EQ(matrix.At(3, 1), 10.0f);
  uint16_t indices[3] = {};
  ASSERT_EQ(model.CopyPartIndices(indices, 2, 0, 0), 1);
  EXPECT_EQ(indices[2], 2u);

  const kit::Bytes old = HandWrittenMua(1003);
  VX_CModel_MUA older;
  ASSERT_EQ(older.Load(old.data(), old.size()), 1);
  EXPECT_EQ(older.GetMeshName(0), nullptr);
}

// A motion file written from the format's tables: one bone with keyed rotation and a
// static matrix, one material track, one colour track, names in the pool.
TEST(Motion, HandWrittenFile) {
  SectionWriter m(180, 48, 16);
  m.w.PatchU32(32, 1);  // name A
  m.w.PatchU32(36, 0);  // name B
  m.Begin(0, 1);
  m.Words({}, 16);
  for (int i = 0; i < 16; ++i) m.Floats({i % 5 == 0 ? 4.0f : 0.0f});
  m.Words({}, 16);
  m.Words({8, 0, 0, 1, 0}, 224 / 4 - 48);  // frame count 8; rotation track 1
  m.Begin(1, 0);
  m.Words({0, 0}, 4);
  m.Words({0, 2}, 4);
  m.Begin(2, 0);
  m.Floats({0, 0, 0, 1});
  m.Words({0}, 4);
  m.Floats({0, 0, 1, 0});  // a half turn about z at frame 4
  m.Words({4}, 4);
  m.Begin(3, 1);
  m.Words({6, 2, 0, 8}, 8);
  m.Begin(4, 0);
  m.Words({41}, 8);
  m.Begin(5, 1);
  m.Words({0, 3}, 8);
  m.Begin(6, 0);
  m.Floats({0.1f, 0.2f, 0.3f, 0.4f});
  m.Words({}, 4);
  m.Begin(7, 0);
  for (uint32_t at : {0u, 5u, 11u}) m.Words({at}, 4);
  m.w.Align(4);
  m.w.PatchU32(176, uint32_t(m.w.Size()));
  for (const char* name : {"idle", "stage", "lamp"}) m.w.Text(name);
  const kit::Bytes bytes = m.w.Take();

  VX_CMotionFile_MMOT file;
  ASSERT_EQ(file.Load(bytes.data(), bytes.size()), 1);
  EXPECT_STREQ(file.GetFirstName(), "stage");
  EXPECT_STREQ(file.GetSecondName(), "idle");
  EXPECT_EQ(file.GetBoneCount(), 1u);
  EXPECT_EQ(file.GetFrameCount(0), 8u);
  EXPECT_EQ(file.GetTrackCount(), 1u);
  EXPECT_STREQ(file.GetTrackName(0), "lamp");
  EXPECT_EQ(file.GetTrackWord0(0), 6u);
  EXPECT_EQ(file.GetTrackWord3(0), 8u);
  EXPECT_EQ(file.GetTrackEntry(0, 0), 41u);
  EXPECT_EQ(file.GetColourTrackCount(), 1u);
  EXPECT_EQ(file.GetColourTrackWord(0), 3u);
  EXPECT_FLOAT_EQ(file.GetColour(3, 0, 0), 0.4f);
  VX_Matrix matrix;
  ASSERT_EQ(file.Evaluate(1, 0, 0, &matrix), 1);
  EXPECT_EQ(matrix.At(2, 2), 4.0f);
  ASSERT_EQ(file.Evaluate(0, 0, 2, &matrix), 1);  // a quarter turn about z halfway
  EXPECT_NEAR(matrix.At(0, 0), 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(matrix.At(0, 1)), 1.0f, 1e-5f);
  EXPECT_EQ(file.Evaluate(0, 0, 8, &matrix), 0);
  EXPECT_EQ(file.Evaluate(2, 0, 0, &matrix), 0);
  // Past the last key the track answers nothing, however often asked; going back to an
  // earlier frame finds its keys again.
  VX_Vector4 q;
  for (uint32_t frame : {5u, 6u, 6u, 7u}) EXPECT_EQ(file.GetChannel(2, 0, frame, &q), 0) << frame;
  ASSERT_EQ(file.GetChannel(2, 0, 2, &q), 1);
  EXPECT_NEAR(q.z, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-5f);
  ASSERT_EQ(file.GetChannel(2, 0, 4, &q), 1);
  EXPECT_FLOAT_EQ(q.z, 1.0f);
  EXPECT_EQ(file.GetChannel(2, 0, 7, &q), 0);
}

}  // namespace
