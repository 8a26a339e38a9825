// The board's end of a simulated serial line: a pseudo-terminal whose other end a host
// opens as its port, and a side channel (a local socket) that stands in for the modem
// lines a pseudo-terminal lacks. The host asks the side channel for CTS together with the
// number of bytes it has written; the answer waits until the board has read that many, so
// the sense line always reflects every request before it. The line can also watch the
// process's standard input for command lines. Single-threaded: the board's loop calls
// Wait, then reads, answers and takes commands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host {

class BoardLine {
 public:
  // What Wait found ready.
  enum : int { kHostBytes = 1, kInputLine = 2, kInputClosed = 4 };

  BoardLine() = default;
  ~BoardLine();
  BoardLine(const BoardLine&) = delete;
  BoardLine& operator=(const BoardLine&) = delete;

  // Makes the pseudo-terminal and the side channel in a private temporary folder.
  // Answers 1, or 0 when either cannot be made.
  int Open();
  void Close();
  // The port setting a host opens this line with ("device,side channel").
  std::string Setting() const;
  // Also watch standard input for command lines.
  void WatchInput() { watchInput_ = true; }

  // Serves the side channel and waits up to `waitMs` for host bytes or a command line;
  // answers the kHostBytes, kInputLine and kInputClosed flags that hold.
  int Wait(uint32_t waitMs);
  // Reads the host's bytes that wait (at most `capacity`); answers the count.
  int Read(uint8_t* out, int capacity);
  // Writes every byte to the host; answers 1, or 0 when the line stayed full.
  int Write(const uint8_t* data, int size);
  // The next whole command line (without its end); 1 when one was taken.
  int TakeInputLine(std::string* line);

  // The CTS level the side channel reports.
  void SetSense(int level) { sense_ = level ? 1 : 0; }
  int Rts() const { return rts_; }

 private:
  struct Client {
    int fd = -1;
    std::string received;
    uint64_t base = 0;                 // bytes read before the host said hello
    std::vector<uint64_t> ctsQueries;  // byte counts the host is waiting on
  };

  void Accept();
  // Reads one client's messages; false when it has gone.
  bool ServeClient(Client& client);
  void AnswerQueries();
  void ReadInput();

  int master_ = -1;
  int slave_ = -1;  // kept open so the terminal never hangs up between hosts
  int listener_ = -1;
  std::string folder_;
  std::string device_;
  std::string socket_;
  std::vector<Client> clients_;
  uint64_t consumed_ = 0;
  int sense_ = 1;
  int rts_ = 0;
  bool watchInput_ = false;
  bool inputClosed_ = false;
  std::string input_;
};

}  // namespace host
