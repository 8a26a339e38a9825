#include "tools/kit/battle_packs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <vector>

#include "Scene/Battle/battle_content.h"
#include "game/framework/music_table.h"
#include "tools/kit/boot_packs.h"
#include "tools/kit/cockpit_pack.h"
#include "tools/kit/dds.h"
#include "tools/kit/fighter_packs.h"
#include "tools/kit/gallery_sound_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/mmot.h"
#include "tools/kit/mua.h"
#include "tools/kit/pac.h"
#include "tools/kit/sample_fighter.h"
#include "tools/kit/sound_pack.h"
#include "tools/kit/voice_packs.h"

namespace kit {
namespace {

constexpr const char* kBattleCodes[] = {"vs", "pk", "gb", "os", "e0"};
// The rest of the roster: the sample fighter's content under their codes, each in a look of
// its own (with empty effect and sound packs), so that any fighter the character select
// gives a battle loads.
constexpr const char* kOtherRoster[] = {"dv", "kd", "im", "sm", "qr", "ts", "zk", "iv",
                                        "mi", "vg", "ys", "rp", "gh", "tw", "od"};

// The pictures of the fuzz seeds are this many times smaller on each side than the sample
// data set's: the same entries, names and formats in a few pixels, so that an input costs
// little to copy and decode.
constexpr uint32_t kSampleScale = 1, kSeedScale = 8;

Bytes EmptyPack() { return WritePac({}); }

// A plain image with a lighter frame.
Bytes HipPicture(uint32_t width, uint32_t height, uint32_t colour) {
  HipImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, colour);
  for (uint32_t x = 0; x < width; ++x) image.pixels[x] = image.pixels[size_t(height - 1) * width + x] = 0xFFFFFFFFu;
  return WriteHip(image);
}

Bytes DdsPicture(uint32_t side, uint32_t colour) {
  DdsImage image;
  image.width = image.height = side;
  image.levels.push_back(ArgbBytes(std::vector<uint32_t>(size_t(side) * side, colour)));
  return WriteDds(image);
}

// Whether the fighter of this lower-case code plays its boss version from a script pack of
// its own: the arcade's last fights bring it.
bool HasBossScriptPack(const std::string& code) {
  for (int fighter = 0; fighter < kRosterFighters; ++fighter)
    if (battle_content::HasBossScript(fighter) && code.size() == 2 &&
        std::tolower(static_cast<unsigned char>(kRosterCodes[fighter][0])) == code[0] &&
        std::tolower(static_cast<unsigned char>(kRosterCodes[fighter][1])) == code[1])
      return true;
  return false;
}

// A fighter's packs are the sample fighter's (the shared effects' for "e0"); its extra
// images are an empty pack, and its boss version runs the same script.
bool WriteFighter(const std::string& dataRoot, const std::string& code) {
  const std::string base = dataRoot + "/char/char_" + code;
  const BattlePacks packs = code == "e0" ? WriteCommonEffectPacks(true) : WriteSampleFighterPacks(code);
  bool ok = WriteFile(base + "_img.pac", packs.img);
  ok &= WriteFile(base + "_vri.pac", EmptyPack());
  ok &= WriteFile(base + "_scr.pac", packs.scr);
  if (HasBossScriptPack(code)) ok &= WriteFile(dataRoot + "/char/char_boss_" + code + "_scr.pac", packs.scr);
  ok &= WriteFile(base + "_pal.pac", packs.pal);
  ok &= WriteFile(base + "_col.pac", packs.col);
  return ok;
}

bool WriteSounds(const std::string& dataRoot) {
  bool ok = true;
  for (int i = 0; i < 2; ++i)
    for (const char* code : {kSampleFighters[i], kSampleRivals[i]}) {
      // Each fighter's pair voices are against the one it meets first.
      const char* other = code == kSampleRivals[i] ? kSampleFighters[i] : kSampleFighters[1 - i];
      for (const char* folder : {"/sound/voice/", "/sound/voice_eng/"})
        ok &= WriteSampleVoicePacks(dataRoot + folder, code, other);
      // As many effects as the sound gallery offers any of these fighters (13 at most).
      ok &= WriteFile(dataRoot + "/sound/se/se" + code + ".pac", WriteFighterEffectPack(code, 13));
    }
  for (const char* code : kOtherRoster) {
    for (const char* folder : {"/sound/voice/", "/sound/voice_eng/"})
      ok &= WriteSampleVoicePacks(dataRoot + folder, code, kSampleFighters[0], VoiceLength::Brief);
    ok &= WriteFile(dataRoot + "/sound/se/se" + code + ".pac", EmptyPack());
  }
  // One tune under every fighter theme, versus and boss track, so that any pairing character
  // select makes finds its music, and under the voiced and astral tracks every battle lists.
  const Bytes tune = WriteSoundPack({{"bgm", 22050, 196.0f}}, SoundCodec::OggVorbis, 2, 44100);
  for (int track = 0; track < kMusicTrackCount; ++track) {
    const bool battleMusic = (track >= 14 && track <= 31) || (track >= 53 && track <= 61) || track == 79 ||
                             track == 81 || track == 82 || track == 48 || (track >= 63 && track <= 65);
    if (battleMusic) ok &= WriteFile(dataRoot + "/sound/bgm/" + kMusicTracks[track], tune);
  }
  const Bytes low = WriteSoundPack({{"bgm", 22050, 110.0f}}, SoundCodec::OggVorbis, 2, 44100);
  ok &= WriteFile(dataRoot + "/sound/bgm/" + kMusicTracks[kInterludeMusic], low);
  return ok;
}

bool WriteBackgrounds(const std::string& dataRoot) {
  const std::string bg = dataRoot + "/bg/cmn/";
  std::vector<std::string> names = {"bg_exultimate", "bg_exultimatefinish"};
  for (const char* code : kSampleFighters) names.push_back(std::string("bg_exastral") + code);
  for (const char* code : kSampleRivals) names.push_back(std::string("bg_exastral") + code);
  for (const char* code : kOtherRoster) names.push_back(std::string("bg_exastral") + code);
  bool ok = true;
  for (const std::string& name : names) {
    ok &= WriteFile(bg + name + ".pac", WriteBackgroundModelPack(name));
    ok &= WriteFile(bg + name + "_img.pac", EmptyPack());
  }
  return ok;
}

// The lens flare's atlas: three quadrants hold a soft glow each and the fourth (lower
// right) is split the same way again, down to cells of 8 pixels, so every element of the
// flare finds a glow of its own size.
Bytes LensFlarePicture() {
  constexpr uint32_t kSide = 128, kSmallest = 8;
  std::vector<uint32_t> pixels(size_t(kSide) * kSide);
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      uint32_t cell = kSide, cx = x, cy = y;
      while (cell > kSmallest && cx >= cell / 2 && cy >= cell / 2) cell /= 2, cx -= cell, cy -= cell;
      if (cell > kSmallest) cell /= 2, cx %= cell, cy %= cell;
      const float half = float(cell) / 2.0f;
      const float dx = (float(cx) + 0.5f - half) / half, dy = (float(cy) + 0.5f - half) / half;
      const float glow = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      pixels[size_t(y) * kSide + x] = uint32_t(glow * glow * 255.0f) << 24 | 0xFFF0D0u;
    }
  DdsImage image;
  image.width = image.height = kSide;
  image.levels.push_back(ArgbBytes(pixels));
  return WriteDds(image);
}

bool WriteEffects(const std::string& dataRoot) {
  bool ok = true;
  std::vector<const char*> codes(std::begin(kBattleCodes), std::end(kBattleCodes));
  codes.insert(codes.end(), std::begin(kOtherRoster), std::end(kOtherRoster));
  for (const char* code : codes) {
    const std::string base = dataRoot + "/eff3d/eff3d_" + std::string(code);
    ok &= WriteFile(base + ".pac", WritePac({{"model.pac", EmptyPack()}}));
    ok &= WriteFile(base + "_img.pac", EmptyPack());
  }
  ok &= WriteFile(dataRoot + "/etc/bgeff_lensflare.pac", WritePac({{"lensflare.dds", LensFlarePicture()}}));
  return ok;
}

// The six sub-packs of the HUD images: pictures, paletted pictures and their palettes, DDS
// pictures, stage pictures (the stage code at characters 6 to 9) and more pictures; the
// plain pictures gain `extra`. Picture sides are divided by `scale`.
Bytes HudImagePack(uint32_t scale, std::vector<PacEntry> extra = {}) {
  const uint32_t side = 32 / scale;
  HipImage paletted;
  paletted.width = paletted.height = side;
  paletted.format = 1;
  paletted.pixels.assign(size_t(side) * side, 1);
  paletted.palette.assign(256, 0xFF2040C0u);
  extra.push_back({"cp_gauge.hip", HipPicture(128 / scale, 16 / scale, 0xFFE0C020u)});
  extra.push_back({"cp_timer.hip", HipPicture(64 / scale, 32 / scale, 0xFF202020u)});
  Bytes pictures = WritePac(extra);
  Bytes faces = WritePac({{"cp_face.hip", WriteHip(paletted)}});
  Bytes palettes = WritePac({{"cp_face.hpl", WriteHipPalette(std::vector<uint32_t>(256, 0xFFC04020u))}});
  Bytes dds = WritePac({{"cp_round.dds", DdsPicture(side, 0xFF40C040u)}});
  Bytes stages = WritePac({{"cpstg_base.hip", HipPicture(64 / scale, 32 / scale, 0xFF806040u)},
                           {"cpstg_mdlt.hip", HipPicture(64 / scale, 32 / scale, 0xFF408060u)}});
  Bytes more = WritePac({{"cp_burst.hip", HipPicture(side, side, 0xFF4080E0u)}});
  return WritePac({{"cp_img.pac", pictures}, {"cp_face.pac", faces}, {"cp_pal.pac", palettes},
                   {"cp_dds.pac", dds},      {"cp_stage.pac", stages}, {"cp_more.pac", more}});
}

// Two pictures of a fighter HUD pack, named for the two sample fighters, their sides divided
// by `scale`.
Bytes FighterPictures(const std::string& prefix, const std::string& vs, const std::string& pk, bool dds,
                      uint32_t scale) {
  auto picture = [dds, scale](uint32_t colour) {
    return dds ? DdsPicture(32 / scale, colour) : HipPicture(64 / scale, 32 / scale, colour);
  };
  return WritePac({{prefix + vs, picture(0xFFC03030u)}, {prefix + pk, picture(0xFF3030C0u)}});
}

Bytes DynamicImagePack(uint32_t scale) {
  const uint32_t side = 32 / scale;
  return WritePac({{"dynamic.pac", WritePac({{"cp_dyn00.hip", HipPicture(side, side, 0xFFFFFFFFu)},
                                             {"cp_dyn01.hip", HipPicture(side, side, 0xFF808080u)}})}});
}

// The fighter picture packs of slots 69 to 73, with their file names.
std::vector<PacEntry> FighterPicturePacks(uint32_t scale) {
  return {{"cmn_ch_e.pac", FighterPictures("cmn15_ch_e_", "vs1.hip", "pk2.hip", false, scale)},
          {"cmn_ch_l.pac", FighterPictures("cmn_ch_l_", "vs.hip", "pk.hip", false, scale)},
          {"cmn_bl_b.pac", FighterPictures("cmn_bl_b_", "vs.dds", "pk.dds", true, scale)},
          {"cmn_nm_b.pac", FighterPictures("cmn_nm_b_", "vs0.hip", "pk0.hip", false, scale)},
          {"cmn_nm_c.pac", FighterPictures("cmn_nm_c_", "vs.hip", "pk.hip", false, scale)}};
}

bool WriteHud(const std::string& dataRoot) {
  const std::string etc = dataRoot + "/etc/";
  bool ok = WriteFile(etc + "cockpit.pac", WriteCockpitPack());
  ok &= WriteFile(etc + "cockpit_img.pac", WriteCompressedPac(HudImagePack(kSampleScale, CockpitPictures())));
  ok &= WriteFile(etc + "cockpit_dynamicimg.pac", DynamicImagePack(kSampleScale));
  for (const PacEntry& pack : FighterPicturePacks(kSampleScale)) ok &= WriteFile(etc + pack.name, pack.data);
  return ok;
}

}  // namespace

Bytes WriteBackgroundModelPack(const std::string& name) {
  MuaFile model;
  MuaSkeleton skeleton;
  skeleton.nodes.resize(1);
  skeleton.nodes[0].name = "root";
  skeleton.nodes[0].frameCount = 1;
  model.skeletons.push_back(skeleton);
  return WritePac({{name + ".MUA", WriteMua(model)}});
}

bool WriteBattleLoadFuzzSeeds(const std::string& root) {
  auto seed = [](const Bytes& hud, const Bytes& pictures) {
    // Sized at once and copied in place: gcc -O3 misreads inserts into a two-byte vector.
    Bytes bytes(2 + hud.size() + pictures.size());
    bytes[0] = uint8_t(hud.size());
    bytes[1] = uint8_t(hud.size() >> 8);
    std::copy(pictures.begin(), pictures.end(), std::copy(hud.begin(), hud.end(), bytes.begin() + 2));
    return bytes;
  };
  const Bytes pictures = FighterPictures("cmn15_ch_e_", "vs1.hip", "pk2.hip", false, kSeedScale);
  const Bytes hud = WritePac({{"cp_img.pac", WritePac({{"cp_a.hip", HipPicture(8, 8, 0xFF808080u)}})}});
  const std::string folder = root + "/battle_load_fuzz/";
  bool ok = WriteFile(folder + "compressed.bin", seed(WriteCompressedPac(hud), pictures));
  ok &= WriteFile(folder + "plain.bin", seed(hud, WriteCompressedPac(pictures)));
  return ok;
}

bool WriteBattleHudFuzzSeeds(const std::string& root) {
  std::vector<PacEntry> slots = {{"cockpit_img.pac", HudImagePack(kSeedScale)}};
  for (const PacEntry& pack : FighterPicturePacks(kSeedScale)) slots.push_back(pack);
  slots.push_back({"cockpit_dynamicimg.pac", DynamicImagePack(kSeedScale)});
  const std::string folder = root + "/battle_hud_fuzz/";
  bool ok = WriteFile(folder + "sample.bin", WritePac(slots));
  ok &= WriteFile(folder + "hud_only.bin", HudImagePack(kSeedScale));
  return ok;
}

bool WriteBattleEffectFuzzSeeds(const std::string& root) {
  const Bytes effects = WritePac({{"model.pac", WritePac({{"ef_sample.MUA", WriteMua(SampleMua())}})},
                                  {"event.pac", EmptyPack()},
                                  {"motion.pac", WritePac({{"ef_sample.mot", WriteMmot(SampleMmot())}})}});
  const Bytes images = WritePac({{"ef_sample.dds", DdsPicture(8, 0xFF8080FFu)}});
  const std::string folder = root + "/battle_effect_fuzz/";
  bool ok = WriteFile(folder + "sample.bin", WritePac({{"eff3d_vs.pac", effects},
                                                       {"eff3d_pk.pac", EmptyPack()},
                                                       {"eff3d_e0.pac", WritePac({{"model.pac", EmptyPack()}})},
                                                       {"eff3d_vs_img.pac", images},
                                                       {"eff3d_pk_img.pac", EmptyPack()},
                                                       {"eff3d_e0_img.pac", EmptyPack()}}));
  ok &= WriteFile(folder + "effects_only.bin", effects);
  return ok;
}

bool WriteBattlePacks(const std::string& dataRoot) {
  bool ok = true;
  for (const char* code : kBattleCodes) ok &= WriteFighter(dataRoot, code);
  for (const char* code : kOtherRoster) ok &= WriteFighter(dataRoot, code);
  ok &= WriteSounds(dataRoot);
  ok &= WriteBackgrounds(dataRoot);
  ok &= WriteEffects(dataRoot);
  ok &= WriteHud(dataRoot);
  return ok;
}

}  // namespace kit
