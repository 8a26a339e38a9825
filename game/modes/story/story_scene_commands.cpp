// Story commands that name the next adventure scene's packs, prepare the next story
// battle and hand the story over to another scene. A scene command sets the story
// state's scene request, closes the story's keys and waits until the adventure scene
// has built the next scene and opened them again.
#include <iterator>

#include "engine/core/fatal_error.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_handlers.h"

namespace story_cmd {
namespace {

// MovieStart and MovieStop request 17 as well, as a plain number.
constexpr int32_t kRequestBattle = 11, kRequestStaffRoll = 15, kRequestExtra = 16, kRequestScene = 17;

// Script stage number -> stage id of the battle's stage list.
constexpr int32_t kStageTable[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16,
                                   17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 33};
// Script music number -> music id.
constexpr int32_t kMusicTable[] = {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 46,
                                   47, 49, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 68, 79, 80, 81, 82, 84};
// The ids have gaps, so a script number is a position and not an id: stage 12 is id 14, and music
// 18 is id 46. The counts catch an entry lost or added by accident, which would shift those after
// it.
static_assert(std::size(kStageTable) == 30 && std::size(kMusicTable) == 37);


// Word 0 of a script line names the command, so arguments start at 1. A text argument is an id
// that the engine turns into the string.
void SetName(E& e, VX_String32& name, const L& l) { name.Assign(e.GetString(l.Word(1))); }

// The hand-over: the first run asks for the scene and waits; a later run ends the wait
// once the new scene has opened the keys. Answers true on the run that ends the wait.
bool HandOver(S& s, int32_t request) {
  GAME_CAdvModeInfo& story = Story();
  if (!s.waiting) {
    story.sceneRequest = request;
    // Closing the keys here is what makes the wait work: a later run takes open keys as the sign
    // that the new scene is ready.
    story.inputEnabled = 0;
    s.waiting = 1;
    return false;
  }
  if (!story.inputEnabled) return false;
  s.waiting = 0;
  return true;
}

// Stores arguments 1 and 2 for sides 0 and 1 as they come, without a range check.
void Pair(int32_t (&pair)[2], const L& l) {
  pair[0] = l.Int(1);
  pair[1] = l.Int(2);
}

// In scenarios 14 to 17 fighter 26 is replaced by 18; in scenario 3, for example, 26 stays 26.
// Other fighters pass unchanged.
int32_t FighterOf(int32_t fighter) {
  constexpr int32_t kGuest = 26, kGuestInLaterStories = 18;
  const int32_t scenario = Story().scenario;
  return fighter == kGuest && scenario >= 14 && scenario <= 17 ? kGuestInLaterStories : fighter;
}

}  // namespace

void SetCommonPack(E& e, S&, const L& l) { SetName(e, Story().packNames.common, l); }
void SetImagePack(E& e, S&, const L& l) { SetName(e, Story().packNames.image, l); }
void SetSoundEffectPack(E& e, S&, const L& l) { SetName(e, Story().packNames.soundEffects, l); }
void SetVoicePack(E& e, S&, const L& l) { SetName(e, Story().packNames.voice, l); }
void SetFullPicturePack(E& e, S&, const L& l) { SetName(e, Story().packNames.fullPicture, l); }

void SetBackground(E& e, S&, const L& l) {
  // Read as unsigned, so a negative slot becomes a large number and fails the same test. Both
  // names are then left as they were.
  const uint32_t slot = l.Word(3);
  if (slot >= AdvPackNames::kBackgrounds) {
    VX_LogError("Story: Str_set_bg ignored: slot %d is outside 0 to 3", l.Int(3));
    return;
  }
  AdvPackNames& names = Story().packNames;
  names.backgroundA[slot].Assign(e.GetString(l.Word(1)));
  names.backgroundB[slot].Assign(e.GetString(l.Word(2)));
}

void AddBgmPack(E& e, S&, const L& l) { Story().AddBgmPack(e.GetString(l.Word(1))); }

void AddAvatarPack(E& e, S&, const L& l) {
  const char* alternate = e.GetString(l.Word(3));
  // String id 0 means no alternate speaker, so a script line registers one alternate at most.
  const uint32_t alternates = l.Word(3) != 0 ? 1 : 0;
  const char* name = e.GetString(l.Word(1));
  if (!Adv_CAvatarInfo::GetInstance()->AddPack(name, e.GetString(l.Word(2)), &alternate, alternates))
    VX_LogError("Story: portrait pack \"%s\" ignored: a story registers at most %u", name, Adv_CAvatarInfo::kPacks);
}

void ChangeBackground(E&, S&, const L& l) { Story().bgVariant = l.Int(1); }

void ResetScene(E&, S&, const L&) { Story().ResetScene(); }

// Asks for a save point before handing over when the line has a title and saving is not blocked.
// The 1 is kPending of the save dialog. Only the first run does this; otherwise each run of the
// wait would start the dialog again.
void InitScene(E& e, S& s, const L& l) {
  GAME_CAdvModeInfo& story = Story();
  if (!s.waiting && l.Int(1) > 0 && !CSaveDataManager::GetInstance()->savingBlocked) {
    story.saveTitle.Assign(e.GetString(l.Word(1)));
    story.saveState = 1;
  }
  HandOver(s, kRequestScene);
}

void BattleScene(E&, S& s, const L&) {
  AdvBattleSettings& battle = Story().battle;
  // Has to come before HandOver, which sets the waiting mark. Clearing on a later run would wipe
  // the report of the battle just fought.
  if (!s.waiting) battle.ClearReport();
  // The report stays for the script; the settings start afresh for the next battle.
  if (HandOver(s, kRequestBattle)) battle.Reset();
}

void ExtraScene(E&, S& s, const L& l) {
  // Stored before the request goes out, so the stage is already there when the request is seen.
  if (!s.waiting) Story().extraStage = l.Int(1);
  HandOver(s, kRequestExtra);
}

void StaffRollScene(E&, S& s, const L&) { HandOver(s, kRequestStaffRoll); }

void BattleId(E&, S&, const L& l) { Story().battle.battleId = l.Int(1); }
void BattleRounds(E&, S&, const L& l) { Story().battle.roundCount = l.Int(1); }
void BattleTime(E&, S&, const L& l) { Story().battle.timeLimit = l.Int(1); }

void BattleStage(E&, S&, const L& l) {
  const uint32_t n = l.Word(1);
  // A number outside the table leaves the stage set earlier.
  if (n < std::size(kStageTable)) Story().battle.stage = kStageTable[n];
}

void BattleMusic(E&, S&, const L& l) {
  const uint32_t n = l.Word(1);
  if (n < std::size(kMusicTable)) Story().battle.bgm = kMusicTable[n];
}

// Script levels count from 1, so level 1 is stored as 0. A level of 0 is stored as -1.
void BattleCpuLevel(E&, S&, const L& l) { Story().battle.cpuLevel = int32_t(l.Word(1) - 1); }

void BattleFighters(E&, S&, const L& l) {
  AdvBattleSettings& battle = Story().battle;
  battle.fighter[0] = FighterOf(l.Int(1));
  battle.fighter[1] = FighterOf(l.Int(2));
}

void BattleColors(E&, S&, const L& l) { Pair(Story().battle.color, l); }
void BattleVoices(E&, S&, const L& l) { Pair(Story().battle.voice, l); }
void BattleLife(E&, S&, const L& l) { Pair(Story().battle.life, l); }
void BattleFinishLife(E&, S&, const L& l) { Pair(Story().battle.finishLife, l); }
void BattleBoss(E&, S&, const L& l) { Pair(Story().battle.boss, l); }
void BattleHeatRecover(E&, S&, const L& l) { Pair(Story().battle.heatRecover, l); }
void BattleVoiceOff(E&, S&, const L& l) { Pair(Story().battle.voiceOff, l); }
void BattleShadow(E&, S&, const L& l) { Pair(Story().battle.shadow, l); }
void BattleExSetting(E&, S&, const L& l) { Pair(Story().battle.exSetting, l); }

// Adds a skill to count for one side, with the flag tied to it. Argument 1 is relative: 0 means
// the current side and anything else the opposite one, so with current side 1 an argument of 1
// gives side 0.
void BattleAddSkillCounter(E& e, S&, const L& l) {
  const int32_t current = GAME_GetGameWork().GetCurrentSide() & 1;
  const int32_t side = l.Int(1) == 0 ? current : current ^ 1;
  AdvBattleSettings& battle = Story().battle;
  const int32_t flag = l.Int(3);
  // Tested while the flag is still signed and before anything is stored, so a bad line takes up no
  // counter.
  if (flag < 0 || uint32_t(flag) >= GAME_CAdvModeInfo::kFlags) {
    VX_LogError("Story: Str_setbtl_addskillcounter ignored: flag %d is outside 0 to %u", flag,
                GAME_CAdvModeInfo::kFlags - 1);
    return;
  }
  uint32_t& count = battle.skillCount[side];
  // The entries of a side are filled in order, and the count is also the next free index. A full
  // list is a fatal error, not a skipped line.
  if (count >= AdvBattleSettings::kSkillCounters) {
    VX_FatalError("SkillCounter Over!!");
    return;
  }
  battle.skillName[side][count].Assign(e.GetString(l.Word(2)));
  battle.skillFlag[side][count] = uint32_t(flag);
  // Raised last, once the name and flag of the entry are in place.
  ++count;
}

}  // namespace story_cmd
