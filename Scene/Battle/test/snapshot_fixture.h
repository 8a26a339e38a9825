// A battle's simulated state saved at one frame and put back later in the same process, so
// a run can be stepped again from that frame with the same inputs: the object manager (its
// words, lists, work pools and round sequence) and every object slot, the camera with its
// engine camera, the stage manager's words, the fade layers' counters, generators 0 and 1,
// the battle key controllers of pads 0 and 1, the replay record and frame, the global
// work values, the arcade and lesson engines' event slots, the lesson's or challenge's
// record and the abyss run's. The pools are fixed, so a restore puts each object back in its own slot; a
// snapshot is good only within the battle it was taken in (Restore refuses another one).
//
// Presentation (particles, models, sounds, the HUD's objects, the stage nodes' shown flags)
// is not saved: a restore leaves it as it is, and is refused when an object's particles,
// model or palettes changed since the save. The game work (score bonuses, session records)
// is not saved either: frames stepped again pay their bonuses again. A successful Save or
// Restore allocates nothing: the storage is taken when the snapshot is made.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class BattleSnapshot {
 public:
  BattleSnapshot();
  ~BattleSnapshot();
  BattleSnapshot(const BattleSnapshot&) = delete;
  BattleSnapshot& operator=(const BattleSnapshot&) = delete;

  // Saves the running battle's state; false when no battle runs (no pools).
  bool Save();
  // Puts the saved state back; false, changing nothing, when nothing was saved, the battle
  // is not the one saved (a later battle, even in the same pools, or its scripts or fade
  // layers made anew) or an object's presentation handles changed.
  bool Restore();
  bool Saved() const;
  // Why the last Save or Restore failed.
  const std::string& Error() const { return error_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::string error_;
};
