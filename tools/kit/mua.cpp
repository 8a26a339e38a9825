/*
 * Serialises a model into 17 sections behind a table of offsets and counts, and builds a sample
 * model for it. WriteMua walks skeletons, meshes and materials once, appending to several sections
 * side by side; links between records are running indices taken just before the target records are
 * added. Names gather along the way and are written after everything that can add one. The offset
 * table comes last, when the section sizes are settled.
 */
#include "tools/kit/mua.h"

namespace kit {

namespace {

constexpr uint32_t kSections = 17;

// Interns names in order: section 15 entries pointing into the section 16 pool.
class MuaNames {
 public:
  // Returns the entry's index, not its text offset. Nothing is merged, so adding the same name
  // twice gives two entries.
  uint32_t Add(const std::string& name) {
    offsets_.push_back(static_cast<uint32_t>(pool_.Size()));
    pool_.Text(name);
    return static_cast<uint32_t>(offsets_.size() - 1);
  }
  std::vector<uint32_t> offsets_;
  ByteWriter pool_;
};

void PutFloats(ByteWriter& w, const float* v, int n) {
  for (int i = 0; i < n; ++i) w.F32(v[i]);
}

// The padding sets the record size, 20 + pad bytes: 12 gives the 32-byte node keys, 8 the 28-byte
// layer keys. The divisors that turn section sizes into key indices must match.
void Key(ByteWriter& w, const KeyFrame& k, size_t pad) {
  PutFloats(w, k.value.data(), 4);
  w.U32(k.frame);
  w.Zeros(pad);
}

}  // namespace

Matrix16 IdentityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Bytes WriteMua(const MuaFile& f) {
  ByteWriter s[kSections];
  uint32_t counts[kSections] = {};
  MuaNames names;
  uint32_t nodeBase = 0;
  for (const MuaSkeleton& skeleton : f.skeletons) {
    // nodeBase is the index of the skeleton's first node in the shared section. In the sample the
    // skeletons start at 0 and 1, and the final value, 3, becomes the node count.
    s[0].U32(nodeBase), s[0].U32(static_cast<uint32_t>(skeleton.nodes.size()));
    s[0].U32(skeleton.word2), s[0].U32(skeleton.blendKind), s[0].U32(skeleton.flags), s[0].Zeros(12);
    for (const MuaNode& n : skeleton.nodes) {
      s[1].U32(names.Add(n.name)), s[1].U32(n.word1);
      PutFloats(s[1], n.floats, 10);
      s[1].Zeros(4 * 2);
      // Links are written as given; SampleMua numbers them within their own skeleton, not across
      // the section.
      s[1].I32(n.link0), s[1].I32(n.parent), s[1].I32(n.firstChild), s[1].I32(n.nextSibling);
      for (const Matrix16& m : n.matrices) PutFloats(s[1], m.data(), 16);
      s[1].U32(n.frameCount);
      for (const auto& channel : n.channels) {
        // An empty channel still gets its entry, with a key count of 0, so each node has four.
        s[1].U32(static_cast<uint32_t>(s[8].Size() / 16));
        s[8].U32(static_cast<uint32_t>(s[9].Size() / 32)), s[8].U32(static_cast<uint32_t>(channel.size()));
        s[8].Zeros(8);
        for (const KeyFrame& k : channel) Key(s[9], k, 12);
      }
      // 71 words are written so far: 2 + 10 + 2 + 4 + 48 + 1 + 4. That is 284 bytes, leaving 20 to
      // fill.
      s[1].Zeros(304 - 4 * 71);
    }
    nodeBase += static_cast<uint32_t>(skeleton.nodes.size());
  }
  for (size_t m = 0; m < f.meshes.size(); ++m) {
    const MuaMesh& mesh = f.meshes[m];
    // Read before the counts grow below, so these are the mesh's first part and first vertex in
    // the shared sections.
    uint32_t firstPart = counts[3], firstVertex = counts[13];
    // The skeleton index is stored as a float, unlike the part and vertex counts beside it.
    s[2].F32(mesh.skeleton), s[2].F32(mesh.word1), s[2].U32(static_cast<uint32_t>(mesh.parts.size()));
    s[2].U32(firstPart), s[2].U32(static_cast<uint32_t>(mesh.vertices.size())), s[2].U32(firstVertex);
    PutFloats(s[2], mesh.sphere, 4);
    for (const auto& axis : mesh.corners) PutFloats(s[2], axis, 8);
    PutFloats(s[2], mesh.fields, 11);
    s[2].U32(names.Add(mesh.name));
    // 46 words make 184 bytes of the 192-byte record; a field added above must be added to this
    // sum too.
    s[2].Zeros(192 - 4 * 46);
    for (size_t p = 0; p < mesh.parts.size(); ++p) {
      const MuaPart& part = mesh.parts[p];
      // counts[14] is the part's first index here and moves on only after its indices are stored:
      // the sample's quad starts at 0 and its strip at 4.
      s[3].U32(part.material), s[3].U32(static_cast<uint32_t>(part.indices.size())), s[3].U32(counts[14]);
      s[3].Zeros(20);
      for (uint16_t i : part.indices) s[14].U16(i);
      counts[14] += static_cast<uint32_t>(part.indices.size());
      // Each part also gets a record naming its mesh and its place within that mesh.
      s[12].U32(static_cast<uint32_t>(m)), s[12].U32(static_cast<uint32_t>(p)), s[12].U32(0), s[12].Zeros(20);
    }
    counts[3] += static_cast<uint32_t>(mesh.parts.size());
    for (const MuaVertex& v : mesh.vertices) {
      PutFloats(s[13], v.position, 3), PutFloats(s[13], v.normal, 3), PutFloats(s[13], v.tangent, 3);
      PutFloats(s[13], v.uv0, 2), PutFloats(s[13], v.uv1, 2);
      s[13].U32(v.colour);
      PutFloats(s[13], v.blendIndex, 3), PutFloats(s[13], v.blendWeight, 3);
    }
    counts[13] += static_cast<uint32_t>(mesh.vertices.size());
  }
  for (const MuaMaterial& material : f.materials) {
    s[4].U32(static_cast<uint32_t>(material.layers.size())), s[4].U32(static_cast<uint32_t>(s[5].Size() / 32));
    PutFloats(s[4], material.floats, 13);
    // The first colour's index; the number of colours is not written.
    s[4].U32(static_cast<uint32_t>(s[10].Size() / 32)), s[4].U32(material.word16);
    s[4].Zeros(80 - 4 * 17);
    for (const MuaLayer& layer : material.layers) {
      s[5].U32(layer.kind), s[5].U32(layer.texture), s[5].U32(static_cast<uint32_t>(layer.keys.size()));
      s[5].U32(static_cast<uint32_t>(s[7].Size() / 28)), s[5].Zeros(16);
      for (const KeyFrame& k : layer.keys) Key(s[7], k, 8);
    }
    for (const auto& c : material.colours) PutFloats(s[10], c.data(), 4), s[10].Zeros(16);
  }
  for (const auto& t : f.textures) s[6].U32(names.Add(t)), s[6].Zeros(12);
  for (const auto& item : f.items) s[11].U32(names.Add(item)), s[11].Zeros(12);
  // Has to follow the last Add, or later names would have no entry. In the sample, nodes take
  // indices 0 to 2, meshes 3 and 4, and the texture 5.
  for (uint32_t offset : names.offsets_) s[15].U32(offset), s[15].Zeros(12);
  s[16].Raw(names.pool_.Data());
  counts[0] = static_cast<uint32_t>(f.skeletons.size());
  counts[1] = nodeBase;
  counts[2] = static_cast<uint32_t>(f.meshes.size());
  counts[4] = static_cast<uint32_t>(f.materials.size());
  counts[6] = static_cast<uint32_t>(f.textures.size());
  counts[11] = static_cast<uint32_t>(f.items.size());

  ByteWriter w;
  w.Text("MUA", true);
  w.U32(f.version);
  // The tag with its terminator and the version fill 8 of the 32 bytes before the table.
  w.Zeros(0x20 - 8);
  // The first section begins right after the table: 32 + 8 * 17 = 168.
  uint32_t at = 0x20 + 8 * kSections;
  for (uint32_t i = 0; i < kSections; ++i) {
    w.U32(at), w.U32(counts[i]);
    at += static_cast<uint32_t>(s[i].Size());
  }
  for (auto& section : s) w.Raw(section.Data());
  return w.Take();
}

MuaFile SampleMua() {
  MuaFile f;
  f.textures = {"sample_quad"};
  MuaMaterial material;
  material.layers.push_back({1, 0, {}});
  material.colours.push_back({1, 1, 1, 1});
  f.materials.push_back(material);

  MuaSkeleton still;
  still.nodes.push_back({});
  still.nodes[0].name = "root";
  still.nodes[0].frameCount = 1;
  MuaMesh quad;
  quad.name = "quad";
  const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
  for (const auto& c : corners) {
    MuaVertex v;
    v.position[0] = c[0], v.position[1] = c[1];
    // Flips y, so the top left corner (-1, 1) maps to (0, 0) and the bottom right (1, -1) to (1,
    // 1).
    v.uv0[0] = (c[0] + 1) / 2, v.uv0[1] = (1 - c[1]) / 2;
    quad.vertices.push_back(v);
  }
  quad.parts.push_back({0, {0, 1, 2, 3}});

  MuaSkeleton arm;
  arm.nodes.resize(2);
  arm.nodes[0].name = "shoulder";
  arm.nodes[0].firstChild = 1;
  arm.nodes[1].name = "elbow";
  arm.nodes[1].parent = 0;
  for (MuaNode& n : arm.nodes) {
    n.frameCount = 31;
    // sin 45° and cos 45° make a 90° turn about z, reached at frame 30, the last of 31.
    n.channels[2] = {{{0, 0, 0, 1}, 0}, {{0, 0, 0.7071068f, 0.7071068f}, 30}};
    n.channels[3] = {{{1, 1, 1, 0}, 0}, {{1, 1, 1, 0}, 30}};
  }
  // Puts the elbow one unit up from the shoulder, level with the strip's middle row.
  arm.nodes[1].channels[0] = {{{0, 1, 0, 0}, 0}, {{0, 1, 0, 0}, 30}};
  MuaMesh strip;
  strip.name = "arm";
  // Selects the arm, so it depends on the order in which f.skeletons is filled below.
  strip.skeleton = 1;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 2; ++col) {
      MuaVertex v;
      v.position[0] = col ? 0.25f : -0.25f, v.position[1] = float(row);
      // The two lower rows follow the shoulder and the top row the elbow, each with the default
      // full weight on one bone, so the bend falls between rows 1 and 2.
      v.blendIndex[0] = row < 2 ? 0.0f : 1.0f;
      v.uv0[0] = float(col), v.uv0[1] = row / 2.0f;
      strip.vertices.push_back(v);
    }
  }
  strip.parts.push_back({0, {0, 1, 2, 3, 4, 5}});
  f.skeletons = {still, arm};
  f.meshes = {quad, strip};
  return f;
}

}  // namespace kit
