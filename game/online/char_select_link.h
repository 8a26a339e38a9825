// What the character select of a network match reads of the room and sends to it: the
// room's rules, the local member's side and team, the peer's choices as the room holds
// them, the room steps both peers must reach together, and the team-battle senders.
// Main thread only; every query answers as "no room" outside one.
#pragma once
#include <cstdint>

// Room rule bits (the room flags word): the fighters were fixed by the quick selection,
// a team battle, alternate versions allowed.
constexpr uint16_t GAME_kRuleFixedFighters = 1u << 0;
constexpr uint16_t GAME_kRuleTeamBattle = 1u << 1;
constexpr uint16_t GAME_kRuleAlternates = 1u << 5;
// Stage and music words: bit 0x100 a random pick, bit 0x200 the automatic one.
constexpr uint16_t GAME_kStageRandomBit = 0x100, GAME_kStageAutoBit = 0x200;
constexpr uint8_t GAME_kOrderOpen = 255;

int GAME_RoomHasRule(uint16_t rule);
// Where the network mode stands for a screen that may return to it: 0 while no network
// mode runs, 3 in a room, 1 in the network menus.
int GAME_GetNetworkModeWord();
// 1 when the platform lets ratings and quick messages be shown and the message list open.
int GAME_IsPlatformOverlayAllowed();
// The team-battle rule with a team mode set.
int GAME_IsTeamBattleSession();
// -1 without a room; 1 team A, 2 team B, 3 neither.
int GAME_GetTeamRole();
// 1 in a team room when this machine hosts it.
int GAME_IsRoomHostMember();
// Present members in the local member's team.
int GAME_CountTeamMembers();
// The local member's team byte (2 team A, 3 team B, else 1) and order byte (255 open).
uint8_t GAME_GetOwnTeamByte();
uint8_t GAME_GetOwnOrderByte();

// The room's record of side 0 or 1's choice, as the peer sent it; 0 for another side.
int GAME_IsRemoteConfirmed(int side);
int GAME_GetRemoteFighter(int side);
int GAME_GetRemoteAlternate(int side);
int GAME_GetRemoteEasyFlag(int side);
// The peer's stage and music words and whether it confirmed them.
int GAME_GetRemoteStage();
int GAME_GetRemoteMusic();
int GAME_IsRemoteStageConfirmed();

// 1 once the local member stands at `step`, taking it when every other member reached it.
int GAME_SyncRoomStep(uint16_t step);
int GAME_IsRoomAtStageStep();         // 3 or 9
int GAME_IsRoomAtStartStep();         // 9
int GAME_IsRoomAtTeamOrderStep();     // 4
int GAME_IsRoomAtTeamOrderEndStep();  // 5

// The name of the member fighting on side 0 or 1 (empty when none); 1 when it is the local
// member. The local member's own name; its rating on a fighter (its best without one).
int GAME_GetSideMemberName(int side, char (&name)[21]);
void GAME_GetLocalMemberName(char (&name)[21]);
int32_t GAME_GetLocalRating(int fighter);

// What the team windows show of room member 0..5: its team byte (2 team A, 3 team B, 1
// neither), name, chosen fighter (-1 before it chose), order byte (255 open) and quick
// message (-1 none). 0 when the member is not present.
struct GAME_CRoomMemberView {
  uint8_t team;
  char name[21];
  int32_t fighter;
  uint8_t order;
  int32_t message;
};
int GAME_GetRoomMemberView(int index, GAME_CRoomMemberView& out);

// Team battle: the local member's fighter (0x1F, the arguments of GAME_SendSelection) and
// its order pick (0x21); the order sends nothing and answers 0 once the order byte is set.
int GAME_SendTeamSelection(uint8_t slot, uint8_t fighter, uint8_t colour, uint8_t alternate, uint32_t fighterFlag,
                           uint8_t saveByte, uint8_t easy);
int GAME_SendTeamOrder(uint8_t team, uint8_t order);
