/*
 * Poses the character select's elements one call at a time: a switch on the element's kind picks
 * an update function, which reads the controller for the slot given by the element's side. What an
 * element shows follows from the controller plus what it kept in userState, userInt and userFloat
 * on earlier frames, so movement continues from call to call. The name and preview kinds remember
 * the entry they show and change textures only when it differs. Drawing is a second switch, in
 * which a kind without its own case gets the plain sprite draw.
 */
#include "game/ui/char_select_kinds.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "game/framework/game_work.h"
#include "game/framework/roster.h"
#include "game/ui/char_select_controller.h"
#include "game/ui/char_select_kind_parts.h"
#include "game/ui/char_select_kind_util.h"
#include "game/ui/etc_manager.h"
#include "game/ui/etc_object.h"

namespace charsel {
namespace {

using C = CharSelectController;
using O = GAME_CETCObjParam;

void UpdatePointer(O& o, const C& c) {
  const uint32_t s = o.side & 1;
  // The position is copied even while the pointer is hidden, so it appears in the right place once
  // its slot is choosing and frame 46 is reached.
  o.position = {c.pointer[s].x, c.pointer[s].y};
  Show(o, c.choosing[s] && c.slotState[s] == C::kSlotChoosing && o.frameCount >= kPointerHiddenFrames);
}

// How far a fighter's large portrait stands from its place, by side, when neither or both
// slots are the computer's; and when only one is (a human slot's portrait comes in from
// 115, the computer's slides out to -640).
float PortraitAdjustment(int32_t fighter, uint32_t side, bool oneCpu) {
  // Side 0 needs no correction in the ordinary layout; the per-fighter table below serves side 1
  // only.
  if (side == 0 && !oneCpu) return 0.0f;
  if (oneCpu) {
    if (fighter >= 19) return 0.0f;
    if (fighter >= 14) return side ? -20.0f : 0.0f;
    if (side == 0) return -20.0f;
    return fighter == 7 ? -70.0f : -30.0f;
  }
  // Indexed by shown id, so the last entry belongs to 19, the alternate version of fighter 11. An
  // id outside the table gets no correction.
  static constexpr int8_t kSide1[20] = {-30, -30, -30, -40, -40, -50, -40, -90, -30, -30,
                                        -30, -40, -30, -30, -10, -50, -40, -40, -40, -40};
  return fighter >= 0 && fighter < 20 ? float(kSide1[fighter]) : 0.0f;
}

// userInt[0] the display entry; userFloat[0] the slid x.
void UpdateLargePortrait(O& o, const C& c) {
  const uint32_t s = o.side & 1, entry = o.userInt[0] & 1;
  const int32_t fighter = c.shownFighter[s][entry];
  // Hidden is tested before the id is used as a texture number or table index.
  if (fighter == C::kHidden) {
    o.quadCount = 0;
    Show(o, false);
    return;
  }
  Show(o, true);
  const bool current = c.shownIndex[s] == entry;
  // Only the current entry takes a new texture. The other one keeps its old picture while it fades
  // out.
  if (current && fighter >= 0) o.images.textureNo[0] = uint32_t(fighter);
  const bool oneCpu = OneCpuSlot(c);
  const float base = !oneCpu ? 0.0f : IsCpuSlot(c, s) ? -640.0f : 115.0f;
  // An entry that is no longer current aims 50 further back. With the computer in slot 0, a
  // human's fighter 7 in slot 1 aims for 115 - 70 = 45, or -5 once it is replaced.
  const float target = base + PortraitAdjustment(fighter, s, oneCpu) + (current ? 0.0f : -50.0f);
  const float goal = current ? 1.0f : 0.0f;
  // The first update jumps straight to the goal; without it a new portrait would slide in from
  // whatever userFloat[0] held.
  if (!o.userState[0]) {
    o.userState[0] = 1;
    o.userFloat[0] = target;
    o.alpha = goal;
  }
  const float distance = std::fabs(target - o.userFloat[0]);
  // The step grows with the distance and is cut to a whole number: 640 away moves 90, 40 away
  // moves 15, and under 8 away moves 10. Towards clamps at the target, so the last step cannot
  // overshoot.
  o.userFloat[0] = Towards(o.userFloat[0], target, std::trunc(distance * 80.0f / 640.0f + 10.0f));
  o.alphaVelocity = o.alpha < goal ? 0.2f : o.alpha > goal ? -0.2f : 0.0f;
  // The slide is worked out as if for side 0 and mirrored for side 1, so 45 becomes an offset of
  // -45 there.
  o.offset.x = s == 0 ? o.userFloat[0] : -o.userFloat[0];
  const bool challenge = GAME_GetGameWork().GameMode == kModeChallenge;
  // Fighter 17 is raised in every mode, fighter 16 lowered only in challenge mode.
  o.offset.y = fighter == 17 ? -70.0f : fighter == 16 && challenge ? 70.0f : 0.0f;
  UpdateSelectFlash(o, c, current);
}

// "cmn_nm_a_" + the fighter's file code + ".hip", "q1" for the alternate version, in a
// fixed buffer.
void NameImage(int32_t fighter, char (&name)[32]) {
  const char* code = fighter == C::kAlternateShown ? "q1" : fighter >= 0 && fighter < C::kFighters ? kRosterCodes[fighter] : "";
  // The second letter is read only if the first is not the terminator, and the casts keep tolower
  // defined for negative chars.
  std::snprintf(name, sizeof name, "cmn_nm_a_%c%c.hip", std::tolower(static_cast<unsigned char>(code[0])),
                std::tolower(static_cast<unsigned char>(code[0] ? code[1] : 0)));
}

// userInt[0] the fighter whose name is shown.
void UpdateFighterName(O& o, const C& c) {
  const int32_t fighter = c.ShownFighter(o.side & 1);
  if (fighter == C::kHidden || fighter < 0 || fighter > C::kAlternateShown) {
    o.quadCount = 0;
    Show(o, false);
    return;
  }
  Show(o, true);
  // The texture is set only when the fighter changes. userState[0] is needed because a zero
  // userInt[0] would otherwise pass for fighter 0 already shown.
  if (o.userState[0] && int32_t(o.userInt[0]) == fighter) return;
  o.userState[0] = 1;
  o.userInt[0] = uint32_t(fighter);
  char name[32];
  NameImage(fighter, name);
  o.SetTexture(0, name);
}

// While the countdown runs: its two digits as the one text slot, in the font whose index
// shared value 0 holds; up by 180 once the stage is being chosen.
void UpdateCountdown(O& o, const C& c) {
  // Cleared first, so no digits remain once the countdown flag goes off.
  o.textSlotCount = 0;
  if (!(c.flags & C::kCountdown)) return;
  // The remainder keeps the value to two digits, so 7 is written as "07" and neither character can
  // leave the range '0' to '9'.
  const uint32_t seconds = c.seconds % 100;
  o.text[0] = char('0' + seconds / 10);
  o.text[1] = char('0' + seconds % 10);
  o.text[2] = 0;
  // A preset or computer slot counts as decided too, since IsSlotDecided accepts every state from
  // confirmed upwards.
  const bool stage = (c.flags & 0x100) && c.IsSlotDecided(0) && c.IsSlotDecided(1);
  ETCTextSlot& slot = o.textSlots[0];
  slot.Reset();
  slot.text = o.text;
  slot.fontSelector = 0;
  slot.flags = 0x00010101;
  slot.priority = stage ? -10.0f : 10.0f;
  slot.params[3] = 0xFFFFFFFFu;
  slot.shader = -1;
  o.textSlotCount = 1;
  o.offset.y = stage ? -180.0f : 0.0f;
}

// A cursor at or past the end of the list stands for the automatic entry, which also covers an
// empty list.
int32_t EntryUnder(const int32_t* list, uint32_t count, uint32_t cursor) {
  return cursor < count ? list[cursor] : C::kAutoEntry;
}

// userInt[0] and [1] the stage and music entries shown.
void UpdateStagePreview(O& o, const C& c) {
  // Visibility and tint are refreshed before the early return below, because they can change while
  // both entries stay the same.
  Show(o, (c.flags & 0x100) && c.IsSlotDecided(0) && c.IsSlotDecided(1));
  o.colourFrom = c.stagePhase == C::kStageDecided ? 0xFF7F7F7Fu : 0xFFFFFFFFu;
  const int32_t stage = EntryUnder(c.stageList, c.stageCount, c.stageCursor);
  const int32_t music = EntryUnder(c.musicList, c.musicCount, c.musicCursor);
  if (o.userState[0] && int32_t(o.userInt[0]) == stage && int32_t(o.userInt[1]) == music) return;
  o.userState[0] = 1;
  o.userInt[0] = uint32_t(stage);
  o.userInt[1] = uint32_t(music);
  char musicName[32];
  MusicImageName(music, musicName);
  o.SetTexture(0, StageImageName(stage));
  o.SetTexture(1, musicName);
  // The quads are rebuilt from zero, otherwise each change of entry would append three more. The
  // picture spans y -160 to 96 and the music title 110 to 174, both inside the backing rectangle's
  // -190 to 190.
  o.quadCount = 0;
  AddImageQuad(o, 0, -128, -160, 256, 256);
  AddImageQuad(o, 1, -512, 110, 1024, 64);
  KS_ColorQuad& back = o.quads[o.quadCount++];
  back.Reset();
  back.kind = KS_ColorQuad::kFilledRect;
  back.colourMode = 0;
  back.colour = 0x7F000000u;
  back.points[0] = {-700, -190};
  back.points[1] = {1400, 380};
  back.priority = 300.0f;
}

void UpdateListFocusMark(O& o, const C& c) {
  Show(o, c.stagePhase != C::kStageDecided && c.listFocus == o.userInt[0]);
}

// Both rows of twelve colours share the same positions: colour 15 is place 3 in its row, giving an
// offset of 51.
void UpdateColourCursor(O& o, const C& c) { o.offset.y = float(c.colour[o.side & 1] % 12 * 17); }

}  // namespace

const char* StageImageName(int32_t stage) {
  // Indexed by stage number; several stages share the daylight picture, which is also the answer
  // for a number outside the table. A new stage must extend both the array and the bound in the
  // return below.
  static constexpr const char* kByStage[34] = {
      "bg_main_daylight.hip",    "bg_main_daylight.hip",      "bg_main_night.hip",          "bg_town.hip",
      "bg_church.hip",           "bg_halloween.hip",          "bg_halloween_2.hip",         "bg_village.hip",
      "bg_chinatown.hip",        "bg_pipe.hip",               "bg_bridge.hip",              "bg_gate_1.hip",
      "bg_gate_2.hip",           "bg_main_daylight.hip",      "bg_circus.hip",              "bg_church_2.hip",
      "bg15_100garden.hip",      "bg15_101monolis.hip",       "bg_main_daylight.hip",       "bg15_103main_rain.hip",
      "bg15_104chinatown_night.hip", "bg15_105bridge_night.hip", "bg15_106church_3.hip",    "bg15_107village_2.hip",
      "bg15_108gate_3.hip",      "bg15_109pipe_2.hip",        "bg15_110halloween_3.hip",    "bg15_111bascule.hip",
      "bg15_112gate_4.hip",      "bg15_113monolis_2.hip",     "bg15_114museum.hip",         "bg15_115training.hip",
      "bg_main_daylight.hip",    "bg20_backstg.hip"};
  if (stage == C::kRandomEntry) return "bg_random.hip";
  if (stage == C::kAutoEntry) return "bg_auto.hip";
  return stage >= 0 && stage < 34 ? kByStage[stage] : "bg_main_daylight.hip";
}

void MusicImageName(int32_t music, char (&name)[32]) {
  struct Pair {
    int32_t music, image;
  };
  static constexpr Pair kNamed[] = {{47, 52}, {49, 54}, {53, 62}, {54, 63}, {55, 64}, {56, 65}, {57, 66},
                                    {58, 67}, {59, 68}, {60, 69}, {61, 70}, {68, 77}, {79, 92}, {80, 93},
                                    {81, 94}, {82, 95}, {84, 97}, {256, 901}};
  // 900 is the fallback image. Tracks 14 to 31 sit two below their image number, so 14 gives
  // "bgm_016.hip"; the table then overrides by exact match, so 47 gives "bgm_052.hip" and the
  // random entry 256 gives 901.
  int32_t image = 900;
  if (music >= 14 && music <= 31) image = music + 2;
  for (const Pair& p : kNamed)
    if (p.music == music) image = p.image;
  std::snprintf(name, sizeof name, "bgm_%03d.hip", int(image));
}

}  // namespace charsel

void CharSelect_UpdateKind(GAME_CETCObjParam& o, CharSelectController& c) {
  using namespace charsel;
  // Kinds that need no update, such as the plain sprite and the team member window, fall through
  // to the default. A new animated kind needs a case here, and one in the draw switch too if the
  // sprite draw does not suit it.
  switch (o.kind) {
    case kPointer: UpdatePointer(o, c); break;
    case kHighlight: UpdateHighlight(o, c); break;
    case kLargePortrait: UpdateLargePortrait(o, c); break;
    case kPortraitStrip: UpdateStrip(o, c); break;
    case kSidePanels: UpdateSidePanels(o, c); break;
    case kFighterName: UpdateFighterName(o, c); break;
    case kInfoPanel:
    case kInfoPanelMirrored: UpdateInfoPanel(o, c); break;
    case kCentreEffect: UpdateCentreEffect(o, c); break;
    case kCountdown: UpdateCountdown(o, c); break;
    case kStagePreview: UpdateStagePreview(o, c); break;
    case kListFocusMark: UpdateListFocusMark(o, c); break;
    case kColourFrame: UpdateColourFrame(o, c); break;
    case kColourCursor: UpdateColourCursor(o, c); break;
    case kSwatch: UpdateSwatch(o, c); break;
    case kKeySelectPanel: UpdateKeySelectPanel(o, c); break;
    case kAlternatePanel: UpdateAlternatePanel(o, c); break;
    case kCharInfoWatcher: UpdateCharInfoWatcher(o, c); break;
    case kCharInfo: UpdateCharInfo(o); break;
    case kControlTypePanel: UpdateControlTypePanel(o, c); break;
    case kCpuLevelPanel: UpdateCpuLevelPanel(o, c); break;
    case kKeyConfigMark:
    case kKeyConfigMarkB: UpdateKeyConfigMark(o, c); break;
    case kToggle: UpdateToggle(o, c); break;
    case kHoverBar: UpdateHoverBar(o, c); break;
    case kNoticeShake: UpdateNoticeShake(o, c); break;
    case kNamePlate: o.scale.x = 1.0f; break;
    case kTeamOrderWindow: UpdateTeamOrderWindow(o, c); break;
    case kVsWindow: UpdateVsWindow(o, c); break;
    default: break;
  }
}

void CharSelect_DrawKind(GAME_CETCObjParam& o) {
  using namespace charsel;
  switch (o.kind) {
    case kSidePanels: DrawSidePanels(o); break;
    case kNamePlate: DrawNamePlate(o); break;
    case kTeamMemberWindow: DrawTeamMemberWindow(o); break;
    case kTeamDescription: DrawTeamDescription(o); break;
    case kTeamOrderWindow: DrawTeamOrderWindow(o); break;
    // The empty case matters: without it the VS window would reach the default and be drawn as a
    // sprite.
    case kVsWindow: break;
    case kTeamVsPanel: DrawTeamVsPanel(o); break;
    default: o.DrawSprite(); break;
  }
}
