// "InitRenderer": the command buffer, the device from the display settings, the node pool,
// the streams, the texture lists with the joint cache, the shader kinds, the camera, the
// system font and text queue, the post-effect targets, the controller tasks, the class
// generator and the resource tables.
#include "engine/asset/camera.h"
#include "engine/asset/event.h"
#include "engine/asset/font.h"
#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
#include "engine/asset/particle_draw.h"
#include "engine/asset/texture_list.h"
#include "engine/core/application.h"
#include "engine/core/fatal_error.h"
#include "engine/core/handle_pool.h"
#include "engine/render/command_execution.h"
#include "engine/render/device_renderer.h"
#include "engine/render/model_drawing.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/render_controller.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/shader.h"
#include "engine/render/text_nodes.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/display_settings_file.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/framework/steam_system_manager.h"
#include "host/app/window.h"
#include "host/gfx/device.h"

namespace {

constexpr uint32_t kCommandBufferBytes = 0x80000;
constexpr uint32_t kJointCacheEntries = 12;
constexpr uint32_t kJointCacheReserve = 4;

constexpr uint32_t kAntiAliasingOff = 2;

uint32_t MultisampleOf(uint32_t antiAliasing) { return antiAliasing == 0 ? 4 : antiAliasing == 1 ? 2 : 1; }

int CreateTables() {
  VX_ModelTable::Get().Create(100);
  VX_ModelObjTable::Get().Create(300);
  VX_MotionTable::Get().Create(300);
  VX_MotionFileTable::Get().Create(200);
  VX_EventTable::Get().Create(300);
  VX_MatrixPool::Get().Init(1000);
  VX_FontTable::Get().Create(32);
  GAME_CHandlePool* pool = GAME_GetHandleListManager()->GetPool();
  pool->SetReleaseHook(VX_ModelObjTable::ResetForReuse);
  return pool->Init(100);
}

// A resolution the device cannot make would fail every start: it is replaced before the
// device is made, and the corrected file written.
void RepairDisplaySettings(int32_t* words) {
  std::unique_ptr<host::gfx::Direct3D> adapter = host::gfx::Direct3D::Create();
  host::gfx::Caps caps{};
  if (!adapter || !host::gfx::Succeeded(adapter->GetDeviceCaps(&caps))) return;
  if (GAME_RepairResolutions(words, caps.maxTextureWidth, caps.maxTextureHeight)) GAME_WriteDisplaySettings(words);
}

void SetUpCamera(float aspect) {
  VX_CCamera* camera = VX_CameraList::Get()->Get(VX_RendererSetup::CameraIndex());
  if (!camera) return;
  camera->fov = 0.7853982f;
  camera->farZ = 50000.0f;
  camera->eye = camera->eye2 = {0, 100, -320};
  camera->target = camera->target2 = {0, 100, 0};
  camera->aspect = aspect;
}

}  // namespace

int VXSTEAM_SystemManager::InitRenderer(uint32_t) {
  GAME_CDisplaySettings& display = GAME_GetGameWork().Display;
  const bool firstRun = !GAME_DisplaySettingsExist();
  GAME_LoadDisplaySettings(reinterpret_cast<int32_t*>(&display));
  RepairDisplaySettings(reinterpret_cast<int32_t*>(&display));
  VX_RenderCommandBuffer::Get()->Init(kCommandBufferBytes);

  const uint32_t windowed = display.FullScreen != 0 ? 1 : 0;
  VX_RendererInitParam param;
  param.window = host::NativeWindow();
  param.windowed = windowed;
  param.width = display.ResolutionWidth[windowed];
  param.height = display.ResolutionHeight[windowed];
  param.multisample = MultisampleOf(display.AntiAliasing);
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  if (!renderer->InitDevice(param)) {
    VX_LogError("Error in renderer initialization.\n");
    return 0;
  }
  // A software rasterizer pays for every sample: a first run there starts without
  // anti-aliasing (kept in the file, changeable in the options like any setting).
  if (firstRun && renderer->GetDevice()->IsSoftware() && display.AntiAliasing != kAntiAliasingOff) {
    display.AntiAliasing = kAntiAliasingOff;
    GAME_WriteDisplaySettings(reinterpret_cast<int32_t*>(&display));
    param.multisample = MultisampleOf(display.AntiAliasing);
    renderer->SetDisplayMode(param.width, param.height, windowed, param.multisample);
  }
  if (!renderer->CreateStreamNodes(VX_CRenderer::kNodeCount, VX_CRenderer::kLayerCount)) {
    VX_LogError("Error in stream node initialization.\n");
    return 0;
  }
  const float width = static_cast<float>(renderer->OffscreenWidth());
  const float height = static_cast<float>(renderer->OffscreenHeight());
  int ok = VX_RendererSetup::CreateRenderStreams(VX_RenderStreamSizes());
  VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
  ok &= VXSTEAM_CJointTextureDevice::GetInstance()->Init(1024, 1024, 8, 1, kJointCacheEntries);
  VXSTEAM_CJointTextureDevice::GetInstance()->SetReserve(kJointCacheReserve);
  ok &= VX_EffectPool::Create();
  ok &= VX_RendererSetup::CreateEngineShaders(VX_EngineShaderParam{VX_ShaderTable::kCapacity, width, height});
  ok &= VX_RendererSetup::RegisterGameShaderKinds(width, height);
  ok &= VX_RendererSetup::CreateCamera();
  // The 3-D view is drawn into the 1280 x 768 picture that is then stretched onto the window:
  // its shape is the picture's, not the window's. A battle measures its zoom through it, so
  // two machines whose windows differ in shape still fight alike.
  SetUpCamera(width / height);
  VX_CCameraCtrlFactory cameraController;
  application->TaskList().AddTask(&cameraController, VX_CCameraController::kPriority);
  ok &= VX_RendererSetup::CreateDebugFont(VX_DebugFontParam());
  ok &= VX_RendererSetup::AllocPostEffectTargets(VXSTEAM_CRenderer::kPostEffectTargets);
  for (uint32_t n = 0; n < VXSTEAM_CRenderer::kPostEffectTargets; ++n) {
    VX_PostEffectTargetSize size = kVX_PostEffectTargetSizes[n];
    if (n >= 1 && n <= 3) size = {renderer->OffscreenWidth(), renderer->OffscreenHeight()};
    ok &= VX_RendererSetup::CreatePostEffectTarget(n, size.width, size.height, 32, 1);
  }
  if (!ok) return 0;
  VX_InstallCommandExecution(renderer);
  VX_InstallTextNodes(renderer);
  VX_InstallModelDrawing(renderer);
  VX_InstallParticleDrawing(renderer);
  VX_CRenderCtrlFactory renderController(renderer);
  application->TaskList().AddTask(&renderController, VX_CRenderController::kPriority);

  GAMESTEAM_CClassGeneratorFactory generator;
  GAME_InstallClassGenerator(&generator);
  if (!CreateTables()) return 0;
  SetViewport(param.width, param.height, windowed ? 0 : display.AspectRatioFixed != 0);
  return 1;
}

void VXSTEAM_SystemManager::SetViewport(uint32_t width, uint32_t height, int keepAspect) {
  uint32_t rect[4];
  uint32_t fullFrame = 0;
  GAME_ComputeViewport(width, height, keepAspect, rect, &fullFrame);
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  renderer->SetDestinationRect(rect[0], rect[1], rect[2], rect[3]);
  renderer->SetStretchToFull(fullFrame);
}
