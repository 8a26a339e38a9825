// Runs of the real program that record a battle and play its record back through the
// replay switches (KS_REPLAY_RECORD, KS_REPLAY_PLAY) or netpeer --play, each run keeping the
// state-hash log (KS_HASH_LOG) of its last battle. The save holds short versus rules (one
// round to win, 30 seconds), so a battle lasts about 2,650 frames.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/framework/key_config.h"
#include "game/framework/save_block.h"
#include "game/framework/save_checksum.h"
#include "program/test/netpeer_play_fixture.h"

class ReplayRunTest : public NetpeerPlayRunTest {
 protected:
  // The pad presses its keys every 40 frames until the main menu (loading takes a varying
  // number of frames, many more on a busy machine: a frame without a battle takes
  // microseconds), picks Versus there and presses on into one battle; the frame limit lets
  // that battle end, and the run is ended once it has (its logs and record are written).
  static constexpr uint32_t kPressUntil = 30000;
  static constexpr uint32_t kFrames = kPressUntil + 60000;
  // Frames after the character select's sync point the pad presses on: up to the first battle.
  static constexpr uint32_t kOneBattlePresses = 1500;
  // A round of 30 seconds with its presentation.
  static constexpr size_t kShortestBattle = 30 * 60;

  void SetUp() override {
    NetpeerPlayRunTest::SetUp();
    std::vector<uint8_t> save = Get("Save/kssave.dat");
    ASSERT_EQ(save.size(), kSaveBlockSize);
    PutWord(&save, kSaveVersusRounds, 0);     // one round to win
    PutWord(&save, kSaveVersusRoundTime, 0);  // 30 seconds
    // The key configuration a new save of the game holds: a computer's moves go through it.
    for (uint32_t pad = 0; pad < 4; ++pad)
      std::copy(GAME_KeyConfigDefault, GAME_KeyConfigDefault + kKeyConfigSize,
                save.begin() + kSaveKeyBytes + kKeyConfigSize * pad);
    SaveDataChecksum(save.data(), kSaveBlockSize, 0);
    Put("Save/kssave.dat", save);
    // Side 2 for the computer, chosen on the character select. One battle a run: the
    // presses end before the first battle does.
    Put("computers.txt", Bytes(ThroughTheMenuToVersus("a", kPressUntil, 40, kOneBattlePresses,
                                                      VersusSides::kAgainstTheComputer)));
    Put("people.txt", Bytes(ThroughTheMenuToVersus("a", kPressUntil, 40, kOneBattlePresses)));
  }

  // A run of `program` with the pad script, logging its battle's hashes to `log`; the run is
  // ended once the battle has ended (its log is written then). Answers the status.
  int RunWith(const std::string& script, const std::string& log, const std::string& switches,
              const std::string& program = KS_PROGRAM) const {
    return RunUntilWritten(script, log, switches, {log}, program);
  }
  // The pad script's battle recorded by `program` into match.rec, its hashes into `log`.
  int Record(const std::string& script, const std::string& log, const std::string& program = KS_PROGRAM) const {
    return RunUntilWritten(script, log, "KS_REPLAY_RECORD=match.rec", {log, "match.rec"}, program);
  }

  // Empty when both logs hold the same hashes; else where they part.
  static std::string Difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const auto parted = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (parted.first == a.end() && parted.second == b.end()) return "";
    return "the logs part at frame " + std::to_string(parted.first - a.begin()) + " (" + std::to_string(a.size()) +
           " and " + std::to_string(b.size()) + " frames)";
  }

 private:
  static void PutWord(std::vector<uint8_t>* bytes, uint32_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) (*bytes)[at + i] = uint8_t(value >> (8 * i));
  }
  int RunUntilWritten(const std::string& script, const std::string& log, const std::string& switches,
                      const std::vector<std::string>& written, const std::string& program) const {
    for (const std::string& file : written) std::filesystem::remove(PathOf(file));
    const auto allWritten = [&] {
      for (const std::string& file : written)
        if (!std::filesystem::exists(PathOf(file))) return false;
      return true;
    };
    return RunUntil("KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=" + script + " KS_HASH_LOG=" + log + " " + switches,
                    kFrames, allWritten, std::chrono::milliseconds(0), program);
  }
  static std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
};
