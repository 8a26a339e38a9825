// The training menu's decorations: the cursor bar, the title, the frame marks, the dotted
// lines, the value arrows, the page tint, the screen-edge gradients and one dot set a
// page, set up once a frame while the menu is open; every record then steps one frame.
#include <cmath>
#include <initializer_list>

#include "game/modes/training/training_info.h"
#include "game/modes/training/training_menu_look.h"

using namespace training_menu;

namespace {

void Place(CUISprite& s, const char* image, float x, float y, uint32_t colour, float scaleX = 1.0f,
           float scaleY = 1.0f, int32_t blend = 1) {
  s.image.Assign(image);
  s.position[0] = x;
  s.position[1] = y;
  s.colour = colour;
  s.scale[0] = scaleX;
  s.scale[1] = scaleY;
  s.blend = blend;
  s.layer = int32_t(kPanelLayer);
  s.depth = kDepth;
}

// The grey level moved by `step` towards 1 (up) or towards `low`, within low..1.
float Drift(uint32_t colour, bool up, float step, float low) {
  const float b = Brightness(colour) + (up ? step : -step);
  return b < low ? low : b > 1.0f ? 1.0f : b;
}

}  // namespace

void GAME_CTrainingModeInfo::SetUpSprites(bool openedNow) {
  const TrainingSettingRow& row = GetTrainingSettingTable()[page * kTrainingLinesPerPage + line];
  CUISprite& cursor = sprites[kCursorBar].record;
  const float cursorY = menuLineY[line] + 185.0f;
  const float y = openedNow ? cursorY : cursor.position[1] + (cursorY - cursor.position[1]) * 0.5f;
  const bool edgeLine = line == 0 || line == kTrainingLinesPerPage - 1;
  Place(cursor, "training_choice.hip", 100.0f, y, Grey(Drift(cursor.colour, edgeLine, 0.2f, 0.4f)));
  cursor.flags |= CUISprite::kCentreY;

  CUISprite& logo = sprites[kLogo].record;
  Place(logo, "training_logo.hip", 361.0f, 109.0f, 0xFFFFFFFF);
  logo.layerCount = 1;
  logo.layerImages[0].Assign("training_light.hip");
  logo.layerBlends[0] = 2;
  logo.layerWidth[0] = logo.layerHeight[0] = 1.0f;

  Place(sprites[kFrameLeft].record, "training_p2.hip", 182.0f, 161.0f, 0xFFFFFFFF);
  Place(sprites[kFrameRight].record, "training_p1.hip", 782.0f, 135.0f, 0xFFFFFFFF);
  Place(sprites[kFrameMark].record, "training_p5.hip", 829.0f, 145.0f, 0xFFFFFFFF);
  Place(sprites[kDotLineTop].record, "training_2dotline.hip", 108.0f, 210.0f, 0xFFFFFFFF, 22.125f);
  Place(sprites[kDotLineBottom].record, "training_2dotline.hip", 108.0f, 502.0f, 0xFFFFFFFF, 22.125f);

  // The value arrows stand on the cursor's line, bright where left and right change a value.
  const bool valueLine = row.kind == TrainingSettingRow::kSetting && !(row.flags & TrainingSettingRow::kAction);
  for (int32_t k : {kArrowLeft, kArrowRight}) {
    CUISprite& arrow = sprites[k].record;
    const float level = Drift(arrow.colour, valueLine, 0.1f, 0.0f);
    Place(arrow, k == kArrowLeft ? "training_carsol2.hip" : "training_carsol3.hip", k == kArrowLeft ? 134.0f : 134.0f + 652.0f,
          y, Grey(level, uint32_t(level * 255.0f)));
    arrow.flags |= CUISprite::kCentreY;
  }

  Place(sprites[kPageTint].record, "white.hip", 110.0f, 214.0f, kPageColours[page], 11.03f, 4.55f);
  Place(sprites[kEdgeLeft].record, "training_grd.hip", 0.0f, 0.0f, 0xFFFFFFFF);
  Place(sprites[kEdgeRight].record, "training_grd.hip", 1280.0f, 0.0f, 0xFFFFFFFF, -1.0f);

  for (int32_t p = 0; p < kTrainingPageCount; ++p) {
    const float x = 404.0f + 44.0f * float(p);
    const bool here = p == page;
    CUISprite& dot = sprites[kPageDots + 3 * p + 1].record;
    const float pulse = 0.5f + 0.5f * std::sin(float(dot.frame) * 0.1f);
    const float alpha = here ? 0.7f + 0.3f * pulse : 0.2f + 0.2f * pulse;
    Place(sprites[kPageDots + 3 * p].record, "training_circle.hip", x, 180.0f, here ? 0xFFFFFFFF : 0x80FFFFFF);
    Place(dot, "training_red.hip", x, 180.0f, (kPageColours[p] & 0x00FFFFFF) | uint32_t(alpha * 255.0f) << 24);
    Place(sprites[kPageDots + 3 * p + 2].record, "training_red3.hip", x, 180.0f, here ? 0xFFFFFFFF : 0x40FFFFFF, 1.0f,
          1.0f, 2);
    for (int32_t k = 0; k < 3; ++k) sprites[kPageDots + 3 * p + k].record.flags |= CUISprite::kCentred;
  }
  for (TrainingMenuSprite& s : sprites) CUISprite::Step(&s.record);
}
