// The kinds of the character select's elements and their per-frame update: each reads the
// UI manager's CharSelectController (the element's side is the slot it shows) and places,
// shows or hides itself; none changes a choice. Elements that set themselves up once mark
// it in userState[0].
#pragma once
#include <cstdint>

class GAME_CETCObjParam;
struct CharSelectController;

namespace charsel {

enum Kind : uint32_t {
  kNone = 0,
  kPointer = 1,
  kHighlight = 2,
  kLargePortrait = 3,
  kPortraitStrip = 4,
  kSidePanels = 5,
  kFighterName = 6,
  kInfoPanel = 7,
  kInfoPanelMirrored = 8,
  kCentreEffect = 9,
  kCountdown = 10,
  kStagePreview = 11,
  kListFocusMark = 12,
  kColourFrame = 13,
  kColourCursor = 14,
  kSwatch = 15,
  kKeySelectPanel = 16,
  kAlternatePanel = 17,
  kNamePlate = 18,
  kTeamMemberWindow = 19,
  kTeamDescription = 20,
  kTeamOrderWindow = 21,
  kVsWindow = 22,
  kTeamVsPanel = 23,
  kCharInfoWatcher = 24,
  kCharInfo = 25,
  kControlTypePanel = 26,
  kCpuLevelPanel = 27,
  kPlainSprite = 28,
  kKeyConfigMark = 29,
  kKeyConfigMarkB = 30,
  kToggle = 31,
  kHoverBar = 32,
  kNoticeShake = 33,
};

// Frames a pointer stays hidden after it is made.
constexpr uint32_t kPointerHiddenFrames = 46;

// The preview's image names of a stage entry and of a music entry.
const char* StageImageName(int32_t stage);
void MusicImageName(int32_t music, char (&name)[32]);

}  // namespace charsel

// The per-kind update of one character-select element against the controller (only the
// notice bits of its flags are written).
void CharSelect_UpdateKind(GAME_CETCObjParam& o, CharSelectController& c);
// The element's draw: the side panels, the name plate and the team windows their own,
// every other kind the sprite draw.
void CharSelect_DrawKind(GAME_CETCObjParam& o);
