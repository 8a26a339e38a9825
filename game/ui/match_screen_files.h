// File steps the match screens share: queue a pack into a preloaded-file slot, ask whether
// it arrived, unpack it, view it as an archive and register its images under names. A pack
// the data folder lacks is logged once and leaves an empty slot, which every step takes as
// an empty archive, so a screen goes on without it.
#pragma once
#include <cstdint>

#include "Scene/Battle/battle_scene.h"
#include "engine/core/pac_archive.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_base.h"

class BG_CBase;
class GAME_CETCObjParam;
class VX_CText_ATF;

namespace match_files {

constexpr int32_t kNoRequest = -1;

// The request index of the read, or kNoRequest when the file cannot be read (logged).
int32_t LoadIntoSlot(uint32_t slot, const char* path);
// 1 once the request has finished (kNoRequest counts as finished).
int IsLoaded(int32_t request);
// Unpacks a compressed pack in the slot (a plain one stays); a pack that cannot be
// unpacked is logged and its slot reads empty.
void UnpackSlot(uint32_t slot);
VX_PacArchive SlotArchive(uint32_t slot);
VX_PacArchive SubArchive(const VX_PacArchive& pack, uint32_t index);
// Registers entry `index` of the archive as a one-texture list under `name` on layer 0.
void RegisterEntry(const VX_PacArchive& pack, uint32_t index, const char* name);
// Registers every entry of the archive under its own name.
void RegisterAll(const VX_PacArchive& pack);
// Gives every entry of the archive to the layer-0 name it matches, leaving other names
// unregistered (a language pack's replacement images).
void ReplaceAll(const VX_PacArchive& pack);
// The entry named `name` (whole 32-byte names): the first match, or the last with `last`;
// `fallback` when none matches.
uint32_t FindEntry(const VX_PacArchive& pack, const char* name, uint32_t fallback, bool last = false);
// The fighter's two-letter file code, lower case (upper with `upper`); fighter 0's for an
// index outside the roster.
void FighterCode(int32_t fighter, char code[3], bool upper = false);
// Creates the next scene of the factory's kind at the scenes' priority.
template <class Factory>
void AddScene() {
  Factory factory;
  if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) tasks->AddTask(&factory, SCENE_CBase::kPriority);
}
// The screen's stage: the stage manager emptied, then a stage task of the stage class
// (priority 0) from the model and image packs in the slots, animating even while the
// program is busy. Null, the manager left empty, when it cannot be made (the stage logs
// why); the screen then shows without it.
BG_CBase* AddScreenStage(int32_t stageClass, uint32_t modelSlot, uint32_t imageSlot);
// The layout pack's script is detached from layer 0 (an earlier screen's points into its
// freed pack); a pack with fewer than `parts` parts is logged by its path. 1 when whole.
int OpenLayout(const VX_PacArchive& layout, uint32_t parts, const char* path);
// Adds the layout's animation part and attaches its script part on layer 0; a refused
// script is logged by the path.
void AttachLayout(const VX_PacArchive& layout, uint32_t animations, uint32_t script, const char* path);
// Copies entry `entry` of scene text `text` into the object's text (at most 511 units and
// a closing zero) and answers the text's table; null, the text untouched, without one.
const VX_CText_ATF* CopySceneText(GAME_CETCObjParam& object, uint32_t text, int32_t entry);
// The language index from which screens load their own language pack of images.
constexpr int kFirstPackedLanguage = 4;
inline bool HasLanguagePack() { return GAME_GetLanguageIndex() >= kFirstPackedLanguage; }

}  // namespace match_files
