// The gallery's movie viewer: plays an unlocked movie item ("data/movie/<item>.wmv") into a
// movie texture at the movie volume and draws it letterboxed over the whole screen once
// 20 frames have passed. Start answers 0 for a cell that is no movie or a movie that cannot
// be opened (the gallery then shows a message); Stop ends it at once.
#pragma once
#include <cstdint>

#include "game/modes/gallery_content.h"
#include "game/modes/gallery_item_base.h"

class VX_CMovieTexture;

class MovieViewer : public ItemBase {
 public:
  static constexpr int32_t kStartFrames = 20;
  static constexpr uint32_t kNoList = 0x7fffffff;

  MovieViewer(const GalleryContentRecord* cells, int32_t cellCount) : cells_(cells), cellCount_(cellCount) {}
  ~MovieViewer() override;
  MovieViewer(const MovieViewer&) = delete;
  MovieViewer& operator=(const MovieViewer&) = delete;

  // The movie texture list; 0 when the class generator makes none.
  int Init() override;
  int Start(int32_t cell);
  // Stops and closes a running movie.
  void Stop();
  void Update() override;
  void Draw() override;
  bool Stopped() const { return stopped != 0; }

  uint32_t movieList = kNoList;
  int32_t stopped = 1;
  int32_t countdown = 0;

 private:
  VX_CMovieTexture* Movie() const;

  const GalleryContentRecord* cells_;
  int32_t cellCount_;
};
