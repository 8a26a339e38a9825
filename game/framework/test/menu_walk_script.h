// Pad scripts (KS_PAD_SCRIPT) that walk through the main menu the way a person does.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>

// The way to a versus battle: the buttons pressed every 40 frames (from the frame given)
// through the start and the title; once the main menu takes keys, down twice to Versus,
// decide, left to take side 1 and decide; then the buttons every 40 frames again (through
// the character select and whatever follows) up to the frame given, counted from the menu.
inline std::string ThroughTheMenuToVersus(const std::string& buttons, uint32_t until, uint32_t from = 40,
                                          uint32_t afterMenu = 0xFFFFFFFFu) {
  std::ostringstream script;
  for (uint32_t frame = from; frame < until; frame += 40) script << frame << ' ' << buttons << '\n' << frame + 2 << " -\n";
  script << "sync menu\n1 down\n3 -\n5 down\n7 -\n9 a\n11 -\n40 left\n42 -\n44 a\n46 -\n";
  for (uint32_t frame = 120; frame < until && frame < afterMenu; frame += 40) script << frame << ' ' << buttons << '\n' << frame + 2 << " -\n";
  return script.str();
}
