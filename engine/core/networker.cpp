/*
 * Hands out one shared title storage, built on first use.
 */
#include "engine/core/networker.h"

VX_CTitleManagedStorageNULL* VX_CTitleManagedStorageNULL::Get() {
  static VX_CTitleManagedStorageNULL storage;
  return &storage;
}
