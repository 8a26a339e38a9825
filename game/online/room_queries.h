// What the room menus and the ranked pre-battle window draw: the room view (the own room
// or a found one), the two fighters' cards, ready marks and states, and any member's
// player card. Each call reads the session (and for a found room the network server)
// afresh; nothing is kept here.
#pragma once
#include <cstdint>

class GAME_CNetworkServer;
struct PlayerCardData;

// One member row of a room view.
struct GAME_CRoomViewMember {
  char name[32] = {};
  uint64_t playerId = 0;
  int32_t present = 0;
  int32_t incompleter = 0;
  // Match style 0: the fighter's side + 1 and its side's ready mark, both 0 while the
  // room is not settled; team styles: the team entry.
  int32_t side = 0;
  int32_t ready = 0;
  int32_t teamEntry = 0;
  int32_t bars = -1;
  int32_t status = 0;
  // Own room only: what the room inner menu shows of the member.
  int32_t seat = 0;  // 0 empty, 1 player, 2 spectator
  int32_t level = 0;
  int32_t wins = 0, losses = 0;
  int32_t voice = 0;  // 0 none, 1 silent, 2 speaking
  int32_t training = 0;
  int32_t waiting = 0;
  int32_t teamLocked = 0;
  int32_t chat = -1;  // the fixed chat message shown, -1 none
};

struct GAME_CRoomView {
  static constexpr int kMembers = 6;
  char name[32] = {};
  int32_t memberMax = 0, memberCount = 0;
  int32_t spectatorMax = 0, spectatorCount = 0;
  int32_t privateMax = 0, privateCount = 0;
  int32_t rotation = 0;  // 0 winner stays, 1 loser stays, 2 both leave
  int32_t rounds = 0, roundTime = 0;
  int32_t voicePolicy = 0, unlimitedChars = 0, levelPolicy = 0;
  int32_t bars = -1;
  int32_t valid = 0;
  int32_t ownStatus = 0;  // own room only
  int32_t catalogVersion = 0;
  uint16_t rttFilter = 0;
  int32_t matchStyle = 0;  // own room only
  uint16_t roomFlags = 0;  // own room only
  int32_t lifeSetting = 0;  // own room only: the team rule (carried health)
  GAME_CRoomViewMember members[kMembers];
};

// Position below 0: the room the player is in; otherwise the found room at that list
// position, whose host alone fills a row. A position past the results leaves the view as
// it was.
void GAME_FillRoomView(int position, GAME_CRoomView* view);
void GAME_FillRoomView(const GAME_CNetworkServer& server, int position, GAME_CRoomView* view);

// Ranked pre-battle window.
// The own side (0 or 1) when the player fights, else 0.
int GAME_GetOwnPairSide();
// The card of that side's fighter; an empty, failed card without one.
void GAME_GetPairPlayerCard(int side, PlayerCardData* card);
// The side's ready mark and its upload-refused mark, 1 or 0.
int GAME_GetFirstReadyMark(int side);
int GAME_GetSecondReadyMark(int side);
int GAME_GetOwnConnectionBars();
// The status word of that side's fighter record, 0 without one.
int GAME_GetPairMemberStatus(int side);

// A member's card by platform id or by member slot: the name, and the profile once it
// is there. State 1 filled, 0 while the profile loads, 2 when it failed or there is no
// such member.
void GAME_FillPlayerCardById(uint64_t playerId, PlayerCardData* card);
void GAME_FillPlayerCardBySlot(int slot, PlayerCardData* card);
