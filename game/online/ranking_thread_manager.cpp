/*
 * Holds the two task threads in one shared instance; Start replaces both, and GetThread answers
 * null until then.
 */
#include "game/online/ranking_thread_manager.h"

VXSTEAM_CRankingThreadManager* VXSTEAM_CRankingThreadManager::Get() {
  static VXSTEAM_CRankingThreadManager manager;
  return &manager;
}

int VXSTEAM_CRankingThreadManager::Start() {
  // A restart drops the old threads first.
  Stop();
  int ok = 1;
  for (auto& thread : threads_) {
    thread = std::make_unique<VXSTEAM_CAsyncTaskThread>();
    ok &= thread->Create(4);
  }
  return ok;
}

void VXSTEAM_CRankingThreadManager::Stop() {
  for (auto& thread : threads_) thread.reset();
}
