// The JVS library's life: opening and closing, the status handshake and the I/O thread
// that resets, addresses and identifies the bus and then runs the host's cycles.
#include "game/arcade/jvs_lib.h"

#include <cstring>
#include <system_error>

namespace {

constexpr uint8_t kReset[] = {0xF0, 0xD9};
constexpr uint8_t kSetAddress = 0xF1;
constexpr uint8_t kIdentification[] = {0x10, 0x11, 0x12, 0x13, 0x14};
constexpr int kLastAddress = 31;

}  // namespace

JvsLib::JvsLib() {
  std::memset(identity_, 0, sizeof identity_);
  std::memset(queues_, 0, sizeof queues_);
  std::memset(nodes_, 0, sizeof nodes_);
  std::memset(lastPacket_, 0, sizeof lastPacket_);
}

JvsLib::~JvsLib() { Close(); }

// Answers 1 on every path; whether it worked shows in the status, which is kClosed after a
// failure.
int JvsLib::Open(const char* port) {
  hostDeviceCount_ = -1;
  if (!OpenPort(port)) {
    Close();
    return 1;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set before the thread starts, because an earlier Close leaves `quit_` true and the new
    // thread would stop at once.
    status_ = kStarting;
    quit_.store(false, std::memory_order_release);
  }
  try {
    thread_ = std::thread(&JvsLib::ThreadMain, this);
  } catch (const std::system_error&) {
    Close();
  }
  return 1;
}

int JvsLib::Close() {
  hostDeviceCount_ = -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Changed under the mutex so that a thread about to wait cannot test the flag, miss the
    // notification and sleep on.
    quit_.store(true, std::memory_order_release);
  }
  cv_.notify_all();
  // Joined before the port goes, since the thread uses it, and before kClosed is stored, so the
  // thread's last status cannot overwrite it.
  if (thread_.joinable()) thread_.join();
  ClosePort();
  std::lock_guard<std::mutex> lock(mutex_);
  status_ = kClosed;
  return 1;
}

int JvsLib::GetStatus() {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

int JvsLib::Update() {
  const int status = GetStatus();
  // -1 marks identities not yet copied, so this runs once per opening. The thread fills them
  // before it sets kReady under the mutex, which makes them complete here.
  if (status == kReady && hostDeviceCount_ < 0) {
    hostDeviceCount_ = deviceCount_;
    for (int n = 1; n <= hostDeviceCount_ && n < kNodes; ++n) nodes_[n].identity = identity_[n];
  }
  return status;
}

bool JvsLib::WaitForStatus(uint32_t ms, const std::function<bool(int)>& done) {
  std::unique_lock<std::mutex> lock(mutex_);
  return clock_->WaitFor(lock, cv_, ms, [&] { return done(status_); });
}

int JvsLib::OpenPort(const char* name) {
  if (port_) return 0;
  port_ = host::OpenSerialPort(host::SerialPortSetting(name));
  inputAt_ = inputSize_ = 0;
  return port_ != nullptr;
}

void JvsLib::ClosePort() { port_.reset(); }

void JvsLib::SetStatus(int status) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
  }
  cv_.notify_all();
}

// Parks the thread with its final status showing until Close sets `quit_`.
void JvsLib::Suspend(int status) {
  SetStatus(status);
  std::unique_lock<std::mutex> lock(mutex_);
  cv_.wait(lock, [this] { return Quitting(); });
}

// A reading that fails counts as a high line.
int JvsLib::Sense() {
  const int cts = port_->GetCts();
  return cts < 0 ? 1 : cts;
}

void JvsLib::ThreadMain() {
  deviceCount_ = 0;
  std::memset(identity_, 0, sizeof identity_);
  for (Queue& q : queues_) q.count = q.starts[0] = 0;
  port_->SetRts(1);
  int failure = ResetBus() ? 0 : kCommError;
  if (!failure) failure = AddressDevices();
  if (!failure && !IdentifyDevices()) failure = kCommError;
  if (failure) return Suspend(failure);
  RunCycles();
}

bool JvsLib::ResetBus() {
  for (int i = 0; i < kResetTries && !Quitting(); ++i) {
    AddCommand(kBroadcast, nullptr, 0);
    AddCommand(kBroadcast, kReset, sizeof kReset);
    SendPacket(kBroadcast);
    {
      std::unique_lock<std::mutex> lock(mutex_);
      clock_->Sleep(lock, cv_, kResetSleepMs, [this] { return Quitting(); });
    }
    // A low line shows a device waiting for an address. With no device the line stays high, the
    // tries run out and the start fails.
    if (Sense() == 0) return true;
  }
  return false;
}

// Hands out addresses from 1 while the line stays low; it goes high once the last device has one.
// Two devices end with n = 3 and a count of 2.
int JvsLib::AddressDevices() {
  int n = 1;
  while (!Quitting() && Sense() == 0) {
    if (n > kLastAddress) break;
    const uint8_t command[] = {kSetAddress, uint8_t(n)};
    uint8_t reply[kReplyBytes];
    if (Exchange(kBroadcast, command, sizeof command, reply) < 0) return kCommError;
    ++n;
  }
  if (Quitting()) return kCommError;
  // Giving out address 31 leaves n at 32, which is refused, so at most 30 devices are accepted.
  if (n == kLastAddress + 1) return kTooManyDevices;
  deviceCount_ = n - 1;
  return 0;
}

bool JvsLib::IdentifyDevices() {
  for (uint8_t command : kIdentification) {
    for (int n = 1; n <= deviceCount_; ++n) {
      uint8_t reply[kReplyBytes];
      const int size = Exchange(uint32_t(n), &command, 1, reply);
      if (size < 0) return false;
      StoreIdentity(n, command, reply, size);
    }
  }
  return true;
}

int JvsLib::Exchange(uint32_t node, const uint8_t* command, uint32_t length, uint8_t* reply) {
  AddCommand(node, nullptr, 0);
  AddCommand(node, command, length);
  if (!SendPacket(node)) return -1;
  const int size = ReceivePacket(reply, kReplyBytes);
  // The first byte is the packet's status and the second the command's report; both must be 1. The
  // size is tested first so that neither is read from a shorter reply.
  return size >= 2 && reply[0] == 1 && reply[1] == 1 ? size : -1;
}

void JvsLib::RunCycles() {
  for (;;) {
    // Hands the records back to the main thread; this thread leaves them alone until the status
    // becomes kRequested.
    SetStatus(kReady);
    port_->SetRts(0);
    {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait(lock, [this] { return status_ == kRequested || Quitting(); });
    }
    if (Quitting()) return;
    port_->SetRts(1);
    // A device that lost its address pulls the sense line low.
    if (Sense() == 0) return Suspend(kCommError);
    for (int n = 0; n <= deviceCount_; ++n) {
      if (!SendPacket(uint32_t(n))) continue;
      SetStatus(kTransferring);
      uint8_t reply[kReplyBytes];
      const int size = ReceivePacket(reply, kReplyBytes);
      // Only the packet status is checked here; the rest of the reply goes to WalkReply. One
      // failed reply ends the cycles until the library is reopened.
      if (size < 1 || reply[0] != 1) return Suspend(kCommError);
      WalkReply(uint32_t(n), reply, size);
    }
  }
}
