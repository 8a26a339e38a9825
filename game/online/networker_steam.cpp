#include "game/online/networker_steam.h"

VXSTEAM_CNetworker* VXSTEAM_CNetworker::Get() {
  static VXSTEAM_CNetworker networker;
  return &networker;
}
