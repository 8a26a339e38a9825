// Pictures of chosen frames of a screen, for tests that look at it through the real
// program: with KS_SCREEN_SHOTS="<scene>:<frame>:<file>[,...]" in the environment, the
// picture a scene (by its name) shows on the listed frame of its running phase (0 the
// first) is written to the PNG file, the first time it shows it (a scene and frame listed
// n times: the first n times); once the last is written the run ends, as the frame limit
// (KS_FRAMES) would end it. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class GAME_CScreenShots {
 public:
  static constexpr const char* kEnvironment = "KS_SCREEN_SHOTS";
  static constexpr size_t kMaxShots = 16;
  // Frames drawn before each picture where frames are drawn only on demand.
  static constexpr uint32_t kDrawnBefore = 2;

  static GAME_CScreenShots* GetInstance();

  // The scene's frame just drawn: the renderer writes its picture when it is one listed.
  void Shown(const std::string& scene, uint32_t frame);

 private:
  struct Shot {
    std::string scene;
    uint32_t frame = 0;
    std::string path;
    bool taken = false;
  };
  void Prepare();
  bool prepared_ = false;
  std::vector<Shot> shots_;
};
