// The program run headless on the sample data with a part of gr_johchu missing, damaged or
// too large for its buffer: start-up stops with the reason and the file's name in the error
// log and exit status 1, and the save is left as it was. (A localisation pack that cannot be taken ends nothing:
// damaged_file_run_test.cpp.)
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program/test/program_run_fixture.h"

namespace {

enum class Break { kMissing, kDamaged, kOversized };

struct Case {
  const char* name;
  std::vector<std::string> files;  // every language's, so the language in force is among them
  Break how;
  uint64_t oversize;
  const char* message;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> Languages(const std::string& prefix) {
  std::vector<std::string> out;
  for (const char* code : {"jpn", "eng", "chi", "kor", "fre", "ita", "ger", "spa"}) out.push_back(prefix + code + ".pac");
  return out;
}

class FrontEndFailureTest : public ProgramRunTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FrontEndFailureTest, StartUpStopsWithTheReasonAndTheSaveUntouched) {
  const Case& c = GetParam();
  for (const std::string& file : c.files) {
    const std::string path = PathOf(file);
    if (c.how == Break::kMissing) std::filesystem::remove(path);
    if (c.how == Break::kDamaged) std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(4096, '\x5A');
    if (c.how == Break::kOversized) std::filesystem::resize_file(path, c.oversize);
  }
  const std::string save = Read("Save/kssave.dat");
  ASSERT_FALSE(save.empty());
  const int status = Run("", 300);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "124: did not end by itself";
  EXPECT_NE(Log().find(c.message), std::string::npos) << Log();
  EXPECT_TRUE(std::any_of(c.files.begin(), c.files.end(),
                          [&](const std::string& file) { return Log().find(file + ": ") != std::string::npos; }))
      << "the log names the file: " << Log();
  EXPECT_EQ(Read("Save/kssave.dat"), save);
}

INSTANTIATE_TEST_SUITE_P(
    Packs, FrontEndFailureTest,
    ::testing::Values(Case{"JohchuMissing", {"data/gr/gr_johchu_cmn.pac"}, Break::kMissing, 0, "Johchu file size over"},
                      Case{"JohchuDamaged", {"data/gr/gr_johchu_cmn.pac"}, Break::kDamaged, 0, "Johchu file is damaged"},
                      Case{"JohchuOversized", Languages("data/gr/gr_johchu_"), Break::kOversized, 500000,
                           "Johchu file size over"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
