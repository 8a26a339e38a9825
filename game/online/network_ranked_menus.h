// The two small menus that frame a ranked match: the quick fighter choice (a grid of the
// roster with each fighter's rating) opened before the ranked top menu, and the pre-battle
// window where the two matched players see each other's cards, the countdown, readiness,
// upload refusals and the connection. The network task opens them by command (10 and 13)
// and they answer with events on the network-mode work's ring. Global menus, main thread.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_PlayerCard.h"

class CQuickCharSelect : public CMenuItemManager {
 public:
  static constexpr int32_t kSlots = 19;
  static constexpr int32_t kColumns = 3;
  static constexpr int32_t kPriority = 1000;
  static constexpr int32_t kSlideFrames = 10;
  static constexpr float kSlideStep = 256.0f;
  // However quickly the window is in, input waits this long after each opening.
  static constexpr int32_t kHeldFrames = 50;
  static constexpr float kLeft = 180.0f, kTop = 260.0f, kWidth = 920.0f, kHeight = 260.0f;
  static constexpr int32_t kItemWidth = 200, kItemHeight = 20;

  CQuickCharSelect();
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  int32_t PreUpdate() override;
  int32_t IsInputBlocked() override;

  // The listed fighters in grid order; -1 marks an empty cell.
  int32_t fighters[kSlots];
  int32_t listed = 0;
  int32_t rows = 0;
  int32_t slideFrame = 0;
  float slideOffset = 0.0f;
  int32_t framesOpen = 0;
  CMenuItem slots[kSlots];

 private:
  void BuildList();
  void BuildItems();
  void StoreChoice() const;
};

class CRankedMatchPreBattleWindow : public CMenuItemManager {
 public:
  static constexpr int32_t kPriority = 1000;
  static constexpr int32_t kCountdownFrames = 1200;

  CRankedMatchPreBattleWindow();
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  int32_t PreUpdate() override;
  // A yes to "RMPB_AskCancel" leaves the match.
  int32_t IsInputBlocked() override;
  int32_t IsControlTipsHidden() override;
  int32_t DrawExtra(const KS_TextTransform* transform) override;

  // Whole seconds left, rounded up.
  int32_t SecondsLeft() const { return (countdown + 59) / 60; }

  CMenuItem dummy;
  PlayerCardData cards[2];
  int32_t uploadRefused[2] = {};
  int32_t ready[2] = {};
  int32_t ownSide = 0;
  int32_t countdown = 0;
  int32_t framesOpen = 0;

 private:
  void BuildItem();
};

CQuickCharSelect* GetQuickCharSelect();
CRankedMatchPreBattleWindow* GetRankedMatchPreBattleWindow();
