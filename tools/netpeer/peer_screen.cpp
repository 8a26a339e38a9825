#include "tools/netpeer/peer_screen.h"

#include <cstdio>
#include <cstdlib>

#include "tools/netpeer/peer_copy.h"
#include "tools/netpeer/room_lines.h"

namespace {

// Characters of a line that fit the window beside its margins.
constexpr size_t kLineCharacters = 78;

}  // namespace

bool PeerScreen::Open(PeerCopy& copy, int framesPerSecond) {
  if (!window_.Open("netpeer " + user_)) return false;
  const uint64_t drawEvery = uint64_t((framesPerSecond + kPicturesPerSecond - 1) / kPicturesPerSecond);
  copy.SetAfterFrame([this, &copy, drawEvery] {
    if (copy.FrameNumber() % drawEvery != 0) return;
    if (window_.Pump()) return Draw();
    // The close box, SIGINT or SIGTERM ends the run as a failed one.
    std::fprintf(stderr, "netpeer: %s: the window was closed\n", user_.c_str());
    copy.Stop();
    window_.Close();
    std::exit(1);
  });
  return true;
}

void PeerScreen::Add(const std::string& line) {
  recent_.push_back(line.substr(0, kLineCharacters));
  if (recent_.size() > kTranscriptLines) recent_.pop_front();
}

void PeerScreen::Finish() {
  if (const char* shot = std::getenv(kShotEnvironment)) window_.SaveNextPicture(shot);
  Draw();
  window_.Close();
}

void PeerScreen::Draw() {
  std::vector<std::string> lines = RoomLines(user_);
  lines.push_back("");
  for (const std::string& line : recent_) lines.push_back(line);
  window_.Draw(lines);
}
