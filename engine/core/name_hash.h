// A short-lived hash of names to 32-bit values for binding files to each other by name
// while they load: names compared exactly or without regard to letter case. The names are
// the caller's strings and must outlive the hash; Find answers the earliest of equal names.
// Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/hash_table.h"

class VX_NameHash {
 public:
  enum Compare { kExact, kIgnoreCase };

  explicit VX_NameHash(Compare compare = kExact) : compare_(compare) {}
  VX_NameHash(const VX_NameHash&) = delete;
  VX_NameHash& operator=(const VX_NameHash&) = delete;

  // A null name is not added.
  void Add(const char* name, uint32_t value);
  // 1 with the value of the name; 0 (value untouched) when absent or null.
  bool Find(const char* name, uint32_t* value);
  void Clear();

 private:
  class Key : public CHashKey {
   public:
    int IsEqual(const CHashKey& other) const override;
    uint32_t GetHash() const override;
    const char* name = "";
    Compare compare = kExact;
  };
  class Node : public CHashNode {
   public:
    CHashKey* GetKey() override { return &key; }
    Key key;
    uint32_t value = 0;
  };
  class NodeFactory : public CHashNodeFactory {
   public:
    CHashNode* Create() override { return new Node; }
  };

  static constexpr uint32_t kBuckets = 63;
  VX_HashTable table_{kBuckets};
  NodeFactory factory_;
  Compare compare_;
  bool sealed_ = true;
};
