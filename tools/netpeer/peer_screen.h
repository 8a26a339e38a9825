// netpeer's window mode: the room (see room_lines.h) and the last transcript lines drawn
// on a PeerWindow after the copy's frames, at most 60 pictures a second (every frame at
// 60 Hz, every fourth at 240 Hz), so drawing never holds back the copy's fixed rate. With KS_NETPEER_SHOT=FILE in the
// environment, the picture of the room as the script ended is written to FILE (PNG).
#pragma once
#include <deque>
#include <string>

#include "tools/netpeer/peer_window.h"

class PeerCopy;

class PeerScreen {
 public:
  static constexpr const char* kShotEnvironment = "KS_NETPEER_SHOT";
  // Transcript lines shown, the newest last.
  static constexpr size_t kTranscriptLines = 12;
  static constexpr int kPicturesPerSecond = 60;

  explicit PeerScreen(const std::string& user) : user_(user) {}
  // Opens the window and draws after the copy's frames, which run at this rate; false
  // when no window.
  bool Open(PeerCopy& copy, int framesPerSecond);
  // A transcript line as it is written.
  void Add(const std::string& line);
  // The script ended: the last picture (written when asked), then the window goes.
  void Finish();

 private:
  void Draw();

  std::string user_;
  std::deque<std::string> recent_;
  PeerWindow window_;
};
