// The script file read in place: a file written byte by byte from the format's table, and
// broken copies of it that must attach empty instead of pointing outside the file.
#include "game/ui/etc_script_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

void Put(std::vector<uint8_t>& file, size_t at, uint32_t v) {
  if (file.size() < at + 4) file.resize(at + 4);
  for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
}

// Header at 0; two entries at 44 ("Idle": commands 1 to 2, "Go": command 0); three commands
// at 124; two names at 220; strings at 236.
std::vector<uint8_t> HandWritten() {
  std::vector<uint8_t> f(44, 0);
  Put(f, 8, 2);     // entry count
  Put(f, 16, 44);   // entry table
  Put(f, 24, 124);  // command block
  Put(f, 32, 220);  // name-offset table
  Put(f, 36, 2);    // name count
  Put(f, 40, 236);  // string block
  f.resize(124, 0);
  std::memcpy(&f[44], "Idle", 4);
  Put(f, 44 + 32, 1);
  Put(f, 44 + 36, 2);
  std::memcpy(&f[84], "Go", 2);
  Put(f, 84 + 32, 0);
  Put(f, 84 + 36, 1);
  const uint32_t commands[3][8] = {{13, 5}, {49, 640, 0}, {24, 1}};
  for (uint32_t c = 0; c < 3; ++c)
    for (uint32_t w = 0; w < 8; ++w) Put(f, 124 + 32 * c + 4 * w, commands[c][w]);
  Put(f, 220, 0);
  Put(f, 228, 6);
  f.resize(236, 0);
  const char strings[] = "image\0sound";
  f.insert(f.end(), strings, strings + sizeof(strings));
  return f;
}

TEST(EtcScriptFile, AHandWrittenFileReadsAsItsTablesSay) {
  const std::vector<uint8_t> file = HandWritten();
  CETCScriptFile view;
  ASSERT_EQ(view.Attach(file.data(), file.size()), 1);
  ASSERT_EQ(view.GetEntryCount(), 2u);
  EXPECT_STREQ(view.GetEntry(0).name, "Idle");
  EXPECT_EQ(view.GetEntry(0).commandCount, 2);
  const GAME_CETCCommand first = CETCScriptFile::ReadCommand(view.GetFirstCommand(0), 0);
  EXPECT_EQ(first.opcode, 49u);
  EXPECT_EQ(first.args[0], 640u);
  EXPECT_EQ(CETCScriptFile::ReadCommand(view.GetFirstCommand(1), 0).opcode, 13u);
  EXPECT_STREQ(view.GetName(0), "image");
  EXPECT_STREQ(view.GetName(1), "sound");
  EXPECT_EQ(view.GetName(2), nullptr);
  EXPECT_EQ(view.file, file.data());
  EXPECT_EQ(view.commandBlock, file.data() + 124);
}

TEST(EtcScriptFile, AFileThatPointsOutsideItselfAttachesEmpty) {
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  } cases[] = {
      {"entry table past the end", 16, 240},
      {"too many entries", 8, 7},
      {"command block past the end", 24, 500},
      {"an entry's commands past the block", 44 + 36, 4},
      {"an entry's first command past the block", 84 + 32, 9},
      {"name table past the end", 32, 250},
      {"too many names", 36, 9},
      {"a name offset past the strings", 228, 40},
      {"string block past the end", 40, 300},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = HandWritten();
    CETCScriptFile view;
    ASSERT_EQ(view.Attach(file.data(), file.size()), 1);
    Put(file, c.at, c.value);
    EXPECT_EQ(view.Attach(file.data(), file.size()), 0) << c.what;
    EXPECT_EQ(view.GetEntryCount(), 0u) << c.what;
    EXPECT_EQ(view.GetName(0), nullptr) << c.what;
    EXPECT_EQ(view.file, nullptr) << c.what;
  }
}

TEST(EtcScriptFile, ShortFilesAndUnterminatedNamesAreRefused) {
  std::vector<uint8_t> file = HandWritten();
  CETCScriptFile view;
  EXPECT_EQ(view.Attach(file.data(), 43), 0);
  file.pop_back();  // "sound" loses its terminator
  EXPECT_EQ(view.Attach(file.data(), file.size()), 0);
  EXPECT_EQ(view.Attach(nullptr, 0), 1);
  EXPECT_EQ(view.GetEntryCount(), 0u);
}

TEST(EtcScriptFile, ANegativeCommandCountNeedsNoCommands) {
  std::vector<uint8_t> file = HandWritten();
  Put(file, 84 + 32, 3);  // "Go" starts at the end of the block...
  Put(file, 84 + 36, 0xFFFFFFFF);  // ...and counts -1: it runs nothing
  CETCScriptFile view;
  ASSERT_EQ(view.Attach(file.data(), file.size()), 1);
  EXPECT_EQ(view.GetEntry(1).commandCount, -1);
}

}  // namespace
