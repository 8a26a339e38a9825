// The standard option window: the layout record's defaults and per-frame update (shown
// rows, cursor row, scrolling, focus fade, highlight and bounce), and its drawing: the
// sliding panel with shadow, striped rows fading at the band's edges, the cursor
// highlight, the scroll bar, the title, the HUD preview, and each row's icon, label and
// value with its gauge or arrows, and the rows' "Clear" marks.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <initializer_list>

#include "Scene/Consumer/cons_FrontEndFormat.h"
#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_KeyNames.h"
#include "Scene/Consumer/cons_Keyframes.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MenuFont.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/color.h"
#include "game/framework/key_assign.h"
#include "game/framework/roster.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_items.h"
#include "game/modes/abyss_sprites.h"
#include "game/modes/abyss_state.h"
#include "game/modes/challenge_mode.h"
#include "game/modes/training_mode_info.h"

namespace {

// A layout window draws all of itself in its labels' layer, in order, so a window opened over
// another covers that one's labels too (the menu's own layer is the classic path's).
constexpr int32_t kLabelLayer = 116;
constexpr float kLayoutDepth = 0.5f;
// At 0.05 a pixel, a row that reaches 20 pixels past the band is fully gone, so neither drawing
// pass has to clip a 38-pixel row.
constexpr float kRowEdgeFade = 0.05f;
// Width kept free at each end of the value area. An arrow sits at the middle of its gap, and the
// value's fit width shrinks by two gaps so that long text stays between the arrows.
constexpr float kArrowGap = 24.0f;
// How far the label moves right when a fighter icon is drawn before it.
constexpr float kIconInset = 94.0f;
// Distance from the first row's top up to the key capture's prompt, which keeps the prompt in the
// header.
constexpr float kPromptAboveRows = 16.0f;
// Saved languages from this one through 7 write a numbered value as "01"; the others put "#"
// before it.
constexpr int32_t kSaveLanguageFirstPlain = 4;

// The music-track numbers a 0x40000000 row picks from.
constexpr int32_t kMusicTracks[35] = {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 56, 55, 58, 59, 60, 61,
                                      79, 30, 57, 31, 14, 15, 16, 17, 54, 53, 81, 82, 47, 49, 68, 80, 84};

// A number outside the roster falls back to entry 0, so the table is never read out of bounds. The
// cast to uint8_t matters because tolower is undefined for negative char values.
std::string LowerCode(int32_t fighter) {
  std::string code = kRosterCodes[fighter >= 0 && fighter < kRosterSize ? fighter : 0];
  for (char& c : code) c = char(std::tolower(uint8_t(c)));
  return code;
}

// The images every row may draw, looked up once a window.
struct RowImages {
  uint32_t stripe, highlight, marker, arrow, arrowGlow, arrowGrey, fill, track;
  RowImages()
      : stripe(MenuImage(nullptr, "ks15shimashima.hip")),
        highlight(MenuImage(nullptr, "ks15optioncursorwaku.hip")),
        marker(MenuImage(nullptr, "ks15hoshi.hip")),
        arrow(MenuImage(nullptr, "ks15yajirushi.hip")),
        arrowGlow(MenuImage(nullptr, "ks15yajirushihikari.hip")),
        arrowGrey(MenuImage(nullptr, "ks15yajirushi_g.hip")),
        fill(MenuImage(nullptr, "ks15option_fill.hip")),
        track(MenuImage(nullptr, "ks15option_waku.hip")) {}
};

// One window's measurements in screen pixels, filled in by DrawLayoutWindow and then passed down
// to the row helpers. Declaring one runs the image lookups, but the floats hold nothing usable
// until they are assigned.
struct Geometry {
  float left, top, width, height;
  // The vertical span in which rows have full alpha. It starts below the header, and its height
  // comes from the visible row count, even when the list is shorter.
  float bandTop, bandBottom;
  float rowHeight;
  RowImages images;
};

// The row's alpha at the band's edges: 0.05 a pixel outside it.
float EdgeFade(const Geometry& g, float rowY) {
  // The larger of the overruns at the top and the bottom. With bandTop at 200, a row at 190 is 10
  // pixels outside and gets alpha 0.5; at 180 or above it gets 0.
  float outside = 0.0f;
  if (rowY < g.bandTop) outside = g.bandTop - rowY;
  if (rowY + g.rowHeight > g.bandBottom) outside = std::max(outside, rowY + g.rowHeight - g.bandBottom);
  return std::clamp(1.0f - outside * kRowEdgeFade, 0.0f, 1.0f);
}

// Labels and values have a drop shadow.
void LayoutText(const char* text, float x, float y, uint32_t colour, uint32_t align, int32_t raw, float fitWidth,
          uint32_t extraFlags, int32_t layer) {
  DrawMenuText(text, x, y, colour, align, raw, KS_SpriteDrawParam::kDropShadow | extraFlags, layer, nullptr,
               int32_t(fitWidth), -1);
}

// The value's text and whether it is a text ID (else raw).
void ValueText(const CMenuItem& item, char* out, size_t size, int32_t* raw) {
  // The first matching flag decides the format, so the order of the tests is part of the rules.
  // kAnyAtMinimum takes effect just at the minimum; at other values the later tests still choose
  // the text.
  const int32_t v = item.value;
  *raw = 1;
  const uint32_t f = item.flags;
  if (f & CMenuItem::kMusicTrack) {
    // A value outside the table's 35 entries gives track 0. Value 0 picks track 18, which makes
    // the text ID "MUSIC_Title18".
    const int32_t track = v >= 0 && v < 35 ? kMusicTracks[v] : 0;
    std::snprintf(out, size, "MUSIC_Title%02d", track);
    *raw = 0;
  } else if ((f & CMenuItem::kAnyAtMinimum) && v == item.min) {
    std::snprintf(out, size, "NTWK_AnyV0");
    *raw = 0;
  } else if (f & CMenuItem::kOnOff) {
    std::snprintf(out, size, "%s", v ? "ON" : "OFF");
  } else if (f & CMenuItem::kVoiceOnOff) {
    std::snprintf(out, size, "%s", v ? "VOICE_ON" : "VOICE_OFF");
    *raw = 0;
  } else if (f & CMenuItem::kVersionOrZero) {
    // Zero is a choice of its own, named through the label's value ID. Versions therefore start at
    // value 1, and one is subtracted: value 1 names version 0.
    if (v == 0) {
      FormatValueId(out, size, item.label.text, 0);
      *raw = 0;
    } else {
      FormatVersionName(out, v - 1);
    }
  } else if (f & CMenuItem::kVersionName) {
    FormatVersionName(out, v);
  } else if (f & CMenuItem::kOwnValueText) {
    std::snprintf(out, size, "%s", item.valueText.text);
  } else if (f & CMenuItem::kNumbered) {
    // Values count from 0 but are shown from 1, so value 0 reads "#01", or "01" in languages 4 to
    // 7.
    const uint32_t language = CSaveDataManager::GetSaveData()->GetU32(kSaveLanguage);
    std::snprintf(out, size, language >= kSaveLanguageFirstPlain && language <= 7 ? "%02d" : "#%02d", v + 1);
  } else if (f & CMenuItem::kCurrentVersion) {
    FormatVersionName(out, 0);
  } else {
    FormatValueId(out, size, item.label.text, v);
    *raw = 0;
  }
}

// Tells Value whether an arrow still leads anywhere. An empty range gives false: with the value at
// its minimum the left arrow asks for min to min - 1, the loop never runs and the arrow turns
// grey.
bool AnySelectable(const CMenuItem& item, int32_t from, int32_t to) {
  for (int32_t v = from; v <= to; ++v)
    if (item.IsSelectable(v)) return true;
  return false;
}

// Draws one of a value's two arrows. Both use the same image, and the left one is mirrored.
void Arrow(const RowImages& images, bool right, bool grey, float x, float y, float alpha, int32_t flash, int32_t frame,
           bool cursorRow, int32_t layer) {
  // A 60-frame sine: 3 pixels either way on the cursor's row and 1.2 on the others. The sign
  // differs by side below, so the two arrows move apart and together instead of drifting the same
  // way.
  const float swing = 3.0f * std::sin(float(frame % 60) * 6.2831853f / 60.0f) * (cursorRow ? 1.0f : 0.4f);
  static constexpr float kShake[4] = {-2.0f, 0.0f, 2.0f, 0.0f};
  // While flash is between 1 and 12 the arrow jerks sideways. Flash values 12, 11, 10 and 9 give
  // offsets of -2, 0, 2 and 0.
  const float shake = flash > 0 && flash <= 12 ? kShake[flash % 4] : 0.0f;
  const float at = x + (right ? swing : -swing) + shake;
  const float mirror = right ? 1.0f : -1.0f;
  const uint32_t white = WithAlpha(0xFFFFFFFF, alpha);
  DrawUISprite(grey ? images.arrowGrey : images.arrow, at, y, kLayoutDepth, white, kBlendNormal, uint32_t(layer), 1, mirror, 1.0f,
               nullptr, 0);
  // The glow is added over the normal arrow; a grey arrow goes without it, which sets a dead end
  // apart.
  if (!grey)
    DrawUISprite(images.arrowGlow, at, y, kLayoutDepth, white, kBlendAdditive, uint32_t(layer), 1, mirror, 1.0f, nullptr, 0);
}

// Draws the right-hand part of a row, either a gauge with its number or a text between two arrows.
// The alpha passed in already combines the edge fade with the window's opening fade.
void Value(CMenuItemManager* menu, const CMenuItem& item, const Geometry& g, float rowY, float alpha, bool cursorRow,
           int32_t layer) {
  // labelShare is the percentage of the window's width left to the label. With the default width
  // 740 and share 50, the value area runs from left + 370 to left + 700, which is 330 pixels.
  const float areaLeft = g.left + g.width * float(menu->layout->labelShare) / 100.0f;
  const float areaRight = g.left + g.width - 40.0f;
  const float areaWidth = areaRight - areaLeft;
  const float cy = rowY + g.rowHeight / 2.0f;
  // A value that differs from the stored one is tinted green, so the player sees what has been
  // changed.
  const bool changed = item.value != item.storedValue;
  const uint32_t white = WithAlpha(0xFFFFFFFF, alpha);
  // A gauge row returns at the end of this branch, so it gets no arrows and no value text.
  if (item.flags & CMenuItem::kGauge) {
    const float span = float(item.max - item.min);
    // The test on span avoids dividing by zero when min equals max; the bar is then empty. For a
    // range of 0 to 100, value 25 fills a quarter: 82.5 of 330 pixels.
    const float fill = span > 0.0f ? std::clamp(float(item.value - item.min) / span, 0.0f, 1.0f) : 0.0f;
    DrawMenuHandle(g.images.fill, areaLeft, cy - 10.0f, areaWidth * fill, 20.0f, kLayoutDepth, layer, white, kBlendNormal, 0,
                   nullptr);
    // Drawn after the fill and at full width, so the frame lies over the bar.
    DrawMenuHandle(g.images.track, areaLeft, cy - 10.0f, areaWidth, 20.0f, kLayoutDepth, layer, white, kBlendNormal, 0, nullptr);
    char number[16];
    std::snprintf(number, sizeof number, "%d", item.value);
    LayoutText(number, (areaLeft + areaRight) / 2.0f, cy, white, KS_SpriteDrawParam::kAlignCentre, 1, areaWidth,
         changed ? KS_SpriteDrawParam::kGreenTint : 0, kLabelLayer);
    return;
  }
  char text[80];
  int32_t raw = 1;
  ValueText(item, text, sizeof text, &raw);
  // kUnmarked rows keep the plain colour even when their value has changed.
  const bool marked = changed && !(item.flags & CMenuItem::kUnmarked);
  LayoutText(text, (areaLeft + areaRight) / 2.0f, cy, white, KS_SpriteDrawParam::kAlignCentre, raw, areaWidth - 2 * kArrowGap,
       marked ? KS_SpriteDrawParam::kGreenTint : 0, kLabelLayer);
  const int32_t frame = menu->frameCount;
  // Each arrow searches its whole side of the value, not just the next step, so it stays lit when
  // a selectable value lies beyond some that are not.
  Arrow(g.images, false, !AnySelectable(item, item.min, item.value - 1), areaLeft + kArrowGap / 2.0f, cy, alpha,
        item.leftFlash, frame, cursorRow, layer);
  Arrow(g.images, true, !AnySelectable(item, item.value + 1, item.max), areaRight - kArrowGap / 2.0f, cy, alpha,
        item.rightFlash, frame, cursorRow, layer);
}

// The player whose bindings a key-configuration window shows, -1 none.
int32_t KeyConfigWindowPlayer(const MenuWindowLayout* layout) {
  // The two kinds of window tell their second instance by different flags: kSecondSide for pads,
  // kSecondKeyboard for keyboards.
  if (layout->flags & MenuWindowLayout::kPadKeys)
    return GetKeyConfigPadPlayer((layout->flags & MenuWindowLayout::kSecondSide) ? 1 : 0);
  return GetKeyConfigKeyboardPlayer((layout->flags & MenuWindowLayout::kSecondKeyboard) ? 1 : 0);
}

// The pad window's cursor on a row that binds nothing (Exit, Default): the "OK" icon in the
// value area and the cursor blinking beside it, shown 21 frames of every 41.
void OkOnCursorRow(const CMenuItemManager* menu, const Geometry& g, float rowY, float alpha, int32_t layer) {
  constexpr int32_t kBlinkFrames = 41, kBlinkShown = 21;
  const MenuWindowLayout* layout = menu->layout;
  const float areaLeft = g.left + g.width * float(layout->labelShare) / 100.0f;
  // The middle of the same area KeyBinding centres its text in, so the icon lines up with the
  // bindings in the other rows.
  const float centre = (areaLeft + g.left + g.width - 40.0f) / 2.0f;
  const float cy = rowY + g.rowHeight / 2.0f;
  LayoutText("^mOK;", centre, cy, WithAlpha(0xFFFFFFFF, alpha), KS_SpriteDrawParam::kAlignCentre, 1, g.width, 0, layer);
  if (menu->frameCount % kBlinkFrames < kBlinkShown)
    DrawMenuImage(nullptr, "carsol_.hip", centre - 48.0f, cy, 16.0f, 16.0f, kLayoutDepth, layer, WithAlpha(0xFFFFFFFF, alpha),
                  kBlendNormal, 1, nullptr);
}

// A key-configuration row's binding in its value area: the pad button's icon (rows 2 to
// 12) or the key's name (rows 2 to 16); nothing for an unbound entry. On the pad window a
// cursor row outside the bound rows shows the "OK" icon.
void KeyBinding(const CMenuItemManager* menu, const CMenuItem& item, const Geometry& g, float rowY, float alpha,
                bool cursorRow) {
  // Indexed by button number minus 11, so the order must follow the button numbers: 11 is "North"
  // and 24 is "RSRight".
  static constexpr const char* kPadIcons[] = {"North", "South", "East", "West", "L1",     "R1",     "L2",
                                              "R2",    "L3",    "R3",   "RSUp", "RSDown", "RSLeft", "RSRight"};
  static constexpr int32_t kBindingLayer = 117;
  const MenuWindowLayout* layout = menu->layout;
  const bool pad = layout->flags & MenuWindowLayout::kPadKeys;
  const int32_t player = KeyConfigWindowPlayer(layout);
  // Bound rows hold consecutive item ids, so subtracting the first gives the index into the
  // player's assignments. Rows before it come out negative and count as unbound.
  const int32_t entry = item.id - CKeyConfigWindow::kFirstBoundRow;
  const bool bound = entry >= 0 && entry < (pad ? 11 : 15);
  // This must come before the return below, which leaves for the very rows that need the "OK"
  // icon.
  if (pad && player >= 0 && cursorRow && !bound) OkOnCursorRow(menu, g, rowY, alpha, kLabelLayer);
  if (player < 0 || !bound) return;
  char text[48];
  if (pad) {
    const uint32_t button = GAME_GetPadAssign(player, uint32_t(entry));
    // Numbers outside 11 to 24 have no icon name. Leaving here keeps the table index within its 14
    // entries.
    if (button < 11 || button > 24) return;
    std::snprintf(text, sizeof text, "^m%s;", kPadIcons[button - 11]);
  } else {
    const char* name = GetKeyName(GAME_GetKeyAssign(player, uint32_t(entry)));
    // A key without a known name leaves the value area blank instead of showing the word.
    if (!std::strcmp(name, "Unknown")) return;
    std::snprintf(text, sizeof text, "%s", name);
  }
  const float areaLeft = g.left + g.width * float(layout->labelShare) / 100.0f;
  const float areaRight = g.left + g.width - 40.0f;
  LayoutText(text, (areaLeft + areaRight) / 2.0f, rowY + g.rowHeight / 2.0f, WithAlpha(0xFFFFFFFF, alpha),
       KS_SpriteDrawParam::kAlignCentre, 1, areaRight - areaLeft, 0, kBindingLayer);
}

// A shop row (the row's item id is its abyss item slot): the item's icon before the
// label, for a stat item the counts it adds ("+n") at the row's right end, and, once it
// is bought in this shop visit, the owned mark before them; nothing for an item never found.
void ShopRow(const MenuWindowLayout* layout, const CMenuItem& item, const Geometry& g, float rowY, float alpha) {
  constexpr uint32_t kShopIconLayer = 117;
  constexpr uint32_t kNeverFound = 0, kBoughtThisVisit = 3;
  // The id is used as a slot index below, so rows that stand for no item have to leave first.
  if (item.id < 0 || item.id >= kAbyssSlotCount) return;
  const uint32_t state = GetAbyssState()->GetItemSlotState(item.id);
  if (state == kNeverFound) return;
  const AbyssItemRecord& record = GetAbyssItemTable()[AbyssSlotRecord(item.id)];
  const float cy = rowY + g.rowHeight / 2.0f;
  const uint32_t white = WithAlpha(0xFFFFFFFF, alpha);
  // Centred in the space that labelInset leaves before the label; a wider inset moves icon and
  // label together.
  DrawAbyssItemIcon(record.icon, g.left + float(layout->labelInset) / 2.0f, cy, white, kShopIconLayer);
  const float right = g.left + g.width - 40.0f;
  // Stays 0 for an item without a count, which lets the owned mark move right into the free space:
  // it is placed at right - 48 instead of right - 108.
  float countWidth = 0.0f;
  if (record.category <= kAbyssItemAll) {
    char count[16];
    std::snprintf(count, sizeof count, "+%d", record.value);
    countWidth = 60.0f;
    LayoutText(count, right, cy, white, KS_SpriteDrawParam::kAlignRight, 1, countWidth, 0, int32_t(kShopIconLayer));
  }
  if (state == kBoughtThisVisit) {
    const int32_t icon = LookupTextKeyword(VX_String32::Of("Ready"), nullptr);
    DrawTextIcon(nullptr, icon, right - countWidth - 48.0f, cy - 21.0f, kLayoutDepth, int32_t(kShopIconLayer), white, 1,
                 nullptr, int32_t(kBlendNormal));
  }
}

// Whether the row's progress mark shows, by the row's item id: a lesson of the tutorial's
// current class, a whole tutorial class, or a mission of the challenge state's fighter.
bool RowCleared(const MenuWindowLayout* layout, const CMenuItem& item) {
  // A negative id would turn into a huge unsigned number in the calls below.
  if (item.id < 0) return false;
  if (layout->flags & MenuWindowLayout::kLessonMarks)
    return IsTutorialLessonCleared(GAME_CTutorialProgress::GetInstance()->tutorialClass, uint32_t(item.id));
  if (layout->flags & MenuWindowLayout::kClassMarks) return IsTutorialClassCleared(uint32_t(item.id));
  if (layout->flags & MenuWindowLayout::kChallengeMarks)
    return IsChallengeMissionCleared(GetChallengeState()->fighter, uint32_t(item.id));
  return false;
}

// "Clear" at the row's right end, pulsing on a 60-frame cycle.
void ProgressMark(const CMenuItemManager* menu, const Geometry& g, float rowY, float alpha) {
  // Swings between 0.4 and 1.0, so the mark never vanishes completely while its row is in full
  // view.
  const float pulse = 0.7f + 0.3f * std::sin(float(menu->frameCount % 60) * 6.2831853f / 60.0f);
  LayoutText("Clear", g.left + g.width - 40.0f, rowY + g.rowHeight / 2.0f, WithAlpha(0xFFFFFFFF, pulse * alpha),
             KS_SpriteDrawParam::kAlignRight, 1, g.width / 4.0f, 0, kLabelLayer);
}

// Draws one row's contents over the stripe and highlight already laid down by DrawLayoutWindow.
// The alpha passed in is the edge fade alone; the opening fade is multiplied in here from
// layout->openAlpha, which the window's drawing must have set earlier in the same call.
void LayoutRow(CMenuItemManager* menu, CMenuItem& item, const Geometry& g, float rowY, float alpha, bool focused) {
  MenuWindowLayout* layout = menu->layout;
  const int32_t layer = kLabelLayer;
  // Compared by address, so no row counts as the cursor's when there is no current item.
  const bool cursorRow = &item == menu->CurrentItem();
  const float cy = rowY + g.rowHeight / 2.0f;
  const float openAlpha = alpha * layout->openAlpha;
  if (focused && cursorRow)
    DrawMenuHandle(g.images.marker, g.left, cy, 24.0f, 24.0f, kLayoutDepth, layer,
                   WithAlpha(0xFFFFFFFF, item.highlightFade * openAlpha), kBlendNormal, 1, nullptr);
  float labelX = g.left + float(layout->labelInset);
  const uint32_t white = WithAlpha(0xFFFFFFFF, openAlpha);
  char name[80];
  const char* label = item.label.text;
  // The label is normally a text ID to look up; the colour-letter rows below set this to 1 because
  // their text is literal.
  int32_t raw = 0;
  uint32_t labelColour = white;
  // On a switch row the item's id is a fighter number. It chooses the icon, the short name that
  // replaces the label, and the saved colour the name is drawn in.
  if (item.flags & CMenuItem::kSwitch) {
    const std::string icon = "icon3_" + LowerCode(item.id) + "_color.hip";
    DrawMenuImage(nullptr, icon.c_str(), labelX + 40.0f, cy, 64.0f, 32.0f, kLayoutDepth, layer, white, kBlendNormal, 1, nullptr);
    labelX += kIconInset;
    std::snprintf(name, sizeof name, "Chara_Name%s_Short", kRosterCodes[item.id >= 0 && item.id < kRosterSize ? item.id : 0]);
    label = name;
    // The saved colours are 4-byte words, one per fighter, so fighter 3 is read at kSaveColours +
    // 12. The clamp keeps a bad id inside the block.
    const uint32_t colourWord =
        CSaveDataManager::GetSaveData()->GetU32(kSaveColours + 4 * uint32_t(std::clamp(item.id, 0, int32_t(kSaveColourCount) - 1)));
    // Forcing the top byte to full makes the label's transparency depend on openAlpha and not on
    // what the saved word holds there.
    labelColour = WithAlpha(0xFF000000 | colourWord, openAlpha);
  } else if (item.iconIndex > 0) {
    // iconIndex counts from 1 so that 0 can mean no icon; 1 shows fighter 0.
    const std::string icon = "icon2_" + LowerCode(item.iconIndex - 1) + "_color.hip";
    DrawMenuImage(nullptr, icon.c_str(), labelX + 40.0f, cy, 64.0f, 32.0f, kLayoutDepth, layer, white, kBlendNormal, 1, nullptr);
    labelX += kIconInset;
  }
  if (!(item.flags & CMenuItem::kSwitch)) {
    static constexpr uint32_t kLetters[3] = {CMenuItem::kLetterR, CMenuItem::kLetterG, CMenuItem::kLetterB};
    static constexpr float kTints[3][3] = {{1.0f, 0.3f, 0.3f}, {0.3f, 1.0f, 0.3f}, {0.3f, 0.3f, 1.0f}};
    // A row with one of the colour flags shows a single letter in a matching tint instead of its
    // label. The first flag found wins, in the order R, G, B.
    for (int k = 0; k < 3; ++k) {
      if (!(item.flags & kLetters[k])) continue;
      std::snprintf(name, sizeof name, "%c", "RGB"[k]);
      label = name;
      raw = 1;
      labelColour = VX_MakeColorARGB(openAlpha, kTints[k][0], kTints[k][1], kTints[k][2]);
      break;
    }
  }
  const float inner = float(layout->width - layout->labelInset);
  // A row with a value may use only the label's share: with the defaults, 736 * 0.5 - 40 = 328
  // pixels. A row without one gets 736 - 40 = 696.
  const float fit = (item.flags & CMenuItem::kSteps) ? inner * float(layout->labelShare) / 100.0f - 40.0f : inner - 40.0f;
  LayoutText(label, labelX, cy, labelColour, KS_SpriteDrawParam::kAlignLeft, raw, fit, 0, kLabelLayer);
  // kCurrentVersion rows have a value to show even without kSteps, so either flag is enough.
  if (item.flags & (CMenuItem::kSteps | CMenuItem::kCurrentVersion)) Value(menu, item, g, rowY, openAlpha, cursorRow, layer);
  if (layout->flags & (MenuWindowLayout::kPadKeys | MenuWindowLayout::kKeyboardKeys))
    KeyBinding(menu, item, g, rowY, openAlpha, cursorRow);
  if (layout->flags & (MenuWindowLayout::kShopRows | MenuWindowLayout::kShopRows2)) ShopRow(layout, item, g, rowY, openAlpha);
  if (RowCleared(layout, item)) ProgressMark(menu, g, rowY, openAlpha);
}

}  // namespace

// Moves by a fixed step and lands exactly on the target once it is within reach, so it can't
// overshoot and then swing around it.
float MoveToward(float current, float target, float step) {
  if (std::fabs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}

// Default placement in pixels, apart from the row count and the percentage in labelShare. centreY
// is the window's middle, or its top edge under kTopEdge. With 12 rows the height is 57 + 12 * 38
// = 513, so the top lies at 88.5.
void MenuWindowLayout::SetGeometry(MenuWindowLayout* layout) {
  layout->centreY = 345;
  layout->left = 95;
  layout->extraHeight = 57;
  layout->rowHeight = 38;
  layout->visibleRows = 12;
  layout->titleOffsetX = -1;
  layout->labelInset = 4;
  layout->labelShare = 50;
  layout->width = 740;
  layout->spareWord = 40;
}

// Puts the record in its state before the first update. The null menu makes DrawLayoutWindow
// return at once until Update has attached one. openOffset and openAlpha are not set here, because
// drawing writes them before any row reads them.
void MenuWindowLayout::Init(MenuWindowLayout* layout) {
  SetGeometry(layout);
  layout->menu = nullptr;
  layout->shownCount = 0;
  layout->flags = 0;
  layout->cursorRow = 0;
  layout->spareFloat = 0.0f;
  layout->firstRow = 0;
  layout->scrollSmooth = 0.0f;
  layout->focusFade = 0;
}

// Advances the window by one frame. The order matters: the shown rows are counted first, the
// cursor's row then decides firstRow, and the smoothed scroll follows firstRow. Fades and bounces
// move by fixed amounts per call, so calling this twice in a frame doubles their speed.
void MenuWindowLayout::Update(MenuWindowLayout* layout, CMenuItemManager* menu) {
  layout->menu = menu;
  layout->shownCount = 0;
  layout->cursorRow = 0;
  const CMenuItem* current = menu->CurrentItem();
  for (int32_t i = 0; i < menu->itemCount; ++i) {
    const CMenuItem& item = menu->items[i];
    if (!(item.flags & CMenuItem::kShown)) continue;
    // Taken before the count goes up, so this is the number of shown rows above the cursor. Hidden
    // items don't count: with one of two earlier items hidden, the cursor is on row 1.
    if (current && item.id == menu->cursor) layout->cursorRow = layout->shownCount;
    ++layout->shownCount;
  }
  // Counts up while the menu has focus and down while it doesn't, so the dimming behind the window
  // comes and goes gradually.
  if (layout->flags & kFocusFade)
    layout->focusFade = std::clamp(layout->focusFade + (menu->HasFocus() ? 1 : -1), 0, kMaxFocusFade);
  while (layout->firstRow + layout->visibleRows <= layout->cursorRow) ++layout->firstRow;
  while (layout->firstRow > layout->cursorRow) --layout->firstRow;
  // firstRow has now moved just far enough to keep the cursor in view. With 12 visible rows and
  // the cursor on row 12, it goes from 0 to 1.
  const float first = float(layout->firstRow);
  // Closes 35 percent of the gap, then up to 0.05 of a row more. From 0 towards 1 the scroll
  // reaches 0.40 and then 0.66. The fixed step makes it arrive; the percentage alone would just
  // keep getting closer.
  layout->scrollSmooth = MoveToward(0.65f * layout->scrollSmooth + 0.35f * first, first, 0.05f);
  // The kick is given on a single frame after a move. The loop below already turns it into -4 in
  // this same update, then 3.2, -2.56 and so on, until it drops under 0.2 and is set to zero.
  if (menu->framesSinceMove == 1 && current) menu->items[menu->cursor].bounce = 5.0f;
  for (int32_t i = 0; i < menu->itemCount; ++i) {
    CMenuItem& item = menu->items[i];
    // The cursor's item lights up fully at once, while one it has left fades over 13 updates,
    // which leaves a short trail behind a fast cursor.
    item.highlightFade = std::clamp(item.highlightFade + (i == menu->cursor ? 1.0f : -0.08f), 0.0f, 1.0f);
    item.bounce *= -0.8f;
    if (std::fabs(item.bounce) < 0.2f) item.bounce = 0.0f;
  }
}

// Draws the window from back to front: dimming, shadow, panel, stripes and highlights, scroll bar,
// title, then the rows' contents. Update must have run first, since it supplies the menu, the
// shown row count and the scroll position.
void DrawLayoutWindow(MenuWindowLayout* layout) {
  CMenuItemManager* menu = layout->menu;
  if (!menu || !menu->active) return;
  const int32_t layer = kLabelLayer;
  const bool focused = menu->HasFocus() != 0;
  Geometry g;
  g.rowHeight = float(layout->rowHeight);
  // A short list shrinks the panel; a long one stops at visibleRows and scrolls.
  const int32_t rows = std::min(layout->visibleRows, layout->shownCount);
  g.height = float(layout->extraHeight) + g.rowHeight * float(rows);
  g.top = (layout->flags & MenuWindowLayout::kTopEdge) ? float(layout->centreY) : float(layout->centreY) - g.height / 2.0f;
  g.width = float(layout->width);
  // Opening slides the window in; a delayed close slides it out.
  const float frame = float(menu->frameCount);
  // Read as a start value followed by frame and value pairs: the window begins 1000 pixels to the
  // left, arrives at frame 8, swings back 15 pixels by frame 10 and settles at 14.
  float offset = InterpolateKeyframes(frame, -1000.0f, 8.0f, 0.0f, 10.0f, -15.0f, 14.0f, 0.0f, 0.0f, 0.0f);
  float alpha = std::min(frame / 10.0f, 1.0f);
  // Closing replaces the opening values altogether. At closeCounter 4 the window is 500 pixels out
  // at half alpha; from 8 on it is invisible.
  if (menu->closing) {
    const float t = std::min(float(menu->closeCounter) / 8.0f, 1.0f);
    offset = -1000.0f * t;
    alpha = 1.0f - t;
  }
  // Windows with one of these flags slide in from the right and leave the same way.
  if (layout->flags & (MenuWindowLayout::kSecondSide | MenuWindowLayout::kReverseSlide | MenuWindowLayout::kSecondKeyboard))
    offset = -offset;
  layout->openOffset = offset;
  // LayoutRow reads this for each row, so it has to be stored before the second loop over the
  // items.
  layout->openAlpha = alpha;
  g.left = float(layout->left) + offset;
  // extraHeight is the header that holds the title and the capture's prompt; the rows begin below
  // it.
  g.bandTop = g.top + float(layout->extraHeight);
  g.bandBottom = g.bandTop + g.rowHeight * float(layout->visibleRows);
  const uint32_t white = WithAlpha(0xFFFFFFFF, alpha);

  // Darkens what lies behind the window, up to 0.7 at a focusFade of 8; at 4 it is 0.35. It comes
  // before the panel so that the window itself stays bright.
  if ((layout->flags & MenuWindowLayout::kFocusFade) && layout->focusFade > 0)
    DrawUISprite2(0.0f, 0.0f, 1282.0f, 770.0f, kLayoutDepth, WithAlpha(0xFF000000, 0.7f * std::min(layout->focusFade, 8) / 8.0f),
                  kBlendNormal, 0, 0, uint32_t(layer), nullptr);
  // Squaring alpha makes the shadow trail the panel as it fades in: at half alpha it has 0.15 of
  // its full 0.6.
  if (!(layout->flags & MenuWindowLayout::kNoShadow))
    DrawMenuImage(nullptr, "shadow.hip", g.left - 66.0f, g.top - 26.0f, g.width + 152.0f, g.height + 52.0f, kLayoutDepth, layer,
                  WithAlpha(0xFFFFFFFF, 0.6f * alpha * alpha), kBlendNormal, 0, nullptr);
  DrawFrameWindow(kFrameWindowLarge, g.left, g.top, g.width, g.height, kLayoutDepth, layer, white, -1, 0, 0);

  // Rows: the shown items in order, scrolled smoothly.
  auto rowY = [&](int32_t row) {
    // Both loops place their rows through this, which keeps text and stripes together while
    // scrolling. With a scroll of 1.5, row 3 lies 1.5 rows, or 57 pixels, below bandTop.
    return g.bandTop + (float(row) - layout->scrollSmooth) * g.rowHeight;
  };
  // Stripes and highlights get a loop of their own ahead of the labels; in a single loop, a
  // highlight bouncing over a neighbouring row could cover text already drawn there.
  int32_t row = 0;
  for (int32_t i = 0; i < menu->itemCount; ++i) {
    CMenuItem& item = menu->items[i];
    if (!(item.flags & CMenuItem::kShown)) continue;
    const float y = rowY(row);
    // The opening alpha is included here because these images are drawn directly. The later loop
    // passes the edge fade alone, as LayoutRow multiplies the opening alpha in itself.
    const float fade = EdgeFade(g, y) * alpha;
    // Parity goes by shown rows and not by item index, so hiding an item doesn't put two stripes
    // side by side.
    if (row % 2 == 0 && fade > 0.0f)
      DrawMenuHandle(g.images.stripe, g.left, y, g.width, g.rowHeight, kLayoutDepth, layer, WithAlpha(0xFFFFFFFF, fade), kBlendNormal,
                     0, nullptr);
    if (focused && fade > 0.0f) {
      const float highlight = item.highlightFade * fade * 0.8f;
      if (highlight > 0.0f)
        DrawMenuHandle(g.images.highlight, g.left, y + item.bounce, g.width, g.rowHeight, kLayoutDepth, layer,
                       WithAlpha(0xFFFFFFFF, highlight), kBlendNormal, 0, nullptr);
      // A brief additive flash on the cursor's row during the first 12 frames of
      // framesSinceOpenSub, brightest at frame 3.
      if (i == menu->cursor && menu->framesSinceOpenSub < 12) {
        const float flash =
            InterpolateKeyframes(float(menu->framesSinceOpenSub), 0.0f, 3.0f, 1.0f, 12.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        DrawMenuHandle(g.images.highlight, g.left, y, g.width, g.rowHeight, kLayoutDepth, layer,
                       WithAlpha(0xFFFFFFFF, flash * fade), kBlendAdditive, 0, nullptr);
      }
    }
    ++row;
  }
  // The scroll bar beside the window.
  if (layout->shownCount > layout->visibleRows && !(layout->flags & MenuWindowLayout::kPadKeys)) {
    // Lengths of the visible part and of the whole list, each less 18 pixels so that the bar keeps
    // 9 clear at both ends. For 12 of 20 rows they are 438 and 742.
    const float seen = float(layout->visibleRows) * g.rowHeight - 18.0f;
    const float all = float(layout->shownCount) * g.rowHeight - 18.0f;
    const float x = (layout->flags & MenuWindowLayout::kAlternateScrollBar) ? g.left - 30.0f : g.left + g.width + 14.0f;
    DrawMenuImage(nullptr, "ks15scrollbarfill.hip", x, g.bandTop + 9.0f, 12.0f, seen, kLayoutDepth, layer, white, kBlendNormal, 0,
                  nullptr);
    // The thumb takes the same share of the bar as the visible rows take of the list: 438 * 438 /
    // 742, about 259 pixels.
    const float thumb = seen * seen / all;
    // At the last scroll position, 8 in that example, this is about 179, and adding the thumb's
    // length gives 438, exactly the end of the bar.
    const float at = layout->scrollSmooth * g.rowHeight * seen / all;
    DrawMenuImage(nullptr, "ks15scrollbar.hip", x, g.bandTop + 9.0f + at, 12.0f, thumb, kLayoutDepth, layer, white, kBlendNormal, 0,
                  nullptr);
  }
  // The title, at half and then full alpha.
  char title[64];
  // Key-configuration windows build their own titles. A pad window numbers its controller from 1
  // for players 0 to 3, and has a general title for any other player value.
  if (layout->flags & MenuWindowLayout::kPadKeys)
    menu->player >= 0 && menu->player < 4 ? (void)std::snprintf(title, sizeof title, "Controller %d", menu->player + 1)
                                          : (void)std::snprintf(title, sizeof title, "Button Settings");
  else if (layout->flags & MenuWindowLayout::kKeyboardKeys)
    std::snprintf(title, sizeof title, "Keyboard %d", (layout->flags & MenuWindowLayout::kSecondKeyboard) ? 2 : 1);
  else
    std::snprintf(title, sizeof title, "%s", layout->name.text);
  float titleWidth = 0.0f;
  // Both passes use the same position, and the width the last one returns places the controller
  // icon to the right of the title.
  for (float a : {0.5f, 1.0f})
    titleWidth = DrawFontText(title, g.left + float(layout->titleOffsetX), g.top, kLayoutDepth, WithAlpha(0xFFFFFFFF, a * alpha),
                              kBlendNormal, layer, 0, 0, 0.5f, 0.5f, 1);
  // The input player's controller-number icon beside the title.
  if (layout->flags & MenuWindowLayout::kPadIcon)
    DrawPadNumberIcon(menu->player, g.left + float(layout->titleOffsetX) + titleWidth + 12.0f, g.top, alpha, kLayoutDepth, layer);
  if (layout->flags & MenuWindowLayout::kHudPreview) {
    const CSaveDataBlock* save = CSaveDataManager::GetSaveData();
    // The preview breathes between 0.5 and 1.0 over 120 frames, which sets it apart from a real
    // display.
    const float pulse = 0.75f + 0.25f * std::sin(float(menu->frameCount % 120) * 6.2831853f / 120.0f);
    const uint32_t c = WithAlpha(0xFFFFFFFF, pulse * alpha);
    // The offset is read from the save data at each draw, so the bar follows the setting as soon
    // as the saved number changes.
    DrawUISprite(MenuImage(nullptr, "bar_1.hip"), 640.0f, 128.0f + float(save->GetI32(kSaveHudOffset15)), kLayoutDepth, c, kBlendNormal,
                 kLabelLayer, 1, 1.0f, 1.0f, nullptr, 0);
    DrawUISprite(MenuImage(nullptr, "bar_2.hip"), 640.0f, 710.0f + float(save->GetI32(kSaveHudOffset16)), kLayoutDepth, c, kBlendNormal,
                 kLabelLayer, 1, 1.0f, 1.0f, nullptr, 0);
    DrawUISprite(MenuImage(nullptr, "dv_1.hip"), 383.0f, 470.0f, kLayoutDepth, c, kBlendNormal, kLabelLayer, 1, 1.0f, 1.0f, nullptr, 0);
    DrawUISprite(MenuImage(nullptr, "kd_1.hip"), 896.0f, 474.0f, kLayoutDepth, c, kBlendNormal, kLabelLayer, 1, 1.0f, 1.0f, nullptr, 0);
  }
  // A pad window without a player shows the invitation to take one instead of its rows.
  const bool noPad = (layout->flags & MenuWindowLayout::kPadKeys) && KeyConfigWindowPlayer(layout) < 0;
  if (noPad)
    LayoutText("KYCF_Entry", g.left + g.width / 2.0f, g.bandTop + g.rowHeight * 2.0f, white, KS_SpriteDrawParam::kAlignCentre, 0,
         g.width - 40.0f, 0, kLabelLayer);
  // The capture's prompt on the header's lower half, under the title: inside the window, so
  // the control tips' box below the windows never covers it.
  if (layout->flags & MenuWindowLayout::kPressAnyKey) {
    // Picks the prompt of the window that is capturing; both kinds of second window map to 1.
    const int32_t window = (layout->flags & (MenuWindowLayout::kSecondSide | MenuWindowLayout::kSecondKeyboard)) ? 1 : 0;
    LayoutText(GetKeyConfigPrompt(window), g.left + g.width / 2.0f, g.bandTop - kPromptAboveRows, white,
               KS_SpriteDrawParam::kAlignCentre, 0, g.width - 40.0f, 0, kLabelLayer);
  }
  row = 0;
  for (int32_t i = 0; i < menu->itemCount && !noPad; ++i) {
    CMenuItem& item = menu->items[i];
    if (!(item.flags & CMenuItem::kShown)) continue;
    // The row number goes up before the fade is tested, so rows scrolled out of the band still
    // take up their place.
    const float y = rowY(row++);
    const float fade = EdgeFade(g, y);
    if (fade > 0.0f) LayoutRow(menu, item, g, y, fade, focused);
  }
  // Comes last, and also when the invitation has replaced the rows, so whatever the menu adds is
  // drawn after the window's own parts.
  menu->DrawWindowExtra();
}
