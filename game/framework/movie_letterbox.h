// A playing movie drawn across the screen's width with bars above and below: the gallery's
// movie viewer and the story's movie scene draw their movies alike. Call
// `GAME_DrawLetterboxedMovie` once a frame while the movie plays.
#pragma once
#include <cstdint>

class VX_CMovieTexture;

// The top edge of a w × h picture fitted to the 1280 × 768 screen's width; negative when the
// picture is taller than the screen's shape and overflows at the top and bottom.
float GAME_MovieLetterboxTop(float w, float h);

// Draws the movie of texture list `list` on the layer with the sprite flags; nothing while
// the movie has no picture size yet.
void GAME_DrawLetterboxedMovie(const uint32_t* list, VX_CMovieTexture* movie, uint32_t flags, uint32_t layer);
