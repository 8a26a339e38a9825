/*
 * Checks how a play request picks a player from a list, when it is refused, and how levels reach
 * players, lists and the whole table. Play finds a player, gives it the sound and leaves it in the
 * start-requested state; the next controller update begins playback. The mixer is never advanced
 * here, so sounds do not run out and a player stays busy until it is stopped or taken over. The
 * last test checks a sound bank alone, without the rig.
 */
#include "engine/platform/sound_request.h"

#include <gtest/gtest.h>

#include "engine/platform/sound_controller.h"
#include "engine/platform/test/sound_rig.h"

namespace {

VX_String32 Name(const char* text) {
  VX_String32 n;
  n.Assign(text);
  return n;
}

// One bank of short sounds "a", "b", "c" and one list of `players` players.
struct RequestRig : SoundRig {
  explicit RequestRig(uint32_t players) {
    VX_SoundBankTable::Get().Create(4);
    VX_CSoundListFactory banks;
    VX_SoundBankTable::Get().Add(&banks, &bank);
    VX_CSoundList* b = VX_SoundBankTable::Get().Get(bank);
    b->Reserve(3);
    VX_CSoundFactory sounds;
    for (const char* name : {"a", "b", "c"}) {
      uint32_t index = 0;
      b->AddSound(&sounds, name, &index);
      // The rig owns each file in its own heap object, so the pointer stored in the bank stays
      // valid while later files are added.
      const kit::Bytes& file = Wave(Ramp(20000), 1, 16000);
      b->GetSound(index)->data = file.data();
      b->GetSound(index)->size = uint32_t(file.size());
    }
    VX_SoundPlayerTable& table = VX_SoundPlayerTable::Get();
    table.Create(64);
    VXDX_CSoundMainPlayerFactory mains;
    table.SetMainPlayer(&mains);
    VX_CSoundPlayerListFactory lists;
    table.Add(&lists, &list);
    VX_CSoundPlayerList* l = table.GetList(list);
    l->Reserve(players);
    VXDX_CSoundPlayerFactory playerFactory;
    VX_CSoundFormat_WAVFactory wav;
    const auto config = Channel(1, 16000, 8192);
    for (uint32_t i = 0; i < players; ++i) {
      uint32_t at = 0;
      l->Add(&playerFactory, &at);
      l->GetSound(at)->SetDecoder(&wav);
      // The decoder is set before Create. EXPECT is used because a fatal ASSERT cannot be used in
      // a constructor.
      EXPECT_EQ(l->GetSound(at)->Create(&config), 1);
    }
  }
  VX_CSoundPlayer* P(uint32_t i) { return VX_SoundPlayerTable::Get().GetList(list)->GetSound(i); }
  int Play(const char* name, uint32_t flags = 0, int steal = 1) {
    return VX_Sound::Play(bank, Name(name), &list, &lastPlayer, steal, flags);
  }
  void Frame() { controller.Update(); }

  // 99 is no valid index in these lists, so a test can tell that Play wrote the index of the
  // player it took.
  uint32_t bank = 0, list = 0, lastPlayer = 99;
  VX_CSoundController controller;
};

TEST(SoundRequest, TakesIdlePlayersThenTheOldestUnprotectedOne) {
  RequestRig rig(3);
  // Starting one sound per frame gives the players different ages: after the third Frame they have
  // played 2, 1 and 0 frames.
  ASSERT_EQ(rig.Play("a"), 1);
  EXPECT_EQ(rig.lastPlayer, 0u);
  rig.Frame();
  ASSERT_EQ(rig.Play("b"), 1);
  rig.Frame();
  ASSERT_EQ(rig.Play("c", kSoundPlayProtected), 1);
  EXPECT_EQ(rig.lastPlayer, 2u);
  rig.Frame();
  // Player 0 has played longest; player 2 is protected.
  EXPECT_EQ(rig.P(0)->GetPlayedFrames(), 2u);
  ASSERT_EQ(rig.Play("b"), 1);
  EXPECT_EQ(rig.lastPlayer, 0u);
  EXPECT_EQ(rig.P(0)->GetState(), VX_CSoundPlayer::kStartRequested);
  EXPECT_STREQ(rig.P(0)->GetName()->text, "b");
  // Not allowed to steal: refused while every player is busy.
  EXPECT_EQ(rig.Play("a", 0, 0), 0);
}

TEST(SoundRequest, EqualAgesGoToTheLaterPlayer) {
  RequestRig rig(2);
  rig.Play("a");
  rig.Play("b");
  // The first update starts both players and the second counts one frame for each, which makes the
  // tie.
  rig.Frame();
  rig.Frame();
  ASSERT_EQ(rig.P(0)->GetPlayedFrames(), rig.P(1)->GetPlayedFrames());
  ASSERT_EQ(rig.Play("c"), 1);
  EXPECT_EQ(rig.lastPlayer, 1u);
}

TEST(SoundRequest, AListOfProtectedPlayersRefusesEvenWhenStealing) {
  RequestRig rig(2);
  // No Frame runs in this test: protection already holds while a start is only requested.
  rig.Play("a", kSoundPlayProtected);
  rig.Play("b", kSoundPlayProtected);
  EXPECT_EQ(rig.Play("c"), 0);
}

TEST(SoundRequest, DuplicateRules) {
  {
    SCOPED_TRACE("single instance, from the request or the sounding player");
    // Four players leave idle ones in each block, so a refusal comes from the duplicate rule and
    // not from a full list.
    RequestRig rig(4);
    rig.Play("a");
    rig.Frame();
    // The sounding "a" carries no flag; the request's own flag refuses it.
    EXPECT_EQ(rig.Play("a", kSoundPlaySingle), 0);
    EXPECT_EQ(rig.Play("b", kSoundPlaySingle), 1);
    rig.Frame();
    // The reverse case: this request has no flag, but the sounding "b" was started as single.
    EXPECT_EQ(rig.Play("b"), 0);
  }
  {
    SCOPED_TRACE("once per frame");
    RequestRig rig(4);
    EXPECT_EQ(rig.Play("a", kSoundPlayOncePerFrame), 1);
    EXPECT_EQ(rig.Play("a", kSoundPlayOncePerFrame), 0);
    // The limit counts starts in the current frame, so "a" may start again while its earlier
    // instance still sounds.
    rig.Frame();
    EXPECT_EQ(rig.Play("a", kSoundPlayOncePerFrame), 1);
  }
  {
    SCOPED_TRACE("twice per frame");
    RequestRig rig(4);
    EXPECT_EQ(rig.Play("a", kSoundPlayTwicePerFrame), 1);
    EXPECT_EQ(rig.Play("a", kSoundPlayTwicePerFrame), 1);
    EXPECT_EQ(rig.Play("a", kSoundPlayTwicePerFrame), 0);
    EXPECT_EQ(VX_SoundPlayerTable::Get().GetList(rig.list)->IsBlocked("a", 0), 1) << "the sounding flags count";
  }
}

TEST(SoundRequest, AMissingSoundStopsTheTakenPlayerAndFails) {
  RequestRig rig(1);
  rig.Play("a");
  rig.Frame();
  ASSERT_EQ(rig.P(0)->GetState(), VX_CSoundPlayer::kPlaying);
  // The player is taken before the sound is looked up. The failed request therefore still ends "a"
  // and leaves its own flags on the player.
  EXPECT_EQ(rig.Play("nope", kSoundPlayLoop), 0);
  EXPECT_EQ(rig.P(0)->GetState(), VX_CSoundPlayer::kIdle);
  EXPECT_EQ(rig.P(0)->GetPlayFlags(), kSoundPlayLoop);
  uint32_t missingList = 7;
  EXPECT_EQ(VX_Sound::Play(rig.bank, Name("a"), &missingList, nullptr, 1, 0), 0);
  // The bank holds indices 0 to 2, so 3 fails and 2 plays "c".
  EXPECT_EQ(VX_Sound::PlayByIndex(rig.bank, 3, &rig.list, nullptr, 1, 0), 0);
  EXPECT_EQ(VX_Sound::PlayByIndex(rig.bank, 2, &rig.list, nullptr, 1, 0), 1);
  EXPECT_STREQ(rig.P(0)->GetName()->text, "c");
}

TEST(SoundRequest, PlayerAndListLevels) {
  RequestRig rig(2);
  uint32_t beyond = 5, first = 0, missing = 9;
  // Player 5 does not exist in a list of two, yet this call answers 1 and fails only for a missing
  // list. The fade calls below do answer 0 for such a player.
  EXPECT_EQ(VX_Sound::SetPlayerVolume(50, &rig.list, &beyond), 1);
  EXPECT_EQ(VX_Sound::SetPlayerVolume(50, &missing, &first), 0);
  EXPECT_EQ(VX_Sound::SetPlayerFadeVolume(50, &rig.list, &beyond), 0);
  EXPECT_EQ(VX_Sound::FadePlayer(0, 10, &rig.list, &beyond), 0);
  EXPECT_EQ(VX_Sound::SetPlayerFadeVolume(50, &rig.list, &first), 1);
  auto* p0 = static_cast<VXDX_CSoundPlayer*>(rig.P(0));
  auto* p1 = static_cast<VXDX_CSoundPlayer*>(rig.P(1));
  EXPECT_EQ(p0->GetFadeLevel(), 50.0f);
  EXPECT_EQ(VX_Sound::SetListVolumePercent(0, &rig.list), 1);
  // Player 1 is read because its fade is still 100, so it can return to 0; player 0 has been faded
  // to 50.
  EXPECT_EQ(p1->GetLastVolume(), -10000);
  EXPECT_EQ(VX_Sound::SetListVolumePercent(100, &rig.list), 1);
  EXPECT_EQ(VX_Sound::SetMuteAll(1), 1);
  EXPECT_EQ(p1->GetLastVolume(), -10000);
  EXPECT_EQ(VX_Sound::SetMuteAll(0), 1);
  EXPECT_EQ(p1->GetLastVolume(), 0);
  EXPECT_EQ(VX_Sound::PanAll(2000, 1), 1);
  EXPECT_EQ(VX_Sound::FadeAll(0, 1), 1);
  rig.Play("a");
  rig.Frame();
  // The first update starts player 0; the second is sure to find it playing, as a fade needs.
  // Player 1 stays idle and still gets its pan.
  rig.Frame();
  EXPECT_EQ(p1->GetPan(), 2000.0f);
  EXPECT_EQ(p0->GetFadeLevel(), 0.0f);
  EXPECT_EQ(VX_Sound::StopList(&missing), 0);
  EXPECT_EQ(VX_Sound::StopAll(), 1);
  EXPECT_EQ(p0->GetState(), VX_CSoundPlayer::kIdle);
  // Clamped to the floor of -10000.
  EXPECT_EQ(VX_Sound::SetMasterVolume(-20000), 1);
  EXPECT_EQ(VX_SoundPlayerTable::Get().GetMainPlayer()->GetVolume(), -10000);
}

TEST(SoundBank, NamesIndexAndCapacity) {
  VX_CSoundList bank;
  VX_CSoundFactory sounds;
  uint32_t index = 77;
  bank.AddSound(&sounds, "x", &index);
  // A refused add leaves the caller's index untouched.
  EXPECT_EQ(index, 77u) << "no room before Reserve";
  bank.Reserve(2);
  bank.AddSound(&sounds, "first", &index);
  bank.AddSound(&sounds, "a_name_that_is_longer_than_thirty_one", &index);
  EXPECT_EQ(index, 1u);
  bank.AddSound(&sounds, "third", &index);
  EXPECT_EQ(bank.GetCount(), 2u);
  EXPECT_EQ(bank.FindByName("third"), nullptr);
  EXPECT_EQ(bank.FindByName("first"), bank.GetSound(0));
  // Names are cut to 31 characters, and the cut form finds the sound.
  EXPECT_EQ(bank.FindByName("a_name_that_is_longer_than_thir"), bank.GetSound(1));
  EXPECT_EQ(bank.GetSound(2), nullptr);
  bank.Clear();
  EXPECT_EQ(bank.FindByName("first"), nullptr);
}

}  // namespace
