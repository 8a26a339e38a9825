// The files of the stage set and the fighter set, with their slots, from the game work's
// stage, music and battle slots and, for event battles, the arcade, tutorial and challenge
// state.
#include <string>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/battle_load_task.h"
#include "engine/core/file_reader_thread.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/music_table.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/challenge_mode.h"
#include "game/modes/training_mode_info.h"

namespace {

using battle_content::FileCode;

// The fighter whose boss version has a palette pack of its own and no pair voices.
constexpr int32_t kOldFormFighter = battle_content::kBossFormFighter;
// Passed as ListTarget's last argument. A file refused later is then skipped and its slot freed,
// where a target left at the default 0 fails the whole load.
constexpr uint32_t kOptional = 1;
// Basic lesson entry counts kept per class by the system settings.
constexpr int kLessonCounts = 30;

struct Side {
  int32_t fighter;
  int boss;
  // The fighter's two-letter file code in lower case; empty outside the roster.
  std::string code;
};

// The code is empty for a fighter outside the roster, and Named then turns every file name built
// from it into null.
Side ReadSide(int side) {
  const GAME_CGameWork& work = GAME_GetGameWork();
  const int32_t fighter = work.BattleSlot[side].Fighter;
  return {fighter, work.IsSideActive(side), FileCode(fighter)};
}

// The name, or null (no such pack) when a fighter it names is outside the roster.
const char* Named(const std::string& code, const std::string& name) { return code.empty() ? nullptr : name.c_str(); }

// On other stages the lens flare target is not listed at all. It keeps the zero size and empty
// path from Prepare, so the size check and the allocation pass over it and nothing is logged.
bool HasLensFlare(int32_t stage) { return stage == 1 || stage == 8 || stage == 10 || stage == 17 || stage == 19; }

// Pair voices of own against the opponent, unless own is fighter 11 in its boss version.
const char* PairVoices(const Side& own, const Side& opponent, std::string* name) {
  if (!battle_content::HasPairVoices(own.fighter, opponent.fighter)) return nullptr;
  if (own.fighter == kOldFormFighter && own.boss) return nullptr;
  *name = "vbtl_" + own.code + "_" + opponent.code + ".pac";
  // The pointer is into the caller's string, so that string must outlive the use of the result and
  // stay unchanged until then.
  return name->c_str();
}

// Indices 0 to 2 give "lesson01" to "lesson03". From 3 on there is one lesson per fighter: index 5
// gives "lesson04_" plus the code of fighter 2. A fighter outside the roster gives an empty name,
// which Named turns into null.
std::string LessonName(uint32_t lessonIndex) {
  if (lessonIndex < 3) return "lesson0" + std::to_string(lessonIndex + 1);
  const std::string code = FileCode(static_cast<int32_t>(lessonIndex - 3));
  return code.empty() ? std::string() : "lesson04_" + code;
}

}  // namespace

// Relies on Prepare having cleared the targets, and only records what to read. The size found here
// later becomes the slot's allocation and the upper bound of the read, so the path must be
// complete before the size is asked for.
void BATTLE_CLoadTask::ListTarget(uint32_t index, uint32_t slot, const char* folder, const char* file, uint32_t optional) {
  GAME_LoadTarget& target = targets[index];
  target.path.Assign("data/");
  target.path.Append(folder);
  target.slot = slot;
  target.optional = optional;
  // The path stops at the folder, for example "data/char/", and that is what the log and
  // failedPath show when CheckSizes refuses the target. An optional one is skipped there; a
  // required one fails the set before any slot is allocated.
  if (!file) {
    target.size = kUnsized;
    return;
  }
  target.path.Append(file);
  target.size = VXWin_CFileReader_Thread::Get()->GetFileSize(target.path.c_str(), 0);
}

// Fills targets 0 to 25, which must agree with kStageTargets. The image packs go to slots 59 to
// 73, inside the range BATTLE_FreeStageSlots frees, while their companions in slots 101 to 110 and
// 112 outlive that call. No slot here is used by the fighter set, so loading one set does not
// replace the other's files.
void BATTLE_CLoadTask::ListStageFiles() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  const std::string a = FileCode(work.BattleSlot[0].Fighter), b = FileCode(work.BattleSlot[1].Fighter);
  const battle_content::StagePacks* stage = battle_content::FindStage(work.StageId);
  // A stage FindStage does not know gives a null file for this required target, so the load fails
  // instead of starting without a stage.
  ListTarget(0, 104, "bg/", stage ? stage->model : nullptr);
  ListTarget(1, 106, "bg/", "cmn/bg_exultimate.pac");
  // The same file is read twice, into slots 107 and 108, so each slot has a buffer of its own; its
  // image pack is doubled likewise in slots 64 and 65.
  ListTarget(2, 107, "bg/", "cmn/bg_exultimatefinish.pac");
  ListTarget(3, 108, "bg/", "cmn/bg_exultimatefinish.pac");
  // The joined name is a temporary that lives until the end of this statement. Named's pointer
  // into it may be passed straight to ListTarget but not kept.
  ListTarget(4, 109, "bg/", Named(a, "cmn/bg_exastral" + a + ".pac"));
  ListTarget(5, 110, "bg/", Named(b, "cmn/bg_exastral" + b + ".pac"));
  if (HasLensFlare(work.StageId)) ListTarget(6, 105, "etc/", "bgeff_lensflare.pac", kOptional);
  ListTarget(7, 112, "etc/", "cockpit_dynamicimg.pac");
  ListTarget(8, 101, "eff3d/", Named(a, "eff3d_" + a + ".pac"), kOptional);
  ListTarget(9, 102, "eff3d/", Named(b, "eff3d_" + b + ".pac"), kOptional);
  ListTarget(10, 103, "eff3d/", "eff3d_e0.pac", kOptional);
  ListTarget(11, 59, "eff3d/", Named(a, "eff3d_" + a + "_img.pac"), kOptional);
  ListTarget(12, 60, "eff3d/", Named(b, "eff3d_" + b + "_img.pac"), kOptional);
  ListTarget(13, 61, "eff3d/", "eff3d_e0_img.pac", kOptional);
  ListTarget(14, 62, "bg/", stage ? stage->images : nullptr);
  ListTarget(15, 63, "bg/", "cmn/bg_exultimate_img.pac");
  ListTarget(16, 64, "bg/", "cmn/bg_exultimatefinish_img.pac");
  ListTarget(17, 65, "bg/", "cmn/bg_exultimatefinish_img.pac");
  ListTarget(18, 66, "bg/", Named(a, "cmn/bg_exastral" + a + "_img.pac"));
  ListTarget(19, 67, "bg/", Named(b, "cmn/bg_exastral" + b + "_img.pac"));
  ListTarget(20, 68, "etc/", "cockpit_img.pac");
  ListTarget(21, 69, "etc/", "cmn_ch_e.pac");
  ListTarget(22, 70, "etc/", "cmn_ch_l.pac");
  ListTarget(23, 71, "etc/", "cmn_bl_b.pac");
  ListTarget(24, 72, "etc/", "cmn_nm_b.pac");
  ListTarget(25, 73, "etc/", "cmn_nm_c.pac");
}

// Targets 0 to 26 are common to all battles; 27 to 34 belong to the event, tutorial and challenge
// lists. Together they must stay within kFighterTargets (35), since Prepare checks and allocates
// no further. Targets left unlisted have size 0 and are passed over.
void BATTLE_CLoadTask::ListFighterFiles() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  const Side s[2] = {ReadSide(0), ReadSide(1)};
  // Two sides with the same fighter in the same form share side 0's packs: sets[1] becomes 0 and
  // the loop below lists one side only. Fighter 11 against its own boss form still counts as
  // different.
  const bool differ = s[0].fighter != s[1].fighter || s[0].boss != s[1].boss;
  int32_t* sets = BATTLE_CObjectManager::GetInstance()->scriptSetIndex;
  sets[0] = 0;
  sets[1] = differ ? 1 : 0;
  sets[2] = 2;

  // Per side: image, extra image, script, palette and collision targets and slots.
  struct SidePacks {
    uint32_t target[5], slot[5];
  };
  // Entry k of target pairs with entry k of slot: side 1's script (k = 2) is target 7 in slot 89.
  // The gaps in the target numbers, 4, 5, 8, 11 and 14, are taken by the char_e0 packs listed
  // after the loop.
  static constexpr SidePacks kPacks[2] = {{{0, 1, 6, 9, 12}, {80, 87, 81, 82, 83}},
                                          {{2, 3, 7, 10, 13}, {88, 95, 89, 90, 91}}};
  for (int side = 0; side < (differ ? 2 : 1); ++side) {
    const Side& f = s[side];
    const SidePacks& p = kPacks[side];
    // Being a boss is not enough: a fighter without a boss script of its own keeps the normal
    // "char_" script.
    const bool bossScript = f.boss && battle_content::HasBossScript(f.fighter);
    const bool oldForm = f.boss && f.fighter == kOldFormFighter;
    ListTarget(p.target[0], p.slot[0], "char/", Named(f.code, "char_" + f.code + "_img.pac"));
    ListTarget(p.target[1], p.slot[1], "char/", Named(f.code, "char_" + f.code + "_vri.pac"));
    ListTarget(p.target[2], p.slot[2], "char/",
               Named(f.code, (bossScript ? "char_boss_" : "char_") + f.code + "_scr.pac"));
    ListTarget(p.target[3], p.slot[3], "char/",
               oldForm ? "char_old_iv_pal.pac" : Named(f.code, "char_" + f.code + "_pal.pac"));
    ListTarget(p.target[4], p.slot[4], "char/", Named(f.code, "char_" + f.code + "_col.pac"));
  }
  ListTarget(4, 96, "char/", "char_e0_img.pac");
  ListTarget(5, 100, "char/", "char_e0_vri.pac");
  ListTarget(8, 97, "char/", "char_e0_scr.pac");
  ListTarget(11, 98, "char/", "char_e0_pal.pac");
  ListTarget(14, 99, "char/", "char_e0_col.pac");

  // Runs for both sides even when they share character packs, because the voice folder and the
  // intro variant are read per side.
  for (int side = 0; side < 2; ++side) {
    const Side& own = s[side];
    const char* folder = GAME_GetVoiceFolder(side);
    // Only the lowest bit of the variant picks the voice set: variants 0 and 2 give "_0.pac", 1
    // and 3 give "_1.pac".
    const std::string set = (work.BattleSlot[side].IntroVariant & 1) ? "_1.pac" : "_0.pac";
    ListTarget(15 + side, side ? 92 : 84, folder, Named(own.code, "vbtl_" + own.code + set), kOptional);
    std::string pair;
    // Without pair voices the target is left blank. Listing it with a null file would log a
    // missing file for a pairing that has none.
    if (const char* name = PairVoices(own, s[side ^ 1], &pair)) ListTarget(17 + side, side ? 93 : 85, folder, name, kOptional);
    ListTarget(19 + side, side ? 94 : 86, "sound/se/", Named(own.code, "se" + own.code + ".pac"), kOptional);
  }
  ListTarget(21, 111, "etc/", "cockpit.pac");
  ListTarget(22, 75, "sound/bgm/", GAME_MusicTable(work.MusicId), kOptional);
  ListTarget(23, 76, "sound/bgm/", "53_ts_vo_loop.pac", kOptional);
  ListTarget(24, 77, "sound/bgm/", "72_ah_1_175.pac", kOptional);
  ListTarget(25, 78, "sound/bgm/", "73_ah_2_175.pac", kOptional);
  ListTarget(26, 79, "sound/bgm/", "74_ah_3_175.pac", kOptional);

  // These lists reuse the same targets from 27 on and partly the same slots, so they count on one
  // mode being active at a time.
  if (work.ArcadeEventOn) ListEventFiles();
  if (work.TutorialOn) ListTutorialFiles();
  if (work.ChallengeOn) ListChallengeFiles();
}

void BATTLE_CLoadTask::ListEventFiles() {
  static const char* const kVoiceEnds[5] = {"b04", "b08", "b09", "b10", "end"};
  const GAME_CGameWork& work = GAME_GetGameWork();
  // The mask keeps the side within 0 and 1, the valid indices of the per-side arrays read below.
  const int side = work.GetCurrentSide() & 1;
  const std::string code = FileCode(work.BattleSlot[side].Fighter);
  const int32_t event = work.PlayerRecord[side].StageEvent;
  // Guards the index into kVoiceEnds as well as the file names. Event 2 gives number "03" and
  // voice ending "b09". When this is false the required text file is unsized and fails the load,
  // while the voice pack is merely skipped.
  const bool known = !code.empty() && event >= 0 && event < 5;
  // Events 0 to 4 name their files "01" to "05".
  const std::string number = known ? std::string{'0', char('1' + event)} : std::string();
  const std::string text = std::string("etc/text/") + GAME_GetLanguageCodeCurrent() + "/";
  ListTarget(27, 113, text.c_str(), known ? ("arceve" + code + number + ".pac").c_str() : nullptr);
  ListTarget(28, 114, "event/", Named(code, "event_arc" + code + ".pac"));
  ListTarget(29, 115, "etc/", "cmn_ch_p.pac");
  ListTarget(30, 116, GAME_GetVoiceFolder(0),
             known ? ("varc_" + code + "_" + kVoiceEnds[event] + ".pac").c_str() : nullptr, kOptional);
}

// Besides listing files, this sets the mission info's lesson position and mission number from the
// tutorial progress.
void BATTLE_CLoadTask::ListTutorialFiles() {
  const GAME_CTutorialProgress* progress = GAME_CTutorialProgress::GetInstance();
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  const uint32_t lessonClass = progress->tutorialClass;
  uint32_t lessonIndex = lessonClass;
  if (lessonClass >= 3) {
    // The 3 added here is taken off again in LessonName, so in these classes the lesson number is
    // the fighter's index.
    lessonIndex = progress->lesson + 3u;
    mission->lessonPosition = progress->lesson;
    mission->missionNumber = progress->missionStart;
  } else {
    const GAME_CSystemSettings::TutorialClass& counts = GAME_GetCurrentSystemSettings()->Tutorial_Class[lessonClass];
    // Turns a position within a lesson into one within the class by adding the entry counts of the
    // lessons before it. With lesson 2, counts 4 and 5 and missionStart 1, the result is 1 + 4 + 5
    // = 10. The second loop bound keeps the index inside the stored counts.
    int32_t entry = progress->missionStart;
    for (uint32_t lesson = 0; lesson < progress->lesson && lesson < uint32_t(kLessonCounts); ++lesson)
      entry += static_cast<int8_t>(counts.entries[lesson][0]);
    mission->missionNumber = mission->lessonPosition = entry;
  }
  const std::string lesson = LessonName(lessonIndex);
  const bool english = CSaveDataManager::GetSaveData()->GetU32(kSaveVoiceLanguage) == 1;
  ListTarget(28, 114, "tutorial/event/", Named(lesson, "tutscr_" + lesson + ".pac"));
  ListTarget(29, 115, "etc/", "cmn_ch_p.pac");
  // When no voice pack is listed, target 30 stays blank and slot 116 gets no file from this list.
  if (!IsTutorialClassDOrLater())
    ListTarget(30, 116, english ? "tutorial/voiceeng/" : "tutorial/voice/", Named(lesson, "tutvoi_" + lesson + ".pac"),
               kOptional);
  ListTarget(31, 117, "tutorial/sample/", Named(lesson, "tutsam_" + lesson + "_pl.pac"));
  ListTarget(32, 118, "tutorial/sample/", Named(lesson, "tutsam_" + lesson + "_co.pac"));
  // Slots 119 and 120 are the ones BATTLE_RegisterExtraHudImages takes its pictures from.
  ListTarget(33, 119, "etc/", "cockpit_img_15cons.pac");
  ListTarget(34, 120, "etc/", "cockpit_img_tutorial.pac");
}

// Goes by side 0's fighter alone. The slots match the tutorial's (114, 117, 118, 119), but the
// targets start at 27 and there is no voice pack.
void BATTLE_CLoadTask::ListChallengeFiles() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  const std::string code = FileCode(static_cast<uint16_t>(work.BattleSlot[0].Fighter));
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  mission->missionNumber = mission->lessonPosition = GetSelectedChallengeMission();
  ListTarget(27, 114, "challenge/event/", Named(code, "chascr_" + code + ".pac"));
  ListTarget(28, 117, "challenge/sample/", Named(code, "chasam_" + code + "_pl.pac"));
  ListTarget(29, 118, "challenge/sample/", Named(code, "chasam_" + code + "_co.pac"));
  ListTarget(30, 119, "etc/", "cockpit_img_15cons.pac");
}
