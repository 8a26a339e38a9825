/*
 * Builds small sound packs in memory, runs the real sound start-up over them and checks which bank
 * and channel each owner and kind of cue reaches. The start-up leaves its update task in the
 * fixture's task list, so a requested sound begins only when a test runs that list. Banks,
 * players, routing and file slots are process-wide, so each test builds them anew and tear-down
 * empties them. Scene banks are added on top of the four system banks where a test needs them.
 */
#include "game/framework/sound_routing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/task_list.h"
#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_format_ogg.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_stream.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_startup.h"
#include "engine/platform/voice_sound.h"
#include "tools/kit/sound_pack.h"

namespace {

using kit::SoundCodec;

// Sizes the slot first, then fills its buffer. The assertion returns from this helper only: if the
// store fails, the copy is skipped but the caller goes on.
void PutSlot(uint32_t slot, const kit::Bytes& bytes) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(slot, uint32_t(bytes.size())), 1);
  std::memcpy(slots->GetBuffer(slot), bytes.data(), bytes.size());
}

// The sound start-up on the manual mixer, over system packs placed in their slots.
class SoundRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    host::SelectAudioBackend(host::AudioBackend::Manual);
    VX_SoundStream::Get().StartManual();
    // The packs must be in their slots before the start-up call below. Slot 3 then answers as bank
    // entry 0 (se_ok) and slot 8 as bank entry 1 (sv_title); slots 4 and 5 hold the stereo Ogg
    // music.
    PutSlot(3, kit::WriteSoundPack({{"se_ok", 800, 500}, {"se_ng", 800, 300}}, SoundCodec::Wave, 1, 16000));
    PutSlot(8, kit::WriteSoundPack({{"sv_title", 800, 400}}, SoundCodec::Wave, 1, 22050));
    PutSlot(4, kit::WriteSoundPack({{"rannyu", 4410, 200}}, SoundCodec::OggVorbis, 2, 44100));
    PutSlot(5, kit::WriteSoundPack({{"select", 4410, 250}}, SoundCodec::OggVorbis, 2, 44100));
    ASSERT_EQ(GAME_InitSound(&tasks, nullptr, nullptr), 1);
  }
  // The order matters: the stream stops before the players go, the players go before the banks,
  // the banks before the slots, and the device last.
  void TearDown() override {
    VX_SoundStream::Get().StopThread();
    VX_SoundPlayerTable::Get().Destroy();
    VX_SoundBankTable::Get().Clear();
    *GetSoundRouting() = GAME_CSoundRouting();
    GAME_GetFileSlotTable()->FreeAll();
    VXDX_CSoundDevice::Get().Release();
  }

  // Turns a routing entry into its player list. An entry that is not registered gives null, which
  // the tests dereference unchecked, so pass only entries of channels.
  static VX_CSoundPlayerList* Channel(uint32_t entry) {
    uint32_t list = 0;
    return GetSoundRoutingEntry(GetSoundRouting(), &list, entry) ? VX_SoundPlayerTable::Get().GetList(list) : nullptr;
  }
  // A scene bank at `entry` holding one sound named after the entry.
  static void SceneBank(uint32_t entry) {
    packs.push_back(kit::WriteSoundPack({{"bank" + std::to_string(entry), 400, 600}}, SoundCodec::Wave, 1, 16000));
    VX_PacArchive view(packs.back().data(), packs.back().size());
    ASSERT_EQ(CreateSoundList(entry, &view, 1, 0), 1);
  }

  VX_TaskList tasks;
  static inline std::vector<kit::Bytes> packs;
};

TEST_F(SoundRouting, StartUpBuildsTheChannelsInListOrder) {
  // The voice-chat output comes last, on the output the start-up opened.
  const uint32_t voice = VXSTEAM_CVoiceSound::Get()->CreateVoice();
  EXPECT_NE(voice, 0u);
  VXSTEAM_CVoiceSound::Get()->DestroyVoice(voice);
  ASSERT_EQ(VX_SoundPlayerTable::Get().GetCount(), kSoundChannelCount);
  for (uint32_t i = 0; i < kSoundChannelCount; ++i) {
    const GAME_SoundChannel& c = kSoundChannels[i];
    SCOPED_TRACE(c.entry);
    // Starts at a value no channel has, so a lookup that answers 1 without writing the list still
    // fails.
    uint32_t list = 99;
    ASSERT_EQ(GetSoundRoutingEntry(GetSoundRouting(), &list, c.entry), 1);
    EXPECT_EQ(list, i);
    VX_CSoundPlayerList* players = VX_SoundPlayerTable::Get().GetList(i);
    ASSERT_EQ(players->GetCount(), c.players);
    auto* first = static_cast<VXDX_CSoundPlayer*>(players->GetSound(0));
    EXPECT_EQ(first->GetUserFlags(), c.loops ? kSoundUserLoop : 0u);
    // The cast gives null for another decoder and for no decoder at all, so both count as not Ogg.
    EXPECT_EQ(dynamic_cast<VX_CSoundFormat_OGG*>(first->GetDecoder()) != nullptr, c.ogg);
    EXPECT_EQ(first->GetBuffer()->Format().rate, c.rate);
    EXPECT_EQ(first->GetBuffer()->Format().channels, c.channels);
  }
  EXPECT_EQ(Channel(14)->GetCount(), 26u);
  EXPECT_NE(tasks.First(), nullptr);
  EXPECT_EQ(tasks.First()->priority, 0x40000002u);
  // System banks survive a scene change.
  EXPECT_EQ(VX_SoundBankTable::Get().GetMark(0), 4u);
  // Slot 8 holds the start-up's pack, the default voice's, which the routing names.
  EXPECT_EQ(GetSoundRouting()->loadedSystemVoice, 5u);
  EXPECT_STREQ(GetSystemVoicePackName(int32_t(GetSoundRouting()->loadedSystemVoice)), "se01_os0.pac");
}

TEST_F(SoundRouting, EveryPairRoutesToItsBankAndChannel) {
  for (uint32_t e = 4; e <= 11; ++e) SceneBank(e);
  // Bank and channel are routing entries, and -1 means the pair has none. For example, {0, 3, 5,
  // 16} takes owner 0's kind 3 from bank entry 5 and plays it on channel 16, while owner 1's goes
  // from 6 to 19. The last five pairs have neither.
  struct Route {
    uint32_t owner, kind;
    int bank, channel;
  } const routes[] = {
      {2, 0, -1, 12}, {2, 1, -1, 13}, {0, 2, 7, 14},   {1, 2, 8, 14},   {2, 2, 0, 14},  {0, 3, 5, 16},
      {1, 3, 6, 19},  {0, 4, 5, 17},  {1, 4, 6, 20},   {0, 5, 5, 18},   {1, 5, 6, 21},  {2, 6, 1, 15},
      {2, 7, 9, 14},  {2, 8, -1, 22}, {0, 9, 7, 23},   {1, 9, 8, 24},   {2, 10, 11, 14}, {0, 11, 10, 16},
      {1, 11, 10, 19}, {0, 0, -1, -1}, {1, 6, -1, -1}, {2, 3, -1, -1}, {3, 2, -1, -1}, {0, 12, -1, -1},
  };
  const char* systemNames[] = {"se_ok", "sv_title"};
  for (const Route& r : routes) {
    SCOPED_TRACE(testing::Message() << "owner " << r.owner << " kind " << r.kind);
    uint32_t bank = 99, channel = 99;
    EXPECT_EQ(GetRoutedChannel(GetSoundRouting(), &channel, r.owner, r.kind), r.channel >= 0);
    EXPECT_EQ(GetRoutedBank(GetSoundRouting(), &bank, r.owner, r.kind), r.bank >= 0);
    if (r.bank < 0) {
      // Without a bank there is nothing to look the name up in, so the cue is refused even where a
      // channel exists, as for {2, 0}.
      EXPECT_EQ(PlaySoundCue(r.owner, r.kind, "se_ok", nullptr, nullptr, 0), 0);
      continue;
    }
    // Each bank holds a name of its own, so finding "bank7" proves that entry 7 was searched.
    std::string name = r.bank < 2 ? systemNames[r.bank] : "bank" + std::to_string(r.bank);
    uint32_t list = 99, player = 99;
    ASSERT_EQ(PlaySoundCue(r.owner, r.kind, name.c_str(), &list, &player, 0), 1);
    // The call reports a position in the player table, not a routing entry, so the two are
    // compared as list pointers.
    EXPECT_EQ(VX_SoundPlayerTable::Get().GetList(list), Channel(uint32_t(r.channel)));
    EXPECT_STREQ(Channel(uint32_t(r.channel))->GetSound(player)->GetName()->text, name.c_str());
  }
}

TEST_F(SoundRouting, ChannelsWithoutABankStillStopAndFade) {
  uint32_t select = 0;
  ASSERT_EQ(PlaySoundBank2(&select, 0, nullptr), 1);
  ASSERT_EQ(IsMusicPlaying(), 0) << "starts at the next update";
  tasks.Run();
  EXPECT_EQ(IsMusicPlaying(), 1);
  EXPECT_EQ(PlaySoundCue(2, 0, "select", nullptr, nullptr, 0), 0);
  // Fade and stop need only the channel: owner 2, kind 0 reaches channel 12, where the bank's
  // music plays, though the cue by name has just failed.
  EXPECT_EQ(FadeSoundCue(2, 0, 0, 10), 1);
  EXPECT_EQ(StopSoundCue(2, 0), 1);
  EXPECT_EQ(IsMusicPlaying(), 0);
  EXPECT_EQ(StopSoundCue(0, 0), 0);
  EXPECT_EQ(StopSoundEntry(29), 0);
  EXPECT_EQ(FadeSoundEntry(4, 0, 10), 0) << "a bank entry has no list";
}

TEST_F(SoundRouting, VoiceLinesOfOneSideUseThreeChannels) {
  SceneBank(5);
  // Kinds 3, 4 and 5 of owner 0 share bank entry 5 but go to channels 16, 17 and 18, so the same
  // sound can play three times at once.
  for (uint32_t kind : {3u, 4u, 5u}) EXPECT_EQ(PlaySoundCue(0, kind, "bank5", nullptr, nullptr, 0), 1);
  tasks.Run();
  for (uint32_t entry : {16u, 17u, 18u})
    EXPECT_EQ(Channel(entry)->GetSound(0)->GetState(), VX_CSoundPlayer::kPlaying) << entry;
  // A fourth line of the same kind takes over that channel's only player.
  EXPECT_EQ(PlaySoundCue(0, 3, "bank5", nullptr, nullptr, 0), 1);
  // The task list has not run since the new request, so the player still waits to start.
  EXPECT_EQ(Channel(16)->GetSound(0)->GetState(), VX_CSoundPlayer::kStartRequested);
}

TEST_F(SoundRouting, SceneBanksAreForgottenOnASceneChange) {
  SceneBank(7);
  EXPECT_EQ(PlaySoundCue(0, 2, "bank7", nullptr, nullptr, 0), 1);
  InvalidateSceneBanks();
  // Mark 0 was left at 4 by the start-up, so the four system banks stay and bank7 is freed. The
  // routing forgets its scene entries first, so none names a freed bank.
  VX_SoundBankTable::Get().FreeToMark(0);
  EXPECT_EQ(PlaySoundCue(0, 2, "bank7", nullptr, nullptr, 0), 0);
  EXPECT_EQ(PlaySoundCue(2, 2, "se_ok", nullptr, nullptr, 0), 1) << "system banks stay";
  // A bank for an entry past the table is built but registered nowhere.
  const uint32_t before = VX_SoundBankTable::Get().Count();
  SceneBank(29);
  EXPECT_EQ(VX_SoundBankTable::Get().Count(), before + 1);
  uint32_t handle = 0;
  EXPECT_EQ(GetSoundRoutingEntry(GetSoundRouting(), &handle, 29), 0);
}

TEST_F(SoundRouting, VolumeGroupsReachTheirChannels) {
  auto volume = [](uint32_t entry) {
    return static_cast<VXDX_CSoundPlayer*>(Channel(entry)->GetSound(0))->GetLastVolume();
  };
  // Only the voice group starts at zero, so a channel placed in the wrong group shows up; effects
  // and then music follow.
  SetMusicVolume(100);
  SetEffectVolume(100);
  SetVoiceVolume(0);
  for (uint32_t e : {15u, 16u, 21u, 25u, 28u}) EXPECT_EQ(volume(e), -10000) << e;
  EXPECT_GT(volume(14), -10000);
  EXPECT_GT(volume(12), -10000);
  SetEffectVolume(0);
  for (uint32_t e : {14u, 22u, 23u, 24u}) EXPECT_EQ(volume(e), -10000) << e;
  SetMusicVolume(0);
  EXPECT_EQ(volume(13), -10000);
}

TEST_F(SoundRouting, SystemVoiceBankIsDroppedAndRebuilt) {
  EXPECT_EQ(PlaySoundCue(2, 6, "sv_title", nullptr, nullptr, 0), 1);
  EXPECT_EQ(DropSystemVoiceBank(), 1);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(8), nullptr);
  EXPECT_EQ(PlaySoundCue(2, 6, "sv_title", nullptr, nullptr, 0), 0);
  // Dropping the bank also emptied slot 8, so a new pack must be placed there before the rebuild.
  PutSlot(8, kit::WriteSoundPack({{"sv_other", 800, 700}}, SoundCodec::Wave, 1, 22050));
  EXPECT_EQ(RebuildSystemVoiceBank(), 1);
  EXPECT_EQ(PlaySoundCue(2, 6, "sv_other", nullptr, nullptr, 0), 1);
  EXPECT_EQ(VX_SoundBankTable::Get().Count(), 4u) << "rebuilt in place";

  // Numbers 0 to 40 have packs of their own; 41 and -1 lie outside and fall back to the default
  // voice's pack, the one number 5 names.
  const char* const names[][2] = {{"0", "se01_000.pac"},  {"5", "se01_os0.pac"},  {"20", "se01_qk1.pac"},
                                  {"21", "se01_e00.pac"}, {"40", "se01_e91.pac"}, {"41", "se01_os0.pac"},
                                  {"-1", "se01_os0.pac"}};
  for (const auto& n : names) EXPECT_STREQ(GetSystemVoicePackName(std::stoi(n[0])), n[1]) << n[0];
  uint32_t request = 0;
  EXPECT_EQ(LoadSystemVoicePack(&request), 0) << "no such pack in the working folder";
}

}  // namespace
