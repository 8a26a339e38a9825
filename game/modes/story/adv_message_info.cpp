// The message page: showing messages (speaker, name, read bit, layout), the typewriter and
// the player's advance, and drawing the page.
#include "game/modes/story/adv_message_info.h"

#include <cstring>

#include "engine/asset/font.h"
#include "engine/core/mem_string.h"
#include "engine/core/text_table.h"
#include "engine/render/text_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/speaker_codes.h"

namespace {

constexpr uint32_t kSaveTextSpeed = 4 * 25;
constexpr uint32_t kSaveSkipUnread = 4 * 237945;
constexpr uint32_t kAutoSlack = 30;
constexpr uint32_t kSpeakerCodeUnits = 16;
constexpr float kTextX = 128.0f;

uint32_t SaveWord(uint32_t offset) { return CSaveDataManager::GetSaveData()->GetU32(offset); }

// Frames between two revealed characters; 0 reveals everything at once.
uint32_t RevealInterval(int32_t speed, bool japanese) {
  // At speed 0 a language other than Japanese reveals one character every 5 frames, so 20
  // characters take about 100 frames.
  switch (speed) {
    case 0: return japanese ? 8 : 5;
    case 1: return japanese ? 5 : 3;
    case 2: return 1;
    case 3: return 0;
    default: return 5;
  }
}

}  // namespace

AdvMessageInfo::AdvMessageInfo()
    : glyphs_(new VX_PolygonVertex[4 * kGlyphs]), keptLayouts_(new TextBreaks[kKeptLayouts]) {
  Reset();
}

// Most fields have no initialiser and get their first values here. The text table choice is not
// among the fields assigned.
void AdvMessageInfo::Reset() {
  windowPos[0] = 640.0f;
  windowPos[1] = 620.0f;
  frameCount = animFrame = voiceFrame = extraWait = 0;
  voiceLength = -1;
  nameWidth = 0;
  speaker = -1;
  std::memset(key, 0, sizeof key);
  voiceLine = 0;
  windowShown = 1;
  windowType = 0;
  done = 0;
  choicesShown = choiceCount = choiceCursor = 0;
  for (int32_t& t : choiceText) t = -1;
  speedOverride = -1;
  subtitleMode = alreadyRead = 0;
  autoMode = skipMode = skipQuestion = sceneSkipQuestion = 0;
  backlog.Clear();
  backlogOpen = backlogView = 0;
  windowAlpha.Reset(1.0f);
  ClearPage();
}

void AdvMessageInfo::ClearPage() {
  ForgetGlyphs();
  ForgetLayouts();
  lineCount = 0;
  for (int32_t& t : pageText) t = -1;
  std::memset(pageLayout, 0, sizeof pageLayout);
  shownChars = totalChars = 0;
  lipSync = 1;
  nameText = -1;
}

void AdvMessageInfo::ClearAll() {
  ClearPage();
  windowAlpha.Reset(1.0f);
  backlogOpen = 0;
}

// Looked up anew on each call, so no pointer to a table is held between calls. A resource of
// another type or a table that is not open also answers null.
const VX_CText_ATF* AdvMessageInfo::TextTable() const {
  const VX_CText_ATF* table = dynamic_cast<const VX_CText_ATF*>(GAME_SceneTextTable::Get().Get(textTable));
  return table && table->IsOpen() ? table : nullptr;
}

const VX_CFontBase* AdvMessageInfo::TextFont() const {
  const VX_CText_ATF* table = TextTable();
  return table ? VX_TextQueue::Get()->GetFont(table->fontId) : nullptr;
}

int32_t AdvMessageInfo::FindText(const char* name) const {
  const VX_CText_ATF* table = TextTable();
  return table && name ? table->FindLabel(name) : -1;
}

// Finds the text, records the message as read, works out speaker and name, lays the text out, adds
// it to page and backlog, then starts the voice. The speaker must be known before the layout and
// the voice call, which both take it.
int32_t AdvMessageInfo::ShowMessage(const char* messageKey, uint32_t lipSyncFlag, uint32_t messageNumber,
                                    uint32_t extraFrames) {
  if (lineCount >= kPageLines) return 0;
  // Window type 1 gathers messages on one page until it is cleared; in the other types a new
  // message replaces the page.
  if (windowType != 1) ClearPage();
  if (!messageKey) messageKey = "";
  char name[64];
  int32_t text = -1;
  // With this setting at 1, key "M01" is looked up as "M01a" first and falls back to "M01" when
  // that label is absent.
  if (SaveWord(kSaveTranslation) == 1) {
    VX_StrJoin(name, sizeof name, {messageKey, "a"});
    text = FindText(name);
  }
  if (text < 0) text = FindText(messageKey);
  if (text < 0) {
    done = 0;
    return -1;
  }
  voiceLine = 0;
  extraWait = extraFrames;
  nameText = -1;

  GAME_CAdvModeInfo& story = Story();
  alreadyRead = 0;
  if (story.scenario >= 0 && story.scenario < GAME_CAdvModeInfo::kScenarios &&
      messageNumber < GAME_CAdvModeInfo::kBitsPerScenario) {
    // One bit per message: number 13 is byte 1, bit 5, mask 0x20. The old bit is copied to
    // alreadyRead before it is set, so a first showing still counts as unread.
    uint8_t& byte = story.readBits[story.scenario].data[messageNumber / 8];
    const uint8_t mask = uint8_t(1u << (messageNumber % 8));
    alreadyRead = (byte & mask) ? 1 : 0;
    byte |= mask;
  }

  VX_StrJoin(key, sizeof key, {messageKey});
  // Stays in force when the key has no CHID_ text or its code matches no speaker.
  speaker = kNoSpeaker;
  VX_StrJoin(name, sizeof name, {"CHID_", key});
  if (const int32_t chid = FindText(name); chid >= 0) {
    uint32_t length = 0;
    const char16_t* code = TextTable()->GetTextByIndex(uint32_t(chid), &length);
    char16_t copy[kSpeakerCodeUnits + 1] = {};
    for (uint32_t i = 0; code && i < length && i <= kSpeakerCodeUnits; ++i) copy[i] = code[i];
    const int index = GetSpeakerIndexW(copy);
    if (index >= 0) speaker = index;
  }
  VX_StrJoin(name, sizeof name, {"NAME_", key});
  nameText = FindText(name);
  if (nameText >= 0) {
    TextLayoutInfo nameLayout{};
    if (LayoutKept(nameText, 0.0f, 0.0f, kLineWidth, speaker, 0, -1, &nameLayout, kTextLayer,
                   &keptLayouts_[kNameLayout]))
      nameWidth = nameLayout.advance;
  }
  TextLayoutInfo layout{};
  // Line count, page text and backlog change only after the layout succeeds, so a failed message
  // adds no line.
  if (!LayoutKept(text, 0.0f, 0.0f, kLineWidth, speaker, 0, -1, &layout, kTextLayer, &keptLayouts_[lineCount]))
    return 0;
  // Counts the newest message only; DrawPage shows the earlier lines of the page in full.
  totalChars = layout.characters;
  shownChars = 0;
  pageText[lineCount] = text;
  pageLayout[lineCount] = layout;
  backlog.Add(text, nameText, layout);
  ++lineCount;
  lipSync = lipSyncFlag;
  const int32_t voice = story.PlayMessageVoice(IsSpeakerVoiceOn(speaker), int(lipSync));
  done = 0;
  return voice;
}

// Index -1 lays out a single space, so the entry adds height to the page but no visible text. It
// does not enter the backlog.
void AdvMessageInfo::AddBlankLine() {
  if (lineCount >= kPageLines) return;
  pageText[lineCount] = -1;
  TextLayoutInfo layout{};
  LayoutKept(-1, 0.0f, 0.0f, kLineWidth, speaker, 0, -1, &layout, kTextLayer, &keptLayouts_[lineCount]);
  pageLayout[lineCount++] = layout;
}

// Leaves done set, so repeated calls give the same answer until ShowMessage clears it. Dropping
// the voice length makes the next message work out its own waiting time.
uint32_t AdvMessageInfo::TakeDone() {
  if (done) voiceLength = -1;
  return done;
}

uint32_t AdvMessageInfo::IsSkipping() const { return skipMode || Story().IsFastSkipHeld(); }

uint32_t AdvMessageInfo::IsPromptOpen() const { return skipQuestion || sceneSkipQuestion; }

// Characters appear when the running frame count reaches a multiple of the interval. ShowMessage
// does not restart that count, so the first character can come sooner than a full interval.
void AdvMessageInfo::Typewriter(bool revealAll) {
  ++frameCount;
  if (shownChars >= totalChars) return;
  const int32_t speed = speedOverride != -1 ? speedOverride : int32_t(SaveWord(kSaveTextSpeed));
  const uint32_t interval = RevealInterval(speed, GAME_GetLanguageIndex() == 0);
  if (revealAll || interval == 0)
    shownChars = totalChars;
  else if (frameCount % interval == 0)
    ++shownChars;
}

void AdvMessageInfo::Update() {
  if (subtitleMode) {
    shownChars = totalChars;
    return;
  }
  GAME_CAdvModeInfo& story = Story();
  // Treating the message as read is what lets skip mode and the fast skip key pass unread text, as
  // skipping below requires alreadyRead.
  if (SaveWord(kSaveSkipUnread) == 1) alreadyRead = 1;
  if (!UpdateModes()) return;
  const bool skipping = alreadyRead && (skipMode || story.IsFastSkipHeld());
  if (choicesShown) {
    UpdateChoices();
  } else if (!done) {
    // A press that completes the text does not also take it.
    const bool wasComplete = shownChars >= totalChars;
    // Asked once and kept, because a successful answer restarts the click timer and a second call
    // would see the count at zero.
    const bool advance = story.IsAdvancePressed() != 0;
    Typewriter(advance || skipping);
    if (shownChars >= totalChars) {
      // Without a voice length, one is made when the text completes. With no extra wait and
      // completion at voice frame 60 it becomes 90, and auto mode moves on once the voice frame
      // exceeds 90 + 30 = 120.
      if (voiceLength < 1) voiceLength = int32_t(extraWait + voiceFrame + kAutoSlack);
      const bool timedOut =
          autoMode && voiceLength >= 0 && int64_t(voiceFrame) > int64_t(extraWait) + voiceLength + kAutoSlack;
      if ((advance && wasComplete) || skipping || timedOut) {
        done = 1;
        story.StopVoices();
        story.ClearVoiceSpeakers();
      }
    }
  }
  windowAlpha.StepMove();
  ++voiceFrame;
  ++animFrame;
}

int32_t AdvMessageInfo::AddChoice(const char* choiceKey) {
  const int32_t text = FindText(choiceKey);
  if (text < 0) return -1;
  if (choiceCount < kChoices) choiceText[choiceCount++] = text;
  return text;
}

// Handles one key per frame, up before down before confirm, and the cursor stops at both ends of
// the list. Confirming only closes the list, leaving the cursor as the answer.
void AdvMessageInfo::UpdateChoices() {
  constexpr uint32_t kUp = 7, kDown = 8;
  GAME_CAdvModeInfo& story = Story();
  if (story.IsButtonPressed(kUp, 1)) {
    if (choiceCursor > 0) --choiceCursor;
  } else if (story.IsButtonPressed(kDown, 1)) {
    if (choiceCursor + 1 < choiceCount) ++choiceCursor;
  } else if (story.IsDecidePressed(1)) {
    choicesShown = 0;
  }
}

void AdvMessageInfo::Draw() {
  GAME_CAdvModeInfo& story = Story();
  // Only drawing stops while the key is held; the counters in Update do not depend on this test.
  if (story.IsHideHeld()) return;
  if (subtitleMode) {
    DrawSubtitle();
    return;
  }
  if (!windowShown) return;
  DrawPage();
}

void AdvMessageInfo::DrawSubtitle() {
  GAME_CAdvModeInfo& story = Story();
  if (lineCount == 0 || !story.movieText) return;
  const TextLayoutInfo& newest = pageLayout[lineCount - 1];
  const float widest = float(newest.width);
  // Centres the newest line block on the movie text position. For a widest line of 400 the text
  // starts 200 pixels to the left and may wrap at (400 + 1024) / 2 = 712, so that line still fits.
  TextLayoutInfo out{};
  LayoutText(pageText[lineCount - 1], story.movieTextPos.x - widest / 2.0f, story.movieTextPos.y,
             (widest + kLineWidth) / 2.0f, int32_t(newest.speaker), 1, -1, &out);
}

// Stacks the page's texts downwards from a start height set by window type, language and line
// count. In window type 2, a first text of five or more lines in a word-wrapping language starts
// at 542 - 10 = 532.
void AdvMessageInfo::DrawPage() {
  DrawWindow();
  if (lineCount > 0) DrawPageIcon();
  if (choicesShown) DrawChoices();
  float y = 550.0f;
  if (windowType == 1 || windowType == 3)
    y = 78.0f;
  else if (lineCount > 0 && IsWordWrapLanguage(GAME_GetLanguageIndex()) && pageLayout[0].lines >= 5)
    y = 542.0f;
  if (windowType == 2) y -= 10.0f;
  for (uint32_t i = 0; i < lineCount; ++i) {
    const bool newest = i + 1 == lineCount;
    TextLayoutInfo out{};
    // Only the newest text is cut to the typewriter's count; -1 draws the others whole.
    LayoutKept(pageText[i], kTextX, y, kLineWidth, int32_t(pageLayout[i].speaker), 1,
               newest ? int32_t(shownChars) : -1, &out, kTextLayer, &keptLayouts_[i]);
    // Uses the height stored when the message was added, so the lines below do not shift while the
    // newest text is still being revealed.
    y += float(pageLayout[i].height);
  }
  if (lineCount > 0) DrawNamePlate();
  if (backlogOpen) DrawBacklog();
}
