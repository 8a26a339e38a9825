// The legion scene: the legion title, the campaign map, roster and battle-order screens,
// the conquest, result, game-over and retreat screens, and the hand-over to character
// select, the main menu or the next legion battle. The scene ends before every battle and
// is built again afterwards; what must survive lives in GAME_CLegionInfo, whose phase
// tells a new scene where to resume. A map whose tables were refused cannot be chosen; a
// campaign on one is left with a message.
#pragma once
#include <cstdint>
#include <memory>

#include "game/framework/scene_base.h"
#include "game/modes/legion_cursor.h"
#include "game/modes/legion_map_view.h"
#include "game/modes/legion_sprites.h"
#include "game/modes/legion_textures.h"

struct CResidentPack;

class SCENE_CLegion : public SCENE_CBase {
 public:
  static constexpr uint32_t kPriority = SCENE_CBase::kPriority + 2;
  static constexpr int kRequests = 7;

  SCENE_CLegion();
  ~SCENE_CLegion() override;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;
  // One frame of the campaign's screens without drawing: the phase handler and play time.
  void Step();
  // True once the scene is leaving (the next scene follows).
  bool Leaving() const { return leaveFrames_ >= 0; }

  // The screens' shared state (public for the table tests).
  int32_t sub = 0;
  int32_t frames = 0;
  int32_t fade = 0;  // 0..30
  int32_t rosterCursor = 0;
  int32_t rulePage = 0;
  bool confirmWhileTravelling = false;
  CLegionCursorStd cursor;
  LegionMapLines lines;
  LegionTravel travel;
  LegionCameraTrail trail;
  int32_t requests[kRequests];

 private:
  void Enter(int32_t phase, int32_t newSub = 0);
  // To another sub-state; its handler's next run is its first frame.
  void Goto(int32_t newSub);
  int32_t Ask(const char* text);
  void Notice(const char* text);
  int32_t Answer() const;
  void CentreOnNode();
  void Title();
  void PlayTitleSparkle();
  void MapIntro();
  void NewCampaign();
  void MapScreen();
  void Saving();
  void BattleOrder();
  void Versus();
  void MapConquered();
  void Results();
  void GameOver();
  void NodeConquered();
  void RetreatScreen();
  // Rule pages; true when closed.
  bool RulePages();
  // The roster grid of a page; answers the slot confirmed, -1 for none, -2 on cancel.
  int32_t RosterGrid(bool pageSwitching);
  void Draw() const;

  CResidentPack* backdrop_ = nullptr;
  LegionTextures images_;
  std::unique_ptr<LegionSpriteList> sprites_;  // the draw's working list
  int32_t clock_ = 0;  // frames shown, for the map's pulses
  int32_t ticket_ = 0;
  int32_t lastAnswer_ = 0;
  int32_t bonusKind_ = 0;
  int32_t leaveFrames_ = -1;
  uint32_t shownFrames_ = 0;  // frames drawn, for KS_SCREEN_SHOTS
  bool refusedNotice_ = false;
  bool entering_ = true;
  bool firstFrame_ = false;
};

using SCENE_CLegionFactory = VX_TaskNodeFactoryOf<SCENE_CLegion>;
