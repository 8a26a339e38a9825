#include "tools/kit/sample_data.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/kit/abyss_packs.h"
#include "tools/kit/atf.h"
#include "tools/kit/backdrop_packs.h"
#include "tools/kit/battle_packs.h"
#include "tools/kit/boot_packs.h"
#include "tools/kit/challenge_packs.h"
#include "tools/kit/env_catalogue.h"
#include "tools/kit/event_packs.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/gallery_packs.h"
#include "tools/kit/gallery_sound_packs.h"
#include "tools/kit/hub_definitions.h"
#include "tools/kit/legion_packs.h"
#include "tools/kit/lesson_packs.h"
#include "tools/kit/save_files.h"
#include "tools/kit/sound_pack.h"
#include "tools/kit/stage_pack.h"
#include "tools/kit/main_menu_packs.h"
#include "tools/kit/title_pack.h"
#include "tools/kit/char_select_pack.h"
#include "tools/kit/story_sample.h"
#include "tools/kit/network_packs.h"
#include "tools/kit/story_select_pack.h"
#include "tools/kit/story_scenarios.h"
#include "tools/kit/story_stage_packs.h"
#include "tools/kit/team_btl_info_pack.h"
#include "tools/kit/vs_info_pack.h"
#include "tools/kit/match_screen_packs.h"
#include "tools/kit/ending_packs.h"

namespace kit {

namespace {

// A save to start from, in English, written with the save folder on the first build only:
// one the player has is never replaced, and one the player deleted stays deleted (the game
// then asks whether to create it). Besides a new save's two movies its gallery has the
// first arcade illustration open, the picture under the grid's first cursor. One an older
// kit wrote without the key configuration or the training settings gets them, and its
// speakers' voices on.
bool WriteSampleSave(const std::string& root) {
  const std::string save = root + "/Save/kssave.dat";
  constexpr uint32_t kEnglish = 1;
  constexpr uint32_t kFirstGalleryMark = 352, kOpenAndNew = 1;
  if (!std::filesystem::exists(root + "/Save"))
    return WriteFile(save, WriteDefaultSave(0, kEnglish, {{kFirstGalleryMark, kOpenAndNew}}));
  if (!std::filesystem::exists(save)) return true;
  std::ifstream in(save, std::ios::binary);
  Bytes kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const bool keys = AddMissingKeyConfiguration(kept);
  const bool voices = AddMissingSpeakerVoices(kept);
  if (AddMissingTrainingDefaults(kept) || keys || voices) return WriteFile(save, kept);
  return true;
}

}  // namespace

bool WriteSampleData(const std::string& root) {
  const std::string data = root + "/data";
  Bytes captions = WriteAtf({{"TITLE", u"KESTRION"}, {"PRESS_START", u"PRESS START"}});
  bool ok = WriteFile(data + "/sample/captions.atf", captions);
  ok &= WriteFile(data + "/catalog_env.pac", WriteCatalogueEnv(SampleCatalogueText()));
  ok &= WriteSampleSoundPacks(data);
  ok &= WriteBootPacks(data);
  ok &= WriteSampleFrontEnd(data);
  ok &= WriteSampleBackdrops(data);
  ok &= WriteSampleMainMenu(data);
  ok &= WriteSampleTitle(data);
  ok &= WriteSampleCharSelect(data);
  ok &= WriteSampleVSInfo(data);
  ok &= WriteSampleTeamBtlInfo(data);
  ok &= WriteSampleMatchScreens(data);
  // Stage 0 lives in the background folder, where a battle reads it.
  ok &= WriteSampleStage(data + "/bg");
  ok &= WriteInterludeStages(data + "/bg");
  ok &= WriteBattlePacks(data);
  ok &= WriteSampleEventPacks(data);
  ok &= WriteSampleLessons(data);
  ok &= WriteSampleChallengePacks(data);
  // After the events: the ending's text and voice packs are also the fifth event's.
  ok &= WriteSampleEnding(data);
  ok &= WriteSampleStoryStage(data);
  ok &= WriteSampleStory(data);
  ok &= WriteStoryScenarios(data);
  ok &= WriteSampleStorySelect(data);
  ok &= WriteSampleNetwork(data);
  ok &= WriteSampleAbyss(data);
  ok &= WriteSampleLegion(data);
  ok &= WriteSampleGallery(data);
  // Last of the music: the tracks no screen has written yet.
  ok &= WriteSampleGallerySounds(data);
  const std::string hub = HubDefinitionsText();
  ok &= WriteFile(data + "/hub_definitions.txt", Bytes(hub.begin(), hub.end()));
  ok &= WriteSampleSave(root);
  // A replay of a sample battle for the theater, written with the replay folder: one the
  // player deleted stays deleted, and a replay of the player's is never replaced. It was
  // saved on 1 December 2026, 12:30 UTC, the date its row shows.
  constexpr int64_t kSampleReplaySaved = 1796128200;
  if (!std::filesystem::exists(root + "/Save/Replay"))
    ok &= WriteFile(root + "/Save/Replay/replay0.dat", WriteReplayFile(SampleReplayMatch(1), kSampleReplaySaved));
  return ok;
}

}  // namespace kit
