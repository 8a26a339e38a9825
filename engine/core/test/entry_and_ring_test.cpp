/*
 * Checks two small pieces of start-up and input: reading the command line and the ring that
 * buffers typed characters. The command-line tests pass argument arrays as main would receive
 * them, then look at the stored lobby id or the windowed flag. The ring is a single shared object,
 * so each of its tests puts it into a known state before counting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/program_entry.h"
#include "engine/core/text_ring.h"

namespace {

uint64_t LobbyOf(std::vector<const char*> args) {
  // The id is kept between calls, so it is cleared first; a 0 afterwards means no usable number
  // was found.
  VX_SetLobbyId(0);
  VX_ScanLobbyArguments(static_cast<int>(args.size()), args.data());
  return VX_GetLobbyId();
}

TEST(ProgramEntry, LobbyArgumentFollowsStrtollRulesAndLastPairWins) {
  EXPECT_EQ(LobbyOf({"game", "+connect_lobby", "12345"}), 12345u);
  EXPECT_EQ(LobbyOf({"game", "+connect_lobby"}), 0u);
  EXPECT_EQ(LobbyOf({"game", "+connect_lobby", "abc"}), 0u);
  EXPECT_EQ(LobbyOf({"game", "+connect_lobby", "12x"}), 12u);
  EXPECT_EQ(LobbyOf({"game", "+connect_lobby", "  77"}), 77u);
  EXPECT_EQ(LobbyOf({"game", "+connect_lobby", "1", "+connect_lobby", "2"}), 2u);
  EXPECT_EQ(LobbyOf({"game", "+CONNECT_LOBBY", "5"}), 0u);
  // The first option takes the second as its value, which is no number. The second must still be
  // seen as an option in its own right, so the scan cannot skip past values.
  EXPECT_EQ(LobbyOf({"game", "+connect_lobby", "+connect_lobby", "9"}), 9u);
}

TEST(ProgramEntry, OnlyExactlyWIsWindowed) {
  // The whole raw text is compared, so a trailing space, a dash or a second argument is enough to
  // refuse windowed mode.
  struct Case {
    std::vector<const char*> args;
    int windowed;
  } cases[] = {{{"game", "w"}, 1}, {{"game", "W"}, 0}, {{"game", "w "}, 0},
               {{"game", "-w"}, 0}, {{"game", "w", "x"}, 0}, {{"game"}, 0}};
  for (const Case& c : cases) {
    std::string raw = VX_RawCommandLine(static_cast<int>(c.args.size()), c.args.data());
    EXPECT_EQ(VX_IsWindowedCommandLine(raw), c.windowed) << "'" << raw << "'";
  }
}

TEST(ProgramEntry, HandsTheFlagToTheGameMain) {
  // Static, so that the lambda can write it without a capture; a lambda with captures would not
  // convert to a plain function pointer.
  static int seen = -1;
  const char* args[] = {"game", "w"};
  EXPECT_EQ(VX_ProgramEntry(2, args, [](int windowed) {
              seen = windowed;
              return 7;
            }),
            7);
  EXPECT_EQ(seen, 1);
}

TEST(TextRing, AcceptsPrintableExceptCaretOnlyWhileAccepting) {
  VX_TextRing& ring = VX_TextRing::Get();
  ring.Disable();
  ring.Push('x');
  ring.Reset();
  EXPECT_EQ(ring.Count(), 0u);
  // Only 'a' and 'b' get in: 10, 127 and 200 lie outside printable ASCII, and the caret is refused
  // by name. The int casts give the braced list a single element type.
  for (int c : {int('a'), int('^'), int('b'), 10, 127, 200}) ring.Push(c);
  ASSERT_EQ(ring.Count(), 2u);
  EXPECT_EQ(ring.Pop(), 'a');
  EXPECT_EQ(ring.Pop(), 'b');
  EXPECT_EQ(ring.Pop(), 0);
  EXPECT_EQ(ring.Count(), 0u);
}

TEST(TextRing, HoldsAtMost255Characters) {
  VX_TextRing& ring = VX_TextRing::Get();
  ring.Reset();
  // The last 45 of the 300 are dropped and nothing older is overwritten, so the pops below return
  // the first 255 in order, ending with 'A' + 254 % 26, a 'U'.
  for (int i = 0; i < 300; ++i) ring.Push('A' + i % 26);
  EXPECT_EQ(ring.Count(), 255u);
  for (int i = 0; i < 255; ++i) ASSERT_EQ(ring.Pop(), 'A' + i % 26);
  ring.Disable();
}

}  // namespace
