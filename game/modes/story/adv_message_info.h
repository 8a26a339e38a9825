// The story's dialogue page: messages of the story text table shown in the message window,
// laid out for the current language (markup tags for colour, size, ruby and escapes),
// revealed by the typewriter and advanced by the player. The story state holds one; the
// message command shows a message and waits until TakeDone answers non-zero.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/draw_payloads.h"
#include "game/modes/story/adv_tween.h"

class VX_CText_ATF;
class VX_CFontBase;

// The layout of one text.
struct TextLayoutInfo {
  uint32_t characters;  // printable characters and line feeds (written and inserted)
  uint32_t lines;
  uint32_t height;
  uint32_t speaker;
  uint32_t advance;  // of all characters
  uint32_t width;    // of the widest line
};
static_assert(sizeof(TextLayoutInfo) == 24);

// What drawing a text needs of its layout (where its lines break, the size in force at its
// end), kept with what the layout depends on so a page's texts are laid out once.
struct TextBreaks {
  static constexpr uint32_t kMax = 256;
  const char16_t* text = nullptr;  // null: nothing kept
  uint32_t length = 0;
  const VX_CFontBase* font = nullptr;
  int32_t language = 0, scenario = 0, speaker = 0;
  float maxWidth = 0.0f;
  TextLayoutInfo layout{};
  float endSize = 1.0f;
  uint32_t count = 0;
  uint32_t at[kMax];
};

// One parsed markup tag: its number in the tag table (-1 none) and up to three words.
struct TextTag {
  enum : int32_t {
    kNone = -1, kClick = 0, kColor, kColorEnd, kSize, kSizeEnd, kItalic, kItalicEnd, kRuby, kRubyEnd,
    kLess, kGreater, kQuote, kCount
  };
  int32_t tag = kNone;
  uint32_t args[3] = {};
  // A colour tag with a speaker code instead of three numbers, and the code.
  bool speakerCode = false;
  char code[16] = {};
};

// The advance of a glyph: cell advance, or the inked width when it does not fit the cell.
int32_t GetGlyphAdvance(int32_t bearing, int32_t width, int32_t cell, int32_t spacing, bool english);
// Characters that may hang past the line's edge and never start a line of their own.
bool IsNoLineStartChar(char16_t c, int32_t scenario);
// English, French, Italian, German and Spanish wrap at words; the others at characters.
bool IsWordWrapLanguage(int32_t language);
// The tag at text (which ends at end); the position after it, or null when there is none.
const char16_t* ParseTextTag(const char16_t* text, const char16_t* end, TextTag* out);

// The last messages shown, for the backlog page: a ring of 512 entries that keeps one slot
// free between head and tail, so it holds the newest 511.
struct AdvBacklog {
  static constexpr uint32_t kEntries = 512;
  // Entries on one backlog page.
  static constexpr uint32_t kPage = 3;

  void Clear();
  void Add(int32_t text, int32_t name, const TextLayoutInfo& layout);
  bool Empty() const { return head == tail; }
  // The view starts at most three entries before the newest.
  void Open(uint32_t* open, uint32_t* view) const;
  void ScrollBack(uint32_t open, uint32_t* view) const;
  void ScrollForward(uint32_t open, uint32_t* view) const;
  static uint32_t Next(uint32_t i) { return (i + 1) % kEntries; }
  static uint32_t Previous(uint32_t i) { return (i + kEntries - 1) % kEntries; }

  int32_t text[kEntries];
  int32_t name[kEntries];
  TextLayoutInfo layout[kEntries];
  uint32_t head = 0;
  uint32_t tail = 0;
};

struct AdvMessageInfo {
  static constexpr uint32_t kPageLines = 32;
  static constexpr uint32_t kChoices = 8;
  static constexpr uint32_t kGlyphs = 2048;
  static constexpr int32_t kNoSpeaker = 40;
  static constexpr float kLineWidth = 1024.0f;
  static constexpr uint32_t kTextLayer = 23;

  AdvMessageInfo();
  AdvMessageInfo(const AdvMessageInfo&) = delete;
  AdvMessageInfo& operator=(const AdvMessageInfo&) = delete;

  void Reset();
  void ClearPage();
  void ClearAll();
  // (key, lip sync, message number, extra frames): the voice result, -1 when the key has no
  // text, 0 when its layout fails.
  int32_t ShowMessage(const char* key, uint32_t lipSync, uint32_t messageNumber, uint32_t extraFrames);
  void AddBlankLine();
  uint32_t TakeDone();
  uint32_t IsSkipping() const;
  uint32_t IsPromptOpen() const;
  // Lays the text of a table index out (-1 a single space) from (x, y) within the width;
  // with draw set, draws its first maxChars characters (-1 all) on the layer. 0 when there
  // is no text table or font.
  int LayoutText(int32_t textIndex, float x, float y, float maxWidth, int32_t speaker, int draw, int32_t maxChars,
                 TextLayoutInfo* out, uint32_t layer = kTextLayer);
  // Forgets the glyphs the layouts keep between texts (a new page: its font may be another).
  static void ForgetGlyphs();
  void Update();
  void Draw();
  // The window, the page-end icon and the name plate; Draw calls them in that order around the text.
  void DrawWindow();
  void DrawPageIcon();
  void DrawNamePlate();
  void DrawBacklog();
  void DrawChoices();
  // Appends a choice of the key's text (ignored past the eighth); its text index, -1 when
  // the key has no text.
  int32_t AddChoice(const char* choiceKey);
  // Pixels the name plate's middle piece stretches to for the current name.
  float NamePlateStretch() const;

  // The story text table and its font, null when the scene has none.
  const VX_CText_ATF* TextTable() const;
  const VX_CFontBase* TextFont() const;
  // The text index of a key, -1 when absent.
  int32_t FindText(const char* key) const;

  uint32_t frameCount;
  uint32_t animFrame;
  uint32_t voiceFrame;
  int32_t voiceLength;
  uint32_t extraWait;
  uint32_t shownChars;
  uint32_t totalChars;
  uint32_t lineCount;
  int32_t pageText[kPageLines];
  TextLayoutInfo pageLayout[kPageLines];
  int32_t nameText;
  uint32_t nameWidth;
  int32_t speaker;
  char key[32];
  uint32_t voiceLine;
  uint32_t textTable = 0;
  float windowPos[2];
  uint32_t windowShown;
  uint32_t windowType;
  uint32_t done;
  uint32_t lipSync;
  uint32_t choicesShown;
  uint32_t choiceCount;
  // The highlighted choice, and after the list closes the chosen one, from 0.
  uint32_t choiceCursor;
  int32_t choiceText[kChoices];
  int32_t speedOverride;
  uint32_t subtitleMode;
  uint32_t alreadyRead;
  uint32_t autoMode, skipMode, skipQuestion, sceneSkipQuestion;
  AdvBacklog backlog;
  uint32_t backlogOpen;
  uint32_t backlogView;
  // x: the strength of the full-screen dimming of window types 1, 3 and 5.
  AdvTween windowAlpha;

 private:
  void Typewriter(bool revealAll);
  void UpdateChoices();
  // The modes, questions and backlog keys; false when the scene is being left.
  bool UpdateModes();
  void AskYesNo(const char* text);
  void DrawPage();
  void DrawSubtitle();
  // LayoutText through a kept layout: laid out and kept, or drawn from the kept breaks when
  // they were made for the same text, font, language, scenario, speaker and width.
  int LayoutKept(int32_t textIndex, float x, float y, float maxWidth, int32_t speaker, int draw, int32_t maxChars,
                 TextLayoutInfo* out, uint32_t layer, TextBreaks* kept);
  // Forgets the page's kept layouts (a new page: its font may have changed).
  void ForgetLayouts();
  // Quads for the text being drawn; allocated once, reused by every draw.
  std::unique_ptr<VX_PolygonVertex[]> glyphs_;
  // The kept layouts of the page's texts, and the last the name's.
  static constexpr uint32_t kKeptLayouts = kPageLines + 1;
  static constexpr uint32_t kNameLayout = kPageLines;
  std::unique_ptr<TextBreaks[]> keptLayouts_;
};
