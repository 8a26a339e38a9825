// A stream node holds one draw (or one state change) of the frame completely, from the
// execution of its render command until the layers are drawn at the end of the frame.
// Handlers fill the head of the renderer's free list in place and queue it into a layer
// through an inserter, which keeps the layer in draw order:
// - VXSTEAM_CRenderInserter_Less: first-placed nodes, then descending (depth, second key),
//   then last-placed nodes;
// - VXSTEAM_CRenderInserter: first-placed nodes, opaque nodes (blend mode 0) by
//   descending depth, blended nodes by ascending depth, then last-placed nodes.
// Equal keys keep arrival order with either inserter.
#pragma once
#include <cstdint>

#include "engine/core/loose_list.h"
#include "engine/core/vx_math.h"

// Node kinds: what drawing the layer does with the node.
enum VX_RenderNodeKind : uint32_t {
  kNodeGeometry = 0,
  kNodeCopyToPostEffect = 1,
  kNodeNothing = 2,
  kNodeClear = 3,
  kNodeClearColor = 4,
  kNodeClearDepth = 5,
  kNodeText = 6,
  kNodeBeginPostEffectTarget = 7,
  kNodeEndPostEffectTarget = 8,
};

// Placement flags.
enum : uint32_t {
  kPlacePalette = 0x1,
  kPlaceVariantMask = 0x30,
  kPlaceBaseMask = 0x30000,
  kPlaceFirst = 0x1000000,
  kPlaceLast = 0x2000000,
  kPlaceAlphaTestOff = 0x4000000,
  // On a post-effect target's begin: the section draws only what later nodes of the same
  // frame read, so it is skipped when none of them reads the target.
  kPlaceScratchTarget = 0x8000000,
  kPlaceDepthTestOff = 0x10000000,
  kPlaceDepthWriteOff = 0x20000000,
  kPlaceDepthAlways = 0x40000000,
  kPlaceDepthGreaterEqual = 0x80000000,
};

// Draw flags.
enum : uint32_t {
  kDrawAlphaTested = 0x8,
  kDrawFog = 0x10,
  kDrawWorld = 0x1000,
  kDrawWorldView = 0x2000,
  kDrawWorldViewProjection = 0x4000,
  kDrawProjection = 0x8000,
  kDrawView = 0x10000,
  kDrawBones = 0x20000,
  kDrawAddColor = 0x40000,
  kDrawExColors = 0x80000,
  kDrawExPosition = 0x100000,
  kDrawExAngle = 0x200000,
  kDrawExScale = 0x400000,
  kDrawStageUV = 0x800000,
  kDrawPrimitive = 0x1000000,
  kDrawBlend = 0x2000000,
};

struct VX_RenderStage {
  uint32_t listId;
  uint16_t textureIndex;
  uint16_t type;  // low byte the stage type, high byte the upload flags
  uint32_t color;
  float uvOffset[2];
  float uvScale[2];
};

// A shader's textures by stage: the set with a matching id gives the node its shader and
// up to three stages.
struct VX_StageSet {
  uint32_t id;
  uint32_t shader;
  uint32_t count;
  uint32_t listIds[3];
  uint32_t types[3];
};

class VX_CRenderStreamNode : public VX_ListNode {
 public:
  static constexpr uint32_t kMaxStages = 20;
  static constexpr uint32_t kMaxColors = 10;

  // Item, stage list ids, runs, shader and camera back to 0, as a new node has them.
  void Clear();
  // 1, or 0 when the node already has 20 stages.
  int AddStage(const uint32_t* listId, uint16_t textureIndex, uint16_t type, uint32_t color, const float* uvOffset,
               const float* uvScale);
  VX_RenderStage* GetStage(uint32_t i) { return &stages[i]; }
  static void SetStagesFromSet(uint32_t id, const VX_StageSet* set, VX_CRenderStreamNode* node);

  uint32_t kind = 0;
  uint32_t drawFlags = 0;
  uint32_t item = 0;
  float depth = 0;
  float secondKey = 0;
  uint32_t argument = 0;
  int32_t boneSource = -1;
  VX_RenderStage stages[kMaxStages] = {};
  uint32_t stageCount = 0;
  uint32_t vertexRun = 0;
  uint32_t indexRun = 0;
  uint32_t shader = 0;
  uint32_t camera = 0;
  uint32_t colorCount = 0;
  uint32_t colors[kMaxColors] = {};
  uint32_t addColor = 0;
  VX_Matrix world;
  VX_Vector4 position, angle, scale;
  float fog[2] = {};
  uint32_t primitive = 0;
  uint32_t blendMode = 0;
  uint32_t placement = 0;
};

class VX_LooseListInserter {
 public:
  virtual ~VX_LooseListInserter() = default;
  virtual int Insert(VX_ListNode* node, VX_LooseList* list) = 0;
};

class VXSTEAM_CRenderInserter final : public VX_LooseListInserter {
 public:
  static VXSTEAM_CRenderInserter* Get();
  int Insert(VX_ListNode* node, VX_LooseList* list) override;
};

class VXSTEAM_CRenderInserter_Less final : public VX_LooseListInserter {
 public:
  static VXSTEAM_CRenderInserter_Less* Get();
  int Insert(VX_ListNode* node, VX_LooseList* list) override;
};
