// The gallery scene's music: the gallery track read into its slot while the scene loads,
// made the music bank and played once the scene is built, and freed with the scene.
#pragma once
#include <cstdint>

// The read's request (match_files::kNoRequest when the pack is missing); clears the
// sound page's music hold.
int32_t RequestGalleryMusic();
void StartGalleryMusic();
void ReleaseGalleryMusic();
