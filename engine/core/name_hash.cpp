/*
 * Wraps the bucket table so that callers need not rehash: Add marks the table unsealed, and the
 * next Find moves the waiting nodes into buckets before it looks.
 */
#include "engine/core/name_hash.h"

#include <cctype>
#include <cstring>

#include "engine/core/mem_string.h"

int VX_NameHash::Key::IsEqual(const CHashKey& other) const {
  const char* b = static_cast<const Key&>(other).name;
  return (compare == kIgnoreCase ? VX_StrICmp(name, b) : std::strcmp(name, b)) == 0;
}

// Folds case whenever IsEqual does; otherwise "Abc" and "abc" could fall into different buckets
// and never be compared.
uint32_t VX_NameHash::Key::GetHash() const {
  const size_t n = std::strlen(name);
  auto c = [&](size_t i) {
    return compare == kIgnoreCase ? int32_t(std::tolower(static_cast<unsigned char>(name[i]))) : int32_t(name[i]);
  };
  return n ? uint32_t(c(0) + c(n / 2) + c(n - 1)) : 0;
}

void VX_NameHash::Add(const char* name, uint32_t value) {
  if (!name) return;
  auto* node = static_cast<Node*>(table_.Insert(&factory_));
  node->key.name = name;
  node->key.compare = compare_;
  node->value = value;
  sealed_ = false;
}

bool VX_NameHash::Find(const char* name, uint32_t* value) {
  if (!name) return false;
  if (!sealed_) table_.Rehash(), sealed_ = true;
  Key key;
  key.name = name;
  key.compare = compare_;
  const auto* node = static_cast<const Node*>(table_.Find(key));
  if (node) *value = node->value;
  return node != nullptr;
}

void VX_NameHash::Clear() {
  table_.DeleteAll();
  // Nothing is waiting after a clear, so the next Find has no need to rehash.
  sealed_ = true;
}
