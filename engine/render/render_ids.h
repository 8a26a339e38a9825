// Shader numbers and texture-stage types that the draw emitters and the command
// execution agree on: a payload names its shader and its stages' types with these.
#pragma once
#include <cstdint>

namespace render_ids {

// A payload's shader word holding this asks for the command's own default shader.
inline constexpr uint32_t kNoShader = 0xFFFFFFFF;
inline constexpr uint32_t kScreenTexShader = 5;
inline constexpr uint32_t kScreenTexBiLinearShader = 45;
// The light bloom: the bright part of the frame, its Gaussian passes and its draw.
inline constexpr uint32_t kBloomPickupShader = 42;
inline constexpr uint32_t kBloomGaussXShader = 43;
inline constexpr uint32_t kBloomGaussYShader = 44;
inline constexpr uint32_t kBloomDrawShader = 50;
inline constexpr uint32_t kStageDiffuse = 1;
inline constexpr uint32_t kStagePalette = 0xC;

}  // namespace render_ids
