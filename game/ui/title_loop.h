// The title loop: maker logo, opening movie, the title menu that waits for a start (or
// asks before quitting), the ranking pages as attract sequence and from the main menu. A
// scene on "title.pac" (images, ranking fonts, backgrounds, animations, script) whose
// progress lives in the UI manager's TitleLoopState (title_loop_state.cpp); it hands a
// started player to the main menu.
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class VX_CMovieTexture;

// The image name the opening movie's texture list is registered under.
inline constexpr char kTitleMovieName[] = "OpeingMovie";

// A 256-byte file-name buffer and a word: at most 255 characters copied, the rest zeroed.
struct CFixedName256 {
  explicit CFixedName256(const char* name);
  char text[256];
  int32_t word;
};

class SCENE_CTitleLoop : public SCENE_CBase {
 public:
  // Preloaded-file slots of the title's packs.
  static constexpr uint32_t kTitleSlot = 151;
  static constexpr uint32_t kPortraitSlot = 136;
  static constexpr uint32_t kHeaderSlot = 137;
  static constexpr uint32_t kRankNameSlot = 138;
  static constexpr uint32_t kNameSlot = 149;
  static constexpr uint32_t kMusicSlot = 123;
  // Sub-files of "title.pac".
  enum : uint32_t { kHipImages, kDdsImages, kFontImages, kBackgrounds, kAnimations, kScript, kSubFiles };

  SCENE_CTitleLoop();

  // The version packs and the language follow the settings before the title loads.
  void Phase1() override;
  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;
  // The attract sequence plays the opening movie again and again.
  bool PlaysMovieAfterMovie() const override { return true; }

  int32_t titlePackRequest = 0;
  int32_t charPackRequestM = 0, charPackRequestN = 0, charPackRequestO = 0;
  int32_t namePackRequest = 0;
  int32_t musicPackRequest = 0;
  int32_t loadsRanking = 0;
  int32_t loadsMovie = 0;
  int32_t loadStep = 0;

 private:
  bool reloadChecked_ = false;
  void QueueLoads();
  int LoadsDone() const;
  void BuildImages();
  void BuildRankingImages();
  void OpenMovie();
};

// Start-up asks for the title's own packs while the common packs still load; the first
// title built afterwards takes them as read instead of asking again. `PacksAheadDone`
// answers 1 once neither is still being read: the file requests must be done before the
// request queue is reset.
void TitleLoop_RequestPacksAhead();
int TitleLoop_PacksAheadDone();

// 1 while fade layer 0 or 1 runs.
uint32_t IsScreenFading();
// 1 when either player pressed logical button 5 or 1 this frame.
uint32_t IsSkipPressed();
// The opening movie registered by the title's build, or null.
VX_CMovieTexture* TitleLoop_GetMovie();

using SCENE_CTitleLoopFactory = VX_TaskNodeFactoryOf<SCENE_CTitleLoop>;
