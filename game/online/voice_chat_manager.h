// Voice chat in a room. The platform manager captures the own voice while a lobby is
// open, sends it as voice frames (0xFF01) to every peer the room service marked, and plays
// each peer's frames on a voice of its own; a peer no longer marked loses its voice at the
// next capture step, one a frame. The game's manager answers the menus' questions: is
// there a microphone, is this player talking. Main thread only.
#pragma once
#include <cstdint>
#include <map>

#include "engine/core/networker.h"

class VXSTEAM_CVoiceChatManager : public VX_CVoiceChatManager {
 public:
  static constexpr uint32_t kMessageType = 0xFF01;
  static constexpr uint32_t kHeadBytes = 8;
  static constexpr uint32_t kMaxVoiceBytes = 1024;
  static constexpr uint32_t kDecompressBytes = 22000;
  static constexpr uint64_t kTalkingMillis = 250;
  static constexpr uint32_t kDeviceCheckFrames = 61;
  // A new peer's session error until its session is accepted or its voice arrives.
  static constexpr uint32_t kSessionPending = 4;

  static VXSTEAM_CVoiceChatManager* Get();

  // Start when a lobby is being created or entered; Stop when it was left.
  int Start() override;
  int Stop() override;
  // The capture step, once a frame.
  int Update() override;

  void ClearMarks();
  void MarkPeer(uint64_t id);
  // False for any type but a voice frame (the caller queues those); a voice frame is
  // handled, or dropped when it comes from outside the peer table or is malformed.
  bool Receive(const uint8_t* message, uint32_t bytes, uint64_t sender);

  // The own side (the own id, or a local address) talks while its voice is being sent.
  bool IsTalking(uint64_t id) const;
  bool HasCaptureDevice() const { return deviceCount_ > 0; }
  bool IsActive() const { return active_; }
  bool IsRecording() const { return recording_; }

  // What tests look at: the peer table and each peer's voice id (0 none).
  uint32_t PeerCount() const { return uint32_t(peers_.size()); }
  bool HasPeer(uint64_t id) const { return peers_.count(id) != 0; }
  uint32_t PeerVoice(uint64_t id) const;
  // Milliseconds of the tick counter; a test may set its own clock (null: the system's).
  void SetClock(uint64_t (*now)()) { clock_ = now; }

 private:
  struct Peer {
    uint32_t sessionError = kSessionPending;
    uint64_t lastReceived = 0;
    uint64_t lastSent = 0;
    uint32_t voice = 0;
    bool active = false;
  };

  uint64_t Now() const;
  bool IsOwn(uint64_t id) const;
  void SendCaptured();
  void RemoveOneUnmarked();
  void CheckCaptureDevices();

  uint64_t self_ = 0;
  bool active_ = false;
  bool recording_ = false;
  uint64_t lastSent_ = 0;
  int deviceCount_ = 0;
  int loggedDeviceCount_ = -1;
  uint32_t frame_ = 0;
  std::map<uint64_t, Peer> peers_;
  uint64_t (*clock_)() = nullptr;
  uint8_t message_[kHeadBytes + kMaxVoiceBytes] = {};
  uint8_t decompressed_[kDecompressBytes] = {};
};

// The menus' view of voice chat.
class GAME_CVoiceChatManager {
 public:
  virtual ~GAME_CVoiceChatManager() = default;
  virtual int Initialise() = 0;
  virtual void Service() = 0;
  virtual int HasCaptureDevice() = 0;
  virtual int IsTalking(uint64_t id) = 0;
};

class GAMESTEAM_CVoiceChatManager : public GAME_CVoiceChatManager {
 public:
  static GAMESTEAM_CVoiceChatManager* Get();
  int Initialise() override { return 0; }
  void Service() override {}
  int HasCaptureDevice() override;
  int IsTalking(uint64_t id) override;
};
