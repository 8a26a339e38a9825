/*
 * Keeps task nodes in priority order and updates the live ones on each Run. The list owns its
 * nodes and deletes them. KillMatching only marks nodes dead, which makes it usable while the list
 * is being walked; Run's second pass then removes them, whereas DeleteMatching removes them at
 * once.
 */
#include "engine/core/task_list.h"

namespace {
uint32_t g_serial = 0;
}

uint32_t VX_TaskList::NextSerial() { return g_serial; }

VX_TaskList::~VX_TaskList() { DeleteAll(); }

VX_TaskNode* VX_TaskList::AddTask(VX_TaskNodeFactory* factory, uint32_t priority) {
  // Stops at the first higher number, so equal priorities run in the order added: 5 added to 1, 5,
  // 9 lands before the 9.
  VX_TaskNode* position = First();
  while (position && position->priority <= priority) position = Next(position);
  VX_TaskNode* node = factory->Create();
  if (!node) return nullptr;
  node->priority = priority;
  node->serial = g_serial++;
  node->state = VX_TaskNode::kLive;
  if (position)
    list_.InsertBefore(position, node);
  else
    list_.PushBack(node);
  return node;
}

uint32_t VX_TaskList::Run() {
  uint32_t updated = 0;
  for (VX_TaskNode* node = First(); node;) {
    // Taken before Update, so a task added directly behind this one first runs on the next Run,
    // and Update must not delete the node that follows.
    VX_TaskNode* next = Next(node);
    if (node->state == VX_TaskNode::kLive) {
      node->Update();
      ++updated;
    }
    node = next;
  }
  for (VX_TaskNode* node = First(); node;) {
    VX_TaskNode* next = Next(node);
    if (node->state == VX_TaskNode::kDead) {
      list_.Unlink(node);
      delete node;
    }
    node = next;
  }
  return updated;
}

VX_TaskNode* VX_TaskList::Find(const VX_TaskSerchEngine& engine) const {
  for (VX_TaskNode* node = First(); node; node = Next(node))
    if (engine.IsMatch(*node)) return node;
  return nullptr;
}

uint32_t VX_TaskList::KillMatching(const VX_TaskSerchEngine& engine) {
  uint32_t count = 0;
  for (VX_TaskNode* node = First(); node; node = Next(node)) {
    if (engine.IsMatch(*node)) {
      node->state = VX_TaskNode::kDead;
      ++count;
    }
  }
  return count;
}

uint32_t VX_TaskList::DeleteMatching(const VX_TaskSerchEngine& engine) {
  uint32_t count = 0;
  for (VX_TaskNode* node = First(); node;) {
    VX_TaskNode* next = Next(node);
    if (engine.IsMatch(*node)) {
      list_.Unlink(node);
      delete node;
      ++count;
    }
    node = next;
  }
  return count;
}

uint32_t VX_TaskList::DeleteAll() {
  uint32_t count = 0;
  while (VX_ListNode* node = list_.PopFront()) {
    delete node;
    ++count;
  }
  return count;
}
