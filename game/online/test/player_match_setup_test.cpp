// The player-match menus' choices as the network server's search conditions and room
// settings, from the tables of choices the menus offer.
#include <gtest/gtest.h>

#include <cstring>

#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/player_match_setup.h"
#include "game/online/room_membership.h"
#include "game/online/search_results.h"

namespace {

// The network server and session outlive a test, so each test starts from reinitialised ones and
// puts them back afterwards.
class PlayerMatchSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = GAME_GetNetworkServer();
    server->Initialise();
    GAME_GetNetworkSession()->Reinitialise();
  }
  void TearDown() override {
    // Outstanding work is aborted before the server is initialised again, the same order the loops
    // below use between cases. The search conditions and room settings are then reset by
    // assignment.
    server->AbortAll();
    server->Initialise();
    server->search = GAME_CNetworkServer::SearchConditions();
    server->roomSettings = GAME_CNetworkServer::RoomSettings();
    GAME_GetNetworkSession()->Reinitialise();
  }
  GAME_CNetworkServer* server = nullptr;
};

TEST_F(PlayerMatchSetupTest, AQuickSearchFiltersNothing) {
  // A stale entry, so that the 0 read below has to come from the search clearing it.
  server->resultOrder[0] = 7;
  GAME_StartPlayerSearch(GAME_CNetworkModeWork::PlayerSearch());
  const GAME_CNetworkServer::SearchConditions& c = server->search;
  EXPECT_EQ(c.rounds, 0);
  EXPECT_EQ(c.roundTime, 0);
  EXPECT_EQ(c.unlimitedChars, 0);
  EXPECT_EQ(c.voicePolicy, 0);
  EXPECT_EQ(c.levelPolicy, 0);
  EXPECT_EQ(c.catalogVersion, -1);
  EXPECT_EQ(c.matchType, 1);
  EXPECT_EQ(c.gameVersion, 4096);
  EXPECT_EQ(c.psrMin, 0);
  EXPECT_EQ(c.psrMax, 10000);
  EXPECT_EQ(c.areaOnly, 0);
  EXPECT_EQ(server->resultOrder[0], 0);
  EXPECT_EQ(server->ResultCount(), 0u);
}

// One number is put in all five choices. Entry 0 means no filter, so rounds and times begin at
// entry 1: choice 4 asks for 4 rounds of 75 and, being past the policies' last entry, 2, sets no
// policy. Choices 6 and -1, which is 0xFFFFFFFF once unsigned, fall outside every list and filter
// nothing.
TEST_F(PlayerMatchSetupTest, CustomSearchChoicesBecomeConditions) {
  const struct {
    int32_t choice;
    uint8_t rounds, roundTime, policy;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 30, 1}, {2, 2, 45, 2}, {3, 3, 60, 0}, {4, 4, 75, 0},
               {5, 5, 99, 0}, {6, 0, 0, 0}, {-1, 0, 0, 0}};
  for (const auto& k : cases) {
    GAME_CNetworkModeWork::PlayerSearch s;
    s.rounds = s.roundTime = s.unlimitedChars = s.voiceChat = s.level = uint32_t(k.choice);
    s.catalogVersion = 12;
    GAME_StartPlayerSearch(s);
    const GAME_CNetworkServer::SearchConditions& c = server->search;
    EXPECT_EQ(c.rounds, k.rounds) << k.choice;
    EXPECT_EQ(c.roundTime, k.roundTime) << k.choice;
    EXPECT_EQ(c.unlimitedChars, k.policy) << k.choice;
    EXPECT_EQ(c.voicePolicy, k.policy) << k.choice;
    EXPECT_EQ(c.levelPolicy, k.policy) << k.choice;
    EXPECT_EQ(c.catalogVersion, 12);
    server->AbortAll();
    server->Initialise();
  }
}

// A room needs definite rules, so these lists have no "no filter" entry: choice 0 is 1 round of
// 30, which a search writes as choice 1. Past its end a list gives a fallback: 2 members, no
// private seats or spectators, 2 rounds, time 99. Rotation gives 0x3000 from choice 2 up. Private
// seats aren't reduced to fit: choice 2 makes both places of a two-member room private.
TEST_F(PlayerMatchSetupTest, CreationChoicesBecomeRoomSettings) {
  const struct {
    int32_t choice;
    uint8_t members, privateSeats, spectators, rounds, roundTime;
    uint16_t rotation;
  } cases[] = {
      {0, 2, 0, 0, 1, 30, 0x2000}, {1, 2, 1, 1, 2, 45, 0x1000}, {2, 2, 2, 2, 3, 60, 0x3000},
      {3, 3, 3, 3, 4, 75, 0x3000}, {4, 4, 4, 4, 5, 99, 0x3000}, {5, 5, 5, 0, 2, 99, 0x3000},
      {6, 6, 0, 0, 2, 99, 0x3000}, {7, 2, 0, 0, 2, 99, 0x3000},
  };
  for (const auto& k : cases) {
    GAME_CNetworkModeWork::RoomCreate s;
    std::strcpy(s.name, "Dojo");
    s.memberLimit = s.privateSeats = s.spectators = s.rotation = s.rounds = s.roundTime = uint32_t(k.choice);
    GAME_CreatePlayerRoom(s);
    const GAME_CNetworkServer::RoomSettings& r = server->roomSettings;
    EXPECT_STREQ(r.name, "Dojo");
    EXPECT_EQ(r.memberMax, k.members) << k.choice;
    EXPECT_EQ(r.privateMax, k.privateSeats) << k.choice;
    EXPECT_EQ(r.spectatorMax, k.spectators) << k.choice;
    EXPECT_EQ(r.rounds, k.rounds) << k.choice;
    EXPECT_EQ(r.roundTime, k.roundTime) << k.choice;
    // Rotation shares the flags word with other rules, so its two bits are masked before
    // comparing.
    EXPECT_EQ(r.flags & 0x3000, k.rotation) << k.choice;
    EXPECT_EQ(r.flags & 0x2, 0x2);
    EXPECT_EQ(r.gameVersion, 4096);
    server->AbortAll();
    server->Initialise();
  }
}

TEST_F(PlayerMatchSetupTest, CreationRuleWordsBecomeRoomFlags) {
  GAME_CNetworkModeWork::RoomCreate s;  // the create menu's first values
  GAME_CreatePlayerRoom(s);
  // 0x2000 is what rotation choice 0 gives, and 0x2 is expected in every room created here.
  EXPECT_EQ(server->roomSettings.flags, 0x2000 | 0x2);
  EXPECT_EQ(server->roomSettings.memberMax, 2);
  EXPECT_EQ(server->roomSettings.rounds, 2);
  EXPECT_EQ(server->roomSettings.roundTime, 99);
  server->AbortAll();
  server->Initialise();
  // An unlimitedChars of 0 sets its flag, while the value the struct starts with leaves it clear.
  // The rttFilter and catalogVersion values arrive unchanged.
  s.unlimitedChars = 0, s.voiceChat = 2, s.level = 1, s.rttFilter = 3, s.catalogVersion = 9;
  GAME_CreatePlayerRoom(s);
  const GAME_CNetworkServer::RoomSettings& r = server->roomSettings;
  EXPECT_EQ(r.flags, 0x2000 | 0x2 | GAME_CNetworkServer::kUnlimitedChars | GAME_CNetworkServer::kVoicePolicy2 |
                         GAME_CNetworkServer::kLevelPolicy1);
  EXPECT_EQ(r.rttFilter, 3);
  EXPECT_EQ(r.catalogVersion, 9);
}

// The save's network side, as the option menu writes it, is what the host's room and a join
// request carry: the host takes the side it asks for (a drawn one for 0), a joiner asks
// the host for it.
TEST_F(PlayerMatchSetupTest, TheSavesNetworkSideReachesTheHostsRoomAndTheJoinRequest) {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  // 0 is left out because a drawn side can't be predicted.
  for (const uint32_t networkSide : {1u, 2u}) {
    SCOPED_TRACE(networkSide);
    // The save has to be written before the room is created, since sideOption is already expected
    // to hold it right after that call.
    CSaveDataManager::GetSaveData()->SetU32(kSaveNetworkOption0, networkSide);
    GAME_CNetworkModeWork::RoomCreate s;
    GAME_CreatePlayerRoom(s);
    EXPECT_EQ(session->sideOption, networkSide);
    GAME_BuildHostRoom();
    EXPECT_EQ(session->Self()->profile.preferredSide, networkSide);
    // Sides count from 1 and fighter places from 0, so side 2 is fighter[1].
    EXPECT_EQ(session->room.fighter[networkSide - 1], session->room.self);
    // The hosted room is dropped before the join half, so that join.side can't be a leftover of
    // hosting.
    session->Reinitialise();
    server->AbortAll();
    server->Initialise();
    GAME_PrepareInvitedJoin(1);
    EXPECT_EQ(server->join.side, networkSide);
    server->AbortAll();
    server->Initialise();
  }
  // The fixture doesn't reset the save, so the option goes back to 0 here for later tests.
  CSaveDataManager::GetSaveData()->SetU32(kSaveNetworkOption0, 0);
}

TEST_F(PlayerMatchSetupTest, TheNameCheckCarriesTheRoomsName) {
  GAME_CNetworkModeWork::RoomCreate s;
  // Twenty characters; the comparison below covers them and leaves out the terminator.
  std::strcpy(s.name, "Twenty-char-room-nam");
  EXPECT_EQ(GAME_StartRoomNameCheck(s), 0);
  EXPECT_EQ(std::memcmp(server->roomSettings.name, "Twenty-char-room-nam", 20), 0);
  EXPECT_EQ(server->TakeAcknowledge(), 0);
}

}  // namespace
