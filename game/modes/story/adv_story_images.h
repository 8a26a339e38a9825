// The gallery's story pictures: a sprite entry created from one of them unlocks it.
#pragma once

// Marks the gallery item of a story picture name (without extension) as seen; other names
// change nothing.
void MarkStoryImageSeen(const char* name);
