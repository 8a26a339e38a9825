// The backdrop's layers, drawn in a fixed order each frame from its three clocks: frames
// since the reset (the endless motions), the intro (the first 20 frames' entry) and the
// frames since the page changed (flash and highlight cross-fade).
#include "Scene/Consumer/cons_MenuBackdrop.h"

#include <algorithm>

#include "Scene/Consumer/cons_Keyframes.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/color.h"
#include "engine/core/name_buffer.h"
#include "engine/core/vx_math.h"

namespace {

constexpr float kBackdropCentreX = 640.0f, kBackdropCentreY = 384.0f;
constexpr float kBackdropDepth = 0.5f;
constexpr uint32_t kBackLayer = 45, kStoryBoardLayer = 117, kGalleryBoardLayer = 52, kShopLayer = 65;
constexpr uint32_t kMultiplyMask = 5;
constexpr float kPi = 3.14159265358979f;
constexpr float kVeilAlpha = 0.57f;

// The state after a reset, with no group: the record's contents at start.
constexpr MenuBackdrop kRest = {
    0, {1.15f, 1.25f, 0.71f, 0.66f, 0.28f, 0.26f}, 0.0f, -337.5f, 0.75f, 0, 0, MenuBackdrop::kNoPageChange, 0, 0,
    nullptr, {761.0f, 1050.0f}};
// Initialised at compile time, so other static constructors can already use it. It starts without
// a group, which makes drawing a no-op until Init.
constinit MenuBackdrop g_backdrop = kRest;

float Radians(float degrees) { return degrees * 2.0f * kPi / 360.0f; }

// Curves through (0, a), (fb, b), (fc, c), (fd, d).
float Key(float x, float a, float fb, float b) { return InterpolateKeyframes(x, a, fb, b, 0, 0, 0, 0, 0, 0); }
float Key(float x, float a, float fb, float b, float fc, float c) {
  return InterpolateKeyframes(x, a, fb, b, fc, c, 0, 0, 0, 0);
}
float Key(float x, float a, float fb, float b, float fc, float c, float fd, float d) {
  return InterpolateKeyframes(x, a, fb, b, fc, c, fd, d, 0, 0);
}

// A square image of side 2 x half turned by `radians` and scaled about its centre, then
// moved by (dx, dy).
KS_TextTransform Turn(float half, float radians, float scale, float dx, float dy) {
  KS_TextTransform t;
  // Each step acts after the ones before it, so the centre must reach the origin first for the
  // turn and scale to pivot there. All callers choose offsets that put the centre at (640, 384): a
  // half of 512 with (128, -128) gives 512 + 128 and 512 - 128.
  t.matrix = VX_Matrix::Translation(-half, -half, 0.0f);
  t.matrix.MultiplyBy(VX_Matrix::RotationZ(radians));
  t.matrix.MultiplyBy(VX_Matrix::Scaling(scale, scale, 1.0f));
  t.matrix.MultiplyBy(VX_Matrix::Translation(half, half, 0.0f));
  t.matrix.MultiplyBy(VX_Matrix::Translation(dx, dy, 0.0f));
  return t;
}

// A speed of 50 means 50 degrees in 360 frames, so a full turn takes 2592 frames.
struct Ring {
  float degreesPer360Frames;
  int32_t clock;  // which of the staggered entry curves
  float alpha;
};
// The array order is the drawing order, while the clock sets the entry order: the second ring uses
// clock 0 and enters first, and the first ring follows two frames later.
constexpr Ring kRings[MenuBackdrop::kRings] = {{50, 1, 0.65f}, {75, 0, 0.85f}, {55, 2, 0.65f},
                                               {40, 3, 0.55f}, {45, 4, 0.45f}, {20, 5, 0.35f}};

struct Board {
  const char* entries[2];
  const char* highlights[4];  // by page
};
constexpr Board kStoryBoard = {{"storyselect_1.hip", "load_1.hip"},
                               {"storyselect_2.hip", "load_2.hip", "tips_2.hip", "dlc_2.hip"}};
// The two highlights not listed are null, so a page must be checked against kBoardPlaces before it
// indexes this table.
constexpr Board kGalleryBoard = {{"visual_1.hip", "sound_1.hip"}, {"visual_2.hip", "sound_2.hip"}};
constexpr float kStoryEntryX[2] = {736.0f, 1056.0f};
// Only the first two pages of a board have a place on it.
constexpr int32_t kBoardPlaces = 2;

// One frame's drawing of the backdrop.
class Painter {
 public:
  // Works out the intro values once per draw, so the layers that share a clock stay in step.
  explicit Painter(const MenuBackdrop& b) : b_(b) {
    const float intro = float(b.introFrames);
    for (int32_t i = 0; i < MenuBackdrop::kRings; ++i) {
      // Each clock lags the one before it by two frames. Clock 5 starts at intro frame 10 and
      // reaches full size and opacity at frame 25.
      zoom_[i] = Key(intro - 2.0f * float(i), 0.5f, 15, 1.0f);
      fade_[i] = Key(intro - 2.0f * float(i), 0.0f, 15, 1.0f);
    }
    boardAlpha_ = Key(intro, 0.0f, 10, 0.3f, 20, 1.0f);
    slide_ = Key(intro, -100.0f, 20, 0.0f);
  }

  void Run() const {
    const float frames = float(b_.frameCount);
    const float intro = float(b_.introFrames);
    // Delays the page-change effects by ten frames: the flash starts at page frame 10, peaks at 15
    // and is gone by 40, and the red line lasts until 70. The counter's stop at 100, and its rest
    // value of 9999, both lie past the last key.
    const float pageClock = float(b_.pageFrames - 10);
    Image("bg1.dds", kBackdropCentreX, kBackdropCentreY, boardAlpha_, kBlendNormal, kBackLayer);
    // A second, additive copy of the base image makes the pulse, rising to 0.4 and back every 120
    // frames. It is scaled by the board alpha so that it does not show ahead of the base during
    // the intro.
    Image("bg1.dds", kBackdropCentreX, kBackdropCentreY, Key(float(b_.frameCount % 120), 0.0f, 60, 0.4f, 120, 0.0f) * boardAlpha_,
          kBlendAdditive, kBackLayer);
    for (int32_t r = 0; r < MenuBackdrop::kRings; ++r) {
      const Ring& ring = kRings[r];
      const KS_TextTransform t = Turn(512.0f, Radians(frames * ring.degreesPer360Frames / 360.0f),
                                      b_.ringScale[r] * zoom_[ring.clock], 128.0f, -128.0f);
      Image("ring.dds", 0.0f, 0.0f, fade_[ring.clock] * ring.alpha, kBlendAdditive, kBackLayer, 0, 1.0f, 1.0f, &t);
    }
    // The periods 151 and 107 share no factor, so the two sweeps come back into the same phase
    // only every 16157 frames.
    LineLayer("geoline_1.hip", 151);
    LineLayer("geoline_2.hip", 107);
    // This angle is already in radians and skips the degree conversion: 0.005 a frame makes a full
    // turn in about 1257 frames. It shares the last entry clock with the last ring.
    KS_TextTransform t = Turn(256.0f, frames * 0.005f, b_.device3Scale * zoom_[5], 384.0f, 128.0f);
    Image("device3.dds", 0.0f, 0.0f, fade_[5], kBlendAdditive, kBackLayer, 0, 1.0f, 1.0f, &t, 1);
    // Turns through 60 degrees during the first 15 intro frames and then stands still at the angle
    // held in the record.
    t = Turn(512.0f, Radians((360.0f - b_.device1Angle) + Key(intro, 60.0f, 15, 0.0f)), 1.0f, 128.0f, -128.0f);
    Image("device1.dds", 0.0f, 0.0f, Key(intro, 0.0f, 15, 1.0f), kBlendNormal, kBackLayer, 0, 1.0f, 1.0f, &t, 1);
    // Enters seven frames after the first disc and from the opposite direction, settling at intro
    // frame 22. The frame term adds a lasting drift of 0.099 degrees a frame.
    t = Turn(1024.0f, Radians((360.0f - b_.device2Angle) + Key(intro - 7.0f, -60.0f, 15, 0.0f) + frames * 0.099f),
             1.0f, -384.0f, -640.0f);
    Image("device2.dds", 0.0f, 0.0f, Key(intro - 7.0f, 0.0f, 15, 1.0f), kBlendAdditive, kBackLayer, 0, 1.0f, 1.0f, &t, 1);
    // Variant 2 leaves out only the red line; the flash below still plays for it. The line thins
    // vertically from 5 times its height to nothing while its alpha rises and falls.
    if (b_.variant != 2)
      Image("redline.hip", 834.0f, kBackdropCentreY, Key(pageClock, 0.0f, 5, 1.0f, 30, 0.5f, 60, 0.0f), kBlendAdditive, kBackLayer,
            1, 1.0f, Key(pageClock, 5.0f, 5, 1.0f, 30, 0.15f, 60, 0.0f));
    Image("flash_red.dds", kBackdropCentreX, kBackdropCentreY, Key(pageClock, 0.0f, 5, 1.0f, 30, 0.0f), kBlendAdditive, kBackLayer);
    Image("glad_waku.dds", kBackdropCentreX, kBackdropCentreY, 1.0f, kBlendNormal, kBackLayer);
    // The veil goes down before the boards, so it darkens the moving background and not the
    // titles.
    VeilOrPageArt();
    Boards();
  }

 private:
  // The named image of the group (its stand-in image when the group lacks it).
  void Image(const char* name, float x, float y, float alpha, uint32_t blend, uint32_t layer, uint32_t centred = 1,
             float scaleX = 1.0f, float scaleY = 1.0f, const KS_TextTransform* transform = nullptr,
             uint32_t alternateSampler = 0) const {
    const uint32_t colour = VX_ColorFromFloat4(alpha, 1.0f, 1.0f, 1.0f);
    VX_String64 key;
    key.Assign(name);
    // Preset so that the draw gets a defined handle even if the lookup writes nothing.
    uint32_t handle = kNoTextureHandle;
    FindResidentTexture(b_.group, &handle, key.text, nullptr);
    DrawUISprite(handle, x, y, kBackdropDepth, colour, blend, layer, centred, scaleX, scaleY, transform, alternateSampler);
  }

  // Lines seen through a mask whose window closes from a reversed -0.7..1.7 to the point
  // 0.5 once a cycle of `period` frames, easing out.
  void LineLayer(const char* image, int32_t period) const {
    const int32_t p = b_.frameCount % period;
    // Dividing by period - 1 makes the cycle's last frame reach exactly 1, where the window is
    // fully closed.
    const float w = float(p) / float(period - 1);
    const float e = 2.0f * w - w * w;
    CUISprite s;
    s.flags = CUISprite::kVisible | CUISprite::kCentred;
    s.position[0] = kBackdropCentreX;
    s.position[1] = kBackdropCentreY;
    s.textureSource = b_.group;
    s.image.Assign(image);
    // Fading in over the first five frames softens the jump from the closed window back to the
    // wide one at each restart.
    s.colour = VX_ColorFromFloat4(Key(float(p), 0.0f, 5, 1.0f), 1.0f, 1.0f, 1.0f);
    s.depth = kBackdropDepth;
    s.blend = int32_t(kBlendAdditive);
    s.layer = int32_t(kBackLayer);
    s.layerCount = 1;
    s.layerImages[0].Assign("geoline_mask.hip");
    s.layerBlends[0] = int32_t(kMultiplyMask);
    s.layerColours[0] = 0xFFFFFFFF;
    // The width is negative until the end, which gives the reversed window. At e = 0 it runs from
    // 1.7 by -2.4 to -0.7; halfway through the cycle e is 0.75 and it runs from 0.8 to 0.2; at e =
    // 1 it has zero width at 0.5.
    s.layerX[0] = s.layerY[0] = 1.7f - 1.2f * e;
    s.layerWidth[0] = s.layerHeight[0] = 2.0f * (1.2f * e - 1.7f) + 1.0f;
    CUISprite::Draw(&s);
  }

  void VeilOrPageArt() const {
    static constexpr const char* kPageArt[3] = {"bg_player.dds", "bg_rank.dds", "bg_ranking.dds"};
    const int32_t v = b_.variant;
    // Page art replaces the veil, with page 1 taking the first image. On variant 3, page 0 and
    // pages above 3 fall through to the veil; variants 5, 10 and 11 get neither.
    if (v == 3 && b_.page >= 1 && b_.page <= 3) {
      Image(kPageArt[b_.page - 1], kBackdropCentreX, kBackdropCentreY, 1.0f, kBlendNormal, kBackLayer);
    } else if (v == 0 || v == 1 || v == 2 || v == 3 || v == 7 || v == 8) {
      // Filled: the rectangle darkens everything below it.
      DrawUISprite2(-1.0f, -1.0f, 2000.0f, 2000.0f, kBackdropDepth, VX_ColorFromFloat4(kVeilAlpha, 0.0f, 0.0f, 0.0f), kBlendNormal, 0,
                    0, kBackLayer, nullptr);
    }
  }

  // Only variants 0 and 2 have selectable entries and so go through PageBoard. The others draw
  // fixed titles, and a variant without a case draws no board.
  void Boards() const {
    switch (b_.variant) {
      case 0:
        Image("titleboard_1.hip", kBackdropCentreX, 394.0f, boardAlpha_, kBlendNormal, kStoryBoardLayer);
        Image("mode.hip", 300.0f + slide_, 110.0f, boardAlpha_, kBlendNormal, kStoryBoardLayer);
        PageBoard(kStoryBoard, kStoryEntryX, 142.0f, kStoryBoardLayer, false);
        break;
      case 2:
        Image("titleboard_1.hip", kBackdropCentreX, 110.0f, boardAlpha_, kBlendNormal, kGalleryBoardLayer);
        Image("mode.hip", 230.0f + slide_, 108.0f, boardAlpha_, kBlendNormal, kGalleryBoardLayer);
        // The entry positions come from the record and not from a constant, which is why Reset
        // preserves them.
        PageBoard(kGalleryBoard, b_.galleryBoardX, 136.0f, kGalleryBoardLayer, true);
        break;
      case 7:
      case 8:
        Image("titleboard_2.hip", kBackdropCentreX, 394.0f, boardAlpha_, kBlendNormal, kStoryBoardLayer);
        Image("mode.hip", 300.0f + slide_, 110.0f, boardAlpha_, kBlendNormal, kStoryBoardLayer);
        if (b_.variant == 8) {
          Image("tips_1.hip", 906.0f, 142.0f, boardAlpha_, kBlendNormal, kStoryBoardLayer);
          Image("tips_2.hip", 906.0f, 142.0f, boardAlpha_, kBlendNormal, kStoryBoardLayer);
        }
        break;
      case 3:
      case 5:
      case 10:
      // These variants share one title board, and the name on it depends on the variant; variant 3
      // has none. Only variant 11 is drawn on a layer of its own.
      case 11: {
        const uint32_t layer = b_.variant == 11 ? kShopLayer : kBackLayer;
        Image("titleboard_1.hip", kBackdropCentreX, kBackdropCentreY, boardAlpha_, kBlendNormal, layer);
        if (b_.variant == 5) Image("mode.hip", 344.0f, 104.0f, boardAlpha_, kBlendNormal, layer);
        if (b_.variant == 10) Image("abyss_title.hip", 200.0f, 104.0f, boardAlpha_, kBlendNormal, layer);
        if (b_.variant == 11) Image("abyss_item_shop.hip", 248.0f, 104.0f, boardAlpha_, kBlendNormal, layer);
        break;
      }
      default:
        break;
    }
  }

  // The two entries, the highlight sliding from the previous page's place to the current
  // one's in 3 frames while the previous highlight fades out there. A page without a
  // place on the board has no highlight: a new one appears at its own place.
  void PageBoard(const Board& board, const float entryX[2], float rowY, uint32_t layer, bool arrows) const {
    for (int32_t i = 0; i < 2; ++i) Image(board.entries[i], entryX[i], rowY, boardAlpha_, kBlendNormal, layer);
    // Capped at 3 so that q stops at 1 and the highlight rests at its place. After a reset the
    // page clock is far past 3, so the highlight appears settled.
    const int32_t c = std::min(b_.pageFrames, 3);
    const float q = float(c) / 3.0f;
    // The places must be checked before any indexing, since entryX holds only two positions.
    const bool pagePlaced = b_.page >= 0 && b_.page < kBoardPlaces;
    const bool previousPlaced = b_.previousPage >= 0 && b_.previousPage < kBoardPlaces;
    if (pagePlaced) {
      const float to = entryX[b_.page];
      const float from = previousPlaced ? entryX[b_.previousPage] : to;
      // On the story board, going from page 0 to page 1 moves x from 736 to about 842.7 after one
      // frame, 949.3 after two and 1056 after three. The alpha factor q * q meanwhile goes 0, 1/9,
      // 4/9, 1.
      const float x = (float(3 - c) * from + float(c) * to) / 3.0f;
      const float pulse = Key(float(b_.frameCount % 120), 0.8f, 60, 0.4f, 120, 0.8f);
      Image("category_eff.hip", x, rowY, pulse * q * q * boardAlpha_, kBlendAdditive, layer);
      Image(board.highlights[b_.page], x, rowY, q * q * boardAlpha_, kBlendNormal, layer);
    }
    if (arrows) {
      const float a = Key(float(b_.frameCount % 120), 1.0f, 60, 0.75f, 120, 1.0f) * boardAlpha_;
      Image("arrow.hip", 604.0f, rowY, a, kBlendAdditive, layer);
      // The negative horizontal scale mirrors the same arrow image for the right side.
      Image("arrow.hip", 1190.0f, rowY, a, kBlendAdditive, layer, 1, -1.0f, 1.0f);
    }
    if (previousPlaced) {
      // The cube falls faster than the new highlight rises: 1, 8/27, 1/27, then 0 over the three
      // frames.
      const float fade = (1.0f - q) * (1.0f - q) * (1.0f - q);
      Image(board.highlights[b_.previousPage], entryX[b_.previousPage], rowY, fade * boardAlpha_, kBlendAdditive, layer);
    }
  }

  const MenuBackdrop& b_;
  float zoom_[MenuBackdrop::kRings];
  float fade_[MenuBackdrop::kRings];
  float boardAlpha_;
  float slide_;
};

}  // namespace

MenuBackdrop* MenuBackdrop::Get() { return &g_backdrop; }

// A null group selects the default one and does not keep the group of an earlier Init. Because the
// reset returns the variant to 0, SetVariant has to come after this call.
void MenuBackdrop::Init(const CResidentPack* group) {
  Reset();
  g_backdrop.group = group ? group : GetResidentGroup("gr_background");
}

// Restores the whole record and then puts back the group and the gallery positions, so a field
// added later goes to rest unless it is copied back here too.
void MenuBackdrop::Reset() {
  const MenuBackdrop kept = g_backdrop;
  g_backdrop = kRest;
  g_backdrop.group = kept.group;
  g_backdrop.galleryBoardX[0] = kept.galleryBoardX[0];
  g_backdrop.galleryBoardX[1] = kept.galleryBoardX[1];
}

void MenuBackdrop::Update() { g_backdrop.Step(); }

// The page and intro clocks stop once they are past their last keys, while frameCount keeps
// running because the turning and pulsing layers need it. A page clock at its rest value stays
// there until SetMode.
void MenuBackdrop::Step() {
  ++frameCount;
  if (pageFrames < kPageFramesEnd) ++pageFrames;
  if (introFrames < kIntroFramesEnd) ++introFrames;
}

// The old page has to be saved before it is overwritten, because PageBoard slides from it. Setting
// the clock to 0 restarts both the slide and the flash.
void MenuBackdrop::SetMode(int32_t newPage) {
  g_backdrop.previousPage = g_backdrop.page;
  g_backdrop.page = newPage;
  g_backdrop.pageFrames = 0;
}

void MenuBackdrop::SetVariant(int32_t newVariant) { g_backdrop.variant = newVariant; }

void MenuBackdrop::Draw() { g_backdrop.DrawLayers(); }

void MenuBackdrop::DrawLayers() const {
  // Before any Init there is no group to draw from.
  if (!group) return;
  Painter(*this).Run();
}
