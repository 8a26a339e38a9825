/*
 * Starts the program for a few frames, with its data whole or lacking one pack, and checks exit
 * status and log.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "program/test/program_run_fixture.h"

namespace {

using HeadlessRunTest = ProgramRunTest;

TEST_F(HeadlessRunTest, RunsItsFramesAndQuitsWithoutAReport) {
  EXPECT_EQ(Run("", 30), 0);
  EXPECT_EQ(Log(), "");
}

TEST_F(HeadlessRunTest, WithoutTheEnvironmentCatalogueBootsOnDefaultsAndSaysSoOnce) {
  std::filesystem::remove(PathOf("data/catalog_env.pac"));
  EXPECT_EQ(Run("", 120), 0);
  // The whole log is compared, so a repeated report would fail as well.
  EXPECT_EQ(Log(), "data/catalog_env.pac: cannot be read; the settings keep their defaults\n");
  EXPECT_LT(PeakMegabytes(), 400) << "megabytes at the peak";
}

}  // namespace
