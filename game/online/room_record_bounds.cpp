/*
 * Range checks on records that arrive from peers, built from two shared pieces:
 * GAME_CheckFighterPick for a fighter and GAME_CheckStageWords for a stage and music pair. The
 * checks of whole records test their own marks first, then pass the rest to those pieces and hand
 * back the first reason found. Nothing is changed or stored here, so the checks can run in any
 * order.
 */
#include "game/online/room_record_bounds.h"

#include "Scene/Battle/battle_content.h"
#include "game/framework/music_table.h"
#include "game/online/replay_data.h"

namespace {

// The random and automatic bits a stage or music word may carry beside its entry.
constexpr uint16_t kEntryMask = 0xFCFF;
// The kLast and kMost style limits are inclusive and compared with >, unlike the table counts,
// which are compared with >=. kNoOrderPosition is a marker outside the normal range and needs its
// own test.
constexpr uint8_t kOptionFlagBits = 0x3, kLastSideAssign = 2, kNoOrderPosition = 255;
constexpr uint8_t kLastTeamChoice = 3, kMostRoundsToWin = 5, kLongestRound = 99;

}  // namespace

const char* GAME_CheckFighterPick(uint8_t character, uint8_t colour, uint8_t, uint8_t optionFlags,
                                  uint8_t extra) {
  // The character is an index from zero, so the count itself is already out of range.
  if (character >= battle_content::kFighterCount) return "a fighter not in the roster";
  if (colour >= ReplayData::kColours) return "a colour not in the palette";
  // The option byte is read as zero or not; the voice byte and the flags carry their bits.
  if (extra > 1 || (optionFlags & ~kOptionFlagBits)) return "a fighter's option of unknown bits";
  return nullptr;
}

const char* GAME_CheckStageWords(uint16_t stage, uint16_t music) {
  // The mask drops bits 8 and 9 before the comparison: 0x0105 is checked as entry 5. Without it,
  // any word carrying one of those bits would be compared as 256 or more.
  if ((stage & kEntryMask) >= battle_content::kStageCount) return "a stage not in the stage table";
  if ((music & kEntryMask) >= kMusicTrackCount) return "music not in the music table";
  return nullptr;
}

const char* GAME_CheckCharChoice(const GAME_CCharChoice& choice) {
  for (const GAME_CCharChoice::Side& s : choice.side) {
    if (s.fixed > 1 || s.sideAssign > kLastSideAssign) return "a character choice of unknown marks";
    // The pick's reason is passed up as it is, and the first bad side ends the check.
    if (const char* bad = GAME_CheckFighterPick(s.character, s.colour, s.option, s.optionFlags, s.extra)) return bad;
  }
  return nullptr;
}

const char* GAME_CheckMatchSettings(const GAME_CMatchSettings& settings) {
  if (settings.fixed > 1) return "match settings of an unknown mark";
  // stage2 takes the music place here, so it is held to the music table's count and not to the
  // stage table's.
  return GAME_CheckStageWords(settings.stage1, settings.stage2);
}

const char* GAME_CheckMemberEntries(const GAME_CMemberEntry (&entries)[GAME_CNetworkSession::kMembers]) {
  // All slots are checked, whether or not a member sits in them, so an unused entry must hold
  // values in range too.
  for (const GAME_CMemberEntry& e : entries) {
    // Positions from 0 up to and including kMatches pass, and so does 255, which means no
    // position.
    if (e.orderPosition > GAME_CTeamSection::kMatches && e.orderPosition != kNoOrderPosition)
      return "order position out of range";
    if (e.fixed > 1 || e.side > kLastSideAssign || e.stageChooser > 1) return "a member entry of unknown marks";
    if (const char* bad = GAME_CheckFighterPick(e.character, e.colour, e.option, e.optionFlags, e.extra)) return bad;
  }
  return nullptr;
}

const char* GAME_CheckMemberStates(const GAME_CMemberState (&states)[GAME_CNetworkSession::kMembers]) {
  for (const GAME_CMemberState& st : states) {
    if (st.state > kMemberTeamMatchDone) return "member state out of range";
    if (st.teamChoice > kLastTeamChoice) return "team choice out of range";
    // -1 stands for no message and is valid; the messages themselves run from 0 to kChatMessages -
    // 1.
    if (st.signal < -1 || st.signal >= GAME_CMemberState::kChatMessages) return "signal of no chat message";
  }
  return nullptr;
}

// A new bit in the room block's flag byte has to be added to kKnown as well, or every flag byte
// that carries it is refused.
const char* GAME_CheckRoomFlagByte(uint8_t flagByte) {
  constexpr uint8_t kKnown = GAME_CRoomBlock::kSide0Option | GAME_CRoomBlock::kSide1Option | GAME_CRoomBlock::kSide0Ready |
                             GAME_CRoomBlock::kSide1Ready | GAME_CRoomBlock::kLocked | GAME_CRoomBlock::kDirectLink0 |
                             GAME_CRoomBlock::kDirectLink1;
  return flagByte & ~kKnown ? "unknown room flag bits" : nullptr;
}

const char* GAME_CheckRoomRules(const GAME_CRoomSettings& settings) {
  // Only the upper ends are tested, so 0 passes for both rules.
  if (settings.rounds > kMostRoundsToWin) return "rounds to win out of range";
  if (settings.roundTime > kLongestRound) return "round time out of range";
  return nullptr;
}
