/*
 * Orders the found rooms for the list, fills the list's rows and prepares joins. Sorting leaves
 * the results where they are and rearranges only the server's resultOrder, so a list position must
 * be mapped through that table while a result index addresses the server directly. A join fills
 * the server's join block from the session, adds the wanted seats and then starts. The remaining
 * functions are small rules the menus share, such as connection bars and refusal errors.
 */
#include "game/online/search_results.h"

#include <cstdio>
#include <cstring>

#include "game/framework/game_env.h"
#include "game/online/network_mode.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/room_settings.h"
#include "game/online/server_messages.h"

namespace {

using Node = GAME_CSearchResultNode;

// Maps a list position to its result; null for a position outside the order table.
const Node* ResultAtPosition(const GAME_CNetworkServer& server, int position) {
  if (position < 0 || uint32_t(position) >= GAME_CNetworkServer::kOrderSize) return nullptr;
  return server.Result(server.resultOrder[position]);
}

// Round trip first: an unknown round trip sorts last.
bool RoundTripAccepts(const Node* left, const Node* right) {
  // A missing result yields to one that exists, so missing ones sink to the end.
  if (!right) return true;
  if (!left) return false;
  const auto key = [](const Node* n) { return n->RoundTrip() < 0 ? 0x7fffffff : n->RoundTrip(); };
  // The <= lets the left entry win a tie, which keeps equal round trips in their order.
  return key(left) <= key(right);
}

// A room with a free public seat goes first; only the left head is looked at.
bool OpenFirstAccepts(const Node* left, const Node*) {
  if (!left || !left->IsValid()) return false;
  // Unfilled private seats are not public. With 6 seats, 4 members and 1 of 2 private seats taken,
  // 6 - 4 - 2 + 1 leaves 1 free public seat.
  const int free = int(left->MemberMax()) - int(left->MemberCount()) - int(left->PrivateMax()) + int(left->PrivateNow());
  return free > 0;
}

using Order = bool (*)(const Node*, const Node*);

// Merges the neighbouring runs lo..mid and mid+1..hi, asking accepts whether the left head goes
// first. The buffers hold kOrderSize entries each, so the range must not exceed the order table.
void MergeOrder(GAME_CNetworkServer& server, int lo, int mid, int hi, Order accepts) {
  uint8_t left[GAME_CNetworkServer::kOrderSize], right[GAME_CNetworkServer::kOrderSize];
  const int leftCount = mid - lo + 1, rightCount = hi - mid;
  std::memcpy(left, server.resultOrder + lo, size_t(leftCount));
  std::memcpy(right, server.resultOrder + mid + 1, size_t(rightCount));
  int l = 0, r = 0;
  for (int at = lo; at <= hi; ++at) {
    bool takeLeft;
    // The used-up runs are tested first, so neither buffer is read past its count.
    if (r == rightCount) takeLeft = true;
    else if (l == leftCount) takeLeft = false;
    else takeLeft = accepts(server.Result(left[l]), server.Result(right[r]));
    server.resultOrder[at] = takeLeft ? left[l++] : right[r++];
  }
}

void SortRange(GAME_CNetworkServer& server, int lo, int hi) {
  if (lo >= hi) return;
  const int mid = (lo + hi) / 2;
  SortRange(server, lo, mid);
  SortRange(server, mid + 1, hi);
  MergeOrder(server, lo, mid, hi, RoundTripAccepts);
  // The round-trip merge can leave a full room ahead of an open one inside a half.
  // OpenFirstAccepts sees only the left head, so both halves are sorted again before its merge.
  // Open rooms end up first, by round trip; the others follow in no promised order.
  SortRange(server, lo, mid);
  SortRange(server, mid + 1, hi);
  MergeOrder(server, lo, mid, hi, OpenFirstAccepts);
}

// The join block both joins share: identity, versions and the own level.
void FillJoinBlock(GAME_CNetworkServer::JoinBlock* join, uint8_t index) {
  *join = GAME_CNetworkServer::JoinBlock();
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  join->resultIndex = index;
  join->playerId = session->playerId;
  std::memcpy(join->name, session->name, sizeof join->name);
  // Refreshes sideOption, so it must precede the read on the next line.
  session->ReadSideOption();
  join->side = session->sideOption;
  const GAME_CProfilePair& own = *session->GetStatusBlock();
  // A profile that isn't loaded yet is sent as level 0.
  join->level = GAME_GetProfileTransferState(own) == 0 ? uint16_t(own.block.GetLevel()) : 0;
  GAME_FillVersionWords(join->versions);
}

}  // namespace

// Word 0 is the fixed network version, word 1 the game environment's default index cut to 16 bits.
void GAME_FillVersionWords(uint16_t versions[2]) {
  versions[0] = GAME_kNetworkVersion;
  versions[1] = uint16_t(GAME_GetGameEnv()->GetDefaultIndex());
}

// Takes the server's own result index, not a position in the sorted list.
const GAME_CSearchResultNode* GAME_GetSearchResult(int index) {
  return index < 0 ? nullptr : GAME_GetNetworkServer()->Result(uint32_t(index));
}

int GAME_GetSearchResultCount() { return int(GAME_GetNetworkServer()->ResultCount()); }

int GAME_IsSearchRunning() { return GAME_GetNetworkServer()->IsSearching(); }

void GAME_SortSearchResults(GAME_CNetworkServer& server) {
  const uint32_t count = server.ResultCount() < GAME_CNetworkServer::kOrderSize ? server.ResultCount()
                                                                                : GAME_CNetworkServer::kOrderSize;
  // Without results the upper end is -1 and SortRange returns at once. The sort only moves
  // entries, so resultOrder must already name the results.
  SortRange(server, 0, int(count) - 1);
}

void GAME_SortSearchResults() { GAME_SortSearchResults(*GAME_GetNetworkServer()); }

int GAME_PrepareJoin(int resultIndex, int wantsPlayerSeat, int wantsSpectatorSeat) {
  GAME_CNetworkServer* server = GAME_GetNetworkServer();
  // A bad index is refused before the join block is touched.
  if (resultIndex < 0 || uint32_t(resultIndex) >= server->ResultCount()) return GAME_kServerFailed;
  FillJoinBlock(&server->join, uint8_t(resultIndex));
  // The seat wishes come after FillJoinBlock, which resets the whole block and would wipe them.
  server->join.wantsPlayerSeat = uint8_t(wantsPlayerSeat != 0);
  server->join.wantsSpectatorSeat = uint8_t(wantsSpectatorSeat != 0);
  return GAME_StartJoinRoom();
}

int GAME_PrepareInvitedJoin(int wantsPlayerSeat) {
  // No search result is involved, so the index is simply 0, and the spectator wish keeps the
  // block's default.
  FillJoinBlock(&GAME_GetNetworkServer()->join, 0);
  GAME_GetNetworkServer()->join.wantsPlayerSeat = uint8_t(wantsPlayerSeat != 0);
  return GAME_StartJoinInvitedRoom();
}

uint32_t GAME_JoinRefusalError(uint32_t reason) {
  using W = GAME_CNetworkModeWork;
  // The three seat shortages share one error, and a reason not listed becomes the general
  // connection error.
  switch (reason) {
    case GAME_kRefusedRoomFull:
    case GAME_kRefusedNoPlayerSeat:
    case GAME_kRefusedNoSpectatorSeat:
      return W::kPlayerMatchMemberFull;
    case GAME_kRefusedBusy:
      return W::kPlayerMatchStarted;
    case GAME_kRefusedNoRoom:
      return W::kPlayerMatchAppVersion;
    case GAME_kRefusedVersionMismatch:
      return W::kPlayerMatchCatalogVersion;
    default:
      return W::kPlayerMatchConnectError;
  }
}

int GAME_RoundTripToBars(int32_t ms) {
  if (ms < 0) return -1;
  // Each limit belongs to the lower step: 29 ms gives 4 bars, 30 gives 3, and 120 or more gives 0.
  return ms < 30 ? 4 : ms < 60 ? 3 : ms < 90 ? 2 : ms < 120 ? 1 : 0;
}

void GAME_FillRoomListRow(const GAME_CNetworkServer& server, int position, GAME_CRoomListRow* row) {
  *row = GAME_CRoomListRow();
  const Node* node = ResultAtPosition(server, position);
  if (!node) return;
  row->valid = node->IsValid();
  std::snprintf(row->name, sizeof row->name, "%.*s", int(GAME_CNetworkServer::kNameBytes), node->RoomName());
  row->bars = GAME_RoundTripToBars(node->RoundTrip());
  row->rttFilter = node->RttFilter();
  row->incompleter = node->Flags() & GAME_CNetworkServer::kIncompleter ? 1 : 0;
  // Filter 0 sets no limit, so it is tested before the unknown round trip, which gives -1. A
  // filter above 4 can't be met, as 4 bars is the most. With filter 3, a 70 ms room has 2 bars and
  // is not acceptable.
  if (row->rttFilter == 0) row->acceptable = 1;
  else if (row->bars < 0) row->acceptable = -1;
  else if (row->rttFilter > 4 || row->bars < row->rttFilter) row->acceptable = 0;
  else row->acceptable = 1;
}

void GAME_FillRoomListRow(int position, GAME_CRoomListRow* row) {
  GAME_FillRoomListRow(*GAME_GetNetworkServer(), position, row);
}

int GAME_IsIncompleter(int64_t total, int64_t completed) {
  constexpr int64_t kGrace = 10, kLimitPercent = 85;
  if (total + kGrace <= 0) return 0;
  // The grace of 10 softens short records: 0 of 1 gives 1000 / 11 = 90 and passes, 0 of 2 gives 83
  // and is marked. The limit itself counts as low: 7 of 10 gives 1700 / 20 = 85 and returns 1.
  return (completed + kGrace) * 100 / (total + kGrace) <= kLimitPercent ? 1 : 0;
}

int GAME_IsRecentOpponent(const char* name) {
  const GAME_CNetworkSession* session = GAME_GetNetworkSession();
  // The comparison ends at the stored field's size, so a longer name matches when its leading part
  // fills that field exactly.
  for (const auto& opponent : session->recentOpponents)
    if (std::strncmp(opponent, name, sizeof opponent) == 0) return 1;
  return 0;
}
