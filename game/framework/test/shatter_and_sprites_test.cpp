/*
 * Checks the shattering screen mesh and the effect sprites without looking at pixels. The mesh
 * tests generate shards, move one by hand and draw them; the sprite tests call the draw functions
 * directly. What was drawn is read back as recorded commands: Take hands over the commands, and
 * the vertex and index runs named in a payload lead to the geometry. Generation depends on the
 * shared presentation random generator, so tests that compare or rely on a particular cut seed it
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/angle.h"
#include "engine/render/sprite_vertex.h"
#include "game/framework/effect_sprites.h"
#include "game/framework/shatter_mesh.h"
#include "game/framework/test/render_recording.h"

namespace {

class ShatterTest : public RenderRecording {
 protected:
  // Two generations can be compared only if both start from the same seed, so this is called
  // before each of them.
  void Reseed() { VX_Random::Presentation().Seed(77); }
  // Sums the cross products of neighbouring corners, which gives twice the signed area; the
  // absolute value makes the winding irrelevant. The modulo closes the outline from the last
  // corner to the first. The uncut screen gives 1,966,080, halved to 983,040.
  static float Area(const VX_ShatterMesh& m, const VX_ShatterShard& s) {
    float twice = 0;
    for (uint32_t k = 0; k < s.vertexCount; ++k) {
      const VX_Vector2 &a = m.Corner(s, k), &b = m.Corner(s, (k + 1) % s.vertexCount);
      twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
  }
  // The modulo includes the closing edge from the last corner back to the first, which a plain
  // loop would miss.
  static float LongestEdge(const VX_ShatterMesh& m, const VX_ShatterShard& s) {
    float longest = 0;
    for (uint32_t k = 0; k < s.vertexCount; ++k)
      longest = std::fmax(longest, VX_Vector2::Sub(m.Corner(s, (k + 1) % s.vertexCount), m.Corner(s, k)).Length());
    return longest;
  }

  std::unique_ptr<VX_ShatterMesh> mesh = std::make_unique<VX_ShatterMesh>();
};

TEST_F(ShatterTest, GenerationCutsTheScreenIntoShardsBelowTheMinimumEdge) {
  Reseed();
  mesh->Generate(96);
  ASSERT_GT(mesh->shardCount, 100u);
  double area = 0;
  for (uint32_t i = 0; i < mesh->shardCount; ++i) {
    const VX_ShatterShard& s = mesh->shards[i];
    ASSERT_GE(s.vertexCount, 3u);
    for (uint32_t k = 0; k < s.vertexCount; ++k) ASSERT_LT(mesh->indices[s.firstIndex + k], mesh->pointCount);
    EXPECT_LT(LongestEdge(*mesh, s), 96.0f) << i;
    EXPECT_GT(s.centroid.x, 0.0f);
    EXPECT_LT(s.centroid.y, 768.0f);
    area += Area(*mesh, s);
  }
  // The shards together must cover the screen exactly once: a gap would lower the sum and an
  // overlap would raise it.
  EXPECT_NEAR(area, 1280.0 * 768.0, 1.0);
  // The mesh starts as one shard with 4 indices and 4 points. A cut adds one shard, two points,
  // and four indices because both halves list the two new points. So 101 shards need 404 indices
  // and 204 points.
  EXPECT_EQ(mesh->indexCount, 4 + 4 * (mesh->shardCount - 1));
  EXPECT_EQ(mesh->pointCount, 4 + 2 * (mesh->shardCount - 1));
}

TEST_F(ShatterTest, FinerCutsStopAtTheMeshLimitsAndTheMinimumEdgeIs32) {
  Reseed();
  mesh->Generate(10);
  const uint32_t shards = mesh->shardCount, points = mesh->pointCount;
  Reseed();
  // With the same seed, 10 and 32 give the same counts, so a smaller minimum edge is raised to 32.
  mesh->Generate(32);
  EXPECT_EQ(mesh->shardCount, shards);
  EXPECT_EQ(mesh->pointCount, points);
  EXPECT_LE(mesh->shardCount, VX_ShatterMesh::kMaxShards);
  EXPECT_LE(mesh->pointCount, VX_ShatterMesh::kMaxPoints);
  EXPECT_LE(mesh->indexCount, VX_ShatterMesh::kIndexHalf);
  // The three bounds describe the same mesh: 1919 shards go with 4 + 4 x 1918 = 7676 indices and 4
  // + 2 x 1918 = 3840 points. Passing one of them shows that cutting went on until the mesh was
  // nearly full.
  EXPECT_TRUE(mesh->shardCount > 1919 || mesh->indexCount > 7676 || mesh->pointCount > 3840);
}

TEST_F(ShatterTest, AShardWithShortEdgesIsCopiedUnchangedThroughEveryPass) {
  // The longest edge of the screen is 1280, below 2000, so nothing is cut and the single shard
  // keeps the corners 0 to 3 in order.
  mesh->Generate(2000);
  ASSERT_EQ(mesh->shardCount, 1u);
  EXPECT_EQ(mesh->pointCount, 4u);
  for (uint16_t k = 0; k < 4; ++k) EXPECT_EQ(mesh->indices[mesh->shards[0].firstIndex + k], k);
  EXPECT_EQ(mesh->shards[0].centroid.x, 640.0f);
  EXPECT_EQ(mesh->shards[0].centroid.y, 384.0f);
}

TEST_F(ShatterTest, AShardWaitsOutItsDelayThenMoves) {
  VX_ShatterShard s;
  s.delay = 1;
  s.velocity = {1, 0, 0};
  s.acceleration = {0, 2, 0};
  s.velocityFactor = {0.5f, 0.5f, 1};
  s.angularVelocity = {0, 0, 0.1f};
  s.angularAcceleration = {0, 0, 0.1f};
  // The first Move only counts the delay down from 1 to 0, leaving the translation at zero.
  s.Move();
  EXPECT_EQ(s.delay, 0);
  EXPECT_EQ(s.translation.x, 0.0f);
  // Acceleration is added to the velocity first, then the velocity to the translation, and the
  // factor is applied last. Vertically the velocity becomes 0 + 2 = 2, the shard moves by 2, and
  // the velocity then halves to 1.
  s.Move();
  EXPECT_EQ(s.translation.x, 1.0f);
  EXPECT_EQ(s.translation.y, 2.0f);
  EXPECT_EQ(s.velocity.x, 0.5f);
  EXPECT_EQ(s.velocity.y, 1.0f);
  EXPECT_FLOAT_EQ(s.rotation.z, 0.2f);
}

TEST_F(ShatterTest, TheMeshDrawsAsOneStripFromTheEyeWithYUp) {
  mesh->Generate(2000);
  ASSERT_EQ(VX_DrawShatterMesh(&generator.GetRenderer()->GetPostEffectTarget(1)[0], 0, mesh.get(), 5.0f, 2.0f,
                               0x80FFFFFF, 0, 7, 0.5f),
            1);
  std::vector<RecordedCommand> commands = Take();
  ASSERT_EQ(commands.size(), 1u);
  const VX_ShaderDrawPayload& draw = commands[0].As<VX_ShaderDrawPayload>();
  EXPECT_EQ(draw.depth, 0.5f);
  EXPECT_EQ(draw.space, 1u);
  const VX_SpriteVertex* v = Vertices<VX_SpriteVertex>(draw.vertexRun);
  // Points are taken relative to the screen centre, scaled by 2, with y turned upwards: the corner
  // (0, 0) becomes (0 - 640) x 2 = -1280 and (384 - 0) x 2 = 768. The z value is the 5.0 passed
  // in.
  EXPECT_EQ(v[0].x, -1280.0f);
  EXPECT_EQ(v[0].y, 768.0f);
  EXPECT_EQ(v[0].z, 5.0f);
  EXPECT_EQ(v[2].x, 1280.0f);
  EXPECT_EQ(v[2].y, -768.0f);
  EXPECT_EQ(v[2].uv[0][0], 1.0f);
  EXPECT_EQ(v[2].uv[0][1], 1.0f);
  EXPECT_EQ(v[1].color, 0x80FFFFFFu);
  const uint16_t* strip = Indices(draw.indexRun);
  // The shard's corners run around its outline, so the strip zigzags between both ends: first,
  // last, second, third.
  EXPECT_EQ((std::vector<uint16_t>(strip, strip + 4)), (std::vector<uint16_t>{0, 3, 1, 2}));

  // Starts the streams afresh, so the indices of the second draw can be checked from 0.
  NewFrame();
  // One pass with an edge limit of 1000 cuts the 1280 wide screen once, which gives the two shards
  // needed to see how strips are joined.
  mesh->passes = 1;
  mesh->Generate(1000);
  ASSERT_EQ(mesh->shardCount, 2u);
  const uint32_t first = mesh->shards[0].vertexCount, second = mesh->shards[1].vertexCount;
  VX_DrawShatterMesh(&generator.GetRenderer()->GetPostEffectTarget(1)[0], 0, mesh.get(), 0, 1, 0, 0, 7, 0);
  commands = Take();
  const VX_ShaderDrawPayload& two = commands[0].As<VX_ShaderDrawPayload>();
  // The two extra indices join the strips through triangles without area. Two shards of four
  // corners would give 0 3 1 2, 2 4, 4 7 5 6.
  ASSERT_EQ(RunLength(two.indexRun), first + second + 2);
  const uint16_t* joined = Indices(two.indexRun);
  EXPECT_EQ(joined[first], joined[first - 1]);  // the last of one shard, twice
  EXPECT_EQ(joined[first + 1], first);          // the first of the next, twice
  EXPECT_EQ(joined[first + 2], first);
  EXPECT_EQ(joined[first + 3], first + second - 1);
}

TEST_F(ShatterTest, AFullStreamDrawsNothing) {
  Reseed();
  mesh->Generate(32);
  ASSERT_EQ(VX_DrawShatterMesh(&generator.GetRenderer()->GetPostEffectTarget(1)[0], 0, mesh.get(), 0, 1, 0, 0, 7, 0),
            1);
  // The first mesh leaves too little room in the frame's streams for a second one. The draw then
  // returns 0 and records no command, not a partial one.
  EXPECT_EQ(VX_DrawShatterMesh(&generator.GetRenderer()->GetPostEffectTarget(1)[0], 0, mesh.get(), 0, 1, 0, 0, 7, 0),
            0);
  EXPECT_EQ(Take().size(), 1u);
}

using EffectSpriteTest = RenderRecording;

const VX_Vector2 kCorners[4] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
const VX_Vector2 kUVs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
// The mask coordinates start at 0.5 where kUVs start at 0, so mixing up the two sets would show in
// the checks.
const VX_Vector2 kMaskUVs[4] = {{0.5f, 0}, {1, 0}, {0.5f, 1}, {1, 1}};

TEST_F(EffectSpriteTest, DistortionSpriteBendsTheDiffuseThroughItsRefractionTexture) {
  const uint32_t refraction = 3, palette = 4, diffuse = 5;
  const VX_Vector2 bend = {12, 34};
  VX_DrawDistortionSprite(&refraction, 2, &palette, 6, &diffuse, 0.25f, 0xFF112233, 1, 0x20000, 9, kCorners, kUVs,
                          &bend, 900);
  // Without a palette the third stage is left out, so this command has two stages instead of
  // three.
  VX_DrawDistortionSprite(&refraction, 2, nullptr, 0, &diffuse, 0, 0, 0, 0, 9, kCorners, kUVs, &bend, 0);
  std::vector<RecordedCommand> commands = Take();
  ASSERT_EQ(commands.size(), 2u);
  const VX_MultiTexSpritePayload& p = commands[0].As<VX_MultiTexSpritePayload>();
  EXPECT_EQ(p.shader, 16u);
  EXPECT_EQ(p.layer, 9u);
  EXPECT_EQ(p.color, 0xFF112233u);
  EXPECT_EQ(p.addColor, 0u);
  EXPECT_EQ(p.corners[3].x, 10.0f);
  EXPECT_EQ(p.exPosition.x, 12.0f);
  EXPECT_EQ(p.exPosition.y, 34.0f);
  // The angle travels as its cosine and sine in z and w, next to the bend in x and y. The integer
  // functions return thousandths, hence the division.
  EXPECT_EQ(p.exPosition.z, float(VX_Cos(900)) / 1000.0f);
  EXPECT_EQ(p.exPosition.w, float(VX_Sin(900)) / 1000.0f);
  ASSERT_EQ(p.stageCount, 3u);
  const VX_MultiTexStagePayload* s = commands[0].After<VX_MultiTexStagePayload>();
  // The stages go in the order refraction, diffuse, palette, which differs from the argument
  // order. The diffuse takes no index argument and uses 0.
  const uint32_t lists[3] = {3, 5, 4}, indices[3] = {2, 0, 6}, types[3] = {10, 1, 0x30C};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s[i].list, lists[i]);
    EXPECT_EQ(s[i].index, indices[i]);
    EXPECT_EQ(s[i].type, types[i]);
    EXPECT_EQ(s[i].color, 0xFFFFFFFFu);
    EXPECT_EQ(s[i].uvScale[0], 1.0f);
  }
  EXPECT_EQ(commands[1].As<VX_MultiTexSpritePayload>().stageCount, 2u);
}

// Both draw functions share one signature, so a single loop covers them. The bilinear switch
// selects the next shader number: 46 becomes 47 and 48 becomes 49.
TEST_F(EffectSpriteTest, GradationAndFlashSpritesReadTheMaskWithTheSecondCoordinates) {
  const uint32_t texture = 7, mask = 8;
  const VX_Vector4 position = {1, 2, 3, 4}, scale = {5, 6, 7, 8};
  for (auto [draw, bilinear, shader] :
       {std::tuple{&VX_DrawGradationSprite, 0u, 46u}, std::tuple{&VX_DrawGradationSprite, 1u, 47u},
        std::tuple{&VX_DrawFlashSprite, 0u, 48u}, std::tuple{&VX_DrawFlashSprite, 1u, 49u}}) {
    draw(&texture, 3, &mask, kCorners, kUVs, &position, &scale, kMaskUVs, 0.5f, 0xFFFFFFFF, 0x10101010, 1, 0, 2,
         bilinear);
    std::vector<RecordedCommand> commands = Take();
    ASSERT_EQ(commands.size(), 1u);
    const VX_MultiTexSpritePayload& p = commands[0].As<VX_MultiTexSpritePayload>();
    EXPECT_EQ(p.shader, shader);
    EXPECT_EQ(p.addColor, 0x10101010u);
    EXPECT_EQ(p.uv1[0].x, 0.5f);
    EXPECT_EQ(p.exPosition.w, 4.0f);
    EXPECT_EQ(p.exScale.x, 5.0f);
    const VX_MultiTexStagePayload* s = commands[0].After<VX_MultiTexStagePayload>();
    ASSERT_EQ(p.stageCount, 2u);
    EXPECT_EQ(s[0].list, 7u);
    EXPECT_EQ(s[0].index, 3u);
    EXPECT_EQ(s[0].type, 1u);
    EXPECT_EQ(s[1].list, 8u);
    EXPECT_EQ(s[1].index, 0u);
    EXPECT_EQ(s[1].type, 15u);
  }
}

TEST_F(EffectSpriteTest, FloorDecalLiesOnTheFloorAroundItsPosition) {
  // Mirrors the vertex layout in the stream so that the run can be read through it: 13 floats, a
  // colour and 6 more floats make 52 + 4 + 24 = 80 bytes. A changed layout would make the checks
  // below read the wrong fields.
  struct ModelVertex {
    float position[3], normal[3], tangent[3], uv0[2], uv1[2];
    uint32_t color;
    float blend[6];
  };
  static_assert(sizeof(ModelVertex) == 80);
  const uint32_t list = 2;
  const VX_Vector2 position = {100, 50}, size = {20, 10}, uvA = {0.25f, 0}, uvB = {0.75f, 1};
  for (float angle : {0.0f, 3.14159265f}) {
    NewFrame();
    ASSERT_EQ(VX_DrawFloorDecal(&list, 1, 2, 0xFF00FF00, &position, &size, &uvA, &uvB, angle), 1);
    std::vector<RecordedCommand> commands = Take();
    ASSERT_EQ(commands.size(), 1u);
    const VX_ShaderDrawPayload& d = commands[0].As<VX_ShaderDrawPayload>();
    EXPECT_EQ(d.shader, 18u);
    EXPECT_EQ(d.blendMode, 2u);
    EXPECT_EQ(d.placement, 0xA2000000u);
    EXPECT_EQ(d.layer, 7u);
    EXPECT_EQ(d.primitive, 0u);
    EXPECT_EQ(d.space, 1u);
    EXPECT_EQ(commands[0].After<VX_ShaderStagePayload>()[0].index, 1u);
    const ModelVertex* v = Vertices<ModelVertex>(d.vertexRun);
    // A half turn negates both offsets from the centre. With a size of 20 by 10, corner 0 lies at
    // x 90, z 55 unturned and at x 110, z 45 turned. The comparisons allow a small error because
    // the float angle is not exactly pi.
    const float turn = angle == 0.0f ? 1.0f : -1.0f;
    EXPECT_NEAR(v[0].position[0], 100 - 10 * turn, 1e-4);
    EXPECT_EQ(v[0].position[1], -1.0f);
    EXPECT_NEAR(v[0].position[2], 50 + 5 * turn, 1e-4);
    EXPECT_NEAR(v[3].position[0], 100 + 10 * turn, 1e-4);
    // Corner 1 combines the u of uvA with the v of uvB, so the two arguments are opposite corners
    // of the texture area.
    EXPECT_EQ(v[1].uv0[0], 0.25f);
    EXPECT_EQ(v[1].uv0[1], 1.0f);
    EXPECT_EQ(v[2].uv0[0], 0.75f);
    EXPECT_EQ(v[2].color, 0xFF00FF00u);
    const uint16_t* i = Indices(d.indexRun);
    EXPECT_EQ((std::vector<uint16_t>(i, i + 4)), (std::vector<uint16_t>{0, 1, 2, 3}));
  }
}

}  // namespace
