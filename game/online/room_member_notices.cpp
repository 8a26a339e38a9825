// The join and leave notices of a room while its members fight or train: the work keeps
// who was there, and each frame tells the player who left and who came.
#include <cstring>

#include "Scene/Consumer/cons_FrontEndRecords.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"

namespace {

// Works by comparing two views of the member slots: SnapshotRoomMembers stores presence and name
// per slot, and AnnounceRoomMembers holds the live records against that copy. Each difference
// pushes one notice and is written back to the copy, so it is told once. The snapshot has to be
// taken first, or members already there would be announced as new.
constexpr uint32_t kLeftColour = 0xFFFF4040, kSpectatorColour = 0xFF8080FF, kPlayerColour = 0xFFFFFFFF;

void StoreName(char (&to)[20], const GAME_CMemberRecord& m) { std::memcpy(to, m.profile.name, sizeof to); }

void Notice(const char* text, const char (&name)[20], uint32_t colour) {
  // A 20-byte name may fill its field without a terminator; the 21st byte stays zero and ends the
  // string.
  char prefix[21] = {};
  std::memcpy(prefix, name, sizeof name);
  PushRoomNotice(GetRoomNotices(), text, prefix, colour);
}

}  // namespace

void GAME_CNetworkModeWork::SnapshotRoomMembers() {
  const GAME_CRoomBlock& room = GAME_GetNetworkSession()->room;
  for (int n = 0; n < GAME_CNetworkSession::kMembers; ++n) {
    memberSnapshot[n].present = room.members[n].IsPresent() ? 1 : 0;
    StoreName(memberSnapshot[n].name, room.members[n]);
  }
}

void GAME_CNetworkModeWork::AnnounceRoomMembers() {
  const GAME_CRoomBlock& room = GAME_GetNetworkSession()->room;
  bool fighterThere = false;
  for (int n = 0; n < GAME_CNetworkSession::kMembers; ++n) {
    const GAME_CMemberRecord& m = room.members[n];
    if (m.Has(GAME_CMemberState::kHost)) continue;
    MemberSnapshot& seen = memberSnapshot[n];
    if (seen.present && m.presence == 0) {
      Notice("NTWK_PlayerLeaved", seen.name, kLeftColour);
      // The name came from the snapshot because removal clears the live record. Emptying the slot
      // lets a later arrival in it be announced.
      seen = MemberSnapshot();
    } else if (!seen.present && m.IsPresent()) {
      const bool spectator = m.Has(GAME_CMemberState::kSpectatorSeat);
      StoreName(seen.name, m);
      seen.present = 1;
      Notice(spectator ? "NTWK_SpectatorCome" : "NTWK_PlayerCome", seen.name, spectator ? kSpectatorColour : kPlayerColour);
    }
    fighterThere = fighterThere || (m.IsPresent() && m.IsFighter());
  }
  if (fighterThere) GetRoomNotices()->SetAwayPrompt();
  else GetRoomNotices()->ClearAwayPrompt();
}
