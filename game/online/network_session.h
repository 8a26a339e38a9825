// Everything online play knows about the current room and match: the signed-in identity,
// the room block with its six member records, the match block (settings, character
// choices, member entries, team section) and the members' profile blocks. One per
// process through GAME_GetNetworkSession; main thread only. The host's copy is the
// authoritative one; members keep theirs in the same fields from the room snapshots.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/name_buffer.h"
#include "engine/core/net_packet_queue.h"
#include "engine/core/random.h"
#include "game/online/profile_transfer.h"
#include "game/online/room_settings.h"

class GAME_CGameWork;

#pragma pack(push, 1)
// The match settings, copied whole between machines.
struct GAME_CMatchSettings {
  static constexpr int kSeeds = 20;
  uint16_t fixed;  // 1 once the host fixed the settings
  uint16_t stage1;
  uint16_t stage2;
  uint8_t spare[2];
  uint32_t seeds[kSeeds];  // drawn by the host when it orders the battle wait
};
static_assert(sizeof(GAME_CMatchSettings) == 88);

// Each side's character choice.
struct GAME_CCharChoice {
  struct Side {
    uint8_t fixed;
    uint8_t character;
    uint8_t colour;
    uint8_t optionFlags;  // bit 0 global parameter 304 set, bit 1 the caller's flag
    uint8_t option;
    uint8_t extra;
    uint8_t sideAssign;  // 0 or 1 drawn, 2 after the special-character rules
  };
  Side side[2];
};
static_assert(sizeof(GAME_CCharChoice) == 14);

// A member's choices in the match, one entry per member index.
struct GAME_CMemberEntry {
  uint8_t fixed;
  uint8_t character;
  uint8_t colour;
  uint8_t optionFlags;
  uint8_t option;
  uint8_t extra;
  uint8_t side;
  uint8_t orderPosition;  // 1 to 5 in a team order; 255 none
  uint8_t stageChooser;
  uint8_t spare[2];
};
static_assert(sizeof(GAME_CMemberEntry) == 11);

// Team-battle bookkeeping. The first kSentBytes travel in the team snapshots.
struct GAME_CTeamSection {
  static constexpr int kMatches = 5;
  static constexpr int kNameBytes = 20;
  static constexpr uint32_t kSentBytes = 56;
  struct Match {
    uint16_t rating[2];
    uint8_t member[2];  // 255 not played
    uint8_t result[2];  // 255 not played
  };
  uint32_t values[2];
  uint8_t orderPosition[2];
  uint8_t decider;
  uint8_t deciderSettled;
  uint8_t deciderMember[2];
  uint8_t spare[2];
  Match matches[kMatches];
  char names[2][kMatches][kNameBytes];
  uint32_t result;  // 255 none
};
static_assert(offsetof(GAME_CTeamSection, names) == GAME_CTeamSection::kSentBytes);

// The part of a member record that identifies it (sent in the room snapshot).
struct GAME_CMemberProfile {
  static constexpr int kNameBytes = 20;
  uint64_t playerId;
  char name[kNameBytes];  // not terminated when it fills the field
  uint8_t joinByte;       // given with the join request; the host's own level
  uint8_t preferredSide;  // 0 none, 1 side 0, 2 side 1
  uint8_t cleared;
  uint8_t spare;
  uint8_t block[16];  // the member's platform id and profile handle; sent with its last byte 0
};
static_assert(sizeof(GAME_CMemberProfile) == 48);

// The member's phase and role (sent in the room snapshot).
struct GAME_CMemberState {
  enum Flag : uint16_t {
    kSide = 1u << 0,
    kHost = 1u << 1,
    kMember = 1u << 2,
    kPlayerSeat = 1u << 3,
    kFighter = 1u << 4,
    kSpectatorSeat = 1u << 5,
    kWatcher = 1u << 6,
    kVoiceOn = 1u << 7,
    kTrainingWait = 1u << 12,
  };
  uint16_t state;
  uint16_t flags;
  uint16_t wins;
  uint16_t nonWins;
  uint16_t linkWord;
  static constexpr int8_t kChatMessages = 49;  // the message list's lines a signal names
  uint8_t battleWord;
  int8_t signal;       // -1 none, else a line of the message list
  uint8_t teamChoice;  // 0, 1 watch, 2 team 1, 3 team 2
  uint8_t teamFlags;   // 1 team 1, 2 team 2, 4 watch
  uint8_t waitingMark;
  uint8_t spare;
};
static_assert(sizeof(GAME_CMemberState) == 16);

#pragma pack(pop)

// The 168-byte room summary the replay record and the join reply carry.
struct GAME_CRoomInfo {
  uint32_t words[2];
  VX_String32 name;
  uint8_t rest[128];

  // Takes the two words and the name; the rest is cleared.
  void Copy(const GAME_CRoomInfo& from);
  const char* RecordName() const { return name.c_str(); }
};
static_assert(sizeof(GAME_CRoomInfo) == 168);

struct GAME_CMemberRecord {
  static constexpr uint16_t kPresent = 2;
  static constexpr uint8_t kNoSeat = 255;
  static constexpr uint16_t kWinCap = 999;

  uint16_t index;
  uint16_t presence;  // 0 empty, kPresent
  uint8_t cleared[4];
  GAME_CMemberProfile profile;
  GAME_CMemberState st;
  uint16_t silence;  // frames since the member's last message
  uint8_t requestedState;
  uint8_t seat;  // join order; 0 and 1 are the fighter seats
  uint8_t directLink;
  uint8_t profileBits;  // bit s: holds the last match's fighter s's profile
  uint8_t matchCount;   // own record: matches of the team series counted
  uint8_t spare;
  VX_NetAddress address;
  uint8_t tail[8];

  bool IsPresent() const { return presence == kPresent; }
  bool Has(uint16_t flag) const { return (st.flags & flag) != 0; }
  bool IsFighter() const { return Has(GAME_CMemberState::kFighter); }
  int FighterSide() const { return st.flags & GAME_CMemberState::kSide; }
  // Books a fighter's result; both counters stop at the cap.
  void CountResult(bool won);
  // As at construction, keeping the index.
  void Clear();
};

// Member phases.
enum GAME_MemberPhase : uint16_t {
  kMemberIdle = 1,
  kMemberCharacterSelect = 2,
  kMemberStageSelect = 3,
  kMemberTeamOrder = 4,
  kMemberTeamSet = 5,
  kMemberTeamNext = 7,
  kMemberTeamInfo = 8,
  kMemberBattleWait = 9,
  kMemberWatchWait = 10,
  kMemberBattleStart = 11,
  kMemberInBattle = 12,
  kMemberLeavingBattle = 13,
  kMemberBackInRoom = 14,
  kMemberTeamMatchDone = 15,
};

// What a watcher learns of the running round when it joins a battle late.
struct GAME_CNetRoundStart {
  uint8_t roundId;
  uint8_t wins[2];
  uint8_t marksLeft[2];
  uint8_t marksAvailable[2];
  uint32_t value;  // the battle's round flags
};

struct GAME_CMatchBlock {
  GAME_CMatchSettings settings;
  GAME_CCharChoice choice;
  GAME_CNetRoundStart roundStart;
  GAME_CMemberEntry entries[6];
  GAME_CTeamSection team;
  // The fighters' network handicap: with rule word 2 each side starts a round at its
  // health rate (per mille). The team-battle step fills it with the carried-over health.
  static constexpr uint32_t kHealthRateRule = 2;
  uint32_t ruleWord;
  int32_t healthRate[2];

  void Reset();
};

struct GAME_CRoomBlock {
  enum State : uint32_t { kNone = 0, kEntering = 1, kInRoom = 2, kClosing = 3 };
  enum FlagBit : uint8_t {
    kSide0Option = 1u << 0,
    kSide1Option = 1u << 1,
    kSide0Ready = 1u << 2,
    kSide1Ready = 1u << 3,
    kLocked = 1u << 4,
    kDirectLink0 = 1u << 5,
    kDirectLink1 = 1u << 6,
  };
  static constexpr int8_t kNone8 = -1;

  uint32_t state;
  GAME_CRoomSettings settings;
  uint8_t memberCount;
  uint8_t playerSeats;
  uint8_t spectatorSeats;
  uint8_t flagByte;
  uint8_t teamMode;  // 0 normal, 1 and 2 team-battle variants
  uint8_t counter;   // the room menu's 0-3 setting (the winner's health recovery)
  uint8_t spare[2];
  GAME_CMemberRecord members[6];
  // Member indices, -1 for none (indices keep a copied block sound).
  int8_t self, host, fighter[2];
  uint8_t cleared[24];
  GAME_CProfilePair profiles[6];
  int8_t lastFighter[2];

  void Reset();
};

// A trace of the messages received and of the own member state's changes, kept while
// the nodes given at start-up last.
struct GAME_CNetLogEntry {
  uint32_t dispatch;
  uint16_t size;
  uint16_t type;
  VX_NetAddress from;
};

class GAME_CNetworkSession {
 public:
  static constexpr int kMembers = 6;
  static constexpr int kRecentOpponents = 5;
  static constexpr uint16_t kPlayerMatchRoom = 1u << 1;  // room flags bit
  enum SignIn : uint32_t { kSignedOut = 0, kSignInStarted = 1, kSignedIn = 2 };

  GAME_CNetworkSession();
  GAME_CNetworkSession(const GAME_CNetworkSession&) = delete;
  GAME_CNetworkSession& operator=(const GAME_CNetworkSession&) = delete;

  // Back to the state of construction (a new network mode, and tests).
  void Reinitialise();
  // Seeds the generator that draws sides and seeds, so tests can repeat a draw.
  void SeedGenerator(uint32_t seed) { random_.Seed(seed); }
  uint32_t DrawRandom() { return random_.Next32(); }

  // Profiles.
  GAME_CProfilePair* GetStatusBlock() { return &ownProfile_; }
  // The own profile's fetch result (0 read or received, 100 failed, -100 otherwise) after
  // one more fetch step.
  int OwnProfileState();
  GAME_CPlayerProfile* OwnProfileBlock() { return &ownProfile_.block; }
  GAME_CProfilePair* MemberProfile(int n) { return InRange(n) ? &room.profiles[n] : nullptr; }
  GAME_CProfilePair* SelfProfile() { return ProfileOf(room.self); }
  GAME_CProfilePair* FighterProfile(int side) { return ProfileOf(SideOk(side) ? room.fighter[side] : -1); }
  GAME_CProfilePair* LastFighterProfile(int side) { return ProfileOf(SideOk(side) ? room.lastFighter[side] : -1); }

  // Records.
  const GAME_CMemberRecord* Self() const { return Record(room.self); }
  GAME_CMemberRecord* Self() { return Record(room.self); }
  const GAME_CMemberRecord* Host() const { return Record(room.host); }
  const GAME_CMemberRecord* Fighter(int side) const { return Record(SideOk(side) ? room.fighter[side] : -1); }
  const GAME_CMemberRecord* LastFighter(int side) const { return Record(SideOk(side) ? room.lastFighter[side] : -1); }
  // With self a fighter of side s, the fighter of the other side.
  const GAME_CMemberRecord* OppositeFighter() const;

  // Room queries.
  int IsWatcher() const { return Self() && Self()->Has(GAME_CMemberState::kWatcher) ? 1 : 0; }
  int IsInRoom() const { return room.state != GAME_CRoomBlock::kNone ? 1 : 0; }
  int IsLeaving() const { return room.state == GAME_CRoomBlock::kClosing ? 1 : 0; }
  int IsPlayerMatchRoom() const { return room.settings.roomFlags & kPlayerMatchRoom ? 1 : 0; }
  int IsTeamRoom() const { return IsPlayerMatchRoom() && room.teamMode != 0 ? 1 : 0; }
  int IsTeamModeTwo() const { return room.teamMode == 2 ? 1 : 0; }
  // -1 without self, 1 team 1, 2 team 2, else 3.
  int OwnTeam() const;
  int IsOwnStageChooser() const;
  int IsMatchLocked() const;
  // Non-empty names in the order list of team choice 2 or 3; 0 for any other choice.
  int NamesOnTeam(int teamChoice) const;
  int FirstTeam1Member() const;
  // Over the present members that made a team choice.
  int AllTeamMembersNextReady() const;    // all in state 7
  int AllTeamMembersInfoOrWait() const;   // all in state 8 or 9
  int AllTeamMembersBattleWait() const;   // all in state 9
  // 1 while the server's room notices are off; else, for a fighter, whether the other
  // fighter is there, for anyone else whether both are.
  int FightersPresent() const;
  // A room record holding the own player id and name.
  GAME_CRoomInfo OwnRoomInfo() const;
  // The battle's side pads: a fighter's local pad plays its side, the other pad the other.
  // The local pad's side becomes the current side, so the match's own questions (the
  // result's) answer the local pad.
  void AssignBattlePads(GAME_CGameWork& work) const;

  // Choices and settings.
  int ChoiceCharacter(int side) const { return SideOk(side) ? match.choice.side[side].character : 0; }
  int ChoiceOption(int side) const { return SideOk(side) ? match.choice.side[side].option : 0; }
  int ChoiceOptionFlags(int side) const { return SideOk(side) ? match.choice.side[side].optionFlags : 0; }
  int ChoiceFixed(int side) const { return SideOk(side) ? match.choice.side[side].fixed : 0; }
  int StageWord1() const { return match.settings.stage1; }
  int StageWord2() const { return match.settings.stage2; }
  int IsSettingsFixed() const { return match.settings.fixed != 0 ? 1 : 0; }

  // Seat bookkeeping (host).
  void RenumberSeats();
  // tieSide: the side of position 0 when the preferences do not decide (-1: drawn).
  void FillFighterSeatsFromPositions(int tieSide = -1);
  // Members at `position` (1, or 0 in the second variant) take free fighter seats.
  void FillFighterSeatsFromFreeMembers(int position);
  // A new member on seat 0 or 1 takes the first free fighter seat; with both seats taken
  // the sides follow the preferences.
  void SeatNewFighter(int index);
  // Clears the fighter bits and the fighter seat of member n.
  void UnseatFighter(int index);
  // The direct-link bits: both set when the host fights, else both clear.
  void LinkFightersDirectly();

  // Phases. On the host: every other present member (watchers and waiting members aside)
  // must be in state n; on a member: the host must have ordered n. 1 when the own state
  // became n.
  int SetOwnState(uint16_t n);
  int EnterBattleWait();
  int EnterState9();
  int EnterState4();
  int EnterState5();

  // Gives the two logs their nodes (start-up) and records into them while nodes last.
  void AllocateLogNodes(uint32_t received, uint32_t states);
  void LogReceived(const GAME_CNetLogEntry& entry) {
    if (receiveLog.size() < receiveLog.capacity()) receiveLog.push_back(entry);
  }
  void LogState(uint16_t state) {
    if (stateLog.size() < stateLog.capacity()) stateLog.push_back(state);
  }
  bool HasStateLogNode() const { return stateLog.size() < stateLog.capacity(); }

  // Room and match resets.
  void ResetRoom() { room.Reset(); }
  void ResetMatch() { match.Reset(); }

  // The player's side option (0 none, 1 side 0, 2 side 1): the save's network side, read
  // by the steps that create or join a room or start a waiting battle.
  uint8_t sideOption = 0;
  void ReadSideOption();

  // Sign-in results.
  uint32_t signInState = kSignedOut;
  uint64_t playerId = 0;
  char name[GAME_CMemberProfile::kNameBytes] = {};
  uint16_t signInWords[2] = {};
  // The names of the last five ranked opponents, written round-robin from recentNext.
  char recentOpponents[kRecentOpponents][32] = {};
  uint32_t recentNext = 0;
  // The round trip to the host in milliseconds as last measured; negative while unknown.
  int32_t roundTrip = -1;

  GAME_CMatchBlock match;
  GAME_CRoomBlock room;
  // A second pair of blocks, kept with the session and otherwise unused.
  GAME_CMatchBlock spareMatch;
  GAME_CRoomBlock spareRoom;
  std::vector<GAME_CNetLogEntry> receiveLog;
  std::vector<uint16_t> stateLog;

 private:
  static bool InRange(int n) { return n >= 0 && n < kMembers; }
  static bool SideOk(int side) { return side == 0 || side == 1; }
  const GAME_CMemberRecord* Record(int n) const { return InRange(n) && room.members[n].IsPresent() ? &room.members[n] : nullptr; }
  GAME_CMemberRecord* Record(int n) { return InRange(n) && room.members[n].IsPresent() ? &room.members[n] : nullptr; }
  GAME_CProfilePair* ProfileOf(int n) { return Record(n) ? &room.profiles[n] : nullptr; }
  void SeatFighter(int index, int side);
  void AssignSides(int first, int second, int tieSide = -1);

  GAME_CProfilePair ownProfile_;
  VX_MTRandom random_;
};

GAME_CNetworkSession* GAME_GetNetworkSession();
// 1 when this machine hosts the room (0 outside a room).
int GAME_IsNetBattleActive();
// -1 outside a room, 3 when not fighting, 1 or 2 for fighter side 0 or 1.
int GAME_GetLocalBattleSide();
// The team order position of member entry n, -1 for an index outside the six.
int GAME_GetTeamMemberByte(int n);
