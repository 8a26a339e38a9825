// A fresh folder under the system's temporary folder for one test, removed afterwards,
// with helpers to put and read files in it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string PathOf(const std::string& relative) const { return root_ + "/" + relative; }
  std::string Put(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    std::filesystem::path p(PathOf(relative));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return p.string();
  }
  std::vector<uint8_t> Get(const std::string& relative) const {
    std::ifstream in(PathOf(relative), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string root_;
};

// A temporary folder the test also works in: it is the working directory, and the user's
// documents folder is "Documents" inside it; both come back as they were afterwards.
class WorkingFolderTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof(here)), nullptr);
    previousFolder_ = here;
    const char* documents = ::getenv("XDG_DOCUMENTS_DIR");
    previousDocuments_ = documents ? documents : "";
    ASSERT_EQ(::chdir(root_.c_str()), 0);
    ::setenv("XDG_DOCUMENTS_DIR", PathOf("Documents").c_str(), 1);
  }
  void TearDown() override {
    if (previousDocuments_.empty())
      ::unsetenv("XDG_DOCUMENTS_DIR");
    else
      ::setenv("XDG_DOCUMENTS_DIR", previousDocuments_.c_str(), 1);
    ASSERT_EQ(::chdir(previousFolder_.c_str()), 0);
    TempFolderTest::TearDown();
  }

 private:
  std::string previousFolder_;
  std::string previousDocuments_;
};

// Bytes 0, 1, 2, ... of a pattern that a shifted or short read cannot reproduce.
inline std::vector<uint8_t> Pattern(size_t size, uint32_t salt = 0) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 131 + i / 251 + salt) & 0xFF);
  return bytes;
}
