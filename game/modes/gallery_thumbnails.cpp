/*
 * Keeps the grid's cells in step with the save, the scroll position and the cursor. Init walks the
 * cell array once and gives the item cells their lock, new and level marks. After that the
 * manager's Update hands its shown flag down, dims cells by height and lets them step fade,
 * highlight and glide. SetTopRow changes only the targets, so a scroll plays out over the
 * following updates.
 */
#include "game/modes/gallery_thumbnails.h"

#include <cmath>

#include "game/framework/save_data_manager.h"

namespace {

constexpr float kCellFadeIn = 0.15f, kCellFadeOut = 0.1f, kCellStagger = 0.025f;
constexpr float kHighlightStep = 0.1f, kRestingHighlight = 0.65f, kDimmedHighlight = 0.2f;
constexpr float kNewPhaseStep = 0.02f;

// A third of the way to the target, at it within a pixel.
float GlideCell(float value, float target) {
  value += (target - value) / 3.0f;
  return std::fabs(target - value) < 1.0f ? target : value;
}

}  // namespace

// Alpha starts below zero to delay later cells: cell 8 starts at -0.2, so at 0.15 an update it
// first shows on the second.
Thumbnail::Thumbnail(const GalleryContentRecord* record, int32_t cell, int32_t columns)
    : record(record),
      homeX(203.0f + 135.0f * float(cell % columns)),
      homeY(318.0f + 79.0f * float(cell / columns)),
      x(homeX),
      y(homeY),
      alpha(-kCellStagger * float(cell)),
      cell(cell),
      columns(columns) {}

int Thumbnail::Init() {
  shown = 1;
  return 1;
}

bool Thumbnail::IsItem() const { return record && GalleryContent::GetGroup(record->kind) != kGalleryNoGroup; }

float Thumbnail::TargetY() const { return 318.0f + 79.0f * float(rowOffset + cell / columns); }

void Thumbnail::Update() {
  alpha = shown ? std::fmin(alpha + kCellFadeIn, 1.0f) : std::fmax(alpha - kCellFadeOut, 0.0f);
  if (selected) {
    highlight += kHighlightStep;
    if (highlight >= 0.99f) highlight = 1.0f;
  } else if (dimmed) {
    highlight = std::fmax(highlight - kHighlightStep, kDimmedHighlight);
  } else {
    // A deselected cell drops from 1 to 0.65 at once, while a dimmed one climbs back by 0.1 an
    // update.
    highlight = std::fmin(highlight + kHighlightStep, kRestingHighlight);
  }
  y = GlideCell(y, TargetY());
  x = GlideCell(x, homeX);
  newPhase -= kNewPhaseStep;
  if (newPhase < 0.01f) newPhase = 1.0f;
}

ThumbnailManager::ThumbnailManager(const GalleryContentRecord* cells, int32_t cellCount, int32_t columns, int32_t rows)
    : cells(cells), cellCount(cellCount), columns(columns), topRows((cellCount + columns - 1) / columns - rows + 1) {}

ThumbnailManager::~ThumbnailManager() {
  for (Thumbnail* t : thumbnails) t->Release();
}

int ThumbnailManager::Init() {
  const CSaveDataManager* save = CSaveDataManager::GetInstance();
  const int playerLevel = save->GetLevel();
  int32_t flag = 0;
  thumbnails.reserve(size_t(cellCount));
  for (int32_t c = 0; c < cellCount; ++c) {
    auto* t = new Thumbnail(&cells[c], c, columns);
    if (!t->Init()) {
      delete t;
      return 0;
    }
    thumbnails.push_back(t);
    // Only item cells use up a save flag, so headers and fillers must leave before the count goes
    // up.
    if (!t->IsItem()) continue;
    t->unlocked = save->IsSeen(flag) ? 1 : 0;
    t->isNew = t->unlocked && !save->IsOld(flag) ? 1 : 0;
    t->levelTooHigh = int(cells[c].level) > playerLevel ? 1 : 0;
    ++flag;
  }
  return 1;
}

void ThumbnailManager::SetTopRow(int32_t row) {
  topRow = row;
  for (Thumbnail* t : thumbnails) t->rowOffset = -row;
}

Thumbnail* ThumbnailManager::At(int32_t cell) const {
  return cell >= 0 && size_t(cell) < thumbnails.size() ? thumbnails[size_t(cell)] : nullptr;
}

void ThumbnailManager::Update() {
  for (Thumbnail* t : thumbnails) {
    if (t->record->kind == kGalleryFiller) continue;
    t->SetShown(shown);
    // Judged on the gliding y, so brightness changes as a cell passes the limit; the fifth row
    // down rests at 634 and dims.
    t->dimmed = t->y < kDimAbove || t->y > kDimBelow ? 1 : 0;
    t->Update();
  }
}
