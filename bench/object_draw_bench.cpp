// The battle draw pass: two fighters of 8 cell parts and 200 effects of 2 parts, every
// object drawn with its picture only. Target on one core: BATTLE_CObjectManager::Draw
// emits its render commands in under 0.5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "bench/bench_world.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/random.h"
#include "engine/render/render_command_buffer.h"
#include "game/framework/class_generator_steam.h"
#include "tools/kit/hip.h"
#include "tools/kit/jonbin.h"

namespace {

// Puts one frame's worth of battle objects into the shared manager, then times its Draw alone. The
// sprite, palette and cells are built in memory and held in locals of the benchmark, so the
// objects are detached and released before it returns. The manager, texture table, command buffer
// and class generator are process-wide, which is why the end of the run puts them back.
constexpr int kEffects = 200;

// Parts step 8 units right and are 64 wide, so they overlap. The depth type runs 0 to 6 and wraps:
// in a cell of 8 the last part has type 0 again.
kit::Bytes Cell(int parts) {
  kit::JonFile file;
  file.images = {"part"};
  for (int i = 0; i < parts; ++i) {
    kit::JonChunk c;
    c.source = {0, 0, 64, 64};
    c.dest = {float(8 * i), -64, 64, 64};
    c.depthType = uint32_t(i % 7);
    c.SetAlpha(1.0f);
    file.chunks.push_back(c);
  }
  return kit::WriteJonbin(file);
}

void BM_DrawPass(benchmark::State& state) {
  bench::HeadlessHost();
  GAMESTEAM_CClassGenerator generator;
  GAME_SetClassGenerator(&generator);
  VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
  VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
  VX_Random::CreateGenerators(2);
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  manager->CreatePools();
  manager->ResetObjectIds();

  kit::HipImage image;
  image.width = image.height = 64, image.format = 1;
  image.pixels.assign(64 * 64, 1);
  const kit::Bytes hip = kit::WriteHip(image);
  const kit::Bytes palette = kit::WriteHipPalette({0, 0xFFFFFFFF});
  BATTLE_CSpriteSet& set = manager->spriteSets[0];
  set.BeginSprites(0);
  set.AddSprite("part.hip", hip.data(), uint32_t(hip.size()), 0);
  set.EndSprites();
  set.BeginPalettes(1);
  set.AddPalette("p.hpl", palette.data(), uint32_t(palette.size()));
  set.EndPalettes();
  uint32_t number = 0;
  const uint32_t list = set.GetTextureHandle("part.hip", &number);
  const kit::Bytes fighterCell = Cell(8), effectCell = Cell(2);

  std::vector<OBJ_CBase*> objects;
  // Indices 0 and 1 are the fighters of players 0 and 1; the other 200 are effects of player 0. x
  // runs from -600000 to 606000 in steps of 6000.
  for (int i = 0; i < 2 + kEffects; ++i) {
    ObjectCreateParam param;
    param.player = i < 2 ? i : 0;
    param.isFighter = i < 2 ? 1 : 0;
    param.facing = uint32_t(i % 2);
    param.x = -600000 + 6000 * i;
    OBJ_CBase* o = manager->CreateObject(param);
    const kit::Bytes& cell = i < 2 ? fighterCell : effectCell;
    o->collision.Attach(cell.data(), cell.size());
    o->cellTextures[0] = list;
    o->cellTextureInfo[0] = number;
    o->mainColor.SetColor(0xFFFFFFFF);
    o->frameCount = 1;
    objects.push_back(o);
  }
  manager->AllActiveCheck();
  // PreDraw runs once here, so its cost stays out of the timing.
  for (OBJ_CBase* o : objects) o->PreDraw();
  BATTLE_CCamera::GetInstance()->zoomPerMille = 1000;

  for (auto _ : state) {
    VX_RenderCommandBuffer::Get()->Reset();
    manager->Draw();
  }
  // The loop resets the buffer before Draw, not after, so this still reads the bytes of the last
  // pass.
  state.counters["bytes"] = VX_RenderCommandBuffer::Get()->Used();
  for (OBJ_CBase* o : objects) o->collision.Attach(nullptr, 0);
  manager->ReleaseAll();
  VX_RenderCommandBuffer::Get()->Reset();
  VX_TextureListTable::Get()->Clear();
  // The generator is a local, so the global setting is cleared before it goes out of scope.
  GAME_SetClassGenerator(nullptr);
}
BENCHMARK(BM_DrawPass)->Unit(benchmark::kMicrosecond);

}  // namespace
