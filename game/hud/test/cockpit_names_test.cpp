// The player-name label: which name each mode shows, green for the local player, and
// nothing in a replay whose HUD is hidden.
#include <algorithm>
#include <cstring>
#include <string>

#include "game/hud/cockpit_kinds.h"
#include "game/hud/test/cockpit_fixture.h"
#include "game/online/network_session.h"
#include "game/online/replay_data.h"

namespace {

// The tests fill the replay data and the network session by hand, set the game mode and the
// element's side, and ask Cockpit_GetPlayerName for the label directly, without running a HUD
// frame. A replay takes the name from its player names; a network match takes it from the room
// member fighting on that side and falls back to the replay header's name. Replay data and session
// are shared by the whole program, so they are reset before each table case and again in TearDown.
constexpr char kIllegal[] = "!error illegal player id!";
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGreen = 0xFF00FF00;

class CockpitNames : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    LoadIdleEntries({"Name"});
    element = Create("Name");
    element->kind = hud::kPlayerName;
  }
  void TearDown() override {
    GAME_GetNetworkSession()->Reinitialise();
    GetReplayData()->Reset();
    CockpitTest::TearDown();
  }
  // Writes a 32-byte name field, zero-padded.
  static void Name(const char* field, const char* name) {
    // The accessors return const pointers into the replay data, so the cast is what lets a test
    // write there.
    char* out = const_cast<char*>(field);
    // Clearing the whole field first keeps the tail of a longer earlier name from showing. A name
    // of 32 bytes or more leaves no terminator.
    std::memset(out, 0, ReplayData::kNameBytes);
    std::memcpy(out, name, std::min(std::strlen(name), size_t(ReplayData::kNameBytes)));
  }
  // Seats member i as the fighter of side i under that name.
  static void Seat(int i, const char* name) {
    GAME_CNetworkSession* session = GAME_GetNetworkSession();
    GAME_CMemberRecord& m = session->room.members[i];
    m.presence = GAME_CMemberRecord::kPresent;
    // strncpy pads a short name with zeros but writes no terminator when the name fills the field.
    std::strncpy(m.profile.name, name, sizeof m.profile.name);
    // Member and side share one index, so i must be 0 or 1: member 1 gets the side flag, member 0
    // does not.
    m.st.flags = uint16_t(GAME_CMemberState::kFighter | (i ? GAME_CMemberState::kSide : 0));
    session->room.fighter[i] = int8_t(i);
    // Only seating a member puts the session in a room, so a case that seats nobody also tests
    // having no room.
    session->room.state = GAME_CRoomBlock::kInRoom;
  }
};

TEST_F(CockpitNames, EachModeShowsItsNameAndTheLocalPlayersInGreen) {
  ReplayData* replay = GetReplayData();
  struct Case {
    const char* name;
    uint32_t mode;
    uint32_t side;
    bool hudHidden;
    int sessionEntries;  // fighters the room holds (0, 1 or 2); -1: no room
    int localEntry;      // the side whose fighter is the own record, -1 none
    bool shown;
    const char* text;
    uint32_t colour;
  } const cases[] = {
      {"replay, HUD hidden", kModeReplay, 0, true, -1, -1, false, "", kWhite},
      {"replay", kModeReplay, 1, false, -1, -1, true, "Lumen", kWhite},
      {"replay, the local user", kModeReplay, 0, false, -1, -1, true, "NoName", kGreen},
      {"replay, a side above 1", kModeReplay, 2, false, -1, -1, true, kIllegal, kWhite},
      {"network, the local entry", kModeNetwork, 0, false, 2, 0, true, "Anvil", kGreen},
      {"network, the other entry", kModeNetwork, 1, false, 2, 0, true, "Brisk", kWhite},
      {"network, no entry: the record's name", kModeNetwork, 1, false, 1, 0, true, "Corvid", kWhite},
      {"network, no room", kModeNetwork, 0, false, -1, -1, true, "Dune", kWhite},
      {"network, a side above 1", kModeNetwork, 3, false, 2, 0, true, kIllegal, kWhite},
      {"network, hidden names are a replay's", kModeNetwork, 0, true, 2, -1, true, "Anvil", kWhite},
  };
  // The four names differ, so the text alone tells which source was read: NoName and Lumen are the
  // replay's players, Dune and Corvid the header's, Anvil and Brisk the room's members.
  for (const Case& c : cases) {
    replay->Reset();
    Name(replay->PlayerName(0), "NoName");
    Name(replay->PlayerName(1), "Lumen");
    Name(replay->HeaderName(0), "Dune");
    Name(replay->HeaderName(1), "Corvid");
    replay->hudHidden = c.hudHidden;
    GAME_GetNetworkSession()->Reinitialise();
    const char* names[2] = {"Anvil", "Brisk"};
    // Neither -1 nor 0 seats anyone. With 1 only side 0 has a fighter, so side 1 falls back to the
    // header's Corvid.
    for (int s = 0; s < c.sessionEntries; ++s) Seat(s, names[s]);
    // This decides green in a network match: with own member 0, Anvil is green and Brisk white,
    // and with -1 Anvil is white too.
    if (c.localEntry >= 0) GAME_GetNetworkSession()->room.self = int8_t(c.localEntry);
    GAME_GetGameWork().GameMode = c.mode;
    element->side = c.side;
    const Cockpit_PlayerName label = Cockpit_GetPlayerName(*element);
    EXPECT_EQ(label.shown, c.shown) << c.name;
    // A hidden label promises nothing about its name or colour, so neither is compared.
    if (!c.shown) continue;
    EXPECT_EQ(std::string(label.name), c.text) << c.name;
    EXPECT_EQ(label.colour, c.colour) << c.name;
  }
}

// A replay's 32-byte name is cut to 31 characters; a member's 20-byte name may fill its
// field without a terminator and is read no further than the field.
TEST_F(CockpitNames, ANameThatFillsItsFieldIsCutToTheLabel) {
  const std::string full(32, 'x');
  ReplayData* replay = GetReplayData();
  // All 32 bytes are filled and no terminator is left. The label keeps 31 characters and uses the
  // last place for its own terminator.
  std::memcpy(const_cast<char*>(replay->PlayerName(0)), full.data(), 32);
  // Six bytes are the five letters and their terminator. This gives the neighbouring name a text
  // of its own that must not turn up in side 0's label.
  std::memcpy(const_cast<char*>(replay->PlayerName(1)), "after", 6);
  GAME_GetGameWork().GameMode = kModeReplay;
  element->side = 0;
  EXPECT_EQ(std::string(Cockpit_GetPlayerName(*element).name), std::string(31, 'x'));
  GAME_GetGameWork().GameMode = kModeNetwork;
  // Seat sets the presence, flags and room state that the lookup needs; the empty name is then
  // overwritten up to the last byte of its field.
  Seat(0, "");
  GAME_CMemberRecord& member = GAME_GetNetworkSession()->room.members[0];
  std::memset(member.profile.name, 'y', sizeof member.profile.name);
  // These two fields would otherwise be zero and could end the name by chance. With 'z' in them,
  // reading beyond the 20 bytes would add letters to the label and fail the comparison.
  member.profile.joinByte = 'z';
  member.profile.preferredSide = 'z';
  EXPECT_EQ(std::string(Cockpit_GetPlayerName(*element).name), std::string(20, 'y'));
}

}  // namespace
