/*
 * Writes a match into one flat byte image and plays it back from there. The settings come from the
 * network session or, for a recorded local battle, from the game work; StartBattle then seeds the
 * generators for round 0. StartRound moves the cursor (roundIndex, frameInRound), and within a
 * frame RecordInput must precede FeedInput or PassRecordedWord, with AdvanceFrame last, because it
 * clears the frameWords they read. Seal completes the header and the checksums, so changing the
 * image afterwards breaks the sum that Verify tests.
 */
#include "game/online/replay_data.h"

#include <algorithm>
#include <cstring>

#include "Scene/Battle/battle_content.h"
#include "engine/core/byte_view.h"
#include "engine/core/random.h"
#include "engine/core/save_util.h"
#include "engine/core/timer.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/music_table.h"
#include "game/framework/match_setup.h"
#include "game/framework/roster.h"
#include "game/framework/save_checksum.h"
#include "game/framework/shared_services.h"
#include "game/framework/system_manager.h"
#include "game/modes/training_mode_info.h"
#include "game/online/net_sequence.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"

namespace {

constexpr int kForcedRecordParam = 289;
constexpr uint32_t kMarkAvailable = 1;
constexpr uint32_t kMarkUsed = 2;

ReplayBattleLink* g_battle = nullptr;
int32_t g_lastRoundNumber = 1;  // of the battle whose link was taken away last

// Clears bits 8 and 9 of a stage word. kPairMusicBit is one of them, so it has to be tested on the
// word before masking.
constexpr uint16_t kStageWordMask = 0xFCFF;
constexpr uint16_t kPairMusicBit = 0x200;
constexpr uint8_t kOptionFlagKept = 0x2;
constexpr uint32_t kResultDraw = 2;
constexpr int32_t kTopComputerLevel = 100;
// Player-record states a replay gives its sides.
constexpr uint32_t kComputerPlays = 0;
constexpr uint32_t kPersonPlays = 1;

uint32_t GameMode() { return GAME_GetGameWork().GameMode; }

GAME_KeyControler* BattleKeys(int pad) { return VX_GetSystemManager()->GetBattleKeyControler(pad); }

// The round state the sequencer keeps for late spectators: per player the rounds won, the
// burst marks not used and the marks available, with the battle's flag word.
void HandOverRoundState(ReplayBattleLink* battle) {
  uint8_t wins[2] = {}, left[2] = {}, available[2] = {};
  uint32_t flags = 0;
  if (battle) {
    const uint32_t* marks = battle->BurstMarks();
    for (int p = 0; p < 2; ++p) {
      uint32_t used = 0, ready = 0;
      for (int i = 0; i < 4; ++i) {
        used += marks[4 * p + i] == kMarkUsed;
        ready += marks[4 * p + i] == kMarkAvailable;
      }
      wins[p] = static_cast<uint8_t>(battle->RoundsWon(p));
      // Left and available can differ: a mark that is neither 1 nor 2 counts as left but not as
      // available. With 3 marks holding 2, 1 and 0, one is used, two are left and one is
      // available.
      left[p] = static_cast<uint8_t>(battle->BurstMarkCount(p) - used);
      available[p] = static_cast<uint8_t>(ready);
    }
    flags = battle->FlagWord();
  }
  GAME_GetNetSequence()->SetRoundState(2, wins, left, available, flags);
}

}  // namespace

void SetReplayBattleLink(ReplayBattleLink* link) {
  // The number must be read while the link still exists, since Seal may run after the battle has
  // gone. Clearing an already empty link keeps the number saved before.
  if (g_battle && !link) g_lastRoundNumber = g_battle->RoundNumber();
  g_battle = link;
}

ReplayBattleLink* GetReplayBattleLink() { return g_battle; }

void ReplayData::Reset() {
  std::memset(image, 0, sizeof image);
  VX_DateTime now;
  GAME_GetNow(&now);
  GAME_CReplayHeader::Init(listHeader, now);
  frameInRound = roundIndex = 0;
  frameWords[0] = frameWords[1] = FrameWord();
  ResetPlaybackControls();
}

void ReplayData::ResetPlaybackControls() { playbackState = overlayHidden = hudHidden = seekRequest = seekTarget = 0; }

// Offset 0 can mean "no block" because the first block starts at 760. Round 2 starts at 760 + 2 *
// 36112 = 72984.
uint32_t ReplayData::BlockOffset(int32_t round) {
  if (round < 0 || round >= static_cast<int32_t>(kRounds)) return 0;
  return kRoundBlocksOffset + static_cast<uint32_t>(round) * kRoundBlockSize;
}

uint32_t ReplayData::Get32(uint32_t offset) const { return VX_ByteView(image, kFileSize).U32(offset); }

// Stores the low byte first whatever the machine's own order. The offset is not checked here or in
// Put16, so a caller must first rule out the 0 that BlockOffset and WordOffset return for a place
// that does not exist.
void ReplayData::Put32(uint32_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void ReplayData::Put16(uint32_t offset, uint16_t value) {
  image[offset] = static_cast<uint8_t>(value);
  image[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// A block holds all of side 0's words, then all of side 1's, two bytes each. Round 0, side 1,
// frame 10 lies at 760 + 12 + 18000 + 20 = 18792.
uint32_t ReplayData::WordOffset(int32_t round, int side, uint32_t frame) const {
  const uint32_t block = BlockOffset(round);
  if (!block || side < 0 || side > 1 || frame >= kRoundFrames) return 0;
  return block + kInputsOffset + static_cast<uint32_t>(side) * kSideInputsSize + frame * 2;
}

int32_t ReplayData::GetRoundsToWin() const { return static_cast<int32_t>(Get32(kRoundsToWinOffset)); }
int32_t ReplayData::GetRoundTime() const { return static_cast<int32_t>(Get32(kRoundTimeOffset)); }

uint32_t ReplayData::GetSeedA(int32_t round) const {
  const uint32_t block = BlockOffset(round);
  return block ? Get32(block + kSeedAOffset) : 0;
}

uint32_t ReplayData::GetSeedB(int32_t round) const {
  const uint32_t block = BlockOffset(round);
  return block ? Get32(block + kSeedBOffset) : 0;
}

void ReplayData::SetSeeds(int32_t round, uint32_t seedA, uint32_t seedB) {
  if (const uint32_t block = BlockOffset(round)) {
    Put32(block + kSeedAOffset, seedA);
    Put32(block + kSeedBOffset, seedB);
  }
}

uint32_t ReplayData::GetFrameCount(int32_t round) const {
  const uint32_t block = BlockOffset(round);
  return block ? Get32(block + kFrameCountOffset) : 0;
}

uint32_t ReplayData::GetRoundResult(int32_t round) const {
  const uint32_t block = BlockOffset(round);
  return block ? Get32(block + kResultOffset) : 0;
}

void ReplayData::SetRoundResult(int32_t round, uint32_t result) {
  if (const uint32_t block = BlockOffset(round)) Put32(block + kResultOffset, result);
}

uint16_t ReplayData::GetInput(int32_t round, int side, uint32_t frame) const {
  const uint32_t at = WordOffset(round, side, frame);
  return at ? VX_ByteView(image, kFileSize).U16(at) : 0;
}

void ReplayData::SetBattleStarted() {
  if (IsReplayRecording()) Put32(kBattleStartedOffset, 1);
}

void ReplayData::CaptureSettings() {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  const GAME_CMatchBlock& match = session->match;
  const bool network = GameMode() == kModeNetwork;
  Put32(kBattleStartedOffset, 0);
  Put32(kHeaderOffset + GAME_CReplayHeader::kEnvironmentIndex, uint32_t(GAME_GetGameEnv()->GetSettingsIndex()));
  // In a player match room with team mode two, the record says one round to win, whatever the
  // room's settings hold.
  const bool oneRound = network && session->IsPlayerMatchRoom() && session->IsTeamModeTwo();
  Put32(kRoundsToWinOffset, oneRound ? 1u : session->room.settings.rounds);
  Put32(kRoundTimeOffset, session->room.settings.roundTime);
  const GAME_CCharChoice::Side* choice = match.choice.side;
  // The music normally comes from the second stage word. In a team room with the pair bit set, the
  // two fighters choose it together instead.
  uint32_t music = match.settings.stage2 & kStageWordMask;
  if (network && session->IsTeamRoom() && (match.settings.stage2 & kPairMusicBit))
    music = uint32_t(GAME_GetPairMusicId(choice[0].character, choice[1].character));
  Put32(kStageOffset, match.settings.stage1 & kStageWordMask);
  Put32(kMusicOffset, music);
  for (uint32_t side = 0; side < 2; ++side) {
    const uint32_t at = kSidesOffset + side * kSideSize;
    const GAME_CCharChoice::Side& c = choice[side];
    // Zeroing the whole side also leaves its computer word 0, which GetComputerLevel reads as a
    // person.
    std::memset(image + at, 0, kSideSize);
    image[at + kSideOptionFlags] = c.optionFlags;
    Put32(at + kSideExtra, c.extra);
    Put32(at + kSideFighter, c.character);
    Put32(at + kSideOption, c.option ? 1 : 0);
    Put32(at + kSideAssign, c.sideAssign);
    Put32(at + kSideColour, c.colour);
  }
  // The match's seed table is split in half: round r takes entry r as seed A and entry r of the
  // second half as seed B.
  constexpr uint32_t kSeedTable = GAME_CMatchSettings::kSeeds / 2;
  for (uint32_t r = 0; r < kRounds; ++r) {
    SetSeeds(int32_t(r), match.settings.seeds[r], match.settings.seeds[kSeedTable + r]);
    // AdvanceFrame counts up from the stored value, so a count left from an earlier match would be
    // added to.
    Put32(BlockOffset(int32_t(r)) + kFrameCountOffset, 0);
  }
  uint8_t* header = Header();
  for (int side = 0; side < 2; ++side) {
    char* name = reinterpret_cast<char*>(header + GAME_CReplayHeader::kNames + kNameBytes * uint32_t(side));
    std::memset(name, 0, kNameBytes);
    uint64_t id = 0;
    const GAME_CProfilePair* pair = session->FighterProfile(side);
    // The profile's name and id are used only when its transfer state is 0. Otherwise the side is
    // named after its fighter, if that is in the roster, and its id stays 0.
    if (pair && GAME_GetProfileTransferState(*pair) == 0) {
      std::memcpy(name, pair->transfer.key.name, sizeof pair->transfer.key.name);
      id = pair->transfer.key.playerId;
    } else if (const uint32_t fighter = choice[side].character; fighter < kRosterSize) {
      std::memcpy(name, GAME_FighterNameTable[fighter], std::strlen(GAME_FighterNameTable[fighter]));
    }
    std::memcpy(header + GAME_CReplayHeader::kUserIds + 8 * uint32_t(side), &id, 8);
  }
}

void ReplayData::ApplySettings() {
  GAME_CGameWork& work = GAME_GetGameWork();
  const uint32_t mode = GameMode();
  if (mode == kModeNetwork || mode == kModeReplay) {
    int32_t colours[2] = {};
    for (uint32_t side = 0; side < 2; ++side) {
      const uint32_t at = kSidesOffset + side * kSideSize;
      GAME_CBattleSlot& slot = work.BattleSlot[side];
      int32_t colour = int32_t(Get32(at + kSideColour));
      // Out of the palette: side 1 keeps apart from side 0 when that one took colour 0.
      if (colour < 0 || colour >= int32_t(kColours)) colour = side == 1 && colours[0] == 0 ? 1 : 0;
      // Side 1's fallback looks at side 0's final colour, so side 0 must be handled first.
      // Recorded colours 30 and 40 become 0 and 1, which keeps two identical fighters apart.
      colours[side] = colour;
      slot.Fighter = int32_t(Get32(at + kSideFighter));
      slot.IntroVariant = int32_t(Get32(at + kSideAssign));
      slot.Colour = colour;
      slot.Committed = 1;
      slot.BossFlag = Get32(at + kSideOption);
      slot.VoiceEnglish = Get32(at + kSideExtra);
      // Word 5 of the player record, whose bit 1 the character choice's option flags carry.
      work.PlayerRecord[side].OpponentColour = image[at + kSideOptionFlags] & kOptionFlagKept;
      if (mode == kModeReplay) work.PlayerRecord[side].State = GetComputerLevel(int(side)) < 0 ? kPersonPlays : kComputerPlays;
    }
    work.StageId = int32_t(Get32(kStageOffset));
    work.MusicId = int32_t(Get32(kMusicOffset));
  }
  GAME_GetNetworkSession()->AssignBattlePads(work);
}

int32_t ReplayData::GetComputerLevel(int side) const {
  // The stored word is the level plus 1: 1 gives level 0 and 101 gives level 100. Both 0 and
  // values above 101 read as a person, and the mask on side keeps the offset within the two sides.
  const uint32_t level = Get32(kSidesOffset + uint32_t(side & 1) * kSideSize + kSideComputer);
  return level == 0 || level > kTopComputerLevel + 1 ? -1 : int32_t(level) - 1;
}

void ReplayData::Finalize() {
  const int winner = GAME_GetNetworkModeWork()->LastWinner();
  Seal(winner < 0 ? kResultDraw : uint32_t(winner));
}

void ReplayData::FinalizeLocal(int32_t winner) { Seal(winner == 0 || winner == 1 ? uint32_t(winner) : kResultDraw); }

// Closes the record. The fighters in the header are copied from the side settings, so
// CaptureSettings or SetLocalSides must have filled those before.
void ReplayData::Seal(uint32_t result) {
  const int32_t roundNumber = g_battle ? g_battle->RoundNumber() : g_lastRoundNumber;
  // Rounds past the tenth have no block: the record ends with the tenth.
  Put32(kLastRoundOffset, uint32_t(std::clamp(roundNumber - 1, 0, int32_t(kRounds) - 1)));
  VX_DateTime now;
  GAME_GetNow(&now);
  uint8_t* header = Header();
  std::memcpy(header + GAME_CReplayHeader::kRecordTime, &now, sizeof now);
  for (uint32_t side = 0; side < 2; ++side)
    Put32(kHeaderOffset + GAME_CReplayHeader::kFighters + 4 * side, Get32(kSidesOffset + side * kSideSize + kSideFighter));
  Put32(kHeaderOffset + GAME_CReplayHeader::kResult, result);
  const GAME_CRoomInfo identity = GAME_GetNetworkSession()->OwnRoomInfo();
  std::memset(header + GAME_CReplayHeader::kIdentity, 0, sizeof identity);
  std::memcpy(header + GAME_CReplayHeader::kIdentity, identity.words, sizeof identity.words);
  std::memcpy(header + GAME_CReplayHeader::kIdentity + sizeof identity.words, identity.name.text, kNameBytes);
  Put32(kHeaderOffset + GAME_CReplayHeader::kWord392, 0);
  Put32(kHeaderOffset + GAME_CReplayHeader::kVersion, GAME_CReplayHeader::kCurrentVersion);
  std::memset(header + GAME_CReplayHeader::kSpare, 0, GAME_CReplayHeader::kSpareSize);
  std::memcpy(header + GAME_CReplayHeader::kSaveTime, &now, sizeof now);
  Put32(kHeaderOffset + GAME_CReplayHeader::kValidWord, 1);
  // The time, not a generator-0 draw: the generators belong to the battle.
  SaveDataChecksum(header, kHeaderSize, now.time);
  // The header lies inside the image, so it must be complete with its own checksum before the
  // whole file is summed.
  SaveDataChecksum(image, kFileSize, now.time);
}

// Reports the first failed test, starting with the checksum. The words are compared unsigned, so a
// negative fighter, stage or music number shows up as a huge one and is refused too. A frame count
// of exactly 9,000 passes.
const char* ReplayData::Refusal() const {
  if (!SaveDataChecksumOK(image, kFileSize)) return "its checksum does not hold";
  for (uint32_t side = 0; side < 2; ++side)
    if (Get32(kSidesOffset + side * kSideSize + kSideFighter) >= uint32_t(battle_content::kFighterCount))
      return "a fighter is not in the roster";
  if (Get32(kStageOffset) >= uint32_t(battle_content::kStageCount)) return "its stage is not in the stage table";
  if (Get32(kMusicOffset) >= uint32_t(kMusicTrackCount)) return "its music is not in the music table";
  if (Get32(kLastRoundOffset) >= kRounds) return "its last round lies past the tenth";
  for (uint32_t r = 0; r < kRounds; ++r)
    if (GetFrameCount(int32_t(r)) > kRoundFrames) return "a round holds more than 9,000 frames";
  return nullptr;
}

bool ReplayData::Verify() const { return Refusal() == nullptr; }

bool ReplayData::IsVersionValid(const void* header) {
  // The version must be equal, so both lower and higher ones are refused.
  return VX_ByteView(header, kHeaderSize).U32(GAME_CReplayHeader::kVersion) == GAME_CReplayHeader::kCurrentVersion;
}

int ReplayData::CheckRemoteInput(int mayRequest) {
  if (GameMode() != kModeNetwork) return 0;
  GAME_GetNetSequence()->CheckRemoteInput(mayRequest);
  return 1;
}

bool ReplayData::IsLocalRecording() { return IsReplayRecording() && GameMode() != kModeNetwork; }

void ReplayData::StartBattle() {
  if (!IsReplaySeeded()) return;
  if (IsLocalRecording()) {
    // A network match takes its seeds from the match settings; a local one draws its own.
    std::memset(image + kRoundBlocksOffset, 0, kRounds * kRoundBlockSize);
    for (uint32_t r = 0; r < kRounds; ++r) {
      // Seed A is drawn in its own statement to fix the order of the two draws: A first, then B.
      const uint32_t seedA = VX_Random::NextIndexed(0);
      SetSeeds(static_cast<int32_t>(r), seedA, VX_Random::NextIndexed(0));
    }
    Put32(kLastRoundOffset, 0);
    // A word remembered from an earlier battle could otherwise have its old value written back
    // into the cleared blocks by MoveFrameWordsToRoundStart.
    frameWords[0] = frameWords[1] = FrameWord();
  }
  // Reseeds generator 0 after the draws above. Playback makes no such draws, yet from here both
  // continue from the same generator state.
  SeedRound(0);
  for (int side = 0; side < 2; ++side)
    if (GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControlerOfSide(side))
      keys->pressedMask = keys->releasedMask = 0;
}

void ReplayData::SetLocalRules(int32_t roundsToWin, int32_t roundTime) {
  if (!IsLocalRecording()) return;
  Put32(kRoundsToWinOffset, static_cast<uint32_t>(roundsToWin));
  Put32(kRoundTimeOffset, static_cast<uint32_t>(roundTime));
}

// Writes only the header and the settings, which StartBattle's wipe of the round blocks does not
// touch. It also clears the battle-started word, so calling it after SetBattleStarted would lose
// that mark.
void ReplayData::SetLocalSides(const int32_t computerLevels[2]) {
  if (!IsLocalRecording()) return;
  const GAME_CGameWork& work = GAME_GetGameWork();
  Put32(kBattleStartedOffset, 0);
  Put32(kHeaderOffset + GAME_CReplayHeader::kEnvironmentIndex, uint32_t(GAME_GetGameEnv()->GetSettingsIndex()));
  Put32(kStageOffset, uint32_t(work.StageId));
  Put32(kMusicOffset, uint32_t(work.MusicId));
  uint8_t* header = Header();
  for (uint32_t side = 0; side < 2; ++side) {
    const uint32_t at = kSidesOffset + side * kSideSize;
    const GAME_CBattleSlot& slot = work.BattleSlot[side];
    std::memset(image + at, 0, kSideSize);
    // The inverse of ApplySettings.
    image[at + kSideOptionFlags] = uint8_t(work.PlayerRecord[side].OpponentColour & kOptionFlagKept);
    Put32(at + kSideExtra, slot.VoiceEnglish);
    Put32(at + kSideFighter, uint32_t(slot.Fighter));
    Put32(at + kSideOption, slot.BossFlag ? 1 : 0);
    Put32(at + kSideAssign, uint32_t(slot.IntroVariant));
    Put32(at + kSideColour, uint32_t(slot.Colour));
    const int32_t level = computerLevels[side];
    // A person (-1) is stored as 0, level 0 as 1 and level 100 as 101; a level above 100 is stored
    // as 101 too.
    Put32(at + kSideComputer, level < 0 ? 0 : uint32_t(std::clamp(level, 0, kTopComputerLevel)) + 1);
    char* name = reinterpret_cast<char*>(header + GAME_CReplayHeader::kNames + kNameBytes * side);
    std::memset(name, 0, kNameBytes);
    if (slot.Fighter >= 0 && slot.Fighter < kRosterSize)
      std::memcpy(name, GAME_FighterNameTable[slot.Fighter], std::strlen(GAME_FighterNameTable[slot.Fighter]));
    std::memset(header + GAME_CReplayHeader::kUserIds + 8 * side, 0, 8);
  }
}

void ReplayData::SeedRound(int32_t round) {
  for (int side = 0; side < 2; ++side)
    if (GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControlerOfSide(side)) keys->ResetHistory();
  // A round past the tenth has no block: both generators start from seed 0 then.
  VX_MTRandom* generators = VX_Random::GetTable();
  if (VX_Random::Count() > 0) generators[0].Seed(GetSeedA(round));
  if (VX_Random::Count() > 1) generators[1].Seed(GetSeedB(round));
  frameInRound = 0;
  // Kept even when the round has no block. WordOffset then returns 0 for it, so no input is stored
  // over another round.
  roundIndex = static_cast<uint32_t>(round);
}

// The order matters: the burst marks are saved first, SeedRound then moves the cursor, and only
// after that can the frame's words move, because their new place is worked out from roundIndex.
// Without a block the marks offset means nothing, so both loops test block first.
void ReplayData::StartRound(int32_t round) {
  const uint32_t mode = GameMode();
  const uint32_t block = BlockOffset(round);
  const uint32_t marks = block + kBurstMarksOffset;
  if (IsReplayRecording() && block && g_battle)
    for (uint32_t i = 0; i < kBurstMarks; ++i) Put32(marks + 4 * i, g_battle->BurstMarks()[i]);
  if (mode == kModeNetwork) {
    GAME_GetNetSequence()->StartRoundSync(round, -1);
    HandOverRoundState(g_battle);
  }
  if (!IsReplaySeeded()) return;
  SeedRound(round);
  if (IsReplayRecording()) MoveFrameWordsToRoundStart();
  // While recording, this writes back the marks just saved and changes nothing. In playback it
  // puts the recorded marks into the running battle.
  if (block && g_battle)
    for (uint32_t i = 0; i < kBurstMarks; ++i) g_battle->BurstMarks()[i] = Get32(marks + 4 * i);
}

void ReplayData::RecordInput(int32_t player) {
  if (!IsReplayRecording() || !(IsLocalNetworkSide(player) || IsRemoteBattleSide(player))) return;
  // The device mask the key task read this frame: the history holds what was injected.
  const GAME_KeyControler* keys = BattleKeys(player);
  uint16_t word = static_cast<uint16_t>(GAME_BuildDirectionFromMask(player, keys ? keys->rawMask : 0, 0));
  // With the pause menu open the frame counts as no input, so menu keys do not reach the record or
  // the other side.
  if (IsBattlePauseMenuOpen()) word = 0;
  const int side = GAME_GetGameWork().GetSideOfPad(player);
  // In a network match the pad's own word is only handed to the sequencer. What gets recorded is
  // the word the network layer returns for that side, and FeedInput later gives the fighter this
  // same word.
  if (GameMode() == kModeNetwork) {
    if (side >= 0) {
      GAME_GetNetSequence()->PushLocalInput(side, word);
      word = GAME_NetGetRemoteInput(side);
    } else {
      word = 0;
    }
  }
  if (side < 0) return;
  // Remembered even if the image has no place for the word, so FeedInput and PassRecordedWord can
  // still use it past frame 8,999 or the tenth round.
  frameWords[side].word = word;
  frameWords[side].taken = 1;
  if (const uint32_t at = WordOffset(static_cast<int32_t>(roundIndex), side, frameInRound)) StoreFrameWord(side, at, word);
}

// The offset must not be 0, which in FrameWord means that nothing was stored; both callers test
// for it.
void ReplayData::StoreFrameWord(int side, uint32_t at, uint16_t word) {
  FrameWord& stored = frameWords[side];
  // A paused frame records again at the same place: what was there first stays the one to restore.
  if (stored.at != at) stored.at = at, stored.previous = VX_ByteView(image, kFileSize).U16(at);
  stored.word = word;
  Put16(at, word);
}

// The frame's words went to the place of the round before (past its end) or of an earlier
// battle: that place gets its word back and the new round's first frame gets the words.
void ReplayData::MoveFrameWordsToRoundStart() {
  // Example: round 0 ends with the cursor at frame 1200, so side 0's word was put at 760 + 12 +
  // 2400 = 3172. That place gets its previous word back and the new word goes to round 1, frame 0,
  // at 36884.
  for (int side = 0; side < 2; ++side) {
    FrameWord& stored = frameWords[side];
    if (!stored.at) continue;
    const uint32_t first = WordOffset(static_cast<int32_t>(roundIndex), side, 0);
    if (first == stored.at) continue;
    Put16(stored.at, stored.previous);
    // Cleared before the new place is tested: if the new round has no block, nothing is stored and
    // the old place must not be restored a second time.
    stored.at = 0;
    if (first) StoreFrameWord(side, first, stored.word);
  }
}

// In playback the player number is the side itself; in a network match the pad is mapped to its
// side through the game work. A player without a side or a key controller gets nothing injected.
int ReplayData::FeedInput(int32_t player) {
  int side = -1;
  const uint32_t mode = GameMode();
  if (mode == kModeReplay) {
    if (player == 0 || player == 1) side = player;
  } else if (mode == kModeNetwork) {
    if (IsLocalNetworkSide(player) || IsRemoteBattleSide(player)) side = GAME_GetGameWork().GetSideOfPad(player);
  }
  if (side < 0 || !BattleKeys(player)) return 0;
  const int32_t round = static_cast<int32_t>(roundIndex);
  uint16_t word = GetInput(round, side, frameInRound);
  // Where the record has no room, a match goes on with the words both sides exchanged.
  if (mode == kModeNetwork && !WordOffset(round, side, frameInRound) && frameWords[side].taken) word = frameWords[side].word;
  Inject(player, word);
  return 1;
}

// Reads frameWords instead of the image, so it must run after RecordInput and before AdvanceFrame
// clears the frame's marks.
int ReplayData::PassRecordedWord(int32_t player) {
  if (!IsLocalRecording() || !BattleKeys(player)) return 0;
  const int side = GAME_GetGameWork().GetSideOfPad(player);
  if (side < 0 || !frameWords[side].taken) return 0;
  Inject(player, frameWords[side].word);
  return 1;
}

// Turns the word back into this pad's key mask. The controller is used without a null test, so
// callers check BattleKeys first.
void ReplayData::Inject(int32_t player, uint16_t word) const {
  GAME_KeyControler* keys = BattleKeys(player);
  keys->injectedMask = GAME_BuildDirectionMask(player, word, 0);
  keys->injectionPending = 1;
}

void ReplayData::AdvanceFrame() {
  const uint32_t mode = GameMode();
  if (mode == kModeNetwork) {
    GAME_GetNetSequence()->SendInputs(0);
    GAME_NetAdvanceFrame();
  }
  // The cursor is not capped, unlike the stored count below: after 9,200 frames it stands at 9200
  // while the count stays at 9000.
  if (IsReplayRecordForced() || mode == kModeReplay || mode == kModeNetwork) ++frameInRound;
  // From here on the frame's words are final, since MoveFrameWordsToRoundStart skips a side whose
  // offset is 0.
  for (FrameWord& frame : frameWords) frame.at = frame.taken = 0;
  // Playback stops here, so the frame counts of a loaded record are not changed by playing it.
  if (!IsReplayRecording()) return;
  const uint32_t block = BlockOffset(static_cast<int32_t>(roundIndex));
  if (block && Get32(block + kFrameCountOffset) < kRoundFrames)
    Put32(block + kFrameCountOffset, Get32(block + kFrameCountOffset) + 1);
}

ReplayData* GetReplayData() {
  // Created on the first call and kept until the program ends. Reset must follow at once because
  // image and listHeader have no initial values of their own.
  static ReplayData* data = [] {
    auto* d = new ReplayData;
    d->Reset();
    return d;
  }();
  return data;
}

bool IsReplayPlaybackMode() { return GameMode() == kModeReplay; }
bool IsNetworkMatchMode() { return GameMode() == kModeNetwork; }
bool IsReplayRecordForced() { return GetGlobalParam(kForcedRecordParam) == 1; }

// Playback would overwrite the inputs it is about to feed.
bool IsReplayRecording() { return GameMode() == kModeNetwork || (IsReplayRecordForced() && GameMode() != kModeReplay); }
bool IsReplaySeeded() { return GameMode() == kModeNetwork || GameMode() == kModeReplay || IsReplayRecordForced(); }

bool IsLocalNetworkSide(int player) {
  return !GAME_GetNetSequence()->IsLocalSpectator() && player == GAME_GetGameWork().ControllingPad;
}

bool IsRemoteBattleSide(int player) {
  // For a spectator no pad is local, so the pads of both battle sides count as remote and both get
  // recorded and fed.
  if (IsLocalNetworkSide(player)) return false;
  return GAME_GetGameWork().GetSideOfPad(player) >= 0;
}

uint32_t GetNetHoldFlag() { return GameMode() == kModeNetwork ? GAME_GetNetSequence()->holdFlag : 0; }
