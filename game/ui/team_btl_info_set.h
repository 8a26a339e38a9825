// The team-battle information screen's command set: the common commands and opcodes 228
// to 249. Its children show the two member columns, the lines of the matches fought and of
// the next pair, the win/lose marks and the team result, each read from the team-battle
// bookkeeping when it is made; the three shared words say when the results, the final
// marks and the second music are due.
#pragma once
#include <cstdint>

#include "game/ui/etc_object_base.h"

class TeamBtlInfo_CBase : public GAME_CETCObjectBase {
 public:
  static constexpr uint32_t kLastOpcode = 249;
  enum Kind : uint32_t {
    kRoot = 1,
    kFading = 2,
    kMemberSlot = 3,
    kResultLine = 4,
    kNextBattleLine = 5,
    kNextMarker = 6,
    kFixedMark = 7,
    kAnimatedMark = 8,
    kTeamResult = 9,
    kReadyFade = 10,
    kExtraMatch = 11,
  };
  // Per-object words: userInt holds team, index, mode and extra; userState the applied
  // and done flags; userFloat the four tween values and then their deltas.
  enum Word : uint32_t { kTeamWord, kIndexWord, kModeWord, kExtraWord };
  enum StateWord : uint32_t { kApplied, kDone, kTweening };
  static constexpr uint32_t kRowPixels = 90;
  static constexpr float kFadeStep = 0.2f;
  static constexpr float kResultRamp = 0.05f;
  // The result tints by result 0 (lost), 1 (won), 2 (draw).
  static constexpr uint32_t kResultColours[3] = {0xFF4060C0u, 0xFFE04040u, 0xFFC0C0C0u};

  // Opcodes 0 to 249 answer 1; any other 0, changing nothing.
  int Execute(uint32_t opcode, const uint32_t* args) override;
  void UpdateKind() override;
  void Draw() override;

#define ETC_COMMAND(op, name, n) virtual void name(ETC_PARAMS_##n);
#include "game/ui/team_btl_info_commands.def"
#undef ETC_COMMAND

  // The shared words: set by opcodes 228 and 229; the scene takes the music switch.
  uint32_t resultsVisible = 0;
  uint32_t musicSwitch = 0;
  uint32_t finalShown = 0;

 private:
  GAME_CETCObjParam* Child(int32_t entry, int32_t x, int32_t y, uint32_t kind);
  void UpdateMemberSlot();
  void UpdateResultLine();
  void UpdateNextBattleLine();
  void UpdateMark(bool animated);
  void UpdateTeamResult();
  void UpdateReadyFade();
  void Tween();
  // The member index holding order row `row` (0 to 4) of screen team 0 or 1; -1 for nobody.
  static int MemberAtRow(uint32_t team, int32_t row);
  // The drawing beyond the sprite of kinds 1, 3 (with its extra word 1) and 11.
  void DrawRoot();
  void DrawMemberDetails();
  void DrawExtraMatch();
};
