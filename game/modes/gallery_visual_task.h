// The gallery's picture page: the 580-cell content array as a grid of 7 columns and 4
// visible rows under a trailing cursor, with the scroll bar and the completion rate.
// Decide on an unlocked cell opens the image viewer or the movie viewer, or asks the scene
// to leave for an ending, a staff roll or a story scene; on a locked cell it runs the
// purchase rule. Created by the gallery scene, inactive until the scene activates it.
#pragma once
#include <cstdint>
#include <vector>

#include "game/modes/gallery_content.h"
#include "game/modes/gallery_task_base.h"

class Cursor;
class ThumbnailManager;
class ImageViewer;
class MovieViewer;

class VisualTask : public Gallery::TaskBase {
 public:
  enum : int32_t {
    kEnter = 0,
    kBrowse = 1,
    kViewing = 2,
    kMovieStart = 3,
    kMoviePlaying = 4,
    kMovieBack = 5,
    kConfirm = 6,
    kMessage = 7,
    kInactive = 8
  };
  static constexpr float kKnobTop = 259.0f;
  static constexpr float kOverlayStep = 0.05f;

  ~VisualTask() override;
  // The content array and the four items; 0 when one of them cannot be made.
  int Init();

  void Update() override;
  void Draw() override;
  void Release() override { delete this; }
  uint32_t GetShown() const override { return shown; }
  void SetShown(uint32_t value) override { shown = value; }
  bool CanLeave() const override { return state == kBrowse || state == kInactive; }
  void Activate() override;
  void Deactivate() override { state = kInactive; }
  bool IsActive() const override { return state != kInactive; }
  bool IsExitRequested() const override { return exitRequested != 0; }
  bool SaveExitRecord(GalleryExitRecord& record) override;
  bool RestoreExitRecord(const GalleryExitRecord& record) override;
  bool IsMoviePlaying() const override;

  // The cell under the cursor.
  int32_t Cell() const;
  // Moves as the pad does, skipping header and filler cells (gallery_grid.h).
  enum class Move { kUp, kDown, kLeft, kRight, kGroupBack, kGroupNext };
  void MoveCursor(Move move);

  uint32_t exitRequested = 0;
  float itemAlpha = 0.0f;
  float overlay = 0.0f;  // the black before and around a movie
  float knobY = kKnobTop;
  Cursor* cursor = nullptr;
  ThumbnailManager* thumbnails = nullptr;
  ImageViewer* imageViewer = nullptr;
  MovieViewer* movieViewer = nullptr;
  uint32_t exitKind = 0;
  uint32_t exitArgument = 0;
  char name[32] = {};
  uint32_t storyNumber = 0;
  std::vector<GalleryContentRecord> cells;

 private:
  void Browse();
  void View();
  // Steps right (or left) to the next unlocked illustration and opens it.
  void ViewNeighbour(bool forward);
  void Decide();
  void DecideUnlocked(int32_t cell, int32_t flag);
  void StartMovie();
  void PlayMovie();
  // Every sound back to full and the gallery music played again.
  void ResumeMusic();
  void ShowItems(uint32_t value);
  void ShowMessage(const char* text);
  void UpdateTips() const;
  void DrawScrollBar();

  int32_t ticket_ = 0;
};

// A new picture page, or null when it cannot be set up.
VisualTask* CreateVisualTask();
