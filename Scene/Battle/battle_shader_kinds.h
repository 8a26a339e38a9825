// The shader kinds a battle can draw (bit k for kind k): what its objects, HUD, fades and the
// menus over it draw with, and what its loaded stages add. The battle builds these kinds'
// programs while it loads, so none is built while it runs; kinds nothing in it draws stay
// unbuilt (a kind's program costs a software rasterizer megabytes).
#pragma once
#include <cstdint>

uint64_t BATTLE_DrawnShaderKinds();
