/*
 * Runs the real port against a BoardLine over a pseudo-terminal. The first test drives both ends
 * from one thread, without the side channel. The side-channel tests need LineBoard, which serves
 * the board's end on its own thread, because GetCts and the hello block until the board answers.
 * The remaining tests cover refused devices and the environment setting.
 */
#include "host/serial/serial_port.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/serial/board_line.h"

namespace host {
namespace {

constexpr uint32_t kPatience = 5000;

TEST(SerialPort, PseudoTerminalCarriesBytesBothWaysWithoutModemLines) {
  BoardLine line;
  ASSERT_EQ(line.Open(), 1);
  // Cutting the setting at the comma leaves the device alone, so the port opens without a side
  // channel and uses the terminal's own modem calls.
  const std::string device = line.Setting().substr(0, line.Setting().find(','));
  std::unique_ptr<SerialPort> port = OpenSerialPort(device.c_str());
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(OpenSerialPort(device.c_str()), nullptr) << "the port is not shared";

  const uint8_t request[] = {0xE0, 0xFF, 0x03, 0xF0, 0xD9, 0xCB};
  ASSERT_EQ(port->Write(request, sizeof request), 1);
  uint8_t got[16] = {};
  int n = 0;
  while (n < int(sizeof request) && (line.Wait(kPatience) & BoardLine::kHostBytes)) n += line.Read(got + n, 16 - n);
  ASSERT_EQ(n, int(sizeof request));
  EXPECT_EQ(0, std::memcmp(got, request, sizeof request));

  EXPECT_EQ(port->Read(got, 16, 0), 0) << "nothing waits";
  const uint8_t reply[] = {0xE0, 0x00, 0x03, 0x01, 0x01, 0x05};
  ASSERT_EQ(line.Write(reply, sizeof reply), 1);
  n = 0;
  // A read may return part of the reply, so the loop gathers until all six bytes are in.
  while (n < int(sizeof reply)) {
    const int r = port->Read(got + n, 16 - n, kPatience);
    ASSERT_GT(r, 0);
    n += r;
  }
  EXPECT_EQ(0, std::memcmp(got, reply, sizeof reply));
  EXPECT_EQ(port->Waiting(), 0);

  // A pseudo-terminal has no modem lines: the bus code counts a failed CTS read as 1.
  EXPECT_EQ(port->GetCts(), -1);
  EXPECT_EQ(port->SetRts(1), 0);
}

TEST(SerialPort, RefusesWhatIsNoTerminal) {
  EXPECT_EQ(OpenSerialPort(nullptr), nullptr);
  EXPECT_EQ(OpenSerialPort("/nonexistent/ttyS9"), nullptr);
  const std::string file = (std::filesystem::temp_directory_path() / "ks_serial_not_a_tty").string();
  // A regular file exists and can be opened, so this reaches the terminal check, unlike the path
  // above.
  std::ofstream(file) << "x";
  EXPECT_EQ(OpenSerialPort(file.c_str()), nullptr);
  std::filesystem::remove(file);
}

TEST(SerialPort, Com2IsTheEnvironmentSetting) {
  unsetenv("KS_JVS_PORT");
  EXPECT_EQ(SerialPortSetting("COM2"), nullptr);
  setenv("KS_JVS_PORT", "", 1);
  EXPECT_EQ(SerialPortSetting("COM2"), nullptr);
  setenv("KS_JVS_PORT", "/dev/pts/7,/tmp/lines", 1);
  EXPECT_STREQ(SerialPortSetting("COM2"), "/dev/pts/7,/tmp/lines");
  EXPECT_EQ(SerialPortSetting("COM1"), nullptr);
  EXPECT_EQ(SerialPortSetting(nullptr), nullptr);
  unsetenv("KS_JVS_PORT");
}

// A board on its own thread: byte 0x01 lowers the sense line, 0x02 raises it, 0x03 asks
// for the RTS level as one byte.
class LineBoard {
 public:
  LineBoard() {
    EXPECT_EQ(line_.Open(), 1);
    // Copied before the thread starts; afterwards only that thread touches line_ until the join.
    setting_ = line_.Setting();
    thread_ = std::thread([this] { Run(); });
  }
  ~LineBoard() {
    // The join comes before the members are destroyed, so Run never uses a closed line.
    stop_ = true;
    thread_.join();
  }
  const std::string& Setting() const { return setting_; }

 private:
  void Run() {
    while (!stop_) {
      // The short wait bounds how long the destructor waits for stop_ to be noticed, and each call
      // also serves the side channel.
      if (!(line_.Wait(10) & BoardLine::kHostBytes)) continue;
      uint8_t bytes[64];
      const int n = line_.Read(bytes, sizeof bytes);
      for (int i = 0; i < n; ++i) {
        if (bytes[i] == 1) line_.SetSense(0);
        if (bytes[i] == 2) line_.SetSense(1);
        if (bytes[i] == 3) {
          const uint8_t rts = uint8_t(line_.Rts());
          line_.Write(&rts, 1);
        }
      }
    }
  }

  BoardLine line_;
  std::string setting_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(SerialPort, SideChannelAnswersCtsAfterTheBoardReadEveryByteWritten) {
  LineBoard board;
  std::unique_ptr<SerialPort> port = OpenSerialPort(board.Setting().c_str());
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->GetCts(), 1);
  for (int round = 0; round < 20; ++round) {
    // Only the last byte lowers the line, so an answer of 0 shows that all three were read; an
    // answer given after the first or second would be 1.
    const uint8_t low[] = {2, 2, 1};
    ASSERT_EQ(port->Write(low, 3), 1);
    EXPECT_EQ(port->GetCts(), 0);
    const uint8_t high = 2;
    ASSERT_EQ(port->Write(&high, 1), 1);
    EXPECT_EQ(port->GetCts(), 1);
  }

  // The side channel is one ordered stream: once CTS is answered, RTS has been taken.
  for (int level : {1, 0, 1}) {
    ASSERT_EQ(port->SetRts(level), 1);
    // Bytes and line messages travel on separate descriptors. Waiting for this answer makes sure
    // the board has the new RTS level before byte 3 asks for it.
    ASSERT_GE(port->GetCts(), 0);
    const uint8_t ask = 3;
    ASSERT_EQ(port->Write(&ask, 1), 1);
    uint8_t rts = 0xFF;
    ASSERT_EQ(port->Read(&rts, 1, kPatience), 1);
    EXPECT_EQ(rts, level);
  }
}

TEST(SerialPort, ASecondSessionCountsOnlyItsOwnBytes) {
  LineBoard board;
  {
    std::unique_ptr<SerialPort> first = OpenSerialPort(board.Setting().c_str());
    ASSERT_NE(first, nullptr);
    // These bytes leave the line high and may raise the board's total to 3. If that total counted
    // for the next session, its query for 1 byte would be answered at once, perhaps before the
    // lowering byte was read.
    const uint8_t high[] = {2, 2, 2};
    ASSERT_EQ(first->Write(high, 3), 1);
  }
  std::unique_ptr<SerialPort> second = OpenSerialPort(board.Setting().c_str());
  ASSERT_NE(second, nullptr);
  const uint8_t low = 1;
  ASSERT_EQ(second->Write(&low, 1), 1);
  EXPECT_EQ(second->GetCts(), 0);
}

}  // namespace
}  // namespace host
