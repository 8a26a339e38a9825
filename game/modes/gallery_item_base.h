// The visual gallery's items (cursor, thumbnails, the image and movie viewers): tasks the
// visual gallery owns, updates and draws once a frame. Activation means nothing to them;
// Init answers 0 when the item cannot be made, and the gallery then goes on without it.
#pragma once
#include <cstdint>

#include "game/modes/gallery_task_base.h"

class ItemBase : public Gallery::TaskBase {
 public:
  virtual int Init() { return 1; }
  void Release() override { delete this; }
  uint32_t GetShown() const override { return shown; }
  void SetShown(uint32_t value) override { shown = value; }
  void Activate() override {}
  void Deactivate() override {}
  bool IsActive() const override { return true; }
};
