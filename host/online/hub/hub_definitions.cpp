/*
 * Turns the text of a definition file into lists of names and answers whether a name is on them.
 * LoadDefinitions reads the file whole and hands it to ParseDefinitions, which goes line by line
 * and stops at the first line it cannot take. The lookups are linear searches that match the exact
 * spelling, case included.
 */
#include "host/online/hub/hub_definitions.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "host/online/protocol.h"

namespace host::online::hub {

bool HubDefinitions::HasAchievement(const std::string& name) const {
  return std::find(achievements.begin(), achievements.end(), name) != achievements.end();
}

bool HubDefinitions::HasStat(const std::string& name) const {
  return std::find(stats.begin(), stats.end(), name) != stats.end();
}

bool HubDefinitions::HasBoard(const std::string& name) const {
  return std::find(boards.begin(), boards.end(), name) != boards.end() ||
         std::find(linkedBoards.begin(), linkedBoards.end(), name) != linkedBoards.end();
}

// The old content of out is dropped first. After a false return, out still holds the names from
// the lines before the bad one.
bool ParseDefinitions(const std::string& text, HubDefinitions* out, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  *out = HubDefinitions();
  while (std::getline(in, line)) {
    ++number;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string kind, name;
    if (!(words >> kind)) continue;
    // The ID stands before the name, so it is read as plain text and dropped to bring name to the
    // right word.
    if (kind == "board") {
      std::string id;
      words >> id;
    }
    const bool named = bool(words >> name) && name.size() <= kMaxKey;
    if (named && kind == "achievement") {
      out->achievements.push_back(name);
    } else if (named && kind == "stat") {
      out->stats.push_back(name);
    } else if (named && kind == "board") {
      out->boards.push_back(name);
      std::string boardKind, linkedId, linked;
      words >> boardKind;
      // "board 7 Wins WEEKLY 8 WinsOld" adds Wins to boards and WinsOld to linkedBoards; a linked
      // ID without a name adds nothing.
      if (words >> linkedId >> linked) out->linkedBoards.push_back(linked);
    } else {
      *error = "definition line " + std::to_string(number) + " is not understood";
      return false;
    }
  }
  return true;
}

bool LoadDefinitions(const std::string& path, HubDefinitions* out, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    *error = "cannot read the definition file \"" + path + "\"";
    return false;
  }
  std::stringstream s;
  s << f.rdbuf();
  return ParseDefinitions(s.str(), out, error);
}

}  // namespace host::online::hub
