/*
 * Frames the battle view from the push rectangles of up to two fighters and carries the result to
 * the engine camera. Each Update turns the rectangles into a target point and width, steps the
 * width and then the position toward them, adds the shake, and lets the slow zoom or a playing
 * camera motion replace the result in outX, outY and outWidth. The engine eye is moved by the
 * difference from the last output, so eye and output have to be reset together. Positions are
 * multiplied by zoom, the world length of one screen pixel as UpdateProjection measures it, to
 * reach engine units.
 */
#include "Scene/Battle/battle_camera.h"

#include <algorithm>

#include "Scene/Battle/Object/obj_Base.h"
#include "engine/asset/camera.h"
#include "engine/asset/model_tables.h"
#include "engine/core/det_math.h"
#include "engine/render/renderer_setup.h"
#include "game/framework/game_work.h"

namespace {

// Framing: spans below the zoom-out start keep the 1,280 view; the view never passes the
// maximum width. Heights past the lift start raise the view, fully from the lift end on.
constexpr int32_t kZoomOutStartWidth = 1000;
constexpr int32_t kMaxWidth = 1536;
constexpr int32_t kLiftStart = 500;
constexpr int32_t kLiftEnd = 1000;
constexpr int32_t kLiftAmount = 300;
constexpr int32_t kHeadroom = 500;
// Caps the followed height in UpdateTargets and also the slow zoom's height in SetSlowZoom.
constexpr int32_t kMaxTargetY = 1536;
constexpr int32_t kMaxSpeed = 50;
// The spring's divisor on the way back to the normal view; a started zoom uses its own frame
// count.
constexpr int32_t kSpringFrames = 30;
constexpr float kSpringDamping = 0.75f;
constexpr float kShakeDecay = 0.9f;
// The engine camera sits 320 units in front of the fighters' plane at width 1,280, and
// the screen's centre is 100 pixels above the camera point at zoom 1.0.
constexpr float kEyeDistance = -320.0f;
constexpr float kCentreLift = 100.0f;
constexpr float kHalfScreenHeight = 384.0f;

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// One step of a view coordinate toward its target, snapped once it reaches or passes it.
void Approach(int32_t from, int32_t target, int32_t divisorUp, int32_t divisorDown, int32_t* value, int32_t* speed) {
  const int32_t d = target - from;
  // The sign is added after the clamp, so a gap smaller than the divisor still closes and the top
  // speed is really 51. With divisor 10 a gap of 100 moves 11 and a gap of 5 moves 1; with divisor
  // 1 a gap of up to 51 closes in one frame.
  int32_t s = std::clamp(d / (d >= 0 ? divisorUp : divisorDown), -kMaxSpeed, kMaxSpeed) + Sign(d);
  int32_t v = from + s;
  if ((s < 0 && v <= target) || (s > 0 && v >= target)) v = target, s = 0;
  *value = v;
  *speed = s;
}

// Keeps a view of the given half width on the stage.
int32_t ClampToStage(int32_t x, int32_t half) {
  if (x - half < -BATTLE_CCamera::kStageHalfWidth) return half - BATTLE_CCamera::kStageHalfWidth;
  if (x + half > BATTLE_CCamera::kStageHalfWidth) return BATTLE_CCamera::kStageHalfWidth - half;
  return x;
}

// The world row of the screen's top edge for a view at y whose zoom per mille is z.
int32_t TopEdge(int32_t y, float zoom, float z) {
  // At y 0, zoom 1.0 and 1000 per mille this is 100 + 384 = 484; a wider view has a smaller z and
  // so a higher top edge.
  return VX_FloatToInt(float(y) + (kCentreLift / zoom + kHalfScreenHeight) * 1000.0f / z);
}

// The camera motion of an id: the bone motion its motion file is bound to.
VX_CBoneMotion* CameraMotion(uint32_t id) {
  VX_CMotionFile* file = VX_MotionFileTable::Get().Get(id);
  const uint32_t* binding = file ? file->GetBinding(0) : nullptr;
  // Null when the id has no file, the file has no binding, or the bound motion is of another
  // class; callers have to check.
  return binding ? dynamic_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(*binding)) : nullptr;
}

VX_Vector3 RowTimes(const VX_Matrix& m, float x, float y, float z, float w) {
  const VX_Vector4 v = m.Billboard({x, y, z, w});
  return {v.x, v.y, v.z};
}

float& Axis(VX_Vector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

}  // namespace

BATTLE_CCamera* BATTLE_CCamera::GetInstance() {
  static BATTLE_CCamera camera;
  return &camera;
}

void BATTLE_CCamera::Reset(int32_t px, int32_t py, int32_t pwidth) {
  x = targetX = previousX = outX = px;
  y = targetY = previousY = outY = py;
  width = targetWidth = outWidth = pwidth;
  speedX = speedY = speedWidth = 0;
  narrowingDelay = 0;
  shakeTimer = 0;
  // No fighter has been framed since the reset (a round's first frame then reads as a new battle's).
  bounds = previousBounds = Bounds();
  ResetSlowZoom();
  // ApplyToEngineCamera moves the eye by each frame's change of outX and outY. With those set anew
  // above, the eye has to return to its stored start as well, or the old offset would stay in the
  // picture.
  if (VX_CCamera* camera = GetEngineCamera()) {
    camera->eye = camera->eye2;
    camera->up = camera->up2;
    camera->target = camera->target2;
    camera->Update();
  }
}

void BATTLE_CCamera::ResetForScene() {
  // Every battle starts from the camera of a fresh process (its views and edges too, which
  // the first frame's hash reads before any update); only the engine camera stays.
  const uint32_t handle = cameraHandle;
  *this = BATTLE_CCamera();
  // The handle must be back before Reset, which finds the engine camera through it.
  cameraHandle = handle;
  Reset(0, 0, kScreenWidth);
}

void BATTLE_CCamera::SetUpForScreen(const VX_Vector3& toward) {
  const uint32_t renderCamera = VX_RendererSetup::CameraIndex();
  // The order matters: the target selects the engine camera, Reset updates it, and
  // UpdateProjection then measures zoom with its matrices.
  SetTarget(&renderCamera);
  Reset(0, 0, kScreenWidth);
  const VX_Vector3 origin{0.0f, 0.0f, 0.0f};
  UpdateProjection(&origin, &toward);
}

void BATTLE_CCamera::SetTarget(const uint32_t* handle) {
  if (handle) cameraHandle = *handle;
}

VX_CCamera* BATTLE_CCamera::GetEngineCamera() const { return VX_CameraList::Get()->Get(cameraHandle); }

uint32_t BATTLE_CCamera::SetPlayerObject(int32_t slot, OBJ_CBase* object) {
  if (slot != 0 && slot != 1) return 0;
  // The pointer is kept and used by UpdateTargetBounds on each update, so it has to be replaced or
  // cleared before the object goes away.
  playerObject[slot] = object;
  return 1;
}

uint32_t BATTLE_CCamera::ClearPlayerObjects() {
  playerObject[0] = playerObject[1] = nullptr;
  return 1;
}

void BATTLE_CCamera::SetFixedView() {
  if (VX_CCamera* camera = GetEngineCamera()) {
    // The second set of vectors is written too, because Reset restores the camera from it.
    camera->eye = camera->eye2 = {0.0f, kCentreLift, kEyeDistance};
    camera->target = camera->target2 = {0.0f, kCentreLift, 0.0f};
  }
  motionFrame = 0;
}

void BATTLE_CCamera::AddShake(float ax, float ay) {
  // The strength grows away from zero whatever its sign: -5 with 3 added becomes -8. The timer
  // starts over, so a new hit prolongs a running shake.
  shakeX = shakeX >= 0.0f ? shakeX + ax : shakeX - ax;
  shakeY = shakeY >= 0.0f ? shakeY + ay : shakeY - ay;
  shakeTimer = kShakeFrames;
}

uint32_t BATTLE_CCamera::StartMotion(const uint32_t* id) {
  if (!id || *id == kNoMotion) return 0;
  motionId = *id;
  // The length is the word of the last key in the last track. It stays 0 when the motion is not
  // found or that track has no keys, and the call still returns 1. motionFrame is left as it
  // stands; SetFixedView is what rewinds it.
  motionLength = 0;
  VX_CBoneMotion* motion = CameraMotion(motionId);
  const uint32_t tracks = motion ? motion->GetNodeCount() : 0;
  VX_CMotionOffsetNode* last = tracks ? motion->GetNode(tracks - 1) : nullptr;
  if (last && last->GetKeyCount()) motionLength = int32_t(last->GetKey(last->GetKeyCount() - 1)->word);
  flags |= kMotionPlaying;
  return 1;
}

uint32_t BATTLE_CCamera::StepMotion() {
  // The last frame is included, so a length of 60 plays frames 0 to 60. The flag falls on the call
  // after that, and UpdateOutput, which tests it right after this call, then keeps the ordinary
  // view.
  if ((flags & kMotionPlaying) && motionFrame <= motionLength) {
    ApplyMotionFrame(motionId, motionFrame);
    ++motionFrame;
    return 1;
  }
  flags &= ~kMotionPlaying;
  return 0;
}

uint32_t BATTLE_CCamera::ApplyMotionFrame(uint32_t id, int32_t frame) {
  VX_CBoneMotion* motion = CameraMotion(id);
  VX_CMotionOffsetNode* track = motion ? motion->GetNode(0) : nullptr;
  VX_CCamera* camera = GetEngineCamera();
  if (!track || !camera) return 0;
  VX_Matrix key = VX_Matrix::Identity();
  if (track->GetKeyCount())
    key = track->BakedKey(uint32_t(frame));
  else
    track->EvaluateCombined(0, &key);
  const VX_Matrix m = VX_Matrix::Multiply(track->base, key);
  // The eye is the origin of the track's matrix and the target lies one unit along its z axis. The
  // up vector is passed with w 0 because it is a direction, which the translation must not shift.
  camera->eye = RowTimes(m, 0, 0, 0, 1);
  camera->target = RowTimes(m, 0, 0, 1, 1);
  camera->up = RowTimes(m, 0, 1, 0, 0).Normalize();
  return 1;
}

void BATTLE_CCamera::SetSlowZoom(float px, float py, float scale, int32_t frames, float rate, uint32_t zoomFlags) {
  const float z = zoom;
  float tx = px / z, ty = py / z;
  // The share of the height that UpdateOutput takes off again to get outY. The limits below
  // therefore apply to ty - lift, which they keep between 0 and kMaxTargetY: at zoom 1.0 and scale
  // 0.5 the lift is 50, so a ty of 20 is raised to 50.
  const float lift = scale * kCentreLift / z;
  const float half = scale * float(kScreenWidth) * 0.5f;
  const float stage = float(kStageHalfWidth);
  if (!(zoomFlags & kZoomNoStageClamp)) {
    if (tx - half < -stage)
      tx = half - stage;
    else if (tx + half > stage)
      tx = stage - half;
  }
  if (!(zoomFlags & kZoomNoFloor) && ty - lift < 0.0f)
    ty = lift;
  else if (!(zoomFlags & kZoomNoCeiling) && ty - lift > float(kMaxTargetY))
    ty = lift + float(kMaxTargetY);
  slowZoom.target = {tx * z, ty * z, scale};
  slowZoom.frames = frames;
  slowZoom.rate = rate;
  slowZoom.flags = zoomFlags;
}

void BATTLE_CCamera::StartSlowZoom(float px, float py, float scale, int32_t frames, float rate, uint32_t zoomFlags) {
  // Takes camera coordinates, which SetSlowZoom divides by zoom again. Only the target is stored
  // here; the movement begins when EnableSlowZoom or EnableSlowZoomHold sets started.
  SetSlowZoom(px * zoom, py * zoom, scale, frames, rate, zoomFlags);
}

void BATTLE_CCamera::EnableSlowZoom() {
  slowZoom.started = 1;
  slowZoom.hold = 0;
}

void BATTLE_CCamera::EnableSlowZoomHold() {
  slowZoom.started = 1;
  slowZoom.hold = 1;
}

uint32_t BATTLE_CCamera::StepSlowZoom() {
  SlowZoom& s = slowZoom;
  // The normal view in the spring's own terms: x and y scaled by zoom, y raised by the centre
  // lift, and z as the width relative to 1,280. UpdateOutput reverses the same steps.
  const VX_Vector3 view{zoom * float(x), zoom * float(y) + float(100 * width) / float(kScreenWidth),
                        float(width) / float(kScreenWidth)};
  VX_Vector3 goal = view;
  if (s.started) {
    goal = s.target;
    // A started zoom clears the arrival marks, so the spring has to find its way back to the
    // normal view afterwards before that view is used directly.
    s.arrived[0] = s.arrived[1] = s.arrived[2] = 0;
  }
  const float n = s.started ? float(s.frames) : float(kSpringFrames);
  VX_Vector3 old = s.current;
  // Divided per axis: times 1 / n differs from the quotient in the last bit.
  const VX_Vector3 gap = VX_Vector3::Sub(goal, s.current);
  // A damped spring: from 0 toward 300 with n = 30 the first step is 10 and leaves a velocity of
  // 7.5; the second adds 290 / 30 to that and moves about 17.2.
  s.velocity.AddTo({gap.x / n, gap.y / n, gap.z / n});
  s.current.AddTo(s.velocity);
  s.velocity.MulScalar(kSpringDamping);
  for (int i = 0; i < 3; ++i) {
    const float was = Axis(old, i), g = Axis(goal, i);
    float& now = Axis(s.current, i);
    // An axis that passes its goal is put on it and stopped, so the spring does not swing around
    // it. On the way back an axis that has arrived stays locked to the view, even when the
    // fighters move it, while the other axes catch up.
    if ((was < g && now > g) || (was > g && now < g) || now == g || s.arrived[i]) {
      now = g;
      Axis(s.velocity, i) = 0.0f;
    }
    if (!s.started && now == g) s.arrived[i] = 1;
  }
  // Without hold a request lasts one step, so EnableSlowZoom has to be called again for each frame
  // that should keep pulling toward the target.
  if (!s.hold) s.started = 0;
  return s.arrived[0] && s.arrived[1] && s.arrived[2] ? 1 : 0;
}

void BATTLE_CCamera::ResetSlowZoom() { slowZoom = SlowZoom(); }

uint32_t BATTLE_CCamera::UpdateProjection(const VX_Vector3* p1, const VX_Vector3* p2) {
  const VX_CCamera* camera = GetEngineCamera();
  if (!camera || !p1 || !p2) return 1;
  VX_Vector2 screen[2];
  const VX_Vector3* points[2] = {p1, p2};
  for (int i = 0; i < 2; ++i) {
    const VX_Vector4 seen = camera->view.Billboard({points[i]->x, points[i]->y, points[i]->z, 1.0f});
    const VX_Vector4 clip = camera->projection.Billboard(seen);
    // From clip space to pixels of a 1,280 by 768 screen, with y turned to grow downward.
    screen[i] = {clip.x / clip.w * 640.0f + 640.0f, clip.y / clip.w * -kHalfScreenHeight + kHalfScreenHeight};
  }
  const float across = VX_Vector2::Sub(screen[0], screen[1]).Length();
  // Two points on one pixel say nothing about the scale: keep the last zoom.
  if (across > 0.0f) zoom = VX_Vector3::Sub(*p1, *p2).Length() / across;
  return 1;
}

void BATTLE_CCamera::ScreenToWorld(int32_t sx, int32_t sy, int32_t* wx, int32_t* wy) const {
  // World units per 1,000 screen pixels: a visible width of 1,536 gives 1200, so sx 640 lies 768
  // right of visibleLeft. The visible edges are taken before the shake, so the answer does not
  // tremble with the picture.
  const int64_t s = int64_t(visibleRight - visibleLeft) * 1000 / kScreenWidth;
  if (wx) *wx = int32_t(visibleLeft + int64_t(sx) * s / 1000);
  if (wy) *wy = int32_t(visibleTop + int64_t(sy) * s / 1000);
}

void BATTLE_CCamera::ApplyToEngineCamera() {
  VX_CCamera* camera = GetEngineCamera();
  if (!camera) return;
  VX_Vector3 d;
  camera->GetDirection(&d);
  const float l = VX_Vector2{d.x, d.z}.Length();
  // Chosen so that up stands at a right angle to the view direction: the horizontal part of the
  // dot product is -d.y * l and cancels the vertical part l * d.y.
  const float tilt = l != 0.0f ? -(d.y / l) : 0.0f;
  const VX_Vector3 up = VX_Vector3{tilt * d.x, l, tilt * d.z}.Normalize();
  const VX_Vector3 right = VX_Vector3::Cross(d, up).Normalize();
  VX_Vector3 eye{camera->eye.x, camera->eye.y, kEyeDistance * float(outWidth) / float(kScreenWidth)};
  // changeX and changeY hold the last output minus the new one, which is why the vertical move is
  // subtracted. Only the eye's z is set outright, from the width; x and y build on the eye's
  // present place.
  eye = VX_Vector3::Sub(eye, VX_Vector3::Scale(up, float(changeY) * zoom));
  eye = VX_Vector3::Add(eye, VX_Vector3::Scale(right, float(changeX) * zoom));
  eye.y -= heightOffsetChange;
  camera->eye = eye;
  camera->target = VX_Vector3::Add(eye, d);
  camera->up = up;
}

void BATTLE_CCamera::UpdateTargetBounds() {
  previousBounds = bounds;
  bool found = false;
  for (OBJ_CBase* fighter : playerObject) {
    if (!fighter) continue;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    fighter->GetPushRect(&left, &top, &right, &bottom);
    // The push rectangles come in thousandths of a unit. Height grows upward here, so the union
    // takes the larger top and the smaller bottom.
    left /= 1000, top /= 1000, right /= 1000, bottom /= 1000;
    if (!found) {
      bounds.left = left, bounds.top = top, bounds.right = right, bounds.bottom = bottom;
      found = true;
    } else {
      bounds.left = std::min(bounds.left, left), bounds.bottom = std::min(bounds.bottom, bottom);
      bounds.right = std::max(bounds.right, right), bounds.top = std::max(bounds.top, top);
    }
  }
  // Without fighters the empty rectangle makes the view head for the stage centre at the normal
  // width.
  if (!found) bounds.left = bounds.right = bounds.top = bounds.bottom = 0;
  bounds.width = bounds.right - bounds.left;
  bounds.height = bounds.top - bounds.bottom;
}

int32_t BATTLE_CCamera::WidthFor(int32_t span, int32_t start, int32_t range) const {
  if (span < start) return kScreenWidth;
  if (span - start > range) return kMaxWidth;
  // Linear between the two widths: a span of 1268 with start 1000 and range 536 is halfway, k =
  // 500, and gives 1408.
  const float k = float(span - start) * 1000.0f / float(range);
  return VX_FloatToInt(float(kScreenWidth) + float(kMaxWidth - kScreenWidth) * k / 1000.0f);
}

void BATTLE_CCamera::UpdateTargets() {
  // A held axis keeps its last target, and the view still travels to it. Fighters spanning -300 to
  // 350 give a centre of 25.
  if (!(flags & kHoldTargetX)) targetX = bounds.left + bounds.width / 2;
  if (!(flags & kHoldTargetY)) {
    // Works on the middle height of the fighters. Up to 500 the view stays at 0; 750 gives 150 -
    // 500 + 750 = 400; at 1000 both formulas give 800, so the view does not jump between them.
    const int32_t c = bounds.top - bounds.height / 2;
    int32_t ty = 0;
    if (c > kLiftEnd)
      ty = c + kLiftAmount - kLiftStart;
    else if (c > kLiftStart)
      ty = (c - kLiftStart) * kLiftAmount / (kLiftEnd - kLiftStart) - kLiftStart + c;
    // Keeps the highest fighter at most kHeadroom above the camera point, even when the middle is
    // low.
    if (bounds.top - ty > kHeadroom) ty = bounds.top - kHeadroom;
    targetY = std::min(ty, kMaxTargetY);
  }
  if (!(flags & kHoldWidth))
    targetWidth = std::max(WidthFor(bounds.width, kZoomOutStartWidth, kMaxWidth - kZoomOutStartWidth),
                           WidthFor(bounds.height, kLiftStart, kLiftEnd - kLiftStart));
}

void BATTLE_CCamera::StepWidth() {
  const int32_t d = targetWidth - width;
  if (d >= 0) {
    speedWidth = d > 0 ? d / 5 + 1 : 0;
    // Rearmed whenever the view widens or is already right, so narrowing waits for an unbroken run
    // of frames that ask for less. Widening is quick (a gap of 256 moves 52), narrowing slow (the
    // same gap moves 13).
    narrowingDelay = kNarrowingDelay;
  } else if (narrowingDelay > 0) {
    --narrowingDelay;
    speedWidth = 0;
  } else {
    speedWidth = d / 20 - 1;
  }
  width += speedWidth;
  if ((speedWidth < 0 && width <= targetWidth) || (speedWidth > 0 && width >= targetWidth)) {
    width = targetWidth;
    speedWidth = 0;
  }
}

void BATTLE_CCamera::StepPosition() {
  Approach(previousX, targetX, 10, 10, &x, &speedX);
  // The view rises slowly and drops fast.
  Approach(previousY, targetY, 5, 1, &y, &speedY);
  x = ClampToStage(x, width / 2);
}

void BATTLE_CCamera::ApplyShake(int32_t* offsetX, int32_t* offsetY) {
  // Over four frames the offset goes through plus, zero, minus, zero as the timer counts down. It
  // is taken before the decay, so each swing is weaker than the last.
  const int32_t phase = shakeTimer % 4;
  *offsetX = phase == 1 ? VX_FloatToInt(shakeX) : phase == 3 ? VX_FloatToInt(-shakeX) : 0;
  *offsetY = phase == 1 ? VX_FloatToInt(shakeY) : phase == 3 ? VX_FloatToInt(-shakeY) : 0;
  if (shakeTimer >= 1) {
    --shakeTimer;
    shakeX *= kShakeDecay;
    shakeY *= kShakeDecay;
  } else {
    // The strengths become exactly zero only here, which UpdateShakeFlags needs to see the end of
    // the shake.
    shakeX = shakeY = 0.0f;
  }
}

void BATTLE_CCamera::UpdateShakeFlags() {
  // kShakeStarted is set for the frame in which shaking begins, and kShakeEnded on the first frame
  // with both strengths zero; another quiet frame clears it.
  const bool wasShaking = flags & kShaking;
  if (shakeX == 0.0f && shakeY == 0.0f) {
    flags = wasShaking ? flags | kShakeEnded : flags & ~kShakeEnded;
    flags &= ~(kShakeStarted | kShaking);
  } else {
    flags = wasShaking ? flags & ~kShakeStarted : flags | kShakeStarted;
    flags |= kShaking;
  }
}

void BATTLE_CCamera::UpdateOutput(int32_t shakeOffsetX, int32_t shakeOffsetY) {
  // The old output has to be read before it is overwritten, as the changes at the end are measured
  // against it.
  const int32_t lastX = outX, lastY = outY;
  const float lastLift = kCentreLift * float(outWidth) / float(kScreenWidth);
  bool clamp = true;
  if (!StepSlowZoom()) {
    const VX_Vector3& c = slowZoom.current;
    outWidth = VX_FloatToInt(c.z * float(kScreenWidth));
    outX = VX_FloatToInt(c.x / zoom) + shakeOffsetX;
    outY = VX_FloatToInt((c.y - kCentreLift * c.z) / zoom) + shakeOffsetY;
    clamp = !(slowZoom.flags & kZoomNoStageClamp);
  } else {
    // Once the spring has settled the view is taken over as it is; Update has already added the
    // shake to x and y.
    outX = x, outY = y, outWidth = width;
  }
  // Comes after the zoom so that a playing motion overrides it. The view is then worked back from
  // the eye the motion set: an eye z of -320 means a width of 1,280.
  StepMotion();
  if (flags & kMotionPlaying) {
    if (const VX_CCamera* camera = GetEngineCamera()) {
      const VX_Vector3& e = camera->eye;
      outWidth = VX_FloatToInt(e.z * float(kScreenWidth) / kEyeDistance);
      outX = VX_FloatToInt(e.x / zoom);
      outY = VX_FloatToInt((e.y - float(outWidth) * kCentreLift / float(kScreenWidth)) / zoom);
    }
    clamp = true;
  }
  // The width is a divisor below, so it must not reach zero.
  outWidth = std::max(outWidth, 1);
  if (clamp) {
    const int32_t half = outWidth / 2;
    if (outX - half < -kStageHalfWidth) outX = half - kStageHalfWidth;
    if (outX + half > kStageHalfWidth) outX = kStageHalfWidth - half;
  }
  zoomPerMille = kScreenWidth * 1000 / outWidth;
  leftEdge = outX - outWidth / 2;
  topEdge = TopEdge(outY, zoom, float(zoomPerMille));
  changeX = lastX - outX;
  changeY = lastY - outY;
  heightOffsetChange = lastLift - kCentreLift * float(outWidth) / float(kScreenWidth);
}

uint32_t BATTLE_CCamera::Update() {
  UpdateTargetBounds();
  // x and y still carry the last frame's shake; starting from the unshaken position keeps it from
  // adding up.
  x = previousX;
  y = previousY;
  if (!(flags & kHoldFraming)) UpdateTargets();
  // The width goes first because StepPosition keeps half of it on the stage.
  StepWidth();
  StepPosition();
  int32_t shakeOffsetX = 0, shakeOffsetY = 0;
  ApplyShake(&shakeOffsetX, &shakeOffsetY);
  const int32_t half = width / 2;
  visibleLeft = x - half;
  visibleRight = x + half;
  const uint32_t z = uint32_t(VX_FloatToInt(float(kScreenWidth) * 1000.0f / float(width)));
  visibleTop = TopEdge(y, zoom, float(z));
  // Saved before the shake is added, for the next frame to start from. The visible edges above are
  // unshaken too, while edgeLeft and edgeRight below move with the shake.
  previousX = x;
  previousY = y;
  x += shakeOffsetX;
  y += shakeOffsetY;
  UpdateShakeFlags();
  edgeRight = x + half;
  edgeLeft = x - half;
  UpdateOutput(shakeOffsetX, shakeOffsetY);
  // With BattleCameraWord set the outputs are still computed, but this step leaves the engine
  // camera where it is.
  if (!GAME_GetGameWork().BattleCameraWord) ApplyToEngineCamera();
  if (const VX_CCamera* camera = GetEngineCamera())
    depthRatio = (camera->farZ + camera->eye.z) / (camera->farZ - camera->nearZ);
  return 1;
}
