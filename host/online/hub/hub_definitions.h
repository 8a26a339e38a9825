// What the hub knows of the game: its achievement and statistic names and its boards,
// read from the definition file the content kit writes. Lines: "achievement NAME",
// "stat NAME", "board ID NAME KIND [LINKED_ID LINKED_NAME]"; '#' starts a comment.
#pragma once
#include <string>
#include <vector>

namespace host::online::hub {

struct HubDefinitions {
  std::vector<std::string> achievements;
  std::vector<std::string> stats;
  std::vector<std::string> boards;        // one per board row
  std::vector<std::string> linkedBoards;  // the alternate names of monthly and weekly boards

  bool HasAchievement(const std::string& name) const;
  bool HasStat(const std::string& name) const;
  bool HasBoard(const std::string& name) const;
};

bool ParseDefinitions(const std::string& text, HubDefinitions* out, std::string* error);
bool LoadDefinitions(const std::string& path, HubDefinitions* out, std::string* error);

}  // namespace host::online::hub
