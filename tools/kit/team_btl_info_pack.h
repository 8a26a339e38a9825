// The sample team-battle information screen "etc/teambtlinfo.pac": a backdrop, the two
// member columns, a line for each match fought and the next pair, win/lose marks, the team
// results and the "Extra Match" label, with a "WinBase" script that shows them for four
// seconds and ends (the screen's music packs are written with the other screens').
#pragma once
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

// How long the sample's "WinBase" lives, in frames.
constexpr int32_t kSampleTeamInfoFrames = 240;

Bytes WriteSampleTeamBtlInfoPack();
bool WriteSampleTeamBtlInfo(const std::string& dataRoot);

}  // namespace kit
