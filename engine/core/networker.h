// What the engine's network tasks need of online play: the networker that moves
// peer-to-peer packets (Send, slot 3; Receive, slot 4), the packet queue's per-frame
// resend tick and flush, and the voice-chat manager interface. The online subsystem
// derives its platform classes from these; until it exists, the queue below only
// counts its ticks and nothing is sent. Main thread only.
#pragma once
#include <cstdint>

class VX_CNetworker {
 public:
  virtual ~VX_CNetworker() = default;
  virtual int Start(uint32_t flags) = 0;
  virtual int Stop() = 0;
  // Sends every message waiting in the packet queue's send buffer.
  virtual int Send() = 0;
  // Reads the packets waiting on the channel into the packet queue's receive buffer.
  virtual int Receive() = 0;
};

class VX_NetPacketQueue {
 public:
  static VX_NetPacketQueue* Get();
  // Repeats the messages of resend slots whose countdown ran out; answers 1.
  int ResendTick();
  // Empties the send buffer and moves to the next delay lane; answers 1.
  int FlushSent();

  uint32_t ResendTicks() const { return resendTicks_; }
  uint32_t Flushes() const { return flushes_; }

 private:
  uint32_t resendTicks_ = 0;
  uint32_t flushes_ = 0;
};

class VX_CVoiceChatManager {
 public:
  virtual ~VX_CVoiceChatManager() = default;
  virtual int Start() = 0;
  virtual int Stop() = 0;
  virtual int Update() = 0;
};
