#include "game/online/online_storage_transfer.h"

GAME_COnlineStorageTransfer* GetOnlineStorageTransfer() {
  static GAME_COnlineStorageTransfer transfer;
  return &transfer;
}
