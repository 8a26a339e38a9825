// Work a test program would otherwise repeat in every test (each test runs in a process of
// its own, and ctest starts the program once per suite): made once per build of the program and kept under the build's test folder
// (KS_BUILD_DIR, set for ctest's runs), in a folder named after the program and its file's
// size and time, so a new build never reads an old result. A lock per program makes
// concurrent tests wait for the one making it. Without KS_BUILD_DIR nothing is kept.
#pragma once
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "tools/kit/sample_data.h"

// The folder holding `name` made by `make` (which fills the folder it is given and answers
// false on failure, when nothing is kept); "" when there is no build folder to keep it in or
// making it failed.
inline std::string PerProgramCache(const std::string& name, const std::function<bool(const std::string&)>& make) {
  namespace fs = std::filesystem;
  const char* build = std::getenv("KS_BUILD_DIR");
  if (!build || !*build) return "";
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  struct stat file {};
  if (error || ::stat(self.c_str(), &file) != 0) return "";
  const std::string program = self.filename().string();
  const std::string buildKey = std::to_string(file.st_size) + "-" + std::to_string(file.st_mtim.tv_sec) + "." +
                               std::to_string(file.st_mtim.tv_nsec);
  const fs::path caches = fs::path(build) / "tests" / "per_program_cache";
  const fs::path kept = caches / (program + "-" + buildKey) / name;
  if (fs::is_directory(kept, error)) return kept.string();

  fs::create_directories(caches, error);
  const int lock = ::open((caches / (program + ".lock")).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
    if (lock >= 0) ::close(lock);
    return "";
  }
  if (!fs::is_directory(kept, error)) {
    // Results of this program's earlier builds go.
    for (const fs::directory_entry& entry : fs::directory_iterator(caches, error)) {
      const std::string folder = entry.path().filename().string();
      if (folder.rfind(program + "-", 0) == 0 && folder != kept.parent_path().filename().string())
        fs::remove_all(entry.path(), error);
    }
    const fs::path making = kept.parent_path() / (name + ".making");
    fs::remove_all(making, error);
    if (fs::create_directories(making, error) && make(making.string())) fs::rename(making, kept, error);
    fs::remove_all(making, error);
  }
  ::close(lock);
  return fs::is_directory(kept, error) ? kept.string() : "";
}

// The tests' copy of the kit's sample data set the build wrote (tools/kskit), "" when the
// build wrote none (sanitizer trees, runs outside ctest).
inline std::string BuiltSampleData() {
  const char* build = std::getenv("KS_BUILD_DIR");
  if (!build || !*build) return "";
  const std::string folder = std::string(build) + "/tests/sample_data";
  std::error_code error;
  return std::filesystem::exists(folder + ".stamp", error) ? folder : "";
}

// The kit's sample data set in `root` (a fresh folder): copied from the one the build wrote or
// this program's build made, or written there when there is none to keep. `write` may stand
// in for the kit (kept under its own name).
inline bool PutSampleData(const std::string& root, const std::string& name = "sample_data",
                          const std::function<bool(const std::string&)>& write = kit::WriteSampleData) {
  using Writer = bool (*)(const std::string&);
  const bool kits = name == "sample_data" && write.target<Writer>() && *write.target<Writer>() == &kit::WriteSampleData;
  const std::string built = kits ? BuiltSampleData() : "";
  const std::string sample = built.empty() ? PerProgramCache(name, write) : built;
  if (sample.empty()) return write(root);
  std::error_code error;
  std::filesystem::copy(sample, root, std::filesystem::copy_options::recursive, error);
  return !error;
}
