/*
 * Guards the library's node records for the main thread: each read first goes through Update,
 * which also copies the identities found at start-up, and is refused unless the status is ready.
 * Coin decreases gather in the node record, and Poll queues the next cycle once the library is
 * ready again.
 */
#include "game/arcade/jvs_io.h"

#include "game/arcade/jvs_input_pad.h"

namespace {

constexpr uint16_t kJammedOrBusy = 0x4000;
constexpr uint16_t kDisconnected = 0x8000;

}  // namespace

VXJVS_IO* VXJVS_IO::Get() {
  static VXJVS_IO io;
  return &io;
}

int VXJVS_IO::Open(const char* port) {
  lib_.Open(port);
  // The library's Open answers 1 even when the port did not open, so the status decides.
  if (lib_.GetStatus() != JvsLib::kStarting) {
    lib_.Close();
    opened_ = 0;
    return 0;
  }
  opened_ = 1;
  deviceCount_ = 0;
  return 1;
}

int VXJVS_IO::Close() {
  if (opened_) lib_.Close();
  opened_ = 0;
  deviceCount_ = 0;
  return 1;
}

int VXJVS_IO::Poll() {
  const int status = lib_.Update();
  if (status < 0) return 0;
  if (status == JvsLib::kReady) lib_.QueueRequests();
  return 1;
}

int VXJVS_IO::IsReady() { return lib_.Update() == JvsLib::kReady; }

int VXJVS_IO::GetDeviceCount() {
  // 0 also stands for "not taken yet", so the count is asked for again until it is above 0.
  if (opened_ && deviceCount_ == 0 && IsReady()) deviceCount_ = lib_.GetDeviceCount();
  return deviceCount_;
}

JvsLib::Node* VXJVS_IO::ReadyDevice(int node) {
  if (!opened_ || !IsReady() || node < 1 || node > GetDeviceCount()) return nullptr;
  return lib_.GetNode(node);
}

int VXJVS_IO::Feature(int node, uint8_t code, int parameter) {
  const JvsLib::Node* record = ReadyDevice(node);
  return record ? record->identity.features[code][parameter] : 0;
}

int VXJVS_IO::GetPlayers(int node) { return Feature(node, JvsLib::kFeatureSwitches, 1); }
int VXJVS_IO::GetSwitchesPerPlayer(int node) { return Feature(node, JvsLib::kFeatureSwitches, 2); }
int VXJVS_IO::GetCoinSlots(int node) { return Feature(node, JvsLib::kFeatureCoins, 1); }

const uint8_t* VXJVS_IO::GetSwitchBytes(int node, int player) {
  if (!IsReady() || player < 0) return nullptr;
  JvsLib::Node* record = lib_.GetNode(node);
  if (!record) return nullptr;
  if (player == 0) return &record->switches[0];
  // Rounds up to whole bytes: 14 switches need (14 + 7) / 8 = 2, so player 2 starts at 1 + 1 * 2 =
  // 3, after the system byte.
  const int bytesPerPlayer = (record->identity.features[JvsLib::kFeatureSwitches][2] + 7) / 8;
  const int at = 1 + (player - 1) * bytesPerPlayer;
  if (bytesPerPlayer == 0 || at + bytesPerPlayer > int(sizeof record->switches)) return nullptr;
  return &record->switches[at];
}

int VXJVS_IO::GetCoins(int node, int slot) {
  const JvsLib::Node* record = ReadyDevice(node);
  if (!record || slot < 0 || slot >= JvsLib::kCoinSlots) return -1;
  const uint16_t counter = record->coins[slot];
  // Tested before the disconnected bit, so a counter with both bits set answers -2.
  if (counter & kJammedOrBusy) return -2;
  if (counter & kDisconnected) return 0;
  return counter;
}

int VXJVS_IO::AddCoinDecrease(int node, int slot, int amount) {
  JvsLib::Node* record = ReadyDevice(node);
  if (!record || slot < 0 || slot >= JvsLib::kCoinSlots) return -1;
  // Adds to what is still pending: requests for 2 and then 1 leave 3.
  record->pendingDecrease[slot] = uint16_t(record->pendingDecrease[slot] + amount);
  return 1;
}

int VXJVS_IO::GetPendingDecrease(int node, int slot) {
  const JvsLib::Node* record = ReadyDevice(node);
  if (!record || slot < 0 || slot >= JvsLib::kCoinSlots) return -1;
  return record->pendingDecrease[slot];
}

int VXJVS_IO::BindPad(VXJVS_CInputPad* pad, int node, int player) {
  pad->node = node;
  pad->player = player;
  return 1;
}

bool VXJVS_IO::WaitWhileStarting(uint32_t ms) {
  // Also true when the start failed, so the caller still has to check the status.
  return lib_.WaitForStatus(ms, [](int status) { return status != JvsLib::kStarting; });
}

bool VXJVS_IO::WaitWhileBusy(uint32_t ms) {
  return lib_.WaitForStatus(
      ms, [](int status) { return status != JvsLib::kRequested && status != JvsLib::kTransferring; });
}
