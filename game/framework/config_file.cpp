#include "game/framework/config_file.h"

#include "engine/core/save_util.h"
#include "host/fs/file.h"

namespace {

std::string ConfigFolder() {
  std::string documents;
  if (!SaveUtil::GetDocumentsPath(&documents)) return {};
  return documents + "/TORVANE/KSVRX/Config";
}

}  // namespace

std::string GAME_ConfigPath(const char* fileName) {
  std::string folder = ConfigFolder();
  return folder.empty() ? folder : folder + "/" + fileName;
}

int GAME_MakeConfigFolder() {
  std::string folder = ConfigFolder();
  if (folder.empty()) return 0;
  // On a first run nothing above the folder exists yet; each level is made in turn.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    host::fs::MakeFolder(folder.substr(0, slash));
  return host::fs::MakeFolder(folder);
}
