// The story movie scene: plays the movie the story script named full-screen (letterboxed
// when wider than the screen), with the script's subtitles over it, until it ends, the
// player skips it or the script asks for another scene; then it always hands back to an
// adventure scene. A movie that cannot be opened is logged and handed back at once.
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class SCENE_CAdvMovie : public SCENE_CBase {
 public:
  SCENE_CAdvMovie() { keepPlayRecord = 1; }
  ~SCENE_CAdvMovie() override;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;

  // The movie file of a name for the voice language (1 English, "data/movieeng/").
  static void MoviePath(const char* name, uint32_t voiceLanguage, char* out, size_t capacity);

 private:
  int32_t text_ = -1;
  uint32_t movieList_ = 0;
  bool open_ = false;
};

// Sets the message page to subtitles for the scene's life.
class SCENE_CAdvMovieFactory : public VX_TaskNodeFactory {
 public:
  VX_TaskNode* Create() override;
};
