// The UI objects' services: fighter theme colours and name calls, the configured menu
// keys, and the particle and text effects an object can carry.
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/framework/text_effect.h"
#include "game/ui/test/etc_fixture.h"

namespace {

using EtcServices = EtcTest;

TEST_F(EtcServices, FighterTablesGiveThemeColoursAndNameCalls) {
  EXPECT_EQ(GAME_CETCManager::GetFighterThemeColour(0), 0xFFFF0000u);
  EXPECT_EQ(GAME_CETCManager::GetFighterThemeColour(16), 0xFF19505Eu);
  // The side lookup goes through the game work: with fighter 13 in slot 1, side 1 must answer that
  // fighter's colour.
  GAME_GetGameWork().BattleSlot[1].Fighter = 13;
  EXPECT_EQ(GAME_CETCManager::GetSideThemeColour(1), 0xFF28C613u);
  // The variant picks the file as well as the fighter: fighter 11 calls ns085.wav as variant 0 and
  // ns111.wav as variant 1 on the HUD. Fighter 19 must answer an empty string and not null, since
  // EXPECT_STREQ tells the two apart.
  struct Case {
    uint32_t fighter, variant;
    const char* hud;
    const char* select;
  } cases[] = {{0, 1, "ns074.wav", "ns047.wav"}, {11, 0, "ns085.wav", "ns058.wav"}, {11, 1, "ns111.wav", "ns105.wav"},
               {12, 1, "ns086.wav", "ns089.wav"}, {18, 0, "ns110.wav", "ns104.wav"}, {19, 0, "", ""}};
  for (const Case& c : cases) {
    EXPECT_STREQ(GAME_CETCManager::GetFighterVoiceHud(c.fighter, c.variant), c.hud) << c.fighter;
    EXPECT_STREQ(GAME_CETCManager::GetFighterVoiceSelect(c.fighter, c.variant), c.select) << c.fighter;
  }
}

// With device buttons reading as up and no default bindings, the presses come from the pressedMask
// the test writes.
class SilentKeys : public GAME_KeyControler {
 public:
  int TestDeviceButton(uint32_t) override { return 0; }
  void BindDefaults() override {}
};

TEST_F(EtcServices, TheConfirmKeyFallsBackOnlyToButtonsNoEntryHolds) {
  SilentKeys keys;
  VX_SystemManager* system = VX_GetSystemManager();
  GAME_KeyControler* before = system->menuKey[0];
  system->menuKey[0] = &keys;
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  // Writes the ids of entries 0 to 4 into the save block's key bytes, so the next key call has to
  // read the new configuration from there.
  auto configure = [&](const int8_t (&ids)[5]) {
    for (uint32_t i = 0; i < 5; ++i) save->SetU8(kSaveKeyBytes + i, uint8_t(ids[i]));
  };
  // A key id is not its bit number: in these cases id 11 goes with bit 12, id 12 with bit 14
  // (0x4000), id 13 with bit 13 (0x2000) and id 14 with bit 15. So id 13 in entry 2 takes 0x2000
  // away from confirm, while id 12 in entry 0 makes 0x4000 confirm's own button.
  struct Case {
    const char* what;
    int8_t ids[5];  // key ids of entries 0 to 4
    uint32_t pressed;
    int confirm;
  } cases[] = {
      {"entry 0's own button", {14, 11, 16, 18, 19}, 1u << 15, 1},
      {"0x2000 when no entry holds it", {14, 11, 16, 18, 19}, 0x2000, 1},
      {"not 0x2000 when an entry holds it", {14, 11, 13, 18, 19}, 0x2000, 0},
      {"0x4000 when no entry holds it", {14, 11, 16, 18, 19}, 0x4000, 1},
      {"not 0x4000 held by entry 2", {14, 11, 12, 18, 19}, 0x4000, 0},
      {"0x4000 when entry 0 holds it", {12, 11, 16, 18, 19}, 0x4000, 1},
      {"nothing pressed", {14, 11, 16, 18, 19}, 0, 0},
  };
  for (const Case& c : cases) {
    configure(c.ids);
    keys.pressedMask = c.pressed;
    EXPECT_EQ(GAME_CETCManager::IsMenuKeyTrigger0(0), c.confirm) << c.what;
  }
  configure({14, 11, 16, 18, 19});
  // Bit 12 belongs to id 11, which entry 1 holds, so trigger 1 answers and trigger 2 (id 16) does
  // not.
  keys.pressedMask = 1u << 12;
  EXPECT_EQ(GAME_CETCManager::IsMenuKeyTrigger1(0), 1);
  EXPECT_EQ(GAME_CETCManager::IsMenuKeyTrigger2(0), 0);
  keys.pressedMask = 0x2000000;
  EXPECT_EQ(GAME_CETCManager::IsMenuKeyTriggerBit25(0), 1);
  EXPECT_EQ(GAME_CETCManager::IsMenuKeyTriggerBit24(0), 0);
  EXPECT_EQ(GAME_CETCManager::IsMenuKeyTrigger4(1), 0) << "side 1's pad has no controller";

  // The press of bit 25 is still in the mask, so the 0 below comes from the mode and the window
  // name alone.
  GAME_GetGameWork().GameMode = kModeChallenge;
  PushUIExclusiveName(VX_String32::Of("MsgWindow"));
  EXPECT_EQ(GAME_CETCManager::IsMenuKeyTriggerBit25(0), 0) << "a window over the challenge select holds the keys";
  PopUIExclusiveName(VX_String32::Of("MsgWindow"));
  // The keys object lives on this test's stack, so the system manager must get its old controller
  // back before the test returns.
  system->menuKey[0] = before;
  save->Fill(kSaveKeyBytes, 0, kKeyConfigSize);
}

TEST_F(EtcServices, AnObjectCarriesOneParticleEffectAndAtMost32TextEffects) {
  Load({{{"A", {Ui("StartEffect", {0}), Ui("Wait", {9})}}}, {"ef_none"}});
  GAME_CETCObjParam* o = Create("A");
  manager->Update(0);
  EXPECT_EQ(o->flags & GAME_CETCObjParam::kParticle, 0u) << "an unknown effect attaches nothing";
  // An answer of 1 does not mean an effect was attached; 0 is the answer when the object already
  // carries one.
  EXPECT_EQ(o->StartEffect("ef_none"), 1);
  // The flag and handle 7 are set by hand to stand for a running effect, as "ef_none" cannot
  // attach one. The refused start must leave the handle as it was.
  o->flags |= GAME_CETCObjParam::kParticle;
  o->effectHandle = 7;
  EXPECT_EQ(o->StartEffect("ef_none"), 0);
  EXPECT_EQ(o->effectHandle, 7);
  o->StopEffect();
  EXPECT_EQ(o->flags & GAME_CETCObjParam::kParticle, 0u);

  // The text effects are shared by all objects, so the count below needs every one of them free at
  // the start.
  GAME_CTextEffect::StopAll();
  std::vector<GAME_CETCObjParam*> holders;
  for (uint32_t i = 0; i < GAME_CTextEffect::kEffects; ++i) {
    holders.push_back(Create("A"));
    ASSERT_EQ(holders.back()->StartTextEffect(), 1);
  }
  EXPECT_EQ(o->StartTextEffect(), 0);
  EXPECT_EQ(o->flags & GAME_CETCObjParam::kTextEffect, 0u);
  // Releasing a holder gives its text effect back at once: the next start succeeds with no frame
  // run in between.
  manager->ReleaseObject(holders[3]);
  EXPECT_EQ(o->StartTextEffect(), 1);
  manager->ReleaseAllObjects();
  GAME_CTextEffect::StopAll();
}

}  // namespace
