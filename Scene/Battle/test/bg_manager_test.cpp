/*
 * Runs the stage manager frame by frame over stages that only count their calls, and checks which
 * variant shows, what is drawn and what lasts. Update chooses the shown stage, from the request if
 * there is one and otherwise from the current variant; DrawBackground then carries the choice into
 * draw calls, the blackout rectangle and the particle groups, so a test that switches variants
 * calls them in that order. The manager and the engine's tables are shared by the whole program,
 * so the fixture sets them before each test and puts them back afterwards.
 */
#include "Scene/Battle/bg_manager.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Scene/Battle/battle_camera.h"
#include "engine/asset/camera.h"
#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_system.h"
#include "engine/platform/sound_player_list.h"
#include "game/framework/sound_routing.h"
#include "game/framework/test/render_recording.h"
#include "game/stage/bg_base.h"
#include "tools/kit/ltp.h"

namespace {

// A stage that counts what the manager asks of it.
class CountingStage : public BG_CBase {
 public:
  // Replaces the base's drawing with a count. DrawBackground runs it for an inactive stage too, so
  // the count says that the task ran and not that the stage was visible.
  uint32_t Update() override {
    ++draws;
    return 0;
  }
  // Counts the calls that come from the manager's Update, which go to the shown stage and not to
  // the others.
  uint32_t UpdateActive() override {
    ++hooks;
    return 1;
  }
  uint32_t OnRoundStart() override {
    ++roundStarts;
    return 1;
  }

  int draws = 0, hooks = 0, roundStarts = 0;
};

// The one player of the stage sound's channel, remembering the fades it is asked for.
class FadeRecorder : public VXDX_CSoundPlayer {
 public:
  // Notes the target and the frames and reports success without touching a real sound. The list is
  // static because the factory makes the player, so the tests have no pointer to it.
  int FadeTo(uint32_t target, uint32_t frames) override {
    fades.emplace_back(target, frames);
    return 1;
  }
  static std::vector<std::pair<uint32_t, uint32_t>> fades;
};
std::vector<std::pair<uint32_t, uint32_t>> FadeRecorder::fades;

class FadeRecorderFactory : public VX_CSoundPlayerFactory {
 public:
  VX_CSoundPlayer* Create() override { return new FadeRecorder; }
};

constexpr uint32_t kStageSoundEntry = 22;  // owner 2, kind 8

class StageManagerTest : public RenderRecording {
 protected:
  void SetUp() override {
    RenderRecording::SetUp();
    // Clear leaves the request and the brightness as they were, which is why both are set by hand
    // after it.
    manager->Clear();
    manager->requestedVariant = BATTLE_CBGManager::kNoVariant;
    manager->brightness = 1.0f;
    *BATTLE_CCamera::GetInstance() = BATTLE_CCamera();

    // The list is static and would still hold the fades of the test before.
    FadeRecorder::fades.clear();
    VX_SoundPlayerTable& players = VX_SoundPlayerTable::Get();
    players.Create(1);
    VX_CSoundPlayerListFactory lists;
    uint32_t list = 0, player = 0;
    ASSERT_EQ(players.Add(&lists, &list), 1);
    players.GetList(list)->Reserve(1);
    FadeRecorderFactory recorders;
    ASSERT_EQ(players.GetList(list)->Add(&recorders, &player), 1);
    // Points the stage sound's entry at the list made above, whose one player is the recorder;
    // without this the manager's fades wouldn't reach it.
    SetSoundRoutingEntry(GetSoundRouting(), &list, kStageSoundEntry);

    // Both are members, so the bytes passed on by pointer stay valid for the whole test and not
    // only during SetUp.
    templates = kit::WriteLtpTemplates({kit::LtpTemplate()});
    tracks = kit::WriteLtpTracks({});
    auto store = std::make_unique<VX_CParticleBaseDataEdit>();
    // Has to come before the store is handed over, since the move leaves this pointer empty.
    ASSERT_EQ(store->LoadTemplates(templates.data(), templates.size(), tracks.data(), tracks.size()), 1);
    VX_ParticleManager::Get().SetStore(std::move(store));
    VX_ParticleManager::Get().state = 1;
    VX_ParticleSystem::Get().CreatePools(100, 16, 16, 4);
    VX_ParticleSystem::Get().limitMode = 2;
  }
  void TearDown() override {
    // Clear keeps the request and the brightness; a battle test after this one starts
    // from a whole, unrequested stage, as the program's round reset leaves it.
    manager->Clear();
    manager->requestedVariant = BATTLE_CBGManager::kNoVariant;
    manager->brightness = 1.0f;
    // The running groups are released before the store that holds their templates is taken away.
    VX_ParticleSystem::Get().ReleaseAll();
    VX_ParticleManager::Get().state = 0;
    VX_ParticleManager::Get().SetStore(nullptr);
    VX_SoundPlayerTable::Get().Destroy();
    *GetSoundRouting() = GAME_CSoundRouting();
    VX_CameraList::Get()->Clear();
    RenderRecording::TearDown();
  }

  // Variant and active are set after the task is added, so a test can begin from any mix, even
  // several active stages. The manager keeps the stage, and the pointer is good only until Clear.
  CountingStage* AddStage(uint32_t variant, uint32_t active) {
    VX_TaskNodeFactoryOf<CountingStage> factory;
    auto* stage = static_cast<CountingStage*>(manager->AddTask(&factory, 0x100));
    stage->variant = variant;
    stage->active = active;
    return stage;
  }
  // A running particle group tagged with a variant's bit.
  VX_CParticleWork* StartParticles(uint32_t tag) {
    // The tag is 0x10000 shifted left by the variant: 0x10000 for variant 0, 0x40000 for variant
    // 2. Asking for an owned group gives back an id, by which the group is then found.
    ParticleParam p;
    ParticleParam::Init(&p);
    uint32_t id = 0;
    p.flags = ParticleParam::kOwned;
    p.mask = tag;
    p.idOut = &id;
    EXPECT_EQ(VX_ParticleManager::Get().StartGroup(&p), 1);
    return VX_ParticleSystem::Get().FindOwned(id);
  }
  // Take also empties the record, so each call returns only the rectangles drawn since the one
  // before.
  std::vector<VX_RectDrawParam> Rects() {
    std::vector<VX_RectDrawParam> out;
    for (const RecordedCommand& c : Take())
      if (c.opcode == kCmdRect) out.push_back(c.As<VX_RectDrawParam>());
    return out;
  }

  BATTLE_CBGManager* manager = BATTLE_CBGManager::GetInstance();
  kit::Bytes templates, tracks;
};

TEST_F(StageManagerTest, ARequestShowsItsVariantAndTheStageSoundFollowsTheMainStage) {
  CountingStage* main = AddStage(0, 1);
  CountingStage* ultimate = AddStage(1, 0);
  manager->Update();
  EXPECT_EQ(manager->shownStage, main);
  EXPECT_EQ(main->hooks, 1);
  EXPECT_EQ(ultimate->hooks, 0);
  EXPECT_TRUE(FadeRecorder::fades.empty());

  // Set to something other than 0, so that the restart shows.
  ultimate->frameCount = 40;
  manager->requestedVariant = 1;
  manager->Update();
  EXPECT_EQ(manager->shownStage, ultimate);
  EXPECT_EQ(main->active, 0u);
  EXPECT_EQ(ultimate->active, 1u);
  EXPECT_EQ(ultimate->frameCount, 0u) << "motions restart when it turns active";
  EXPECT_EQ(ultimate->hooks, 1);
  ultimate->frameCount = 7;
  manager->Update();
  EXPECT_EQ(ultimate->frameCount, 7u) << "only once";
  // Two updates ran with the request in place, yet there is one fade: it comes with the change of
  // stage and not with each frame.
  ASSERT_EQ(FadeRecorder::fades.size(), 1u);
  EXPECT_EQ(FadeRecorder::fades[0], std::make_pair(0u, 10u));

  manager->requestedVariant = BATTLE_CBGManager::kNoVariant;
  manager->Update();
  EXPECT_EQ(manager->shownStage, main);
  EXPECT_EQ(ultimate->active, 0u);
  ASSERT_EQ(FadeRecorder::fades.size(), 2u);
  EXPECT_EQ(FadeRecorder::fades[1], std::make_pair(100u, 30u));
  // A stage that is left keeps its count; only turning active sets it to 0.
  EXPECT_EQ(ultimate->frameCount, 7u);
}

TEST_F(StageManagerTest, BrightnessDarkensTheCurrentVariantOnly) {
  CountingStage* main = AddStage(0, 1);
  CountingStage* astral = AddStage(4, 0);
  // Half of 255 is 127.5, which is cut to 7F in each colour channel while alpha stays FF.
  manager->brightness = 0.5f;
  manager->Update();
  EXPECT_EQ(main->colour, 0xFF7F7F7Fu);
  EXPECT_EQ(astral->colour, 0xFFFFFFFFu);
  manager->brightness = 0.0f;
  manager->currentVariant = 4;
  manager->Update();
  EXPECT_EQ(astral->colour, 0xFF000000u);
  // The main stage isn't brightened or darkened any more once variant 4 is current, so it keeps
  // the colour from the first update.
  EXPECT_EQ(main->colour, 0xFF7F7F7Fu);
  EXPECT_EQ(manager->shownStage, astral);
}

TEST_F(StageManagerTest, BlackoutCoversTheStageUnlessAVariantIsRequested) {
  CountingStage* main = AddStage(0, 1);
  manager->currentVariant = BATTLE_CBGManager::kBlackout;
  // Two frames, because the rectangle has to be drawn anew in each one and not just when the
  // blackout begins.
  for (int frame = 0; frame < 2; ++frame) {
    manager->Update();
    manager->DrawBackground();
    std::vector<VX_RectDrawParam> rects = Rects();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].layer, 7u);
    EXPECT_EQ(rects[0].color, 0xFF000000u);
    EXPECT_EQ(rects[0].corner[0].x, -1.0f);
    EXPECT_EQ(rects[0].corner[0].y, -1.0f);
    EXPECT_EQ(rects[0].corner[1].x, 1282.0f);
    EXPECT_EQ(rects[0].corner[1].y, 770.0f);
    EXPECT_EQ(rects[0].depth, 1.0f);
    EXPECT_EQ(rects[0].flags, 45u);
  }
  EXPECT_EQ(main->active, 0u);
  EXPECT_EQ(main->draws, 2) << "the task runs; an inactive stage draws nothing of its own";

  // The current variant is still the blackout; the request goes before it, so the stage comes back
  // and no rectangle is drawn.
  manager->requestedVariant = 0;
  manager->Update();
  manager->DrawBackground();
  EXPECT_TRUE(Rects().empty());
  EXPECT_EQ(main->active, 1u);
}

TEST_F(StageManagerTest, AHiddenStageDrawsNothingAndKeepsItsFrameRequests) {
  CountingStage* main = AddStage(0, 1);
  AddStage(1, 0);
  VX_CParticleWork* mainParticles = StartParticles(0x10000);
  VX_CParticleWork* backdropParticles = StartParticles(0x20000);
  // Hiding and moving to layer 7 are asked for together. The layer is set even though nothing is
  // drawn, and its flag stays for the next pass.
  manager->flags = BATTLE_CBGManager::kFlagHidden | BATTLE_CBGManager::kFlagStageOnLayer7;
  manager->DrawBackground();
  EXPECT_EQ(main->draws, 0);
  EXPECT_TRUE(Rects().empty());
  EXPECT_EQ(mainParticles->flags & ParticleParam::kHidden, ParticleParam::kHidden);
  EXPECT_EQ(backdropParticles->flags & ParticleParam::kHidden, ParticleParam::kHidden);
  EXPECT_EQ(main->drawLayer1, 7u);
  EXPECT_EQ(manager->flags & BATTLE_CBGManager::kFlagStageOnLayer7, BATTLE_CBGManager::kFlagStageOnLayer7);

  manager->flags &= ~BATTLE_CBGManager::kFlagHidden;
  manager->DrawBackground();
  EXPECT_EQ(main->draws, 1);
  EXPECT_EQ(main->drawLayer1, 7u);
  EXPECT_EQ(manager->flags, 0u) << "the frame's requests end with a pass that draws";
  EXPECT_EQ(mainParticles->flags & ParticleParam::kHidden, 0u);
  // Its stage is not the active one, so these particles stay hidden when the main stage returns.
  EXPECT_EQ(backdropParticles->flags & ParticleParam::kHidden, ParticleParam::kHidden);
  // The layer request ended with the pass before, so the stage goes back to layer 29 without being
  // told to.
  manager->DrawBackground();
  EXPECT_EQ(main->drawLayer1, 29u);
}

TEST_F(StageManagerTest, ParticlesOfTheShownVariantTakeItsColourOffsetAndFlags) {
  VX_CameraList::Get()->Create(1);
  VXSTEAM_CCameraFactory cameras;
  uint32_t handle = 0;
  ASSERT_EQ(VX_CameraList::Get()->Add(&cameras, &handle), 1);
  VX_CameraList::Get()->Get(handle)->eye = {40.0f, 25.0f, -320.0f};
  BATTLE_CCamera::GetInstance()->SetTarget(&handle);
  BATTLE_CCamera::GetInstance()->viewFlags = 0x100;

  CountingStage* main = AddStage(0, 1);
  CountingStage* finish = AddStage(2, 0);
  finish->followCameraX = finish->followCameraY = 1;
  finish->position = {5.0f, 6.0f, 7.0f};
  finish->drawFlags = 0x1000;
  finish->colour = 0xFFFF0000;
  AddStage(3, 0);
  VX_CParticleWork* finishParticles = StartParticles(0x40000);
  // By the rule for the tags this bit would belong to variant 5, which has no stage here, so the
  // group must come through with its flags unchanged.
  VX_CParticleWork* untagged = StartParticles(0x200000);
  const uint32_t untaggedFlags = untagged->flags;

  manager->requestedVariant = 2;
  manager->Update();
  manager->DrawBackground();
  EXPECT_EQ(finishParticles->tint1, 0xFFFF0000u);
  EXPECT_EQ(finishParticles->tint3, 0xFFFF0000u);
  EXPECT_EQ(finishParticles->batchValue, 0x10u);
  // The camera's eye and the stage's position are added: 40 + 5 = 45 and 25 + 6 = 31. Neither
  // one's z goes into the offset.
  EXPECT_EQ(finishParticles->offset.x, 45.0f);
  EXPECT_EQ(finishParticles->offset.y, 31.0f);
  EXPECT_EQ(finishParticles->offset.z, 0.0f);
  // The mask covers the two draw bits 0x100 and 0x200 and the hidden bit 0x8. The stage's 0x1000
  // arrives as 0x100, and later its 0x2000 as 0x200.
  EXPECT_EQ(finishParticles->flags & 0x308u, 0x100u);
  EXPECT_EQ(untagged->flags, untaggedFlags);

  // Hidden while another variant shows; shown again, it is no longer hidden and keeps its
  // draw flag (both the set and the clear mask reach the groups).
  manager->requestedVariant = BATTLE_CBGManager::kNoVariant;
  manager->Update();
  manager->DrawBackground();
  EXPECT_EQ(finishParticles->flags & 0x308u, 0x108u);
  manager->requestedVariant = 2;
  manager->Update();
  manager->DrawBackground();
  EXPECT_EQ(finishParticles->flags & 0x308u, 0x100u);
  // Changed without another Update: the next DrawBackground alone must set the new bit and clear
  // the old one.
  finish->drawFlags = 0x2000;
  manager->DrawBackground();
  EXPECT_EQ(finishParticles->flags & 0x308u, 0x200u);
  EXPECT_EQ(main->active, 0u);
}

TEST_F(StageManagerTest, RoundResetShowsTheMainStageAndClearKeepsTheRequest) {
  // The active flags start out the wrong way round, so the reset has to change every stage.
  CountingStage* main = AddStage(0, 0);
  CountingStage* ultimate = AddStage(1, 1);
  CountingStage* astral = AddStage(5, 1);
  manager->currentVariant = 5;
  manager->requestedVariant = 1;
  manager->ResetToMainStage();
  for (CountingStage* stage : {main, ultimate, astral}) EXPECT_EQ(stage->roundStarts, 1);
  EXPECT_EQ(main->active, 1u);
  EXPECT_EQ(ultimate->active + astral->active, 0u);
  EXPECT_EQ(manager->shownStage, main);
  // The reset switches the stages but leaves both variant numbers alone, so the next Update
  // chooses by them again.
  EXPECT_EQ(manager->currentVariant, 5u);
  EXPECT_EQ(manager->requestedVariant, 1u);

  EXPECT_EQ(manager->FindStage(5), astral);
  EXPECT_EQ(manager->FindStage(3), nullptr);
  manager->flags = 0x10001;
  manager->brightness = 0.25f;
  // Nothing below reads a stage pointer again, only the manager. Clear empties the stage list, the
  // shown stage, the current variant and the flags; the request and the brightness last beyond it.
  manager->Clear();
  EXPECT_EQ(manager->First(), nullptr);
  EXPECT_EQ(manager->shownStage, nullptr);
  EXPECT_EQ(manager->currentVariant, 0u);
  EXPECT_EQ(manager->flags, 0u);
  EXPECT_EQ(manager->requestedVariant, 1u);
  EXPECT_EQ(manager->brightness, 0.25f);
}

}  // namespace
