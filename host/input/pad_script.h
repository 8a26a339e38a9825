// A timeline for one scripted controller pad, so headless runs of the program can be
// driven like a player: the text has one step per line, "<frame> <buttons>", where the
// buttons ("a", "b", "x", "y", "start", "back", "up", "down", "left", "right", "lb", "rb",
// joined by "+", or "-" for none) are held from that frame until the next step. Frames
// count the input updates from 0 and must rise; "#" starts a comment. Parse the text,
// then Start plays it on a new scripted pad (the scripted back end must be selected).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::script {

struct PadStep {
  uint32_t frame = 0;
  uint16_t buttons = 0;  // XPadButton bits
};

// Scripts longer than this are refused, so a wrong file is not taken for one.
constexpr size_t kPadScriptMaxBytes = 1 << 20;

// Answers 1 with the steps, or 0 with a message naming the line at fault.
int ParsePadScript(std::string_view text, std::vector<PadStep>* steps, std::string* error);

// Plugs in a controller pad that plays the steps, one frame per UpdateInput.
void StartPadScript(std::vector<PadStep> steps);
// The frame the playing script is at (UpdateInput calls since Start).
uint32_t PadScriptFrame();

}  // namespace host::script
