/*
 * Checks what draw commands turn into when they are executed. The CommandNodes tests store
 * commands through VX_Draw, execute them on the null device and inspect the nodes, vertices and
 * indices that result; the CommandPixels tests draw a whole frame and read pixels back. Execute
 * leaves its frame open, so the results stay readable until the next Execute ends that frame.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/command_execution.h"
#include "engine/render/draw_commands.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/sprite_vertex.h"
#include "engine/render/stream_table.h"
#include "engine/render/test/command_fixture.h"
#include "engine/render/vertex_buffer.h"

namespace {

// Overlay for reading back the 16-byte vertices of a rectangle. Its field order and size have to
// match what the stream holds, because the vertices are reached by a plain cast.
struct SimpleVertex {
  float x, y, z;
  uint32_t color;
};

// Execution on the null device: what each command's payload turns into.
class CommandNodes : public CommandFixture {
 protected:
  void SetUp() override { Start(host::gfx::DeviceBackend::Null); }

  // Begins a frame and executes every stored command; answers their results.
  std::vector<int> Execute() {
    std::vector<int> results;
    // The frame of an earlier call is still open for inspection and is ended here. The stream
    // table is ended beside the renderer, which drops the runs back to its mark; node pointers and
    // vertex addresses from the earlier call should not be used after this.
    if (r->SceneBegun()) {
      r->EndFrame();
      VX_StreamTable::Get()->EndFrame();
    }
    EXPECT_EQ(r->BeginFrame(), 1);
    VX_RenderCommandBuffer* b = VX_RenderCommandBuffer::Get();
    uint32_t offset = 0;
    while (b->HasNext()) {
      b->Next(&offset);
      // Results are collected in the order the commands were stored, so a test can compare them
      // position by position with its draw calls.
      results.push_back(r->ExecuteCommand(offset));
    }
    // Emptying the buffer lets a test call Execute again and get results for the new commands
    // alone.
    b->Reset();
    return results;
  }
  // With several nodes this records a failure and still answers the first; null comes back only
  // for an empty layer, which is why callers assert on the pointer before reading it.
  VX_CRenderStreamNode* Only(uint32_t layer) {
    auto nodes = Layer(layer);
    EXPECT_EQ(nodes.size(), 1u);
    return nodes.empty() ? nullptr : nodes[0];
  }
  // The caller picks V to match the stride of the node's stream; nothing here checks it. The
  // pointer leads into the stream's memory copy and is not a copy of the vertices.
  template <typename V>
  const V* Vertices(const VX_CRenderStreamNode* n) {
    return reinterpret_cast<const V*>(VX_StreamTable::Get()->GetOffset(&n->vertexRun));
  }
  // The indices are copied out by the run's own count, so comparing the vector also checks how
  // many were reserved.
  std::vector<uint16_t> Indices(const VX_CRenderStreamNode* n) {
    const auto* p = reinterpret_cast<const uint16_t*>(VX_StreamTable::Get()->GetOffset(&n->indexRun));
    return std::vector<uint16_t>(p, p + VX_StreamTable::Get()->GetRun(n->indexRun)->count);
  }
  uint32_t VertexCount(const VX_CRenderStreamNode* n) { return VX_StreamTable::Get()->GetRun(n->vertexRun)->count; }
};

TEST_F(CommandNodes, NoOperationsAndUnknownOpcodes) {
  VX_RenderCommandBuffer* b = VX_RenderCommandBuffer::Get();
  for (uint32_t op : {0x1001u, 0x1002u, 0x100Eu, 0x1011u, 0x1016u, 0x0FFFu}) b->Append(op, nullptr, 0);
  VX_Draw::Command1012(VX_CRenderer::kLayerCount, 0.0f, 0, 0xFF00FF00);  // past the last layer
  // The first two opcodes are accepted and do nothing; the other four answer 0. The seventh result
  // shows that the command with the bad layer was stored and then refused on execution.
  EXPECT_EQ(Execute(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0}));
  // Neither a refused command nor a no-operation may keep a node, so the pool is still full.
  EXPECT_EQ(r->FreeCount(), VX_CRenderer::kNodeCount);
}

TEST_F(CommandNodes, RectanglesAreFansOrOutlines) {
  VX_RectDrawParam rect;
  rect.layer = 3;
  rect.corner[0] = {10, 20};
  // The second corner is a size, not a position: 10 + 30 and 20 + 40 put the opposite corner at
  // (40, 60), as the vertex check below expects.
  rect.corner[1] = {30, 40};
  rect.depth = 0.25f;
  rect.color = 0xFF112233;
  rect.blendMode = 2;
  rect.flags = kRectFilled | kRectNoDepthWrite | kRectNoDepthTest | kRectFirst;
  ASSERT_EQ(VX_Draw::Command1007(&rect), 1);
  // The same rectangle without the filled flag becomes an outline. It goes to a layer of its own
  // so that each layer holds exactly one node for Only.
  rect.layer = 4;
  rect.flags = kRectLast;
  ASSERT_EQ(VX_Draw::Command1007(&rect), 1);
  ASSERT_EQ(Execute(), (std::vector<int>{1, 1}));
  VX_CRenderStreamNode* fan = Only(3);
  ASSERT_TRUE(fan);
  EXPECT_EQ(fan->primitive, 2u);
  EXPECT_EQ(fan->shader, 4u);
  EXPECT_EQ(fan->drawFlags, 0x7001100u);
  EXPECT_EQ(fan->placement, 0x31000000u);
  EXPECT_EQ(fan->blendMode, 2u);
  EXPECT_EQ(fan->depth, 0.25f);
  // A fan of five indices makes 5 - 2 = 3 triangles: 0-1-2, 0-2-3 and 0-3-0. The last has no area,
  // so the filled shape is still the plain rectangle.
  EXPECT_EQ(Indices(fan), (std::vector<uint16_t>{0, 1, 2, 3, 0}));  // three triangles
  const SimpleVertex* v = Vertices<SimpleVertex>(fan);
  const float corners[4][2] = {{10, 20}, {10, 60}, {40, 60}, {40, 20}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(v[k].x, corners[k][0]);
    EXPECT_EQ(v[k].y, corners[k][1]);
    EXPECT_EQ(v[k].z, 0.25f);
    EXPECT_EQ(v[k].color, 0xFF112233u);
  }
  VX_CRenderStreamNode* outline = Only(4);
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->primitive, 4u);  // a line strip of four segments
  EXPECT_EQ(outline->placement, 0x2000000u);
}

TEST_F(CommandNodes, QuadListsNegateVAndTakeThePaletteStage) {
  std::vector<VX_PolygonVertex> quad(9);
  // Each field grows at its own rate, so a swapped field or a vertex taken from the wrong place
  // shows up in the checks on vertex 5.
  for (uint32_t k = 0; k < 9; ++k) quad[k] = {float(k), float(2 * k), 0.1f * k, 0.2f * k, 0xFF000000 | k, 0};
  uint32_t list = 2, palette = 3;
  VX_PolygonDrawParam p;
  p.listId = &list;
  p.textureIndex = 1;
  p.paletteListId = &palette;
  p.paletteIndex = 7;
  p.depth = 0.5f;
  p.flags = kSpritePalette | kSpritePaletteFlag100 | 0x20 | kSpriteNoDepth | kSpriteFirst;
  p.vertexCount = 9;  // two quads and a remainder that is not drawn
  p.vertices = quad.data();
  p.layer = 6;
  p.addColor = 0x00102030;
  ASSERT_EQ(VX_Draw::Polygon(&p), 1);
  ASSERT_EQ(Execute(), (std::vector<int>{1}));
  VX_CRenderStreamNode* n = Only(6);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->drawFlags, 0x7041102u + 0x80);
  EXPECT_EQ(n->placement, 0x1u | 0x20 | 0x40000000 | 0x1000000);  // 0x20000 is not honoured here
  EXPECT_EQ(n->shader, 5u);
  EXPECT_EQ(n->primitive, 1u);
  EXPECT_EQ(n->addColor, 0x00102030u);
  // Nine vertices give 9 / 4 = 2 whole quads, hence 12 indices and 8 vertices. The second quad
  // repeats the pattern of the first with 4 added.
  EXPECT_EQ(Indices(n), (std::vector<uint16_t>{0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7}));
  EXPECT_EQ(VertexCount(n), 8u);
  const VX_SpriteVertex* v = Vertices<VX_SpriteVertex>(n);
  EXPECT_EQ(v[5].x, 5.0f);
  // The polygon's vertices carry no depth of their own; the z comes from the depth of the whole
  // draw.
  EXPECT_EQ(v[5].z, 0.5f);
  // Vertex 5 went in with V = 0.2 x 5 = 1 and comes out negated.
  EXPECT_FLOAT_EQ(v[5].uv[0][1], -1.0f);
  EXPECT_EQ(v[5].color, 0xFF000005u);
  ASSERT_EQ(n->stageCount, 2u);
  // The image takes the first stage and the palette the second, each with its own list and texture
  // index.
  EXPECT_EQ(n->stages[0].listId, 2u);
  EXPECT_EQ(n->stages[0].textureIndex, 1u);
  EXPECT_EQ(n->stages[0].type, 1u);
  EXPECT_EQ(n->stages[1].listId, 3u);
  EXPECT_EQ(n->stages[1].textureIndex, 7u);
  EXPECT_EQ(n->stages[1].type, 0x10Cu);
}

TEST_F(CommandNodes, SpritesMapTheirFlagsAndProjectTheirDepth) {
  uint32_t list = 1;
  VX_Vector2 corners[4] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
  VX_Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  struct Case {
    uint32_t flags, placement;
    float z;
  } cases[] = {
      {0, 0x40000000, 0.75f},
      {kSpriteDepthTest | kSpriteNoDepth | kSpriteAlphaTestOff, 0x30000000 | 0x4000000, 0.75f},
      {kSpriteDepthTest | kSpriteFlatZ | kSpriteLast | 0x10, 0x2000010, 0.0f},
  };
  // Every case executes on its own, and Execute ends the frame before it, so layer 9 holds a
  // single node each time.
  for (const Case& c : cases) {
    ASSERT_EQ(VX_Draw::SpriteEx(&list, 0, nullptr, 0, nullptr, 0.75f, 0xFF0000FF, 0, 1, c.flags, 9, corners, uvs, nullptr,
                                nullptr, nullptr, 1, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF),
              1);
    ASSERT_EQ(Execute(), (std::vector<int>{1}));
    VX_CRenderStreamNode* n = Only(9);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->placement, c.placement) << std::hex << c.flags;
    EXPECT_EQ(n->drawFlags, 0x7741102u);
    // The node keeps the depth it was given even in the flat case, where the vertices get z 0. In
    // the other cases the two agree, because the fixture's camera has identity matrices and
    // projection leaves 0.75 unchanged.
    EXPECT_EQ(n->depth, 0.75f);
    EXPECT_EQ(n->scale.x, 1.0f);
    EXPECT_EQ(Indices(n), (std::vector<uint16_t>{0, 1, 2, 1, 2, 3}));
    const VX_SpriteVertex* v = Vertices<VX_SpriteVertex>(n);
    EXPECT_EQ(v[0].z, c.z);
    EXPECT_EQ(v[3].x, 8.0f);
    // Unlike the quad list, a sprite keeps the sign of V.
    EXPECT_EQ(v[3].uv[0][1], 1.0f);
    EXPECT_EQ(v[0].color, 0xFF0000FFu);
    // Corner 0 takes the main colour, while corner 2 takes the middle one of the last three
    // arguments.
    EXPECT_EQ(v[2].color, 0xFFFF0000u);
  }
}

// A sprite of the screen kinds with no alpha at any corner draws no pixel through the alpha
// test: it makes no node. One alpha corner, the alpha test off or another kind still draw.
TEST_F(CommandNodes, SpritesWithoutAlphaMakeNoNodeWhileTheAlphaTestDropsThem) {
  uint32_t list = 1;
  const uint32_t otherKind = 17;
  VX_Vector2 corners[4] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
  VX_Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  struct Case {
    uint32_t color, corner, flags;
    const uint32_t* shader;
    bool drawn;
  } cases[] = {
      {0x00FFFFFF, 0x00FFFFFF, 0, nullptr, false},
      {0x00FFFFFF, 0x01000000, 0, nullptr, true},
      {0x00FFFFFF, 0x00FFFFFF, kSpriteAlphaTestOff, nullptr, true},
      {0x00FFFFFF, 0x00FFFFFF, 0, &otherKind, true},
  };
  // Each later row changes one thing from the first, which is the only one that must not draw. The
  // corner colour goes to corner 2 alone, and an alpha of 1 out of 255 there is enough to keep the
  // sprite.
  for (const Case& c : cases) {
    ASSERT_EQ(VX_Draw::SpriteEx(&list, 0, nullptr, 0, c.shader, 0.5f, c.color, 0, 1, c.flags, 9, corners, uvs, nullptr,
                                nullptr, nullptr, 1, c.color, c.corner, c.color),
              1);
    // Leaving out an invisible sprite counts as success, so the command answers 1 whether or not a
    // node was made.
    ASSERT_EQ(Execute(), (std::vector<int>{1}));
    EXPECT_EQ(Layer(9).size(), c.drawn ? 1u : 0u) << std::hex << c.corner << " " << c.flags;
  }
}

TEST_F(CommandNodes, RibbonsSpreadVAndFaceTheCamera) {
  uint32_t list = 1;
  // The points lie 10 units apart on a line along x, all at depth 10, which makes both the
  // distance along the ribbon and its facing easy to predict.
  VX_Vector3 points[4] = {{0, 0, 10}, {10, 0, 10}, {20, 0, 10}, {30, 0, 10}};
  uint32_t colors[4] = {1, 2, 3, 4};
  VX_Draw::Command1005(&list, 0, nullptr, 2, 0, 4, points, colors, 1.0f, 11, 0.0f, 0.0f, nullptr);
  const float factors[4] = {1, 2, 3, 4};
  const uint32_t polyLine = 9;
  // This ribbon gives a V start of 0.5, a V step of 0.1 and a width factor for each point. The
  // factor multiplies the half width of 1, so the last point opens 4 units to either side.
  VX_Draw::Command1005(&list, 0, &polyLine, 2, 0, 4, points, colors, 1.0f, 12, 0.5f, 0.1f, factors);
  ASSERT_EQ(Execute(), (std::vector<int>{1, 1}));
  VX_CRenderStreamNode* even = Only(11);
  ASSERT_TRUE(even);
  EXPECT_EQ(even->shader, 0xFFFFFFFFu);  // the payload's shader as given: none names no shader
  EXPECT_EQ(Only(12)->shader, 9u);
  EXPECT_EQ(even->primitive, 0u);
  EXPECT_EQ(even->drawFlags, 0x3004100u);
  // Each of the four points yields a pair of vertices, one per edge, which the strip takes in
  // order.
  EXPECT_EQ(VertexCount(even), 8u);
  EXPECT_EQ(Indices(even).size(), 8u);
  const VX_SpriteVertex* v = Vertices<VX_SpriteVertex>(even);
  for (int k = 0; k < 4; ++k) {
    // With start and step both zero, V is spread over the number of points: 0, 0.25, 0.5 and 0.75.
    // It does not reach 1 at the last point.
    EXPECT_FLOAT_EQ(v[2 * k].uv[0][1], k / 4.0f);
    EXPECT_EQ(v[2 * k].uv[0][0], 0.0f);
    EXPECT_EQ(v[2 * k + 1].uv[0][0], 1.0f);
    EXPECT_EQ(v[2 * k + 1].color, uint32_t(k + 1));
  }
  // The camera sits at the origin looking along z: the ribbon opens along y.
  EXPECT_FLOAT_EQ(v[0].y, -1.0f);
  EXPECT_FLOAT_EQ(v[1].y, 1.0f);
  const VX_SpriteVertex* w = Vertices<VX_SpriteVertex>(Only(12));
  // V follows distance here and not the point's number: the second point lies 10 units along, so
  // it reads 0.5 + 0.1 x 10 = 1.5.
  EXPECT_FLOAT_EQ(w[2].uv[0][1], 0.5f + 0.1f * 10);
  EXPECT_FLOAT_EQ(w[6].y, -4.0f);  // width factor 4
}

TEST_F(CommandNodes, ShaderDrawsUseTheCallersRunsAndStages) {
  // Only the numbers are compared, so the runs, the shader and the lists need no contents;
  // distinct values show that each reaches its own field.
  uint32_t vrun = 21, irun = 22, shader = 41, lists[3] = {4, 5, 6}, indices[3] = {0, 1, 2}, types[3] = {1, 12, 15};
  uint32_t colours[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0x80FF0000};
  VX_ShaderDrawParam d;
  d.vertexRun = &vrun;
  d.indexRun = &irun;
  d.shader = &shader;
  d.depth = 2.0f;
  d.blendMode = 1;
  d.placement = 0x100001;
  d.space = 2;
  d.stageCount = 3;
  d.listIds = lists;
  d.textureIndices = indices;
  d.stageTypes = types;
  d.stageColors = colours;
  d.layer = 20;
  d.primitive = 1;
  d.exPosition = {0.5f, 0, 0, 0};
  d.color = 0xFFABCDEF;
  ASSERT_EQ(VX_Draw::Command1004(&d), 1);
  // The first draw is already stored with its own values, so the same parameter block can be
  // changed and used again for the second.
  d.space = 0;
  d.placement = 0;
  ASSERT_EQ(VX_Draw::Command1004(&d), 1);
  ASSERT_EQ(Execute(), (std::vector<int>{1, 1}));
  auto nodes = Layer(20);
  ASSERT_EQ(nodes.size(), 2u);
  // The test does not rely on the order of the two nodes. It tells them apart by placement, which
  // is non-zero only for the first draw.
  VX_CRenderStreamNode* screen = nodes[0]->placement ? nodes[0] : nodes[1];
  VX_CRenderStreamNode* world = nodes[0]->placement ? nodes[1] : nodes[0];
  EXPECT_EQ(screen->drawFlags, 0x7FC1111u + 0x80);
  EXPECT_EQ(world->drawFlags, 0x7FDD111u);
  EXPECT_EQ(screen->vertexRun, 21u);
  EXPECT_EQ(screen->indexRun, 22u);
  EXPECT_EQ(screen->shader, 41u);
  EXPECT_EQ(screen->colorCount, 1u);
  EXPECT_EQ(screen->colors[0], 0xFFABCDEFu);
  EXPECT_EQ(screen->position.x, 0.5f);
  ASSERT_EQ(screen->stageCount, 3u);
  EXPECT_EQ(screen->stages[2].type, 15u);
  EXPECT_EQ(screen->stages[2].color, 0x80FF0000u);
}

TEST_F(CommandNodes, StateCommandsBracketTheirLayer) {
  VX_RectDrawParam rect;
  rect.layer = 30;
  rect.corner[1] = {4, 4};
  ASSERT_EQ(VX_Draw::Command1007(&rect), 1);
  // This one call stores two commands, which is why Execute below answers six results for five
  // draw calls.
  ASSERT_EQ(VX_Draw::Command1014And1015(30, 1.0f, 3), 1);
  ASSERT_EQ(VX_Draw::Command(31, 0.0f, 0, 2), 1);
  ASSERT_EQ(VX_Draw::Command1012(31, 0.0f, 0x2000000, 0xFF00FF00), 1);
  ASSERT_EQ(VX_Draw::Command1013(31, 0.0f, 0x1000000), 1);
  ASSERT_EQ(Execute(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
  auto layer = Layer(30);
  ASSERT_EQ(layer.size(), 3u);
  // The rectangle, kind 0, was stored first and yet sits between the two state nodes: one must
  // take effect before the layer's geometry and the other after it.
  EXPECT_EQ(layer[0]->kind, 7u);
  EXPECT_EQ(layer[0]->argument, 3u);
  EXPECT_EQ(layer[1]->kind, 0u);
  EXPECT_EQ(layer[2]->kind, 8u);
  auto other = Layer(31);
  ASSERT_EQ(other.size(), 3u);
  // The command stored last comes first here, so placement and not the order of storing decides
  // where a state node falls in its layer.
  EXPECT_EQ(other[0]->kind, 5u);
  EXPECT_EQ(other[1]->kind, 1u);
  EXPECT_EQ(other[1]->argument, 2u);
  EXPECT_EQ(other[2]->kind, 4u);
  EXPECT_EQ(other[2]->argument, 0xFF00FF00u);
}

// Frames drawn from commands on llvmpipe.
using CommandPixels = CommandFixture;

// Five shapes stand side by side on one layer, each sampled well inside its own area, so a wrong
// pixel points to the draw that failed.
TEST_F(CommandPixels, SpriteQuadLinePolygonAndShaderRunAppear) {
  r->SetClearColor(0xFF000000);
  uint32_t red = AddImage(4, 4, std::vector<uint32_t>(16, 0xFFFF0000));
  uint32_t blue = AddImage(4, 4, std::vector<uint32_t>(16, 0xFF0000FF));
  VX_Vector2 corners[4] = {{100, 100}, {164, 100}, {100, 164}, {164, 164}};
  VX_Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  ASSERT_EQ(VX_Draw::SpriteEx(&red, 0, nullptr, 0, nullptr, 0.0f, 0xFFFFFFFF, 0, 1, 0, 10, corners, uvs, nullptr,
                              nullptr, nullptr, 0, 0, 0, 0),
            1);
  VX_RectDrawParam rect;
  rect.layer = 10;
  rect.corner[0] = {300, 100};
  rect.corner[1] = {64, 64};
  rect.color = 0xFF00FF00;
  rect.flags = kRectFilled;
  ASSERT_EQ(VX_Draw::Command1007(&rect), 1);
  // The half pixel puts the line through the centres of pixel row 110: that row is lit, while row
  // 120 must keep the clear colour.
  VX_Vector2 a{500, 110.5f}, b{600, 110.5f};
  ASSERT_EQ(VX_Draw::Command1006(&a, &b, 0.0f, 0xFFFFFFFF, 1, 10, 0), 1);
  VX_PolygonVertex poly[4] = {{700, 100, 0, 0, 0xFFFFFFFF, 0}, {764, 100, 1, 0, 0xFFFFFFFF, 0},
                              {700, 164, 0, 1, 0xFFFFFFFF, 0}, {764, 164, 1, 1, 0xFFFFFFFF, 0}};
  VX_PolygonDrawParam p;
  p.listId = &blue;
  p.vertexCount = 4;
  p.vertices = poly;
  p.blendMode = 1;
  p.layer = 10;
  ASSERT_EQ(VX_Draw::Polygon(&p), 1);
  // A shader run the caller fills: a yellow strip quad through the screen shader.
  uint32_t vrun = 0, irun = 0;
  auto* v = static_cast<uint8_t*>(VX_ReserveVertices(kStreamSimple, 4, &vrun));
  auto* ix = static_cast<uint16_t*>(VX_ReserveVertices(kStreamIndex, 4, &irun));
  ASSERT_TRUE(v && ix);
  // The corners run top left, top right, bottom left, bottom right, the zigzag that lets a strip
  // with indices 0 to 3 cover the square.
  const float xs[4] = {900, 964, 900, 964}, ys[4] = {100, 100, 164, 164};
  for (int k = 0; k < 4; ++k) {
    // The 16 is the byte size of one simple vertex; the address is a byte pointer, so the step has
    // to be written out.
    VX_SetSimpleVertex(v + 16 * k, xs[k], ys[k], 0.0f, 0xFFFFFF00);
    ix[k] = uint16_t(k);
  }
  uint32_t shader = 4;
  VX_ShaderDrawParam d;
  d.vertexRun = &vrun;
  d.indexRun = &irun;
  d.shader = &shader;
  d.space = 2;
  d.layer = 10;
  d.placement = 0x40000000;
  ASSERT_EQ(VX_Draw::Command1004(&d), 1);
  Frame();
  EXPECT_EQ(Pixel(130, 130), 0xFFFF0000u);
  EXPECT_EQ(Pixel(330, 130), 0xFF00FF00u);
  EXPECT_EQ(Pixel(550, 110), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(550, 120), 0xFF000000u);
  EXPECT_EQ(Pixel(730, 130), 0xFF0000FFu);
  EXPECT_EQ(Pixel(930, 130), 0xFFFFFF00u);
  EXPECT_EQ(Pixel(50, 50), 0xFF000000u);
  // Drawing the frame also uses up its commands; any left over would be drawn again with the next
  // one.
  EXPECT_EQ(VX_RenderCommandBuffer::Get()->Used(), 0u);
}

// Quad lists negate V and sprites do not, so both paths have to be seen to show the same image
// with its top row at the top.
TEST_F(CommandPixels, SpritesAndQuadListsShowImagesTheRightWayUp) {
  r->SetClearColor(0xFF000000);
  // Top row red, bottom row blue.
  uint32_t image = AddImage(2, 2, {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF});
  VX_Vector2 corners[4] = {{100, 100}, {164, 100}, {100, 164}, {164, 164}};
  VX_Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  ASSERT_EQ(VX_Draw::SpriteEx(&image, 0, nullptr, 0, nullptr, 0.0f, 0xFFFFFFFF, 0, 1, 0, 10, corners, uvs, nullptr,
                              nullptr, nullptr, 0, 0, 0, 0),
            1);
  VX_PolygonVertex poly[4] = {{300, 100, 0, 0, 0xFFFFFFFF, 0}, {364, 100, 1, 0, 0xFFFFFFFF, 0},
                              {300, 164, 0, 1, 0xFFFFFFFF, 0}, {364, 164, 1, 1, 0xFFFFFFFF, 0}};
  VX_PolygonDrawParam p;
  p.listId = &image;
  p.vertexCount = 4;
  p.vertices = poly;
  p.blendMode = 1;
  p.layer = 10;
  ASSERT_EQ(VX_Draw::Polygon(&p), 1);
  Frame();
  // The samples lie 4 pixels inside the top and bottom edges, far from the middle at y = 132,
  // where filtering could mix the two rows.
  for (int x : {130, 330}) {
    EXPECT_EQ(Pixel(x, 104), 0xFFFF0000u) << x;
    EXPECT_EQ(Pixel(x, 160), 0xFF0000FFu) << x;
  }
}

}  // namespace
