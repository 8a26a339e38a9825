// The two asynchronous platform-task threads that leaderboard, replay-transfer and
// statistics work is queued on. Started by the network start-up step; stopped and joined
// by Stop or at exit.
#pragma once
#include <memory>

#include "engine/core/thread_object.h"

class VXSTEAM_CRankingThreadManager {
 public:
  static VXSTEAM_CRankingThreadManager* Get();
  ~VXSTEAM_CRankingThreadManager() { Stop(); }

  // Creates and starts both threads; answers 1 when both run.
  int Start();
  void Stop();
  VXSTEAM_CAsyncTaskThread* GetThread(int n) { return threads_[n & 1].get(); }

 private:
  std::unique_ptr<VXSTEAM_CAsyncTaskThread> threads_[2];
};
