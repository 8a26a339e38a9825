// The game's front to the cabinet I/O library: opens the board, queues one cycle per frame
// and answers per-node questions (features, switch bytes, coin counters, pending coin
// decreases). Every question first asks the library's status and answers "nothing" (0,
// null or -1) unless it is ready. One record for the process, built on first use; main
// thread only.
#pragma once
#include <cstdint>

#include "game/arcade/jvs_lib.h"

class VXJVS_CInputPad;

class VXJVS_IO {
 public:
  static VXJVS_IO* Get();

  // 1 when the library opened and is starting; otherwise it is closed again and 0.
  int Open(const char* port);
  int Close();
  // 0 once the library failed; queues the next cycle when the last one has finished; 1.
  int Poll();
  int IsReady();
  // The devices found (taken the first time the library is ready).
  int GetDeviceCount();
  int GetPlayers(int node);
  int GetSwitchesPerPlayer(int node);
  int GetCoinSlots(int node);
  // Player 0: the node's system switch byte; player n: the first byte of player n.
  const uint8_t* GetSwitchBytes(int node, int player);
  // The slot's counter; -2 while it is jammed or busy, 0 while disconnected, -1 when it
  // cannot be read.
  int GetCoins(int node, int slot);
  int AddCoinDecrease(int node, int slot, int amount);
  int GetPendingDecrease(int node, int slot);
  int BindPad(VXJVS_CInputPad* pad, int node, int player);

  // Waits up to `ms` on the library's clock while the library is starting (the answer:
  // whether it left that status) or exchanging a cycle.
  bool WaitWhileStarting(uint32_t ms);
  bool WaitWhileBusy(uint32_t ms);

  JvsLib& Library() { return lib_; }

 private:
  // The node's record when the library is ready and the node is a found device.
  JvsLib::Node* ReadyDevice(int node);
  int Feature(int node, uint8_t code, int parameter);

  JvsLib lib_;
  int opened_ = 0;
  int deviceCount_ = 0;
};
