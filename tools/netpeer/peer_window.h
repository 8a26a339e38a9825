// netpeer's window: a small window of the host layer with the engine's renderer on it,
// showing lines of text in the system font (the room, then the last transcript lines).
// The renderer's frame timer does not pace: netpeer keeps its own fixed rate. Main
// thread only; one window a process.
#pragma once
#include <memory>
#include <string>
#include <vector>

class VX_FrameTimer;

class PeerWindow {
 public:
  static constexpr int kWidth = 640, kHeight = 400;
  PeerWindow();
  ~PeerWindow();
  // Opens the window and the renderer on it; false (with the reason on stderr) when
  // either cannot be made.
  bool Open(const std::string& title);
  // Takes the window's messages: false once the window was asked to close (close box,
  // SIGINT or SIGTERM).
  bool Pump();
  // Draws and presents one picture of these lines, top to bottom.
  void Draw(const std::vector<std::string>& lines);
  // Writes the picture the next Draw presents to a PNG file.
  void SaveNextPicture(const std::string& path);
  void Close();

 private:
  std::unique_ptr<VX_FrameTimer> timer_;
  bool open_ = false;
};
