// How the player moves through the story text besides advancing: auto mode, skip mode (only
// through text read before), the scene-skip question and the backlog of the last messages.
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/framework/fade_task.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story/adv_message_info.h"
#include "game/modes/story/adv_mode_info.h"

namespace {

constexpr uint32_t kSkipUnreadWord = 4 * 237945;
constexpr uint32_t kModeKeyUp = 7, kModeKeyDown = 8;
constexpr int32_t kSceneSkipScenario = 18;
constexpr uint32_t kSceneSkipFlag = 120;
constexpr int32_t kLeaveStory = 5;
constexpr uint32_t kBacklogLayer = 25;
constexpr uint32_t kModeAnswerYes = 1;
constexpr float kEntryY[AdvBacklog::kPage] = {70.0f, 285.0f, 500.0f};


// The scene skip is offered only while the menu is locked, in scenario 18, and as long as common
// flag 120 is still zero. UpdateModes sets that flag on a yes, so the question does not come back
// while the flag stays set.
bool SceneSkipAllowed() {
  GAME_CAdvModeInfo& story = Story();
  return story.menuLocked && story.scenario == kSceneSkipScenario && story.commonFlags.data[kSceneSkipFlag] == 0;
}

// The keys that end auto and skip mode; each test runs so that a press is taken.
bool AnyModeKey() {
  GAME_CAdvModeInfo& story = Story();
  const bool advance = story.IsAdvancePressed() != 0;
  return advance || story.IsSkipPressed() || story.IsFastSkipHeld() || story.IsAutoPressed() || story.IsHideHeld() ||
         story.IsOptionMenuPressed() || story.IsSceneSkipPressed();
}

}  // namespace

void AdvBacklog::Clear() {
  head = tail = 0;
  for (uint32_t i = 0; i < kEntries; ++i) text[i] = name[i] = -1, layout[i] = TextLayoutInfo{};
}

void AdvBacklog::Add(int32_t textIndex, int32_t nameIndex, const TextLayoutInfo& textLayout) {
  text[head] = textIndex;
  name[head] = nameIndex;
  layout[head] = textLayout;
  head = Next(head);
  // When head catches up with tail, the oldest message is given up. One slot therefore stays
  // unused, and head == tail can only mean an empty backlog.
  if (head == tail) tail = Next(tail);
}

void AdvBacklog::Open(uint32_t* open, uint32_t* view) const {
  // With nothing to show neither output is written, so the caller's open flag and view keep their
  // values.
  if (Empty()) return;
  *open = 1;
  *view = head;
  // Steps back from the newest message by up to a page. With a page of three and five messages
  // kept, the view starts at the third; with two it stops at tail and shows both.
  for (uint32_t step = 0; step < kPage && *view != tail; ++step) *view = Previous(*view);
}

void AdvBacklog::ScrollBack(uint32_t open, uint32_t* view) const {
  if (open && *view != tail) *view = Previous(*view);
}

void AdvBacklog::ScrollForward(uint32_t open, uint32_t* view) const {
  if (!open) return;
  uint32_t at = *view;
  // Looks a full page ahead before moving. If head turns up within it, the newest message is
  // already on the page and the view stays, so the last page is not scrolled into blank rows.
  for (uint32_t step = 0; step < kPage; ++step) {
    at = Next(at);
    if (at == head) return;
  }
  *view = Next(*view);
}

// Only opens the window; the answer is read by UpdateModes in a later call, once the window has
// closed.
void AdvMessageInfo::AskYesNo(const char* text) {
  GAME_CMessageBoxParam request;
  request.Init();
  MsgWindow_SetYesNo(&request);
  request.text.Assign(text);
  MsgWindow_Open(GetMessageWindow(0), request);
}

// At most one branch runs per call, in order of priority: a running mode, a pending question, the
// open backlog, then new key presses. The key that ends auto mode thus cannot also start skip mode
// in the same call. False is returned only when a scene skip is confirmed.
bool AdvMessageInfo::UpdateModes() {
  GAME_CAdvModeInfo& story = Story();
  const MsgWindow* window = GetMessageWindow(0);
  if (autoMode) {
    if (AnyModeKey()) autoMode = 0;
  } else if (skipMode) {
    if (AnyModeKey() || !alreadyRead || choicesShown) skipMode = 0;
  } else if (skipQuestion) {
    if (!MsgWindow_IsOpen(window)) {
      if (uint32_t(MsgWindow_GetResult(window)) == kModeAnswerYes) skipMode = 1;
      skipQuestion = 0;
    }
  } else if (sceneSkipQuestion) {
    if (!MsgWindow_IsOpen(window)) {
      // Cleared before the result is looked at, because a yes returns early.
      sceneSkipQuestion = 0;
      if (uint32_t(MsgWindow_GetResult(window)) == kModeAnswerYes) {
        if (story.scenario == kSceneSkipScenario) story.commonFlags.data[kSceneSkipFlag] = 1;
        story.sceneRequest = kLeaveStory;
        return false;
      }
    }
  } else if (backlogOpen) {
    if (story.IsBacklogPressed())
      backlogOpen = 0;
    else if (story.IsRepeatPressed(kModeKeyUp))
      backlog.ScrollBack(backlogOpen, &backlogView);
    else if (story.IsRepeatPressed(kModeKeyDown))
      backlog.ScrollForward(backlogOpen, &backlogView);
  } else if (story.IsAutoPressed()) {
    autoMode = 1;
  } else if (alreadyRead && story.IsSkipPressed()) {
    const bool all = CSaveDataManager::GetSaveData()->GetU32(kSkipUnreadWord) == 1;
    AskYesNo(all ? "STRPOP_SKIPCHECK_ALL" : "STRPOP_SKIPCHECK");
    // The question counts as pending only if the window really opened. Otherwise the next call
    // would take the result of some earlier window as the answer.
    skipQuestion = MsgWindow_IsOpen(window) ? 1 : 0;
  } else if (SceneSkipAllowed() && story.IsSceneSkipPressed()) {
    AskYesNo("STRPOP_SCENESKIPCHECK");
    sceneSkipQuestion = MsgWindow_IsOpen(window) ? 1 : 0;
  } else if (story.IsBacklogPressed()) {
    backlog.Open(&backlogOpen, &backlogView);
  }
  return true;
}

void AdvMessageInfo::DrawBacklog() {
  GAME_DrawScreenRect(kBacklogLayer, 0.0f, 0.0f, 1280.0f, 768.0f, 0xE5000000);
  uint32_t at = backlogView;
  for (uint32_t i = 0; i < AdvBacklog::kPage && at != backlog.head; ++i, at = AdvBacklog::Next(at)) {
    // The speaker was stored with the message's layout, so text and name are laid out again for
    // the same speaker.
    const int32_t entrySpeaker = int32_t(backlog.layout[at].speaker);
    TextLayoutInfo out{};
    LayoutText(backlog.text[at], 128.0f, kEntryY[i], kLineWidth, entrySpeaker, 1, -1, &out, kBacklogLayer);
    // An index of -1 means the message has no speaker name. Otherwise the name sits 48 pixels
    // above its text, at 22 for the first row.
    if (backlog.name[at] != -1)
      LayoutText(backlog.name[at], 64.0f, kEntryY[i] - 48.0f, kLineWidth, entrySpeaker, 1, -1, &out, kBacklogLayer);
  }
  UIText_SetIfOwner(GetControlTipsLine(), nullptr, "BACKLOGTIPS_00", VX_String32{}, 0, 1);
}
