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
  kLargePortrait = 3,
  kFighterName = 6,
  kCountdown = 10,
  kStagePreview = 11,
  kListFocusMark = 12,
  kColourCursor = 14,
  kPlainSprite = 28,
};

// Frames a pointer stays hidden after it is made.
constexpr uint32_t kPointerHiddenFrames = 46;

// The preview's image names of a stage entry and of a music entry.
const char* StageImageName(int32_t stage);
void MusicImageName(int32_t music, char (&name)[32]);

}  // namespace charsel

// The per-kind update of one character-select element against the controller.
void CharSelect_UpdateKind(GAME_CETCObjParam& o, const CharSelectController& c);
