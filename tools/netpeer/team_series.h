// netpeer's stand-in for the game's network task during a team series: the team steps
// (character select, information, fight) run once a frame as the task runs them, with the
// information screen's flow but none of its pictures (the steps start no scenes without the
// game's application). The fights themselves are the game's.
#pragma once
#include <cstdint>
#include <memory>

#include "game/online/network_step.h"
#include "game/ui/team_btl_info_state.h"

class TeamSeries {
 public:
  // Enters the character select step, as the room step does once the host ordered it.
  void Begin();
  // After a frame's network tasks: the current step's phase, then the information flow.
  // The id of a step entered this frame, else 0; a step other than the three ends the series.
  uint32_t Frame();
  bool Running() const { return step_ != nullptr; }
  uint32_t StepId() const { return stepId_; }
  uint32_t Phase() const { return step_ ? step_->phase : 0; }
  // The information flow has set up the next fight; true once per fight.
  bool TakeFightReady();
  // The information flow's step while the screen stands, else 0.
  uint32_t InfoFlow() const { return infoRunning_ ? info_.flowStep : 0; }
  // The information flow has shown the series' final result.
  bool FinalShown() const { return finalShown_; }

 private:
  std::unique_ptr<GAME_CNetworkModeStep> step_;
  uint32_t stepId_ = 0;
  TeamBtlInfoState info_;
  bool infoRunning_ = false, fightReady_ = false, finalShown_ = false;
};
