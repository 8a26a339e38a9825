/*
 * Tests the two queues that feed the renderer, without a device: the byte buffer of command
 * records and the layers of sorted stream nodes. For the layers, Add takes a node from the pool
 * and queues it on layer 1 through an inserter, and Order walks that layer and returns the ids in
 * drawing order. The last case fills the texture stages of a node directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer.h"

namespace {

TEST(RenderCommandBuffer, CapacityIsInclusiveAndWalkVisitsEveryRecord) {
  VX_RenderCommandBuffer b;
  b.Init(64);
  uint8_t payload[64] = {1, 2, 3};
  // A record is an 8-byte header plus its payload, so 20 bytes of payload take 28.
  EXPECT_EQ(b.Append(0x1000, payload, 20), 1);    // 28 bytes
  EXPECT_EQ(b.Append(0x1001, payload, 29), 0);    // would end at 65
  // A refused append leaves the buffer as it was, so the next record still starts at 28 and ends
  // at 28 + 8 + 28 = 64.
  EXPECT_EQ(b.Used(), 28u);
  EXPECT_EQ(b.Append(0x1002, payload, 28), 1);    // ends exactly at 64
  EXPECT_EQ(b.Append(0x1003, payload, 0), 0);
  std::vector<uint32_t> opcodes;
  uint32_t offset = 0;
  while (b.HasNext()) {
    b.Next(&offset);
    const VX_RenderCommand* record = nullptr;
    ASSERT_EQ(b.GetCommand(offset, &record), 1);
    opcodes.push_back(record->opcode);
    EXPECT_EQ(record->Payload()[0], 1);
  }
  EXPECT_EQ(opcodes, (std::vector<uint32_t>{0x1000, 0x1002}));
  const VX_RenderCommand* record = nullptr;
  // The end of the used range is not a record, and after Reset even offset 0 is refused.
  EXPECT_EQ(b.GetCommand(64, &record), 0);
  b.Reset();
  EXPECT_EQ(b.HasNext(), 0);
  EXPECT_EQ(b.GetCommand(0, &record), 0);
}

class Layers : public ::testing::Test {
 protected:
  // Eight nodes and four layers are few enough for a test to use up the pool.
  void SetUp() override { r.CreateStreamNodes(8, 4); }
  // Queues a node and answers its id (the item word).
  void Add(uint32_t id, float depth, uint32_t blend, uint32_t placement, VX_LooseListInserter* ins, float second = 0) {
    VX_CRenderStreamNode* n = r.FreeNode();
    ASSERT_NE(n, nullptr);
    n->item = id;
    n->depth = depth;
    n->secondKey = second;
    n->blendMode = blend;
    n->placement = placement;
    ASSERT_EQ(r.QueueNode(1, ins), 1);
  }
  std::vector<uint32_t> Order() {
    std::vector<uint32_t> ids;
    r.BeginLayer(1);
    while (VX_CRenderStreamNode* n = r.NextNode()) ids.push_back(n->item);
    return ids;
  }
  VX_CRenderer r;
};

TEST_F(Layers, PlainInserterOrdersByDescendingDepthKeepingArrival) {
  auto* less = VXSTEAM_CRenderInserter_Less::Get();
  Add(1, 5, 0, 0, less);
  Add(2, 9, 0, kPlaceLast, less);
  Add(3, 7, 0, 0, less);
  Add(4, 5, 0, 0, less);              // equal keys keep arrival order
  Add(5, 0, 0, kPlaceFirst, less);
  Add(6, 0, 0, kPlaceFirst, less);    // after the other first-placed node
  Add(7, 5, 0, 0, less, 1);           // second key breaks the tie
  // Node 2 has the greatest depth, 9, yet comes last because placement outranks depth. At depth 5
  // node 7 leads with its larger second key, then 1 and 4 follow as they arrived.
  EXPECT_EQ(Order(), (std::vector<uint32_t>{5, 6, 3, 7, 1, 4, 2}));
}

TEST_F(Layers, SortedInserterPutsOpaqueBeforeBlended) {
  auto* sorted = VXSTEAM_CRenderInserter::Get();
  Add(1, 5, 1, 0, sorted);
  Add(2, 1, 0, 0, sorted);  // opaque after a blended node is drawn before it
  Add(3, 3, 2, 0, sorted);
  Add(4, 8, 0, 0, sorted);
  Add(5, 3, 1, 0, sorted);
  Add(6, 0, 0, kPlaceLast, sorted);
  // Opaque nodes leave by falling depth (8, 1), blended ones by rising depth (3, 3, 5) with ties
  // in arrival order. Node 6 is opaque but placed last.
  EXPECT_EQ(Order(), (std::vector<uint32_t>{4, 2, 3, 5, 1, 6}));
}

TEST_F(Layers, PoolDropsTheExtraNodeAndComesBackWhole) {
  auto* less = VXSTEAM_CRenderInserter_Less::Get();
  for (uint32_t i = 0; i < 8; ++i) Add(i, 0, 0, 0, less);
  EXPECT_EQ(r.FreeNode(), nullptr);
  // With the pool empty there is no node waiting to be queued, so the call is refused.
  EXPECT_EQ(r.QueueNode(1, less), 0);
  EXPECT_EQ(r.QueueNode(4, less), 0);
  EXPECT_EQ(r.ClearLayers(), 1);
  EXPECT_EQ(r.FreeCount(), 8u);
  EXPECT_TRUE(Order().empty());
  const int32_t* order = r.LayerOrder();
  EXPECT_EQ(order[0], 0);
  EXPECT_EQ(order[3], 3);
  // The order holds the four layers and ends with -1, so it needs one entry more than there are
  // layers.
  EXPECT_EQ(order[4], -1);
}

TEST(StreamNode, StagesAndStageSets) {
  VX_CRenderStreamNode n;
  uint32_t list = 7;
  for (uint32_t i = 0; i < VX_CRenderStreamNode::kMaxStages; ++i) EXPECT_EQ(n.AddStage(&list, 1, 1, 0, nullptr, nullptr), 1);
  EXPECT_EQ(n.AddStage(&list, 1, 1, 0, nullptr, nullptr), 0);
  VX_CRenderStreamNode m;
  VX_StageSet set = {3, 5, 2, {10, 11, 12}, {1, 12, 1}};
  VX_CRenderStreamNode::SetStagesFromSet(4, &set, &m);
  // The set's first value is 3, so a call with 4 leaves the node without stages.
  EXPECT_EQ(m.stageCount, 0u);
  VX_CRenderStreamNode::SetStagesFromSet(3, &set, &m);
  EXPECT_EQ(m.shader, 5u);
  // The count of 2 limits what is read, and the third list, 12, is ignored.
  ASSERT_EQ(m.stageCount, 2u);
  EXPECT_EQ(m.GetStage(1)->listId, 11u);
  EXPECT_EQ(m.GetStage(1)->type, 12u);
  EXPECT_EQ(m.GetStage(1)->color, 0xFFFFFFFFu);
  EXPECT_EQ(m.GetStage(1)->uvScale[0], 1.0f);
}

}  // namespace
