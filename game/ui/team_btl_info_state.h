// The progress of the team-battle information screen, kept in the UI manager:
// TeamBtlInfo_ResetSlot gives a fresh block (no root object, flow step 0); Step runs the flow once a frame and answers
// 1 once the screen has finished: it waits for every member, lets the host order the next
// match, synchronises the peers in state 9 and sets the next battle up, or after the last
// match tells the host it is ready, or ends at once when the network steps abort it.
#pragma once
#include <cstdint>

struct TeamBtlInfoState {
  static constexpr uint32_t kNoRoot = 0xFFFFFFFFu;
  enum Flow : uint32_t { kStart = 0, kNextMatch = 2, kFinal = 4, kWaitMembers = 6, kSynchronise = 7, kReady = 8 };

  uint32_t Step();

  uint32_t rootHandle = kNoRoot;
  uint32_t done = 0;
  uint32_t aborted = 0;
  uint32_t flowStep = kStart;

 private:
  uint32_t Finish();
  bool RootEnded() const;
};

// Back to a fresh block: no root object, the rest 0.
void TeamBtlInfo_ResetSlot(TeamBtlInfoState& state);

// The own team's end-of-series statistics: the win, the member who never had to fight and
// the series played.
void TeamBtlInfo_RecordFinalAchievements();
