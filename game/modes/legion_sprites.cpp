/*
 * Turns campaign state into sprite records, one lister per screen or panel. Each lister appends
 * through LegionSpriteList::Add and then adjusts the record it gets back, so list order is the
 * back-to-front order unless a sprite's raise lifts it. The map shifts world positions by the
 * camera, while the other screens use fixed pixels or the roster page's layout. Portrait names for
 * members and roster fighters come from MemberPortrait, which leans on LegionPortrait. The listers
 * append without clearing, so several can fill one list in turn.
 */
#include "game/modes/legion_sprites.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/modes/legion_info.h"
#include "game/ui/match_screen_files.h"

namespace {

constexpr float kCentreX = 640.0f, kCentreY = 384.0f;
constexpr uint32_t kWhite = 0xFFFFFFFF, kDimmed = 0xFF808080;
constexpr int32_t kExFighter = 11;  // the fighter whose unlimited member has its own portrait
constexpr const char* kPlates[5] = {"team_one.hip", "team_two.hip", "team_three.hip", "team_four.hip",
                                    "team_five.hip"};
constexpr const char* kRanks[6] = {"comrank_d.hip", "comrank_c.hip", "comrank_b.hip",
                                   "comrank_a.hip", "comrank_s.hip", "comrank_ss.hip"};
constexpr const char* kKindLabels[3] = {"c_k_1.hip", "ex.hip", "unlimited.hip"};
// The health bar of a roster slot.
constexpr float kBarWidth = 175.0f, kBarHeight = 20.0f;
constexpr uint32_t kBarBack = 0xFFC02020, kBarFill = 0xFFF0D020;

// Replaces the top byte of the colour and keeps the other three. Alpha is clamped first and
// rounded to nearest: 0.5 gives 127.5 + 0.5 = 128, so white becomes 0x80FFFFFF.
uint32_t WithAlpha(uint32_t colour, float alpha) {
  const float a = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
  return (colour & 0x00FFFFFFu) | uint32_t(a * 255.0f + 0.5f) << 24;
}

// 0..1, one cycle every `period` frames.
float Wave(int32_t clock, float period) {
  // The sine is moved from -1..1 to 0..1. With a period of 40 it gives 0.5 at clock 0, 1 at clock
  // 10 and 0 at clock 30.
  return 0.5f + 0.5f * std::sin(float(clock) * 6.2831853f / period);
}

// x and y are the rectangle's centre, as for images. The empty image name marks a sprite without a
// picture, and raise 1 lifts it over the portraits and frames of the base layer.
void AddFill(LegionSpriteList* out, float x, float y, float w, float h, uint32_t colour) {
  LegionSprite& s = out->Add("", x, y, colour);
  s.fillWidth = w, s.fillHeight = h;
  s.raise = 1;
}

// The member's or roster fighter's portrait, "ch_none.hip" for nobody.
void MemberPortrait(int32_t fighterWord, int32_t kind, bool versus, char (&name)[24]) {
  // The word is the fighter index + 1, so 0 and below mean nobody and must not reach
  // LegionPortrait.
  if (fighterWord <= 0) {
    std::snprintf(name, sizeof name, "ch_none.hip");
  } else if (!versus && fighterWord - 1 == kExFighter && kind == kLegionKindUnlimited) {
    // Reached for word 12, since 12 - 1 is kExFighter, with the unlimited kind and outside the
    // versus art. With versus set, the kind has no influence on the name.
    std::snprintf(name, sizeof name, "ch_ex_on.hip");
  } else {
    LegionPortrait(fighterWord - 1, versus, name);
  }
}

}  // namespace

LegionSprite& LegionSpriteList::Add(const char* image, float x, float y, uint32_t colour) {
  static LegionSprite spare;
  // A full list drops the sprite but still hands back a writable record, because callers set
  // fields on the result without testing it. The spare is reset each time so that one caller's
  // values do not reach the next.
  if (count >= kCapacity) return spare = LegionSprite();
  LegionSprite& s = items[count++];
  // The slot may hold an older sprite if the list is being refilled, and callers set just the
  // fields they need, so the rest must return to defaults.
  s = LegionSprite();
  std::snprintf(s.image, sizeof s.image, "%s", image);
  s.x = x, s.y = y, s.colour = colour;
  return s;
}

// To walk through repeated images, pass the index after the last hit as `from`.
const LegionSprite* LegionSpriteList::Find(const char* image, int from) const {
  for (int i = from; i < count; ++i)
    if (std::strcmp(items[i].image, image) == 0) return &items[i];
  return nullptr;
}

int LegionSpriteList::Count(const char* image) const {
  int n = 0;
  for (int i = 0; i < count; ++i) n += std::strcmp(items[i].image, image) == 0;
  return n;
}

void LegionCameraTrail::Push(float cx, float cy) {
  // Runs from the oldest slot down so that each position is copied before it is overwritten; going
  // upwards would smear x[0] over the whole trail. The eighth position falls off the end.
  for (int i = kLegionTrail - 1; i > 0; --i) x[i] = x[i - 1], y[i] = y[i - 1];
  x[0] = cx, y[0] = cy;
  if (count < kLegionTrail) ++count;
}

// Takes the zero-based fighter index, not the index + 1 word of the tables, so callers subtract 1
// first.
void LegionPortrait(int32_t fighter, bool versus, char (&name)[24]) {
  char code[3];
  match_files::FighterCode(fighter, code);
  std::snprintf(name, sizeof name, versus ? "vs_ch_%s.hip" : "ch_%s_on.hip", code);
}

void ListLegionMap(const GAME_CLegionInfo& legion, const LegionMapLines& lines, const LegionTravel& travel,
                   const LegionCameraTrail& trail, int32_t clock, LegionSpriteList* out) {
  const LegionEnemyNode* nodes = legion.Map();
  if (!nodes) return;
  // Puts the camera position at the screen centre: with cameraX 1000, a node at x 1100 is drawn at
  // 1100 + 640 - 1000 = 740.
  const float offX = kCentreX - travel.cameraX, offY = kCentreY - travel.cameraY;
  for (int i = 0; i < lines.count; ++i) {
    const LegionMapLine& l = lines.lines[i];
    if (!l.used) continue;
    LegionSprite& s = out->Add(l.state == 0 ? "line_red.hip" : "line_blue.hip", float(l.midX) + offX,
                               float(l.midY) + offY);
    // Add gives the image name, place and colour; the length and angle turn that one image into
    // the line between two nodes.
    s.stretchX = float(l.length), s.angle = l.angle;
    if (l.state != 2) continue;
    // A line with one end conquered: the front, a second copy pulsing over it.
    LegionSprite& pulse = out->Add("line_blue.hip", s.x, s.y, WithAlpha(kWhite, Wave(clock, 40.0f)));
    // s is still valid after the second Add because the items sit in a fixed array that does not
    // move. The copy must share its stretch and angle to cover the same line.
    pulse.stretchX = s.stretchX, pulse.angle = s.angle, pulse.additive = true;
  }
  for (int i = 0; i < kLegionNodes; ++i) {
    const LegionEnemyNode& n = nodes[i];
    if (!n.present) continue;
    const float x = float(n.x) + offX, y = float(n.y) + offY;
    const bool won = legion.conquered[i] != 0, open = legion.IsNodeOpen(i);
    // Open nodes swell between 1.2 and 1.4. The glow below uses the same clock and period, so it
    // is brightest (alpha 0.8) when the icon is largest.
    const float scale = open ? 1.2f + 0.2f * Wave(clock, 50.0f) : 1.0f;
    const char* base = won ? "ally_a.hip" : n.HasUnlimitedMember() ? "enemy02_b.hip" : "enemy_a.hip";
    const char* glow = won ? "ally_b.hip" : n.HasUnlimitedMember() ? "enemy02_a.hip" : "enemy_b.hip";
    out->Add(base, x, y).scale = scale;
    LegionSprite& g = out->Add(glow, x, y, WithAlpha(kWhite, 0.3f + 0.5f * Wave(clock, 50.0f)));
    g.scale = scale, g.additive = true;
    // The count picks kPlates[members - 1], so a present node with no members is treated as having
    // one to keep the index from becoming -1.
    const int members = n.MemberCount() < 1 ? 1 : n.MemberCount();
    LegionSprite& plate = out->Add(kPlates[members - 1], x, y + 70.0f);
    const int32_t level = legion.levels[i] < 0 ? 0 : legion.levels[i] > kLegionMaxLevel ? kLegionMaxLevel : legion.levels[i];
    // Rows 0..5 of the sheet are the levels and row 6 is the conquered plate, which replaces the
    // level. Level 3 cuts from y 3 * 96 = 288, a conquered node from 576.
    plate.row = won ? kLegionConqueredRow : level;
    plate.cutY = float(plate.row * kLegionPlateHeight);
    plate.cutWidth = float(kLegionPlateWidth), plate.cutHeight = float(kLegionPlateHeight);
    plate.scale = 0.75f;
    if (open) out->Add("select_29.hip", x, y - 72.0f - 8.0f * Wave(clock, 30.0f));
  }
  // Oldest first, so the newest ring (the cursor) lies on top.
  for (int i = trail.count - 1; i >= 0; --i) {
    // The trail holds camera positions in map space, so it takes the same offset as the nodes.
    // Ring 0 has full alpha and scale 1; ring 7 has alpha 0.125 and scale 0.58.
    LegionSprite& r = out->Add("ring.hip", trail.x[i] + offX, trail.y[i] + offY,
                               WithAlpha(kWhite, 1.0f - float(i) / float(kLegionTrail)));
    r.scale = 1.0f - 0.06f * float(i);
  }
}

void ListLegionPanel(const GAME_CLegionInfo& legion, const int32_t* timerTurns, LegionSpriteList* out) {
  const LegionEnemyNode* node = legion.CurrentNode();
  if (node) {
    // legion.node is used as an index only after CurrentNode has answered a node.
    const int32_t level = legion.levels[legion.node];
    out->Add(kRanks[level < 0 ? 0 : level > kLegionMaxLevel ? kLegionMaxLevel : level], 1150.0f, 160.0f);
    if (node->bonus) out->Add("bonus.hip", 1020.0f, 160.0f);
    // Empty member slots keep their row too, with the "ch_none.hip" portrait.
    for (int m = 0; m < kLegionMembers; ++m) {
      const float y = 240.0f + float(m) * 78.0f;
      char name[24];
      MemberPortrait(node->members[m].fighter, node->members[m].kind, false, name);
      out->Add("enemy_plate.hip", 1180.0f, y + 22.0f);
      out->Add(name, 1110.0f, y);
      out->Add("ch_frame.hip", 1110.0f, y);
    }
  }
  out->Add("timer.hip", 130.0f, 60.0f);
  for (int k = 0; k < kLegionTurnMarks; ++k) {
    bool rise = false;
    // Mark k stands for turn k + 1 and is big when any timer word equals that turn, so a word
    // outside 1..20 matches no mark. A null timerTurns leaves all the marks small.
    for (int t = 0; timerTurns && t < kLegionTimerTurns; ++t) rise |= timerTurns[t] == k + 1;
    out->Add(rise ? "timer_big.hip" : "timer_small.hip", kLegionTurnMarkX + kLegionTurnMarkStep * float(k), 60.0f,
             k < legion.turn ? kLegionPastTurn : kLegionComingTurn);
  }
}

void ListLegionRoster(const GAME_CLegionInfo& legion, const LegionPlayerInfo* page, bool order, int32_t cursor,
                      LegionSpriteList* out) {
  out->Add("ally_legion01.hip", 640.0f, 400.0f);
  out->Add("ally_legion02.hip", 640.0f, 120.0f);
  LegionSprite& back = out->Add("arrow.hip", 250.0f, 400.0f);
  back.angle = 3.14159265f;
  out->Add("arrow.hip", 1030.0f, 400.0f);
  // Without a layout the backdrop and both arrows are still listed, but no slots.
  if (!page) return;
  for (int s = 0; s < kLegionPageSlots; ++s) {
    // The layout index s restarts on each page while the roster index runs on: page 1, slot 3 is
    // roster entry 13.
    const int slot = legion.rosterPage * kLegionPageSlots + s;
    const LegionRosterEntry& e = legion.roster[slot];
    const LegionPlayerInfo& at = page[s];
    char name[24];
    // The EX portrait belongs to the node panel's members; the roster shows the fighter's own.
    MemberPortrait(e.fighter, kLegionKindNormal, false, name);
    const float px = float(at.portraitX) + 32.0f, py = float(at.portraitY) + 32.0f;
    out->Add(name, px, py);
    out->Add("ch_frame.hip", px, py, s == cursor ? 0xFFFFE040 : kWhite);
    // An empty slot gets no kind label or bar, and it cannot join, so the battle order marks it
    // here before moving on.
    if (!e.fighter) {
      if (order) out->Add("carsol.hip", px + 110.0f, py).raise = 2;
      continue;
    }
    const int kind = e.kind < 0 || e.kind > 2 ? 0 : e.kind;
    out->Add(kKindLabels[kind], float(at.kindX) + 48.0f, float(at.kindY) + 16.0f).scale = 0.8f;
    const float bx = float(at.healthX), by = float(at.healthY);
    // Health -1 counts as full, and so does a maximum of 0 or less, which also avoids dividing by
    // zero.
    const float part = e.health == -1 || e.maxHealth <= 0 ? 1.0f : float(e.health) / float(e.maxHealth);
    const float fill = kBarWidth * (part < 0.0f ? 0.0f : part > 1.0f ? 1.0f : part);
    AddFill(out, bx + kBarWidth * 0.5f, by + kBarHeight * 0.5f, kBarWidth, kBarHeight, kBarBack);
    // The centre moves with the width so that the left edge stays at healthX: 300 of 400 health
    // fills 131.25 pixels, centred at bx + 65.625. An empty bar is skipped because a fill width of
    // 0 does not mean a rectangle.
    if (fill > 0.0f) AddFill(out, bx + fill * 0.5f, by + kBarHeight * 0.5f, fill, kBarHeight, kBarFill);
    // Needs layer 2, since a layer draws its rectangles after its images and the bar would
    // otherwise hide the cover.
    out->Add("hp_cover.hip", bx + kBarWidth * 0.5f, by + kBarHeight * 0.5f).raise = 2;
    if (order && !legion.CanJoinOrder(slot)) out->Add("carsol.hip", px + 110.0f, py).raise = 2;
  }
}

void ListLegionOrder(const GAME_CLegionInfo& legion, LegionSpriteList* out) {
  const int limit = legion.GetOrderLimit();
  for (int o = 0; o < kLegionOrder; ++o) {
    const int32_t slot = legion.order[o];
    // An order value outside the roster leaves e null and shows the nobody portrait.
    const LegionRosterEntry* e = slot >= 0 && slot < kLegionRoster ? &legion.roster[slot] : nullptr;
    char name[24];
    MemberPortrait(e ? e->fighter : 0, e ? e->kind : 0, true, name);
    // Slots from the order limit on are still listed, only dimmed.
    out->Add(name, 160.0f, 150.0f + float(o) * 120.0f, o < limit ? kWhite : kDimmed);
  }
  const LegionEnemyNode* n = legion.CurrentNode();
  if (!n) return;
  for (int m = 0; m < kLegionMembers; ++m) {
    char name[24];
    MemberPortrait(n->members[m].fighter, n->members[m].kind, true, name);
    // Members before legion.member are dimmed; the current one and those after it stay bright.
    out->Add(name, 1120.0f, 150.0f + float(m) * 120.0f, m < legion.member ? kDimmed : kWhite);
  }
}

void ListLegionRecruit(const GAME_CLegionInfo& legion, int32_t chosen, bool giveUp, LegionSpriteList* out) {
  const LegionEnemyNode* n = legion.CurrentNode();
  if (!n) return;
  for (int m = 0; m < kLegionMembers; ++m) {
    char name[24];
    MemberPortrait(n->members[m].fighter, n->members[m].kind, true, name);
    out->Add(name, 300.0f + float(m) * 170.0f, 384.0f);
  }
  // Giving up takes precedence over any chosen member. A chosen index outside 0..4 shows no
  // highlight; index 2 puts it at x 640.
  if (giveUp)
    out->Add("vs_sentaku.hip", 150.0f, 500.0f);
  else if (chosen >= 0 && chosen < kLegionMembers)
    out->Add("vs_sentaku.hip", 300.0f + float(chosen) * 170.0f, 384.0f);
}
