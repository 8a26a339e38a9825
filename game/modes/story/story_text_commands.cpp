// Story commands that put dialogue on screen and pace the script: the message window's
// type, visibility, dimming and speed, messages and blank lines, and the waits for frames,
// clicks and the start button. A waiting command runs again next frame until its wait ends.
#include "game/framework/menu_key_context.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_handlers.h"
#include "game/modes/story/story_stage_tweens.h"

namespace story_cmd {
namespace {

constexpr uint32_t kStartButton = 5;


// Skip mode, fast skip or an advance press; read once per run of a command.
bool SkipCondition() {
  GAME_CAdvModeInfo& story = Story();
  return story.message.IsSkipping() || story.IsAdvancePressed();
}

}  // namespace

void WaitSkippable(E&, S& s, const L& l) {
  const bool skip = l.Int(2) != 0 && SkipCondition();
  if (!s.waiting) {
    if (skip) return;
    s.waitCounter = l.Int(1);
    s.waiting = 1;
    return;
  }
  if (skip) s.waitCounter = 0;
  if (s.waitCounter > INT32_MIN) --s.waitCounter;
  if (s.waitCounter < 1) s.waiting = 0;
}

void WaitStart(E&, S& s, const L&) {
  if (!s.waiting) {
    s.waiting = 1;
    return;
  }
  if (!Story().IsButtonPressed(kStartButton, 1)) return;
  s.waiting = 0;
  GAME_UnlockMenuKeyContext();
}

void WaitClick(E&, S& s, const L&) {
  if (!s.waiting) {
    s.waiting = 1;
    return;
  }
  if (Story().IsClickPressed()) s.waiting = 0;
}

void TextWindow(E&, S&, const L& l) { Story().message.windowType = l.Word(1); }
void TextWindowDraw(E&, S&, const L& l) { Story().message.windowShown = l.Word(1); }

void Message(E& e, S& s, const L& l) {
  AdvMessageInfo& message = Story().message;
  if (!s.waiting) {
    message.ShowMessage(e.GetString(l.Word(1)), l.Int(2) <= 0 ? 1 : 0, s.line, l.Word(3));
    s.waiting = 1;
    return;
  }
  if (message.TakeDone()) s.waiting = 0;
}

void Select(E& e, S& s, const L& l) {
  AdvMessageInfo& message = Story().message;
  if (!s.waiting) {
    message.choiceCursor = message.choiceCount = 0;
    message.choicesShown = 1;
    for (uint32_t k = 1; k < 16 && l.Word(k) != 0; ++k) message.AddChoice(e.GetString(l.Word(k)));
    s.waiting = 1;
    return;
  }
  if (!message.choicesShown) s.waiting = 0;
}

void MessageBlank(E&, S&, const L&) { Story().message.AddBlankLine(); }
void MessageClear(E&, S&, const L&) { Story().message.ClearPage(); }
void MessageSpeed(E&, S&, const L& l) { Story().message.speedOverride = l.Int(1); }

// The dimming of the full-screen window types, in thousandths; a running change goes on
// from the value set.
void SetWindowAlpha(E&, S&, const L& l) { Story().message.windowAlpha.current.x = float(l.Int(1)) / 1000.0f; }
void ChangeWindowAlpha(E&, S&, const L& l) {
  const float alpha = float(l.Int(2)) / 1000.0f;
  ChangeTo(Story().message.windowAlpha, l.Int(1), kX, &alpha, l.Word(3));
}

void Update(E&, S& s, const L& l) {
  const bool skip = SkipCondition();
  if (s.waiting) {
    if (s.waitCounter > INT32_MIN) --s.waitCounter;
    if (s.waitCounter < 1) s.waiting = 0;
  } else {
    s.waitCounter = l.Int(1);
    s.waiting = 1;
  }
  if (skip && s.waiting && s.main) {
    Story().catchUpSteps = uint32_t(s.waitCounter > 0 ? s.waitCounter : 0);
    s.waitCounter = 0;
    s.waiting = 0;
  }
}

}  // namespace story_cmd
