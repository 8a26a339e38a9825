// Writers of the UI layout files: UI scripts (named entries of 32-byte commands written by
// command name, and the table of names commands refer to), layout animation files (the
// collision and chunk format with a UI part's blend, rotation, pivot and image slot in its
// chunk words and anchor points as boxes of kind 2) and layout packs (an image pack, an
// animation pack and the script). The writers check nothing, so tests can build bad files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/jonbin.h"
#include "tools/kit/pac.h"

namespace kit {

struct UiCommand {
  uint32_t opcode = 0;
  std::vector<int32_t> args;  // at most seven; the rest are written 0
};

// A command by its name in the command tables (the common set, the persistent layer's, the
// battle HUD's and the title loop's own); an unknown name is a mistake in the tool's caller and stops the program.
UiCommand Ui(const std::string& name, std::vector<int32_t> args = {});
// The opcode of a command name, or -1.
int32_t UiOpcode(const std::string& name);

struct UiEntry {
  std::string name;
  std::vector<UiCommand> commands;
};

struct UiScript {
  std::vector<UiEntry> entries;
  std::vector<std::string> names;  // referred to by index
};

Bytes WriteUiScript(const UiScript& script);

// One part of a layout: a source rectangle of an image slot drawn into a destination
// rectangle, with its blend (kind 1 or 2 and factor), rotation (radians) about a pivot.
struct UiPart {
  JonRect source;
  JonRect dest;
  uint32_t imageSlot = 0;
  uint32_t blendKind = 0;
  float blendFactor = 1.0f;
  float rotation = 0.0f;
  float pivotX = 0.0f, pivotY = 0.0f;
};

struct UiLayout {
  std::vector<std::string> images;  // named as bitmaps; the packs hold ".hip" images
  std::vector<UiPart> parts;
  std::vector<JonRect> anchors;     // x and y of each anchor point
};

Bytes WriteUiLayout(const UiLayout& layout);

// A layout pack: entry 0 the image pack, entry 1 the animation pack, entry 2 the script.
struct UiLayoutPack {
  std::vector<PacEntry> images;
  std::vector<PacEntry> animations;
  Bytes script;
};

Bytes WriteUiLayoutPack(const UiLayoutPack& pack);

}  // namespace kit
