/*
 * Keeps one shared notice whose fade, from 0 to 1, also sets how far it has slid in. SetNoticeText
 * stores the text and its lifetime; UpdateNoticeLine counts that down, eases the fade and draws.
 * Both build their parameters in NoticeText, so the text is measured as it is drawn.
 */
#include "Scene/Consumer/cons_NoticeLine.h"

#include <algorithm>
#include <cstring>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"

namespace {

constexpr int32_t kNoticeLineLayer = 136;
constexpr float kNoticeLineDepth = 0.5f;

KS_SpriteDrawParam NoticeText(const NoticeLine& line) {
  KS_SpriteDrawParam p;
  p.textGroup = GetResidentGroup_Johchu();
  p.text = line.text.text;
  p.renderLayer = kNoticeLineLayer;
  p.z = kNoticeLineDepth;
  return p;
}

}  // namespace

NoticeLine* GetNoticeLine() {
  static NoticeLine line;
  return &line;
}

void SetNoticeText(const char* text) {
  NoticeLine* line = GetNoticeLine();
  // Compared before Assign overwrites the old text; the same text again keeps its fade and only
  // renews its time.
  if (std::strcmp(line->text.text, text ? text : "") != 0) line->fade = 0.0f;
  line->text.Assign(text);
  KS_SpriteDrawParam p = NoticeText(*line);
  line->framesLeft = int32_t(float(MeasureLocalizeText(&p)) * 0.3f + 120.0f);
}

void UpdateNoticeLine(NoticeLine* line) {
  if (line->framesLeft > 0) {
    --line->framesLeft;
    const float f = line->fade + 0.05f;
    // From 0 the first step gives 0.05 + 0.95 x 0.95 x 0.4 = 0.411.
    line->fade = f + (1.0f - f) * (1.0f - f) * 0.4f;
  } else {
    line->fade *= 0.4f;
  }
  line->fade = std::clamp(line->fade, 0.0f, 1.0f);
  CResidentPack* johchu = GetResidentGroup_Johchu();
  if (line->fade <= 0.01f || !johchu->ready) return;
  KS_SpriteDrawParam p = NoticeText(*line);
  const int32_t width = MeasureLocalizeText(&p);
  // A width of 300 with no narrow steps moves x from 1300 to 800 at full fade.
  const float x = 1300.0f - (float(width) - float(line->narrowSteps) * 80.0f + 200.0f) * line->fade;
  const float boxHeight = p.lineHeight + 2.0f;
  DrawMenuImage(johchu, "hako2.hip", x, 484.0f - boxHeight / 2.0f, 1600.0f, boxHeight, kNoticeLineDepth, kNoticeLineLayer, 0xFFFFFFFF, 1, 0,
                nullptr);
  p.x = x + 2.0f;
  p.y = 469.0f;
  DrawLocalizeText(&p);
}
