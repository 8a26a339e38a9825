// Intrusive doubly linked lists: a listed object derives from VX_ListNode and carries its
// own links. A node is in at most one list; lists never own or free their nodes, and
// operations that take a node out clear its links. Not locked: one thread per instance.
#pragma once
#include <cstdint>

class VX_ListNode {
 public:
  virtual ~VX_ListNode() = default;

  VX_ListNode* next = nullptr;
  VX_ListNode* prev = nullptr;
};

// Head and tail only, no count; nothing checks that a node belongs to this list.
class VX_LooseList {
 public:
  virtual ~VX_LooseList() = default;

  int PushFront(VX_ListNode* node);
  int PushBack(VX_ListNode* node);
  int InsertBefore(VX_ListNode* position, VX_ListNode* node);
  int Unlink(VX_ListNode* node);
  // Takes the chain first..last out; the chain keeps its inner links.
  int UnlinkRange(VX_ListNode* first, VX_ListNode* last);
  VX_ListNode* PopFront();
  VX_ListNode* PopBack();
  int SpliceFront(VX_LooseList* other);
  int SpliceBack(VX_LooseList* other);

  VX_ListNode* head = nullptr;
  VX_ListNode* tail = nullptr;
};

// A circular list with a current node and a count.
class VX_LooseRingList {
 public:
  virtual ~VX_LooseRingList() = default;

  // The node goes directly after current (or alone) and becomes current.
  int Insert(VX_ListNode* node);
  // Unlinks and answers current; its successor becomes current.
  VX_ListNode* Pop();
  VX_ListNode* Advance();

  VX_ListNode* current = nullptr;
  uint32_t count = 0;
};
