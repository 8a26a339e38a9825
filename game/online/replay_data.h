// The replay record: the 361,960-byte image of one match's inputs (the exact content of a
// replay file), the playback words and the copy of a replay-list header. In a network
// match every frame's exchanged inputs are stored in it and fed from it to the fighters;
// under forced recording (global parameter 289 = 1) local battles are stored too; in
// replay playback it feeds the stored inputs back. The battle calls StartRound at each
// round start and RecordInput, FeedInput and AdvanceFrame each frame. Also the replay and
// network queries. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

// What the record reads of the running battle at a round start. The battle installs one
// for as long as it runs (SetReplayBattleLink); without one no burst marks are copied and
// the round state handed to the sequencer is all zero.
class ReplayBattleLink {
 public:
  virtual ~ReplayBattleLink() = default;
  // The burst-mark table: player p's mark i at [4 p + i]; 1 available, 2 used.
  virtual uint32_t* BurstMarks() = 0;
  virtual uint32_t RoundsWon(int player) = 0;
  // How many burst marks the player's fighter has.
  virtual uint32_t BurstMarkCount(int player) = 0;
  virtual uint32_t FlagWord() = 0;
  // The round sequence's round number (1 for the first round).
  virtual int32_t RoundNumber() = 0;
};

// A link taken away leaves its battle's round number behind for Finalize.
void SetReplayBattleLink(ReplayBattleLink* link);
// The running battle's link; null between battles.
ReplayBattleLink* GetReplayBattleLink();

class ReplayData {
 public:
  static constexpr uint32_t kFileSize = 361960;
  static constexpr uint32_t kHeaderOffset = 8;
  static constexpr uint32_t kHeaderSize = 528;
  static constexpr uint32_t kHeaderNameOffset = 148;  // in a header: side 0's name, then side 1's
  static constexpr uint32_t kNameBytes = 32;
  static constexpr uint32_t kRoundsToWinOffset = 536;
  static constexpr uint32_t kRoundTimeOffset = 540;
  static constexpr uint32_t kStageOffset = 544;
  static constexpr uint32_t kMusicOffset = 548;
  static constexpr uint32_t kSidesOffset = 552;  // side 0's settings, then side 1's
  static constexpr uint32_t kSideSize = 104;
  // Inside a side's settings.
  static constexpr uint32_t kSideOptionFlags = 0;  // a byte; only bit 1 is used
  static constexpr uint32_t kSideExtra = 4;
  static constexpr uint32_t kSideFighter = 8;
  static constexpr uint32_t kSideOption = 12;  // 0 or 1
  static constexpr uint32_t kSideAssign = 16;
  static constexpr uint32_t kSideColour = 20;
  // A word the record otherwise leaves zero: the computer that played the side, as its
  // level + 1; 0 for a person (every network match's side).
  static constexpr uint32_t kSideComputer = 24;
  static constexpr uint32_t kColours = 24;
  static constexpr uint32_t kRoundBlocksOffset = 760;
  static constexpr uint32_t kRoundBlockSize = 36112;
  static constexpr uint32_t kLastRoundOffset = 361880;
  static constexpr uint32_t kBattleStartedOffset = 361884;
  static constexpr uint32_t kRounds = 10;
  static constexpr uint32_t kRoundFrames = 9000;
  // Inside a round block.
  static constexpr uint32_t kSeedAOffset = 0;
  static constexpr uint32_t kSeedBOffset = 4;
  static constexpr uint32_t kFrameCountOffset = 8;
  static constexpr uint32_t kInputsOffset = 12;
  static constexpr uint32_t kSideInputsSize = 2 * kRoundFrames;
  static constexpr uint32_t kResultOffset = 36012;
  static constexpr uint32_t kBurstMarksOffset = 36016;
  static constexpr uint32_t kBurstMarks = 8;

  enum : uint32_t { kPlay = 0, kPlaybackPaused = 1, kFastPlay = 2, kSingleStep = 3 };

  // Back to the first-use state: the record all zero, the list-header copy with the
  // defaults of a new header, every playback word 0.
  void Reset();
  // Clears playback state, overlay hidden, HUD hidden, seek request and seek target.
  void ResetPlaybackControls();
  uint8_t* Header() { return image + kHeaderOffset; }
  // The side's (0 or 1) player name in the record's header and in the loaded copy of a
  // replay-list header: 32 bytes, zero-terminated only when shorter (they come from files).
  const char* HeaderName(uint32_t side) const {
    return reinterpret_cast<const char*>(image + kHeaderOffset + kHeaderNameOffset + kNameBytes * (side & 1));
  }
  const char* PlayerName(uint32_t side) const {
    return reinterpret_cast<const char*>(listHeader + kHeaderNameOffset + kNameBytes * (side & 1));
  }

  uint32_t GetPlaybackState() const { return playbackState; }
  int IsHudHidden() const { return hudHidden != 0; }
  // The viewer's keys of this frame, once a frame while a replay plays (drawn or not):
  // hide the overlay (11) or the HUD (14), skip to the round's end (18), else pause or
  // play (3), fast play (16) and single steps (15); a step lasts one update.
  void UpdatePlaybackControls();
  // The two strips of images and hints over the battle, unless the overlay is hidden.
  void DrawPlaybackOverlay();

  // Before a network match: the match and side settings, the rounds' seeds and the
  // header's names, ids and environment index from the session; the battle is not started.
  void CaptureSettings();
  // In game modes 4 and 8 the recorded fighters, colours, options, stage and music go into
  // the game work (a colour of 24 or more becomes 0, for side 1 1 when side 0's is 0), and
  // in playback a side the computer played is the computer's again; in every mode the
  // session then gives the battle sides their pads.
  void ApplySettings();
  // The level of the computer that played the side (0 to 100), or -1 for a person.
  int32_t GetComputerLevel(int side) const;
  // After a network match: the last round index, the header completed (fighters, result,
  // the recording player, times, version, valid) and both checksums, stamped with the time.
  // A match of more than ten rounds keeps ten, so the record stays one Verify accepts.
  void Finalize();
  // The same after a local battle under forced recording, with its match winner (-1 a draw).
  void FinalizeLocal(int32_t winner);
  // The whole record's checksum holds and it can be played: fighters below 19, stage and
  // music inside their tables, the last round index at most 9, every frame count at most
  // 9,000. A loaded or downloaded record is applied only when this holds.
  bool Verify() const;
  // The header's version word is 3.
  static bool IsVersionValid(const void* header);
  // Why Verify refuses the record (null when it does not), for a person to read.
  const char* Refusal() const;

  // In a network match: the sequencer's per-frame check (1), else nothing (0).
  int CheckRemoteInput(int mayRequest);
  // A battle begins, before its fighters are first built. A local battle under forced
  // recording gets a fresh record whose rounds each take two seeds drawn from generator
  // 0. Then every recorded, replayed or networked battle starts as its first round will:
  // the generators seeded from round 0's seeds, the battle key controllers' histories and
  // pressed and released masks empty, the cursor at round 0's first frame; so the state
  // before the first step is the same in a match, its playback and on both peers.
  void StartBattle();
  // Under forced recording of a local battle, the rounds to win and round time its round
  // sequence set up, which playback reads back; nothing otherwise.
  void SetLocalRules(int32_t roundsToWin, int32_t roundTime);
  // Under forced recording of a local battle, what playback sets up again from the game
  // work (fighters, colours, options, stage, music, the header's names and settings record)
  // and the level of the computer on each side (-1 for a person); nothing otherwise.
  void SetLocalSides(const int32_t computerLevels[2]);
  // Begins round `round` (0-based) of the record or of its playback.
  void StartRound(int32_t round);
  // Stores the input word of one player (pad) for the current frame.
  void RecordInput(int32_t player);
  // Injects the stored word of the current frame into the player's battle key controller;
  // 1 when it injected: in playback and a network match. Past frame 8,999 of a round or
  // past the tenth round playback injects 0 and a network match the exchanged word.
  int FeedInput(int32_t player);
  // Under forced recording of a local battle the pad's keys take the word recorded this
  // frame, as its playback will (the start key and other bits outside a word reach
  // neither), also where the record has no room left; 1 when they did.
  int PassRecordedWord(int32_t player);
  // A round's frames past its 9,000 are not counted: the record stays one Verify accepts.
  void AdvanceFrame();

  // The record's fields; a round index outside 0 to 9 or a frame outside the round's
  // 9,000 reads 0 and writes nothing.
  int32_t GetRoundsToWin() const;
  int32_t GetRoundTime() const;
  uint32_t GetSeedA(int32_t round) const;
  uint32_t GetSeedB(int32_t round) const;
  void SetSeeds(int32_t round, uint32_t seedA, uint32_t seedB);
  uint32_t GetFrameCount(int32_t round) const;
  uint32_t GetRoundResult(int32_t round) const;
  void SetRoundResult(int32_t round, uint32_t result);
  uint16_t GetInput(int32_t round, int side, uint32_t frame) const;
  // The round sequence's set-up marks the battle started in a record being written;
  // playback leaves the record as it was loaded.
  void SetBattleStarted();

  uint8_t image[kFileSize];
  uint32_t frameInRound = 0;
  uint32_t roundIndex = 0;
  uint32_t playbackState = 0;
  uint32_t overlayHidden = 0;
  uint32_t hudHidden = 0;
  uint32_t seekRequest = 0;
  uint32_t seekTarget = 0;
  uint8_t listHeader[kHeaderSize];
  uint32_t resumedMatch = 0;  // the recorded network match was joined while running
  // A word RecordInput stored this frame, per side: where, what was there before, and the
  // word. The battle records before its round-start event runs; StartRound then moves the
  // frame's words to the new round's first frame, so each round's first frame is recorded
  // once. (Public only so that the record keeps a standard layout.)
  struct FrameWord {
    uint32_t at = 0;  // 0: none this frame
    uint16_t previous = 0;
    uint16_t word = 0;
    uint32_t taken = 0;  // RecordInput took the side's word this frame (stored or not)
  };
  FrameWord frameWords[2];

 private:
  // Forced recording of a battle outside network matches and playback.
  static bool IsLocalRecording();
  // Finalize's steps with the match result given.
  void Seal(uint32_t result);
  void Inject(int32_t player, uint16_t word) const;
  // The round's seeds into the generators, the battle key controllers' histories emptied,
  // the cursor at the round's first frame.
  void SeedRound(int32_t round);
  void StoreFrameWord(int side, uint32_t at, uint16_t word);
  void MoveFrameWordsToRoundStart();
  // Offset of round block `round`, or 0 when there is no such block.
  static uint32_t BlockOffset(int32_t round);
  uint32_t Get32(uint32_t offset) const;
  void Put32(uint32_t offset, uint32_t value);
  void Put16(uint32_t offset, uint16_t value);
  uint32_t WordOffset(int32_t round, int side, uint32_t frame) const;
};

// The battle reads the seek words as words 90495 and 90496 of the object.
static_assert(offsetof(ReplayData, seekRequest) == 90495 * 4 && offsetof(ReplayData, seekTarget) == 90496 * 4);

ReplayData* GetReplayData();

bool IsReplayPlaybackMode();
bool IsNetworkMatchMode();
// Global parameter 289 is 1: local battles are recorded too.
bool IsReplayRecordForced();
// The battle writes the record: a network match, or forced recording outside playback.
bool IsReplayRecording();
// The battle starts each round from the record's seeds: recording, playback or a network match.
bool IsReplaySeeded();
// 0 for a spectator, else whether player is the local pad of the game work area.
bool IsLocalNetworkSide(int player);
// 0 when this machine fights and player is its local pad; else whether player is the pad
// of battle side 0 or 1.
bool IsRemoteBattleSide(int player);
// The sequencer's hold word in a network match, else 0.
uint32_t GetNetHoldFlag();
