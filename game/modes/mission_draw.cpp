// What a lesson or challenge draws over the battle: the coach's guide text typed one
// character a frame, the success box with the command's flash icons, the challenge's
// recipe list, and the mode's label with the mission title.
#include <cstring>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/color.h"
#include "engine/render/text_queue.h"
#include "game/framework/game_work.h"
#include "game/modes/training_mode_info.h"

namespace {

constexpr uint32_t kBoxLayer = 36;
constexpr uint32_t kRecipeLayer = 129;
// Each recipe row's frame lies under its text: on the text's layer it would veil the text.
constexpr uint32_t kRecipeFrameLayer = kRecipeLayer - 1;
constexpr float kRowHeight = 50.0f;
constexpr uint32_t kRowSteps = 60;  // frames the recipe list takes to scroll one row

using mission::IsDummy;

bool UsesWideBox(int language) { return language == 1 || (language >= 4 && language <= 7); }

uint32_t ResidentImage(const char* name) {
  uint32_t handle = 0;
  FindResidentTexture(nullptr, &handle, name, nullptr);
  return handle;
}

void DrawFrame(const char* image, float x, float y, float width, float height, uint32_t colour, uint32_t layer) {
  DrawUISprite3(ResidentImage(image), x, y, width, height, 0.0f, layer, colour, 0, 1, nullptr);
}

// Which logical input each flash icon stands for.
struct IconInput {
  const char* name;
  uint32_t mask;
};
const IconInput kIconInputs[] = {{"Left", 0x8},     {"Up", 0x1},      {"Down", 0x4},      {"Right", 0x2},
                                 {"CMDA", 0x8000}, {"CMDB", 0x1000}, {"CMDC", 0x2000}, {"CMDD", 0x4000}};

void DrawLabel(const char* label, float x, float y) {
  VX_TextDrawParam param;
  KS_DrawSystemText(label, x, y, &param);
}

}  // namespace

// The typing is a battle step, not a draw: the lesson's waits read the message state, so
// it must not depend on which frames are drawn.
void GAME_CMissionModeInfo::AdvanceGuideText() {
  // Bit 8 closes the guide: both the typing and the drawing stop on it until messageState is set
  // anew, as Reset and NextLesson do.
  if (AnyPlayerPressedStart()) messageState |= 8;
  boxFade = boxFade + 1.0f > 10.0f ? 10.0f : boxFade + 1.0f;
  if (IsDummy(guideText.text) || (messageState & 8)) return;
  LayOutGuide();
  const float length = float(guideBox.glyphCount);
  // Bit 4 means the text is fully typed. A text of 3 glyphs takes three calls: typedCount goes 1,
  // 2, 3, and on the third the state becomes 4, so later calls keep the whole text shown.
  if (messageState & 4) typedCount = length;
  guideBox.reveal = typedCount;
  typedCount += 1.0f;
  if (typedCount >= length) {
    typedCount = length;
    // This is an assignment, not an OR: it also clears bit 1, which DrawTutorialTitle waits for in
    // phases 1 and 6.
    messageState = 4;
  }
}

void GAME_CMissionModeInfo::LayOutGuide() {
  const int language = GAME_GetLanguageIndex();
  guideBox.text = guideText.text;
  // Language 0 is set without wrapping; the others wrap at 900, or at 800 when the coach's face
  // takes up room.
  if (language != 0) {
    guideBox.flags |= KS_SpriteDrawParam::kWrap;
    guideBox.maxWidth = faceShown ? 800 : 900;
  } else {
    guideBox.flags &= ~KS_SpriteDrawParam::kWrap;
    guideBox.maxWidth = 0;
  }
  // The text or the width may have changed since the last layout, so the box is measured again
  // before AdvanceGuideText reads its glyph count.
  guideBox.measured = 0;
  MeasureLocalizeText(&guideBox);
}

void GAME_CMissionModeInfo::DrawGuideText() {
  if (IsDummy(guideText.text) || (messageState & 8)) return;
  LayOutGuide();
  // Drawing only reads typedCount, so skipped or repeated draws do not change the typing speed.
  guideBox.reveal = typedCount;
  guideBox.measured = 1;
  DrawLocalizeText(&guideBox);
}

void GAME_CMissionModeInfo::DrawSuccessBox() {
  const uint32_t end = coachDemo.Length();
  if (coachDemo.Has()) {
    // The icons move on one entry per draw, and before the alpha test below, so the cycle runs on
    // while the box is invisible. The step comes before the read: from 0 the first entry shown is
    // 1, and entry 0 follows after the wrap.
    ++commandDisplayIndex;
    if (commandDisplayIndex >= end) commandDisplayIndex = 0;
    const uint32_t mask = GAME_BuildDirectionMask(GAME_GetGameWork().GetCurrentSidePad(),
                                                  coachDemo.At(int32_t(commandDisplayIndex)), 1);
    // Each icon is lit when the current entry's mask holds its input. An icon whose name is not in
    // kIconInputs keeps its state.
    for (FlashIcon& icon : flashIcons)
      for (const IconInput& input : kIconInputs)
        if (std::strcmp(icon.name.text, input.name) == 0) icon.lit = (mask & input.mask) != 0;
  }
  if (guideAlpha <= 0.0f) return;
  const float a = guideAlpha;
  const int language = GAME_GetLanguageIndex();
  // The line count is read before this call lays the text out below, so the height follows an
  // earlier layout.
  const float height = (UsesWideBox(language) && successBox.lineCount >= 5 ? 120.0f : 85.0f) * a;
  // The box grows around the centre x of 640: at alpha 0.5 it starts at 505 and is 270 wide, at 1
  // it starts at 370 and is 540 wide.
  DrawFrame("cpef_les_wakublue.hip", 640.0f - 270.0f * a, 268.0f - 40.0f * a, 540.0f * a, height,
            VX_MakeColorARGB(a, 1.0f, 1.0f, 1.0f), kBoxLayer);
  // The text has no scaling of its own, so it waits until the box has its full size.
  if (a < 1.0f || IsDummy(successText.text)) return;
  successBox.text = successText.text;
  if (language != 0) {
    successBox.flags |= KS_SpriteDrawParam::kWrap;
    successBox.maxWidth = 660;
  } else {
    successBox.flags &= ~KS_SpriteDrawParam::kWrap;
    successBox.maxWidth = 0;
  }
  successBox.measured = 0;
  DrawLocalizeText(&successBox);
}

void GAME_CMissionModeInfo::DrawRecipe() {
  // While holdTimer runs, the list is frozen. CheckComboConditions has usually set conditionIndex
  // back to 0 by then, and recipeShownStep still tells which step was open when the combo ended.
  if (holdTimer == 0) {
    recipeShownStep = conditionIndex;
    const uint32_t cur = recipeShownStep;
    if (cur == 0) recipeTimer = recipeFirstRow = 0;
    // The timer starts one row ahead here, so passing the first step does not scroll a long list.
    if (cur == 1 && conditionCount > kRecipeRows) recipeTimer = kRowSteps, recipeFirstRow = 0;
    // The timer chases 60 frames per passed step. With a long list and step 2 open it runs from 60
    // to 120 and scrolls one row on reaching 120.
    if (recipeTimer < cur * kRowSteps) {
      ++recipeTimer;
      // When the open step lies more than five rows below the first visible one, the list scrolls
      // on each frame instead of waiting for a full 60.
      const bool scroll = recipeTimer % kRowSteps == 0 || cur > recipeFirstRow + 5;
      // Scrolling stops once the last step is in view, so the window does not run past the recipe.
      if (scroll && conditionCount > recipeFirstRow + kRecipeRows) ++recipeFirstRow;
    }
  }
  const uint32_t cur = recipeShownStep;
  const bool failing = holdTimer != 0;
  const float a = guideAlpha;
  const bool commands = GetCommandDisplaySetting() != 0;
  // The count is capped at the array size, because the draw may come before CheckComboConditions
  // has capped it.
  const uint32_t count = conditionCount < kConditions ? conditionCount : kConditions;
  for (uint32_t r = recipeFirstRow; r < count && r < recipeFirstRow + kRecipeRows; ++r) {
    const Condition& step = conditions[r];
    const float y = float(r - recipeFirstRow + 4) * kRowHeight;
    uint32_t colour;
    // After a failure the broken step stays white and the rest turn grey. Otherwise passed steps
    // are red, steps with bit 2 or 8 pale yellow and the others white.
    if (failing)
      colour = r == cur ? VX_MakeColorARGB(1, 1, 1, 1) : VX_MakeColorARGB(1, 0.5f, 0.5f, 0.5f);
    else if (r < cur)
      colour = VX_MakeColorARGB(1, 1, 0, 0);
    else if (step.stepFlags & 0xA)
      colour = VX_MakeColorARGB(1, 1, 1, 0.7f);
    else
      colour = VX_MakeColorARGB(1, 1, 1, 1);
    KS_SpriteDrawParam row;
    row.textGroup = GetResidentGroup("gr_johchu");
    row.x = 110.0f, row.y = y;
    row.renderLayer = kRecipeLayer;
    row.flags = KS_SpriteDrawParam::kDropShadow;
    row.colour = colour;
    row.text = commands ? step.commandTextId.text : step.textId.text;
    // The row is measured even when its text is not drawn yet, because the frame takes its width
    // from the text plus 20.
    const int32_t width = MeasureLocalizeText(&row);
    if (a >= 1.0f) {
      row.measured = 1;
      DrawLocalizeText(&row);
    }
    if (a > 0.0f) {
      const bool current = r == cur;
      const uint32_t frame = current ? (failing ? VX_MakeColorARGB(1, 1, 0, 0) : VX_MakeColorARGB(1, 1, 1, 0))
                                     : (failing ? VX_MakeColorARGB(1, 0.5f, 0.5f, 0.5f) : VX_MakeColorARGB(1, 1, 1, 1));
      // The frame slides in from the left: x is -45 at alpha 0.5 and reaches 110, the text's own
      // x, at alpha 1.
      DrawFrame(current ? "cpef_cha_wakuiro.hip" : "cpef_cha_waku.hip", a * 310.0f - 200.0f, y + 17.0f,
                float(width + 20), 42.0f, frame, kRecipeFrameLayer);
    }
  }
}

void GAME_CMissionModeInfo::DrawTutorialTitle(int32_t phase) {
  DrawLabel("TUTORIAL MODE", 770.0f, 710.0f);
  // The mode label above is drawn in any case; only the mission title gives way to a sample or the
  // mission-end menu.
  if (IsDummy(titleShown.text) || (flags & kSamplePlaying) || GetTutorialMissionEndMenu()->active) return;
  switch (phase) {
    case 2:
    case 4:
    case 5:
      return;
    case 3:
      if (guideAlpha < 1.0f) return;
      break;
    case 1:
    case 6:
      // Bit 1 is set by Reset and NextLesson and goes when the guide text is fully typed, so the
      // title waits for the typing.
      if (messageState & 1) return;
      break;
    default:
      break;
  }
  titleBox.text = titleShown.text;
  titleBox.measured = 0;
  DrawLocalizeText(&titleBox);
}

void GAME_CMissionModeInfo::DrawChallengeTitle() {
  DrawLabel("CHALLENGE MODE", 780.0f, 710.0f);
  if (IsDummy(titleShown.text)) return;
  titleBox.text = titleShown.text;
  titleBox.measured = 0;
  DrawLocalizeText(&titleBox);
}
