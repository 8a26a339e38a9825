/*
 * Queues movie sound in a looping ring by comparing two running byte totals, written_ and played_;
 * their difference is the sound still to be heard. Track advances played_ from the play cursor, so
 * it has to run at least once per pass of the ring, which Service and Write see to.
 */
#include "host/video/movie_sound.h"

#include <algorithm>
#include <cstring>

namespace host {

MovieSound::MovieSound(SoundDevice* device) {
  if (!device) return;
  SoundBufferDesc desc;
  desc.flags = kSoundCapsCtrlVolume | kSoundCapsCtrlPan | kSoundCapsGetCurrentPosition2;
  desc.bytes = kRingBytes;
  desc.format = {2, kRate, 16};
  buffer_ = device->CreateBuffer(desc);
}

void MovieSound::Track() {
  uint32_t play = 0;
  buffer_->GetCurrentPosition(&play, nullptr);
  // Handles the wrap: from 176000 to 400 in a ring of 176400 bytes is 800 bytes played.
  played_ += (play + kRingBytes - lastCursor_) % kRingBytes;
  lastCursor_ = play;
}

void MovieSound::Write(const uint8_t* pcm, uint32_t bytes) {
  if (!buffer_ || bytes == 0) return;
  Track();
  if (written_ < played_) {
    // Ran dry: carry on just ahead of what the mixer reads next.
    uint32_t play = 0, write = 0;
    buffer_->GetCurrentPosition(&play, &write);
    offset_ = write;
    // Counts the skipped gap as written, so the difference again matches the distance between the
    // cursors.
    written_ = played_ + (write + kRingBytes - play) % kRingBytes;
  }
  bytes -= bytes % kBlock;
  // At most 132300 bytes, three quarters of a second, can be queued; a chunk that does not fit is
  // dropped whole.
  if (written_ - played_ + bytes + kTailBytes > kRingBytes) return;
  void *first, *second;
  uint32_t firstBytes, secondBytes;
  if (!buffer_->Lock(offset_, bytes + kTailBytes, &first, &firstBytes, &second, &secondBytes)) return;
  auto put = [&](uint8_t* to, uint32_t n, uint32_t from) {
    const uint32_t data = from < bytes ? std::min(n, bytes - from) : 0;
    std::memcpy(to, pcm + from, data);
    std::memset(to + data, 0, n - data);
  };
  put(static_cast<uint8_t*>(first), firstBytes, 0);
  if (secondBytes) put(static_cast<uint8_t*>(second), secondBytes, firstBytes);
  buffer_->Unlock(first, firstBytes, second, secondBytes);
  // The tail is not counted, so the next Write replaces that silence with sound.
  offset_ = (offset_ + bytes) % kRingBytes;
  written_ += bytes;
}

void MovieSound::Service(bool ended) {
  if (!buffer_) return;
  Track();
  if (ended && played_ >= written_) buffer_->Stop();
}

void MovieSound::Reset() {
  if (!buffer_) return;
  buffer_->Stop();
  buffer_->SetCurrentPosition(0);
  void *first, *second;
  uint32_t firstBytes, secondBytes;
  if (buffer_->Lock(0, kRingBytes, &first, &firstBytes, &second, &secondBytes)) {
    std::memset(first, 0, firstBytes);
    buffer_->Unlock(first, firstBytes, second, secondBytes);
  }
  // lastCursor_ must match the rewound cursor, or Track would count bytes nobody heard.
  offset_ = lastCursor_ = 0;
  written_ = played_ = 0;
}

void MovieSound::Start() {
  if (buffer_) buffer_->Play(kSoundPlayLooping);
}

void MovieSound::Stop() {
  if (buffer_) buffer_->Stop();
}

void MovieSound::SetLevels(int32_t volume, int32_t balance) {
  if (!buffer_) return;
  buffer_->SetVolume(std::clamp(volume, kSoundVolumeMin, kSoundVolumeMax));
  buffer_->SetPan(std::clamp(balance, kSoundPanLeft, kSoundPanRight));
}

}  // namespace host
