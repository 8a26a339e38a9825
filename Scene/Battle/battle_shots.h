// Pictures of chosen battle frames, for tests that look at the screen: with
// KS_SHOTS="<frame>:<file>[,<frame>:<file>...]" in the environment, the picture shown for
// each listed battle frame (numbered as the hash log numbers them, 0 the start) is written
// to its PNG file, the first time a battle shows that frame ("<frame>+<n>:<file>": the nth
// showing after that, for a battle halted on the frame, as under a pause menu); once the
// last is written the run ends, as the frame limit (KS_FRAMES) would end it. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class BATTLE_CShots {
 public:
  static constexpr const char* kEnvironment = "KS_SHOTS";
  static constexpr size_t kMaxShots = 16;
  // Frames drawn before each picture where frames are drawn only on demand.
  static constexpr uint32_t kDrawnBefore = 2;

  static BATTLE_CShots* GetInstance();

  // Reads the environment (once): called when a battle starts.
  void Prepare();
  // The battle frame just drawn: the renderer writes its picture when it is one listed.
  void Shown(uint32_t frame);

 private:
  struct Shot {
    uint32_t frame = 0;
    std::string path;
    bool taken = false;
    uint32_t after = 0;  // showings of the frame to let pass first
    uint32_t seen = 0;
  };
  bool prepared_ = false;
  std::vector<Shot> shots_;
};
