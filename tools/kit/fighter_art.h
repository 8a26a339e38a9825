// The roster fighters' pictures: one simple figure per fighter (its own build, marks and
// colours, fighter_looks.h), drawn from a small skeleton into 8-bit pictures of palette
// indices, one picture per pose. The active pose of an attack reaches the far edge of its attack box
// with a striking limb and a spark. The palettes give the indices their colours, one
// colour scheme each; no outside art.
//
//   FighterArt art("vs");
//   const std::string cell = art.Cell(Pose::Punch, &box);  // the cell's collision file
//   art.Common("CmnActFWalk");  // the cells a common action plays, and whether it loops
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/fighter_looks.h"
#include "tools/kit/jonbin.h"
#include "tools/kit/pac.h"

namespace kit {

enum class Pose {
  Stand, Breathe, Walk0, Walk1, Crouch, JumpUp, JumpDown, Dash, BackDash, Guard, CrouchGuard, AirGuard,
  Hit, CrouchHit, AirHit, Down, GetUp, Stagger, Burst, Entry, Win, Lose,
  // Attacks: the start-up and the recovery, and the active poses that reach a box.
  Windup, Recover, Punch, Kick, Grab, Slam, Palm,
};

class FighterArt {
 public:
  // The figure of fighter `code` in its own look (fighter_looks.h).
  explicit FighterArt(const std::string& code);

  // The cell of a pose, made once: its picture over the fighter's hurt box; with an attack
  // box, the pose strikes to the box's far edge and the cell carries the box. Answers the
  // cell's name (`name` when given, else one made from the pose).
  std::string Cell(Pose pose, const JonRect* attack = nullptr, const std::string& name = "");

  // The cells a common action plays, with their frames, and whether it loops. Actions
  // whose handlers wait for their end run out after the same frames as the shared body's.
  struct ActionLook {
    std::vector<std::pair<std::string, uint32_t>> cells;
    bool loop = true;
  };
  ActionLook Common(const std::string& action);

  // The collision files of the cells made so far, their pictures and the palette pack
  // (kPalettesPerColour palettes a colour).
  std::vector<PacEntry> Cells() const { return cells_; }
  std::vector<PacEntry> Images() const { return images_; }
  Bytes Palettes() const;

 private:
  std::string code_;
  const FighterLook& look_;
  std::map<std::string, bool> made_;
  std::vector<PacEntry> cells_;
  std::vector<PacEntry> images_;
};

}  // namespace kit
