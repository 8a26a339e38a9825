// The gallery's two pages (the picture browser and the sound page) and what the scene asks
// of each: update and draw, whether the player may leave it now, activation when the
// scene switches pages, and the exit record it keeps across visits. Also the one word
// that holds the sound page's music back while the scene's own music or a movie plays.
#pragma once
#include <cstdint>

struct GalleryExitRecord;

namespace Gallery {

class TaskBase {
 public:
  virtual ~TaskBase() = default;
  virtual void Update() = 0;
  virtual void Draw() = 0;
  // Deletes the task and what it owns.
  virtual void Release() = 0;
  virtual uint32_t GetShown() const = 0;
  virtual void SetShown(uint32_t value) = 0;
  virtual bool CanLeave() const { return true; }
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual bool IsActive() const = 0;
  virtual bool IsExitRequested() const { return false; }
  virtual bool SaveExitRecord(GalleryExitRecord&) { return true; }
  virtual bool RestoreExitRecord(const GalleryExitRecord&) { return true; }
  virtual bool IsMoviePlaying() const { return false; }

  int32_t state = 0;  // meaning per task
  uint32_t shown = 0;  // 1 while visible and taking part
};

bool IsBgmSuspended();
void SetBgmSuspended(bool suspended);

}  // namespace Gallery
