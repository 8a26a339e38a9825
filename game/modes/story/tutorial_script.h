// The lesson engine of tutorial and challenge battles: lesson scripts open the coach's
// message window, type guide texts, wait for the player and fill the mission runtime
// (training_mode_info.h) with the lesson's rule or recipe, the enemy's behaviour, gauges
// and demos. The command set is lesson_commands.def; scripts link like the arcade's.
#pragma once
#include "game/modes/story/event_script_base.h"

class GAME_CTutorialScript : public GAME_CEventScriptBase {
 public:
  // Special-object positions of a slot.
  static constexpr uint32_t kMainWindow = 0, kSecondWindow = 1, kEffect = 3;
  static constexpr float kWindowY = 252.0f;
  static constexpr uint32_t kWindowLayer = 36;
  // File slots of the player's and the coach's sample packs.
  static constexpr uint32_t kPlayerSampleSlot = 117, kCoachSampleSlot = 118;

  GAME_CTutorialScript();
  int Link() override;

  using Handler = void(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static Handler WaitMessage, ButtonPushWait, CreateMsgWindow, DeleteMsgWindow, SetMsgWindowFace,
      DeleteMsgWindowFace, RequstMessage, SuccessCondition, AllClearFigure, SuccessTime, HpSet, HeatSet, HpHeal,
      HeatHeal, BarstHeal, EnemyGuard, EnemyStatus, EnemyUkemi, SetCounter, SetSpecialGauge, SuccessComboSet,
      SuccessText, TitleText, CPEffectPlay, CPEffectDelete, SetPlayerSample, SetCoachSample, PlaySamplePlay,
      FlashIcon, GotoNextLesson, SetLessonType, SetAstralMission, SetCorner;
};
