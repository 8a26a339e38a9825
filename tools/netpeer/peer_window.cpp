/*
 * Owns the host window and the start and stop of the engine's renderer on it. Open builds from the
 * window up to the text nodes, Draw queues text and then has the controller present it, and Close
 * takes things down and may be called at any time. The renderer is a process-wide object that
 * borrows this object's timer, so Close must run before the timer goes, which the destructor
 * ensures.
 */
#include "tools/netpeer/peer_window.h"

#include <cstdio>

#include "engine/asset/texture_list.h"
#include "engine/core/frame_timer.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_controller.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/shader.h"
#include "engine/render/system_font.h"
#include "engine/render/text_nodes.h"
#include "engine/render/text_queue.h"
#include "host/app/window.h"

namespace {

constexpr uint32_t kBackground = 0xFF101828;
constexpr uint32_t kTextureLists = 16;
constexpr float kMargin = 8.0f;
constexpr uint32_t kTextLayer = 10;

}  // namespace

PeerWindow::PeerWindow() : timer_(std::make_unique<VX_FrameTimer>(new VXWin_HQTimer(), false)) {}

// Defined here, where VX_FrameTimer is complete; the header only declares it, and the unique_ptr
// could not delete it there.
PeerWindow::~PeerWindow() { Close(); }

bool PeerWindow::Open(const std::string& title) {
  if (!host::CreateAppWindow(title.c_str(), kWidth, kHeight)) {
    const char* why = host::WindowError();
    std::fprintf(stderr, "netpeer: no window%s%s (KS_RENDERER=null runs headless)\n", *why ? ": " : "", why);
    return false;
  }
  // Set as soon as the window exists, not when all is ready: Close does nothing without it, and a
  // renderer failure below relies on Close to remove the window.
  open_ = true;
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  renderer->SetFrameTimer(timer_.get());
  VX_RendererInitParam param;
  param.window = host::NativeWindow();
  param.width = param.source[2] = kWidth;
  param.height = param.source[3] = kHeight;
  VX_TextureListTable::Get()->Create(kTextureLists);
  // The chain stops at the first step that fails, so each step runs only on top of those before
  // it.
  const bool made = renderer->InitDevice(param) &&
                    renderer->CreateStreamNodes(VX_CRenderer::kNodeCount, VX_CRenderer::kLayerCount) &&
                    VX_EffectPool::Create() && VX_RendererSetup::CreateAll(float(kWidth), float(kHeight));
  if (!made) {
    std::fprintf(stderr, "netpeer: the renderer could not start on the window\n");
    Close();
    return false;
  }
  renderer->SetClearColor(kBackground);
  VX_InstallTextNodes(renderer);
  return true;
}

// Empties the whole queue even after a close message, and `|=` keeps that answer through later
// messages. An empty queue counts as still open.
bool PeerWindow::Pump() {
  host::Msg msg;
  bool closing = false;
  while (host::PeekMsg(msg)) closing |= msg.kind == host::MsgKind::Close || msg.kind == host::MsgKind::Quit;
  return !closing;
}

void PeerWindow::Draw(const std::vector<std::string>& lines) {
  VX_TextDrawParam param;
  param.layer = kTextLayer;
  float y = kMargin;
  for (const std::string& line : lines) {
    // Text starts at the margin, 8 pixels in and down, and moves one font cell per line. Nothing
    // here drops lines that run past the window's height.
    KS_DrawSystemText(line.c_str(), kMargin, y, &param);
    y += float(kSystemFontCellHeight);
  }
  VX_CRenderController(VXSTEAM_CRenderer::Get()).Update();
}

void PeerWindow::SaveNextPicture(const std::string& path) { VXSTEAM_CRenderer::Get()->SaveNextFrame(path.c_str()); }

void PeerWindow::Close() {
  // Makes a second call harmless: PeerScreen::Finish closes the window, and the destructor closes
  // it again.
  if (!open_) return;
  VX_RendererSetup::DestroyAll();
  VXSTEAM_CRenderer::Get()->SetFrameTimer(nullptr);
  host::DestroyAppWindow();
  open_ = false;
}
