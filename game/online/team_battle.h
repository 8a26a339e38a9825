// Team battles in a player-match room: the two teams and their order lists, the match
// list with its results and points, the decider and the forfeits, who fights next, and
// the messages that drive it. The host keeps the authoritative team section and member
// entries; members apply the same rules to their copies after every snapshot. Main
// thread only; the handlers are installed into the sequencer by GAME_InstallTeamHandlers.
#pragma once
#include <cstdint>

class GAME_CGameWork;
class GAME_CNetSequence;

// Team choices of a member record, and a match list entry's results.
constexpr uint8_t kTeamNone = 0, kTeamWatch = 1, kTeam1 = 2, kTeam2 = 3;
constexpr uint8_t kTeamLost = 0, kTeamWon = 1, kTeamDraw = 2, kTeamUnplayed = 255;
constexpr uint8_t GAME_kNoTeamMember = 255;

// Who fights for team choice 2 or 3 next; GAME_kNoTeamMember when nobody does.
uint8_t GAME_TeamBattle_FindMember(int team);
// The match list entry played now: 2 in a decider, else the first unplayed, 5 when all are.
int GAME_TeamBattle_CurrentMatch();
// Team choice 2 or 3 against the other: 0 behind, 1 ahead, 2 level (winner stays: the
// last match's result byte).
int GAME_TeamBattle_GetResult(int team);
// Scores the matches that cannot be played (a fighter gone) and answers 1 when a next
// match exists.
int GAME_TeamBattle_AdvanceMatch();
// 1 when every present member with a team choice is in state 8 or 9; once no match is
// left, one already back in the room (state 14 or 1) counts too.
int GAME_TeamBattle_AllMembersReady();
// Non-empty names in the order list of team choice 2 or 3.
int GAME_TeamBattle_CountMembers(int team);

// Present members with team choice 2 or 3 (0 for any other choice).
int GAME_TeamBattle_MembersOf(int team);
int GAME_TeamBattle_OwnTeamMembers();
// Joining the team of choice 2 or 3 is refused: three members in team mode 1.
int GAME_TeamBattle_IsTeamFull(int team);
// The host may start a team match with these teams.
int GAME_TeamBattle_CanStart();
// Host in state 2: every present team member fixed its fighter, no stage chooser yet.
int GAME_TeamBattle_CharacterSelectComplete();
// Host in state 4: every present team member holds a position, the order lists are empty.
int GAME_TeamBattle_OrderComplete();
// 1 when the match is locked, or every member of a room of two or more chose a team.
int GAME_TeamBattle_TeamChoiceComplete();
// 0 while a team lost its last present member during selection, else 1.
int GAME_TeamBattle_TeamsPopulated();
// Member n joined to watch while a team battle runs.
int GAME_TeamBattle_IsWaiting(int n);
// The battle's side pads by the own team: team 1 plays side 0, team 2 side 1.
void GAME_TeamBattle_AssignPads(GAME_CGameWork& work);

// Host operations.
// Starts a team match: locks the room and orders character selection. 0 when refused.
int GAME_TeamBattle_Start();
// Fixes random positions, checks each team's positions and writes the order lists.
void GAME_TeamBattle_OrderTeams();
// Everyone's team choice cleared, then the team application and the seats.
void GAME_TeamBattle_ResetTeams();
// Marks the stage chooser (the first member of team 1) and orders stage selection.
void GAME_TeamBattle_OrderStage();
// Records a pending result, applies the decider rule and orders the next match.
void GAME_TeamBattle_SendNextMatch();

// The fighters and the order lists by the own phase; run after every snapshot on a
// member and before every room-state broadcast on the host.
void GAME_TeamBattle_Apply();
// Writes both teams' order lists from the member entries' positions.
void GAME_TeamBattle_BuildNameLists();

// Requests of this machine to its host.
int GAME_SendTeamChoice(uint8_t choice, int cancel);
int GAME_SendTeamNextReady();
// After a team match's result screen: the two values and the result word (255 none).
int GAME_SendTeamResult(uint32_t value0, uint32_t value1, uint8_t result);
// The team match is over (the TeamBtl step): on to the information screen.
int GAME_SendTeamMatchDone();

void GAME_InstallTeamHandlers(GAME_CNetSequence* sequence);
