#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/asset/particle_task.h"
#include "engine/core/application.h"
#include "engine/core/class_generator.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/filer.h"
#include "engine/platform/sound_bank.h"
#include "engine/render/device_renderer.h"
#include "game/framework/game_env.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "host/app/window.h"

namespace {

void RunReloadFrames(VXWin_CApplication* app, uint32_t frames) {
  host::QuitAfterIdlePasses(frames);
  EXPECT_EQ(app->MainLoop(), 0);
}

// The program booted to its title on the sample data; the reload machine is stepped once
// per frame, as a scene's first hook does.
class ReloadTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    SampleTreeTest::SetUp();
    ASSERT_EQ(GAME_Startup(0), 1);
    app = GAME_GetPlatformManager()->application;
    RunReloadFrames(app, 120);
  }
  void TearDown() override {
    GAME_Shutdown();
    SampleTreeTest::TearDown();
  }

  // Steps the machine until it is idle; answers the states it passed through.
  std::vector<uint32_t> Reload() {
    std::vector<uint32_t> states;
    for (int frame = 0; frame < 3000; ++frame) {
      if (states.empty() || states.back() != env->ReloadState) states.push_back(env->ReloadState);
      if (!env->UpdateReload()) break;
      RunReloadFrames(app, 1);
    }
    states.push_back(env->ReloadState);
    return states;
  }
  uint32_t VoiceBankSounds() const {
    uint32_t bank = 0;
    if (!GetSoundRoutingEntry(GetSoundRouting(), &bank, 1)) return 0;
    return VX_SoundBankTable::Get().Get(bank)->GetCount();
  }

  GAME_CGameEnv* env = GAME_GetGameEnv();
  CSaveDataBlock& live = CSaveDataManager::GetInstance()->Live();
  CResidentPack* johchu = GetResidentGroup_Johchu();
  VXWin_CApplication* app = nullptr;
};

TEST_F(ReloadTest, TheVersionPacksFollowTheSettingsTheLanguageAndTheSystemVoice) {
  ASSERT_EQ(env->ReloadState, GAME_CGameEnv::kReloadIdle);
  // The start-up's packs serve the save's choices (the default voice pack, the save's
  // language, the newest settings): the title's opening check found nothing to load.
  EXPECT_EQ(GetSoundRouting()->loadedSystemVoice, 5u);
  EXPECT_EQ(johchu->language, static_cast<int32_t>(live.GetU32(kSaveLanguage)));
  EXPECT_EQ(johchu->ready, 1);
  EXPECT_EQ(env->AppliedIndex, env->GetCurrentIndex());
  EXPECT_EQ(env->AppliedIndex, 1);
  // Nothing changed: the check alone, no load (a load would have reset the group).
  env->SetOverride(env->GetCurrentIndex());
  EXPECT_EQ(Reload(), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(johchu->ready, 1);
  EXPECT_EQ(VoiceBankSounds(), 2u);  // the title call and the voice-volume sample
  EXPECT_EQ(GetParticleIndexByName("spark"), 0u);  // the reloaded templates keep their names
  EXPECT_NE(GAME_GetFileSlotTable()->GetBuffer(kParticleTemplateSlot), nullptr);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(kParticleImageSlot), nullptr);
  env->SetOverride(env->AppliedIndex);
  EXPECT_FALSE(env->UpdateReload());

  // Another settings choice loads the packs again, and so does the way back.
  env->SetOverride(0);
  EXPECT_EQ(Reload().size(), 3u);
  EXPECT_EQ(env->AppliedIndex, 0);
  EXPECT_EQ(env->PreviousIndex, 1);
  env->SetOverride(1);
  EXPECT_EQ(Reload().size(), 3u);
  EXPECT_EQ(env->AppliedIndex, 1);
  EXPECT_EQ(env->PreviousIndex, 0);

  // The save's language (the sample's is English): the group and the tables are read again
  // for each change.
  for (uint32_t language : {0u, 1u, 0u}) {
    live.SetU32(kSaveLanguage, language);
    env->SetOverride(1);
    EXPECT_EQ(Reload().size(), 3u);
    EXPECT_EQ(johchu->language, int32_t(language));
    EXPECT_EQ(GetLocalizeText()->GetLanguage(), int32_t(language));
  }
  const uint16_t* menu = GetLocalizeText()->Find("MAIN MENU");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(menu)), u"メインメニュー");
  int32_t found = 0;
  EXPECT_NE(johchu->FindTexture(CResidentPack::kLanguage, "language_mark.hip", &found), kNoTextureHandle);
  EXPECT_EQ(found, 1);

  live.SetU32(kSaveLanguage, 2);
  env->SetOverride(1);
  EXPECT_EQ(Reload().size(), 3u);
  EXPECT_EQ(johchu->language, 2);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(GetLocalizeText()->Find("MAIN MENU"))), u"MAIN MENU");

  live.SetU32(kSaveSystemVoice, 7);
  env->SetOverride(1);
  Reload();
  EXPECT_EQ(GetSoundRouting()->loadedSystemVoice, 7u);
  EXPECT_EQ(VoiceBankSounds(), 2u);  // the title call and the voice-volume sample

  // A voice the catalogue does not offer falls back to 5, which is then loaded.
  live.SetU32(kSaveSystemVoice, 30);
  env->SetOverride(1);
  Reload();
  EXPECT_EQ(live.GetU32(kSaveSystemVoice), 5u);
  EXPECT_EQ(GetSoundRouting()->loadedSystemVoice, 5u);

  // A delivered title-storage file forces a reload of the same choice.
  GAME_GetTextTable()->Reset();
  env->SetOverride(1);
  EXPECT_EQ(Reload().size(), 3u);
  EXPECT_EQ(env->ForceReload, 0u);
  EXPECT_EQ(env->PreviousIndex, 1);
}

TEST_F(ReloadTest, TheClassGeneratorsRendererHandsOutPostEffectTargets) {
  uint32_t target = 0xFFFFFFFFu;
  GAME_CallClassGeneratorSlot5(&target, 3);
  EXPECT_EQ(target, *VXSTEAM_CRenderer::Get()->GetPostEffectTarget(3));
  target = 0xFFFFFFFFu;
  GAME_CallClassGeneratorSlot5(&target, 999);
  EXPECT_EQ(target, 0xFFFFFFFFu);
  EXPECT_EQ(*GAME_GetClassGeneratorHolder(), GAME_GetClassGenerator());
  EXPECT_NE(GAME_GetClassGenerator(), nullptr);
}

TEST_F(ReloadTest, AFileErrorPausesTheReaderAndLoadsOnceMore) {
  env->SetForceReload();
  env->SetOverride(1);
  ASSERT_TRUE(env->UpdateReload());
  ASSERT_EQ(env->ReloadState, GAME_CGameEnv::kReloadLoading);
  VX_FileRequestQueue::Get()->ErrorCode = VX_FileRequest::kReadError;
  EXPECT_EQ(Reload(), (std::vector<uint32_t>{1, 3, 4, 2}));
  EXPECT_EQ(env->AppliedIndex, 1);
  EXPECT_EQ(env->ForceReload, 0u);
  EXPECT_EQ(VX_FileRequestQueue::Get()->ErrorCode, 0u);
  EXPECT_EQ(GAME_GetPlatformManager()->GetFileReader()->IsPaused(), 0);
}

TEST_F(ReloadTest, ASecondFailureEndsTheReloadAndLeavesTheErrorToReport) {
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  // A choice other than the one in force (the title's opening applied the save's).
  const int32_t before = env->AppliedIndex;
  env->SetForceReload();
  env->SetOverride(before == 1 ? 0 : 1);
  env->UpdateReload();
  queue->ErrorCode = VX_FileRequest::kReadError;
  for (int frame = 0; frame < 3000 && env->ReloadState != GAME_CGameEnv::kReloadAgain; ++frame) {
    env->UpdateReload();
    RunReloadFrames(app, 1);
  }
  ASSERT_EQ(env->ReloadState, GAME_CGameEnv::kReloadAgain);
  for (int frame = 0; frame < 3000; ++frame) {
    bool done = true;
    for (uint32_t request : env->ReloadRequests) done = done && VX_FileRequest::IsDone(queue, request);
    if (done && johchu->IsReady()) break;
    RunReloadFrames(app, 1);
  }
  // The image pack fails the second time too.
  VX_FileRequest::SetState(queue, env->ReloadRequests[1], VX_FileRequest::kFailed);
  queue->ErrorCode = VX_FileRequest::kOpenError;
  EXPECT_FALSE(env->UpdateReload());
  EXPECT_EQ(env->AppliedIndex, before);  // the packs are not those of the choice
  EXPECT_EQ(env->ForceReload, 1u);      // so the next check tries again
  EXPECT_EQ(queue->ErrorCode, VX_FileRequest::kOpenError);
  EXPECT_EQ(GetParticleIndexByName("spark"), 0u);
}

}  // namespace
