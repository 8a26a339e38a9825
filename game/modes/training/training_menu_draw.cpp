// The training screen's drawing: the dummy's status, the damage and input-history panels,
// and, while the menu is open, its panel of one page of ten lines over a blue-noise layer.
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <string_view>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_Keyframes.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/color.h"
#include "engine/render/device_renderer.h"
#include "engine/render/draw_commands.h"
#include "game/framework/game_work.h"
#include "game/modes/training/training_info.h"
#include "game/modes/training/training_menu_look.h"
#include "game/online/network_mode.h"

using namespace training_menu;

namespace {

constexpr float kStatusY = 170.0f;
// Period of the hidden menu's hint in frames. The keyframes in DrawMenu end at 90 too, so change
// both together.
constexpr uint32_t kHintCycle = 90;
// The gauges' fill: the option windows' gauge blue on every page. The page colours (page 1's
// is magenta) tint the panel; a bar of pure magenta read as a missing picture.
constexpr uint32_t kGaugeFill = 0xFF40A0FF;


// The handle starts as kNoTextureHandle, the value DrawInputInfo checks for before it builds any
// vertices.
uint32_t Image(const char* name) {
  uint32_t handle = kNoTextureHandle;
  FindResidentTexture(nullptr, &handle, name, nullptr);
  return handle;
}

// Scales the alpha the colour already has rather than replacing it: 0xE0202020 at 0.5 gives 224 *
// 0.5 = 112, so 0x70202020. The factor is held to 0..1, so the rounded alpha cannot spill out of
// its byte.
uint32_t WithAlpha(uint32_t colour, float factor) {
  const float a = float(colour >> 24) * (factor < 0.0f ? 0.0f : factor > 1.0f ? 1.0f : factor);
  return (colour & 0x00FFFFFF) | uint32_t(a + 0.5f) << 24;
}

// A text at (x, y), scaled about that point; literal draws the text itself.
void Text(const char* text, float x, float y, uint32_t colour, uint32_t align, float scale = 1.0f,
          bool literal = false, uint32_t layer = kTextLayer) {
  KS_SpriteDrawParam p;
  p.x = x;
  p.y = y;
  p.z = kDepth;
  p.renderLayer = layer;
  p.text = text;
  p.colour = colour;
  p.align = align;
  p.literal = literal ? 1 : 0;
  // Declared outside the branch because p.transform points at it until DrawLocalizeText has run.
  KS_TextTransform t;
  if (scale != 1.0f) {
    // Moves the anchor to the origin, scales there and moves it back; without the two moves the
    // text's position would be scaled as well.
    t.matrix = VX_Matrix::Translation(-x, -y, 0.0f);
    t.matrix.MultiplyBy(VX_Matrix::Scaling(scale, scale, 1.0f));
    t.matrix.MultiplyBy(VX_Matrix::Translation(x, y, 0.0f));
    p.transform = &t;
  }
  DrawLocalizeText(&p);
}

// Drawn as literal text so that the digits are not taken for a text id. Sixteen bytes hold any
// int32_t, the longest being eleven characters with its sign.
void Number(int32_t value, float x, float y, uint32_t colour, uint32_t align, float scale = 1.0f) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  Text(digits, x, y, colour, align, scale, true);
}

// Rows that do nothing under the current enemy setting.
bool IsIdleRow(const TrainingSettingRow& row, int32_t enemy) {
  const std::string_view name = row.name;
  if (name == "TRI_CPULevel") return enemy != 2;
  for (const char* dummyOnly : {"TRI_Posing", "TRI_Guard", "TRI_GuardSwitch", "TRI_GuardType", "TRI_ThrowReject",
                                "TRI_AirUkemi", "TRI_QuickUkemi", "TRI_GetUp", "TRI_StaggerRecover", "TRI_FreezeRecover"})
    if (name == dummyOnly) return enemy != 0;
  return false;
}

}  // namespace

// The image starts 100 left of the given x: DrawPanel passes 490, which puts the image at 390,
// while its fill begins at 500.
void DrawTrainingGaugeFrame(float x, float y, uint32_t colour) {
  DrawUISprite(Image("training_waku.hip"), x - 100.0f, y, kDepth, colour, 1, kPanelLayer, 0, 1.0f, 1.0f, nullptr, 0);
}

// The hidden menu shows nothing but a blinking hint. Otherwise the status, damage and input panels
// are drawn with the menu open or closed, and the menu's panel only while kMenuOpen is set, which
// includes both slides.
void GAME_CTrainingModeInfo::DrawMenu() {
  if (flags & kMenuHidden) {
    // Both statics outlive a hide, so the hint goes on from where it stopped the last time.
    static uint32_t hintFrame = 0;
    static int32_t hintText = 0;
    const float n = float(hintFrame++ % kHintCycle);
    const float alpha = InterpolateKeyframes(n, 0.0f, 15.0f, 1.0f, 75.0f, 1.0f, 90.0f, 0.0f, 0.0f, 0.0f);
    // The alpha is zero at the start of each cycle, so the two texts change places once in 90
    // frames, while neither can be seen.
    if (alpha == 0.0f) hintText ^= 1;
    Text(hintText ? "MenuHideCancelSTEAM" : "MenuHideCancel", 100.0f, 200.0f, WithAlpha(0xFFFFFFFF, alpha), 0);
    return;
  }
  DrawDummyStatus();
  if (GetTrainingSettingByName("TRI_AttackInfo") != 0) DrawAttackInfo();
  DrawInputInfo();
  if (!(flags & kMenuOpen)) return;
  // The battle under the open menu is halted: the renderer puts its picture back from a
  // copy while its nodes stay the same, rather than drawing it again.
  if (IsActive()) VXSTEAM_CRenderer::Get()->KeepLayersBelow(kNoiseLayer);
  DrawPanel();
}

// Picks a text id by the dummy's mode and places it on the side of the screen away from the damage
// panel: right-aligned at 1184 when the current side is 0, else from 96. A mode without a text
// draws nothing.
void GAME_CTrainingModeInfo::DrawDummyStatus() const {
  static const char* const kStandBy[4] = {"TrainingEtc_StandBySlot1", "TrainingEtc_StandBySlot2",
                                          "TrainingEtc_StandBySlot3", "TrainingEtc_StandBySlot4"};
  static const char* const kController[4] = {"TrainingEtc_Controler1", "TrainingEtc_Controler2",
                                             "TrainingEtc_Controler3", "TrainingEtc_Controler4"};
  const char* text = nullptr;
  switch (dummyMode) {
    case kDummyIdle: text = "TrainingEtc_TrainingDummy"; break;
    case kDummyStandBy: {
      const int32_t slot = GetTrainingSettingByName("TRI_ActiveSlot");
      // The setting may hold any number, so it is held to the four texts: -1 shows the first, 7
      // the fourth.
      text = kStandBy[slot < 0 ? 0 : slot > 3 ? 3 : slot];
      break;
    }
    case kDummyRecording: text = "TrainingEtc_Recording"; break;
    case kDummyPlayback: text = "TrainingEtc_Playing"; break;
    case kDummyWaitingForPad: text = "TrainingEtc_PleasePushEnter"; break;
    case kPadControlledDummy: text = controller >= 0 && controller < 4 ? kController[controller] : nullptr; break;
    case kDummyComputer: text = "TrainingEtc_CPU"; break;
    case kDummyAttack: text = "TrainingEtc_Attack"; break;
    default: break;
  }
  if (!text) return;
  const bool sideZero = GAME_GetGameWork().GetCurrentSide() == 0;
  const bool counted = dummyMode == kDummyRecording || dummyMode == kDummyPlayback;
  // -1 means no position. A recording's position goes before a playback's; if both are -1, the
  // text is drawn without a number.
  const int32_t frame = recordPosition != -1 ? recordPosition : playbackPosition;
  if (counted && frame != -1) {
    // On the right the text ends at 1074 instead of 1184, which leaves 110 for the frame number
    // that ends at the edge.
    Text(text, sideZero ? 1074.0f : 96.0f, kStatusY, 0xFFFFFFFF, sideZero ? KS_SpriteDrawParam::kAlignRight : 0, 0.5f);
    Number(frame, sideZero ? 1184.0f : 400.0f, kStatusY, 0xFFFFFFFF, KS_SpriteDrawParam::kAlignRight, 0.5f);
  } else {
    Text(text, sideZero ? 1184.0f : 96.0f, kStatusY, 0xFFFFFFFF, sideZero ? KS_SpriteDrawParam::kAlignRight : 0, 0.5f);
  }
}

void GAME_CTrainingModeInfo::DrawAttackInfo() {
  const int side = GAME_GetGameWork().GetCurrentSide();
  // The current side's opponent: side 0 gives player 1 and side 1 gives player 0. Without such an
  // object the first two values show as 0.
  const OBJ_CCharBase* dummy = BATTLE_CObjectManager::GetInstance()->GetPlayer((side & 1) ^ 1);
  const int32_t last = dummy ? dummy->lastDamage : 0, combo = dummy ? dummy->comboDamage : 0;
  // The maximum is gathered while drawing, which is why this method is not const and has to run
  // during a combo to catch its peak.
  if (combo > maxComboDamage) maxComboDamage = combo;
  const bool sideZero = side == 0;
  const float labelX = sideZero ? 100.0f : 820.0f, numberX = sideZero ? 460.0f : 1180.0f;
  const char* const labels[3] = {"TrainingEtc_OneDamage", "TrainingEtc_ComboDamage", "TrainingEtc_MaxComboDamage"};
  const int32_t values[3] = {last, combo, maxComboDamage};
  for (int k = 0; k < 3; ++k) {
    const float y = 167.0f + 34.0f * float(k);
    Text(labels[k], labelX, y, 0xFFFFFFFF, 0);
    Number(values[k], numberX, y, 0xFFFFFFFF, KS_SpriteDrawParam::kAlignRight);
  }
}

void GAME_CTrainingModeInfo::DrawInputInfo() const {
  if (GetTrainingSettingByName("TRI_InputInfo") == 0) return;
  const uint32_t handle = Image("input.hip");
  if (handle == kNoTextureHandle) return;
  constexpr int32_t kSlotsShown = 16;
  // The newest event stands at 1088 and each older one 64 further left, so the sixteenth starts at
  // 128.
  constexpr float kCell = 64.0f, kTop = 620.0f, kNewestLeft = 1088.0f;
  // The newest 16 events make at most six quads each: the base and five buttons.
  VX_PolygonVertex vertices[kSlotsShown * 6 * 4];
  uint32_t count = 0;
  // Appends one quad at the current end of the array. The image is a grid of four by four cells
  // and v runs negative: row 1 covers -0.25 to -0.5.
  const auto add = [&](float left, int32_t column, int32_t row) {
    VX_PolygonVertex* v = &vertices[count];
    const float u0 = float(column) / 4.0f, u1 = float(column + 1) / 4.0f;
    const float v0 = -float(row) / 4.0f, v1 = -float(row + 1) / 4.0f;
    v[0] = {left, kTop, u0, v0, 0xFFFFFFFF, 0};
    v[1] = {left + kCell, kTop, u1, v0, 0xFFFFFFFF, 0};
    v[2] = {left, kTop + kCell, u0, v1, 0xFFFFFFFF, 0};
    v[3] = {left + kCell, kTop + kCell, u1, v1, 0xFFFFFFFF, 0};
    count += 4;
  };
  for (int32_t k = 0; k < kSlotsShown; ++k) {
    // inputHistoryIndex is the next slot to write, so the newest event is one before it. Adding
    // twice the length keeps the remainder from going negative: with index 0 and k 0 it gives the
    // last slot.
    const uint32_t event = inputHistory[(inputHistoryIndex - 1 - k + 2 * kInputHistoryLength) % kInputHistoryLength];
    const float left = kNewestLeft - kCell * float(k);
    if (event & 0x80000000u) {
      // A value with no case, such as 5, draws nothing but keeps its place in the row as a gap.
      switch (event & 0xF) {
        case 8: add(left, 0, 0); break;
        case 2: add(left, 1, 0); break;
        case 4: add(left, 2, 0); break;
        case 6: add(left, 3, 0); break;
        case 9: add(left, 0, 1); break;
        case 3: add(left, 1, 1); break;
        case 1: add(left, 2, 1); break;
        case 7: add(left, 3, 1); break;
        default: break;
      }
    } else if (event & 0x40000000u) {
      // The base goes in before the buttons so that they lie over it in the same cell. Event
      // 0x40000030 makes three quads: the base and the buttons 0x10 and 0x20.
      add(left, 1, 3);
      static constexpr uint32_t kButtons[5] = {0x10, 0x20, 0x40, 0x80, 0x100};
      static constexpr int32_t kCells[5][2] = {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 3}};
      for (int b = 0; b < 5; ++b)
        if (event & kButtons[b]) add(left, kCells[b][0], kCells[b][1]);
    }
  }
  if (count == 0) return;
  // d holds pointers to this variable and to the vertex array, both local, so they must stay in
  // scope until the draw call.
  const uint32_t list = TextureListOfHandle(handle);
  VX_PolygonDrawParam d;
  d.listId = &list;
  d.depth = kDepth;
  d.blendMode = 1;
  d.flags = kSpriteNoDepth | kSpriteFlatZ;
  d.vertexCount = count;
  d.vertices = vertices;
  d.layer = kPanelLayer;
  VX_Draw::Polygon(&d);
}

void GAME_CTrainingModeInfo::DrawPanel() const {
  // Ties the fade to the slide: halfway through closing the offset is 7.5, so a quarter of
  // menuAlpha is left. Nearly all that is drawn below takes this factor.
  const float fade = (1.0f - std::fabs(slideOffset) / 10.0f) * menuAlpha;
  const float top = 154.0f + slideOffset;
  DrawUISprite(Image("fill.hip"), 111.0f, top, kDepth, WithAlpha(0xE0202020, fade), 1, kPanelLayer, 0, 700.0f / 16.0f,
               391.0f / 16.0f, nullptr, 0);
  DrawUISprite4(Image("1_.hip"), 111.0f, top, 700.0f, 391.0f, kDepth, kPanelLayer, WithAlpha(0xFFFFFFFF, fade), 0, 1,
                nullptr);
  for (const TrainingMenuSprite& s : sprites) {
    if (s.record.image.text[0] == 0) continue;
    // Works on a copy because SetUpSprites eases the cursor from the stored position and colour;
    // offset and fade written into the record would add up frame by frame.
    CUISprite shown = s.record;
    shown.position[1] += slideOffset;
    shown.colour = WithAlpha(shown.colour, fade);
    CUISprite::Draw(&shown);
  }
  const uint32_t step = GAME_GetNetworkModeWork()->stepId;
  const int32_t enemy = GetTrainingSettingByName("TRI_Enemy");
  const TrainingSettingRow* rows = GetTrainingSettingTable() + page * kTrainingLinesPerPage;
  for (int32_t k = 0; k < kTrainingLinesPerPage; ++k) {
    const TrainingSettingRow& row = rows[k];
    if (row.kind == TrainingSettingRow::kEmpty) continue;
    const bool here = k == line;
    const float y = menuLineY[k] + 170.0f + slideOffset;
    // The cursor's row is full white and moves up to 10 to the right as cursorGlow climbs to 100;
    // the others stay at level 0.4.
    const float shade = here ? 1.0f : 0.4f, shift = here ? float(cursorGlow) * 0.1f : 0.0f;
    const uint32_t colour = WithAlpha(Grey(shade), fade);
    const char* label = row.name;
    if (std::string_view(label) == "BTPM_ReturnToMainMenu") {
      if (step == GAME_CNetworkModeWork::kRankBattleWait) label = "NTWK_GoBackToNetworkMenu";
      if (step == GAME_CNetworkModeWork::kPlayerTrainingWait) label = "NTWK_GoBackToRoom";
    }
    if (row.kind == TrainingSettingRow::kPageTop) {
      Text("TRI_PageTop", 150.0f + shift, y, colour, 0);
      continue;
    }
    float f = float(k) / 10.0f - 2.0f + 3.0f * menuAlpha;
    f = f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
    Text(label, 150.0f - (1.0f - f) * 50.0f + shift, y, colour, 0);
    if (row.flags & TrainingSettingRow::kAction) continue;
    const int32_t value = GetSettingValue(&row);
    const float glow = float(cursorGlow) / 100.0f;
    // A second copy of the value that drifts up to 4 to the right and dies away after a move: at
    // glow 0.25 its alpha is 0.7 * 0.75 = 0.525 of the fade, at 1 it is 0.
    const uint32_t flash = WithAlpha(0xFFFFFFFF, 0.7f * (1.0f - glow) * fade);
    if (row.flags & TrainingSettingRow::kNumeric) {
      // Subtracted in 64 bits because the ends of a range may lie further apart than an int32_t
      // can hold. A range of 0 to 100 at 25 fills 72.5 of 290; an empty range fills nothing.
      const float span = float(int64_t(row.maximum) - row.minimum);
      const float width = span > 0.0f ? float(int64_t(value) - row.minimum) * 290.0f / span : 0.0f;
      DrawTrainingGaugeFrame(490.0f, y, WithAlpha(0xFFFFFFFF, fade));
      DrawUISprite2(500.0f, y + 10.0f, width < 0.0f ? 0.0f : width > 290.0f ? 290.0f : width, 12.0f, kDepth,
                    WithAlpha(kGaugeFill, fade), 1, 0, 0, kPanelLayer, nullptr);
      // Held to four characters for display only; the setting keeps its value.
      const int32_t shown = value < -999 ? -999 : value > 9999 ? 9999 : value;
      Number(shown, 644.0f, y, colour, 0);
      if (here) Number(shown, 644.0f + 4.0f * glow, y, flash, 0);
    } else if (row.minimum != row.maximum) {
      char id[64];
      // Each choice has its own text id made from name and value: TRI_Enemy at 2 looks up
      // TRI_EnemyV2.
      std::snprintf(id, sizeof id, "%sV%d", row.name, value);
      const uint32_t tint = value != row.defaultValue ? VX_ColorScale(colour, 1.0f, 0.3f, 1.0f, 0.3f) : colour;
      Text(id, 490.0f, y, tint, 0);
      if (here) Text(id, 490.0f + 4.0f * glow, y, flash, 0);
    }
    // Drawn after the row's texts and on their layer, so that the mark covers them.
    if (IsIdleRow(row, enemy))
      DrawUISprite(Image("invalid.hip"), 140.0f, y, kDepth, WithAlpha(0xFFFFFFFF, fade), 1, kTextLayer, 0, 640.0f / 16.0f,
                   32.0f / 16.0f, nullptr, 0);
  }
  // rows already points at the shown page, so line alone is the index here, unlike in
  // UpdateOpenMenu.
  const TrainingSettingRow& row = rows[line];
  char tips[72];
  // The help text's id is the row's name with a T, such as TRI_CPULevelT; page tops share one id
  // whatever their name.
  std::snprintf(tips, sizeof tips, "%sT", row.kind == TrainingSettingRow::kPageTop ? "TRI_PageTop" : row.name);
  UIText_SetIfOwner(GetHelpLine(), nullptr, tips, VX_String32{}, 0, 0);
  // The order decides: a row flagged both as action and as numeric gets the action's tips, just as
  // its value is not drawn above.
  const char* control = row.kind == TrainingSettingRow::kPageTop            ? "CTRL_Training_Page"
                        : (row.flags & TrainingSettingRow::kAction)          ? "CTRL_Training_Clickable"
                        : (row.flags & TrainingSettingRow::kNumeric)         ? "CTRL_Training_Gage"
                                                                             : "CTRL_Training_Default";
  UIText_SetIfOwner(GetControlTipsLine(), nullptr, control, VX_String32{}, 0, 0);
  CMenuTextRecord* info = GetTrainingInfoLine();
  if (info->keepAlive) CMenuTextRecord::Draw(info);
  static uint32_t noiseFrame = 0;
  // The layer scrolls by one a frame and starts over after 256. The counter's own overflow does
  // not show, since its range is a multiple of 256.
  DrawUISpriteTiled(Image("training_bluenoise.hip"), 0.0f, 0.0f, 1280.0f, 768.0f, kDepth, kNoiseLayer,
                    WithAlpha(0x60FFFFFF, fade), 1, 0.0f, float(noiseFrame++ % 256), nullptr);
}
