// One image of a pack made into a texture list of its own (the class generator's static
// list and DDS texture), set up to the image's size and format and uploaded.
#pragma once
#include <cstdint>

// 1 with the list's table index written; 0 when the generator, the table or the image
// refuses.
int KS_LoadStageImage(const void* image, uint32_t size, uint32_t* listHandle);
