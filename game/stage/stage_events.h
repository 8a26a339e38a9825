// How a stage uses its event files and motion files. An event file's five record tables
// name, in this order, textures, motion files, particle templates, sounds and bones; the
// stage resolves each name into the table's binding (a texture list, a motion file, a
// template index, nothing for sounds, which play by name, and a bone index). A stage motion
// file keeps its bone motion in binding 0 and two node maps for its materials.
#pragma once
#include <cstdint>

class KS_CEvent;

enum KS_StageEventTable : uint32_t {
  kEventTextures = 0,
  kEventMotionFiles = 1,
  kEventParticles = 2,
  kEventSounds = 3,
  kEventBones = 4,
};

// Node map 0: per file material its material motion; node map 1: per model material the
// file material that drives it. 0xFFFFFFFF for none in both.
constexpr uint32_t kMapMaterialMotion = 0;
constexpr uint32_t kMapBoundFileMaterial = 1;

// Binding i of a table of the event, null for no event or i out of range.
const uint32_t* KS_EventBinding(const KS_CEvent* event, uint32_t table, uint32_t i);
// The name of record i of a table, null for no event or i out of range.
const char* KS_EventRecordName(const KS_CEvent* event, uint32_t table, uint32_t i);
