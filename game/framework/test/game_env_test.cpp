#include <string>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_unpack.h"
#include "game/framework/game_env.h"
#include "game/framework/key_value_text.h"
#include "game/framework/test/game_state_fixture.h"
#include "tools/kit/env_catalogue.h"

class GameEnvTest : public GameStateTest {
 protected:
  void Parse(const std::string& text) {
    env->ParseCatalogueText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  int Accept(const kit::Bytes& block) {
    std::copy(block.begin(), block.end(), pac->GetBuffer());
    return pac->Accept(static_cast<uint32_t>(block.size()));
  }
  GAME_CGameEnv* env = GAME_GetGameEnv();
  GAME_CEnvPac* pac = GAME_GetTextTable();
};

TEST_F(GameEnvTest, CatalogueFillsItsRecordsAndTheNewestIsCurrent) {
  Parse("// header comment\nVERSION 3\nJustGuardFrame 5\r\n\r\nVERSION 1\nMaxKnownCharID ZZ\nGuardCrushDamageRate 80\n"
        "PersonalSENum TW 4\nPersonalSENum KD 9\n//JustGuardFrame 9");
  EXPECT_EQ(env->NewestVersion, 3);
  EXPECT_EQ(GAME_GetCurrentSystemSettings(), &env->Settings[3]);
  EXPECT_EQ(GAME_CGameEnv::GetJustGuardFrame(&env->Settings[3]), 5);
  EXPECT_EQ(env->Settings[1].MaxKnownCharID, 0);  // a code not in the roster
  EXPECT_EQ(env->Settings[1].GuardCrushDamageRate, 80);
  EXPECT_EQ(GAME_CGameEnv::GetPersonalSENum(&env->Settings[1], 17), 4);
  EXPECT_EQ(GAME_CGameEnv::GetPersonalSENum(&env->Settings[1], 4), 0);
  EXPECT_EQ(env->Settings[3].GuardCrushDamageRate, 90);
}

TEST_F(GameEnvTest, SampleCatalogueReadsWhatTheKitWrote) {
  kit::Bytes file = kit::WriteCatalogueEnv(kit::SampleCatalogueText());
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(GAME_CGameEnv::kCatalogueSlot, static_cast<uint32_t>(file.size())), 1);
  std::copy(file.begin(), file.end(), slots->GetBuffer(GAME_CGameEnv::kCatalogueSlot));
  ASSERT_EQ(GAME_UnpackFileSlot(GAME_CGameEnv::kCatalogueSlot), 1);
  env->ParseCatalogue();
  EXPECT_EQ(slots->GetBuffer(GAME_CGameEnv::kCatalogueSlot), nullptr);
  EXPECT_EQ(env->SystemVoiceMax, 24);
  EXPECT_EQ(env->NewestVersion, 1);
  const GAME_CSystemSettings& r0 = env->Settings[0];
  EXPECT_EQ(r0.MaxKnownCharID, 17);
  EXPECT_EQ(r0.Tutorial_Coach[1], 12);
  EXPECT_EQ(r0.Tutorial_Class[0].count, 1u);
  EXPECT_EQ(r0.Tutorial_Class[0].entries[0][2], 1);
  EXPECT_EQ(env->Settings[1].CommonVoiceNum[0][0], 2);
  EXPECT_EQ(GAME_CGameEnv::GetSpecialVoiceNum(&env->Settings[1], 16, 0), 1);
  EXPECT_EQ(env->Settings[1].PrimalPalette[0][2], 3);
  EXPECT_EQ(env->Settings[GAME_CGameEnv::kRecords].MaxKnownCharID, 17);  // record 0 as read
}

TEST_F(GameEnvTest, OverlongLinesTokensAndIndicesAreSkipped) {
  std::string longToken(64, '7');
  std::string longLine = "JustGuardFrame 6 " + std::string(120, ' ');
  Parse("VERSION 2\nJustGuardFrame " + longToken + "\n" + longLine +
        "\nTutorial_Coach DV 30\nTutorial_Class 7\nTutorial_Class_SubClass DV KD 5\nChallenge_UpdateInfo DV 20 1\n"
        "SpecialVoiceNum DV GH 3\nVERSION 12\nJustGuardFrame 9\n");
  EXPECT_EQ(env->NewestVersion, 2);
  EXPECT_EQ(env->Settings[2].JustGuardFrame, 3);
  for (int i = 0; i < GAME_CGameEnv::kRecords; ++i) EXPECT_NE(env->Settings[i].JustGuardFrame, 9);
}

TEST_F(GameEnvTest, KeyValueLinesSplitIntoAtMostNineTokens) {
  std::string text = "a b c d e f g h i j\n\n  \t \r\nkey\t7";
  int lines = 0;
  GAME_ForEachKeyValueLine(reinterpret_cast<const uint8_t*>(text.data()), text.size(), [&](const GAME_CKeyValueLine& l) {
    if (lines++ == 0) {
      EXPECT_EQ(l.count, 9);
    } else {
      EXPECT_TRUE(l.Is(0, "key"));
      EXPECT_EQ(l.Number(1), 7);
    }
  });
  EXPECT_EQ(lines, 2);
}

TEST_F(GameEnvTest, TitleStorageAcceptsOnlyIntactBlocks) {
  const std::string text = "NetPSRNear_Base 140\nNetPhaseUpCount_Max 12\nSystemVoicePublicity 3\n";
  EXPECT_EQ(Accept(kit::WriteTitleStorageKvrm(text)), 1);
  EXPECT_EQ(pac->ChecksumOk, 1u);
  EXPECT_EQ(pac->GetNetPSRNearBase(), 140);
  EXPECT_EQ(pac->GetValue3(), 12);
  EXPECT_EQ(env->ForceReload, 1u);

  pac->Reset();
  kit::Bytes bad = kit::WriteTitleStorageKvrm(text);
  bad[4] ^= 1;  // checksum off by one bit
  EXPECT_EQ(Accept(bad), 0);
  EXPECT_EQ(pac->GetNetPSRNearBase(), 100);

  kit::Bytes pack = kit::WriteTitleStoragePac(text);
  EXPECT_EQ(Accept(pack), 1);
  EXPECT_EQ(pac->GetSystemVoicePublicity(), 3);
  pac->Reset();
  EXPECT_EQ(pac->Accept(static_cast<uint32_t>(pack.size() - 1)), 0);
  EXPECT_EQ(pac->Accept(GAME_CEnvPac::kCapacity + 1), 0);
  uint32_t size = 1;
  EXPECT_EQ(pac->Find("tmsenv.info", &size), nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_F(GameEnvTest, SettingsIndexFromPeersAndReplaysIsChecked) {
  Parse("VERSION 4\n");
  env->ReplaySettingsIndex = 77;
  work.GameMode = kModeReplay;
  env->SelectForScene();
  EXPECT_EQ(env->RequestedIndex, 4);
  env->ReplaySettingsIndex = 2;
  env->SelectForScene();
  EXPECT_EQ(env->RequestedIndex, 2);
  EXPECT_EQ(env->ReloadState, 0u);
  work.GameMode = kModeArcade;
  save->Live().SetU32(kSaveSettingsChoice, 2);
  env->SelectForScene();
  EXPECT_EQ(env->RequestedIndex, 1);
}
