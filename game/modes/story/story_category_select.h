// The story menus' category select: two panels, story and tips, sliding in from the sides;
// left and right flip between them, confirm opens the category's menu, cancel fades the
// scene out to the main menu. One global record; the scene updates it every frame.
#pragma once
#include <cstdint>

struct CStoryCategorySelect {
  static constexpr int32_t kInputFrame = 16;
  enum : uint32_t { kStory = 0, kTips = 1 };

  // Shows the select on the category and takes the focus.
  void Open(uint32_t category);
  void Update();

  uint32_t active = 0;
  uint32_t closing = 0;  // cancelled: input ignored during the exit fade
  int32_t frames = 0;    // 0 to 16 since opening
  uint32_t category = kStory;
};

CStoryCategorySelect* GetStoryCategorySelect();
