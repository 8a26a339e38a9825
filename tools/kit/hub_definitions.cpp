/*
 * Assembles the hub's definition text line by line: boards with fixed ids first, then
 * achievements, then statistics.
 */
#include "tools/kit/hub_definitions.h"

#include <cctype>
#include <cstdio>

#include "tools/kit/boot_packs.h"

namespace kit {

std::string HubDefinitionsText() {
  std::string out = "# kshub definitions: boards, achievements, statistics\n";
  // A linked id of 0 means no link, and the line ends after the kind. Otherwise the partner is
  // named on the same line, as in "board 21 MONTH0ALL 1 22 MONTH1ALL", and has no line of its own.
  auto board = [&](int id, const std::string& name, int kind, int linked = 0, const std::string& linkedName = "") {
    out += "board " + std::to_string(id) + " " + name + " " + std::to_string(kind);
    if (linked) out += " " + std::to_string(linked) + " " + linkedName;
    out += "\n";
  };
  auto code = [](int fighter) {
    std::string c = kRosterCodes[fighter];
    for (char& ch : c) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return c;
  };
  board(0, "none", 0);
  board(1, "WINALL", 0);
  // The fixed ids leave room for 19 fighters: a twentieth would take 21 here, and 45 in the score
  // boards.
  for (int f = 0; f < kRosterFighters; ++f) board(2 + f, "WIN" + code(f), 0);
  board(21, "MONTH0ALL", 1, 22, "MONTH1ALL");
  board(23, "WEEK0ALL", 2, 24, "WEEK1ALL");
  board(25, "SCOREALL", 4);
  for (int f = 0; f < kRosterFighters; ++f) board(26 + f, "SCORE" + code(f), 4);
  board(45, "POINT", 4);
  board(46, "PSRALL", 4);
  for (int f = 0; f < kRosterFighters; ++f) board(47 + f, "PSR" + code(f), 4);
  board(67, "ZARNALL", 4);
  for (int f = 0; f < kRosterFighters; ++f) board(68 + f, "ZARN" + code(f), 4);
  char name[32];
  for (int n = 1; n <= 50; ++n) {
    std::snprintf(name, sizeof name, "achievement ACHIEVE_ID_%02d\n", n);
    out += name;
  }
  for (int n : {5, 18, 21, 25, 26, 27}) {
    std::snprintf(name, sizeof name, "stat stat_%02d\n", n);
    out += name;
  }
  return out;
}

}  // namespace kit
