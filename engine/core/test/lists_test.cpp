/*
 * Checks the intrusive lists and the name hash table by comparing whole sequences and single links
 * after each change. Nodes carry their own links and live on the test's stack, so the lists borrow
 * them. The hash table works in two steps: InsertName queues a node and Rehash makes it visible to
 * FindValue.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/hash_table.h"
#include "engine/core/loose_list.h"

namespace {

struct Node : VX_ListNode {
  explicit Node(int v) : value(v) {}
  int value;
};

std::vector<int> Values(const VX_LooseList& list) {
  std::vector<int> out;
  // The cast holds because the lists passed here contain Node objects and nothing else.
  for (VX_ListNode* n = list.head; n; n = n->next) out.push_back(static_cast<Node*>(n)->value);
  return out;
}

TEST(LooseList, PushPopAndUnlinkEveryPosition) {
  VX_LooseList list;
  Node a(1), b(2), c(3), d(4);
  EXPECT_EQ(list.PushBack(&b), 1);
  EXPECT_EQ(list.head, &b);
  EXPECT_EQ(list.tail, &b);
  list.PushBack(&c);
  list.PushFront(&a);
  // The position comes first and the new node second, so d lands ahead of a and becomes the head.
  list.InsertBefore(&a, &d);
  EXPECT_EQ(Values(list), (std::vector<int>{4, 1, 2, 3}));

  list.Unlink(&d);  // head
  list.Unlink(&c);  // tail
  list.Unlink(&a);  // now head again; b stays the only node
  EXPECT_EQ(Values(list), (std::vector<int>{2}));
  EXPECT_EQ(list.tail, &b);
  EXPECT_EQ(list.PopFront(), &b);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  // A popped node has both links cleared, so it carries no pointer into its old list.
  EXPECT_EQ(b.next, nullptr);
  EXPECT_EQ(b.prev, nullptr);
  EXPECT_EQ(list.PopBack(), nullptr);
  EXPECT_EQ(list.PushBack(nullptr), 0);
}

TEST(LooseList, SpliceAndUnlinkRange) {
  VX_LooseList left, right, empty;
  Node n[5] = {Node(1), Node(2), Node(3), Node(4), Node(5)};
  left.PushBack(&n[0]);
  left.PushBack(&n[1]);
  for (int i = 2; i < 5; ++i) right.PushBack(&n[i]);
  EXPECT_EQ(left.SpliceBack(&empty), 1);
  EXPECT_EQ(Values(left), (std::vector<int>{1, 2}));
  EXPECT_EQ(left.SpliceBack(&right), 1);
  EXPECT_EQ(Values(left), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(right.head, nullptr);
  EXPECT_EQ(left.tail->prev, &n[3]);

  // Both ends are included: 2, 3 and 4 leave, and 1 is joined to 5. The outer links of the range
  // become null while the links inside it stay.
  left.UnlinkRange(&n[1], &n[3]);
  EXPECT_EQ(Values(left), (std::vector<int>{1, 5}));
  EXPECT_EQ(n[1].prev, nullptr);
  EXPECT_EQ(n[3].next, nullptr);
  EXPECT_EQ(n[1].next, &n[2]);

  VX_LooseList front;
  // The nodes are pushed one by one, which rebuilds the links that UnlinkRange kept between them.
  front.PushBack(&n[1]);
  front.PushBack(&n[2]);
  front.PushBack(&n[3]);
  left.SpliceFront(&front);
  EXPECT_EQ(Values(left), (std::vector<int>{2, 3, 4, 1, 5}));
}

TEST(LooseRingList, InsertAfterCurrentAndPop) {
  VX_LooseRingList ring;
  Node a(1), b(2), c(3);
  ring.Insert(&a);
  EXPECT_EQ(a.next, &a);
  ring.Insert(&b);
  ring.Insert(&c);
  EXPECT_EQ(ring.current, &c);
  EXPECT_EQ(ring.count, 3u);
  EXPECT_EQ(a.next, &b);
  EXPECT_EQ(b.next, &c);
  EXPECT_EQ(c.next, &a);
  // Pop removes the current node and moves on to its successor: c leaves and a becomes current, so
  // Advance then reaches b.
  EXPECT_EQ(ring.Pop(), &c);
  EXPECT_EQ(ring.current, &a);
  EXPECT_EQ(ring.Advance(), &b);
  ring.Pop();
  ring.Pop();
  EXPECT_EQ(ring.current, nullptr);
  EXPECT_EQ(ring.count, 0u);
  EXPECT_EQ(ring.Pop(), nullptr);
}

TEST(HashTable, PendingNodesAreFoundOnlyAfterRehash) {
  VX_HashTable table(63);
  table.InsertName("punch", 7);
  EXPECT_EQ(table.FindValue("punch"), -1);
  table.Rehash();
  EXPECT_EQ(table.FindValue("punch"), 7);
  EXPECT_EQ(table.FindValue("kick"), -1);
}

TEST(HashTable, EqualNamesKeepTheOlderAndAnagramsStayApart) {
  VX_HashTable table(64);
  table.InsertName("abc", 1);
  table.InsertName("cba", 2);
  table.InsertName("abc", 3);
  table.Rehash();
  // Both names share one hash, so a lookup must compare the text as well to tell value 1 from
  // value 2.
  EXPECT_EQ(CHashKeyC32BYTE("abc").GetHash(), CHashKeyC32BYTE("cba").GetHash());
  EXPECT_EQ(table.FindValue("abc"), 1);
  EXPECT_EQ(table.FindValue("cba"), 2);
}

TEST(HashTable, NamesAreCutTo31CharactersBeforeHashing) {
  const char* name31 = "abcdefghijklmnopqrstuvwxyz01234";
  // The two names differ only in character 32, which the cut removes, so both lead to the same
  // key.
  const char* name32 = "abcdefghijklmnopqrstuvwxyz012345";
  VX_HashTable table(63);
  table.InsertName(name31, 5);
  table.Rehash();
  EXPECT_EQ(table.FindValue(name31), 5);
  EXPECT_EQ(table.FindValue(name32), 5);
  EXPECT_EQ(CHashKeyC32BYTE("").GetHash(), 0u);
}

}  // namespace
