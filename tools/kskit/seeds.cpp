/*
 * Writes the starting inputs of the fuzz targets, each below a folder named after its target.
 * Small archives, texts, saves and replays are built here, and the larger families are left to
 * their own seed writers. Some inputs are built once and reused: the same archive is written
 * plain, nested, scrambled and compressed. The result is true only if every write succeeded.
 */
#include "tools/kskit/seeds.h"

#include "tools/kit/asset_seeds.h"
#include "tools/kit/atf.h"
#include "tools/kit/battle_packs.h"
#include "tools/kit/env_catalogue.h"
#include "tools/kit/event_packs.h"
#include "tools/kit/fighter_packs.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/image_seeds.h"
#include "tools/kit/jvs.h"
#include "tools/kit/legion_packs.h"
#include "tools/kit/ksscript.h"
#include "tools/kit/pac.h"
#include "tools/kit/save_files.h"
#include "tools/kit/sound_seeds.h"
#include "tools/kit/stage_pack.h"
#include "tools/kit/story_stage_packs.h"
#include "tools/kit/story_text_pack.h"
#include "tools/kit/ending_packs.h"
#include "tools/kit/match_screen_packs.h"
#include "tools/kit/tool_font.h"
#include "tools/kit/ui_seeds.h"

namespace kit {

bool WriteFuzzSeeds(const std::string& root) {
  // Results are joined with &=, which does not short-circuit, so a failed write does not keep the
  // later seeds from being written.
  bool ok = true;
  ok &= WriteFile(root + "/atf_fuzz/captions.atf", WriteAtf({{"A", u"alpha"}, {"B", u"beta"}, {"", u""}}));
  const struct {
    uint32_t type;
    const char* name;
  } fonts[] = {{4, "range"}, {5, "map"}, {kToolFontTag, "tagged"}};
  // The text and the 8 by 12 size stay the same, so the three seeds differ only in the font type.
  for (const auto& f : fonts)
    ok &= WriteFile(root + "/tool_font_fuzz/" + f.name + ".bin", WriteToolFont(MakeToolFont(f.type, u"AB .!", 8, 12).font));
  const Bytes pac = WritePac({{"first", {1, 2, 3}}, {"second.bin", Bytes(40, 7)}});
  // An archive inside an archive, beside an entry whose name and body are both empty.
  const Bytes nested = WritePac({{"inner.pac", pac}, {"", {}}}, {20, true});
  ok &= WriteFile(root + "/pac_archive_fuzz/named.pac", pac);
  ok &= WriteFile(root + "/pac_archive_fuzz/nameless.pac", WritePac({{"", {9}}, {"", {8, 7}}}, {0, false}));
  ok &= WriteFile(root + "/pac_archive_fuzz/nested.pac", nested);
  ok &= WriteFile(root + "/pac_archive_fuzz/scrambled.pac", ScramblePac(pac, "fuzz.pac"));
  ok &= WriteFile(root + "/pac_unpack_fuzz/packed.pac", WriteCompressedPac(nested));
  // Mixes line endings and puts a comment between a key and its value, so the seed reaches those
  // cases of the format from the start.
  const std::string display = ":WindowResolutionWidth\n1280\n:DisplayFPS\n# 1 = show , 0 = hide\r\n1\r\n";
  const std::string pad = ":ProductName\nPad\n:LT\nAXIS_Z_P\n:LSAXISX\nAXIS_X\n:A\nUNDEF\n";
  ok &= WriteFile(root + "/config_file_fuzz/display.cfg", Bytes(display.begin(), display.end()));
  ok &= WriteFile(root + "/config_file_fuzz/pad.cfg", Bytes(pad.begin(), pad.end()));
  // Each line is a frame number and what is held from then on, with "-" for nothing; a title line
  // and a trailing comment are included too.
  const std::string padScript = "# title\n60 a\n62 -\n300 start+up # both\n301 -\n";
  ok &= WriteFile(root + "/pad_script_fuzz/walk.txt", Bytes(padScript.begin(), padScript.end()));
  const std::string catalogue = SampleCatalogueText();
  ok &= WriteFile(root + "/catalogue_fuzz/catalog_env.txt", Bytes(catalogue.begin(), catalogue.end()));
  ok &= WriteFile(root + "/title_storage_fuzz/block.kvrm", WriteTitleStorageKvrm("NetPSRNear_Base 120\nNetReserve08 1\n"));
  ok &= WriteFile(root + "/title_storage_fuzz/block.pac", WriteTitleStoragePac("SystemVoicePublicity 2\n"));
  // The save target lays input byte i at (i * 7919) mod the block size: the kit's save seen
  // through that spread. The replay target reads the head of the file up to its header.
  const Bytes save = WriteDefaultSave(1);
  Bytes spread(4096);
  // Byte i of the seed is the save's byte at the offset the target will lay it on, so every byte
  // lands on its own value. The save must not be empty, since its size is the divisor.
  for (size_t i = 0; i < spread.size(); ++i) spread[i] = save[(i * 7919) % save.size()];
  ok &= WriteFile(root + "/save_fuzz/kssave_spread.bin", spread);
  // Set only after the first file is written, so the two seeds differ in bit 0 of byte 0 at most.
  spread[0] |= 1;
  ok &= WriteFile(root + "/save_fuzz/kssave_spread_checked.bin", spread);
  const Bytes replay = WriteReplayFile(SampleReplayMatch(3), 1);
  // The head is 536 bytes, and the replay must be at least that long for this range to be valid.
  ok &= WriteFile(root + "/replay_fuzz/replay1_head.dat", Bytes(replay.begin(), replay.begin() + 8 + 528));
  // The record target plays round 0: its head up to side 1's first 600 words.
  ok &= WriteFile(root + "/replay_record_fuzz/replay1_round0.dat", Bytes(replay.begin(), replay.begin() + 772 + 18000 + 1200));
  // A whole battle replays two rounds to win of 30 seconds from an otherwise empty record.
  ok &= WriteFile(root + "/replay_battle_fuzz/two_rounds_30s.bin", Bytes{2, 0, 0, 0, 30, 0, 0, 0, 0});
  ok &= WriteAssetFuzzSeeds(root);
  ok &= WriteImageFuzzSeeds(root);
  ok &= WriteSoundFuzzSeeds(root);
  ok &= WriteUiFuzzSeeds(root);
  ok &= WriteScriptFuzzSeeds(root);
  ok &= WriteCommandStreamFuzzSeeds(root);
  ok &= WriteSpriteCellFuzzSeeds(root);
  ok &= WriteBattleLoadFuzzSeeds(root);
  ok &= WriteBattleHudFuzzSeeds(root);
  ok &= WriteBattleEffectFuzzSeeds(root);
  ok &= WriteJvsFuzzSeeds(root);
  ok &= WriteStageFuzzSeeds(root);
  ok &= WriteFrontEndFuzzSeeds(root);
  ok &= WriteEventScriptFuzzSeeds(root);
  ok &= WriteStoryTextFuzzSeeds(root);
  ok &= WriteStoryStageFuzzSeeds(root);
  ok &= WriteMatchScreenFuzzSeeds(root);
  ok &= WriteEndingFuzzSeeds(root);
  ok &= WriteFile(root + "/legion_tables_fuzz/legion_enemy.pac", WriteSampleLegionEnemyPack());
  ok &= WriteFile(root + "/legion_tables_fuzz/legion_enemy_short.pac", WriteSampleLegionEnemyPack(2));
  // The page bodies are filler of one repeated byte, 64 and 48 long; only the archive around them
  // is well formed.
  ok &= WriteFile(root + "/gallery_image_pack_fuzz/two_pages.pac",
                  WritePac({{"page0.dds", Bytes(64, 1)}, {"page1.dds", Bytes(48, 2)}}));
  return ok;
}

}  // namespace kit
