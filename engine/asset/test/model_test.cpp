#include <gtest/gtest.h>

#include <cmath>

#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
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

}  // namespace
