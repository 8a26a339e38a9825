// Writes stage packs: the model pack (entry 0 the model, 1 a pack of event files, 2 a pack
// of motion files, 3 the ambient sound bank, 4 a pack of camera motions for the stage
// introduction; trailing empty groups are left out, inner ones written as empty packs) and
// the texture pack (one image per entry). A stage's event files name, in tables 0 to 4,
// textures, motion files, particle templates, sounds and bones, and their commands begin
// with a settings block ended by opcode 1 (empty or not: the stage starts its events with
// the stage record as their target, and the timeline runs from the block's end). SampleStage is the
// sample's stage 0: a floor and a back wall, a swaying lamp with a node motion and an
// event (a spark and a gust sound, and a settings block that makes the floor wood), an
// ambient loop and an introduction camera motion.
#pragma once
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/pac.h"

namespace kit {

struct StageModelPack {
  PacEntry model;  // named "<name>.MUA"
  std::vector<PacEntry> events;
  std::vector<PacEntry> motions;
  std::vector<PacEntry> sounds;
  std::vector<PacEntry> cameras;
};

Bytes WriteStageModelPack(const StageModelPack& pack);
Bytes WriteStageTexturePack(const std::vector<PacEntry>& images);

StageModelPack SampleStage();
std::vector<PacEntry> SampleStageImages();
// cmn/bg_base.pac and cmn/bg_base_img.pac under the folder (the data set's "bg").
bool WriteSampleStage(const std::string& dataRoot);
// The interlude stages 13, 18 and 32 ("1_0/bg_gate_open", "1_5/bg_monolis_fall" and
// "1_5_vr/bg_gate_open_2" with their "_img" packs) under the folder: the sample stage with
// a wall of its own colour and a three-second camera sweep as its camera motion.
bool WriteInterludeStages(const std::string& dataRoot);
// Seeds of the stage-loading fuzz target: a stage id byte (id + 1), the model pack's length
// (u16) and the model and texture packs of the sample stage, for a few stage classes.
bool WriteStageFuzzSeeds(const std::string& root);

}  // namespace kit
