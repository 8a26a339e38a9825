// The battle's 3-D effect files: the three effect packs (slots 101 to 103: models, event
// files, motion files) and their image packs (slots 59 to 61) go into the engine's event,
// texture-list, motion-file, motion, model and model-object tables, bound to each other by
// name. Motion files and models are published by name (the extension cut off) in the
// handle-list manager's lasting hashes for stages, objects and commands to find, and every
// slot of its handle pool gets a model-object instance sized for the largest model. Run
// once by the battle scene's asset registration; main thread only.
#pragma once
#include <cstdint>

// 1 when every set registered; 0 with the reason logged by the effect pack's name (a model
// of an unknown format or that cannot be read, a model, mesh or bone a link names that is
// not there), its slot in `failedSlot`, the rest left out. A file a full table has no room
// for is reported and left out.
int BATTLE_RegisterEffectFiles(uint32_t* failedSlot = nullptr);

// The same steps for one set in the slots given (the match screens' "eff3d_e1.pac" and its
// images), then the pool's instances and the stream frame: 1 when it registered, 0 with
// the reason logged by the pack's name and the rest left out.
int BATTLE_RegisterEffectSet(uint32_t effectSlot, uint32_t imageSlot);
