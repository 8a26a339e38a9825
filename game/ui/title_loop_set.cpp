/*
 * Carries out the script commands of the title loop on currentObject. Execute dispatches an opcode
 * through the command table, and what the table does not take goes on to ExecuteCommon. The
 * creating commands go through CreateOfKind, which makes a child and stamps its kind, then fill
 * the child's userInt from arguments, loop counters or the parent's own numbers, so a row number
 * can travel down the object tree. Page commands write pageType and pagesFinished in the UI
 * manager's TitleLoopState; several other commands read pageType to decide whether to act, so a
 * script has to choose the page before running them.
 */
#include "game/ui/title_loop_set.h"

#include "engine/platform/movie_texture.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"
#include "game/ui/title_loop_kinds.h"

namespace {

// Equals the largest fighterCount PrepareRanking can reach (16 + 3), so the diagram is built at
// full size whatever is unlocked.
constexpr int32_t kDiagramFighters = 19;
constexpr int32_t kUsePage = 3;
constexpr int32_t kWinsPage = 2;
constexpr double kScreenWidth = 1280.0;
constexpr double kScreenHeight = 768.0;
// The movie's picture is taller than the screen's share by this factor of its width.
constexpr double kMovieAspect = 0.6;


VX_Vector2 Position(int32_t x, int32_t y) { return {float(x), float(y)}; }

// The opening movie's picture size; the texture's size for a list that is not the player's.
void MoviePicture(VX_CMovieTexture* movie, double* w, double* h) {
  if (auto* played = dynamic_cast<VXSTEAM_CMovieTexture*>(movie)) {
    *w = played->GetVideoWidth();
    *h = played->GetVideoHeight();
  } else {
    *w = movie->GetWidth();
    *h = movie->GetHeight();
  }
}

}  // namespace

int TitleLoop_CBase::Execute(uint32_t opcode, const uint32_t* args) {
  // The table's rows expand into the cases, so a new command is added in the table and not in this
  // switch.
  switch (opcode) {
#define ETC_COMMAND ETC_DISPATCH_CASE
#include "game/ui/title_loop_commands.def"
#undef ETC_COMMAND
  }
  return ExecuteCommon(opcode, args);
}

void TitleLoop_CBase::UpdateKind() { TitleLoop_UpdateKind(*currentObject); }

GAME_CETCObjParam* TitleLoop_CBase::CreateOfKind(int32_t entry, uint32_t kind) {
  // A negative entry is stopped before the cast, which would turn -1 into 4294967295. Callers have
  // to expect null for it as well as for an entry that yields no child.
  GAME_CETCObjParam* child = entry >= 0 ? currentObject->CreateChildByID(uint32_t(entry)) : nullptr;
  if (child) child->kind = kind;
  return child;
}

void TitleLoop_CBase::Bare(uint32_t kind, int32_t entry) { CreateOfKind(entry, kind); }

void TitleLoop_CBase::Numbered(uint32_t kind, int32_t entry, int32_t value) {
  if (GAME_CETCObjParam* child = CreateOfKind(entry, kind)) child->userInt[0] = uint32_t(value);
}

void TitleLoop_CBase::Inherits0(uint32_t kind, int32_t entry) {
  // The number is copied once, at creation; a later change to the parent's userInt does not reach
  // the child.
  if (GAME_CETCObjParam* child = CreateOfKind(entry, kind)) child->userInt[0] = currentObject->userInt[0];
}

void TitleLoop_CBase::Inherits01(uint32_t kind, int32_t entry) {
  if (GAME_CETCObjParam* child = CreateOfKind(entry, kind))
    for (int i = 0; i < 2; ++i) child->userInt[i] = currentObject->userInt[i];
}

void TitleLoop_CBase::Inherits012(uint32_t kind, int32_t entry) {
  if (GAME_CETCObjParam* child = CreateOfKind(entry, kind))
    for (int i = 0; i < 3; ++i) child->userInt[i] = currentObject->userInt[i];
}

// The creating commands of the table, each filling its child by its form.
#define TITLE_NAMES_1 a0
#define TITLE_NAMES_2 a0, a1
// Empty here, so plain rows of the table produce nothing and their bodies are written by hand
// below. Only TITLE_CHILD rows produce a body: a row with n = 2 and form Numbered becomes
// Numbered(title::kind, a0, a1).
#define ETC_COMMAND(op, name, n)
#define TITLE_CHILD(op, name, n, kind, form) \
  void TitleLoop_CBase::name(ETC_PARAMS_##n) { form(title::kind, TITLE_NAMES_##n); }
#include "game/ui/title_loop_commands.def"
#undef TITLE_CHILD
#undef ETC_COMMAND
#undef TITLE_NAMES_2
#undef TITLE_NAMES_1

void TitleLoop_CBase::CreateRankInitials(int32_t a0) {
  // On the use page no child is made at all, so nothing has to be hidden afterwards.
  if (UiManager()->titleLoopState.pageType != kUsePage) Inherits0(title::kRankInitials, a0);
}

void TitleLoop_CBase::CreateRowChildUnlessUsePage(int32_t a0) {
  if (UiManager()->titleLoopState.pageType != kUsePage) Inherits0(title::kNone, a0);
}

void TitleLoop_CBase::CreateDiagramHeaderRow(int32_t a0) {
  for (int32_t column = 0; column < kDiagramFighters; ++column) {
    // All 19 cells come from the same entry and are told apart by userInt alone: the edge marker
    // as row, 0 to 18 as column.
    GAME_CETCObjParam* cell = CreateOfKind(a0, title::kDiagramCell);
    if (!cell) return;
    cell->userInt[0] = uint32_t(title::kDiagramEdge);
    cell->userInt[1] = uint32_t(column);
  }
}

void TitleLoop_CBase::CreateDiagramRows(int32_t a0) {
  for (int32_t row = 0; row < kDiagramFighters; ++row) {
    // One column more than there are fighters: columns 0 to 18 are opponents and the twentieth
    // carries the edge marker, giving 19 * 20 = 380 cells. The first failed creation ends both
    // loops.
    for (int32_t column = 0; column <= kDiagramFighters; ++column) {
      GAME_CETCObjParam* cell = CreateOfKind(a0, title::kDiagramCell);
      if (!cell) return;
      cell->userInt[0] = uint32_t(row);
      cell->userInt[1] = uint32_t(column < kDiagramFighters ? column : title::kDiagramEdge);
    }
  }
}

void TitleLoop_CBase::CreateRecordLabel(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  if (GAME_CETCObjParam* child = CreateOfKind(a0, title::kRecordLabel)) {
    child->userInt[0] = uint32_t(a1);
    child->position = Position(a2, a3);
  }
}

void TitleLoop_CBase::CreateRecordValue(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  if (GAME_CETCObjParam* child = CreateOfKind(a0, title::kRecordValue)) {
    // Slot 0 comes from the parent, which ties the value to its row; only slots 1 and 2 are the
    // script's arguments.
    child->userInt[0] = currentObject->userInt[0];
    child->userInt[1] = uint32_t(a1);
    child->userInt[2] = uint32_t(a2);
    child->position = Position(a3, a4);
  }
}

void TitleLoop_CBase::CreateFighterName(int32_t a0, int32_t a1, int32_t a2) {
  if (GAME_CETCObjParam* child = CreateOfKind(a0, title::kFighterName)) {
    child->userInt[0] = currentObject->userInt[0];
    child->position = Position(a1, a2);
  }
}

void TitleLoop_CBase::TitleRenderLayer38() { currentObject->renderLayer = 38; }
void TitleLoop_CBase::TitleRenderLayer36() { currentObject->renderLayer = 36; }
void TitleLoop_CBase::TitleRenderLayer37() { currentObject->renderLayer = 37; }

void TitleLoop_CBase::FitToOpeningMovie() {
  VX_CMovieTexture* movie = TitleLoop_GetMovie();
  if (!movie) return;  // the movie could not be opened: nothing to fit
  currentObject->SetTexture(0, kTitleMovieName);
  double w = 0, h = 0;
  MoviePicture(movie, &w, &h);
  // Both sizes are divisors below, so an empty picture leaves the scale as it was.
  if (w <= 0 || h <= 0) return;
  AddImageRect(0, 0, 0, int32_t(w), int32_t(h));
  // Scales are in thousandths. The vertical factor cancels the height, because 768 / 0.6 is 1280,
  // so both axes get the same size and the picture keeps its proportions. For 1920 by 1080, x is
  // 1280 / 1920, giving 666, and y is -768 / 1080 * 0.9375, giving -666.
  SetScale(int32_t(1000.0 * kScreenWidth / w), int32_t(1000.0 * (-kScreenHeight / h) * (h / w / kMovieAspect)));
}

void TitleLoop_CBase::AnimationOnWinsPage(int32_t a0) {
  if (UiManager()->titleLoopState.pageType == kWinsPage) currentObject->SetAnimation(a0);
}

void TitleLoop_CBase::AnimationOnUsePage(int32_t a0) {
  if (UiManager()->titleLoopState.pageType == kUsePage) currentObject->SetAnimation(a0);
}

void TitleLoop_CBase::RestartOnEntryUpToRows(int32_t a0, int32_t a1) {
  // Restarts when the page has a1 rows or fewer: with 10 rows, a1 = 10 restarts and a1 = 9 does
  // not. The wider type keeps a negative a1 from comparing as a huge unsigned number.
  if (int64_t(UiManager()->titleLoopState.GetRowCount()) <= a1) RestartOnEntry(a0);
}

// StepRanking polls this flag, fades out when it sees it, and clears it when the ranking is next
// entered.
void TitleLoop_CBase::EndRankingPages() { UiManager()->titleLoopState.pagesFinished = 1; }

void TitleLoop_CBase::SetKeyedChildrenSwitch(int32_t a0, int32_t a1, int32_t a2) {
  // A switch index outside the four switches is a script fault: nothing is written.
  if (a0 < 0 || uint32_t(a0) >= GAME_CETCObjParam::kLabels) return;
  // Walks the whole layer of the current object, since children are found by their parent handle.
  // Every child whose userInt[0] equals a2 is switched, not just the first.
  for (GAME_CETCObjParam* o = GAME_CETCManager::GetInstance()->First(currentObject->layer); o;
       o = GAME_CETCManager::Next(o))
    if (o->parentHandle == currentObject->handle && o->userInt[0] == uint32_t(a2)) o->switches[a0] = uint32_t(a1);
}

// These numbers are also used as kWinsPage and kUsePage above and in GetRowCount, where 3, 4 and 5
// give one row per fighter and the others 10, so they have to change together.
void TitleLoop_CBase::ShowNormalRanking() { UiManager()->titleLoopState.pageType = 0; }
void TitleLoop_CBase::ShowScoreAttackRanking() { UiManager()->titleLoopState.pageType = 1; }
void TitleLoop_CBase::ShowWinsRecord() { UiManager()->titleLoopState.pageType = 2; }
void TitleLoop_CBase::ShowCharacterUse() { UiManager()->titleLoopState.pageType = 3; }
void TitleLoop_CBase::ShowCharacterRecord() { UiManager()->titleLoopState.pageType = 4; }
void TitleLoop_CBase::ShowDiagram() { UiManager()->titleLoopState.pageType = 5; }
void TitleLoop_CBase::ShowZarnithRanking() { UiManager()->titleLoopState.pageType = 6; }

// The empty bodies keep these opcodes accepted, arguments included, without any effect.
void TitleLoop_CBase::TitleNop266() {}
void TitleLoop_CBase::TitleNop267() {}
void TitleLoop_CBase::TitleNop268() {}
void TitleLoop_CBase::TitleNop269() {}
void TitleLoop_CBase::TitleNop270() {}
void TitleLoop_CBase::TitleNop271() {}
void TitleLoop_CBase::TitleNop272() {}
void TitleLoop_CBase::TitleNop273() {}
void TitleLoop_CBase::TitleNop274() {}
void TitleLoop_CBase::TitleNop275() {}
void TitleLoop_CBase::TitleNop276() {}
void TitleLoop_CBase::TitleNop277(int32_t) {}
void TitleLoop_CBase::TitleNop279(int32_t, int32_t, int32_t, int32_t) {}
void TitleLoop_CBase::TitleNop281(int32_t) {}
void TitleLoop_CBase::TitleNop282(int32_t, int32_t, int32_t, int32_t) {}
void TitleLoop_CBase::TitleNop283(int32_t, int32_t, int32_t, int32_t) {}
void TitleLoop_CBase::TitleNop284(int32_t) {}
