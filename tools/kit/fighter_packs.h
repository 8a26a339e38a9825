// Test fighter packs: the four packs of one fighter as the battle reads them from its file
// slots (sprite images "char_%s_img.pac", scripts "char_%s_scr.pac", palettes
// "char_%s_pal.pac", cells "char_%s_col.pac"), and the same four of the shared effects
// (code "e0"). A fighter's script has every common action, a forward and a backward walk
// and an effect spawner; the shared effect script has every common object the battle core
// creates by name. Each cell has a collision file naming one image of the image pack.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/fighter_art.h"
#include "tools/kit/jonbin.h"
#include "tools/kit/ksscript.h"
#include "tools/kit/pac.h"

namespace kit {

struct BattlePacks {
  Bytes img, scr, pal, col;
};

// Speeds of the test fighter's walks (1/1000 pixel a frame, forward positive).
constexpr int32_t kTestWalkSpeed = 6000;
constexpr int32_t kTestBackWalkSpeed = -4000;
// The action that creates the looping common effect "EffLoop" every other frame.
constexpr const char* kTestSpawnerAction = "EffectSpawner";
// Hurt box of every test cell, in image pixels (y downward from the feet).
constexpr float kTestHurtBox[4] = {-40, -180, 80, 180};
// The action that holds a cell with the hurt box and an attack box reaching forward; its
// attack data is the test's to fill.
constexpr const char* kTestAttackAction = "KitAttack";
constexpr float kTestAttackBox[4] = {-160, -150, 120, 60};

// Frames of a common action whose handler waits for its end (it runs out into the handler's
// next action); 0 for one that loops until a handler ends it.
int32_t CommonActionFrames(const std::string& action);

// What a fighter's own writer adds to the shared fighter body: its script (after its
// set-up functions and the common actions), and cells of the body image with the hurt box
// of every cell and an attack box or none.
struct FighterPackParts {
  std::string code;
  ScriptBuilder script;
  std::vector<PacEntry> cells;
  // The fighter's own pictures, or null for the shared body.
  FighterArt* art = nullptr;
  // A cell of the body picture; `attack` null for none.
  void BodyCell(const std::string& cell, const JonRect* attack = nullptr);
};

// The packs of a fighter with this file code: `init` writes its set-up functions, then
// come every common action (hit reactions and guards as short loops, the neutral actions
// the handlers wait for as a few frames), then `more` writes the fighter's own actions.
// With `art` the common actions show its poses and the packs hold its pictures and
// palettes; without, every cell shows the shared body picture.
BattlePacks WriteFighterPacks(const std::string& code, const std::function<void(ScriptBuilder&)>& init,
                              const std::function<void(FighterPackParts&)>& more,
                              const std::function<void(ScriptBuilder&)>& moreObjects = {},
                              FighterArt* art = nullptr);

// The packs of the test fighter with this two-letter file code; `more` writes a test's own
// actions after the fighter's, `moreObjects` after those of the fighter's object script.
BattlePacks WriteTestFighterPacks(const std::string& code, const std::function<void(ScriptBuilder&)>& more = {},
                                  const std::function<void(ScriptBuilder&)>& moreObjects = {});
// The cell of the test fighter's attack action: the hurt box and the attack box.
std::string TestAttackCell(const std::string& code);
// A box of another kind on a cell (a marker point of a gimmick), in image pixels.
struct CellMark {
  uint32_t kind;
  JonRect rect;
};
// The collision file of the test fighter's body cell (its picture over the hurt box) with
// the marks added, one box each.
Bytes TestBodyCellWithMarks(const std::string& code, const std::vector<CellMark>& marks);
// The shared effect packs (code "e0"); `later` adds the objects of LaterEffectNames.
BattlePacks WriteCommonEffectPacks(bool later = false);
// The common objects of the shared effect script, in script order; "EffLoop" loops
// forever, every other one shows a few frames and ends.
const std::vector<std::string>& CommonEffectNames();
// Common objects the fighters create too (the barrier guard's, the red spark), after
// those: the sample data set and the sample fighters' worlds have them. The test worlds
// leave them out until their golden hashes are made again (the script's size is hashed).
const std::vector<std::string>& LaterEffectNames();
// Seeds of the sprite and cell fuzz target: an image pack's size, the image pack, then a
// collision pack (the test fighter's and the shared effects').
bool WriteSpriteCellFuzzSeeds(const std::string& root);

}  // namespace kit
