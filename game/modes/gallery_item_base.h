// The visual gallery's items (the image and movie viewers): each is updated and drawn once
// a frame by the gallery and carries a shown flag the gallery sets; Init answers 0 when
// the item cannot be made, and the gallery then goes on without it.
#pragma once
#include <cstdint>

class ItemBase {
 public:
  virtual ~ItemBase() = default;
  virtual int Init() { return 1; }
  virtual void Update() = 0;
  virtual void Draw() = 0;
  int32_t GetShown() const { return shown_; }
  void SetShown(int32_t shown) { shown_ = shown; }

 protected:
  int32_t shown_ = 0;
};
