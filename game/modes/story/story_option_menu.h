// The story options a player opens over the adventure with start: the "Story Option"
// window (text speed, window look, translation, beginner controls, skip rule, defaults,
// leaving the story), from it the "Character Option" window (every speaker's voice switch)
// and from that the "Color Setting" window (one speaker's text colour). Every change goes
// into the live save data at once, where the story reads it. The story code asks
// IsStoryOptionOpen and then takes no story keys and starts no scene change.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

class CColorWindowManager : public CMenuItemManager {
 public:
  enum : int32_t { kRed, kGreen, kBlue, kDefault, kExit, kItems };
  static constexpr int32_t kPriority = 30000;

  CColorWindowManager();
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t OnStart() override;
  int32_t OnValueChanged(int32_t itemIndex) override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;
  // The speaker row it edits (the opener's cursor row when it opened), and the opener.
  int32_t speaker = 0;
  CMenuItemManager* opener = nullptr;

 private:
  void Build();
  void ReadColour();
};

class CCharacterOptionManager : public CMenuItemManager {
 public:
  static constexpr int32_t kSpeakers = 26;
  enum : int32_t { kDefault = kSpeakers, kExit, kItems };
  static constexpr int32_t kPriority = 3000;

  CCharacterOptionManager();
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t OnStart() override;
  int32_t OnValueChanged(int32_t itemIndex) override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;

 private:
  void Build();
  void ReadVoices();
};

class CStoryOptionManager : public CMenuItemManager {
 public:
  enum : int32_t {
    kMessageSpeed,
    kWindowFrame,
    kWindowColour,
    kWindowTransparency,
    kTranslation,
    kBeginnerMode,
    kSkipMode,
    kCharacterSetting,
    kDefault,
    kReturnToSelect,
    kExit,
    kItems,
  };
  static constexpr int32_t kPriority = 2000;
  // The story menus' top mode, which the leave question's yes requests.
  static constexpr uint32_t kTopModeStoryMenus = 4;

  CStoryOptionManager();
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t OnStart() override;
  int32_t OnValueChanged(int32_t itemIndex) override;
  int32_t IsInputBlocked() override;

  CMenuItem rows[kItems];
  MenuWindowLayout window;
  // The leave question's ticket in message window 0; 0 while none was asked.
  int32_t leaveQuestion = 0;

 private:
  void ReadValues();
};

CStoryOptionManager* GetStoryOptionManager();
CCharacterOptionManager* GetCharacterOptionManager();
CColorWindowManager* GetColorWindowManager();

// Opens (non-zero) or closes the story option window.
void OpenStoryOptionMenu(int32_t on);
// Non-zero while the story option window is active (also while it closes).
int32_t IsStoryOptionOpen();
