/*
 * Updates the cameras, then plays the recorded commands and empties the per-frame stores. The
 * emptying must follow EndFrame and FrameEnded, because queued nodes name their stream runs by
 * number and need them until they are drawn.
 */
#include "engine/render/render_controller.h"

#include "engine/asset/camera.h"
#include "engine/asset/matrix_pool.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/stream_table.h"
#include "engine/render/text_queue.h"

uint32_t VX_CCameraController::Update() {
  VX_CameraList::Get()->UpdateAll();
  return 0;
}

uint32_t VX_CRenderController::Update() {
  VX_RenderCommandBuffer* commands = VX_RenderCommandBuffer::Get();
  VX_TextQueue* texts = VX_TextQueue::Get();
  texts->ResetCursor();
  if (renderer_->BeginFrame()) {
    uint32_t offset = 0;
    while (commands->HasNext()) {
      commands->Next(&offset);
      renderer_->ExecuteCommand(offset);
    }
  }
  renderer_->EndFrame();
  FrameEnded();
  commands->Reset();
  VX_StreamTable::Get()->EndFrame();
  texts->Clear();
  VX_MatrixPool::Get().Clear();
  return 0;
}
