// The lock-step exchange's four messages: 0x29 one side's input words, 0x2A both sides'
// words for watchers, 0x2B and 0x2C the requests for missing ones. Writers fill a buffer
// and answer its size; readers check every field against the message's size and the
// exchange's limits and answer null, or the reason the message is refused.
#pragma once
#include <cstdint>

// Words one 0x29 carries, pairs one 0x2A carries, and frames a round slot holds.
constexpr uint32_t GAME_kInputsPerMessage = 20;
constexpr uint32_t GAME_kPairsPerMessage = 40;
constexpr uint32_t GAME_kExchangeFrames = 9000;
constexpr uint32_t GAME_kInputMessageBytes = 10 + 2 * GAME_kInputsPerMessage;
constexpr uint32_t GAME_kSpectatorInputBytes = 10 + 4 * GAME_kPairsPerMessage;
constexpr uint32_t GAME_kInputRequestBytes = 10;
constexpr uint32_t GAME_kSpectatorRequestBytes = 8;

inline uint16_t GAME_NetWord(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline void GAME_PutNetWord(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

// A run of input words, newest first: word k (or pair k) is frame count - 1 - k.
struct GAME_CNetInputRun {
  uint16_t count;
  uint8_t roundId;
  uint8_t sideOrMark;  // 0x29: the side; 0x2A: the completion mark
  uint8_t n;
  const uint8_t* words;
  uint16_t Word(uint32_t k) const { return GAME_NetWord(words + 2 * k); }
  // 0x2A: side s's word of pair k.
  uint16_t PairWord(uint32_t k, int s) const { return Word(2 * k + uint32_t(s)); }
};

// A request: the first missing frame, the side (0x2B only) and the round id.
struct GAME_CNetInputAsk {
  uint16_t frame;
  uint16_t side;
  uint8_t roundId;
};

const char* GAME_ReadInputs(const uint8_t* message, uint32_t size, GAME_CNetInputRun* out);
const char* GAME_ReadSpectatorInputs(const uint8_t* message, uint32_t size, GAME_CNetInputRun* out);
const char* GAME_ReadInputRequest(const uint8_t* message, uint32_t size, GAME_CNetInputAsk* out);
const char* GAME_ReadSpectatorRequest(const uint8_t* message, uint32_t size, GAME_CNetInputAsk* out);

// The head of a run, 0x29 or 0x2A, of n words or pairs (`step` bytes each) ending at frame
// `count`; answers the message's size. The words follow from byte 10, newest first.
uint32_t GAME_WriteInputRunHead(uint8_t* out, uint32_t type, uint32_t step, uint32_t n, uint16_t count,
                                uint8_t roundId, uint8_t sideOrMark);
uint32_t GAME_WriteInputRequest(uint8_t* out, uint16_t frame, uint16_t side, uint8_t roundId);
uint32_t GAME_WriteSpectatorRequest(uint8_t* out, uint16_t frame, uint8_t roundId);
