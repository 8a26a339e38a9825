// Writes MUA models: skeletons of keyed nodes, meshes of 80-byte vertices split into
// index parts, materials with texture layers and colours, names, and the draw-item list.
// SampleMua is the kit's small model: a textured quad and a two-bone skinned strip.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

using Matrix16 = std::array<float, 16>;
Matrix16 IdentityMatrix();

// A key of four values (a quaternion for rotations) at a frame.
struct KeyFrame {
  std::array<float, 4> value{};
  uint32_t frame = 0;
};

struct MuaVertex {
  float position[3] = {};
  float normal[3] = {0, 0, -1};
  float tangent[3] = {1, 0, 0};
  float uv0[2] = {};
  float uv1[2] = {};
  uint32_t colour = 0xFFFFFFFF;
  float blendIndex[3] = {};
  float blendWeight[3] = {1, 0, 0};
};

struct MuaNode {
  std::string name;
  uint32_t word1 = 0;
  float floats[10] = {};  // words 2-11: [0..2] the bone's offset
  int32_t parent = -1, firstChild = -1, nextSibling = -1, link0 = -1;
  Matrix16 matrices[3] = {IdentityMatrix(), IdentityMatrix(), IdentityMatrix()};
  uint32_t frameCount = 0;
  std::vector<KeyFrame> channels[4];  // translation, second, rotation, scale
};

struct MuaSkeleton {
  std::vector<MuaNode> nodes;
  uint32_t word2 = 0, blendKind = 0, flags = 0;  // words 2, 3 and 4
};

struct MuaPart {
  uint32_t material = 0;
  std::vector<uint16_t> indices;
};

struct MuaMesh {
  std::string name;
  float skeleton = 0;
  float word1 = 0;
  float sphere[4] = {0, 0, 0, 1000};     // bounding sphere centre and radius
  float corners[3][8] = {};              // bounding box corners: x, y, z of corners 0 to 7
  float fields[11] = {};                 // words 34-44: [1] second key, [2] depth, [10] alpha test
  std::vector<MuaVertex> vertices;
  std::vector<MuaPart> parts;
};

struct MuaLayer {
  uint32_t kind = 1;
  uint32_t texture = 0;
  std::vector<KeyFrame> keys;  // UV offset x, y and scale x, y
};

struct MuaMaterial {
  std::vector<MuaLayer> layers;
  float floats[13] = {};
  std::vector<std::array<float, 4>> colours;
  uint32_t word16 = 0;
};

struct MuaFile {
  uint32_t version = 1004;
  std::vector<MuaSkeleton> skeletons;
  std::vector<MuaMesh> meshes;
  std::vector<MuaMaterial> materials;
  std::vector<std::string> textures;
  std::vector<std::string> items;
};

Bytes WriteMua(const MuaFile& file);
MuaFile SampleMua();

}  // namespace kit
