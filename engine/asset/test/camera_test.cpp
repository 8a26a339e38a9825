/*
 * Builds a camera in its default pose and tests its direction, its view matrix and the side planes
 * that Update derives; a plane's Distance is negative inside the view and positive beyond that
 * side.
 */
#include "engine/asset/camera.h"

#include <gtest/gtest.h>

namespace {

TEST(Camera, FreshCameraAndFrustumPlanes) {
  VXSTEAM_CCamera camera;
  VX_Vector3 direction;
  camera.GetDirection(&direction);
  EXPECT_FLOAT_EQ(direction.z, 1.0f);
  EXPECT_FLOAT_EQ(camera.up.y, 1.0f);
  camera.aspect = 1.0f;
  ASSERT_EQ(camera.Update(), 1);
  // Looking along +z from the origin the view is the identity.
  EXPECT_FLOAT_EQ(camera.view.At(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(camera.view.At(3, 2), 0.0f);
  // With aspect 1 the left plane runs through x = -z, a half angle of 45 degrees.
  EXPECT_NEAR(camera.planes[0].Distance({-5000, 0, 5000}), 0.0f, 0.5f);
  for (const VX_Plane& p : camera.planes) {
    EXPECT_LT(p.Distance({0, 0, 100}), 0.0f);
  }
  EXPECT_GT(camera.planes[1].Distance({9000, 0, 100}), 0.0f);
  EXPECT_GT(camera.planes[2].Distance({0, 9000, 100}), 0.0f);
  EXPECT_GT(camera.planes[3].Distance({0, -9000, 100}), 0.0f);
  EXPECT_GT(camera.planes[0].Distance({-9000, 0, 100}), 0.0f);
}

}  // namespace
