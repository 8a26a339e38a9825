// Program runs that meet over a hub of the test's own: the test works in its temporary
// folder, where the programs and netpeers it starts find their signals, and the hub runs
// in the test process from set-up to tear-down.
#pragma once
#include <unistd.h>

#include <string>

#include "game/online/test/netpeer_fixture.h"
#include "program/test/program_run_fixture.h"

class HubProgramRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    previous_ = here;
    ASSERT_EQ(::chdir(root_.c_str()), 0);
    std::string error;
    ASSERT_TRUE(hub_.Start(hubtest::TestHubOptions("hub"), &error)) << error;
    netpeertest::ClearSignals();
  }
  void TearDown() override {
    hub_.Stop();
    ASSERT_EQ(::chdir(previous_.c_str()), 0);
    ProgramRunTest::TearDown();
  }

  host::online::hub::Hub hub_;

 private:
  std::string previous_;
};
