#include "tools/kit/stage_pack.h"

#include <algorithm>
#include <cmath>

#include "tools/kit/dds.h"
#include "tools/kit/evt.h"
#include "tools/kit/mmot.h"
#include "tools/kit/mua.h"
#include "tools/kit/ogg_vorbis.h"
#include "tools/kit/wave.h"

namespace kit {

namespace {

constexpr uint32_t kNoEvent = 0xFFFFFFFF;
constexpr uint32_t kNeverCulled = 0x40, kNamedBones = 0x10000000;

std::vector<PacEntry> Groups(const StageModelPack& pack) {
  const std::vector<PacEntry>* groups[] = {&pack.events, &pack.motions, &pack.sounds, &pack.cameras};
  size_t used = 0;
  for (size_t g = 0; g < 4; ++g)
    if (!groups[g]->empty()) used = g + 1;
  std::vector<PacEntry> entries = {pack.model};
  const char* names[] = {"event.pac", "motion.pac", "sound.pac", "camera.pac"};
  for (size_t g = 0; g < used; ++g) entries.push_back({names[g], WritePac(*groups[g])});
  return entries;
}

// A quad of four corners (top left, top right, bottom left, bottom right as the camera
// sees it) with its bounding box; the top corners follow bone `topBone` of the skeleton.
// Its texture repeats `tiles` times across and down.
MuaMesh Quad(const std::string& name, uint32_t skeleton, uint32_t material, const float corners[4][3], float topBone = 0,
             const float tiles[2] = nullptr) {
  MuaMesh mesh;
  mesh.name = name;
  mesh.skeleton = float(skeleton);
  float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
  for (int i = 0; i < 4; ++i) {
    MuaVertex v;
    for (int a = 0; a < 3; ++a) {
      v.position[a] = corners[i][a];
      low[a] = std::min(low[a], corners[i][a]);
      high[a] = std::max(high[a], corners[i][a]);
    }
    v.uv0[0] = float(i & 1) * (tiles ? tiles[0] : 1.0f), v.uv0[1] = float(i >> 1) * (tiles ? tiles[1] : 1.0f);
    v.blendIndex[0] = i < 2 ? topBone : 0.0f;
    mesh.vertices.push_back(v);
  }
  mesh.parts.push_back({material, {0, 1, 2, 3}});
  // Corner 0 is the lowest on every axis, corner 6 the highest.
  for (int a = 0; a < 3; ++a) {
    for (int c = 0; c < 8; ++c) mesh.corners[a][c] = low[a];
    mesh.corners[a][6] = high[a];
    mesh.sphere[a] = (low[a] + high[a]) / 2;
  }
  mesh.sphere[3] = 10000;
  return mesh;
}

MuaFile SampleStageModel() {
  MuaFile f;
  f.textures = {"bg_floor.dds", "bg_wall.dds", "bg_lamp.dds"};
  f.items = {"bg_base_lamp"};
  MuaMaterial floor;
  floor.layers.push_back({1, 0, {}});
  floor.colours = {{1, 1, 1, 1}, {1, 1, 0.9f, 0.8f}};  // alpha first, then red, green, blue
  floor.word16 = 2;
  MuaMaterial wall;
  wall.layers.push_back({1, 1, {}});
  wall.colours = {{1, 1, 1, 1}};
  // The lamp is a dark iron post.
  MuaMaterial post;
  post.layers.push_back({1, 2, {}});
  post.colours = {{1, 1, 1, 1}};
  f.materials = {floor, wall, post};

  MuaSkeleton scenery;
  scenery.word2 = kNoEvent;
  scenery.flags = kNeverCulled;
  scenery.nodes.resize(1);
  scenery.nodes[0].name = "scenery";
  MuaSkeleton lamp;
  lamp.word2 = 0;
  lamp.flags = kNeverCulled | kNamedBones;
  lamp.nodes.resize(2);
  lamp.nodes[0].name = "lamp_base";
  lamp.nodes[0].firstChild = 1;
  lamp.nodes[1].name = "lamp_top";
  lamp.nodes[1].parent = 0;
  lamp.nodes[1].floats[1] = 300;  // the spark rises from the top of the lamp
  const float sway = std::sin(0.1f), keep = std::cos(0.1f);
  for (MuaNode& n : lamp.nodes) {
    n.frameCount = 120;
    n.channels[2] = {{{0, 0, 0, 1}, 0}, {{0, 0, sway, keep}, 60}, {{0, 0, 0, 1}, 119}};
    n.channels[3] = {{{1, 1, 1, 0}, 0}, {{1, 1, 1, 0}, 119}};
  }
  lamp.nodes[1].channels[0] = {{{0, 300, 0, 0}, 0}, {{0, 300, 0, 0}, 119}};
  f.skeletons = {scenery, lamp};

  const float floorCorners[4][3] = {{-8000, 0, 3000}, {8000, 0, 3000}, {-8000, 0, -400}, {8000, 0, -400}};
  // Planks a tile of 200 units square: 80 tiles across, 17 deep.
  const float floorTiles[2] = {80, 17};
  const float wallCorners[4][3] = {{-8000, 5000, 3000}, {8000, 5000, 3000}, {-8000, 0, 3000}, {8000, 0, 3000}};
  const float lampCorners[4][3] = {{560, 300, 500}, {640, 300, 500}, {560, 0, 500}, {640, 0, 500}};
  f.meshes = {Quad("Floor", 0, 0, floorCorners, 0, floorTiles), Quad("Wall", 0, 1, wallCorners),
              Quad("Lamp", 1, 2, lampCorners, 1)};
  return f;
}

EvtFile SampleLampEvent() {
  EvtFile e;
  e.tables[0] = {"bg_floor.dds"};
  e.tables[1] = {"bg_base_glow"};
  e.tables[2] = {"spark"};
  e.tables[3] = {"bg_base_gust"};
  e.tables[4] = {"lamp_top"};
  e.commands = {Evt(26),          Evt(38, {0, 2000, 3}), Evt(1),           Evt(3, {0}), Evt(8, {0, 60, 12}),
                Evt(3, {30}),     Evt(7, {0, 1}),        Evt(3, {120}),    Evt(15, {0})};
  return e;
}

// The wall's colour breathes; its mesh track is named in other letter case than the mesh.
MmotFile SampleWallGlow() {
  MmotFile m;
  m.firstName = "bg_base_glow";
  MmotBone bone;
  bone.frameCount = 1;
  m.bones = {bone, bone};
  m.tracks.push_back({1, "WALL", {0}, 0});
  m.colourTracks.push_back({{{1, 1, 1, 1}, {1, 0.8f, 0.8f, 1}, {1, 1, 1, 1}}, 3});
  return m;
}

// The introduction: the camera comes down from high and far to the fighters.
MmotFile SampleIntroCamera() {
  MmotFile m;
  m.firstName = "bg_base_intro";
  MmotBone bone;
  bone.frameCount = 120;
  bone.channels[0] = {{{0, 600, -900, 0}, 0}, {{0, 100, -320, 0}, 119}};
  bone.channels[2] = {{{0, 0, 0, 1}, 0}, {{0, 0, 0, 1}, 119}};
  bone.channels[3] = {{{1, 1, 1, 0}, 0}, {{1, 1, 1, 0}, 119}};
  m.bones = {bone};
  return m;
}

// The interlude's sweep: the camera glides from the stage's left to its right while it
// comes down and closer, over three seconds.
MmotFile InterludeCamera(const std::string& name) {
  MmotFile m;
  m.firstName = name;
  MmotBone bone;
  bone.frameCount = 180;
  bone.channels[0] = {{{-500, 420, -860, 0}, 0}, {{500, 160, -520, 0}, 179}};
  bone.channels[2] = {{{0, 0, 0, 1}, 0}, {{0, 0, 0, 1}, 179}};
  bone.channels[3] = {{{1, 1, 1, 0}, 0}, {{1, 1, 1, 0}, 179}};
  m.bones = {bone};
  return m;
}

// A 64-texel square picture with its smaller levels down to one texel, each the mean of
// four texels of the level above.
Bytes Picture(std::vector<uint32_t> pixels) {
  DdsImage image;
  image.width = image.height = 64;
  for (uint32_t side = 64; side >= 1; side /= 2) {
    image.levels.push_back(ArgbBytes(pixels));
    if (side == 1) break;
    std::vector<uint32_t> half(size_t(side / 2) * (side / 2));
    for (uint32_t y = 0; y < side / 2; ++y)
      for (uint32_t x = 0; x < side / 2; ++x) {
        uint32_t mean = 0;
        for (int c = 0; c < 32; c += 8) {
          uint32_t sum = 0;
          for (uint32_t k = 0; k < 4; ++k) sum += (pixels[(2 * y + k / 2) * side + 2 * x + k % 2] >> c) & 0xFF;
          mean |= (sum / 4) << c;
        }
        half[y * (side / 2) + x] = mean;
      }
    pixels = std::move(half);
  }
  return WriteDds(image);
}

Bytes Plain(uint32_t argb) { return Picture(std::vector<uint32_t>(64 * 64, argb)); }

// Wooden planks along the floor's width: four rows of planks a tile, slightly different in
// shade, a dark line between the rows and plank ends at staggered places.
Bytes Planks() {
  constexpr uint32_t kRows[4] = {0xFF8A6440, 0xFF80603A, 0xFF906A46, 0xFF845E3C};
  constexpr uint32_t kEnds[4][2] = {{6, 38}, {22, 54}, {14, 46}, {30, 62}};
  std::vector<uint32_t> pixels(64 * 64);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) {
      const uint32_t row = y / 16;
      const bool gap = y % 16 == 15, end = x == kEnds[row][0] || x == kEnds[row][1];
      pixels[y * 64 + x] = gap ? 0xFF5C3E24 : end ? 0xFF64442A : kRows[row];
    }
  return Picture(std::move(pixels));
}

}  // namespace

Bytes WriteStageModelPack(const StageModelPack& pack) { return WritePac(Groups(pack)); }

Bytes WriteStageTexturePack(const std::vector<PacEntry>& images) { return WritePac(images); }

StageModelPack SampleStage() {
  StageModelPack pack;
  pack.model = {"bg_base.MUA", WriteMua(SampleStageModel())};
  pack.events = {{"bg_base_lamp", WriteEvt(SampleLampEvent())}};
  pack.motions = {{"bg_base_glow", WriteMmot(SampleWallGlow())}};
  pack.sounds = {{"bg_base_ambience", WriteOggVorbis(Tone(22050, 1, 22050, 110.0f, 4000), 1, 22050)}};
  pack.cameras = {{"bg_base_intro", WriteMmot(SampleIntroCamera())}};
  return pack;
}

std::vector<PacEntry> SampleStageImages() {
  return {{"bg_floor.dds", Planks()}, {"bg_wall.dds", Plain(0xFF304C78)}, {"bg_lamp.dds", Plain(0xFF2C2A30)}};
}

bool WriteSampleStage(const std::string& dataRoot) {
  bool ok = WriteFile(dataRoot + "/cmn/bg_base.pac", WriteStageModelPack(SampleStage()));
  ok &= WriteFile(dataRoot + "/cmn/bg_base_img.pac", WriteStageTexturePack(SampleStageImages()));
  return ok;
}

bool WriteInterludeStages(const std::string& dataRoot) {
  struct Interlude {
    const char* pack;  // below the background folder, without ".pac"
    uint32_t wall;
  };
  static constexpr Interlude kInterludes[] = {
      {"1_0/bg_gate_open", 0xFF5A3C70}, {"1_5/bg_monolis_fall", 0xFF7A2E2A}, {"1_5_vr/bg_gate_open_2", 0xFF2E6A5A}};
  bool ok = true;
  for (const Interlude& stage : kInterludes) {
    StageModelPack pack = SampleStage();
    pack.cameras = {{"bg_interlude_sweep", WriteMmot(InterludeCamera("bg_interlude_sweep"))}};
    std::vector<PacEntry> images = SampleStageImages();
    for (PacEntry& image : images)
      if (image.name == "bg_wall.dds") image.data = Plain(stage.wall);
    ok &= WriteFile(dataRoot + "/" + stage.pack + ".pac", WriteStageModelPack(pack));
    ok &= WriteFile(dataRoot + "/" + stage.pack + "_img.pac", WriteStageTexturePack(images));
  }
  return ok;
}

bool WriteStageFuzzSeeds(const std::string& root) {
  const Bytes model = WriteStageModelPack(SampleStage()), images = WriteStageTexturePack(SampleStageImages());
  bool ok = true;
  for (int stageId : {0, 5, 9, 11, 17, 19}) {
    ByteWriter w;
    w.U8(uint8_t(stageId + 1));
    w.U16(uint16_t(model.size()));
    w.Raw(model), w.Raw(images);
    ok &= WriteFile(root + "/stage_load_fuzz/stage" + std::to_string(stageId) + ".bin", w.Take());
  }
  return ok;
}

}  // namespace kit
