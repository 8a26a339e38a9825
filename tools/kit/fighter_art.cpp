/*
 * Draws a fighter's cells from code instead of loading pictures. Common picks poses and durations
 * for an action name, and Cell turns a pose into a Skeleton of joints, which DrawFigure strokes
 * onto a Canvas as palette inks. Cell then crops the canvas, stores the image in images_ and
 * stores a box file of the same base name in cells_, remembering the name in made_ so that a
 * shared pose is built once. Palettes writes the colours on its own, and both go through
 * PaletteOf, which keeps pixel inks and palette entries in the same order.
 */
#include "tools/kit/fighter_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/kit/fighter_packs.h"
#include "tools/kit/hip.h"

namespace kit {

namespace {

struct Pt {
  float x = 0, y = 0;
};
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt Mid(Pt a, Pt b, float bend) {
  // The joint between two ends, pushed sideways by `bend` (a knee or an elbow).
  const float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
  // Ends that coincide have no sideways direction, and the division below would be by zero.
  if (length == 0) return a;
  // The offset is the limb's direction turned a quarter: from (0, 0) to (0, 10) with bend 6 the
  // joint lands at (-6, 5). A negative bend puts it on the other side.
  return {(a.x + b.x) / 2 - dy / length * bend, (a.y + b.y) / 2 + dx / length * bend};
}

// A figure in cell pixels, facing toward negative x, feet at y 0: near limbs are drawn over
// the body, far limbs behind it.
struct Skeleton {
  Pt head, neck, hip;
  Pt shoulder[2], elbow[2], hand[2];  // 0 near, 1 far
  Pt knee[2], foot[2];
  bool spark = false;
  Pt sparkAt;
  float sparkSize = 9;
  bool handSparks = false;  // a glow at both hands (the burst)
};

// Poses give only the ends of the limbs. The shoulders hang from the neck, 8 pixels lower, with
// the near one toward the facing side, and the elbows and knees are worked out by Mid.
Skeleton Base(Pt head, Pt neck, Pt hip, Pt nearHand, Pt farHand, Pt nearFoot, Pt farFoot, float armBend = 6,
              float legBend = -6) {
  Skeleton s;
  s.head = head, s.neck = neck, s.hip = hip;
  s.shoulder[0] = {neck.x - 6, neck.y + 8};
  s.shoulder[1] = {neck.x + 8, neck.y + 8};
  s.hand[0] = nearHand, s.hand[1] = farHand;
  s.foot[0] = nearFoot, s.foot[1] = farFoot;
  for (int i = 0; i < 2; ++i) {
    s.elbow[i] = Mid(s.shoulder[i], s.hand[i], armBend);
    s.knee[i] = Mid(s.hip, s.foot[i], legBend);
  }
  return s;
}

Skeleton Stand() { return Base({-4, -164}, {-2, -146}, {4, -92}, {-34, -134}, {-16, -126}, {-26, -6}, {26, -6}); }

// The pose of a limb that strikes `target`: the body steps in (a lunge when it is far)
// so that the limb keeps its length, and a spark shows the far edge of the reach.
Skeleton Strike(Pose pose, Pt target) {
  const bool kick = pose == Pose::Kick;
  const float reach = kick ? 96 : 78;
  Skeleton s = Stand();
  // The root is copied before the body moves, so the step is measured from the standing position.
  const Pt root = kick ? s.hip : s.shoulder[0];
  const float dx = target.x - root.x, dy = target.y - root.y;
  // Pythagoras gives how far the limb reaches sideways at the target's height. A target further
  // above or below than the limb is long gives 0 instead of the root of a negative number.
  const float across = std::sqrt(std::max(0.0f, reach * reach - dy * dy));
  // The step only goes forward, toward negative x, and stops at 150 pixels. For a palm at (-120,
  // -100) the shoulder is at (-8, -138), so across is about 68 and the step is -112 + 68 = -44. A
  // nearer target leaves the body in place.
  const float step = std::max(std::min(0.0f, dx + across), -150.0f);
  for (Pt* p : {&s.head, &s.neck, &s.shoulder[0], &s.shoulder[1], &s.elbow[0], &s.elbow[1], &s.hand[0], &s.hand[1],
                &s.hip})
    *p = *p + Pt{step, 0};
  s.head = s.head + Pt{-6, 2};
  // The near foot goes 10 pixels further than the body and the far foot only half the step, which
  // widens the stance in a lunge.
  s.foot[0] = s.foot[0] + Pt{step - 10, 0};
  s.foot[1] = s.foot[1] + Pt{step * 0.5f, 0};
  if (kick) {
    s.foot[0] = target;
    s.knee[0] = Mid(s.hip, target, -10);
    s.hand[0] = s.hand[0] + Pt{16, 8};
    s.elbow[0] = Mid(s.shoulder[0], s.hand[0], 6);
  } else {
    s.hand[0] = target;
    s.elbow[0] = Mid(s.shoulder[0], target, 3);
    // Grab, slam and palm use both hands: the far one lands 10 pixels behind the target, higher
    // for a slam and lower for the others.
    if (pose != Pose::Punch) {
      s.hand[1] = target + Pt{10, pose == Pose::Slam ? -10.0f : 8.0f};
      s.elbow[1] = Mid(s.shoulder[1], s.hand[1], 5);
    }
    s.knee[0] = Mid(s.hip, s.foot[0], -6);
  }
  // The hip and feet have moved since Stand placed the knees, so the far knee is worked out again,
  // as the near one was in the branches above.
  s.knee[1] = Mid(s.hip, s.foot[1], -6);
  s.spark = true;
  s.sparkAt = target;
  s.sparkSize = pose == Pose::Palm ? 18 : pose == Pose::Slam ? 13 : 9;
  return s;
}

Skeleton PoseOf(Pose pose) {
  switch (pose) {
    case Pose::Stand: return Stand();
    case Pose::Breathe: return Base({-4, -162}, {-2, -144}, {4, -91}, {-34, -131}, {-16, -123}, {-26, -6}, {26, -6});
    case Pose::Walk0: return Base({-8, -164}, {-6, -146}, {0, -92}, {-36, -132}, {-18, -126}, {-36, -6}, {30, -6});
    case Pose::Walk1: return Base({-2, -166}, {0, -148}, {2, -94}, {-30, -136}, {-12, -128}, {-6, -6}, {10, -14});
    case Pose::Crouch:
      return Base({-10, -124}, {-6, -108}, {6, -58}, {-38, -100}, {-20, -94}, {-26, -6}, {22, -6}, 6, -14);
    case Pose::JumpUp:
      return Base({-2, -182}, {0, -164}, {2, -112}, {-28, -200}, {18, -196}, {-6, -66}, {22, -62}, 6, -18);
    case Pose::JumpDown:
      return Base({-4, -170}, {-2, -152}, {2, -100}, {-40, -144}, {32, -142}, {-16, -18}, {18, -24}, 4, -4);
    case Pose::Dash:
      return Base({-30, -150}, {-22, -134}, {8, -86}, {12, -96}, {28, -104}, {-42, -6}, {52, -14}, 6, -8);
    case Pose::BackDash:
      return Base({22, -158}, {18, -142}, {6, -92}, {-16, -132}, {4, -130}, {-36, -8}, {28, -18});
    case Pose::Guard:
      return Base({2, -158}, {2, -142}, {6, -88}, {-22, -156}, {-30, -150}, {-26, -6}, {26, -6}, 10);
    case Pose::CrouchGuard:
      return Base({-6, -122}, {-4, -106}, {6, -58}, {-24, -122}, {-32, -116}, {-26, -6}, {22, -6}, 10, -14);
    case Pose::AirGuard:
      return Base({-2, -170}, {0, -152}, {2, -100}, {-22, -168}, {-30, -162}, {-16, -18}, {18, -24}, 10, -4);
    case Pose::Hit: return Base({28, -156}, {20, -142}, {8, -92}, {-10, -104}, {48, -112}, {-20, -6}, {26, -6}, -6);
    case Pose::CrouchHit:
      return Base({14, -120}, {6, -106}, {6, -58}, {-20, -76}, {30, -84}, {-26, -6}, {22, -6}, -6, -14);
    case Pose::AirHit:
      return Base({38, -148}, {24, -138}, {-6, -104}, {10, -176}, {50, -168}, {-48, -76}, {-40, -96}, -6, 8);
    case Pose::Down:
      return Base({64, -16}, {46, -16}, {-10, -16}, {16, -8}, {72, -34}, {-72, -8}, {-66, -14}, 4, 4);
    case Pose::GetUp:
      return Base({-2, -128}, {0, -112}, {6, -60}, {-28, -84}, {12, -70}, {-22, -6}, {40, -6}, 6, -16);
    case Pose::Stagger:
      return Base({14, -160}, {8, -144}, {0, -92}, {-4, -84}, {20, -86}, {-20, -6}, {22, -6}, -4, 6);
    case Pose::Burst: {
      Skeleton s = Base({0, -166}, {0, -148}, {2, -94}, {-56, -164}, {56, -164}, {-36, -6}, {36, -6}, -8);
      s.handSparks = true;
      return s;
    }
    case Pose::Entry: return Base({0, -166}, {0, -148}, {2, -94}, {6, -122}, {-8, -124}, {-8, -6}, {8, -6}, 12);
    case Pose::Win: return Base({-2, -166}, {0, -148}, {2, -94}, {-18, -206}, {14, -96}, {-24, -6}, {24, -6}, -4);
    case Pose::Lose:
      return Base({-18, -104}, {-10, -98}, {10, -50}, {-26, -40}, {-6, -42}, {-18, -6}, {36, -6}, 4, -14);
    case Pose::Windup: return Base({2, -160}, {2, -142}, {8, -90}, {-2, -130}, {-14, -124}, {-30, -6}, {26, -6}, -8);
    case Pose::Recover: return Base({-6, -164}, {-4, -146}, {4, -92}, {-44, -130}, {-16, -126}, {-28, -6}, {26, -6}, 4);
    // The strike poses end here too. Cell replaces this skeleton when it has an attack box, so a
    // strike without one shows the stand.
    default: return Stand();
  }
}

// A picture of cell pixels from (left, top), `scale` cell pixels to an image pixel.
class Canvas {
 public:
  // At two cell pixels to an image pixel the canvas spans x from -248 to 120 and y from -264 to 8,
  // with more room on the side the figure strikes toward.
  static constexpr float kLeft = -248, kTop = -264, kScale = 2;
  static constexpr uint32_t kWidth = 184, kHeight = 136;

  Canvas() : pixels_(size_t(kWidth) * kHeight, kClear) {}

  // A round-ended stroke from a to b of radius r.
  void Capsule(Pt a, Pt b, float r, uint8_t ink) {
    const float x0 = std::min(a.x, b.x) - r, x1 = std::max(a.x, b.x) + r;
    const float y0 = std::min(a.y, b.y) - r, y1 = std::max(a.y, b.y) + r;
    const float dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    for (int32_t iy = Row(y0); iy <= Row(y1); ++iy)
      for (int32_t ix = Column(x0); ix <= Column(x1); ++ix) {
        // Coverage is tested at the pixel's centre, converted back to cell pixels.
        const float px = kLeft + (float(ix) + 0.5f) * kScale, py = kTop + (float(iy) + 0.5f) * kScale;
        // t is the place on the segment nearest to the pixel, and clamping it to the ends makes
        // the round caps. A zero-length stroke keeps t at 0, which is how Disc draws a circle.
        float t = length2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
        if (ex * ex + ey * ey <= r * r) Put(ix, iy, ink);
      }
  }
  void Disc(Pt c, float r, uint8_t ink) { Capsule(c, c, r, ink); }

  // The smallest rectangle of drawn pixels, one pixel of margin kept.
  void Bounds(uint32_t* x, uint32_t* y, uint32_t* w, uint32_t* h) const {
    uint32_t x0 = kWidth, y0 = kHeight, x1 = 0, y1 = 0;
    for (uint32_t j = 0; j < kHeight; ++j)
      for (uint32_t i = 0; i < kWidth; ++i)
        if (pixels_[size_t(j) * kWidth + i] != kClear) {
          x0 = std::min(x0, i), y0 = std::min(y0, j), x1 = std::max(x1, i), y1 = std::max(y1, j);
        }
    // The start values cross only when nothing was drawn. The rectangle then falls back to the top
    // left corner, and the margin makes it 2 by 2, so an image never has a zero side.
    if (x0 > x1) x0 = y0 = x1 = y1 = 0;
    // These are unsigned, so the margin is taken off only above 0, where it can't wrap.
    x0 = x0 > 0 ? x0 - 1 : 0, y0 = y0 > 0 ? y0 - 1 : 0;
    x1 = std::min(x1 + 1, kWidth - 1), y1 = std::min(y1 + 1, kHeight - 1);
    *x = x0, *y = y0, *w = x1 - x0 + 1, *h = y1 - y0 + 1;
  }
  uint8_t At(uint32_t x, uint32_t y) const { return pixels_[size_t(y) * kWidth + x]; }

 private:
  // Floor keeps positions left of the canvas negative: -249 gives column -1, where truncation
  // would give 0.
  static int32_t Column(float x) { return int32_t(std::floor((x - kLeft) / kScale)); }
  static int32_t Row(float y) { return int32_t(std::floor((y - kTop) / kScale)); }
  void Put(int32_t x, int32_t y, uint8_t ink) {
    // Strokes may run off the canvas, since the part outside is dropped here. Inside, the later
    // stroke replaces the earlier one, so draw order decides what is in front.
    if (x >= 0 && y >= 0 && x < int32_t(kWidth) && y < int32_t(kHeight)) pixels_[size_t(y) * kWidth + size_t(x)] = ink;
  }
  std::vector<uint8_t> pixels_;
};

Pt Along(Pt a, Pt b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// One of the figure's two passes: the outline (every shape grown, in the outline ink), then
// the shapes in their own inks.
struct Pass {
  bool outline;
  float grow;
  uint8_t Ink(uint8_t colour) const { return outline ? uint8_t(kOutline) : colour; }
};

// The marks behind the body: the headband's ribbon, hair falling back, a cape, coat tails.
void BackMarks(Canvas& canvas, const Skeleton& s, const FighterLook& look, Pass pass) {
  const float h = look.head;
  // The ribbon is drawn behind the body, while the band itself is drawn by HeadMarks under the
  // same flag.
  if (look.marks & kHeadband)
    canvas.Capsule(s.head + Pt{10, 2}, s.head + Pt{26, 12}, 2.5f + pass.grow, pass.Ink(kAccent));
  if (look.marks & kCape)
    canvas.Capsule(s.neck + Pt{6, 4}, s.hip + Pt{26, 26}, look.torso + 6 + pass.grow, pass.Ink(kAccent));
  if (look.marks & kCoatTails)
    canvas.Capsule(s.hip + Pt{4, -6}, s.hip + Pt{20, 44}, look.torso * 0.8f + pass.grow, pass.Ink(kShade));
  if (look.marks & kPonytail)
    canvas.Capsule(s.head + Pt{h * 0.6f, -h * 0.3f}, s.head + Pt{h + 18, 20}, 4.5f + pass.grow, pass.Ink(kHair));
  if (look.marks & kTwinTails)
    for (float side : {-1.0f, 1.0f})
      canvas.Capsule(s.head + Pt{side * h * 0.7f, -h * 0.5f}, s.head + Pt{side * (h + 6), 24}, 4 + pass.grow,
                     pass.Ink(kHair));
}

// The marks over the body: a sash across the chest, a scarf round the neck.
void BodyMarks(Canvas& canvas, const Skeleton& s, const FighterLook& look, Pass pass) {
  if (look.marks & kSash)
    canvas.Capsule(s.shoulder[0] + Pt{2, 2}, s.hip + Pt{look.torso, -6}, 3.5f + pass.grow, pass.Ink(kAccent));
  if (look.marks & kScarf) {
    canvas.Capsule(s.neck + Pt{-7, 2}, s.neck + Pt{9, 2}, 5 + pass.grow, pass.Ink(kAccent));
    canvas.Capsule(s.neck + Pt{9, 2}, s.neck + Pt{34, 16}, 3.5f + pass.grow, pass.Ink(kAccent));
  }
}

// The marks on the head, drawn over its hair: headband, shoulder pads, cap, topknot, crest,
// horns, visor, beard.
void HeadMarks(Canvas& canvas, const Skeleton& s, const FighterLook& look, Pass pass) {
  // Offsets in parts of the head's radius let caps, horns and beards follow the size of each
  // fighter's head.
  const float h = look.head;
  if (look.marks & kHeadband) canvas.Capsule(s.head + Pt{-h, -4}, s.head + Pt{h, -4}, 2 + pass.grow, pass.Ink(kAccent));
  if (look.marks & kShoulderPads)
    for (const Pt& shoulder : s.shoulder) canvas.Disc(shoulder, 9 + pass.grow, pass.Ink(kAccent));
  if (look.marks & kCap) {
    canvas.Capsule(s.head + Pt{-h * 0.3f, -h * 0.6f}, s.head + Pt{h * 0.5f, -h * 0.6f}, h * 0.5f + pass.grow,
                   pass.Ink(kAccent));
    canvas.Capsule(s.head + Pt{-h * 1.4f, -h * 0.45f}, s.head + Pt{-h * 0.2f, -h * 0.45f}, 2.5f + pass.grow,
                   pass.Ink(kAccent));
  }
  if (look.marks & kTopknot) canvas.Disc(s.head + Pt{h * 0.2f, -h * 1.15f}, h * 0.4f + pass.grow, pass.Ink(kHair));
  if (look.marks & kMohawk)
    canvas.Capsule(s.head + Pt{-h * 0.4f, -h * 1.05f}, s.head + Pt{h * 0.8f, -h * 0.85f}, 4 + pass.grow,
                   pass.Ink(kAccent));
  if (look.marks & kHorns) {
    canvas.Capsule(s.head + Pt{-h * 0.5f, -h * 0.7f}, s.head + Pt{-h * 0.9f, -h * 1.6f}, 2.5f + pass.grow,
                   pass.Ink(kAccent));
    canvas.Capsule(s.head + Pt{h * 0.4f, -h * 0.8f}, s.head + Pt{h * 0.6f, -h * 1.7f}, 2.5f + pass.grow,
                   pass.Ink(kAccent));
  }
  if (look.marks & kVisor)
    canvas.Capsule(s.head + Pt{-h * 1.05f, -h * 0.15f}, s.head + Pt{-h * 0.1f, -h * 0.15f}, 2.5f + pass.grow,
                   pass.Ink(kAccent));
  if (look.marks & kBeard)
    canvas.Capsule(s.head + Pt{-h * 0.6f, h * 0.45f}, s.head + Pt{h * 0.1f, h * 0.75f}, h * 0.4f + pass.grow,
                   pass.Ink(kHair));
}

// Draws the figure in its two passes, far limbs first.
void DrawFigure(Canvas& canvas, const Skeleton& s, const FighterLook& look) {
  const uint8_t hands = look.marks & kGloves ? kAccent : kSkin, feet = look.marks & kBoots ? kAccent : kOutline;
  // The whole grown figure goes down in outline ink before any colour, so the line shows round the
  // silhouette and not where limbs cross the body. Drawing shape by shape with its own outline
  // would put lines inside the figure.
  for (const Pass pass : {Pass{true, 2.5f}, Pass{false, 0}}) {
    auto ink = [pass](uint8_t colour) { return pass.Ink(colour); };
    const float limb = look.limb + pass.grow, leg = look.limb + 1.5f + pass.grow;
    // The forearm is always skin and only the upper arm takes the suit ink, so the far arm differs
    // from the near one by its shaded sleeve.
    auto arm = [&](int i, uint8_t suit) {
      canvas.Capsule(s.shoulder[i], s.elbow[i], limb, ink(suit));
      canvas.Capsule(s.elbow[i], s.hand[i], limb - 0.5f, ink(kSkin));
      canvas.Disc(s.hand[i], look.limb + 2.5f + pass.grow, ink(hands));
    };
    auto legs = [&](int i, uint8_t suit) {
      canvas.Capsule(s.hip, s.knee[i], leg + 1, ink(suit));
      canvas.Capsule(s.knee[i], s.foot[i], leg, ink(suit));
      // Boots repaint the lower half of the shin, from halfway between knee and foot.
      if (look.marks & kBoots) canvas.Capsule(Along(s.knee[i], s.foot[i], 0.5f), s.foot[i], leg, ink(kAccent));
      canvas.Capsule(s.foot[i], s.foot[i] + Pt{-11, 2}, 4.5f + pass.grow, ink(feet));
    };
    // The sparks come first in each pass, so the striking hand or foot is drawn over its own glow.
    if (s.spark) canvas.Disc(s.sparkAt, s.sparkSize + pass.grow, ink(kSpark));
    if (s.handSparks)
      for (const Pt& hand : s.hand) canvas.Disc(hand, 12 + pass.grow, ink(kSpark));
    legs(1, kShade);
    arm(1, kShade);
    BackMarks(canvas, s, look, pass);
    canvas.Capsule(s.neck, s.hip, look.torso + pass.grow, ink(kSuit));
    canvas.Capsule(s.hip + Pt{-look.torso, -2}, s.hip + Pt{look.torso, -2}, 3 + pass.grow, ink(kAccent));  // belt
    BodyMarks(canvas, s, look, pass);
    legs(0, kSuit);
    canvas.Disc(s.head, look.head + pass.grow, ink(kSkin));
    canvas.Capsule(s.head + Pt{2, -look.head * 0.55f}, s.head + Pt{look.head * 0.45f, -2}, look.head * 0.6f + pass.grow,
                   ink(kHair));
    HeadMarks(canvas, s, look, pass);
    // The near arm comes last, which keeps a raised guard or a punch in front of the head.
    arm(0, kSuit);
  }
}

// A colour's palette: clear, then the scheme's inks.
std::vector<uint32_t> PaletteOf(const FighterLook& look, uint32_t colour) {
  const Scheme scheme = SchemeOf(look, colour);
  // Entry 0 is the clear colour and the scheme starts at entry 1. The canvas stores inks as entry
  // numbers, so changing this order recolours every cell.
  std::vector<uint32_t> palette{0u};
  palette.insert(palette.end(), scheme.begin(), scheme.end());
  return palette;
}

const char* PoseName(Pose pose) {
  // The pose's number is the index, so these names must stand in the order of the Pose enum, and a
  // new pose needs its name at the same place. The names also become cell names.
  static const char* const kNames[] = {"stand",   "breathe", "walk0",  "walk1",  "crouch", "jumpup",  "jumpdown",
                                       "dash",    "backdash", "guard", "cguard", "aguard", "hit",     "chit",
                                       "ahit",    "down",    "getup",  "stagger", "burst", "entry",   "win",
                                       "lose",    "windup",  "recover", "punch", "kick",   "grab",    "slam",
                                       "palm"};
  return kNames[int(pose)];
}

// Frames of the common actions whose handlers wait for their end, as the shared body's; the
// entry pose ends by itself too, before the fight starts.
constexpr int32_t kEntryFrames = 60;
int32_t FiniteFrames(const std::string& action) {
  // Common takes 0 as an action without a fixed length.
  return action == "CmnActEntry" ? kEntryFrames : CommonActionFrames(action);
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The pose a common action shows, by its name.
Pose CommonPose(const std::string& a) {
  // The first match wins, so narrower names must be tested before the parts they contain.
  // "GuardBreak" and "AirGuard" come before "Guard", "Crouch2Stand" before "2Stand", "WallBound"
  // before "Bound" and "BDash" before "Dash". A name that matches nothing shows the stand.
  if (Has(a, "Entry")) return Pose::Entry;
  if (Has(a, "Win")) return Pose::Win;
  if (Has(a, "Lose")) return Pose::Lose;
  if (Has(a, "Burst")) return Pose::Burst;
  if (Has(a, "GuardBreak") || Has(a, "Stagger")) return Pose::Stagger;
  if (Has(a, "AirGuard")) return Pose::AirGuard;
  // "CrouchHeavyGuard" needs its own test because it doesn't contain "CrouchGuard", and the next
  // line would show it as a standing guard.
  if (Has(a, "CrouchGuard") || Has(a, "CrouchHeavyGuard")) return Pose::CrouchGuard;
  if (Has(a, "Guard") || Has(a, "LockReject")) return Pose::Guard;
  if (Has(a, "HitCrouch")) return Pose::CrouchHit;
  if (Has(a, "HitStand") || Has(a, "LockWait") || Has(a, "Freeze") || Has(a, "Skeleton")) return Pose::Hit;
  if (Has(a, "Crouch2Stand") || Has(a, "Stand2Crouch")) return Pose::Crouch;
  if (Has(a, "2Stand") || Has(a, "UkemiLand")) return Pose::GetUp;
  if (Has(a, "WallBound")) return Pose::AirHit;
  if (Has(a, "DownLoop") || Has(a, "Bound") || Has(a, "Crash") || Has(a, "Slide") || Has(a, "LandSpin"))
    return Pose::Down;
  if (Has(a, "Down") || Has(a, "Blowoff") || Has(a, "Kirimomi") || Has(a, "VertSpin") ||
      Has(a, "UkemiAir"))
    return Pose::AirHit;
  if (Has(a, "BDash") || Has(a, "DashStop")) return Pose::BackDash;
  if (Has(a, "Dash")) return Pose::Dash;
  if (Has(a, "JumpUpper") || Has(a, "AirTurn")) return Pose::JumpUp;
  if (Has(a, "JumpDown")) return Pose::JumpDown;
  if (Has(a, "Crouch") || Has(a, "JumpPre") || Has(a, "Landing") || Has(a, "LandingStiff")) return Pose::Crouch;
  return Pose::Stand;
}

}  // namespace

FighterArt::FighterArt(const std::string& code) : code_(code), look_(LookOf(code)) {}

// Returns the cell's name, building its image and box file on first use. With no name given, the
// pose names it, as "vs_walk0" for code "vs".
std::string FighterArt::Cell(Pose pose, const JonRect* attack, const std::string& name) {
  const std::string cell = name.empty() ? code_ + "_" + PoseName(pose) : name;
  // A name already made is returned as it is, whatever pose or attack comes with it. A cell with
  // an attack box of its own therefore needs its own name, or it could get the boxless cell of the
  // same pose.
  if (made_.count(cell)) return cell;
  made_[cell] = true;
  Skeleton s = PoseOf(pose);
  // The target is the middle of the box's left edge, the point furthest out for a figure facing
  // negative x, so the drawn limb ends where the attack's reach does.
  if (attack) s = Strike(pose, {attack->x, attack->y + attack->height / 2});
  Canvas canvas;
  DrawFigure(canvas, s, look_);

  uint32_t x = 0, y = 0, w = 0, h = 0;
  canvas.Bounds(&x, &y, &w, &h);
  HipImage image;
  image.width = w, image.height = h, image.format = 1;
  image.pixels.resize(size_t(w) * h);
  for (uint32_t j = 0; j < h; ++j)
    for (uint32_t i = 0; i < w; ++i) image.pixels[size_t(j) * w + i] = canvas.At(x + i, y + j);
  // The image carries colour 0. The other colours replace it with entries from Palettes, which
  // have the same ink order.
  image.palette = PaletteOf(look_, 0);
  // The unused entries up to 256 are filled with clear.
  image.palette.resize(256, 0u);
  images_.push_back({cell + ".hip", WriteHip(image)});

  JonChunk picture;
  // The source is in image pixels and the destination in cell pixels, which puts the cropped
  // picture back where it was drawn. A crop at (100, 40) of 50 by 90 pixels goes to (-48, -184) at
  // 100 by 180.
  picture.source = {0, 0, float(w), float(h)};
  picture.dest = {Canvas::kLeft + float(x) * Canvas::kScale, Canvas::kTop + float(y) * Canvas::kScale,
                  float(w) * Canvas::kScale, float(h) * Canvas::kScale};
  picture.SetAlpha(1.0f);
  // Each cell gets the same hurt box whatever its pose, so a crouch or a lunge changes the picture
  // and not where the fighter can be hit.
  const JonRect hurt{kTestHurtBox[0], kTestHurtBox[1], kTestHurtBox[2], kTestHurtBox[3]};
  cells_.push_back({cell + ".jonbin", WriteBoxFile(cell + ".bmp", {hurt},
                                                   attack ? std::vector<JonRect>{*attack} : std::vector<JonRect>{},
                                                   {picture})});
  return cell;
}

FighterArt::ActionLook FighterArt::Common(const std::string& action) {
  ActionLook look;
  if (const int32_t frames = FiniteFrames(action)) {
    // An action with a frame count plays once, and its cells must add up to that count.
    look.loop = false;
    if (action == "CmnActEntry") {
      // The last 8 of the 60 frames show the stand, so the entry (52 frames) ends in the pose the
      // fight starts from.
      look.cells = {{Cell(Pose::Entry), uint32_t(frames - 8)}, {Cell(Pose::Stand), 8}};
    } else {
      look.cells = {{Cell(CommonPose(action)), uint32_t(frames)}};
    }
    return look;
  }
  if (action == "CmnActFWalk") {
    // One stride lasts 8 + 6 + 8 + 6 = 28 frames. The stand is listed twice but built once, and
    // the backward walk swaps the two steps.
    look.cells = {{Cell(Pose::Walk0), 8}, {Cell(Pose::Stand), 6}, {Cell(Pose::Walk1), 8}, {Cell(Pose::Stand), 6}};
  } else if (action == "CmnActBWalk") {
    look.cells = {{Cell(Pose::Walk1), 8}, {Cell(Pose::Stand), 6}, {Cell(Pose::Walk0), 8}, {Cell(Pose::Stand), 6}};
  } else if (action == "CmnActStand") {
    look.cells = {{Cell(Pose::Stand), 24}, {Cell(Pose::Breathe), 24}};
  } else if (Has(action, "LockReject")) {
    // The reject pushes the thrower off with an attack of its own: a palm that reaches it.
    static constexpr JonRect kRejectPush = {-120, -160, 90, 120};
    // The separate name keeps this palm's attack box apart from a plain palm cell. The push is out
    // for 6 frames, and the guard that follows has no attack box.
    look.cells = {{Cell(Pose::Palm, &kRejectPush, code_ + "_lockreject"), 6}, {Cell(Pose::Guard), 24}};
  } else {
    look.cells = {{Cell(CommonPose(action)), 6}};
  }
  return look;
}

// Eight palettes a colour: the battle reads colour c's sub-palette s at entry 8c + s and the
// character select's swatch colour c at entry 8c. The sub-palettes are the colour again.
Bytes FighterArt::Palettes() const {
  std::vector<PacEntry> entries;
  // Readers find a palette by its position in the pack, so the order of this loop matters. With
  // eight palettes a colour, entry 19 is colour 2, sub-palette 3, and for code "vs" it is named
  // "vs_pal019.hpal".
  for (uint32_t e = 0; e < kPalettesPerColour * kFighterColours; ++e) {
    const uint32_t colour = e / kPalettesPerColour;
    char name[32];
    std::snprintf(name, sizeof name, "%s_pal%03u.hpal", code_.c_str(), e);
    entries.push_back({name, WriteHipPalette(PaletteOf(look_, colour))});
  }
  return WritePac(entries);
}

}  // namespace kit
