#include "game/framework/config_file.h"

#include "engine/core/refusal_log.h"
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
  SaveUtilFailure failure;
  if (SaveUtil::MakeFolders(folder, &failure)) return 1;
  VX_LogRefusal(failure.path.c_str(), "%s; nothing is kept there", failure.reason.c_str());
  return 0;
}
