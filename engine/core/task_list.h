// The ordered task list that runs every per-frame job. Nodes are kept in ascending
// priority (equal priorities in order of addition), made by one-method factories and
// found or killed through search engines. A pass updates live nodes (state 0) in order,
// then deletes dead ones (state 2). Main thread only; updates may add or kill tasks of
// the same list but must never delete nodes directly.
#pragma once
#include <cstdint>

#include "engine/core/loose_list.h"

class VX_Task {
 public:
  virtual uint32_t Run() = 0;
  virtual ~VX_Task() = default;
};

class VX_TaskNode : public VX_ListNode {
 public:
  static constexpr uint32_t kLive = 0;
  static constexpr uint32_t kDead = 2;

  virtual uint32_t Update() = 0;
  // A task ends itself (or is killed) by taking the dead state.
  void Kill() { state = kDead; }

  uint32_t serial = 0;
  uint32_t priority = 0;
  uint32_t state = kLive;
};

class VX_TaskNodeFactory {
 public:
  virtual ~VX_TaskNodeFactory() = default;
  // Answers a new, fully constructed node, or null when it makes none.
  virtual VX_TaskNode* Create() = 0;
};

class VX_TaskSerchEngine {
 public:
  virtual ~VX_TaskSerchEngine() = default;
  virtual int IsMatch(const VX_TaskNode& node) const = 0;
};

class VX_TaskSerchEngine_PriorityEqual : public VX_TaskSerchEngine {
 public:
  explicit VX_TaskSerchEngine_PriorityEqual(uint32_t value) : value_(value) {}
  int IsMatch(const VX_TaskNode& node) const override { return node.priority == value_; }

 private:
  uint32_t value_;
};

class VX_TaskSerchEngine_PriorityMask : public VX_TaskSerchEngine {
 public:
  explicit VX_TaskSerchEngine_PriorityMask(uint32_t mask) : mask_(mask) {}
  int IsMatch(const VX_TaskNode& node) const override { return (node.priority & mask_) != 0; }

 private:
  uint32_t mask_;
};

class VX_TaskList : public VX_Task {
 public:
  VX_TaskList() = default;
  ~VX_TaskList() override;
  VX_TaskList(const VX_TaskList&) = delete;
  VX_TaskList& operator=(const VX_TaskList&) = delete;

  // Inserts the factory's node after every node of lower or equal priority; null (and
  // nothing inserted) when the factory makes none.
  VX_TaskNode* AddTask(VX_TaskNodeFactory* factory, uint32_t priority);
  // One pass; answers the number of nodes updated.
  uint32_t Run() override;
  // The first matching node, whatever its state.
  VX_TaskNode* Find(const VX_TaskSerchEngine& engine) const;
  uint32_t KillMatching(const VX_TaskSerchEngine& engine);
  // Unlinks and deletes at once; never during a pass.
  uint32_t DeleteMatching(const VX_TaskSerchEngine& engine);
  uint32_t DeleteAll();

  VX_TaskNode* First() const { return static_cast<VX_TaskNode*>(list_.head); }
  static VX_TaskNode* Next(const VX_TaskNode* node) { return static_cast<VX_TaskNode*>(node->next); }

  // The program-wide serial counter (the next id to hand out).
  static uint32_t NextSerial();

 private:
  VX_LooseList list_;
};

// A factory that builds a node type with a default constructor.
template <typename Node>
class VX_TaskNodeFactoryOf : public VX_TaskNodeFactory {
 public:
  VX_TaskNode* Create() override { return new Node; }
};
