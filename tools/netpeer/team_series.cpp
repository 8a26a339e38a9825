/*
 * Follows the step changes flagged in the shared network mode work, building and running one step
 * object at a time. Begin asks for the first step and Frame takes it from there. The information
 * flow runs beside its step and leaves its outcome in flags for the caller.
 */
#include "tools/netpeer/team_series.h"

#include "game/online/network_mode.h"
#include "game/online/network_steps_team.h"

namespace {

using W = GAME_CNetworkModeWork;

std::unique_ptr<GAME_CNetworkModeStep> TeamStep(uint32_t id) {
  switch (id) {
    case W::kTeamBtlChrSel:
      return std::make_unique<GAME_CNetworkModeStep_TeamBtlChrSel>();
    case W::kTeamBtlInfo:
      return std::make_unique<GAME_CNetworkModeStep_TeamBtlInfo>();
    case W::kTeamBtl:
      return std::make_unique<GAME_CNetworkModeStep_TeamBtl>();
    default:
      return nullptr;
  }
}

}  // namespace

void TeamSeries::Begin() {
  GAME_GetNetworkModeWork()->ChangeStep(W::kTeamBtlChrSel);
  stepId_ = 0;
  infoRunning_ = fightReady_ = finalShown_ = false;
  // Keeps Frame from returning at once; Enter is called there, on a fresh object.
  step_ = TeamStep(W::kTeamBtlChrSel);
}

uint32_t TeamSeries::Frame() {
  if (!step_) return 0;
  W* work = GAME_GetNetworkModeWork();
  uint32_t entered = 0;
  if (work->stepChanged) {
    // Cleared before Enter, so a change flagged during Enter or RunPhase is kept for the next
    // call.
    work->stepChanged = 0;
    entered = stepId_ = work->stepId;
    step_ = TeamStep(stepId_);
    if (!step_) return entered;
    step_->Enter();
    // The information screen comes with its step: after the character select and after
    // every fight.
    if (stepId_ == W::kTeamBtlInfo) {
      TeamBtlInfo_ResetSlot(info_);
      infoRunning_ = true;
    }
  }
  step_->RunPhase();
  if (infoRunning_ && info_.Step() == 1) {
    infoRunning_ = false;
    // An aborted flow sets neither flag; an end in kReady means the final result, any other end a
    // fight.
    if (info_.aborted) return entered;
    if (info_.flowStep == TeamBtlInfoState::kReady) finalShown_ = true;
    else fightReady_ = true;
  }
  return entered;
}

bool TeamSeries::TakeFightReady() {
  const bool ready = fightReady_;
  fightReady_ = false;
  return ready;
}
