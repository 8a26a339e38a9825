// Bounds of the room and match records peers send one another: the room's rules, the
// member states, the character choice, the member entries and the match settings. A
// fighter lies in the roster, a colour in the palette, a flag byte holds only its bits, a
// stage or music word names an entry of its table, a match has at most five rounds to win
// and rounds of at most 99 seconds.
// Each check answers null when the record holds, else the reason, so a receiver refuses
// the message before anything of it is stored.
#pragma once
#include <cstdint>

#include "game/online/network_session.h"

// One fighter's pick as 0x19, 0x1A, 0x1F and the records carry it.
const char* GAME_CheckFighterPick(uint8_t character, uint8_t colour, uint8_t option, uint8_t optionFlags,
                                  uint8_t extra);
// A stage word and a music word as 0x1C, 0x1D and the match settings carry them.
const char* GAME_CheckStageWords(uint16_t stage, uint16_t music);
const char* GAME_CheckCharChoice(const GAME_CCharChoice& choice);
const char* GAME_CheckMatchSettings(const GAME_CMatchSettings& settings);
const char* GAME_CheckMemberEntries(const GAME_CMemberEntry (&entries)[GAME_CNetworkSession::kMembers]);
const char* GAME_CheckMemberStates(const GAME_CMemberState (&states)[GAME_CNetworkSession::kMembers]);
// The room's flag byte: only the bits a room block knows.
const char* GAME_CheckRoomFlagByte(uint8_t flagByte);
// The rules of the match a joined room fights: rounds to win and seconds a round (0 for
// a room made without rules).
const char* GAME_CheckRoomRules(const GAME_CRoomSettings& settings);
