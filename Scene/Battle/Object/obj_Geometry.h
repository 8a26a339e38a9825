// Integer geometry of the battle: the square root and the distance measure at 1/100-pixel
// precision, angle wrapping, and the longest link chain a walk follows.
#pragma once
#include <cstdint>

// Every object of the battle once: a longer walk can only be a loop.
inline constexpr int kMaxChain = 402;

// Integer square root, rounded down.
uint32_t ISqrt(uint32_t n);
uint32_t ISqrt64(uint64_t n);
// Distance of two points (1/1000 pixel) measured in whole 1/100 pixels: each difference is
// divided by 100 (toward zero) first; the squares are summed in 64 bits.
int32_t Distance1000(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// An angle in 1/1000 degree wrapped into 0..359,999.
int32_t NormalizeAngle1000(int32_t a);
