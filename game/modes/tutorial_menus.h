// The tutorial's menus: the class select ("Tutorial Class Select") opens the lesson list of
// the chosen class ("Tutorial Class Menu"), whose decide opens the lesson options ("Tutorial
// Option": start the lesson, pick its music); starting fills the tutorial progress and the
// scene leaves for the VS screen. In the lesson battle the mission-end menu ("Next") runs the
// next mission in place or, after a yes, leaves for the tutorial or main menu. All are
// global menus; the tutorial scene opens the class select, the battle the mission-end menu.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

// Music ids of the lesson options' music row, by the row's value.
inline constexpr int32_t kTutorialMusicCount = 35;
extern const int32_t kTutorialMusicTable[kTutorialMusicCount];

class CTutorialUIManager : public CMenuItemManager {
 public:
  static constexpr int32_t kPriority = 403;
  static constexpr int32_t kItems = 4;

  CTutorialUIManager();
  int32_t OnOpen() override;
  // Cancel closed the class select: the scene leaves for the main menu.
  int32_t OnClose() override;
  int32_t Decide() override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;
};

class CTutorialClassMenuManager : public CMenuItemManager {
 public:
  static constexpr int32_t kPriority = 404;
  static constexpr int32_t kItems = 30;
  static constexpr int32_t kFighterClassLessons = 19;

  CTutorialClassMenuManager();
  int32_t OnOpen() override;
  int32_t Decide() override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;
};

class CTutorialSubMenuManager : public CMenuItemManager {
 public:
  static constexpr int32_t kPriority = 405;
  static constexpr int32_t kItems = 10;
  enum : int32_t { kStart, kMusic };
  static constexpr int32_t kStartLockout = 30;

  CTutorialSubMenuManager();
  int32_t OnOpen() override;
  int32_t Decide() override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;
};

class CTutorialMissionEndMenuManager : public CMenuItemManager {
 public:
  static constexpr int32_t kPriority = 407;
  enum : int32_t { kNext, kTutorialMenu, kMainMenu, kItems };

  CTutorialMissionEndMenuManager();
  int32_t OnOpen() override;
  int32_t Decide() override;
  // An OK to either question changes the top mode and holds the menu's keys that frame.
  int32_t IsInputBlocked() override;
  // A pad script's "sync menu" line waits for the menu to take keys.
  int32_t PostUpdate() override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;

 private:
  bool inputReady_ = false;
};

CTutorialUIManager* GetTutorialClassSelect();
CTutorialClassMenuManager* GetTutorialLessonMenu();
CTutorialSubMenuManager* GetTutorialOptionMenu();

// The lesson of the tutorial progress starts: its fighters from the lesson's table entry, its
// started mark, and the menus' scene leaves for its VS screen.
void StartTutorialLesson();

// The class's lesson count as the settings list it, at most 30 (the save's bytes a class).
uint32_t GetTutorialSettingsLessonCount(uint32_t lessonClass);
