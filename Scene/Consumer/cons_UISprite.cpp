// Stand-in UI sprite draws: the calls are recorded, nothing is drawn yet.
#include "Scene/Consumer/cons_UISprite.h"

#include <cstring>

namespace {

struct ResidentImage {
  char name[32];
  uint32_t handle;
};
constexpr uint32_t kResidentCapacity = 8;
ResidentImage g_resident[kResidentCapacity];
uint32_t g_residentCount = 0;

void Record(const CUISpriteCall& call) {
  CUISpriteLog& log = GetUISpriteLog();
  log.calls[log.count % CUISpriteLog::kLogSize] = call;
  ++log.count;
}

}  // namespace

CUISpriteLog& GetUISpriteLog() {
  static CUISpriteLog log;
  return log;
}

void DrawUISprite2(float x, float y, float width, float height, float z, uint32_t colour, uint32_t blend, uint32_t,
                   uint32_t, uint32_t layer, const KS_TextTransform* transform) {
  if ((colour >> 24) == 0) return;
  CUISpriteCall c;
  c.kind = 2, c.x = x, c.y = y, c.width = width, c.height = height, c.z = z;
  c.colour = colour, c.blend = blend, c.layer = layer;
  if (transform) c.matrix = transform->matrix;
  Record(c);
}

void DrawUISprite3(uint32_t handle, float x, float y, float width, float height, float z, uint32_t layer,
                   uint32_t colour, uint32_t, uint32_t blend, const KS_TextTransform* transform) {
  CUISpriteCall c;
  c.kind = 3, c.handle = handle, c.x = x, c.y = y, c.width = width, c.height = height, c.z = z;
  c.colour = colour, c.blend = blend, c.layer = layer;
  if (transform) c.matrix = transform->matrix;
  Record(c);
}

uint32_t FindResidentTexture(uint32_t, uint32_t* outHandle, const char* name, uint32_t* found) {
  *outHandle = 0;
  if (found) *found = 0;
  for (uint32_t i = 0; i < g_residentCount; ++i) {
    if (std::strcmp(g_resident[i].name, name) != 0) continue;
    *outHandle = g_resident[i].handle;
    if (found) *found = 1;
    break;
  }
  return *outHandle;
}

void AddResidentTexture(const char* name, uint32_t handle) {
  if (g_residentCount == kResidentCapacity) return;
  ResidentImage& r = g_resident[g_residentCount++];
  std::strncpy(r.name, name, sizeof(r.name) - 1);
  r.name[sizeof(r.name) - 1] = 0;
  r.handle = handle;
}

void ClearResidentTextures() { g_residentCount = 0; }
