/*
 * Links and unlinks nodes by rewriting their own next and prev pointers, without allocating. The
 * straight list marks its ends with null links and with head and tail, so each edit patches either
 * a neighbour or the matching end. The ring has no ends: its links close on themselves and current
 * is the way in.
 */
#include "engine/core/loose_list.h"

int VX_LooseList::PushFront(VX_ListNode* node) {
  if (!node) return 0;
  node->prev = nullptr;
  node->next = head;
  if (head)
    head->prev = node;
  else
    tail = node;
  head = node;
  return 1;
}

int VX_LooseList::PushBack(VX_ListNode* node) {
  if (!node) return 0;
  node->next = nullptr;
  node->prev = tail;
  if (tail)
    tail->next = node;
  else
    head = node;
  tail = node;
  return 1;
}

// Takes the place before position; when position was the head, the node becomes the new head.
int VX_LooseList::InsertBefore(VX_ListNode* position, VX_ListNode* node) {
  if (!position || !node) return 0;
  node->next = position;
  node->prev = position->prev;
  if (position->prev)
    position->prev->next = node;
  else
    head = node;
  position->prev = node;
  return 1;
}

int VX_LooseList::Unlink(VX_ListNode* node) {
  if (!node) return 0;
  // No neighbours is read as being the sole node, so both ends are cleared. The node must really
  // be in this list, or the list would lose its other nodes.
  if (!node->prev && !node->next) {
    head = nullptr;
    tail = nullptr;
    return 1;
  }
  if (node->prev)
    node->prev->next = node->next;
  else
    head = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    tail = node->prev;
  node->next = nullptr;
  node->prev = nullptr;
  return 1;
}

// First must come before last, or be the same node, in this list, because only the outer links are
// looked at.
int VX_LooseList::UnlinkRange(VX_ListNode* first, VX_ListNode* last) {
  if (!first || !last) return 0;
  VX_ListNode* before = first->prev;
  VX_ListNode* after = last->next;
  if (before)
    before->next = after;
  else
    head = after;
  if (after)
    after->prev = before;
  else
    tail = before;
  first->prev = nullptr;
  last->next = nullptr;
  return 1;
}

VX_ListNode* VX_LooseList::PopFront() {
  VX_ListNode* node = head;
  if (node) Unlink(node);
  return node;
}

VX_ListNode* VX_LooseList::PopBack() {
  VX_ListNode* node = tail;
  if (node) Unlink(node);
  return node;
}

int VX_LooseList::SpliceFront(VX_LooseList* other) {
  if (!other) return 0;
  // An empty source counts as success and changes nothing.
  if (!other->head) return 1;
  if (head) {
    other->tail->next = head;
    head->prev = other->tail;
  } else {
    tail = other->tail;
  }
  head = other->head;
  // The source gives up its ends, so the moved nodes belong to one list.
  other->head = nullptr;
  other->tail = nullptr;
  return 1;
}

int VX_LooseList::SpliceBack(VX_LooseList* other) {
  if (!other) return 0;
  if (!other->head) return 1;
  if (tail) {
    tail->next = other->head;
    other->head->prev = tail;
  } else {
    head = other->head;
  }
  tail = other->tail;
  other->head = nullptr;
  other->tail = nullptr;
  return 1;
}

// With A and B in the ring and A current, inserting C gives A, C, B with C current.
int VX_LooseRingList::Insert(VX_ListNode* node) {
  if (!node) return 0;
  if (!current) {
    node->next = node;
    node->prev = node;
  } else {
    node->prev = current;
    node->next = current->next;
    current->next->prev = node;
    current->next = node;
  }
  current = node;
  ++count;
  return 1;
}

VX_ListNode* VX_LooseRingList::Pop() {
  if (!current || count == 0) return nullptr;
  VX_ListNode* node = current;
  // A node that is its own successor is the last one, so the ring becomes empty.
  if (node->next == node) {
    current = nullptr;
  } else {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    current = node->next;
  }
  node->next = nullptr;
  node->prev = nullptr;
  --count;
  return node;
}

VX_ListNode* VX_LooseRingList::Advance() {
  if (!current) return nullptr;
  current = current->next;
  return current;
}
