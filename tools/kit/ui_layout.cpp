/*
 * Turns UI scripts, layouts and packs into bytes, and command names into opcodes. A script is
 * written by hand as header and four blocks whose offsets are computed before anything is written,
 * so the write order has to follow the computed order. A layout is instead translated into a
 * JonFile and left to WriteJonbin, and a pack nests both kinds of result in an outer archive.
 */
#include "tools/kit/ui_layout.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kit {

namespace {

struct CommandName {
  uint32_t opcode;
  const char* name;
};

// The .def files are lists of ETC_COMMAND lines, which this definition turns into table rows; the
// third argument is not used here. If two lists share a name, UiOpcode finds the one included
// first.
constexpr CommandName kCommands[] = {
#define ETC_COMMAND(op, name, n) {op, #name},
#include "game/ui/etc_common_commands.def"
#include "game/ui/etc_static_commands.def"
#include "game/hud/cockpit_commands.def"
#include "game/ui/title_loop_commands.def"
#include "game/ui/char_select_commands.def"
#include "game/ui/vs_info_commands.def"
#include "game/ui/stage_info_commands.def"
#include "game/ui/winner_commands.def"
#include "game/ui/profile_commands.def"
#include "game/ui/ending_commands.def"
#include "game/ui/team_btl_info_commands.def"
#undef ETC_COMMAND
};

constexpr uint32_t kMagic = 0x00435445;  // "ETC"
constexpr uint32_t kLayoutVersion = 1;
constexpr uint32_t kHeaderWords = 11;
constexpr uint32_t kEntrySize = 40;
constexpr uint32_t kCommandSize = 32;
constexpr uint32_t kAnchorKind = 2;

// Chunk words of a UI part, as indices into JonChunk::words (word 9 is index 0).
constexpr int kBlendFactor = 10 - 9;
constexpr int kBlendKind = 11 - 9;
constexpr int kRotation = 12 - 9;
constexpr int kPivotX = 13 - 9;
constexpr int kPivotY = 14 - 9;
constexpr int kImageSlot = 15 - 9;

// Copies the bit pattern, so a float can travel in an integer chunk word without a conversion of
// its value.
uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

}  // namespace

int32_t UiOpcode(const std::string& name) {
  for (const CommandName& c : kCommands)
    if (name == c.name) return int32_t(c.opcode);
  return -1;
}

UiCommand Ui(const std::string& name, std::vector<int32_t> args) {
  const int32_t opcode = UiOpcode(name);
  if (opcode < 0) {
    std::fprintf(stderr, "kit: no UI command is named %s\n", name.c_str());
    std::abort();
  }
  return {uint32_t(opcode), std::move(args)};
}

Bytes WriteUiScript(const UiScript& script) {
  uint32_t commands = 0;
  for (const UiEntry& e : script.entries) commands += uint32_t(e.commands.size());
  // The 11 header words take 44 bytes, padded to 48. Two entries with five commands and three
  // names then put the commands at 128, the names at 288 and the strings at 312.
  const uint32_t entryTable = 48;
  const uint32_t commandBlock = entryTable + kEntrySize * uint32_t(script.entries.size());
  const uint32_t nameTable = commandBlock + kCommandSize * commands;
  const uint32_t stringBlock = nameTable + 8 * uint32_t(script.names.size());
  ByteWriter w;
  const uint32_t header[kHeaderWords] = {kMagic,    kLayoutVersion, uint32_t(script.entries.size()),
                                         0,         entryTable, 0,
                                         commandBlock, 0,     nameTable,
                                         uint32_t(script.names.size()), stringBlock};
  for (uint32_t word : header) w.U32(word);
  w.Align(16);
  uint32_t first = 0;
  for (const UiEntry& e : script.entries) {
    w.FixedText(e.name, 32);
    // The index of the entry's first command in the one block shared by the entries, not a byte
    // offset.
    w.U32(first);
    w.U32(uint32_t(e.commands.size()));
    first += uint32_t(e.commands.size());
  }
  for (const UiEntry& e : script.entries)
    for (const UiCommand& c : e.commands) {
      w.U32(c.opcode);
      // Pads to seven arguments to keep the 32-byte size; further arguments are dropped.
      for (size_t i = 0; i < 7; ++i) w.I32(i < c.args.size() ? c.args[i] : 0);
    }
  uint32_t offset = 0;
  for (const std::string& name : script.names) {
    w.U32(offset);
    w.U32(0);
    // Offsets count from the start of the string block, with one extra byte per name for its
    // terminator.
    offset += uint32_t(name.size()) + 1;
  }
  for (const std::string& name : script.names) w.Text(name);
  return w.Take();
}

Bytes WriteUiLayout(const UiLayout& layout) {
  JonFile file;
  file.images = layout.images;
  for (const UiPart& p : layout.parts) {
    JonChunk c;
    c.source = p.source;
    c.dest = p.dest;
    c.words[kBlendFactor] = Bits(p.blendFactor);
    c.words[kBlendKind] = p.blendKind;
    c.words[kRotation] = Bits(p.rotation);
    c.words[kPivotX] = Bits(p.pivotX);
    c.words[kPivotY] = Bits(p.pivotY);
    c.words[kImageSlot] = p.imageSlot;
    file.chunks.push_back(c);
  }
  // The boxes are indexed by kind, so kinds 0 and 1 have to exist, though empty, before kind 2 can
  // be filled.
  file.boxes.resize(kAnchorKind + 1);
  for (const JonRect& a : layout.anchors) file.boxes[kAnchorKind].push_back({0, a});
  return WriteJonbin(file);
}

Bytes WriteUiLayoutPack(const UiLayoutPack& pack) {
  return WritePac({{"images.pac", WritePac(pack.images)},
                   {"animations.pac", WritePac(pack.animations)},
                   {"script.etc", pack.script}});
}

}  // namespace kit
