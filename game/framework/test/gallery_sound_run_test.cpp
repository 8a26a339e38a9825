// The gallery's sound page in the booted program on the sample data, without a window or
// graphics device and unpaced: a scripted pad takes Gallery in the main menu (six above
// Tutorial), turns to the sound page with Page Down and decides on the first track, whose
// pack the page reads and plays on the music channel; a second decide with repeat One
// stops it again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/platform/sound_player_list.h"
#include "game/framework/sound_routing.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/pad_script_run_fixture.h"
#include "game/modes/gallery_scene.h"
#include "game/modes/gallery_sound_task.h"

namespace {

constexpr uint32_t kMaxFrames = 4000;

class GallerySoundRunTest : public PadScriptRunTest {
 protected:
  SCENE_CGallery* Gallery() const {
    VX_TaskNode* node = app_->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority));
    return dynamic_cast<SCENE_CGallery*>(node);
  }
  static std::string Press(const char* button, std::initializer_list<uint32_t> frames) {
    std::ostringstream script;
    for (uint32_t frame : frames) script << frame << " " << button << "\n" << frame + 2 << " -\n";
    return script.str();
  }
  // The name of what the music player's voice plays, "" when nothing.
  static std::string MusicPlaying(const SoundPlayer& bgm) {
    uint32_t list = 0;
    if (bgm.voice == SoundPlayer::kNone || !GetSoundRoutingEntry(GetSoundRouting(), &list, 12)) return "";
    VX_CSoundPlayer* voice = VX_SoundPlayerTable::Get().GetList(list)->GetSound(bgm.voice);
    return voice && voice->GetState() != VX_CSoundPlayer::kIdle ? voice->GetName()->text : "";
  }
};

TEST_F(GallerySoundRunTest, TheMenuLeadsToTheSoundPageWhichPlaysTheFirstTrack) {
  std::ostringstream script;
  script << ToTheMainMenuEntry(-6)
         // The gallery once it has faded in: the sound page, down to repeat, One, up to the
         // first track and decide.
         << "sync menu\n"
         << Press("key:d1", {10}) << Press("down", {30}) << Press("right", {40}) << Press("up", {50})
         << Press("a", {60, 160});
  ASSERT_NO_FATAL_FAILURE(Boot(script.str()));

  std::string heard;
  SCENE_CGallery* gallery = nullptr;
  for (uint32_t frame = 0; frame < kMaxFrames && heard.empty(); ++frame) {
    host::QuitAfterIdlePasses(1);
    ASSERT_EQ(app_->MainLoop(), 0);
    gallery = Gallery();
    if (gallery && gallery->sound) heard = MusicPlaying(*gallery->sound->players[SoundPlayer::kBGM]);
  }
  ASSERT_NE(gallery, nullptr) << "the gallery was never reached";
  ASSERT_NE(gallery->sound, nullptr);
  EXPECT_EQ(gallery->activeTask, SCENE_CGallery::kSoundTask);
  const SoundTask& page = *gallery->sound;
  EXPECT_EQ(page.values[SoundTask::kRepeat], 1);
  EXPECT_EQ(page.records[SoundPlayer::kBGM].file, "01_opening.pac");
  EXPECT_FALSE(heard.empty()) << "the first track never sounded";
  EXPECT_TRUE(page.players[SoundPlayer::kBGM]->IsPlaying()) << "repeat One: the track counts as playing";
  // The second decide stops it.
  for (uint32_t frame = 0; frame < 400 && !MusicPlaying(*page.players[SoundPlayer::kBGM]).empty(); ++frame) {
    host::QuitAfterIdlePasses(1);
    ASSERT_EQ(app_->MainLoop(), 0);
  }
  EXPECT_EQ(MusicPlaying(*page.players[SoundPlayer::kBGM]), "");
  const auto& bgm = static_cast<const BGMPlayer&>(*page.players[SoundPlayer::kBGM]);
  EXPECT_EQ(bgm.voice, SoundPlayer::kNone) << "stopped, not come to its end";
  EXPECT_EQ(bgm.repeat, 0);
  EXPECT_EQ(page.values[SoundTask::kRepeat], 1);
  EXPECT_EQ(Gallery(), gallery) << "still on the gallery";
}

}  // namespace
