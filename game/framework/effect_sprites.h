// Shader-driven sprite and mesh draws of the framework's effects: the distortion sprite of
// the stage-change burst, the gradation and flash sprites of the UI objects and the floor
// decal of the battle. Each appends one render command; the ones that build their own
// geometry first reserve it in the frame's render streams. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

// Vertices and indices reserved for one draw in the frame's render streams.
struct GAME_StreamReservation {
  uint32_t vertexRun = 0;
  uint32_t indexRun = 0;
  uint8_t* vertices = nullptr;
  uint16_t* indices = nullptr;
};

// Reserves vertexCount vertices in a render stream (VX_RenderStream) and indexCount
// indices in the index stream; 0 when either does not fit.
int GAME_ReserveStreams(uint32_t vertexStream, uint32_t vertexCount, uint32_t indexCount, GAME_StreamReservation* out);

// A sprite that bends the diffuse texture through a refraction texture (shader kind 16).
// The vector's x and y and the angle (tenths of a degree) steer the bend.
int VX_DrawDistortionSprite(const uint32_t* refractionList, uint32_t refractionIndex, const uint32_t* paletteList,
                            uint32_t paletteIndex, const uint32_t* diffuseList, float depth, uint32_t color,
                            uint32_t blendMode, uint32_t spriteFlags, uint32_t layer, const VX_Vector2* corners,
                            const VX_Vector2* uvs, const VX_Vector2* vector, int32_t angle);

// A sprite revealed through a gradation mask (kinds 46 and 47 bilinear); the mask is read
// with the second coordinate set.
int VX_DrawGradationSprite(const uint32_t* listId, uint32_t textureIndex, const uint32_t* maskList,
                           const VX_Vector2* corners, const VX_Vector2* uvs, const VX_Vector4* exPosition,
                           const VX_Vector4* exScale, const VX_Vector2* maskUVs, float depth, uint32_t color,
                           uint32_t addColor, uint32_t blendMode, uint32_t spriteFlags, uint32_t layer,
                           uint32_t bilinear);
// The same with the flash shaders (kinds 48 and 49 bilinear).
int VX_DrawFlashSprite(const uint32_t* listId, uint32_t textureIndex, const uint32_t* maskList,
                       const VX_Vector2* corners, const VX_Vector2* uvs, const VX_Vector4* exPosition,
                       const VX_Vector4* exScale, const VX_Vector2* maskUVs, float depth, uint32_t color,
                       uint32_t addColor, uint32_t blendMode, uint32_t spriteFlags, uint32_t layer, uint32_t bilinear);

// A w x h quad lying on the floor (x-z plane, y = -1) at (position x, position z), turned
// about y by the angle in radians, with texture coordinates from uvA to uvB (kind 18).
int VX_DrawFloorDecal(const uint32_t* listId, uint32_t textureIndex, uint32_t blendMode, uint32_t color,
                      const VX_Vector2* position, const VX_Vector2* size, const VX_Vector2* uvA, const VX_Vector2* uvB,
                      float angle);
