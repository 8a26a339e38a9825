// The room search's results as the network menus and steps use them: indexed access,
// the room list's order (by round trip, then rooms with a free seat first), the join
// request made from a chosen result, connection bars and the room-list row. The results
// and their order live in the network server; nothing here keeps state of its own.
#pragma once
#include <cstdint>

class GAME_CNetworkServer;
class GAME_CSearchResultNode;

// The kept result of that index; null outside the last search's results.
const GAME_CSearchResultNode* GAME_GetSearchResult(int index);
int GAME_GetSearchResultCount();
// 1 while a room search runs.
int GAME_IsSearchRunning();
// Reorders the server's result order over the kept results.
void GAME_SortSearchResults();
void GAME_SortSearchResults(GAME_CNetworkServer& server);

// The two version words a join request carries and a host checks requests against: the
// network version and this copy's newest catalogue version.
void GAME_FillVersionWords(uint16_t versions[2]);
// Fills the server's join block for the result of that index and starts joining it: the
// start answer (0 begun). A begun join marks the session's room as being entered.
int GAME_PrepareJoin(int resultIndex, int wantsPlayerSeat, int wantsSpectatorSeat);
// The same for the lobby of an invitation: index 0, no spectator seat wish, a player seat
// wished for only when asked (a join that opens online play asks for one).
int GAME_PrepareInvitedJoin(int wantsPlayerSeat = 0);
// The pending network error a refused player-match or invited join shows, by the host's
// reason: full (2 to 4), fighting (5), no room (6), versions (7), else no connection.
uint32_t GAME_JoinRefusalError(uint32_t reason);

// Connection bars of a round trip in milliseconds: -1 unknown, 4 (best) down to 0.
int GAME_RoundTripToBars(int32_t ms);

// One row of the room list.
struct GAME_CRoomListRow {
  int32_t valid = 0;
  char name[32] = {};
  int32_t bars = -1;
  uint16_t rttFilter = 0;
  int32_t incompleter = 0;
  int32_t acceptable = -1;  // 1 yes, 0 no, -1 unknown
};
// The row of the result at that list position; a position with no result gives an
// invalid row.
void GAME_FillRoomListRow(int position, GAME_CRoomListRow* row);
void GAME_FillRoomListRow(const GAME_CNetworkServer& server, int position, GAME_CRoomListRow* row);

// 1 when a player finished too few of the matches begun: (completed + 10) x 100 /
// (total + 10), in integer division, is 85 or less.
int GAME_IsIncompleter(int64_t total, int64_t completed);

// 1 when the name (up to its first zero, at most 32 bytes) is one of the five recent
// ranked opponents'.
int GAME_IsRecentOpponent(const char* name);
