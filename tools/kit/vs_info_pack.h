// The sample VS screen: "etc/vsinfo.pac" (two panels that show the off-screen targets,
// a "VS" mark, and a script whose "MainObject" draws each side's art into its target over
// the side's colour, then ends after three seconds), each fighter's art packs
// "etc/cmn_ch_f_<code>.pac", "cmn_ch_g_<code>.pac" and "cmn_bl_c_<code>.pac" (also for the
// alternate code "q1"), the name plates "etc/cmn_nm_d.pac" and the music
// "sound/bgm/04_vsinfo.pac".
#pragma once
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

// How long the sample's main object lives, in frames.
constexpr int32_t kSampleVSFrames = 180;

Bytes WriteSampleVSInfoPack();
bool WriteSampleVSInfo(const std::string& dataRoot);

}  // namespace kit
