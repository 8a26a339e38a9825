/*
 * Keeps names in two places: new nodes wait on the list the table itself inherits, and Rehash
 * moves them into the bucket lists that Find walks. Callers therefore insert, rehash and then look
 * up. DeleteAll empties both places, so nodes still waiting are freed too.
 */
#include "engine/core/hash_table.h"

#include <cstring>

int CHashKeyC32BYTE::IsEqual(const CHashKey& other) const {
  const auto* named = dynamic_cast<const CHashKeyC32BYTE*>(&other);
  return named && std::strcmp(name.text, named->name.text) == 0 ? 1 : 0;
}

uint32_t CHashKeyC32BYTE::GetHash() const {
  size_t length = std::strlen(name.text);
  if (length == 0) return 0;
  const auto* s = reinterpret_cast<const signed char*>(name.text);
  // "abc" gives 97 + 98 + 99 = 294, which is bucket 42 of 63. A one-character name counts its
  // character three times, and a negative sum wraps to a large unsigned value.
  int32_t sum = s[0] + s[length / 2] + s[length - 1];
  return static_cast<uint32_t>(sum);
}

// A request for 0 buckets becomes 1, so the modulo never divides by zero.
VX_HashTable::VX_HashTable(uint32_t buckets) : buckets_(new VX_LooseList[buckets ? buckets : 1]), bucketCount_(buckets ? buckets : 1) {}

VX_HashTable::~VX_HashTable() {
  if (buckets_) {
    // The bucket lists do not delete their nodes, so this has to come before the array goes.
    DeleteAll();
    delete[] buckets_;
  }
}

CHashNode* VX_HashTable::Insert(CHashNodeFactory* factory) {
  if (!factory) return nullptr;
  CHashNode* node = factory->Create();
  if (node) PushBack(node);
  return node;
}

void VX_HashTable::Rehash() {
  while (VX_ListNode* node = PopFront()) {
    auto* hashed = static_cast<CHashNode*>(node);
    buckets_[hashed->GetKey()->GetHash() % bucketCount_].PushBack(node);
  }
}

CHashNode* VX_HashTable::Find(const CHashKey& key) const {
  const VX_LooseList& bucket = buckets_[key.GetHash() % bucketCount_];
  for (VX_ListNode* node = bucket.head; node; node = node->next) {
    auto* hashed = static_cast<CHashNode*>(node);
    if (hashed->GetKey()->IsEqual(key)) return hashed;
  }
  return nullptr;
}

void VX_HashTable::DeleteAll() {
  for (uint32_t i = 0; i < bucketCount_; ++i)
    while (VX_ListNode* node = buckets_[i].PopFront()) delete node;
  while (VX_ListNode* node = PopFront()) delete node;
}

CHashNodeC32BYTE* VX_HashTable::InsertName(const char* name, uint32_t value) {
  CHashNodeFactoryC32BYTE factory;
  auto* node = static_cast<CHashNodeC32BYTE*>(Insert(&factory));
  node->key.name.Assign(name);
  node->value = value;
  return node;
}

int64_t VX_HashTable::FindValue(const char* name) const {
  CHashKeyC32BYTE key(name);
  auto* node = dynamic_cast<CHashNodeC32BYTE*>(Find(key));
  // Widening to 64 bits keeps a stored 0xFFFFFFFF distinct from -1.
  return node ? int64_t(node->value) : -1;
}
