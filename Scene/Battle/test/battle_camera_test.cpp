/*
 * Checks how the battle camera turns the push boxes of two fighters into a view and hands it to
 * the engine camera. A test places the boxes, calls Update and reads the stages of the result: the
 * bounds, the targets, the speeds, the view itself and the out values that include shake and slow
 * zoom. Positions of fighters are in thousandths of a pixel, those of the view in whole pixels.
 * The camera and the engine tables are global, so the state has to be rebuilt before each test and
 * before each case that measures a first step.
 */
#include "Scene/Battle/battle_camera.h"

#include <gtest/gtest.h>

#include "Scene/Battle/Object/obj_Base.h"
#include "engine/asset/camera.h"
#include "engine/asset/model_tables.h"
#include "game/framework/game_work.h"

namespace {

class CameraTest : public ::testing::Test {
 protected:
  // Tests also call this in the middle of their body to get back to a camera at rest, so it has to
  // work from any state. The boxes of the fighters are not reset; Frame sets them anew.
  void SetUp() override {
    *camera = BATTLE_CCamera();
    // A value other than 0 keeps the ordinary view from reaching the engine camera.
    GAME_GetGameWork().BattleCameraWord = 0;
    VX_CameraList::Get()->Clear();
    camera->SetPlayerObject(0, &fighters[0]);
    camera->SetPlayerObject(1, &fighters[1]);
  }
  void TearDown() override {
    VX_CameraList::Get()->Clear();
    VX_MotionTable::Get().Clear();
    VX_MotionFileTable::Get().Clear();
  }

  // A push box in pixels, y up (an even width: the box is centred on the position).
  void Place(int i, int32_t left, int32_t right, int32_t bottom = 0, int32_t top = 188) {
    // posY is the bottom edge and posX the middle, in thousandths. Edges -100 and -60 give posX
    // -80,000 and a width of 40; an odd width would lose half a pixel in the division.
    fighters[i].posX = (left + right) / 2 * 1000, fighters[i].posY = bottom * 1000;
    fighters[i].pushWidth = right - left, fighters[i].pushHeight = top - bottom;
  }
  // Both fighters side by side around x, spanning `span` pixels together.
  void Frame(int32_t x, int32_t span, int32_t bottom = 0, int32_t top = 188) {
    // The outer edges of two boxes 40 wide make the span. Frame(0, 900) gives -450 to -410 and 410
    // to 450.
    Place(0, x - span / 2, x - span / 2 + 40, bottom, top);
    Place(1, x + span / 2 - 40, x + span / 2, bottom, top);
  }
  // The stage's engine camera, as the battle set-up makes it.
  VX_CCamera* AddEngineCamera() {
    // Needs the empty list that SetUp leaves. The battle camera is pointed at the new engine
    // camera first, as the fixed view and the reset then act on it.
    VX_CameraList* list = VX_CameraList::Get();
    list->Create(1);
    VXSTEAM_CCameraFactory factory;
    uint32_t handle = 0;
    EXPECT_EQ(list->Add(&factory, &handle), 1);
    VX_CCamera* engine = list->Get(handle);
    engine->aspect = 1280.0f / 768.0f;
    camera->SetTarget(&handle);
    camera->SetFixedView();
    camera->Reset(0, 0, 1280);
    return engine;
  }

  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  OBJ_CBase fighters[2];
};

// Between spans of 1000 and 1536 the width grows evenly from 1280 to 1536: 1268 lies halfway, and
// so does 1408. A tall pair widens the view in the same way, and the larger demand wins: span 1268
// with height 1001 gives 1536, not 1408.
TEST_F(CameraTest, TargetWidthFollowsTheSpanAndHeightOfThePushBoxes) {
  struct {
    int32_t span, bottom, top, width;
  } cases[] = {
      {900, 0, 188, 1280},  {1000, 0, 188, 1280}, {1268, 0, 188, 1408}, {1536, 0, 188, 1536},
      {1600, 0, 188, 1536}, {900, 0, 750, 1408},  {900, 0, 1001, 1536}, {1268, 0, 1001, 1536},
  };
  for (auto c : cases) {
    // Each case starts from a camera at rest, since Update changes more than the target.
    SetUp();
    Frame(0, c.span, c.bottom, c.top);
    camera->Update();
    EXPECT_EQ(camera->bounds.width, c.span);
    EXPECT_EQ(camera->bounds.height, c.top - c.bottom);
    EXPECT_EQ(camera->targetWidth, c.width) << c.span << " x " << c.top - c.bottom;
  }
}

TEST_F(CameraTest, WideningStartsAtOnceAndNarrowingWaits45Frames) {
  Frame(0, 1600);
  camera->Update();
  // The gap is 1536 - 1280 = 256, and a fifth of it plus one is 52 pixels in the first frame.
  EXPECT_EQ(camera->speedWidth, 256 / 5 + 1);
  EXPECT_EQ(camera->width, 1280 + 52);
  for (int i = 0; i < 40 && camera->width != 1536; ++i) camera->Update();
  ASSERT_EQ(camera->width, 1536);

  Frame(0, 900);
  // The target is narrower from the first of these frames on, yet neither width nor speed may move
  // until the wait is over.
  for (int frame = 1; frame <= 45; ++frame) {
    camera->Update();
    ASSERT_EQ(camera->width, 1536) << frame;
    ASSERT_EQ(camera->speedWidth, 0) << frame;
  }
  camera->Update();
  // Narrowing takes a twentieth of the gap plus one: 12 + 1 = 13, a quarter of the widening speed.
  EXPECT_EQ(camera->speedWidth, -256 / 20 - 1);
  EXPECT_EQ(camera->width, 1536 - 13);
  EXPECT_EQ(camera->outWidth, 1523);
  EXPECT_EQ(camera->zoomPerMille, 1280000 / 1523);
  // The step never falls below one pixel, so the width reaches 1280 exactly; the limit only stops
  // a camera that would never arrive.
  for (int i = 0; i < 100 && camera->width != 1280; ++i) camera->Update();
  EXPECT_EQ(camera->width, 1280);
  EXPECT_EQ(camera->speedWidth, 0);
}

TEST_F(CameraTest, ViewMovesTowardTheFightersAtItsOwnSpeeds) {
  // The speeds fit a tenth of the gap plus one, with 51 as the most: 25 gives 2 + 1, 5 gives 0 +
  // 1, and 1000 gives 51 instead of 101. The view starts at 0, so after one frame its position
  // equals the speed.
  struct {
    int32_t target, speed;
  } cases[] = {{1000, 51}, {25, 3}, {-25, -3}, {-1000, -51}, {5, 1}, {0, 0}};
  for (auto c : cases) {
    SetUp();
    Frame(c.target, 200);
    camera->Update();
    EXPECT_EQ(camera->targetX, c.target);
    EXPECT_EQ(camera->speedX, c.speed) << c.target;
    EXPECT_EQ(camera->x, c.speed) << c.target;
  }
  // Reaching the target stops the view on it; dropping past it snaps back onto it.
  SetUp();
  // One pixel short of the target the step is exactly 1, so the view arrives and its speed goes to
  // 0 in the same frame.
  camera->Reset(999, 30, 1280);
  Frame(1000, 200);
  camera->Update();
  EXPECT_EQ(camera->x, 1000);
  EXPECT_EQ(camera->speedX, 0);
  EXPECT_EQ(camera->y, 0);  // -30 - 1 passes 0
  EXPECT_EQ(camera->speedY, 0);

  // The view rises slowly and drops fast.
  SetUp();
  Frame(0, 200, 500, 700);  // the top 700 wants the view at 200
  camera->Update();
  EXPECT_EQ(camera->targetY, 200);
  EXPECT_EQ(camera->speedY, 200 / 5 + 1);
  SetUp();
  // Dropping takes the whole gap plus one instead of a fifth, limited to 51: from 200 the first
  // frame ends at 149.
  camera->Reset(0, 200, 1280);
  Frame(0, 200);
  camera->Update();
  EXPECT_EQ(camera->targetY, 0);
  EXPECT_EQ(camera->speedY, -51);
  EXPECT_EQ(camera->y, 149);
}

// Two demands compete and the higher one wins: the lift by the centre of the boxes, and the top of
// the boxes less 500. For 650 to 850 the centre asks for 400 and the top for only 350.
TEST_F(CameraTest, TargetHeightLiftsWithTheFightersAndKeepsHeadroom) {
  struct {
    int32_t bottom, top, targetY;
  } cases[] = {
      {300, 500, 0},      // centre 400, below the lift
      {650, 850, 400},    // centre 750: (250 x 300 / 500) - 500 + 750
      {1000, 1200, 900},  // centre 1,100: 200 below the centre
      {0, 1400, 900},     // centre 700 lifts to 320, but the top needs 1,400 - 500
      {2000, 2400, 1536}, // never above 1,536
  };
  for (auto c : cases) {
    SetUp();
    Frame(0, 200, c.bottom, c.top);
    camera->Update();
    EXPECT_EQ(camera->targetY, c.targetY) << c.bottom << ".." << c.top;
  }
}

TEST_F(CameraTest, HeldTargetsStayWhereTheyWere) {
  Frame(600, 1600, 1000, 1200);
  // The fighters are placed so that each of the three targets would change if its flag were
  // ignored.
  camera->flags = BATTLE_CCamera::kHoldTargetX | BATTLE_CCamera::kHoldTargetY | BATTLE_CCamera::kHoldWidth;
  camera->Update();
  EXPECT_EQ(camera->targetX, 0);
  EXPECT_EQ(camera->targetY, 0);
  EXPECT_EQ(camera->targetWidth, 1280);
  camera->flags = BATTLE_CCamera::kHoldFraming;
  camera->Update();
  EXPECT_EQ(camera->targetX, 0);
  // Nothing is remembered from the hold: the first frame without flags takes the targets of the
  // current boxes.
  camera->flags = 0;
  camera->Update();
  EXPECT_EQ(camera->targetX, 600);
  EXPECT_EQ(camera->targetWidth, 1536);
}

TEST_F(CameraTest, ViewStaysOnTheStage) {
  for (int32_t side : {1, -1}) {
    SetUp();
    // Starts beyond the limit, so the view has to be brought back at once and not merely stopped
    // from going further. A view 1280 wide may go to 1280, where its edge reaches 1280 + 640 =
    // 1920.
    camera->Reset(1500 * side, 0, 1280);
    Frame(1500 * side, 200);
    camera->Update();
    EXPECT_EQ(camera->x, 1280 * side);
    EXPECT_EQ(camera->visibleLeft, 1280 * side - 640);
    EXPECT_EQ(camera->visibleRight, 1280 * side + 640);
    EXPECT_EQ(camera->outX, 1280 * side);
    EXPECT_EQ(camera->leftEdge, 1280 * side - 640);
  }
}

TEST_F(CameraTest, ShakeAlternatesAndDiesDown) {
  // Without fighters the view stays put, so any movement comes from the shake.
  camera->ClearPlayerObjects();
  camera->Update();
  camera->AddShake(50.0f, 0.0f);
  EXPECT_EQ(camera->shakeX, 50.0f);
  EXPECT_EQ(camera->shakeTimer, 60);

  // The strength falls by a tenth each frame: 50, 45, 40.5, 36.45. Only every second frame moves
  // the view, with changing sign and the fraction cut off.
  const int32_t offsets[] = {0, -45, 0, 36};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(camera->shakeTimer, 60 - i);
    if (i == 3) {
      EXPECT_NEAR(camera->shakeX, 36.45f, 1e-4f);
    }
    camera->Update();
    EXPECT_EQ(camera->x - camera->previousX, offsets[i]) << i;
    EXPECT_EQ(camera->y, 0);
    EXPECT_EQ(camera->outX, offsets[i]);
    EXPECT_EQ(camera->edgeLeft, offsets[i] - 640);
    EXPECT_EQ(camera->visibleLeft, -640);  // from the view before the shake
    // 0x100 is present in the first frame only, and 0x200 for as long as the shake runs.
    EXPECT_EQ(camera->flags & 0x700, i == 0 ? 0x300u : 0x200u) << i;
  }
  for (int i = 4; i < 60; ++i) camera->Update();
  EXPECT_EQ(camera->shakeTimer, 0);
  // When the timer reaches 0 some strength is left. The next frame clears it and shows 0x400 once,
  // and the frame after that has no shake flags.
  EXPECT_GT(camera->shakeX, 0.0f);
  camera->Update();
  EXPECT_EQ(camera->shakeX, 0.0f);
  EXPECT_EQ(camera->flags & 0x700, 0x400u);
  camera->Update();
  EXPECT_EQ(camera->flags & 0x700, 0u);

  // New strength is added in the direction of the shake in progress, so -30 and 12 make -42 and do
  // not cancel out.
  camera->shakeX = -30.0f;
  camera->AddShake(12.0f, 8.0f);
  EXPECT_EQ(camera->shakeX, -42.0f);
  EXPECT_EQ(camera->shakeY, 8.0f);
}

TEST_F(CameraTest, ScreenToWorldReadsTheVisibleArea) {
  camera->ClearPlayerObjects();
  camera->Update();
  EXPECT_EQ(camera->visibleTop, 484);  // 100 above the camera point plus half the screen
  int32_t x = 1, y = 1;
  // Screen y runs downward as negative numbers. (640, -384) is the middle of the screen and gives
  // the camera point, 100 above the view's y.
  camera->ScreenToWorld(640, -384, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 100);
  camera->ScreenToWorld(1280, -768, &x, &y);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, -284);

  // Wider: a screen pixel covers 1.2 world pixels.
  camera->Reset(0, 0, 1536);
  // Keeps Update from choosing another width than the one set next.
  camera->flags = BATTLE_CCamera::kHoldFraming;
  camera->targetWidth = 1536;
  camera->Update();
  EXPECT_EQ(camera->visibleRight - camera->visibleLeft, 1536);
  EXPECT_EQ(camera->visibleTop, 581);  // (100 + 384) x 1000 / 833 per mille
  camera->ScreenToWorld(1280, -100, &x, &y);
  EXPECT_EQ(x, 768);
  // 100 screen pixels below the top edge are 120 world pixels at this width.
  EXPECT_EQ(y, 581 - 120);
}

TEST_F(CameraTest, PlayerSlotsAndMotionIdsOutOfRangeChangeNothing) {
  OBJ_CBase other;
  EXPECT_EQ(camera->SetPlayerObject(2, &other), 0u);
  EXPECT_EQ(camera->SetPlayerObject(-1, &other), 0u);
  EXPECT_EQ(camera->playerObject[0], &fighters[0]);
  EXPECT_EQ(camera->playerObject[1], &fighters[1]);
  EXPECT_EQ(camera->ClearPlayerObjects(), 1u);
  EXPECT_EQ(camera->playerObject[0], nullptr);

  const uint32_t none = BATTLE_CCamera::kNoMotion;
  // Tried with and without a running motion: a refused start must not stop the one that plays.
  for (uint32_t before : {0u, BATTLE_CCamera::kMotionPlaying}) {
    camera->flags = before;
    EXPECT_EQ(camera->StartMotion(&none), 0u);
    EXPECT_EQ(camera->flags, before);
  }
}

TEST_F(CameraTest, SlowZoomLimitsItsTarget) {
  struct {
    float x, y, scale;
    uint32_t flags;
    float tx, ty;
  } cases[] = {
      {300, 200, 0.5f, 0, 300, 200},
      {1800, 200, 0.5f, 0, 1920 - 320, 200},
      {-1800, 200, 0.5f, 0, -1920 + 320, 200},
      {1800, 200, 0.5f, BATTLE_CCamera::kZoomNoStageClamp, 1800, 200},
      {0, 20, 0.5f, 0, 0, 25},  // the view's centre lift at zoom 2 is 0.5 x 100 / 2
      {0, 20, 0.5f, BATTLE_CCamera::kZoomNoFloor, 0, 20},
      {0, 20, 0.5f, BATTLE_CCamera::kZoomNoCeiling, 0, 25},
      {0, 1700, 0.5f, 0, 0, 1561},
      {0, 1700, 0.5f, BATTLE_CCamera::kZoomNoCeiling, 0, 1700},
      {0, 1700, 0.5f, BATTLE_CCamera::kZoomNoFloor, 0, 1561},
      {0, 20, 0.5f, BATTLE_CCamera::kZoomNoFloor | BATTLE_CCamera::kZoomNoCeiling, 0, 20},
  };
  // Targets are stored in camera units, that is pixels times zoom. A zoom other than 1 shows that
  // the limits work in pixels before the conversion.
  camera->zoom = 2.0f;
  // At scale 0.5 the view is 640 wide, so its centre must stay 320 inside the stage edge at 1920.
  // Each vertical flag lifts only its own limit: without the ceiling, 20 is still raised to 25.
  for (auto c : cases) {
    camera->StartSlowZoom(c.x, c.y, c.scale, 10, 0.75f, c.flags);
    EXPECT_EQ(camera->slowZoom.target.x, c.tx * 2.0f) << c.x << ", " << c.y << " flags " << c.flags;
    EXPECT_EQ(camera->slowZoom.target.y, c.ty * 2.0f) << c.x << ", " << c.y << " flags " << c.flags;
    EXPECT_EQ(camera->slowZoom.target.z, c.scale);
  }
  EXPECT_EQ(camera->slowZoom.frames, 10);
  EXPECT_EQ(camera->slowZoom.rate, 0.75f);
}

TEST_F(CameraTest, SlowZoomGlidesToItsPointAndBack) {
  camera->ClearPlayerObjects();
  camera->StartSlowZoom(300, 200, 0.5f, 10, 0.75f, 0);
  // With the hold set the zoom stays at its point instead of gliding back.
  camera->EnableSlowZoomHold();
  camera->Update();
  // One tenth of the way in the first frame: (30, 20, 0.95) in camera space.
  EXPECT_NEAR(camera->outWidth, 1216, 1);
  EXPECT_EQ(camera->outX, 30);
  EXPECT_NEAR(camera->outY, 20 - 95, 1);
  for (int i = 0; i < 100; ++i) camera->Update();
  EXPECT_EQ(camera->slowZoom.current.x, 300.0f);
  EXPECT_EQ(camera->slowZoom.current.z, 0.5f);
  // Half of 1280 at scale 0.5. The out y is the point's 200 less 100 x 0.5, and the left edge is
  // 300 - 320 = -20.
  EXPECT_EQ(camera->outWidth, 640);
  EXPECT_EQ(camera->outX, 300);
  EXPECT_EQ(camera->outY, 150);
  EXPECT_EQ(camera->zoomPerMille, 2000);
  EXPECT_EQ(camera->leftEdge, -20);
  EXPECT_EQ(camera->StepSlowZoom(), 0u) << "held";

  camera->slowZoom.hold = 0;
  // StepSlowZoom returns 0 until the view is home; the limit keeps a zoom that never ends from
  // hanging the test.
  int frames = 0;
  while (camera->StepSlowZoom() == 0 && frames < 200) ++frames;
  EXPECT_LT(frames, 200);
  camera->Update();
  EXPECT_EQ(camera->outWidth, 1280);
  EXPECT_EQ(camera->outX, 0);
  EXPECT_EQ(camera->outY, 0);
}

TEST_F(CameraTest, TheSpringStepDividesTheGapByTheFrames) {
  // 100 / 3 and 100 x (1 / 3) differ in the last bit in single precision.
  BATTLE_CCamera::SlowZoom& s = camera->slowZoom;
  // y and scale are already at their targets, so only x moves.
  s.target = {100.0f, 0.0f, 1.0f};
  s.frames = 3;
  camera->EnableSlowZoomHold();
  EXPECT_EQ(camera->StepSlowZoom(), 0u);
  const float third = 100.0f / 3.0f;
  EXPECT_EQ(s.current.x, third);
  // The next step starts from the distance just covered times the rate.
  EXPECT_EQ(s.velocity.x, third * 0.75f);
}

TEST_F(CameraTest, EngineCameraFollowsTheView) {
  VX_CCamera* engine = AddEngineCamera();
  EXPECT_EQ(engine->eye.z, -320.0f);
  const VX_Vector3 origin{0, 0, 0}, right{1, 0, 0};
  // Two points one unit apart on the x axis are enough to measure how many units a pixel covers.
  EXPECT_EQ(camera->UpdateProjection(&origin, &right), 1u);
  // 1 / 1.2: a quarter-turn lens at 320 units shows 640 units over 768 pixels.
  EXPECT_NEAR(camera->zoom, 1.0f / 1.2f, 1e-5f);
  const float zoom = camera->zoom;

  Frame(100, 200);
  camera->Update();
  // The tenth of 100 plus one, with the sign turned round. The engine eye moves the other way, by
  // the same 11 pixels converted to units.
  ASSERT_EQ(camera->changeX, -11);
  EXPECT_NEAR(engine->eye.x, 11.0f * zoom, 1e-4f);
  EXPECT_NEAR(engine->eye.y, 100.0f, 1e-4f);
  EXPECT_EQ(engine->eye.z, -320.0f);
  EXPECT_NEAR(engine->target.z, engine->eye.z + 1.0f, 1e-6f);
  EXPECT_NEAR(engine->up.y, 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(camera->depthRatio, (5000.0f - 320.0f) / (5000.0f - 3.0f));

  // Widening pulls the eye back and lowers it by the height offset's change.
  Frame(100, 1600);
  const float y = engine->eye.y;
  camera->Update();
  const int32_t width = camera->outWidth;
  EXPECT_GT(width, 1280);
  // The distance grows in proportion to the width: 1332 pixels would put the eye at -333.
  EXPECT_FLOAT_EQ(engine->eye.z, -320.0f * float(width) / 1280.0f);
  EXPECT_NEAR(camera->heightOffsetChange, 100.0f - 100.0f * float(width) / 1280.0f, 1e-4f);
  EXPECT_NEAR(engine->eye.y, y - camera->heightOffsetChange, 1e-3f);

  // While the round sequence holds the engine camera, the view is not handed on.
  GAME_GetGameWork().BattleCameraWord = 1;
  const VX_Vector3 held = engine->eye;
  camera->Update();
  EXPECT_EQ(engine->eye.x, held.x);
  EXPECT_EQ(engine->eye.z, held.z);

  // The hold is still set here, so the reset reaches the engine camera in spite of it.
  camera->ResetForScene();
  EXPECT_EQ(engine->eye.y, 100.0f);
  EXPECT_EQ(engine->eye.x, 0.0f);
  EXPECT_EQ(camera->flags, 0u);
}

TEST_F(CameraTest, CameraMotionPlaysItsPathAndEnds) {
  VX_CCamera* engine = AddEngineCamera();
  // A motion file bound to a bone motion of one three-key track: the eye moves right.
  VX_MotionTable::Get().Create(2);
  VX_MotionFileTable::Get().Create(2);
  auto* motion = new VX_CBoneMotion;
  motion->AllocNodes(1);
  VX_CMotionOffsetNode* track = motion->GetNode(0);
  track->Setup(3, VX_CMotionOffsetNode::kBaked, 0);
  // The base is the eye of the fixed view; the keys only add an offset of 0, 10 and 20 to the
  // right.
  track->base = VX_Matrix::Translation(0, 100, -320);
  for (uint32_t k = 0; k < 3; ++k) {
    track->GetKey(k)->word = k;
    track->GetKey(k)->matrix = VX_Matrix::Translation(float(k) * 10.0f, 0, 0);
  }
  uint32_t motionIndex = 0, fileIndex = 0;
  ASSERT_EQ(VX_MotionTable::Get().AddObject(motion, &motionIndex), 1);
  // The motion file does not contain the motion but its index in the motion table, so the motion
  // has to be added first.
  auto* file = new VX_CMotionFile_MMOT;
  file->AllocBindings(1);
  *file->GetBinding(0) = motionIndex;
  ASSERT_EQ(VX_MotionFileTable::Get().AddObject(file, &fileIndex), 1);

  camera->SetFixedView();
  EXPECT_EQ(camera->StartMotion(&fileIndex), 1u);
  // The length is the number of the last key: three keys make frames 0 to 2.
  EXPECT_EQ(camera->motionLength, 2);
  EXPECT_EQ(camera->flags & BATTLE_CCamera::kMotionPlaying, BATTLE_CCamera::kMotionPlaying);
  GAME_GetGameWork().BattleCameraWord = 1;  // as the round sequence does while it plays
  // The last frame is still shown, so three updates play the motion and the fourth ends it. Unlike
  // the ordinary view, the motion moves the engine camera while the hold word is set.
  for (int frame = 0; frame <= 2; ++frame) {
    camera->Update();
    EXPECT_FLOAT_EQ(engine->eye.x, float(frame) * 10.0f) << frame;
    EXPECT_FLOAT_EQ(engine->target.z, -319.0f);
    EXPECT_EQ(camera->outWidth, 1280);
    // The eye is in engine units and the out value in pixels, hence the division by zoom.
    EXPECT_EQ(camera->outX, int32_t(float(frame) * 10.0f / camera->zoom)) << frame;
  }
  camera->Update();
  EXPECT_EQ(camera->flags & BATTLE_CCamera::kMotionPlaying, 0u);
  EXPECT_EQ(camera->motionFrame, 3);
}

}  // namespace
