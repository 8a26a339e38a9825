// The adventure staging on the null device: 128 display entries moving and shaking and
// four portraits blinking and speaking, updated and drawn once per iteration (target:
// under 0.5 ms).
#include <benchmark/benchmark.h>

#include "engine/render/render_command_buffer.h"
#include "game/framework/class_generator_steam.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "tools/kit/avatar_layout.h"
#include "tools/testing/null_ui.h"

namespace {

// Times one frame of the story's staging without a real display. The set-up, outside the timed
// loop, fills the entries of the story singleton and loads four avatar packs, from which the
// portraits are created. Each iteration then changes the faces, updates the story, draws entries
// and portraits, and empties the command buffer.
void BM_AdventureStage(benchmark::State& state) {
  ks_testing::NullUi::Get();
  // Static because its address is registered and not taken back here, so it has to outlive this
  // function.
  static GAMESTEAM_CClassGenerator generator;
  GAME_SetClassGenerator(&generator);
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  story->InitStory();
  story->ResetCamera();
  for (int32_t i = 0; i < GAME_CAdvModeInfo::kEntries; ++i) {
    AdvEntry& e = story->entries[i];
    e.inUse = 1;
    // Even entries carry no flag and odd ones are placed in 3D, so the two kinds share the load
    // equally.
    e.flags = i % 2 ? AdvEntry::kPlaced3D : 0;
    e.texture = 0;
    e.move[AdvTransform::kPosition].StartMove(600, 1);
    e.move[AdvTransform::kPosition].to = {float(i * 10), 300.0f, 50.0f, 0.0f};
    e.move[AdvTransform::kRotation].StartMove(60, 0);
    e.move[AdvTransform::kRotation].to.z = 6.28f;
    e.move[AdvTransform::kRotation].loop = 1;
    e.shake[AdvTransform::kPosition].StartShake({4.0f, 4.0f, 0.0f, 0.0f}, 8, -1, 0);
  }
  static const char* const kCodes[] = {"vs", "pk", "dv", "kd"};
  static std::vector<kit::Bytes> packs;
  Adv_CAvatarInfo* avatars = Adv_CAvatarInfo::GetInstance();
  for (const char* code : kCodes) {
    packs.push_back(kit::SampleAvatarPack(code, 0x406080));
    avatars->AddPack(code, code, nullptr, 0);
  }
  avatars->CreateInstances();
  for (uint32_t k = 0; k < 4; ++k) {
    // LoadPack goes by index and FindAvatar by code, so the packs must stand in the order of
    // kCodes: index 2 is "dv" in both.
    avatars->LoadPack(k, packs[k].data(), packs[k].size());
    avatars->CreateAvatar(kCodes[k]);
    AvatarInstance* portrait = avatars->FindAvatar(kCodes[k]);
    portrait->SetBase("normal", "normal");
    portrait->avatarFlags = AvatarInstance::kAfterimage;
    portrait->transform.move[AdvTransform::kPosition].StartMove(600, 0);
  }
  uint32_t frame = 0;
  for (auto _ : state) {
    // Every other frame a mouth opens or closes and the eyes blink: faces repaint.
    for (uint32_t k = 0; k < 4; ++k) {
      AvatarInstance* portrait = avatars->FindAvatar(kCodes[k]);
      // Even frames write -1 to both fields, odd ones 0 and 2, so the values differ from those of
      // the iteration before.
      portrait->faces[0].lipFrame = frame % 2 ? 0 : -1;
      portrait->faces[0].blinkFrame = frame % 2 ? 2 : -1;
    }
    story->Update();
    for (const AdvEntry& e : story->entries) e.Draw(story->entries, story->camera);
    avatars->DrawAll();
    // Dropped every iteration, or the recorded commands would pile up from frame to frame.
    VX_RenderCommandBuffer::Get()->Reset();
    ++frame;
  }
}
// In this unit the target of 0.5 ms reads as 500.
BENCHMARK(BM_AdventureStage)->Unit(benchmark::kMicrosecond);

}  // namespace
