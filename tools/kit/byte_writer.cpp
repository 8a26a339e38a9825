/*
 * Puts a byte buffer on disk whole, replacing what the file held before.
 */
#include "tools/kit/byte_writer.h"

#include <filesystem>
#include <fstream>

namespace kit {

bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::error_code ec;
  std::filesystem::path p(path);
  // A folder error lands in ec instead of throwing; opening the file below then fails.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace kit
