// Fixed-capacity tables of owned polymorphic objects made by factories and addressed by
// index. Entries fill the first `count` slots; adding to a full table fails without
// calling the factory. Two marks remember counts so a scene change can free everything
// loaded after start-up, newest first. Main thread only.
#pragma once
#include <cstdint>

template <typename T>
class VX_Factory {
 public:
  virtual ~VX_Factory() = default;
  virtual T* Create() = 0;
};

template <typename T>
class VX_PtrTable {
 public:
  VX_PtrTable() = default;
  virtual ~VX_PtrTable() { Clear(); }
  VX_PtrTable(const VX_PtrTable&) = delete;
  VX_PtrTable& operator=(const VX_PtrTable&) = delete;

  // A table made again at its own capacity keeps its array, emptied.
  void Create(uint32_t n) {
    if (entries_ && n == capacity_) {
      Empty();
      return;
    }
    Clear();
    entries_ = new T*[n]();
    capacity_ = n;
  }

  // Deletes every entry from the last to the first and keeps the array (the slots past
  // `count` are always empty, so a large table holding few objects empties quickly).
  void Empty() {
    for (uint32_t i = count_; i-- > 0;) {
      delete entries_[i];
      entries_[i] = nullptr;
    }
    count_ = 0;
    marks_[0] = marks_[1] = 0;
  }

  // Deletes every entry from the last to the first and frees the array.
  void Clear() {
    for (uint32_t i = capacity_; i-- > 0;) delete entries_[i];
    delete[] entries_;
    entries_ = nullptr;
    capacity_ = 0;
    count_ = 0;
    marks_[0] = marks_[1] = 0;
  }

  int Add(VX_Factory<T>* factory, uint32_t* index) {
    if (count_ >= capacity_) return 0;
    T* object = factory->Create();
    if (!object) return 0;
    entries_[count_] = object;
    if (index) *index = count_;
    ++count_;
    return 1;
  }
  int Put(VX_Factory<T>* factory, uint32_t* index) {
    if (!factory || !index) return 0;
    return Add(factory, index);
  }
  // Stores an object already made; fails (and deletes nothing) when full.
  int AddObject(T* object, uint32_t* index) {
    if (count_ >= capacity_ || !object) return 0;
    entries_[count_] = object;
    if (index) *index = count_;
    ++count_;
    return 1;
  }

  T* Get(uint32_t index) const { return index < count_ && index < capacity_ ? entries_[index] : nullptr; }

  int Replace(VX_Factory<T>* factory, uint32_t index) {
    if (index >= count_) return 0;
    delete entries_[index];
    entries_[index] = factory->Create();
    return 1;
  }

  void SetMark(int n) { marks_[n & 1] = count_; }
  uint32_t GetMark(int n) const { return marks_[n & 1]; }
  // Deletes entries from the last down to the mark.
  void FreeToMark(int n) {
    uint32_t mark = marks_[n & 1];
    while (count_ > mark) {
      --count_;
      delete entries_[count_];
      entries_[count_] = nullptr;
    }
  }

  uint32_t Count() const { return count_; }
  uint32_t Capacity() const { return capacity_; }

 private:
  T** entries_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  uint32_t marks_[2] = {0, 0};
};
