// What the story tests read back from the fatal-error log: "assert.txt" in the test's own
// folder, whole, so a test can check what a refused script or command reported.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace story_test {

inline std::string AssertLog() {
  std::stringstream s;
  s << std::ifstream("assert.txt").rdbuf();
  return s.str();
}

}  // namespace story_test
