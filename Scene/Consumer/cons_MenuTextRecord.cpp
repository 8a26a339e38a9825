/*
 * Keeps and draws one-line texts that cross-fade inside a sliding band. UIText_SetIfOwner renews
 * the keep-alive count and, for a new text from the focus owner, moves the current text to the
 * previous slot and measures the new one. Draw counts the keep-alive down, fades and eases the
 * band, then draws both texts. A caller has to keep setting its line, even with the same text, or
 * the line fades out.
 */
#include "Scene/Consumer/cons_MenuTextRecord.h"

#include <algorithm>
#include <cstring>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/platform/last_input_kind.h"

namespace {

constexpr int32_t kTextRecordLayer = 129;
constexpr float kTextRecordDepth = 0.1f;
constexpr float kFullBandLeft = -200.0f, kFullBandWidth = 1600.0f;
constexpr float kCompactRight = 1180.0f;
constexpr float kTextInset = 295.0f;
constexpr int32_t kMarqueeWindow = 1088;

// Measured as it is drawn: with the icon set switch on when the text carries icons.
int32_t Measure(const char* text, CResidentPack* group, int32_t markup) {
  // The icon switch is shared by all text drawing, so its old value is put back after measuring.
  const int32_t iconSet = GetTextKeywordFlags()->keywordIconsForceKeyboard;
  if (markup) SetKeywordIconSet(1);
  KS_SpriteDrawParam p;
  p.textGroup = group;
  p.text = text;
  const int32_t width = MeasureLocalizeText(&p);
  SetKeywordIconSet(iconSet);
  return width;
}

int32_t KindNow() { return int32_t(VX_GetLastInputKind()); }

void DrawLine(const CMenuTextRecord* r, const VX_String64& text, int32_t frames, float opacity, float textWidth,
              int32_t compact, float y) {
  if (!text.text[0] || opacity <= 0.0f) return;
  KS_SpriteDrawParam p;
  p.textGroup = GetResidentGroup_Johchu();
  p.text = text.text;
  p.y = y - 16.0f;
  p.z = kTextRecordDepth;
  p.renderLayer = kTextRecordLayer;
  // The text's own opacity is multiplied by the band's fade: 0.5 in a band at 0.4 draws at 0.2.
  p.colour = WithAlpha(0xFFFFFFFF, opacity * r->fade);
  if (compact) {
    // Compact text hangs from the band's right edge and so moves with the band while it eases.
    p.x = float(r->x + r->bandWidth);
    p.align = KS_SpriteDrawParam::kAlignRight;
  } else {
    p.x = float(r->x) + kTextInset;
  }
  // The scroll runs on this text's own frame count, so the previous text keeps scrolling from
  // where it was when the new one starts at 0.
  if (textWidth > CMenuTextRecord::kCompactLimit) {
    p.scrollClock = frames;
    p.scrollWidth = kMarqueeWindow;
  }
  DrawLocalizeText(&p);
}

}  // namespace

void CMenuTextRecord::Init(CMenuTextRecord* record) {
  record->text = record->previousText = VX_String64{};
  record->fade = 0.0f;
  record->frames = record->previousFrames = 0;
  record->opacity = record->previousOpacity = 0.0f;
  record->width = record->previousWidth = 0.0f;
  record->compact = record->previousCompact = 0;
  record->bandWidth = 0;
  record->showOverWindows = 0;
  record->x = kRestX;
}

// Keeps the texts and their opacities, so setting the same text afterwards brings the band back in
// without a new cross-fade.
void CMenuTextRecord::Reset(CMenuTextRecord* record) {
  record->keepAlive = 0;
  record->fade = 0.0f;
  record->x = kRestX;
  record->bandWidth = 0;
  record->showOverWindows = 0;
}

CMenuTextRecord* GetHelpLine() {
  static CMenuTextRecord line(0);
  return &line;
}

CMenuTextRecord* GetControlTipsLine() {
  static CMenuTextRecord line(1);
  return &line;
}

int32_t UIText_SetIfOwner(CMenuTextRecord* record, CResidentPack* textureSource, const char* text,
                          const VX_String32& owner, int32_t textMode, int32_t markup) {
  if (!record) return 0;
  // Renewed before the checks, so a caller without the focus, or one repeating the same text,
  // still keeps the line alive. An unchanged text must return early, or its fade-in would restart
  // at every call.
  record->keepAlive = CMenuTextRecord::kKeepAliveFrames;
  if (!text || !IsUIExclusiveName(owner) || std::strcmp(record->text.text, text) == 0) return 0;
  record->markup = markup;
  record->previousText = record->text;
  record->previousFrames = record->frames;
  record->previousOpacity = record->opacity;
  record->previousWidth = record->width;
  record->previousCompact = record->compact;
  record->showOverWindows = textMode == 1 ? 1 : 0;
  record->text.Assign(text);
  record->frames = 0;
  record->opacity = 0.0f;
  record->compact = record->mode == 1 ? 1 : 0;
  record->width = float(Measure(text, textureSource, markup));
  record->measuredKind = KindNow();
  // A text this wide does not fit the compact box and uses the full band instead; above the limit
  // it also scrolls.
  if (record->width >= CMenuTextRecord::kCompactLimit) record->compact = 0;
  return 0;
}

int32_t CMenuTextRecord::Draw(CMenuTextRecord* r) {
  // Its icons changed with the device the person took up: the band follows their width.
  if (r->markup && r->measuredKind != KindNow()) {
    r->width = float(Measure(r->text.text, GetResidentGroup_Johchu(), 1));
    r->measuredKind = KindNow();
  }
  const int32_t iconSet = GetTextKeywordFlags()->keywordIconsForceKeyboard;
  if (r->markup) SetKeywordIconSet(1);
  const bool hidden = !r->showOverWindows && (GetMessageWindow(0)->open || GetMessageWindow(1)->open);
  // The fade takes five frames either way. The count is tested before it drops, so a single set
  // call lets the band rise for three draws before it falls.
  r->fade = hidden || r->keepAlive == 0 ? std::max(r->fade - 0.2f, 0.0f) : std::min(r->fade + 0.2f, 1.0f);
  if (r->keepAlive > 0) --r->keepAlive;
  ++r->frames;
  ++r->previousFrames;
  r->opacity = std::min(r->opacity + 0.1f, 1.0f);
  r->previousOpacity = std::max(r->previousOpacity - 0.1f, 0.0f);
  const float targetX = r->compact ? kCompactRight - r->width : kFullBandLeft;
  const float targetWidth = r->compact ? r->width : kFullBandWidth;
  // Moves a fifth of the way each frame. Toward the full band's -200, a line resting at 1400 goes
  // to 1080 and then 824.
  r->x = int32_t(0.2f * targetX + 0.8f * float(r->x));
  r->bandWidth = int32_t(0.2f * targetWidth + 0.8f * float(r->bandWidth));
  const float y = r->mode ? 631.0f : 674.0f;
  CResidentPack* johchu = GetResidentGroup_Johchu();
  if (johchu->ready) {
    DrawFrameWindow(kFrameWindowSideBand, float(r->x), y, float(r->bandWidth), 0.0f, kTextRecordDepth, kTextRecordLayer,
                    WithAlpha(0xFFFFFFFF, r->fade), -1, 0, 0);
    if (std::strcmp(r->text.text, "NEWS") == 0)
      DrawUISprite(MenuImage(johchu, "ks15topics00.hip"), float(r->x) + 361.0f, y - 12.0f, kTextRecordDepth,
                   WithAlpha(0xFFFFFFFF, r->fade), 1, kTextRecordLayer, 0, 1.0f, 1.0f, nullptr, 0);
  }
  // The previous text goes first so that the new one fades in over it.
  DrawLine(r, r->previousText, r->previousFrames, r->previousOpacity, r->previousWidth, r->previousCompact, y);
  DrawLine(r, r->text, r->frames, r->opacity, r->width, r->compact, y);
  SetKeywordIconSet(iconSet);
  return 0;
}
