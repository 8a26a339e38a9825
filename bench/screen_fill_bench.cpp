// What each screen costs the software renderer (Mesa llvmpipe under SDL's offscreen video
// driver), beside a fill anchor drawn in the same process: one instanced draw of 1,000
// blended, textured 32 x 32 quads into a 1280 x 768 target (about one blended full-screen
// layer). Each screen runs in a fresh child: the game boots on the kit's sample data in a
// 1280 x 720 window, a scripted pad walks it to the screen, and on the chosen frame the
// render controller keeps the frame's layers and draws them again and again (the real
// renderer: layers, targets, copies, the stretch onto the back buffer and the present),
// each drawing timed beside one of the anchor's. Counters:
//   anchors: median of the frame's time over the anchor's, pair by pair;
//   cpu_anchors: the same with the process's processor time (the rasterizer's threads
//     included), steadier than wall time on a loaded machine;
//   frame_ms, anchor_ms: medians; draws: draw calls the device sent for the frame;
//   Mfragments: fragment-shader runs of the frame, in millions (the anchor runs about 1.0);
//   peak_MB: the child's peak resident size.
// Settings: "software" as a first run chooses them on this device (no display-settings
// file), "x4_bloom" four-sample anti-aliasing and light bloom.
// BM_PeakMemory runs the headless battle (no device), the drawn battle, the main menu and
// the title (each drawing every eighth frame on its way) beside the empty SDL2 + GL program;
// programs: the effect programs the device built.
// KS_FRAME_TRACE=<folder> prints each screen's frame (every node drawn, in draw order, with
// its layer, kind, shader, blend mode, first texture list, fragment-shader runs and
// milliseconds, each node waited for alone) and writes its picture there.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Scene/Battle/battle_scene.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "bench/program_child.h"
#include "bench/side_by_side.h"
#include "engine/core/application.h"
#include "engine/render/device_renderer.h"
#include "engine/render/render_controller.h"
#include "engine/render/render_stream_node.h"
#include "game/framework/game_main.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/modes/story/scene_adv.h"
#include "game/modes/training/training_info.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"
#include "game/ui/vs_info_scene.h"
#include "host/app/window.h"
#include "host/gfx/device.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kMaxProgramFrames = 8000;
constexpr int kWarmUpDraws = 3, kTimedDraws = 15;
constexpr uint32_t kAnchorQuads = 1000;

// ---- the fill anchor, in a GL context of its own ----

const char* const kAnchorVertex = R"(#version 330 core
out vec2 uv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vec2 at = vec2(float((gl_InstanceID * 37) % 1248), float((gl_InstanceID * 53) % 736)) + corner * 32.0;
  uv = corner;
  gl_Position = vec4(at.x / 640.0 - 1.0, 1.0 - at.y / 384.0, 0.0, 1.0);
})";
const char* const kAnchorFragment = R"(#version 330 core
uniform sampler2D picture;
in vec2 uv;
out vec4 colour;
void main() { colour = vec4(texture(picture, uv).rgb, 0.5); })";

GLuint CompileStage(GLenum stage, const char* text) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

class FillAnchor {
 public:
  bool Open() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("anchor", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (!context_) return false;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1280, 768);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    program_ = glCreateProgram();
    glAttachShader(program_, CompileStage(GL_VERTEX_SHADER, kAnchorVertex));
    glAttachShader(program_, CompileStage(GL_FRAGMENT_SHADER, kAnchorFragment));
    glLinkProgram(program_);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    std::vector<uint32_t> texels(32 * 32);
    for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | (i * 2654435761u >> 8);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenVertexArrays(1, &vertexArray_);
    glGenQueries(1, &query_);
    return linked && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // Draws the anchor once and waits for its pixels; answers its milliseconds.
  double Draw() {
    SDL_GL_MakeCurrent(window_, context_);
    const double start = bench::Millis();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, 1280, 768);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    glBindVertexArray(vertexArray_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(kAnchorQuads));
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    uint32_t pixel = 0;
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    const double ms = bench::Millis() - start;
    GLuint64 n = 0;
    glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &n);
    fragments_ = double(n);
    return ms;
  }
  double Fragments() const { return fragments_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint fbo_ = 0, colour_ = 0, program_ = 0, texture_ = 0, vertexArray_ = 0, query_ = 0;
  double fragments_ = 0;
};

// ---- the frame trace: fragment-shader runs of every node ----

GLuint g_nodeQuery = 0;
bool g_queryOpen = false;
double g_nodeStart = 0;
std::string* g_trace = nullptr;

const char* KindName(uint32_t kind) {
  static const char* const names[] = {"draw", "copy-to-target", "nothing", "clear", "clear-colour",
                                      "clear-depth", "text", "begin-target", "end-target"};
  return kind < 9 ? names[kind] : "?";
}

void ObserveNode(const VX_CRenderStreamNode* node, uint32_t layer, int done) {
  if (g_queryOpen) {  // a node that stopped its layer is not told done
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    g_queryOpen = false;
    GLuint64 n = 0;
    glGetQueryObjectui64v(g_nodeQuery, GL_QUERY_RESULT, &n);
    glFinish();
    const double ms = bench::Millis() - g_nodeStart;
    char line[192];
    std::snprintf(line, sizeof line,
                  "  layer %3u %-14s shader %2u blend %2u argument %8x list %5d fragments %9llu ms %6.2f\n", layer,
                  KindName(node->kind), node->shader, node->blendMode, node->argument,
                  node->stageCount ? int(node->stages[0].listId) : -1, (unsigned long long)n, ms);
    *g_trace += line;
    if (done) return;
  }
  if (!done) {
    glFinish();
    g_nodeStart = bench::Millis();
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, g_nodeQuery);
    g_queryOpen = true;
  }
}

// ---- one screen in a child ----

struct ScreenReport {
  double anchors = 0, cpuAnchors = 0, frameMs = 0, anchorMs = 0, draws = 0, fragments = 0, anchorFragments = 0, peakMb = 0;
  bool ok = false;
};

// The frame to measure: `shown` holds on it; frames are drawn from when `draw` first holds.
struct ScreenWalk {
  std::string script;
  std::function<bool()> shown;
  std::function<bool()> draw;
};

// Frames a scene of the type has run (its running phase), counted by the bench's render
// controller, one a frame.
template <typename Scene>
struct SceneClock {
  uint32_t frames = 0;
  void Tick() {
    VX_TaskList& tasks = GAME_GetPlatformManager()->application->TaskList();
    auto* scene = dynamic_cast<Scene*>(tasks.Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority)));
    frames = scene && scene->phase == 8 ? frames + 1 : 0;
  }
};

// The render controller of the game with the measurement on the chosen frame, before the
// frame's commands, runs and texts are let go.
class MeasuringController : public VX_CRenderController {
 public:
  MeasuringController(std::function<void()> tick, std::function<bool()> shown, std::function<void()> measure)
      : VX_CRenderController(VXSTEAM_CRenderer::Get()),
        tick_(std::move(tick)),
        shown_(std::move(shown)),
        measure_(std::move(measure)) {}
  uint32_t Update() override {
    tick_();
    return VX_CRenderController::Update();
  }
  bool Done() const { return done_; }

 private:
  void FrameEnded() override {
    if (done_ || !shown_()) return;
    measure_();
    done_ = true;
  }
  std::function<void()> tick_;
  std::function<bool()> shown_;
  std::function<void()> measure_;
  bool done_ = false;
};

struct ControllerFactory : VX_TaskNodeFactory {
  MeasuringController* made = nullptr;
  std::function<MeasuringController*()> make;
  VX_TaskNode* Create() override { return made = make(); }
};

// Draws the kept frame again, presents it and waits for the rasterizer to finish (the
// game's context is current after the present).
void DrawKeptFrame() {
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  renderer->DrawFrame();
  renderer->GetDevice()->Present();
  glFinish();
}

void MeasureKeptFrame(ScreenReport* r, const char* name) {
  FillAnchor anchor;
  if (!anchor.Open()) return;
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  host::gfx::Device* device = renderer->GetDevice();
  GLuint query = 0;
  DrawKeptFrame();  // back in the game's context
  glGenQueries(1, &query);
  for (int i = 0; i < kWarmUpDraws; ++i) DrawKeptFrame(), anchor.Draw();
  std::vector<double> ratios, cpuRatios, frames, anchors;
  for (int i = 0; i < kTimedDraws; ++i) {
    const uint64_t calls = device->DrawCallsSent();
    const double start = bench::Millis(), cpuStart = bench::Now(CLOCK_PROCESS_CPUTIME_ID);
    DrawKeptFrame();
    const double frame = bench::Millis() - start, cpuFrame = bench::Now(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    r->draws = double(device->DrawCallsSent() - calls);
    const double cpuAnchorStart = bench::Now(CLOCK_PROCESS_CPUTIME_ID);
    const double a = anchor.Draw();
    cpuRatios.push_back(cpuFrame / (bench::Now(CLOCK_PROCESS_CPUTIME_ID) - cpuAnchorStart));
    ratios.push_back(frame / a);
    frames.push_back(frame);
    anchors.push_back(a);
  }
  DrawKeptFrame();
  glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
  DrawKeptFrame();
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  GLuint64 fragments = 0;
  glGetQueryObjectui64v(query, GL_QUERY_RESULT, &fragments);
  r->fragments = double(fragments) / 1e6;
  r->anchorFragments = anchor.Fragments() / 1e6;
  r->anchors = bench::Median(ratios);
  r->cpuAnchors = bench::Median(cpuRatios);
  r->frameMs = bench::Median(frames);
  r->anchorMs = bench::Median(anchors);
  if (const char* trace = std::getenv("KS_FRAME_TRACE"); trace && *trace) {
    device->SaveSurfaceToPng(renderer->OffscreenTarget(), std::string(trace) + "/" + name + ".png");
    std::string text;
    g_trace = &text;
    glGenQueries(1, &g_nodeQuery);
    renderer->SetPerformanceMarkers(1);
    renderer->SetNodeObserver(&ObserveNode);
    DrawKeptFrame();
    renderer->SetNodeObserver(nullptr);
    renderer->SetPerformanceMarkers(0);
    std::printf("\n%s: %.2f M fragments, %.0f draw calls\n%s", name, r->fragments, r->draws, text.c_str());
  }
  r->ok = true;
}

// Boots unpaced and seeded, the walk's pad script playing.
bool StartWalking(const ScreenWalk& walk) {
  std::ofstream("walk.txt") << walk.script;
  setenv("KS_UNPACED", "1", 1);
  setenv("KS_SEED", "1", 1);
  setenv("KS_PAD_SCRIPT", "walk.txt", 1);
  return GAME_Startup(0) != 0;
}

ScreenReport RunScreen(const ScreenWalk& walk, const std::function<void()>& tick, const char* name) {
  ScreenReport report;
  if (!StartWalking(walk)) return report;
  VXWin_CApplication* app = GAME_GetPlatformManager()->application;
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  ControllerFactory factory;
  factory.make = [&] {
    return new MeasuringController(tick, walk.shown, [&] { MeasureKeptFrame(&report, name); });
  };
  app->TaskList().KillMatching(VX_TaskSerchEngine_PriorityEqual(VX_CRenderController::kPriority));
  app->TaskList().AddTask(&factory, VX_CRenderController::kPriority);
  bool drawing = false;
  for (uint32_t frames = 0; frames < kMaxProgramFrames && !factory.made->Done(); ++frames) {
    drawing = drawing || walk.draw();
    renderer->SetDrawOnDemand(!drawing);
    host::QuitAfterIdlePasses(1);
    if (app->MainLoop() != 0) break;
  }
  report.peakMb = bench::PeakMegabytes();
  return report;
}

// ---- the screens ----

enum Screen { kTitle, kMainMenu, kCharSelect, kVS, kBattle, kStory, kTrainingMenu, kScreenCount };
const char* const kScreenNames[kScreenCount] = {"title",  "main_menu", "char_select",  "vs",
                                                "battle", "story",     "training_menu"};

// Versus against the computer, which then plays both sides: a busy fight.
std::string ToABattle() {
  return ThroughTheMenuToVersus("a", 400, 40, 0xFFFFFFFFu, VersusSides::kAgainstTheComputer) + "sync\ncomputer\n";
}

std::string ToTrainingMenu() {
  return ToTheMainMenuEntry(5, 25) + "60 left\n62 -\n64 a\n66 -\n" +
         WalkTheCharacterSelect(VersusSides::kAgainstTheComputer) + PressedEvery40("a", 200, 1200) +
         "sync\n150 start\n152 -\n";
}

std::string ToStory() { return ToTheMainMenuEntry(8, 40) + "sync menu\n1 a\n3 -\n40 down\n42 -\n50 a\n52 -\n"; }

// Runs one screen in this (child) process.
ScreenReport ScreenInChild(Screen screen) {
  static SceneClock<SCENE_CTitleLoop> title;
  static SceneClock<SCENE_CMainMenu> menu;
  static SceneClock<SCENE_CCharSelect> select;
  static SceneClock<SCENE_CVSInfo> vs;
  static SceneClock<SCENE_CBattle> battle;
  static SceneClock<SCENE_CAdv> story;
  static uint32_t menuOpen = 0;
  auto tick = [] {
    title.Tick(), menu.Tick(), select.Tick(), vs.Tick(), battle.Tick(), story.Tick();
    const GAME_CTrainingModeInfo* t = GAME_CTrainingModeInfo::GetInstance();
    menuOpen = battle.frames && (t->flags & GAME_CTrainingModeInfo::kMenuOpen) ? menuOpen + 1 : 0;
  };
  auto at = [](const uint32_t& frames, uint32_t n) {
    return ScreenWalk{"", [&frames, n] { return frames >= n; }, [&frames, n] { return frames + 12 >= n; }};
  };
  ScreenWalk walk;
  switch (screen) {
    case kTitle: {
      // A press skips the logo, another the movie; the title menu's start line shows.
      walk = {"60 a\n62 -\n120 a\n122 -\n", [] {
                return GAME_CETCManager::GetInstance()->titleLoopState.state == 3 &&
                       GAME_CETCManager::GetInstance()->titleLoopState.stateFrames >= 40;
              },
              [] { return GAME_CETCManager::GetInstance()->titleLoopState.state == 3; }};
      break;
    }
    case kMainMenu:
      // Past the comet, the sparkles lit.
      walk = at(menu.frames, 150);
      walk.script = ToTheMainMenu(4000);
      break;
    case kCharSelect:
      walk = at(select.frames, 120);
      walk.script = ThroughTheMenuToVersus("a", 400, 40, 0xFFFFFFFFu, VersusSides::kAgainstTheComputer);
      break;
    case kVS:
      walk = at(vs.frames, 60);
      walk.script = ThroughTheMenuToVersus("a", 400, 40, 200, VersusSides::kAgainstTheComputer);
      break;
    case kBattle:
      walk = at(battle.frames, 420);
      walk.script = ToABattle();
      break;
    case kStory: {
      walk = at(story.frames, 120);
      walk.script = ToStory();
      // The easy-mode question is taken as answered.
      walk.draw = [] {
        CSaveDataManager::GetInstance()->SetFlag2(0x1);
        return story.frames + 12 >= 120;
      };
      // The opening cleared: the board's first story opens.
      const kit::Bytes save = kit::WriteDefaultSave(0, 1, {{kSaveStoryFlags + 120, 1}});
      std::ofstream("Save/kssave.dat", std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(save.data()), std::streamsize(save.size()));
      break;
    }
    case kTrainingMenu:
      walk = at(menuOpen, 60);
      walk.script = ToTrainingMenu();
      break;
    case kScreenCount:
      break;
  }
  return RunScreen(walk, tick, kScreenNames[screen]);
}

// The display settings of a run: the first run's choice on this device, or four samples
// and light bloom, in a 1280 x 720 window.
void PrepareSettings(bool x4Bloom) {
  if (x4Bloom) {
    const int32_t words[kDisplaySettingCount] = {0, 0, 0, 1, 1280, 1280, 720, 720, 1};
    bench::SampleTree::WriteDisplay(words);
    return;
  }
  // A first run writes its defaults; the window is then made 1280 x 720 as in the other runs.
  if (bench::InProcess()) {  // what a first run on this device writes: anti-aliasing off
    const int32_t words[kDisplaySettingCount] = {0, 0, 2, 1, 1280, 1280, 720, 720, 1};
    bench::SampleTree::WriteDisplay(words);
    return;
  }
  bench::SampleTree::RemoveDisplay();
  bench::InChild<ScreenReport>([] {
    ScreenReport r;
    r.ok = GAME_Startup(0) != 0;
    return r;
  });
  int32_t words[kDisplaySettingCount] = {};
  GAME_ReadDisplaySettings(GAME_ConfigPath(kDisplaySettingsFileName).c_str(), words);
  words[kFullScreen] = 1;
  words[kWindowResolutionWidth] = 1280;
  words[kWindowResolutionHeight] = 720;
  bench::SampleTree::WriteDisplay(words);
}

bench::SampleTree& Tree() {
  static bench::SampleTree tree;
  return tree;
}

void BM_ScreenFill(benchmark::State& state) {
  if (!Tree().Ok()) return state.SkipWithError("cannot write the sample data");
  const auto screen = Screen(state.range(0));
  PrepareSettings(state.range(1) != 0);
  std::vector<double> anchors, cpuAnchors, frame, anchor, peak;
  ScreenReport last;
  for (auto _ : state) {
    ScreenReport r = bench::InChild<ScreenReport>([screen] { return ScreenInChild(screen); });
    if (!r.ok) return state.SkipWithError("the screen was not reached");
    state.SetIterationTime(r.frameMs / 1e3);
    anchors.push_back(r.anchors);
    cpuAnchors.push_back(r.cpuAnchors);
    frame.push_back(r.frameMs);
    anchor.push_back(r.anchorMs);
    peak.push_back(r.peakMb);
    last = r;
  }
  state.SetLabel(std::string(kScreenNames[screen]) + (state.range(1) ? " x4_bloom" : " software"));
  state.counters["anchors"] = bench::Median(anchors);
  state.counters["cpu_anchors"] = bench::Median(cpuAnchors);
  state.counters["frame_ms"] = bench::Median(frame);
  state.counters["anchor_ms"] = bench::Median(anchor);
  state.counters["draws"] = last.draws;
  state.counters["Mfragments"] = last.fragments;
  state.counters["anchor_Mfragments"] = last.anchorFragments;
  state.counters["peak_MB"] = bench::Median(peak);
}
BENCHMARK(BM_ScreenFill)
    ->ArgsProduct({{kTitle, kMainMenu, kCharSelect, kVS, kBattle, kStory, kTrainingMenu}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// ---- peak memory ----

struct PeakReport {
  double peakMb = 0, programs = 0;
  bool ok = false;
};

// Boots with the walk and runs until it shows its frame, drawing every eighth frame (each
// screen's pictures reach the device) or none (headless).
PeakReport PeakOf(const ScreenWalk& walk, const std::function<void()>& tick, bool headless) {
  PeakReport r;
  if (headless) {
    setenv("KS_RENDERER", "null", 1);
    host::gfx::SelectNullBackendsWhenAsked();
  }
  if (!StartWalking(walk)) return r;
  VXWin_CApplication* app = GAME_GetPlatformManager()->application;
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  for (uint32_t frames = 0; frames < kMaxProgramFrames; ++frames) {
    renderer->SetDrawOnDemand(frames % 8 != 0);
    host::QuitAfterIdlePasses(1);
    if (app->MainLoop() != 0) return r;
    tick();
    if (walk.shown()) {
      r.ok = true;
      break;
    }
  }
  r.peakMb = bench::PeakMegabytes();
  if (host::gfx::Device* device = renderer->GetDevice()) r.programs = double(device->Stats().programsBuilt);
  return r;
}

enum PeakCase { kHeadlessBattle, kDrawnBattle, kDrawnMainMenu, kDrawnTitle, kPeakCases };
const char* const kPeakNames[kPeakCases] = {"headless_battle", "drawn_battle", "main_menu", "title"};

PeakReport PeakInChild(PeakCase c) {
  static SceneClock<SCENE_CMainMenu> menu;
  static SceneClock<SCENE_CBattle> battle;
  static SceneClock<SCENE_CTitleLoop> title;
  auto tick = [] { menu.Tick(), battle.Tick(), title.Tick(); };
  switch (c) {
    case kHeadlessBattle:
    case kDrawnBattle:
      return PeakOf({ToABattle(), [] { return battle.frames >= 420; }, {}}, tick, c == kHeadlessBattle);
    case kDrawnMainMenu:
      return PeakOf({ToTheMainMenu(4000), [] { return menu.frames >= 150; }, {}}, tick,
                    false);
    default:
      return PeakOf({"60 a\n62 -\n120 a\n122 -\n", [] { return title.frames >= 300; }, {}}, tick, false);
  }
}

void BM_PeakMemory(benchmark::State& state) {
  if (!Tree().Ok()) return state.SkipWithError("cannot write the sample data");
  PrepareSettings(false);
  const auto c = PeakCase(state.range(0));
  std::vector<double> peak, empty, ratio;
  PeakReport last;
  for (auto _ : state) {
    bench::EmptyReport e = bench::InProcess() ? bench::EmptyReport{0, 1, true}
                                              : bench::InChild<bench::EmptyReport>(bench::EmptyGlProgram);
    PeakReport p = bench::InChild<PeakReport>([c] { return PeakInChild(c); });
    if (!e.ok || !p.ok) return state.SkipWithError("a child failed");
    state.SetIterationTime(1e-3);
    peak.push_back(p.peakMb);
    empty.push_back(e.peakMb);
    ratio.push_back(p.peakMb / e.peakMb);
    last = p;
  }
  state.SetLabel(kPeakNames[c]);
  state.counters["peak_MB"] = bench::Median(peak);
  state.counters["empty_gl_MB"] = bench::Median(empty);
  state.counters["ratio"] = bench::Median(ratio);
  state.counters["programs"] = last.programs;
}
BENCHMARK(BM_PeakMemory)
    ->DenseRange(kHeadlessBattle, kDrawnTitle)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
