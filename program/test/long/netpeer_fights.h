// The team fights a netpeer's transcript names, by number: its "fight N ... handicap ..."
// line before each fight and its "fight N won ..." line after. The long tests of team series
// compare them between the members who saw each fight.
#pragma once
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace netpeertest {

struct Fight {
  std::string before;  // fighters and handicap
  std::string after;   // winner and carried health
};

inline std::map<int, Fight> Fights(const std::vector<std::string>& lines) {
  std::map<int, Fight> fights;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string word;
    int n = 0;
    if (!(in >> word >> n) || word != "fight") continue;
    std::string rest;
    std::getline(in, rest);
    if (rest.find(" handicap ") != std::string::npos) {
      // The own side differs between the members; the rest is the fight's.
      const size_t own = rest.find(" own side "), handicap = rest.find(" handicap ");
      fights[n].before = rest.substr(0, own) + rest.substr(handicap);
    } else if (rest.rfind(" won ", 0) == 0) {
      fights[n].after = rest;
    }
  }
  return fights;
}

}  // namespace netpeertest
