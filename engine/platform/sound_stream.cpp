/*
 * Keeps streamed sounds fed: a player takes a slot and its event, and each pass asks the owner of
 * every filled slot to refill itself. Passes come from the service's own thread or, in a manual
 * run, from the caller. The lock is taken afresh for each slot, so a waiting caller is held up by
 * one player's fill at most.
 */
#include "engine/platform/sound_stream.h"

#include "engine/platform/sound_player.h"

VX_SoundStream& VX_SoundStream::Get() {
  static VX_SoundStream stream;
  return stream;
}

VX_SoundStream::VX_SoundStream() {
  for (auto& owner : owners_) owner = nullptr;
}

VX_SoundStream::~VX_SoundStream() { StopThread(); }

int VX_SoundStream::StartThread() {
  if (running_) return 0;
  // StopThread leaves this at 1; without the reset a restarted thread would end at once.
  quit_ = 0;
  try {
    thread_ = std::thread(&VX_SoundStream::ThreadMain, this);
  } catch (const std::system_error&) {
    return 0;
  }
  running_ = 1;
  return 1;
}

int VX_SoundStream::StartManual() {
  if (running_) return 0;
  running_ = 1;
  return 1;
}

int VX_SoundStream::StopThread() {
  if (thread_.joinable()) {
    quit_ = 1;
    // Cuts the current wait short.
    wake_.Set();
    thread_.join();
  }
  running_ = 0;
  return 1;
}

host::AutoResetEvent* VX_SoundStream::Attach(VX_CSoundPlayer* player, uint32_t* slot) {
  if (!running_ || !player) return nullptr;
  for (uint32_t i = 0; i < kSlotCount - 1; ++i) {
    if (owners_[i].load()) continue;
    owners_[i] = player;
    if (slot) *slot = i;
    return &events_[i];
  }
  return nullptr;
}

void VX_SoundStream::Detach(uint32_t slot) {
  if (slot >= kSlotCount) return;
  std::lock_guard<std::mutex> hold(lock_);
  owners_[slot] = nullptr;
}

void VX_SoundStream::RunPass() {
  for (auto& owner : owners_) {
    std::lock_guard<std::mutex> hold(lock_);
    if (VX_CSoundPlayer* player = owner.load()) player->StreamIfReady();
  }
}

void VX_SoundStream::ThreadMain() {
  wake_.Wait(kPassMillis);
  while (!quit_) {
    RunPass();
    wake_.Wait(kPassMillis);
  }
}
