/*
 * Copies what the network session and the search results hold into plain structs for drawing.
 * GAME_FillRoomView branches on the position: a negative one goes to FillOwnRoom, any other is
 * looked up through the server's result order and handed to FillFoundRoom. Both start from a blank
 * view, so a field that one source doesn't set keeps its default. The player card functions turn a
 * side, a platform id or a slot into a member slot and end in FillCard, for which slot -1 means
 * nobody.
 */
#include "game/online/room_queries.h"

#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_PlayerCard.h"
#include "game/online/network_mode.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/search_results.h"

namespace {

using State = GAME_CMemberState;

// 0x2000 gives 0 and 0x1000 gives 1; whatever else the mask leaves, no bits at all included, gives
// 2.
int RotationOf(uint16_t flags) {
  const uint16_t rotation = flags & GAME_CNetworkServer::kRotationMask;
  return rotation == 0x2000 ? 0 : rotation == 0x1000 ? 1 : 2;
}

// Serves both the own room and a found room, so the two must keep the same flag layout. Should
// both bits of a policy be set, policy 1 wins.
void FillRules(GAME_CRoomView* view, uint16_t flags) {
  using S = GAME_CNetworkServer;
  view->rotation = RotationOf(flags);
  view->voicePolicy = flags & S::kVoicePolicy1 ? 1 : flags & S::kVoicePolicy2 ? 2 : 0;
  view->unlimitedChars = flags & S::kUnlimitedChars ? 1 : 0;
  view->levelPolicy = flags & S::kLevelPolicy1 ? 1 : flags & S::kLevelPolicy2 ? 2 : 0;
}

// The precision ends the read after that many bytes, so a name that fills its whole field needs no
// terminator. The copy is cut to 31 characters and is terminated in every case.
void CopyName(char (&to)[32], const char* from, int bytes) { std::snprintf(to, sizeof to, "%.*s", bytes, from); }

// Sides and ready marks show only in a settled room: everybody idle, fighters there.
bool RoomSettled(const GAME_CNetworkSession& session) {
  // One present member in any state but idle is enough to hide the marks of the whole room. Empty
  // slots are passed over, so a state left in one has no effect.
  for (const GAME_CMemberRecord& m : session.room.members)
    if (m.IsPresent() && m.st.state != kMemberIdle) return false;
  return session.FightersPresent() != 0;
}

// The level of the member's profile once it is there, else the level it joined with.
int MemberLevel(const GAME_CMemberRecord& m, const GAME_CProfilePair& pair) {
  return GAME_GetProfileTransferState(pair) == 0 ? pair.block.GetLevel() : m.profile.joinByte;
}

// Called for present members only: an empty slot keeps seat 0 and chat -1 from the blank view.
void FillMemberState(const GAME_CMemberRecord& m, const GAME_CProfilePair& pair, GAME_CRoomViewMember* row) {
  row->seat = m.Has(State::kSpectatorSeat) ? 2 : 1;
  row->level = MemberLevel(m, pair);
  row->wins = m.st.wins, row->losses = m.st.nonWins;
  // The voice flag decides first; a peer without it gets 0 and is not asked about speaking.
  row->voice = !m.Has(State::kVoiceOn) ? 0 : GAME_IsPeerSpeaking(m.address.Id()) ? 2 : 1;
  row->training = m.Has(State::kTrainingWait) ? 1 : 0;
  row->waiting = m.Has(State::kWatcher) || m.st.waitingMark ? 1 : 0;
  row->teamLocked = m.st.teamFlags != 0 ? 1 : 0;
  row->chat = m.st.signal;
}

void FillOwnRoom(GAME_CRoomView* view) {
  const GAME_CNetworkSession& session = *GAME_GetNetworkSession();
  const GAME_CRoomBlock& room = session.room;
  *view = GAME_CRoomView();
  CopyName(view->name, room.settings.name, sizeof room.settings.name);
  view->memberMax = room.settings.memberMax, view->memberCount = room.memberCount;
  view->spectatorMax = room.settings.spectatorMax, view->spectatorCount = room.spectatorSeats;
  view->privateMax = room.settings.privateMax;
  view->rounds = room.settings.rounds, view->roundTime = room.settings.roundTime;
  FillRules(view, room.settings.settingsFlags);
  view->bars = GAME_RoundTripToBars(session.roundTrip);
  view->valid = 1;
  view->ownStatus = session.Self() ? session.Self()->presence : 0;
  view->catalogVersion = room.settings.catalogVersion;
  view->matchStyle = room.teamMode;
  view->roomFlags = room.settings.roomFlags;
  view->lifeSetting = room.counter;
  // Judged once before the rows are filled, since a single busy member affects them all. In a team
  // style it is false and the rows carry the team entry instead.
  const bool settled = room.teamMode == 0 && RoomSettled(session);
  for (int n = 0; n < GAME_CRoomView::kMembers; ++n) {
    const GAME_CMemberRecord& m = room.members[n];
    GAME_CRoomViewMember& row = view->members[n];
    // The name, id and status are copied for empty slots too, so a reader has to go by
    // row.present.
    CopyName(row.name, m.profile.name, GAME_CMemberProfile::kNameBytes);
    row.playerId = m.profile.playerId;
    row.present = m.IsPresent() ? 1 : 0;
    row.incompleter = GAME_IsPairLowCompletion(room.profiles[n]);
    row.status = m.presence;
    // The session's round trip is shown on the own row; the other rows get -1, the value for an
    // unknown round trip.
    row.bars = n == room.self ? view->bars : -1;
    if (row.present) FillMemberState(m, room.profiles[n], &row);
    if (room.teamMode != 0) {
      row.teamEntry = m.st.teamChoice;
    } else if (settled && m.IsFighter()) {
      const int side = m.FighterSide();
      // The added 1 keeps 0 free for a member without a side: side 0 is stored as 1, side 1 as 2.
      row.side = side + 1;
      row.ready = room.flagByte & (side ? GAME_CRoomBlock::kSide1Ready : GAME_CRoomBlock::kSide0Ready) ? 1 : 0;
    }
  }
}

void FillFoundRoom(const GAME_CSearchResultNode& node, GAME_CRoomView* view) {
  *view = GAME_CRoomView();
  CopyName(view->name, node.RoomName(), GAME_CNetworkServer::kNameBytes);
  view->memberMax = node.MemberMax(), view->memberCount = node.MemberCount();
  view->spectatorMax = node.SpectatorMax(), view->spectatorCount = node.SpectatorNow();
  view->privateMax = node.PrivateMax(), view->privateCount = node.PrivateNow();
  view->rounds = node.Rounds(), view->roundTime = node.RoundTime();
  FillRules(view, node.Flags());
  view->bars = GAME_RoundTripToBars(node.RoundTrip());
  view->valid = node.IsValid();
  view->catalogVersion = node.CatalogVersion();
  view->rttFilter = node.RttFilter();
  GAME_CRoomViewMember& host = view->members[0];
  CopyName(host.name, node.HostName(), GAME_CNetworkServer::kNameBytes);
  host.playerId = node.PlayerId();
  host.present = 1;
  // A search result carries this as a ready-made flag, while the own room works it out from each
  // member's profile pair.
  host.incompleter = node.Flags() & GAME_CNetworkServer::kIncompleter ? 1 : 0;
  host.bars = view->bars;
  host.status = GAME_CMemberRecord::kPresent;
}

const GAME_CMemberRecord* PairFighter(int side) { return GAME_GetNetworkSession()->Fighter(side); }

void FillCard(int slot, PlayerCardData* card) {
  *card = PlayerCardData{};
  // Failed is the starting answer, so it stands after the early return and for any transfer state
  // other than pending or 0. The name is filled in before the state is looked at, so a present
  // member's card has it even without a profile.
  card->state = PlayerCardData::kFailed;
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  if (slot < 0 || slot >= GAME_CNetworkSession::kMembers || !session->room.members[slot].IsPresent()) return;
  CopyName(card->name, session->room.members[slot].profile.name, GAME_CMemberProfile::kNameBytes);
  const GAME_CProfilePair& pair = session->room.profiles[slot];
  const int state = GAME_GetProfileTransferState(pair);
  if (state == GAME_kServerPending) {
    card->state = PlayerCardData::kFetching;
  } else if (state == 0) {
    CopyPlayerData(card, pair.block);
    card->state = PlayerCardData::kValid;
  }
}

}  // namespace

void GAME_FillRoomView(int position, GAME_CRoomView* view) { GAME_FillRoomView(*GAME_GetNetworkServer(), position, view); }

void GAME_FillRoomView(const GAME_CNetworkServer& server, int position, GAME_CRoomView* view) {
  // Has to come before the casts below, which would turn a negative position into a huge one and
  // treat it as past the end.
  if (position < 0) return FillOwnRoom(view);
  // Two limits apply: the number of results, and the length of resultOrder, which is indexed next.
  if (uint32_t(position) >= server.ResultCount() || uint32_t(position) >= GAME_CNetworkServer::kOrderSize) return;
  const GAME_CSearchResultNode* node = server.Result(server.resultOrder[position]);
  if (node) FillFoundRoom(*node, view);
}

int GAME_GetOwnPairSide() {
  const GAME_CMemberRecord* self = GAME_GetNetworkSession()->Self();
  // The answer 0 covers both a fighter on side 0 and a player who doesn't fight, so it can't be
  // used to tell whether the player fights.
  return self && self->IsFighter() ? self->FighterSide() : 0;
}

void GAME_GetPairPlayerCard(int side, PlayerCardData* card) {
  const GAME_CMemberRecord* fighter = PairFighter(side);
  // Slot -1 fails FillCard's range check and so produces the failed card.
  FillCard(fighter ? fighter->index : -1, card);
}

int GAME_GetFirstReadyMark(int side) {
  // Any side other than 1 reads side 0's bit.
  const uint8_t bit = side == 1 ? GAME_CRoomBlock::kSide1Ready : GAME_CRoomBlock::kSide0Ready;
  return GAME_GetNetworkSession()->room.flagByte & bit ? 1 : 0;
}

int GAME_GetSecondReadyMark(int side) {
  const uint8_t bit = side == 1 ? GAME_CRoomBlock::kSide1Option : GAME_CRoomBlock::kSide0Option;
  return GAME_GetNetworkSession()->room.flagByte & bit ? 1 : 0;
}

int GAME_GetOwnConnectionBars() { return GAME_RoundTripToBars(GAME_GetNetworkSession()->roundTrip); }

int GAME_GetPairMemberStatus(int side) {
  const GAME_CMemberRecord* fighter = PairFighter(side);
  return fighter ? fighter->presence : 0;
}

void GAME_FillPlayerCardById(uint64_t playerId, PlayerCardData* card) {
  const GAME_CNetworkSession* session = GAME_GetNetworkSession();
  int slot = -1;
  // The first match ends the loop. Only present members are compared, so an id left in an emptied
  // slot is not found, and without a match the slot stays -1.
  for (int n = 0; n < GAME_CNetworkSession::kMembers && slot < 0; ++n)
    if (session->room.members[n].IsPresent() && session->room.members[n].profile.playerId == playerId) slot = n;
  FillCard(slot, card);
}

void GAME_FillPlayerCardBySlot(int slot, PlayerCardData* card) { FillCard(slot, card); }
