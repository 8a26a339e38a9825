/*
 * Checks that a frame runs the commands appended before it and leaves the command buffer and the
 * text queue empty, even while the device is lost. Draw fills both queues, Frame consumes them,
 * and a handler set for the state-node command counts executions in g_executed. The last case
 * covers the camera update and the order of tasks by priority.
 */
#include "engine/render/render_controller.h"

#include <gtest/gtest.h>

#include "engine/asset/camera.h"
#include "engine/render/draw_commands.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/stream_table.h"
#include "engine/render/test/command_fixture.h"
#include "engine/render/text_queue.h"

namespace {

int g_executed = 0;
int CountingHandler(VXSTEAM_CRenderer*, uint32_t) { return ++g_executed; }

class RenderController : public CommandFixture {
 protected:
  void SetUp() override {
    Start(host::gfx::DeviceBackend::Null);
    // The counter is a global that outlives a test, so a count left by an earlier case would spoil
    // the first check.
    g_executed = 0;
    r->SetCommandHandler(kCmdStateNode, &CountingHandler);
  }
  // A frame's worth of drawing: two commands and a text.
  void Draw() {
    VX_RenderCommandBuffer::Get()->Append(kCmdStateNode, nullptr, 0);
    VX_RenderCommandBuffer::Get()->Append(kCmdStateNode, nullptr, 0);
    VX_TextDrawParam p;
    KS_DrawSystemText("lost", 0, 0, &p);
  }
};

TEST_F(RenderController, ExecutesTheFrameAndEmptiesEverything) {
  Draw();
  Frame();
  EXPECT_EQ(g_executed, 2);
  EXPECT_EQ(VX_RenderCommandBuffer::Get()->Used(), 0u);
  EXPECT_EQ(VX_TextQueue::Get()->Count(), 0u);
  EXPECT_EQ(r->GetDevice()->Stats().presents, 1u);
}

TEST_F(RenderController, ALostFrameDropsItsCommands) {
  r->GetDevice()->SimulateLost(1);
  Frame();  // presents, and finds the device lost
  g_executed = 0;
  Draw();
  Frame();  // still lost: no scene
  EXPECT_EQ(g_executed, 0);
  EXPECT_EQ(VX_RenderCommandBuffer::Get()->Used(), 0u);
  EXPECT_EQ(VX_TextQueue::Get()->Count(), 0u);
  // Dropped commands must not keep nodes from the pool, or a long loss would run it dry.
  EXPECT_EQ(r->FreeCount(), VX_CRenderer::kNodeCount);
  Frame();  // reset and drawing again, with nothing left over
  EXPECT_EQ(g_executed, 0);
  EXPECT_EQ(r->IsLost(), 0u);
  Draw();
  Frame();
  EXPECT_EQ(g_executed, 2);
}

TEST_F(RenderController, CameraControllerUpdatesTheCameras) {
  VX_CCamera* camera = VX_CameraList::Get()->Get(0);
  camera->eye = {0, 0, -10};
  camera->target = {0, 0, 0};
  VX_CCameraController controller;
  EXPECT_EQ(controller.Update(), 0u);
  // Seen from z -10, the world origin lies 10 units ahead of the eye, which is the z translation
  // in the view matrix.
  EXPECT_FLOAT_EQ(camera->view.At(3, 2), 10.0f);
  VX_TaskList tasks;
  VX_CRenderCtrlFactory render(r);
  VX_CCameraCtrlFactory cameras;
  tasks.AddTask(&render, VX_CRenderController::kPriority);
  tasks.AddTask(&cameras, VX_CCameraController::kPriority);
  ASSERT_NE(tasks.First(), nullptr);
  EXPECT_EQ(tasks.First()->priority, 0x40000003u);
  EXPECT_EQ(VX_TaskList::Next(tasks.First())->priority, 0x40000005u);
}

}  // namespace
