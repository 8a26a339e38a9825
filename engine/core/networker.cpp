#include "engine/core/networker.h"

VX_NetPacketQueue* VX_NetPacketQueue::Get() {
  static VX_NetPacketQueue queue;
  return &queue;
}

int VX_NetPacketQueue::ResendTick() {
  ++resendTicks_;
  return 1;
}

int VX_NetPacketQueue::FlushSent() {
  ++flushes_;
  return 1;
}

VX_CTitleManagedStorageNULL* VX_CTitleManagedStorageNULL::Get() {
  static VX_CTitleManagedStorageNULL storage;
  return &storage;
}
