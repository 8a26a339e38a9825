// The announcer calls of the HUD: the round call by round number and the name calls of
// the round's winner and loser, heard on the system voice channel (category 2, kind 6).
#include <cstring>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/task_list.h"
#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_device.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_stream.h"
#include "game/framework/sound_routing.h"
#include "game/framework/sound_startup.h"
#include "game/hud/test/cockpit_fixture.h"
#include "tools/kit/sound_pack.h"

namespace {

constexpr uint32_t kSystemVoiceEntry = 15;

// Store makes room in the slot, so it has to succeed before the bytes are copied in. A failed
// ASSERT leaves only this helper, and SetUp goes on.
void PutSlot(uint32_t slot, const kit::Bytes& bytes) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(slot, uint32_t(bytes.size())), 1);
  std::memcpy(slots->GetBuffer(slot), bytes.data(), bytes.size());
}

class CockpitCalls : public CockpitTest {
 protected:
  // The manual backend is chosen before the stream starts, and the packs lie in their slots before
  // GAME_InitSound runs.
  void SetUp() override {
    CockpitTest::SetUp();
    host::SelectAudioBackend(host::AudioBackend::Manual);
    VX_SoundStream::Get().StartManual();
    std::vector<kit::ToneEntry> calls;
    // The calls the tests expect by name: three round calls, then three name calls.
    for (const char* name : {"ns000.wav", "ns003.wav", "ns010.wav", "ns076.wav", "ns085.wav", "ns111.wav"})
      calls.push_back({name, 400, 300});
    PutSlot(3, kit::WriteSoundPack({{"se_ok", 400, 500}}, kit::SoundCodec::Wave, 1, 16000));
    PutSlot(8, kit::WriteSoundPack(calls, kit::SoundCodec::Wave, 1, 22050));
    PutSlot(4, kit::WriteSoundPack({{"rannyu", 400, 200}}, kit::SoundCodec::Wave, 2, 44100));
    PutSlot(5, kit::WriteSoundPack({{"select", 400, 250}}, kit::SoundCodec::Wave, 2, 44100));
    ASSERT_EQ(GAME_InitSound(&tasks, nullptr, nullptr), 1);
    // Root only waits, so the calls come from the opcodes Heard runs on it.
    Load({{{"Root", {Ui("Wait", {1000})}}}, {}});
    root = Create("Root");
  }
  void TearDown() override {
    VX_SoundStream::Get().StopThread();
    VX_SoundPlayerTable::Get().Destroy();
    VX_SoundBankTable::Get().Clear();
    *GetSoundRouting() = GAME_CSoundRouting();
    GAME_GetFileSlotTable()->FreeAll();
    VXDX_CSoundDevice::Get().Release();
    CockpitTest::TearDown();
  }

  // The call the command started (empty when none), and the channel quiet again.
  std::string Heard(uint32_t opcode) {
    // The command runs directly on root, and the channel is read with no frame in between, while a
    // new call is still in kStartRequested.
    Run(root, opcode);
    uint32_t list = 0;
    EXPECT_EQ(GetSoundRoutingEntry(GetSoundRouting(), &list, kSystemVoiceEntry), 1);
    VX_CSoundPlayerList* channel = VX_SoundPlayerTable::Get().GetList(list);
    std::string heard;
    // With several requests the last one in the list is returned; with none the string stays
    // empty.
    for (uint32_t i = 0; i < channel->GetCount(); ++i)
      if (channel->GetSound(i)->GetState() == VX_CSoundPlayer::kStartRequested) heard = channel->GetSound(i)->GetName()->text;
    // Without this stop an earlier call could still be in the list and be taken for the next one.
    StopSoundCue(kSoundOwnerSystem, 6);
    return heard;
  }

  VX_TaskList tasks;
  GAME_CETCObjParam* root = nullptr;
};

TEST_F(CockpitCalls, TheRoundCallIsTheRoundsNumberUpTo10) {
  // Round 12 is held to 10. 0x80000000 must give ns010 too, which a signed comparison would miss
  // by taking it as negative.
  struct Case {
    uint32_t round;
    const char* call;
  } const cases[] = {{0, "ns000.wav"}, {3, "ns003.wav"}, {10, "ns010.wav"}, {12, "ns010.wav"}, {0x80000000u, "ns010.wav"}};
  for (const Case& c : cases) {
    Sequence().roundNumber = c.round;
    EXPECT_EQ(Heard(281), c.call) << c.round;
  }
}

TEST_F(CockpitCalls, NameCallsTakeTheWinnersAndTheLosersFighter) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeVersus;
  work.BattleSlot[0].Fighter = 2;
  work.BattleSlot[1].Fighter = 11;
  // Fighter 2 is called with ns076 and fighter 11 with ns085, or with ns111 when its side's
  // BossFlag is set. In the last case side 1 wins with the flag set, so 282 gives ns111 and 283
  // gives side 0's ns076.
  struct Case {
    int32_t winner;
    uint32_t activeSide1;
    const char* winnerCall;
    const char* loserCall;
  } const cases[] = {
      {0, 0, "ns076.wav", "ns085.wav"},
      {1, 0, "ns085.wav", "ns076.wav"},
      {-1, 0, "ns085.wav", "ns076.wav"},  // no winner: the winner's call takes side 1, the loser's side 0
      {1, 1, "ns111.wav", "ns076.wav"},   // an active side 11 has its other call
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "winner " << c.winner);
    Sequence().roundWinner = c.winner;
    work.BattleSlot[1].BossFlag = c.activeSide1;
    EXPECT_EQ(Heard(282), c.winnerCall);
    EXPECT_EQ(Heard(283), c.loserCall);
  }
  work.BattleSlot[0].Fighter = 19;  // no call for ids of 19 and above
  // With side 1 as the winner, the loser's call looks at side 0, which now holds 19.
  Sequence().roundWinner = 1;
  EXPECT_EQ(Heard(283), "");
  work.BattleSlot[1].BossFlag = 0;
  work.GameMode = 0;
}

}  // namespace
