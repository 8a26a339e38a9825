#include "game/online/call_result_board.h"

#include <chrono>
#include <thread>

#include "engine/core/thread_object.h"

CallResultBoard::CallResultBoard() { host::online::AddListener(this); }

CallResultBoard* CallResultBoard::Get() {
  static CallResultBoard* board = new CallResultBoard;  // listens until the process ends
  return board;
}

void CallResultBoard::OnPlatformEvent(const host::online::ClientEvent& event) {
  if (event.call == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  results_.push_back(event);
  if (results_.size() > kKept) results_.pop_front();
}

bool CallResultBoard::Wait(host::online::CallId call, host::online::ClientEvent* out, uint32_t limitMs) {
  if (call == 0) return false;
  for (uint32_t waited = 0;; waited += kPauseMs) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = results_.begin(); it != results_.end(); ++it)
        if (it->call == call) {
          *out = *it;
          results_.erase(it);
          return true;
        }
    }
    // A thread being stopped gives up: the main thread that hands results over has
    // usually stopped too, and shutting down would wait out the limit.
    if (waited >= limitMs || VXSTEAM_ThreadObject::CurrentIsStopping()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
  }
}
