// The four entrance menus of network mode (network top, player match, ranked match top and
// the ad hoc top): plain vertical lists opened by the network task's commands. A choice
// locks menu input and posts its event; cancel posts the menu's cancel event and leaves the
// menu open, since the network task decides what follows. Global menus, main thread only.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

// The shape the four share: the items rebuilt on every open (hidden ones stay hidden), the
// banner page and backdrop mode set, the control line and the item's "T" notice shown
// while the menu holds the focus.
class CNetworkListMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kMaxItems = 5;
  static constexpr int32_t kPriority = 1000;

  struct Shape {
    const char* menuName;
    const char* labels[kMaxItems];  // null: no item
    uint32_t hiddenMask;            // bit n: item n is not shown
    uint32_t bannerPage;
    int32_t backdropMode;
    const char* controlText;
    int32_t cancelEvent;
  };

  explicit CNetworkListMenu(const Shape& shape);
  int32_t OnOpen() override;
  int32_t Cancel() override;
  // The menu's own tips; answers 1 so the base's are not drawn.
  int32_t IsControlTipsHidden() override;

  const Shape shape;
  CMenuItem rows[kMaxItems];
  MenuWindowLayout window;

 protected:
  // Locks, posts the event and plays the decide sound.
  static void Choose(int32_t event);

 private:
  void BuildItems();
};

class CNetworkTopMenu : public CNetworkListMenu {
 public:
  // Catalog version required for ranked play.
  static constexpr int32_t kRankedCatalogVersion = 0;
  CNetworkTopMenu();
  int32_t OnOpen() override;
  int32_t Decide() override;
};

class CPlayerMatchMenu : public CNetworkListMenu {
 public:
  CPlayerMatchMenu();
  int32_t Decide() override;
};

class CRankedMatchTopMenu : public CNetworkListMenu {
 public:
  CRankedMatchTopMenu();
  int32_t OnOpen() override;
  int32_t Decide() override;
};

class CAdhocTopMenu : public CNetworkListMenu {
 public:
  CAdhocTopMenu();
  int32_t Decide() override;
};

CNetworkTopMenu* GetNetworkTopMenu();
CPlayerMatchMenu* GetPlayerMatchMenu();
CRankedMatchTopMenu* GetRankedMatchTopMenu();
CAdhocTopMenu* GetAdhocTopMenu();
