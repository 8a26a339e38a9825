/*
 * Writes starting inputs for the fuzzers, one directory per fuzz target under the given root.
 * WriteUiFuzzSeeds is the entry point: it builds a layout pack from Layout and SeedScript, adds
 * the title and character select packs and the hit map, and ends with the HUD seeds. The packs go
 * through the kit's normal writers, while the HUD inputs are raw bytes: a short head followed by
 * command records or text.
 */
#include "tools/kit/ui_seeds.h"

#include <utility>
#include <vector>

#include "tools/kit/hip.h"
#include "tools/kit/title_pack.h"
#include "tools/kit/char_select_pack.h"
#include "tools/kit/ui_layout.h"

namespace kit {

namespace {

UiLayout Layout() {
  UiLayout layout;
  layout.images = {"a.bmp", "b.BMP"};
  // In field order: image slot 1, blend kind 2 at factor 0.5, a turn of 0.3 radians about the
  // pivot (4, 4). The first part in the list below keeps the defaults, so the two differ in every
  // one of these fields.
  UiPart rotated{{0, 0, 16, 16}, {-8, -8, 16, 16}, 1, 2, 0.5f, 0.3f, 4, 4};
  layout.parts = {{{0, 0, 32, 32}, {-16, -16, 32, 32}}, rotated};
  layout.anchors = {{10, 0, 0, 0}, {-10, 5, 0, 0}};
  return layout;
}

// The commands are looked up by name, and Ui stops the program on an unknown one, so a command
// renamed in the tables has to be renamed here too.
UiScript SeedScript() {
  UiScript s;
  // Commands refer to these by position, as PlaySound {2} does to the sound, so a new name belongs
  // at the end.
  s.names = {"a.hip", "TEXT", "ns001.wav", "ef_spark"};
  s.entries.push_back({"Root",
                       {Ui("ChangeAnimation", {0}), Ui("SetPosition", {640, 384, 0}), Ui("CreateChildAtAnchor", {1, 0}),
                        Ui("CreateChildAnimatedAt", {2, 10, 20, 0}), Ui("SetText", {1}), Ui("AddImageRect", {0, 0, 0, 8, 8}),
                        Ui("AddBlackRect", {0, 0, 5, 5, 500}), Ui("AddLine", {0, 0, 9, 9, 1000}), Ui("SetLabel", {0}),
                        Ui("TweenRotationZ", {0, 360, 30, 0}), Ui("TweenAlpha255", {0, 255, 10, 0}), Ui("Wait", {10}),
                        Ui("LoopToLabel", {0, 0, 3}), Ui("SetChildrenSwitch", {0, 0}), Ui("Wait", {5})}});
  s.entries.push_back({"Follower",
                       {Ui("SetFollowParent", {1}), Ui("SetParentAlpha", {1}), Ui("SetLayerCount", {2}),
                        Ui("SetLayerTexture", {0, 0}), Ui("TweenLayerScroll", {0, 0, 1000, 0, 20, 1}),
                        Ui("SetRotate3D", {1}), Ui("TweenRotationY", {0, 180, 20, 0}), Ui("SetLabel", {0}), Ui("Wait", {1}),
                        Ui("JumpIfSwitch", {0, 0}), Ui("SetParentSwitch", {1, 0})}});
  s.entries.push_back({"Effects",
                       {Ui("SetEffectTexture", {0}), Ui("SetEffectDrawB", {1}), Ui("SetEffectUv", {0, 0, 500, 500}),
                        Ui("SetColourFrom", {255, 0, 0}), Ui("TweenColourT", {0, 1000, 8, 0}), Ui("SetDoubleDraw", {1}),
                        Ui("SetDimShadow"), Ui("PlaySound", {2}), Ui("StartEffect", {3}), Ui("Wait", {8}),
                        Ui("RestartOnEntry", {3})}});
  s.entries.push_back({"Quads",
                       {Ui("AddImageRect", {1, 0, 0, 16, 16}), Ui("TweenQuadPoint", {0, 0, 10, 10, 5, 1, 0}),
                        Ui("TweenQuadUvX", {0, 8, 5, 2, 0}), Ui("SetUvInset", {1, 1, 1, 1}), Ui("Wait", {6})}});
  return s;
}

// A HUD script input: the head, then per command its entry, opcode and seven words.
Bytes HudScriptInput(const std::vector<uint8_t>& head, const std::vector<std::pair<uint8_t, UiCommand>>& commands) {
  ByteWriter w;
  for (uint8_t b : head) w.U8(b);
  for (const auto& [entry, command] : commands) {
    w.U8(entry);
    // One record is 1 + 4 + 7 * 4 = 33 bytes, with no count or separator, so the padding with
    // zeros is what keeps the following records aligned. Eleven commands after an eight-byte head
    // make 371 bytes.
    w.U32(command.opcode);
    for (size_t i = 0; i < 7; ++i) w.U32(i < command.args.size() ? uint32_t(command.args[i]) : 0);
  }
  return w.Take();
}

// Results are joined with &=, which does not short-circuit, so a failed file does not keep the
// later ones from being written. The last command of the second script is built from a bare opcode
// and so bypasses the name lookup in Ui.
bool WriteHudFuzzSeeds(const std::string& root) {
  bool ok = true;
  // Versus with Zenkrai and Tessik, side 1 won round 3.
  ok &= WriteFile(root + "/cockpit_script_fuzz/elements.bin",
                  HudScriptInput({3, 10, 8, 2, 1, 3, 0, 0},
                                 {{0, Ui("CreateLifeGauge", {1, 100, 40})},
                                  {0, Ui("CreateSegmentMark", {2, 10, 10, 3, 1})},
                                  {0, Ui("CreateForZenkrai", {3, 0, 5, 5})},
                                  {0, Ui("CreateStockMarks", {1, 1, 0, 0, 2})},
                                  {0, Ui("CreateComboCounter15", {2, 640, 200, 1})},
                                  {1, Ui("SetAnimationByWinner", {0, 1})},
                                  {1, Ui("SetTextureByWinner", {0, 0, 1})},
                                  {1, Ui("RegisterHudFont", {2, 1})},
                                  {2, Ui("SetSortDepthAbove", {5})},
                                  {2, Ui("SetHideable")},
                                  {3, Ui("RestartUnlessHeld", {1})}}));
  // A network match with no winner: name labels and calls.
  ok &= WriteFile(root + "/cockpit_script_fuzz/calls.bin",
                  HudScriptInput({4, 1, 11, 1, 0xFF, 12, 1, 0},
                                 {{0, Ui("CreatePlayerName", {4, 1, 0, 0})},
                                  {0, Ui("PlayRoundCall")},
                                  {0, Ui("PlayWinnerNameCall")},
                                  {0, Ui("PlayLoserNameCall")},
                                  {0, Ui("AttachWinnerEffect")},
                                  {0, Ui("SignalRoundCall")},
                                  {4, Ui("CreateCounterGauge2", {5, 1, 2, 3, 4})},
                                  {5, {307, {1, 2, 3}}}}));
  // The "wide" text contains zero bytes, so its length of 8 is given explicitly; without it the
  // string would end after the first character. In "beat" the doubled backslash puts a backslash
  // and an n in the data, not a line break.
  const struct {
    const char* name;
    std::vector<uint8_t> head;
    std::string text;
  } texts[] = {{"beat", {0, 0, 1, 2, 1, 7, 20, 10}, "ROUND 1!\\nKO \xA0"},
               {"digits", {3, 2, 0, 0, 2, 4, 0, 0}, "0123456789^n;^s0;^s1;"},
               {"wide", {6, 1, 0, 0, 0, 2, 30, 5}, std::string("1\0$\0\r\0\n\0", 8)}};
  for (const auto& t : texts) {
    // The text follows the head directly and without a length, so it runs to the end of the file.
    Bytes bytes(t.head.begin(), t.head.end());
    bytes.insert(bytes.end(), t.text.begin(), t.text.end());
    ok &= WriteFile(root + "/cockpit_text_fuzz/" + t.name + ".bin", bytes);
  }
  return ok;
}

// An 8-bit portrait map with a few cells and a random cell.
Bytes HitMapSeed() {
  HipImage map;
  map.width = 64;
  map.height = 48;
  map.format = 1;
  map.pixels.assign(size_t(map.width) * map.height, 0);
  // Sets every 37th pixel. As 37 leaves remainder 1 when divided by 3, every third of these gets
  // 255 and the others their running number modulo 20: pixel 0 is 255, 37 is 1, 74 is 2 and 111 is
  // 255 again.
  for (uint32_t i = 0; i < map.pixels.size(); i += 37) map.pixels[i] = i % 3 ? (i / 37) % 20 : 255;
  return WriteHip(map);
}

}  // namespace

bool WriteUiFuzzSeeds(const std::string& root) {
  UiLayoutPack pack;
  // One byte stands in for each image, which keeps the seed small; the names match the layout's
  // "a.bmp" and "b.BMP" apart from case and extension.
  pack.images = {{"a.hip", {1}}, {"b.hip", {2}}};
  pack.animations = {{"layout.jon", WriteUiLayout(Layout())}};
  pack.script = WriteUiScript(SeedScript());
  const Bytes title = WriteTitleFuzzSeed();
  // The chain stops at the first file that fails, so the seeds after it are not written. The same
  // title bytes go out plain and compressed, which gives the title fuzzer both forms of one pack.
  return WriteFile(root + "/etc_layout_fuzz/screen.pac", WriteUiLayoutPack(pack)) &&
         WriteFile(root + "/title_pack_fuzz/title.pac", title) &&
         WriteFile(root + "/title_pack_fuzz/packed.pac", WriteCompressedPac(title)) &&
         WriteFile(root + "/char_select_hit_map_fuzz/map.hip", HitMapSeed()) &&
         WriteFile(root + "/char_select_pack_fuzz/charselect.pac", WriteCharSelectFuzzSeed()) &&
         WriteFile(root + "/char_select_pack_fuzz/packed.pac", WriteCompressedPac(WriteCharSelectFuzzSeed())) &&
         WriteHudFuzzSeeds(root);
}

}  // namespace kit
