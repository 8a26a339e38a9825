// A bucket hash table of intrusive nodes keyed by 32-byte names. Nodes are made by a
// factory, filled by the caller, and enter their buckets only at Rehash, oldest first,
// so Find answers the earliest of equal names. The table owns and deletes its nodes.
#pragma once
#include <cstdint>

#include "engine/core/loose_list.h"
#include "engine/core/name_buffer.h"

class CHashKey {
 public:
  virtual ~CHashKey() = default;
  virtual int IsEqual(const CHashKey& other) const = 0;
  virtual uint32_t GetHash() const = 0;
};

class CHashKeyC32BYTE : public CHashKey {
 public:
  CHashKeyC32BYTE() = default;
  explicit CHashKeyC32BYTE(const char* text) { name.Assign(text); }
  // Equal as zero-terminated strings.
  int IsEqual(const CHashKey& other) const override;
  // Signed sum of the first, middle and last characters.
  uint32_t GetHash() const override;

  VX_String32 name;
};

class CHashNode : public VX_ListNode {
 public:
  virtual CHashKey* GetKey() = 0;
};

// A 32-byte name and one 32-bit value: the shape every name table uses.
class CHashNodeC32BYTE : public CHashNode {
 public:
  CHashKey* GetKey() override { return &key; }

  CHashKeyC32BYTE key;
  uint32_t value = 0;
};

class CHashNodeFactory {
 public:
  virtual ~CHashNodeFactory() = default;
  virtual CHashNode* Create() = 0;
};

// Makes plain name/value nodes.
class CHashNodeFactoryC32BYTE : public CHashNodeFactory {
 public:
  CHashNode* Create() override { return new CHashNodeC32BYTE; }
};

class VX_HashTable : public VX_LooseList {
 public:
  explicit VX_HashTable(uint32_t buckets);
  ~VX_HashTable() override;
  VX_HashTable(const VX_HashTable&) = delete;
  VX_HashTable& operator=(const VX_HashTable&) = delete;

  // A new node on the pending list; it is not found until Rehash.
  CHashNode* Insert(CHashNodeFactory* factory);
  void Rehash();
  CHashNode* Find(const CHashKey& key) const;
  void DeleteAll();

  // Convenience for the usual name/value use: insert, name and value in one call.
  CHashNodeC32BYTE* InsertName(const char* name, uint32_t value);
  // The value stored under a name, or -1 when absent.
  int64_t FindValue(const char* name) const;

 private:
  VX_LooseList* buckets_ = nullptr;
  uint32_t bucketCount_ = 0;
};
