// The network option menu of the option hub: the network side setting (read by the
// network-mode steps when they give pads to the sides of a match) and the hidden
// score-upload permission, both written to their save words as they are stepped.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

class CNetworkOptionManager : public CMenuItemManager {
 public:
  enum : int32_t { kNetworkSide, kUploadOk, kDefault, kExit, kItems };
  static constexpr int32_t kPriority = 3000;

  CNetworkOptionManager();
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t OnValueChanged(int32_t itemIndex) override;
  int32_t PreUpdate() override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;

 private:
  void BuildRows();
  void ReadValues();
};

CNetworkOptionManager* GetNetworkOptionManager();
