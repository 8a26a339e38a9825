// Drawing of the adventure staging: display entries (boards, sprites, sprites placed in
// front of the camera), portraits and the screen filter.
#include <cmath>

#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/render/draw_commands.h"
#include "engine/render/render_stream_node.h"
#include "engine/render/renderer.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_mode_info.h"

namespace {

// Placed sprites and portraits share layer 17, and both base their depth on z less the camera's z.
constexpr uint32_t kBackgroundLayer = 16, kPlacedLayer = 17, kFlatLayer = 19, kFilterLayer = 20;
constexpr uint32_t kBoardFlags = 29, kBackgroundBoardFlags = 45;
constexpr uint32_t kSpriteFlags = 0x120000, kSecondTexture = 0x7;
constexpr float kDegreesPerRadian = 57.2957795f;
constexpr uint32_t kCaptureTarget = 1;

using P = AdvTransform::Property;

struct Quad {
  VX_Vector2 corners[4];
  VX_Vector2 uvs[4];
};

// Corners (x0, y0)-(x1, y1) about the origin, less the pivot, scaled, turned and moved.
void Place(Quad* q, float x0, float y0, float x1, float y1, const VX_Vector2& pivot, float sx, float sy,
           float angle, float px, float py) {
  const float c = std::cos(angle), s = std::sin(angle);
  // Uvs fills its four entries in this same corner order; changing one without the other would
  // twist the picture.
  const VX_Vector2 local[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  for (int i = 0; i < 4; ++i) {
    // Scaling comes before the turn, so a negative sx mirrors the picture about its pivot along
    // its own x axis, whatever the angle.
    const float x = (local[i].x - pivot.x) * sx, y = (local[i].y - pivot.y) * sy;
    q->corners[i] = {px + x * c - y * s, py + x * s + y * c};
  }
}

void Uvs(Quad* q, float u0, float v0, float u1, float v1, bool alternative) {
  // The renderer's sprites read v upwards; the alternative mapping reads it downwards.
  const float sign = alternative ? 1.0f : -1.0f;
  q->uvs[0] = {u0, sign * v0}, q->uvs[1] = {u1, sign * v0}, q->uvs[2] = {u0, sign * v1}, q->uvs[3] = {u1, sign * v1};
}

// Size falls with distance: 1 at z 100, 0.5 at z 200. A z of 0 shrinks the quad to nothing instead
// of dividing by zero.
float SizeFactor(float z) { return z == 0.0f ? 0.0f : 100.0f / z; }

// Screen x and y of a point placed in front of the adventure camera.
VX_Vector2 CameraPlaced(const VX_Vector3& p, const AdvCamera& camera) {
  // Uses the camera's move without its shake, whereas camera.position, used for the size, includes
  // both. Turning shifts the picture sideways at 1,280 pixels per 75 degrees, so 15 degrees gives
  // 256 pixels. 640 and 384 are the centre of the 1,280 by 768 screen.
  const VX_Vector4& m = camera.move.current;
  const float yaw = camera.rotation.x * kDegreesPerRadian;
  return {p.x + m.x + yaw * 1280.0f / 75.0f + 640.0f, p.y + m.y + 384.0f};
}

}  // namespace

// Each property is the sum of its move and its shake. Boards are drawn as a plain rectangle over
// the whole screen and return early, so link, scale, rotation and texture matter only to sprites.
void AdvEntry::Draw(const AdvEntry* entries, const AdvCamera& camera) const {
  if (!inUse || (flags & (kHidden | kParticle | kDummy))) return;
  const VX_Vector4 p = AdvSum(move[P::kPosition], shake[P::kPosition]);
  const float alpha = move[P::kAlpha].current.x + shake[P::kAlpha].current.x;
  const VX_Vector4 c = AdvSum(move[P::kColour], shake[P::kColour]);
  const VX_Vector4 a = AdvSum(move[P::kAddColour], shake[P::kAddColour]);
  const uint32_t colour = AdvPackColour(alpha, c.x, c.y, c.z), addColour = AdvPackColour(0.0f, a.x, a.y, a.z);
  if (flags & kBoards) {
    VX_RectDrawParam rect;
    const bool background = (flags & kBackgroundBoard) != 0;
    rect.layer = background ? kBackgroundLayer : kFlatLayer;
    rect.corner[0] = {-1.0f, -1.0f};
    rect.corner[1] = {1300.0f, 800.0f};
    // Maps z from -10,000..10,000 to 0..1, so z 0 lies at 0.5.
    rect.depth = (p.z + 10000.0f) / 20000.0f;
    rect.color = colour;
    rect.flags = background ? kBackgroundBoardFlags : kBoardFlags;
    VX_Draw::Command1007(&rect);
    return;
  }
  VX_Vector4 link{};
  // The link adds the target's own position only; a link of the target is not followed. A target
  // out of range or not in use adds nothing.
  if (linkTarget >= 0 && linkTarget < GAME_CAdvModeInfo::kEntries && entries[linkTarget].inUse)
    link = AdvSum(entries[linkTarget].move[P::kPosition], entries[linkTarget].shake[P::kPosition]);
  const VX_Vector4 s = AdvSum(move[P::kScale], shake[P::kScale]);
  float sx = s.x, sy = s.y, x = 0.0f, y = 0.0f, depth = 0.0f;
  uint32_t layer = kFlatLayer;
  if (flags & kPlaced3D) {
    const VX_Vector3 placed{p.x + link.x, p.y + 100.0f + link.y, p.z + 110.0f + link.z};
    const VX_Vector2 screen = CameraPlaced(placed, camera);
    // With z, link and camera z all 0 the distance is 110, so the sprite is drawn at about 0.91 of
    // its scale.
    const float factor = SizeFactor(placed.z - camera.position.z);
    x = screen.x, y = screen.y, sx *= factor, sy *= factor;
    depth = p.z - camera.position.z + priority;
    layer = kPlacedLayer;
  } else {
    // Flat sprites ignore the camera's move and follow only its shake, with y taken the other way
    // round.
    const VX_Vector4& cameraShake = camera.shake.current;
    x = p.x + cameraShake.x + link.x;
    y = p.y - cameraShake.y + link.y;
    depth = (p.z + 10000.0f) / 20000.0f + priority;
  }
  if (flags & kMirrored) sx = -sx;
  const float angle = move[P::kRotation].current.z + shake[P::kRotation].current.z;
  VX_CTextureList* list = texture >= 0 ? VX_TextureListTable::Get()->Get(uint32_t(texture)) : nullptr;
  if (!list) return;
  const float w = float(list->GetWidth()), h = float(list->GetHeight());
  float v0 = 0.0f, v1 = 1.0f, height = h;
  if ((flags & kAnimated) && h > 0.0f) {
    // Cells are stacked down the texture. With 4 frames per cell, 3 cells and clock 9, the cell is
    // 9 / 4 % 3 = 2; at cell height 64 in a texture 256 high, v runs from 0.5 to 0.75. Counts
    // below 1 are raised to 1 to keep the divisions valid.
    const int32_t perCell = animFramesPerCell > 0 ? animFramesPerCell : 1, cells = animCells > 0 ? animCells : 1;
    const uint32_t cell = (animClock / uint32_t(perCell)) % uint32_t(cells);
    height = float(animCellHeight);
    v0 = float(cell) * height / h;
    v1 = v0 + height / h;
  }
  Quad q;
  Place(&q, -w / 2.0f, -height / 2.0f, w / 2.0f, height / 2.0f, pivot, sx, sy, angle, x, y);
  Uvs(&q, 0.0f, v0, 1.0f, v1, (flags & kAltCoords) != 0);
  const uint32_t list0 = uint32_t(texture), second = uint32_t(textureSub);
  VX_Draw::SpriteEx(&list0, 0, textureSub != -1 ? &second : nullptr, 0, nullptr, depth, colour, addColour, blendMode,
                    textureSub != -1 ? kSpriteFlags | kSecondTexture : kSpriteFlags, layer, q.corners, q.uvs, nullptr,
                    nullptr, nullptr, 0, 0, 0, 0);
}

void AvatarInstance::Draw() const {
  if (!inUse || !hasTextures || pack < 0 || uint32_t(pack) >= Adv_CAvatarInfo::kPacks) return;
  const AvatarPackRecord& record = Adv_CAvatarInfo::GetInstance()->packs[pack];
  // A pack that did not load has nothing to show.
  if (!record.layout) return;
  const AdvCamera& camera = GAME_CAdvModeInfo::GetInstance()->camera;
  const VX_Vector3& p = transform.position;
  // The offsets of 100 in y here and 110 in z below match those of placed entries, so equal
  // coordinates put a portrait and a sprite at the same spot and size.
  const VX_Vector2 screen = CameraPlaced({p.x, p.y + 100.0f, p.z}, camera);
  const float factor = SizeFactor(p.z + 110.0f - camera.position.z);
  const float sx = transform.scale.x * factor * (reverse ? -1.0f : 1.0f), sy = transform.scale.y * factor;
  const uint32_t copies = (avatarFlags & (kAfterimage | kAfterimageAdd)) ? 4 : 1;
  // Without a valid box the whole composite is drawn as one quad centred on the position.
  const VX_CCollision_JON* boxes =
      box >= 0 && size_t(box) < record.boxes.size() ? record.boxes[size_t(box)].get() : nullptr;
  const uint32_t list = textureList;
  const float size = float(kTextureSize);
  for (uint32_t copy = 0; copy < copies; ++copy) {
    float alpha = float(transform.colour >> 24) / 255.0f, grow = 1.0f;
    uint32_t blend = 1;
    if (copy >= 1) {
      // The three extra copies are ten steps apart on a 30-step fade. At step 25, copy 2 has u = 5
      // + 10 = 15: half the alpha and 1.1 times the size. When the step count wraps at 10, each
      // copy takes up where the next one was, so the trail runs on without a jump.
      const float u = float(transformSteps % 10 + (copy - 1) * 10);
      alpha *= 1.0f - u / 30.0f;
      grow = 1.0f + 0.2f * u / 30.0f;
      blend = (avatarFlags & kAfterimage) ? 2 : 4;
    }
    const uint32_t colour = uint32_t(std::lround(alpha * 255.0f)) << 24 | (transform.colour & 0xFFFFFF);
    // The copies get fractions 0, 0.25, 0.5 and 0.75, which keeps their depths apart.
    const float depth = p.z - camera.position.z + float(copy) / float(copies) + depthOffset;
    const uint32_t chunks = boxes ? boxes->GetChunkCount() : 1;
    for (uint32_t i = 0; i < chunks; ++i) {
      VX_CollisionRect source{0, 0, size, size}, dest{-size / 2, -size / 2, size, size};
      if (boxes && (!boxes->GetChunkSource(&source, i) || !boxes->GetChunkDest(&dest, i))) continue;
      Quad q;
      Place(&q, dest.x, dest.y, dest.x + dest.width, dest.y + dest.height, {}, sx * grow, sy * grow,
            transform.rotation, screen.x, screen.y);
      // Box rectangles are in texture pixels, so 256 becomes 0.25 of the 1,024-pixel composite.
      Uvs(&q, source.x / size, source.y / size, (source.x + source.width) / size, (source.y + source.height) / size,
          false);
      VX_Draw::SpriteEx(&list, uint32_t(pack), nullptr, 0, nullptr, depth, colour, transform.addColour, blend,
                        kSpriteFlags, kPlacedLayer, q.corners, q.uvs, nullptr, nullptr, nullptr, 0, 0, 0, 0);
    }
  }
}

// Collects one or two passes, then draws them in order over the captured picture. Going from
// filter 1 to filter 2 with filterTimer 15 of 60, t is 0.25: filter 1 is drawn at full alpha and
// filter 2 above it at 0.75. At timer 0 only the current filter remains.
void GAME_CAdvModeInfo::DrawScreenFilter() const {
  // With filterFrames 0, t stays 0 and nothing is divided by zero.
  const float t = filterFrames ? float(filterTimer) / float(filterFrames) : 0.0f;
  struct Pass {
    uint32_t filter;
    float alpha;
  } passes[2];
  uint32_t count = 0;
  if (filter == 0) {
    if (filterTimer && prevFilter) passes[count++] = {prevFilter, t};
  } else if (filterTimer == 0) {
    passes[count++] = {filter, 1.0f};
  } else {
    if (prevFilter) passes[count++] = {prevFilter, 1.0f};
    passes[count++] = {filter, filterFrames ? 1.0f - t : 1.0f};
  }
  if (!count) return;
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CRenderer* renderer = generator ? generator->GetRenderer() : nullptr;
  const uint32_t* capture = renderer ? renderer->GetPostEffectTarget(kCaptureTarget) : nullptr;
  // The capture comes first in the layer: it takes the picture drawn below it.
  VX_Draw::Command(kFilterLayer, 0.0f, kPlaceFirst, kCaptureTarget);
  VX_RectDrawParam black;
  black.layer = kFilterLayer;
  black.corner[0] = {-1.0f, -1.0f};
  black.corner[1] = {1281.0f, 769.0f};
  black.color = 0xFF000000;
  black.flags = kRectFilled | kRectNoDepthWrite | kRectNoDepthTest;
  VX_Draw::Command1007(&black);
  if (!capture) return;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t flags = passes[i].filter == 1 ? 0x2120020 : passes[i].filter == 2 ? 0x2120010 : 0x2120030;
    Quad q;
    Place(&q, 0.0f, 0.0f, 1280.0f, 768.0f, {}, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    Uvs(&q, 0.0f, 0.0f, 1.0f, 1.0f, false);
    // The alpha goes into the top byte over white: 0.25 rounds to 64 and gives 0x40FFFFFF.
    const uint32_t colour = uint32_t(std::lround(passes[i].alpha * 255.0f)) << 24 | 0xFFFFFF;
    VX_Draw::SpriteEx(capture, 0, nullptr, 0, nullptr, 0.0f, colour, 0, 1, flags, kFilterLayer, q.corners, q.uvs,
                      nullptr, nullptr, nullptr, 0, 0, 0, 0);
  }
}
