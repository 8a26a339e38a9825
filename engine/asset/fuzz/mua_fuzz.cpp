/*
 * Loads arbitrary bytes as a model, then drives the getters, the copies and the per-frame node
 * update with numbers taken from the file. Loops stop at small limits because the counts come from
 * the input. The matrix pool must be initialised before the instance part, which reserves from it.
 */
#include <cstddef>
#include <cstdint>

#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_instance.h"

// Copies come out of the file, so no copy is larger than the input: one buffer serves all.
static uint8_t g_scratch[1 << 20];

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VX_CModel_MUA model;
  if (!model.Load(data, size)) return 0;
  volatile float sink = 0;
  auto name = [&](const char* text) { sink = sink + (text ? text[0] : 0); };
  for (uint32_t i = 0; i < 4; ++i) name(model.GetTextureName(i)), name(model.GetItemName(i));
  for (uint32_t m = 0; m < model.GetMeshCount() && m < 8; ++m) {
    name(model.GetMeshName(m));
    // Runs past the highest id that GetVertexFloat maps, 41, so the fallback answer is reached
    // too.
    for (uint32_t id = 0; id < 44; ++id) sink = sink + model.GetVertexFloat(id, m, 1);
    for (uint32_t id = 0; id < 5; ++id) sink = sink + float(model.GetVertexColour(id, m, 0));
    for (uint32_t p = 0; p < model.GetMeshWord(m) && p < 4; ++p) {
      sink = sink + float(model.GetPartIndex(m, p, 0) + model.GetPartWord(m, p) + model.GetPartIndexCount(m, p));
      // The product is taken in 64 bits so a huge count cannot wrap below the buffer size; 524288
      // two-byte indices just fit.
      if (uint64_t(model.GetPartIndexCount(m, p)) * 2 <= sizeof(g_scratch)) model.CopyPartIndices(g_scratch, 2, m, p);
    }
    if (uint64_t(model.GetMeshVertexCount(m)) * 80 <= sizeof(g_scratch)) model.CopyMeshVertices(g_scratch, 80, m);
  }
  for (uint32_t mat = 0; mat < model.GetMaterialCount() && mat < 8; ++mat) {
    for (uint32_t id = 0; id < 14; ++id) sink = sink + model.GetMaterialFloat(id, mat);
    for (uint32_t layer = 0; layer < model.GetMaterialWord(mat) && layer < 4; ++layer) {
      model.GetLayerTextureSlot(mat, layer);
      name(model.GetLayerTextureName(mat, layer));
      for (uint32_t frame : {0u, 7u, 1000u}) sink = sink + model.GetLayerValue(frame % 4, mat, layer, frame);
    }
    sink = sink + model.GetMaterialColour(1, mat, 0);
  }
  VX_MatrixPool::Get().Init(64);
  VX_CModelInstance instance;
  instance.SetModel(&model);
  instance.AllocNodeInsts(model.GetSkeletonCount() < 8 ? model.GetSkeletonCount() : 8);
  VX_Matrix m;
  VX_Vector4 v;
  for (uint32_t s = 0; s < model.GetSkeletonCount() && s < 8; ++s) {
    for (uint32_t n = 0; n < model.GetNodeCount(s) && n < 8; ++n) {
      name(model.GetNodeName(s, n));
      for (uint32_t id = 0; id < 21; ++id) sink = sink + model.GetNodeFloat(id, s, n) + float(model.GetNodeWord(id, s, n));
      for (uint32_t frame : {3u, 1u, 9u}) {
        model.GetNodePose(frame % 2, s, n, frame, &m);
        model.GetNodeChannel(frame % 4, s, n, frame, &v);
      }
    }
    // Emptying the pool gives each skeleton all 64 matrices. Reserve needs the total to stay below
    // the capacity, so 63 nodes get matrices and 64 get kNone; it must run before the update that
    // uses the reservation.
    VX_MatrixPool::Get().Clear();
    VX_MatrixPool::Get().Reserve(instance.GetNodeInst(s), model.GetNodeCount(s));
    instance.UpdateNodeMatrices(s, 0, 0, nullptr, VX_Matrix::Identity());
  }
  uint32_t a, b, c;
  for (uint32_t i = 0; i < model.GetPartCount() && i < 8; ++i) model.GetRecord12(i, &a, &b, &c);
  return 0;
}
