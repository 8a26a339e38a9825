#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program/test/program_run_fixture.h"

// A namespace of its own: the unity build joins this file with the other theater runs.
namespace theater_controls {

// The sample replay chosen in the theater, headless and unpaced, once watched as it is and
// once with the viewer's keys from the battle's start: a pause (confirm), two single steps
// (left shoulder), play, fast play (right shoulder) and play again, then the skip to the
// round's end (numeric-pad 6, the seek key of the playback controls for the first pad).
// Every frame up to the skip hashes as the plain playback did; the skip leaves the rest of
// the first round out, so the controlled battle ends with fewer frames.
class ReplayTheaterControlsRunTest : public ProgramRunTest {
 protected:
  static constexpr uint32_t kFrames = 16000;
  static constexpr size_t kSeekFrame = 420;  // input updates after the battle's start, in the first round

  std::string Walk(const std::string& controls) const {
    return ToTheMainMenuEntry(-5, 30, kFrames) + "sync menu\n30 a\n32 -\nsync\n" + controls;
  }
  std::vector<std::string> Lines(const std::string& file) const {
    std::istringstream in(Read(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(ReplayTheaterControlsRunTest, PauseStepsFastPlayAndASkipFromThePad) {
  std::ofstream(PathOf("plain.txt")) << Walk("1 -\n");
  ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=plain.txt KS_HASH_LOG=plain.log", kFrames), 0);
  ASSERT_EQ(Log(), "");
  const std::vector<std::string> plain = Lines("plain.log");
  ASSERT_GT(plain.size(), 2u * 30 * 60) << "the sample replay's battle did not play";

  const std::string seek = std::to_string(kSeekFrame);
  std::ofstream(PathOf("controls.txt")) << Walk("100 a\n102 -\n"    // pause
                                                "140 lb\n142 -\n"   // one step
                                                "180 lb\n182 -\n"   // another
                                                "220 a\n222 -\n"    // play
                                                "260 rb\n262 -\n"   // fast play
                                                "400 rb\n402 -\n" + // play
                                                seek + " key:4d\n" + std::to_string(kSeekFrame + 2) + " -\n");
  ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=controls.txt KS_HASH_LOG=controls.log", kFrames), 0)
      << Log();
  EXPECT_EQ(Log(), "");
  const std::vector<std::string> controlled = Lines("controls.log");
  size_t same = 0;
  while (same < plain.size() && same < controlled.size() && plain[same] == controlled[same]) ++same;
  // By the skip the battle has run its frames before the pause, two steps and the fast
  // play's double frames: past the plain playback's frame 420.
  EXPECT_GT(same, kSeekFrame) << "a frame before the skip hashed otherwise than the plain playback";
  EXPECT_LT(same, controlled.size()) << "the skip changed nothing";
  EXPECT_LT(controlled.size() + 600, plain.size()) << "the rest of the first round was skipped";
}

}  // namespace theater_controls
