// The handlers of the story command set (story_commands.def) that steer the story state:
// flow and conditions, flags and progress (story_flow_commands.cpp), and scenes, packs
// and battle set-up (story_scene_commands.cpp); the staging commands have their own
// header (story_stage_handlers.h).
#pragma once
#include "game/modes/story/event_script_base.h"
#include "game/modes/story/story_stage_handlers.h"

namespace story_cmd {

using E = GAME_CEventScriptBase;
using S = GAME_CEventSlot;
using L = GAME_EventLine;

// Indexes the flow commands look for when a condition skips its section.
constexpr uint32_t kMainend = 1, kSubend = 3, kIfSelect = 16, kIfRand = 17, kIfScenario = 24, kElse = 26,
                   kEndif = 27;

// Marks its slot as main. BlockEnd reads the mark, so this has to run before the block ends for
// that end to request a scene.
void Mainhead(E& e, S& s, const L& l);
void BlockEnd(E& e, S& s, const L& l);
void Create(E& e, S& s, const L& l);
void Delete(E& e, S& s, const L& l);
// The conditions return nothing: a false one acts by moving the slot's line, and a true one leaves
// it alone. If and IfNot read the same expression and differ only in the final negation.
void If(E& e, S& s, const L& l);
void IfNot(E& e, S& s, const L& l);
void IfCmnFlag(E& e, S& s, const L& l);
void IfLocalFlag(E& e, S& s, const L& l);
void IfTmpFlag(E& e, S& s, const L& l);
// Compares with the message state's choice cursor as it stands when the line runs, so the choice
// must be settled before the first case.
void IfSelect(E& e, S& s, const L& l);
void IfRand(E& e, S& s, const L& l);
void IfBattleReport(E& e, S& s, const L& l);
void IfNever(E& e, S& s, const L& l);
void IfSensorEnable(E& e, S& s, const L& l);
void IfScenario(E& e, S& s, const L& l);
void Else(E& e, S& s, const L& l);
// Has to run before the IfRand cases. They read the stored number without drawing again, so a
// chain of cases tests one and the same draw.
void Rand(E& e, S& s, const L& l);
void LockMenu(E& e, S& s, const L& l);
// The common and local stores hold bytes and the temporary store holds 32-bit words, so larger
// numbers fit only in the temporary one.
void FlagCmn(E& e, S& s, const L& l);
void FlagLocal(E& e, S& s, const L& l);
void FlagTmp(E& e, S& s, const L& l);
void AddFlagCmn(E& e, S& s, const L& l);
void AddFlagLocal(E& e, S& s, const L& l);
void AddFlagTmp(E& e, S& s, const L& l);
void SavePoint(E& e, S& s, const L& l);
// GameOver and GameClear both request a scene and end the slot, but only GameClear touches the
// progress flags.
void GameOver(E& e, S& s, const L& l);
void GameClear(E& e, S& s, const L& l);
void Checkpoint(E& e, S& s, const L& l);
void SensorX(E& e, S& s, const L& l);
void SensorY(E& e, S& s, const L& l);
void SensorZ(E& e, S& s, const L& l);
void Vibration(E& e, S& s, const L& l);

}  // namespace story_cmd

namespace story_cmd {

// The handlers share one parameter list of engine, slot and line. A definition with different
// parameters would be a separate overload and leave the function declared here undefined.
void SetCommonPack(E& e, S& s, const L& l);
void SetImagePack(E& e, S& s, const L& l);
void SetSoundEffectPack(E& e, S& s, const L& l);
void SetVoicePack(E& e, S& s, const L& l);
void SetFullPicturePack(E& e, S& s, const L& l);
void SetBackground(E& e, S& s, const L& l);
void AddBgmPack(E& e, S& s, const L& l);
void AddAvatarPack(E& e, S& s, const L& l);
void ChangeBackground(E& e, S& s, const L& l);
void ResetScene(E& e, S& s, const L& l);
void InitScene(E& e, S& s, const L& l);
void BattleScene(E& e, S& s, const L& l);
void ExtraScene(E& e, S& s, const L& l);
void StaffRollScene(E& e, S& s, const L& l);
void BattleId(E& e, S& s, const L& l);
void BattleRounds(E& e, S& s, const L& l);
void BattleTime(E& e, S& s, const L& l);
void BattleStage(E& e, S& s, const L& l);
void BattleMusic(E& e, S& s, const L& l);
void BattleCpuLevel(E& e, S& s, const L& l);
void BattleFighters(E& e, S& s, const L& l);
void BattleColors(E& e, S& s, const L& l);
void BattleVoices(E& e, S& s, const L& l);
void BattleLife(E& e, S& s, const L& l);
void BattleFinishLife(E& e, S& s, const L& l);
void BattleBoss(E& e, S& s, const L& l);
void BattleHeatRecover(E& e, S& s, const L& l);
void BattleVoiceOff(E& e, S& s, const L& l);
void BattleShadow(E& e, S& s, const L& l);
void BattleExSetting(E& e, S& s, const L& l);
void BattleAddSkillCounter(E& e, S& s, const L& l);

}  // namespace story_cmd

namespace story_cmd {

// General names such as Message, Select and Update are kept apart from others by the namespace, so
// code outside it has to qualify them.
void WaitSkippable(E& e, S& s, const L& l);
void WaitStart(E& e, S& s, const L& l);
void WaitClick(E& e, S& s, const L& l);
void TextWindow(E& e, S& s, const L& l);
void TextWindowDraw(E& e, S& s, const L& l);
void Message(E& e, S& s, const L& l);
void Select(E& e, S& s, const L& l);
void MessageBlank(E& e, S& s, const L& l);
void MessageClear(E& e, S& s, const L& l);
void MessageSpeed(E& e, S& s, const L& l);
void SetWindowAlpha(E& e, S& s, const L& l);
void ChangeWindowAlpha(E& e, S& s, const L& l);
void Update(E& e, S& s, const L& l);

}  // namespace story_cmd
