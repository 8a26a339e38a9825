/*
 * Carries voice both ways between this machine and a table of peers. Peers enter the table through
 * MarkPeer alone, and only between Start and Stop. Each Update sends what was captured to the
 * whole table, then drops at most one unmarked peer, then looks after the microphone. Receive
 * takes the other direction, decoding a peer's frame onto that peer's voice. Both directions note
 * the time, and IsTalking works from those times alone.
 */
#include "game/online/voice_chat_manager.h"

#include <cstdio>

#include "engine/core/net_packet_queue.h"
#include "engine/core/refusal_log.h"
#include "engine/platform/voice_sound.h"
#include "host/app/clock.h"
#include "host/online/platform.h"

namespace {

constexpr char kVoiceRefusals[] = "voice frames";

// The upper bytes are widened before the shift, since a byte of 0x80 or more shifted by 24 would
// not fit a signed int.
uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void Put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }

void Put32(uint8_t* p, uint32_t v) { Put16(p, v), Put16(p + 2, v >> 16); }

}  // namespace

VXSTEAM_CVoiceChatManager* VXSTEAM_CVoiceChatManager::Get() {
  static VXSTEAM_CVoiceChatManager manager;
  return &manager;
}

uint64_t VXSTEAM_CVoiceChatManager::Now() const { return clock_ ? clock_() : host::MonotonicMicros() / 1000; }

int VXSTEAM_CVoiceChatManager::Start() {
  if (active_) return 1;
  // The own id is taken before the manager turns active, so MarkPeer can already tell it from a
  // peer's.
  self_ = host::online::GetUserId();
  host::online::StartVoiceRecording();
  active_ = recording_ = true;
  return 1;
}

int VXSTEAM_CVoiceChatManager::Stop() {
  if (!active_) return 1;
  // The table holds the manager's only record of the voice ids, so the voices go before it is
  // cleared.
  for (auto& [id, peer] : peers_)
    if (peer.voice) VXSTEAM_CVoiceSound::Get()->DestroyVoice(peer.voice);
  peers_.clear();
  host::online::StopVoiceRecording();
  active_ = false;
  return 1;
}

// Starts a new round of marking: a peer that MarkPeer doesn't name again before the next Update is
// up for removal.
void VXSTEAM_CVoiceChatManager::ClearMarks() {
  for (auto& [id, peer] : peers_) peer.active = false;
}

// A room member's record of its own seat carries no address (a local one): it is this
// machine, never a peer, or the own voice would be sent to this machine and played back.
bool VXSTEAM_CVoiceChatManager::IsOwn(uint64_t id) const {
  return id == self_ || VX_NetAddress::FromId(id).IsLocal();
}

void VXSTEAM_CVoiceChatManager::MarkPeer(uint64_t id) {
  if (!active_ || IsOwn(id)) return;
  peers_[id].active = true;  // a new entry starts with its session pending
}

uint32_t VXSTEAM_CVoiceChatManager::PeerVoice(uint64_t id) const {
  auto it = peers_.find(id);
  return it == peers_.end() ? 0 : it->second.voice;
}

int VXSTEAM_CVoiceChatManager::Update() {
  if (!active_) return 0;
  SendCaptured();
  RemoveOneUnmarked();
  CheckCaptureDevices();
  return 1;
}

void VXSTEAM_CVoiceChatManager::SendCaptured() {
  uint32_t available = 0;
  const int result = host::online::GetAvailableVoice(&available);
  // With recording_ false, the next device count that finds a microphone starts the recording
  // again.
  if (result == host::online::kVoiceNotInitialized || result == host::online::kVoiceNotRecording) recording_ = false;
  if (result != host::online::kVoiceOk || available == 0) return;
  uint32_t written = 0;
  host::online::GetVoice(message_ + kHeadBytes, kMaxVoiceBytes, &written);
  if (written == 0) return;
  const uint32_t length = written < 65535 ? written : 0;
  // For 40 bytes of voice the head says size 48, type 0xFF01 and length 40, low bytes first;
  // Receive checks the size against the length.
  Put16(message_, kHeadBytes + length);
  Put16(message_ + 2, kMessageType);
  Put32(message_ + 4, length);
  const uint64_t now = Now();
  // Sending comes before removal in Update, so a peer that has just lost its mark still gets this
  // frame.
  for (auto& [id, peer] : peers_) {
    VX_NetPacketQueue::Get()->Push(message_, VX_NetAddress::FromId(id));
    peer.lastSent = now;
  }
  // Set even when the table is empty, so the own side shows as talking in a room without peers.
  lastSent_ = now;
}

void VXSTEAM_CVoiceChatManager::RemoveOneUnmarked() {
  for (auto it = peers_.begin(); it != peers_.end(); ++it) {
    if (it->second.active) continue;
    if (it->second.voice) VXSTEAM_CVoiceSound::Get()->DestroyVoice(it->second.voice);
    // Erasing ends the iterator's life, so the loop must not go on. The map is sorted, so the
    // lowest unmarked id goes first.
    peers_.erase(it);
    return;
  }
}

void VXSTEAM_CVoiceChatManager::CheckCaptureDevices() {
  // Counts only active steps, and Stop doesn't reset it, so the first check after a restart can
  // come sooner than 61 steps.
  if (++frame_ % kDeviceCheckFrames != 0) return;
  deviceCount_ = host::online::CountVoiceCaptureDevices();
  if (deviceCount_ == 0) {
    // The last count starts at -1, so a first count of 0 is logged; further zeros stay silent
    // until a device has been seen.
    if (loggedDeviceCount_ != 0) std::fprintf(stderr, "voice chat: no capture device, voice stays off\n");
    recording_ = false;
    host::online::StopVoiceRecording();
  } else if (!recording_) {
    host::online::StartVoiceRecording();
    recording_ = true;
  }
  loggedDeviceCount_ = deviceCount_;
}

bool VXSTEAM_CVoiceChatManager::Receive(const uint8_t* message, uint32_t bytes, uint64_t sender) {
  if (bytes < 4 || VX_NetMessageType(message) != kMessageType) return false;
  auto it = peers_.find(sender);
  // A stranger's frame is consumed without being decoded or given a voice.
  if (it == peers_.end()) return true;
  // The length is the sender's word: used only when it accounts for the frame exactly.
  const uint32_t size = VX_NetMessageSize(message);
  const uint32_t length = bytes >= kHeadBytes ? Get32(message + 4) : 0;
  // The limit on length is tested before the sum, which could wrap: a length of 0xFFFFFFFF plus 8
  // gives 7. Bytes beyond the stated size are tolerated.
  if (bytes < kHeadBytes || size > bytes || length > kMaxVoiceBytes || size != kHeadBytes + length) {
    VX_LogRefusal(kVoiceRefusals, "voice frame of %u bytes saying %u bytes of voice (from %016llx)", size, length,
                  (unsigned long long)sender);
    return true;
  }
  Peer& peer = it->second;
  // A well-formed frame opens the session even when empty, but an empty one sets no time and so
  // doesn't count as talking.
  peer.sessionError = 0;
  if (length == 0) return true;
  peer.lastReceived = Now();
  uint32_t written = 0;
  if (host::online::DecompressVoice(message + kHeadBytes, length, decompressed_, sizeof decompressed_, &written,
                                    VXSTEAM_CVoiceSound::kRate) != host::online::kVoiceOk ||
      written == 0)
    return true;
  // Made at the first decoded sound, so a silent peer holds no voice. If none could be made, the
  // id stays 0 and the next frame tries again.
  if (!peer.voice) peer.voice = VXSTEAM_CVoiceSound::Get()->CreateVoice();
  if (peer.voice) VXSTEAM_CVoiceSound::Get()->Submit(peer.voice, decompressed_, written);
  return true;
}

bool VXSTEAM_CVoiceChatManager::IsTalking(uint64_t id) const {
  const uint64_t now = Now();
  // A time of 0 means never. The limit itself is outside: 249 ms after the last voice still
  // counts, 250 doesn't.
  if (IsOwn(id)) return lastSent_ != 0 && now - lastSent_ < kTalkingMillis;
  auto it = peers_.find(id);
  return it != peers_.end() && it->second.sessionError == 0 && it->second.lastReceived != 0 &&
         now - it->second.lastReceived < kTalkingMillis;
}

GAMESTEAM_CVoiceChatManager* GAMESTEAM_CVoiceChatManager::Get() {
  static GAMESTEAM_CVoiceChatManager manager;
  return &manager;
}

int GAMESTEAM_CVoiceChatManager::HasCaptureDevice() { return VXSTEAM_CVoiceChatManager::Get()->HasCaptureDevice() ? 1 : 0; }

int GAMESTEAM_CVoiceChatManager::IsTalking(uint64_t id) {
  return VXSTEAM_CVoiceChatManager::Get()->IsTalking(id) ? 1 : 0;
}
