/*
 * Works out sizes and counts from the format and primitive enums, and maps vertex elements to
 * shader slots. The row helpers build on IsCompressed and FormatUnitBytes, so a new format has to
 * be added to both.
 */
#include "host/gfx/gfx_types.h"

namespace host::gfx {

bool IsCompressed(Format f) {
  return f == kFmtDXT1 || f == kFmtDXT2 || f == kFmtDXT3 || f == kFmtDXT4 || f == kFmtDXT5;
}

bool IsDepthFormat(Format f) { return f == kFmtD24S8 || f == kFmtD16; }

uint32_t FormatUnitBytes(Format f) {
  switch (f) {
    case kFmtA8:
    case kFmtL8:
      return 1;
    case kFmtA8L8:
    case kFmtR5G6B5:
    case kFmtX1R5G5B5:
    case kFmtA1R5G5B5:
    case kFmtD16:
    case kFmtIndex16:
      return 2;
    case kFmtDXT1:
      return 8;
    case kFmtDXT2:
    case kFmtDXT3:
    case kFmtDXT4:
    case kFmtDXT5:
      return 16;
    // Formats not listed count as four bytes, kFmtUnknown included.
    default:
      return 4;
  }
}

uint32_t RowPitch(Format f, uint32_t width) {
  // Partial blocks round up: a DXT1 row 5 pixels wide takes 2 blocks, 16 bytes.
  if (IsCompressed(f)) return ((width + 3) / 4) * FormatUnitBytes(f);
  return width * FormatUnitBytes(f);
}

uint32_t RowCount(Format f, uint32_t height) { return IsCompressed(f) ? (height + 3) / 4 : height; }

uint32_t VertexCountFor(Primitive p, uint32_t primCount) {
  switch (p) {
    case Primitive::PointList:
      return primCount;
    case Primitive::LineList:
      return primCount * 2;
    case Primitive::LineStrip:
      return primCount + 1;
    case Primitive::TriangleList:
      return primCount * 3;
    case Primitive::TriangleStrip:
    // The first triangle takes three vertices and each further one adds one, so 4 triangles need
    // 6.
    case Primitive::TriangleFan:
      return primCount + 2;
  }
  return 0;
}

int AttribFor(const VertexElement& e) {
  switch (e.usage) {
    case kUsagePosition:
      return kAttribPosition;
    case kUsageColor:
      return e.usageIndex == 0 ? int(kAttribColor) : -1;
    case kUsageTexCoord:
      // Texture coordinate 3 lands in slot 5; index 4 would run into the normal's slot, so it gets
      // -1.
      return e.usageIndex < 4 ? int(kAttribTexCoord0 + e.usageIndex) : -1;
    case kUsageNormal:
      return kAttribNormal;
    case kUsageTangent:
      return kAttribTangent;
    case kUsageBlendIndices:
      return kAttribBlendIndices;
    case kUsageBlendWeight:
      return kAttribBlendWeight;
    default:
      return -1;
  }
}

}  // namespace host::gfx
