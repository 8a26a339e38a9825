/*
 * Runs a task list with tasks that write their id to a shared log, then checks the log, the
 * remaining priorities and the returned counts. A factory makes each task and hands it an optional
 * callback, through which a test kills, adds or searches in the middle of a pass. The fixture
 * empties the log before each test, so a test sees only its own updates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/task_list.h"

namespace {

std::vector<int> g_log;

struct LogTask : VX_TaskNode {
  int id = 0;
  std::function<void(LogTask&)> onUpdate;
  uint32_t Update() override {
    g_log.push_back(id);
    if (onUpdate) onUpdate(*this);
    return 0;
  }
};

struct LogFactory : VX_TaskNodeFactory {
  int id;
  std::function<void(LogTask&)> onUpdate;
  explicit LogFactory(int i, std::function<void(LogTask&)> f = nullptr) : id(i), onUpdate(std::move(f)) {}
  VX_TaskNode* Create() override {
    auto* t = new LogTask;
    t->id = id;
    // The task gets its own copy of the callback, so a factory may go out of scope while its tasks
    // are still listed.
    t->onUpdate = onUpdate;
    return t;
  }
};

std::vector<uint32_t> Priorities(const VX_TaskList& list) {
  std::vector<uint32_t> out;
  for (VX_TaskNode* n = list.First(); n; n = VX_TaskList::Next(n)) out.push_back(n->priority);
  return out;
}

class TaskListTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  VX_TaskList list;
};

TEST_F(TaskListTest, EqualPrioritiesKeepOrderOfAdditionWithRisingSerials) {
  std::vector<VX_TaskNode*> added;
  int id = 0;
  for (uint32_t p : {5u, 3u, 5u, 1u}) {
    LogFactory f(id++);
    added.push_back(list.AddTask(&f, p));
  }
  EXPECT_EQ(Priorities(list), (std::vector<uint32_t>{1, 3, 5, 5}));
  for (size_t i = 1; i < added.size(); ++i) EXPECT_EQ(added[i]->serial, added[i - 1]->serial + 1);
  EXPECT_EQ(list.Run(), 4u);
  // Ids 0 to 3 were added at priorities 5, 3, 5, 1, so id 3 runs first and the two fives run as 0,
  // then 2.
  EXPECT_EQ(g_log, (std::vector<int>{3, 1, 0, 2}));
}

TEST_F(TaskListTest, ATaskThatEndsItselfIsFoundUntilTheEndOfThePass) {
  VX_TaskSerchEngine_PriorityEqual engine(10);
  bool foundDuringPass = false;
  LogFactory ender(1, [](LogTask& t) { t.Kill(); });
  LogFactory probe(2, [&](LogTask&) { foundDuringPass = list.Find(engine) != nullptr; });
  list.AddTask(&ender, 10);
  list.AddTask(&probe, 20);
  EXPECT_EQ(list.Run(), 2u);
  EXPECT_TRUE(foundDuringPass);
  // The killed task leaves the list once the pass is over, so the next pass counts only the probe.
  EXPECT_EQ(list.Find(engine), nullptr);
  EXPECT_EQ(list.Run(), 1u);
}

TEST_F(TaskListTest, KilledBeforeReachedIsNotUpdatedAndAddedBehindRunsSamePass) {
  LogFactory victim(9);
  LogFactory late(7);
  bool done = false;
  LogFactory killer(1, [&](LogTask&) {
    if (done) return;
    done = true;
    list.KillMatching(VX_TaskSerchEngine_PriorityEqual(300));
    list.AddTask(&late, 500);
  });
  list.AddTask(&killer, 100);
  list.AddTask(&victim, 300);
  list.AddTask(&victim, 400);
  list.Run();
  // Both victims log 9, so the single 9 comes from priority 400; the one at 300 was killed before
  // its turn.
  EXPECT_EQ(g_log, (std::vector<int>{1, 9, 7}));
  EXPECT_EQ(Priorities(list), (std::vector<uint32_t>{100, 400, 500}));
}

TEST_F(TaskListTest, MaskSearchAndDeletion) {
  LogFactory f(0);
  for (uint32_t p : {0x1004000u, 0x8000000u, 0x8000001u, 0x40000005u}) list.AddTask(&f, p);
  VX_TaskSerchEngine_PriorityMask scenes(0x8000000);
  EXPECT_EQ(list.KillMatching(scenes), 2u);
  list.Run();
  EXPECT_EQ(Priorities(list), (std::vector<uint32_t>{0x1004000, 0x40000005}));
  // A mask of 0 shares no bit with a priority and so matches nothing.
  EXPECT_EQ(list.Find(VX_TaskSerchEngine_PriorityMask(0)), nullptr);
  EXPECT_EQ(list.DeleteMatching(VX_TaskSerchEngine_PriorityMask(0x40000000)), 1u);
  EXPECT_EQ(list.DeleteAll(), 1u);
  EXPECT_EQ(list.Run(), 0u);
}

TEST_F(TaskListTest, OtherStatesStayUntouched) {
  LogFactory f(0);
  VX_TaskNode* node = list.AddTask(&f, 1);
  // A task in this state is neither updated nor counted, yet it stays listed.
  node->state = 1;
  EXPECT_EQ(list.Run(), 0u);
  EXPECT_EQ(list.First(), node);
}

}  // namespace
