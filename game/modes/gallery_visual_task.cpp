/*
 * Runs the picture page as a state machine. Each Update handles the current state, then steps the
 * cursor, the thumbnails and both viewers whatever that state is. Browsing leads to a viewer, a
 * message window or an exit request; viewers and windows come back to kBrowse, while an exit
 * leaves the page inactive with its request set. The top row and the cursor index together are the
 * one selected position, which purchases, viewers and the exit record all share.
 */
#include "game/modes/gallery_visual_task.h"

#include <cstdio>

#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/platform/sound_request.h"
#include "game/framework/key_queries.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/modes/gallery_cursor.h"
#include "game/modes/gallery_grid.h"
#include "game/modes/gallery_image_viewer.h"
#include "game/modes/gallery_movie_viewer.h"
#include "game/modes/gallery_scene.h"
#include "game/modes/gallery_thumbnails.h"
#include "game/modes/gallery_unlocks.h"

namespace {

// Logical buttons of the picture page.
enum : uint32_t {
  kViewCancelKey = 2,
  kDecideKey = 3,
  kSkipKey = 5,
  kCaptionKey = 6,
  kUpKey = 7,
  kDownKey = 8,
  kLeftKey = 9,
  kRightKey = 10,
  kResetViewKey = 11,
  kPreviousItemKey = 15,
  kNextItemKey = 16,
  kGroupBackKey = 17,
  kGroupNextKey = 18
};
// The same buttons as the group jumps; they do not clash because Browse and View run in different
// states.
constexpr uint32_t kZoomInKey = 17, kZoomOutKey = 18;
constexpr int32_t kVisualSoundFade = 20;
constexpr int32_t kGridRows = 4;

bool VisualPressed(uint32_t button) { return GAME_IsKeyTrigger(kCurrentSidePlayer, button, VX_String32{}) != 0; }
bool VisualRepeated(uint32_t button) { return GAME_IsKeyRepeat(kCurrentSidePlayer, button, VX_String32{}) != 0; }
bool VisualHeld(uint32_t button) { return GAME_IsKeyOn(kCurrentSidePlayer, button, VX_String32{}) != 0; }

// Kinds the image viewer shows.
bool IsIllustration(uint32_t kind) {
  // Leans on the order of the kinds: whatever is numbered up to kGallerySpecialImage goes to the
  // image viewer.
  return kind <= kGallerySpecialImage || kind == kGalleryExtraImage || kind == kGalleryArtwork;
}

int32_t OpenGalleryWindow(const char* text, bool yesNo) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(text);
  if (yesNo)
    MsgWindow_SetYesNo(&request);
  else
    MsgWindow_SetOK(&request);
  return MsgWindow_Open(GetMessageWindow(0), request);
}

// 1 first button, 2 second (or closed without an answer), 0 while the window is open.
int32_t GalleryWindowAnswer(int32_t ticket) {
  // The answer is read before the open check, so a window that closed with 1 still gives 1.
  // Closing without an answer gives 2, which keeps the page from waiting forever.
  const int32_t answer = MsgWindow_GetResultIf(GetMessageWindow(0), ticket);
  if (answer) return answer;
  return MsgWindow_IsOpen(GetMessageWindow(0)) ? 0 : 2;
}

// One item failing to initialise fails the task; it is released at once.
template <class Item>
Item* InitItem(Item* item) {
  if (item->Init()) return item;
  item->Release();
  return nullptr;
}

}  // namespace

VisualTask* CreateVisualTask() {
  auto* task = new VisualTask;
  if (task->Init()) return task;
  // Release deletes the task, and the destructor passes over the items that stayed null.
  task->Release();
  return nullptr;
}

// The items were given pointers into cells. This body runs before the members are destroyed, so
// they are released while the array still exists.
VisualTask::~VisualTask() {
  if (cursor) cursor->Release();
  if (thumbnails) thumbnails->Release();
  if (imageViewer) imageViewer->Release();
  if (movieViewer) movieViewer->Release();
}

int VisualTask::Init() {
  // Sized once, before its address is handed out; a later resize could move the array and leave
  // the items with dangling pointers.
  cells.resize(kGalleryCells);
  GalleryContent::BuildCells(cells.data());
  cursor = InitItem(new Cursor(kGalleryColumns, kGridRows));
  thumbnails = InitItem(new ThumbnailManager(cells.data(), kGalleryCells, kGalleryColumns, kGridRows));
  imageViewer = InitItem(new ImageViewer(cells.data(), kGalleryCells));
  movieViewer = InitItem(new MovieViewer(cells.data(), kGalleryCells));
  if (!cursor || !thumbnails || !imageViewer || !movieViewer) return 0;
  exitKind = exitArgument = storyNumber = 0;
  name[0] = '\0';
  thumbnails->SetTopRow(1);
  // The inherited state starts at 0, which is kEnter here, so without this line the first Update
  // would show the page.
  state = kInactive;
  return 1;
}

void VisualTask::Activate() {
  // Only an inactive page enters, so a repeated call does not interrupt a viewer or a window.
  if (state == kInactive) state = kEnter;
}

bool VisualTask::IsMoviePlaying() const { return movieViewer && !movieViewer->Stopped(); }

// The index counts from the first cell of the top visible row: top row 3 and index 9 give 3 * 7 +
// 9 = cell 30.
int32_t VisualTask::Cell() const { return thumbnails->topRow * kGalleryColumns + cursor->index; }

bool VisualTask::SaveExitRecord(GalleryExitRecord& record) {
  record.cursor = cursor->index;
  record.topRow = thumbnails->topRow;
  record.exitKind = int32_t(exitKind);
  record.exitArgument = int32_t(exitArgument);
  std::snprintf(record.sceneName, sizeof record.sceneName, "%s", name);
  record.scenarioNumber = int32_t(storyNumber);
  return true;
}

bool VisualTask::RestoreExitRecord(const GalleryExitRecord& record) {
  GalleryGrid grid;
  // The position is read back from the grid and not from the record, so whatever Restore settles
  // on reaches both the cursor and the thumbnails.
  grid.Restore(record.cursor, record.topRow);
  cursor->Jump(grid.cursor);
  thumbnails->SetTopRow(grid.top);
  return true;
}

void VisualTask::MoveCursor(Move move) {
  // The move is worked out on a scratch grid, then copied to the cursor and the thumbnails
  // together so that the two keep naming one cell.
  GalleryGrid grid;
  grid.top = thumbnails->topRow;
  grid.cursor = cursor->index;
  switch (move) {
    case Move::kUp: grid.Up(); break;
    case Move::kDown: grid.Down(); break;
    case Move::kLeft: grid.Left(); break;
    case Move::kRight: grid.Right(); break;
    case Move::kGroupBack: grid.GroupBack(); break;
    case Move::kGroupNext: grid.GroupNext(); break;
  }
  if (grid.top == thumbnails->topRow && grid.cursor == cursor->index) return;
  cursor->MoveTo(grid.cursor, grid.scroll);
  thumbnails->SetTopRow(grid.top);
}

void VisualTask::ShowItems(uint32_t value) {
  cursor->SetShown(value);
  thumbnails->SetShown(value);
}

void VisualTask::Update() {
  switch (state) {
    case kEnter:
      ShowItems(1);
      imageViewer->SetShown(1);
      state = kBrowse;
      break;
    case kBrowse:
      Browse();
      break;
    case kViewing:
      View();
      break;
    case kMovieStart:
      StartMovie();
      break;
    case kMoviePlaying:
    case kMovieBack:
      PlayMovie();
      break;
    case kConfirm:
      if (const int32_t answer = GalleryWindowAnswer(ticket_)) {
        const int32_t cell = Cell();
        // Browse does not run while the window is open, so Cell() is still the item that was
        // offered.
        if (answer == 1 && BuyGalleryItem(cell)) {
          Thumbnail* bought = thumbnails->At(cell);
          // Thumbnails read the save only in their Init, so the bought one is updated by hand.
          bought->unlocked = bought->isNew = 1;
          PlayMenuSE_Default(VX_String32::Of("ukemi_normal.wav"));
        }
        state = kBrowse;
      }
      break;
    case kMessage:
      if (GalleryWindowAnswer(ticket_)) state = kBrowse;
      break;
    case kInactive:
      // Repeated on each inactive update, because Deactivate changes only the state and leaves the
      // hiding to this case.
      ShowItems(0);
      imageViewer->SetShown(0);
      break;
    default:
      break;
  }
  // Stepped after the switch, so a change of shown flag or position made above takes effect in the
  // same update.
  cursor->Update();
  thumbnails->Update();
  imageViewer->Update();
  movieViewer->Update();
  // A pack that could not be shown is answered here, once the viewer has let go of it.
  if (imageViewer->failed && state != kMessage && state != kInactive) {
    // Cleared first so that one failure opens one window. The grid is shown again because opening
    // the item had hidden it.
    imageViewer->failed = 0;
    ShowItems(1);
    ShowMessage("GV_CannotOpenItem");
  }
}

void VisualTask::Browse() {
  if (VisualRepeated(kUpKey)) MoveCursor(Move::kUp);
  if (VisualRepeated(kDownKey)) MoveCursor(Move::kDown);
  if (VisualRepeated(kLeftKey)) MoveCursor(Move::kLeft);
  if (VisualRepeated(kRightKey)) MoveCursor(Move::kRight);
  if (VisualPressed(kGroupBackKey)) MoveCursor(Move::kGroupBack);
  if (VisualPressed(kGroupNextKey)) MoveCursor(Move::kGroupNext);
  const int32_t cell = Cell();
  // Marked after the moves and before decide, so the lit cell is the one decide acts on.
  for (Thumbnail* t : thumbnails->thumbnails) t->selected = t->cell == cell ? 1 : 0;
  if (VisualPressed(kDecideKey)) Decide();
  UpdateTips();
}

void VisualTask::Decide() {
  const int32_t cell = Cell();
  const Thumbnail* t = thumbnails->At(cell);
  if (!t || !t->IsItem()) return;
  const int32_t flag = GalleryContent::GetFlagIndex(cell);
  if (t->unlocked) return DecideUnlocked(cell, flag);
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  const GalleryPurchase answer = JudgeGalleryPurchase(t->record->price, t->record->level, save->GetLevel(), save->GetMoney());
  if (answer == GalleryPurchase::kOffer) {
    // Nothing is paid yet; kConfirm buys the item once the first button is chosen.
    ticket_ = OpenGalleryWindow("GV_ConfirmBuyImage", true);
    state = kConfirm;
    return;
  }
  PlayMenuSE_08();
  // An item not for sale has no text, so only the sound plays and browsing goes on.
  if (const char* text = GalleryRefusalText(answer)) ShowMessage(text);
}

void VisualTask::DecideUnlocked(int32_t cell, int32_t flag) {
  Thumbnail* t = thumbnails->At(cell);
  const GalleryContentRecord& record = *t->record;
  PlayMenuSE_00();
  ShowItems(0);
  t->isNew = 0;
  // The new mark is cleared in both the thumbnail and the save; otherwise it would linger on
  // screen or return on the next visit.
  CSaveDataManager::GetInstance()->MarkOld(flag);
  switch (record.kind) {
    case kGalleryArcadeEnding:
      exitKind = GalleryExitRecord::kArcadeEnding;
      exitArgument = uint32_t(GalleryContent::EndingFighter(record.name));
      exitRequested = 1;
      // The choice is stored before the page goes inactive, and SaveExitRecord later copies it
      // out.
      state = kInactive;
      return;
    case kGalleryStaffRoll1:
    case kGalleryStaffRoll2:
    case kGalleryStaffRoll3:
      // Maps by offset, so the second staff roll gives kStaffRoll1 + 1; the three must stay
      // consecutive and in the same order in both enums.
      exitKind = GalleryExitRecord::kStaffRoll1 + (record.kind - kGalleryStaffRoll1);
      exitRequested = 1;
      state = kInactive;
      return;
    case kGalleryStoryEntry:
      exitKind = GalleryExitRecord::kStoryScene;
      std::snprintf(name, sizeof name, "%s", record.name);
      storyNumber = uint32_t(GalleryContent::StoryScenarioOfFlag(flag));
      exitRequested = 1;
      state = kInactive;
      return;
    case kGalleryMovie:
      overlay = 0.0f;
      VX_Sound::FadeAll(0, kVisualSoundFade);
      state = kMovieStart;
      return;
    default:
      if (!IsIllustration(record.kind)) return;
      imageViewer->Open(cell);
      imageViewer->ResetView();
      state = kViewing;
      return;
  }
}

void VisualTask::View() {
  if (imageViewer->Closed()) {
    ShowItems(1);
    state = kBrowse;
    return;
  }
  if (!imageViewer->Showing()) return;
  ImageViewerKeys keys;
  // Movement, zoom and cancel act for as long as they are held; decide, reset and caption act once
  // a press.
  keys.cancel = VisualHeld(kViewCancelKey);
  keys.up = VisualHeld(kUpKey), keys.down = VisualHeld(kDownKey);
  keys.left = VisualHeld(kLeftKey), keys.right = VisualHeld(kRightKey);
  keys.zoomIn = VisualHeld(kZoomInKey), keys.zoomOut = VisualHeld(kZoomOutKey);
  keys.decide = VisualPressed(kDecideKey), keys.reset = VisualPressed(kResetViewKey);
  keys.caption = VisualPressed(kCaptionKey);
  imageViewer->Input(keys);
  // Cancel wins over a step to another item in the same update.
  if (keys.cancel) return;
  if (VisualPressed(kPreviousItemKey))
    ViewNeighbour(false);
  else if (VisualPressed(kNextItemKey))
    ViewNeighbour(true);
}

void VisualTask::ViewNeighbour(bool forward) {
  PlayMenuSE_03();
  for (int32_t tries = 0; tries < kGalleryCells; ++tries) {
    // Moves the page's real cursor, so closing the viewer returns to the last picture opened.
    // Locked items and other kinds are passed over, and the try limit ends the search when nothing
    // fits.
    MoveCursor(forward ? Move::kRight : Move::kLeft);
    Thumbnail* t = thumbnails->At(Cell());
    if (t && t->unlocked && IsIllustration(t->record->kind)) {
      t->isNew = 0;
      CSaveDataManager::GetInstance()->MarkOld(GalleryContent::GetFlagIndex(Cell()));
      imageViewer->Open(Cell());
      return;
    }
  }
}

void VisualTask::StartMovie() {
  overlay += kOverlayStep;
  // At 0.05 an update the black takes about 20 updates to close; the image and the sounds are
  // dropped only behind full black.
  if (overlay < 1.0f) return;
  overlay = 1.0f;
  imageViewer->ReleaseImage();
  VX_Sound::StopAll();
  if (movieViewer->Start(Cell())) {
    Gallery::SetBgmSuspended(true);
    state = kMoviePlaying;
    return;
  }
  // Nothing to play: the grid comes back with the music the movie stopped.
  overlay = 0.0f;
  ResumeMusic();
  ShowItems(1);
  ShowMessage("GV_CannotOpenItem");
}

void VisualTask::ResumeMusic() {
  // Undoes the fade to 0 made before the movie. StopAll has also ended the music, so raising the
  // volume is not enough and it must be started again.
  VX_Sound::FadeAll(100, kVisualSoundFade);
  const uint32_t first = 0;
  PlaySoundBank4ByIndex(&first, nullptr, nullptr, 0);
}

void VisualTask::PlayMovie() {
  if (state == kMoviePlaying) {
    // The skip keys are read as held, so one already down when the movie starts ends it on the
    // next update.
    if (!movieViewer->Stopped() && !VisualHeld(kSkipKey) && !VisualHeld(kViewCancelKey)) return;
    movieViewer->Stop();
    ShowItems(1);
    // The return takes two updates: this one stops the movie with the black still up, the next
    // clears the black and resumes the music.
    state = kMovieBack;
    return;
  }
  overlay = 0.0f;
  ResumeMusic();
  state = kBrowse;
}

void VisualTask::ShowMessage(const char* text) {
  // One ticket serves both kinds of window; the state decides what its answer means.
  ticket_ = OpenGalleryWindow(text, false);
  state = kMessage;
}

void VisualTask::UpdateTips() const {
  if (GetUIExclusiveNameStack()->depth != 0) return;
  const Thumbnail* t = thumbnails->At(Cell());
  if (!t || !t->IsItem()) return;
  const uint32_t kind = t->record->kind;
  // Being for sale comes first, so a locked ending with a price shows the buy tip, and one with
  // price 0 the tip for endings.
  const char* control = !t->unlocked && t->record->price > 0                      ? "GV_ControlSelectImageBuy"
                        : kind >= kGalleryArcadeEnding && kind <= kGalleryStoryEntry ? "GV_ControlSelectImageACED"
                                                                                  : "GV_ControlSelectImage";
  UIText_SetIfOwner(GetControlTipsLine(), nullptr, control, VX_String32(), 0, 1);
  char help[32];
  const int number = GalleryContent::TextNumber(GalleryContent::GetFlagIndex(Cell()), kind, false);
  // Number 7 gives "GV_SelectImage007" when unlocked and "GV_SelectImage007Lock" when locked.
  std::snprintf(help, sizeof help, t->unlocked ? "GV_SelectImage%03d" : "GV_SelectImage%03dLock", number);
  UIText_SetIfOwner(GetHelpLine(), nullptr, help, VX_String32(), 0, 0);
}
