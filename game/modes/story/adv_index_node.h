// A name-to-index hash node of the adventure scene: the image index of the story state and
// the portraits' part indices map a file name to an index and a second value.
#pragma once
#include <cstdint>

#include "engine/core/hash_table.h"

class CHashNodeAdvIdx : public CHashNodeC32BYTE {
 public:
  int32_t second = -1;
};

class CHashNodeFactoryAdvIdx : public CHashNodeFactory {
 public:
  CHashNode* Create() override { return new CHashNodeAdvIdx; }
};
