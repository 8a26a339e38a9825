// The cabinet I/O library: the JVS bus on a serial port, run by one I/O thread. Open
// starts the thread, which resets the bus, gives every device an address, reads each
// device's identification and features and then runs one request/reply cycle each time
// the host queues one (QueueRequests). The host and the thread hand over through the
// status, read and written under the lock: the host reads the node records and queues
// only while the status is 1 (ready); the thread touches them only between 2 (requested)
// and 1. -2 (too many devices) and -3 (communication error) hold until Close. Every buffer
// is fixed; replies are checked against their length before anything is stored.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "game/arcade/jvs_clock.h"
#include "host/serial/serial_port.h"

class JvsLib {
 public:
  enum : int {
    kClosed = -1,
    kStarting = 0,
    kReady = 1,
    kRequested = 2,
    kTransferring = 3,
    kTooManyDevices = -2,
    kCommError = -3,
  };

  static constexpr int kNodes = 32;
  static constexpr int kQueues = 33;
  static constexpr int kBroadcastQueue = 32;
  static constexpr uint8_t kBroadcast = 0xFF;
  static constexpr int kQueueBytes = 256;
  // A queue holds up to 255 commands: the 256th is refused.
  static constexpr uint32_t kMaxCommands = 255;
  static constexpr int kIdText = 256;
  static constexpr int kFeatures = 32;
  static constexpr int kPlayerSwitchBytes = 16;
  static constexpr int kCoinSlots = 4;
  static constexpr int kOutputBytes = 4;
  static constexpr int kReplyBytes = 256;
  static constexpr int kResetTries = 10;
  static constexpr uint32_t kResetSleepMs = 1000;
  static constexpr uint32_t kReadWaitMs = 20;
  static constexpr int kMaxFailures = 5;

  // Feature codes this library uses: {players, switches per player}, {slots}, {outputs}.
  static constexpr uint8_t kFeatureSwitches = 0x01;
  static constexpr uint8_t kFeatureCoins = 0x02;
  static constexpr uint8_t kFeatureOutputs = 0x12;

  // What identification found of one device (the thread's record, 387 bytes).
  struct Identity {
    char idText[kIdText];
    uint8_t commandRevision;
    uint8_t jvsRevision;
    uint8_t commRevision;
    uint8_t features[kFeatures][4];  // entry c = {c, parameter 1, 2, 3}; 0 when not reported
  };

  // What the game reads of one node (424 bytes).
  struct Node {
    Identity identity;
    uint8_t switches[1 + kPlayerSwitchBytes];  // the system byte, then the players' bytes
    uint16_t coins[kCoinSlots];                // top two bits: the slot's condition
    uint16_t pendingDecrease[kCoinSlots];      // written by the game, 0 once acknowledged
    uint8_t outputs[kOutputBytes];             // written by the game
  };

  struct Queue {
    uint8_t data[kQueueBytes];
    uint8_t starts[kQueueBytes];  // command k runs from starts[k] to starts[k + 1]
    uint32_t count;
  };

  JvsLib();
  ~JvsLib();
  JvsLib(const JvsLib&) = delete;
  JvsLib& operator=(const JvsLib&) = delete;

  // Opens the port and starts the I/O thread; answers 1 even when either fails (the
  // library is then closed again: the caller tests the status).
  int Open(const char* port);
  // Stops the thread from any state (cutting its sleeps short) and closes the port; 1.
  int Close();
  // -1 when not opened, else the status.
  int GetStatus();
  // The status; at the first ready status after Open also takes the device count and a
  // copy of each device's identification.
  int Update();
  // Addressed devices, as Update took them (0 before).
  int GetDeviceCount() const { return hostDeviceCount_ < 0 ? 0 : hostDeviceCount_; }
  // Node record n (0 to 31), null for any other n.
  Node* GetNode(int n) { return n >= 0 && n < kNodes ? &nodes_[n] : nullptr; }
  // Queues one cycle from the node records and hands it to the thread; only while ready.
  int QueueRequests();

  // Waits on the library's clock up to `ms` for `done` (called with the status).
  bool WaitForStatus(uint32_t ms, const std::function<bool(int)>& done);
  // Before Open: the clock of the thread's sleeps and of WaitForStatus, and how long a
  // read waits for a byte that is not there yet.
  void SetClock(JvsClock* clock) { clock_ = clock ? clock : &realClock_; }
  void SetReadWait(uint32_t ms) { readWaitMs_ = ms; }

  // The I/O thread's own operations, open for the tests and the fuzz target.
  // Appends a command to the node's queue (null empties it); 0 when it does not fit.
  int AddCommand(uint32_t node, const uint8_t* bytes, uint32_t length);
  // Sends the node's queued commands as one packet; 0 when there is nothing or too much.
  int SendPacket(uint32_t node);
  // Receives the next reply for node 0 into `buffer`: the number of data bytes (status
  // byte first), or -1 after more than 5 failures, on a bad status byte or on Close.
  int ReceivePacket(uint8_t* buffer, int capacity);
  // Stores the reply to one command; answers the reply bytes it used, -1 to end the walk.
  int ParseReply(uint32_t node, const uint8_t* command, uint32_t commandLength, const uint8_t* reply,
                 int position, int length);
  // Hands each queued command of the node its part of the reply, in order.
  void WalkReply(uint32_t node, const uint8_t* reply, int length);
  // Stores an identification reply (command 10 to 14) of device n.
  void StoreIdentity(int n, uint8_t command, const uint8_t* reply, int length);
  // Replaces the port (before Open, or with no thread running).
  void AttachPort(std::unique_ptr<host::SerialPort> port) { port_ = std::move(port); }
  const Identity& ThreadIdentity(int n) const { return identity_[n & (kNodes - 1)]; }

 private:
  int OpenPort(const char* name);
  void ClosePort();
  void SetStatus(int status);
  // Parks the thread in a final status until Close.
  void Suspend(int status);
  bool Quitting() const { return quit_.load(std::memory_order_acquire); }

  void ThreadMain();
  bool ResetBus();
  int AddressDevices();
  bool IdentifyDevices();
  void RunCycles();
  // One exchange of start-up: the node's queue := the command, sent, the reply checked
  // for status 1 and report 1; answers the reply length or -1.
  int Exchange(uint32_t node, const uint8_t* command, uint32_t length, uint8_t* reply);

  // The byte source of ReceivePacket: 1 and the next byte, 0 when none came in time,
  // -1 when the port failed.
  int NextByte(uint8_t* out);
  void SendResendRequest();
  // Sense line: a failed read counts as 1.
  int Sense();

  std::mutex mutex_;
  std::condition_variable cv_;
  int status_ = kClosed;
  std::atomic<bool> quit_{false};
  std::thread thread_;
  JvsRealClock realClock_;
  JvsClock* clock_ = &realClock_;
  uint32_t readWaitMs_ = kReadWaitMs;
  std::unique_ptr<host::SerialPort> port_;

  // Thread side.
  int deviceCount_ = 0;
  Identity identity_[kNodes];
  Queue queues_[kQueues];
  uint8_t lastPacket_[2 * kQueueBytes + 4];
  int lastPacketSize_ = 0;
  uint8_t lastNode_ = 0;
  uint8_t input_[516];
  int inputSize_ = 0;
  int inputAt_ = 0;

  // Host side.
  int hostDeviceCount_ = -1;
  Node nodes_[kNodes];
};

static_assert(sizeof(JvsLib::Identity) == 387 && sizeof(JvsLib::Node) == 424 && sizeof(JvsLib::Queue) == 516);

// The packet a command list travels in: sync, node, length, data, checksum, with every
// byte after the node that equals 0xE0 or 0xD0 sent as 0xD0 and the value less one.
// Answers the packet's size; `out` holds at least 2 * (length + 2) + 2 bytes.
int JvsBuildPacket(uint8_t node, const uint8_t* data, int length, uint8_t* out);
