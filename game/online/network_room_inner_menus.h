// The player-match room's own menus: the room inner menu (six member seats and the rule
// row, with readiness, seat giving, kicking, invitations, the training-room offer, team
// battles, member cards and chat balloons) and the fixed chat message list opened over
// it. Both read the room through the menu queries each frame and answer with events on
// the network-mode work's ring. Global menus, main thread only.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_PlayerCard.h"
#include "game/online/network_session.h"
#include "game/online/room_queries.h"

class CPlayerMatchRoomInnerMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kSeats = GAME_CRoomView::kMembers;
  static constexpr int32_t kRuleRow = 6;
  static constexpr int32_t kItems = 8;  // six seats, the rule row and a spare
  static constexpr int32_t kInfoFrames = 20;
  static constexpr int32_t kBalloonFrames = 360;
  static constexpr int32_t kMenuKeyContext = 17;

  CPlayerMatchRoomInnerMenu();
  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t PreUpdate() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  int32_t OnButton11() override;
  int32_t OnPage(int32_t side) override;  // buttons 15 and 16
  int32_t OnButton17() override;
  int32_t OnButton18() override;
  int32_t OnStart() override;  // button 5
  int32_t OnButton6() override;
  int32_t OnLeftPressed() override;   // button 9
  int32_t OnRightPressed() override;  // button 10
  // The answers of the room's questions in message window 0.
  int32_t IsInputBlocked() override;
  int32_t DrawExtra(const KS_TextTransform* transform) override;
  int32_t IsControlTipsHidden() override;
  int32_t DrawItemValue(const KS_TextTransform* transform, uint32_t colour, int32_t isCursor, int32_t word,
                        int32_t itemId) override;

  // The room copy, the own seat and the rows, from the session.
  void Refresh();
  // Fighters in the room as the training-room offer counts them.
  int32_t FighterCount() const { return room.memberCount - room.spectatorCount + room.privateCount; }
  bool IsTeamStyle() const;
  const GAME_CRoomViewMember* Own() const { return ownSeat >= 0 ? &room.members[ownSeat] : nullptr; }

  struct Balloon {
    int32_t counter = 0;  // 0 idle, else the balloon's frame
    int32_t shown = -1;
    int32_t lastSeen = -1;
  };

  CMenuItem rows[kItems];
  GAME_CRoomView room;
  int32_t ownSeat = -1;
  int32_t mayFight = 0;
  int32_t infoOpen = 0;
  int32_t infoFrames = 0;  // 0 to 20
  PlayerCardData card{};
  Balloon balloons[kSeats];
  int32_t selection = 0;  // cycled on the own seat of a team-style room
  // The team choice decide asks for on the own seat: 2 team A, 3 team B, 1 watching, 0 none.
  int32_t OfferedTeam() const;

 private:
  void CloseInfo();
  void ToggleInfo();
  void StepSelection(int32_t step);
  void ChangeMatchStyle(int32_t next);
  void UpdateBalloons();
  void DrawBalloons() const;
  void DrawInfoWindow() const;
};

class CPlayerMatchMessageListMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kMessages = GAME_CMemberState::kChatMessages;
  static constexpr int32_t kPriority = 1050;

  CPlayerMatchMessageListMenu();
  int32_t Decide() override;
  int32_t IsControlTipsHidden() override;

  CMenuItem rows[kMessages];
  MenuWindowLayout window;
};

CPlayerMatchRoomInnerMenu* GetPlayerMatchRoomInnerMenu();
CPlayerMatchMessageListMenu* GetPlayerMatchMessageListMenu();
