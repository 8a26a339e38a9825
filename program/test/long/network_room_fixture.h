// Two copies of the real program meeting in a player room over the LAN variant and the
// test's hub on 127.0.0.1, each headless, paced at 60 frames a second, in a folder of its
// own with its own save, walked by its scripted pad and keeping its hash log there. The
// scripts' shared parts: the way from the title to the player-match menu, the host's room of
// four (two watchers' seats, one round of 30 seconds) and the guest's quick search and join.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program/test/long/hub_program_fixture.h"
#include "program/test/sample_catalogue.h"
#include "tools/kit/config_files.h"

namespace netpeertest {

// The frame limit only stops a copy that never reaches its end.
constexpr uint32_t kRoomMatchFrameLimit = 30000;
// One round of 30 seconds: a fought battle has at least this many frames.
constexpr size_t kRoundFrames = 1800;

// The first of the first `count` lines where two hash logs differ; -1 when they agree (or
// one is shorter than `count`: its length is checked apart).
inline long FirstDifferingFrame(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t count) {
  if (a.size() < count || b.size() < count) return -1;
  for (size_t n = 0; n < count; ++n)
    if (a[n] != b[n]) return long(n);
  return -1;
}

// The screen `scene`'s frame `frame` at its n-th showing as a screen-shots list: a frame
// listed n times is taken at its first n showings, the earlier ones into files of their own.
inline std::string ShotAt(const std::string& scene, uint32_t frame, int showing, const std::string& file) {
  std::string list;
  for (int n = 1; n <= showing; ++n)
    list += (list.empty() ? "" : ",") + scene + ":" + std::to_string(frame) + ":" +
            (n == showing ? file : "skip-" + scene + std::to_string(frame) + "-" + std::to_string(n) + ".png");
  return list;
}

}  // namespace netpeertest

class NetworkRoomMatch : public HubProgramRunTest {
 protected:
  void SetUp() override {
    HubProgramRunTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* user : {"alba", "bram"}) ASSERT_TRUE(PutSampleData(PathOf(user)));
  }

  // One copy in its folder, signed in as the user, with its pad script, hash log and output
  // (output.txt) there; `environment` adds "NAME=value" words. It is stopped after `seconds`.
  int RunCopy(const std::string& user, const std::string& environment = "KS_RENDERER=null",
              int seconds = 300) const {
    const std::string folder = PathOf(user);
    std::ostringstream command;
    command << "cd '" << folder << "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KS_FRAMES="
            << netpeertest::kRoomMatchFrameLimit << " XDG_DOCUMENTS_DIR='" << folder << "/documents' XDG_DATA_HOME='"
            << folder << "/xdg' " << environment
            << " KS_PAD_SCRIPT=pad.txt KS_HASH_LOG=hashes.txt KS_ONLINE=lan KS_ONLINE_USER=" << user
            << " KS_HUB=127.0.0.1:" << hub_.Port() << " timeout " << seconds << " '" << KS_PROGRAM
            << "' > output.txt 2>&1";
    return std::system(command.str().c_str());
  }

  static std::string Press(uint32_t frame, const char* button) {
    return std::to_string(frame) + ' ' + button + '\n' + std::to_string(frame + 2) + " -\n";
  }

  // Pictures on the offscreen renderer, in a window without the costly effects.
  void UsePictureWindows() const {
    kit::DisplaySettings settings;
    settings.height = 720;
    settings.window = true;
    settings.antiAliasing = settings.lightBloom = false;
    for (const char* user : {"alba", "bram"})
      ASSERT_TRUE(kit::WriteDisplaySettings(PathOf(std::string(user) + "/documents"), settings));
  }

  // The title's presses until the main menu takes keys; eleven steps down to Network; the
  // new card's question answered yes (up, then decide): the network top menu, on its first
  // entry (Ranked Match) once it takes keys.
  static std::string ToNetworkTop() {
    return ToTheMainMenu(4000) + ChooseMainMenuEntry(11, 120, kPadMenuKeys, 61) + Press(260, "up") +
           Press(290, "a");
  }

  // Down to Player Match.
  static std::string ToPlayerMatch() { return ToNetworkTop() + Press(460, "down") + Press(500, "a"); }

  // From the character select to the battle: decide every 40 frames (fighter, colour,
  // stage); in the battle, with `attacks`, the player walks right and attacks for 400 frames.
  static std::string ToBattle(bool attacks) {
    std::string script = "sync select\n" + PressesEvery40(100, 4000) + "sync\n";
    if (attacks) {
      const char* buttons = "xya";
      for (uint32_t frame = 20, n = 0; frame < 400; frame += 12, ++n)
        script += std::to_string(frame) + " right+" + buttons[n % 3] + "\n" + std::to_string(frame + 3) + " right\n";
      script += "420 -\n";
    }
    return script;
  }

  // The match, from the character select on; in the battle the host attacks. Decides close
  // the sign-off's message, and once the main menu is back, cancel leads to the title,
  // whose quit is answered yes.
  static std::string Match(bool attacks) {
    return ToBattle(attacks) + PressesEvery40(600, 12000) + "sync menu\n" + Press(60, "b") + Press(600, "back") +
           Press(660, "up") + Press(700, "a");
  }

  // The host: up (wrapping) to Create Room; in its menu four members, two watchers' seats,
  // one round, 30 seconds; start.
  static std::string HostToRoom() {
    std::string script = ToPlayerMatch() + Press(620, "up") + Press(660, "a");
    // A direction key shuts the other axis out for 8 frames: the presses are 16 apart.
    const char* const edits[] = {"down", "down", "right", "right", "down", "right", "right", "down", "down", "down",
                                 "left", "down", "left", "left", "left", "left"};
    uint32_t frame = 800;
    for (const char* key : edits) script += Press(frame, key), frame += 16;
    return script + Press(frame + 20, "start");
  }
  // Ready once the other player is in (alone, the host would be asked about the training room).
  static std::string HostToReady() { return HostToRoom() + Press(2900, "a"); }

  // The guest: Quick Match once the room stands and, should the host be late, the search
  // again (start); the listed room joined.
  static std::string GuestToRoom() {
    return ToPlayerMatch() + Press(1300, "a") + Press(1900, "start") + Press(2300, "a");
  }
  static std::string GuestToReady() { return GuestToRoom() + Press(2700, "a"); }

  static std::string HostScript() { return HostToReady() + Match(true); }
  static std::string GuestScript() { return GuestToReady() + Match(false); }
};
