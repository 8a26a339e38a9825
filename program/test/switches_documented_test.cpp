// Every KS_ environment switch the program, a tool or a test reads is in docs/switches.md,
// and the table there names no switch that nothing reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(KS_TEST_SOURCE_DIR) / ".." / "..";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Collect(const std::string& text, const std::regex& pattern, std::set<std::string>& names) {
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) names.insert((*it)[1]);
}

// A switch is read where getenv takes its name, where a constant holding its name is
// defined for getenv, or where a shell script expands it.
std::set<std::string> SwitchesRead() {
  static const std::regex source(R"re((?:getenv\(|constexpr const char\* k\w+ = )"(KS_[A-Z0-9_]+)")re");
  static const std::regex shell(R"re(\$\{?(KS_[A-Z0-9_]+))re");
  std::set<std::string> names;
  for (const char* folder : {"host", "engine", "game", "Scene", "program", "tools", "bench"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string extension = entry.path().extension().string();
      if (extension == ".cpp" || extension == ".h") Collect(ReadFile(entry.path()), source, names);
      else if (extension.empty()) Collect(ReadFile(entry.path()), shell, names);
    }
  }
  Collect(ReadFile(kRoot / "dev"), shell, names);
  return names;
}

std::set<std::string> SwitchesDocumented() {
  static const std::regex row(R"re(\n\| `(KS_[A-Z0-9_]+)`)re");
  std::set<std::string> names;
  Collect(ReadFile(kRoot / "docs" / "switches.md"), row, names);
  return names;
}

}  // namespace

TEST(SwitchesDocumented, EverySwitchReadIsInTheTableAndTheTableHoldsNoOther) {
  const std::set<std::string> read = SwitchesRead(), documented = SwitchesDocumented();
  ASSERT_FALSE(read.empty());
  for (const std::string& name : read) EXPECT_TRUE(documented.count(name)) << name << " is read but not in docs/switches.md";
  for (const std::string& name : documented) EXPECT_TRUE(read.count(name)) << name << " is in docs/switches.md but nothing reads it";
}
