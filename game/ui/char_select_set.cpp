/*
 * Carries out the layout script's commands for the character-select screen. Execute turns an
 * opcode into a call of one handler, and most handlers create a child of currentObject, stamp it
 * with a kind and fill in its position, side or user values from the script's arguments.
 * UpdateKind and Draw later choose an object's behaviour by that kind, so the handler's fields are
 * the input of those routines. Handlers read the shared CharSelectController to decide whether a
 * fighter's child is made, and the team handlers read the session and the local role.
 */
#include "game/ui/char_select_set.h"

#include "game/framework/game_work.h"
#include "game/online/char_select_link.h"
#include "game/ui/char_select_controller.h"
#include "game/ui/char_select_font.h"
#include "game/ui/char_select_kinds.h"
#include "game/ui/char_select_team_windows.h"
#include "game/ui/etc_manager.h"

// The included list expands into the cases of this switch through ETC_COMMAND, so a new command
// needs an entry there as well as a handler here. An opcode the list does not cover goes on to
// ExecuteCommon.
int CharSelect_CBase::Execute(uint32_t opcode, const uint32_t* args) {
  switch (opcode) {
#define ETC_COMMAND ETC_DISPATCH_CASE
#include "game/ui/char_select_commands.def"
#undef ETC_COMMAND
  }
  return ExecuteCommon(opcode, args);
}

// The controller is passed in by reference, so the routine for the object's kind works on the same
// state that the scene steps.
void CharSelect_CBase::UpdateKind() { CharSelect_UpdateKind(*currentObject, UiManager()->charSelectController); }

void CharSelect_CBase::Draw() { CharSelect_DrawKind(*currentObject); }

// A negative entry means that no child is wanted, and creation can fail too. Both give null, so
// every handler checks the result before it writes to the child.
GAME_CETCObjParam* CharSelect_CBase::CreateOfKind(int32_t entry, uint32_t kind) {
  GAME_CETCObjParam* child = entry >= 0 ? currentObject->CreateChildByID(uint32_t(entry)) : nullptr;
  if (child) child->kind = kind;
  return child;
}

// The script's integer coordinates replace whatever position the new child had.
GAME_CETCObjParam* CharSelect_CBase::CreateOfKindAt(int32_t entry, uint32_t kind, int32_t x, int32_t y) {
  GAME_CETCObjParam* child = CreateOfKind(entry, kind);
  if (child) child->position = {float(x), float(y)};
  return child;
}

GAME_CETCObjParam* CharSelect_CBase::CreateOfKindForSide(int32_t entry, uint32_t kind, int32_t x, int32_t y,
                                                         int32_t side) {
  GAME_CETCObjParam* child = CreateOfKindAt(entry, kind, x, y);
  // Only the lowest bit counts, so the side is always 0 or 1: an argument of 2 gives side 0 and 3
  // gives side 1.
  if (child) child->side = uint32_t(side) & 1;
  return child;
}

// For children that need no behaviour of their own: the kind is kNone and only the animation is
// chosen.
void CharSelect_CBase::CreateAnimatedChild(int32_t entry, int32_t x, int32_t y, int32_t animation) {
  if (GAME_CETCObjParam* child = CreateOfKindAt(entry, charsel::kNone, x, y)) child->SetAnimation(animation);
}

void CharSelect_CBase::CreateLockMark(int32_t entry, int32_t x, int32_t y, int32_t fighter) {
  const CharSelectController& c = UiManager()->charSelectController;
  // A mark is made only for a portrait that is present but not enabled. An absent fighter has no
  // portrait to mark, and an enabled one is not locked.
  if (!c.portraitPresent[fighter] || c.portraitEnabled[fighter]) return;
  if (GAME_CETCObjParam* child = CreateOfKindAt(entry, charsel::kNone, x, y)) child->priorityOffset = -900.0f;
}

// The child takes over the side and the first user value of the object that runs the command, so
// the script need not repeat them. The parent must have had both set before its script reaches
// this command.
void CharSelect_CBase::CreateOfKindLikeParent(int32_t entry, uint32_t kind, int32_t x, int32_t y) {
  GAME_CETCObjParam* child = CreateOfKindAt(entry, kind, x, y);
  if (!child) return;
  child->side = currentObject->side;
  child->userInt[0] = currentObject->userInt[0];
}

void CharSelect_CBase::CreateSelectPointer(int32_t a0) { CreateOfKind(a0, charsel::kPointer); }

// The arguments are the entry, the side, the first user value and the animation. No position is
// given, so the child keeps the one it was created with.
void CharSelect_CBase::CreatePortraitHighlight(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  GAME_CETCObjParam* child = CreateOfKind(a0, charsel::kHighlight);
  if (!child) return;
  child->side = uint32_t(a1) & 1;
  child->userInt[0] = uint32_t(a2);
  child->SetAnimation(a3);
}

void CharSelect_CBase::CreateLargePortrait(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  GAME_CETCObjParam* child = CreateOfKindAt(a0, charsel::kLargePortrait, a1, a2);
  if (!child) return;
  child->side = uint32_t(a3) & 1;
  child->userInt[0] = uint32_t(a4) & 1;
  // The last argument is an index into the script's names. If it yields no name, texture 0 stays
  // as the child was created with.
  if (const char* name = UiManager()->GetScriptName(uint32_t(a5), GAME_CETCManager::kSceneLayer)) child->SetTexture(0, name);
}

// Takes the same six arguments as the large portrait, and a missing texture name is tolerated in
// the same way; only the kind differs.
void CharSelect_CBase::CreatePortraitStrip(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  GAME_CETCObjParam* child = CreateOfKindForSide(a0, charsel::kPortraitStrip, a1, a2, a3);
  if (!child) return;
  child->userInt[0] = uint32_t(a4) & 1;
  if (const char* name = UiManager()->GetScriptName(uint32_t(a5), GAME_CETCManager::kSceneLayer)) child->SetTexture(0, name);
}

void CharSelect_CBase::CreateSidePanels(int32_t a0) { CreateOfKind(a0, charsel::kSidePanels); }

void CharSelect_CBase::CreateInfoPanel(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  CreateOfKindForSide(a0, charsel::kInfoPanel, a1, a2, a3);
}

void CharSelect_CBase::CreateMirroredInfoPanel(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  CreateOfKindForSide(a0, charsel::kInfoPanelMirrored, a1, a2, a3);
}

void CharSelect_CBase::CreateCentreEffect(int32_t a0, int32_t a1, int32_t a2) {
  CreateOfKindAt(a0, charsel::kCentreEffect, a1, a2);
}

// Four commands with one and the same effect, each forwarding its arguments unchanged. A change to
// CreateAnimatedChild therefore reaches all of them.
void CharSelect_CBase::CreateAnimatedChild237(int32_t a0, int32_t a1, int32_t a2, int32_t a3) { CreateAnimatedChild(a0, a1, a2, a3); }
void CharSelect_CBase::CreateAnimatedChild238(int32_t a0, int32_t a1, int32_t a2, int32_t a3) { CreateAnimatedChild(a0, a1, a2, a3); }
void CharSelect_CBase::CreateAnimatedChild239(int32_t a0, int32_t a1, int32_t a2, int32_t a3) { CreateAnimatedChild(a0, a1, a2, a3); }
void CharSelect_CBase::CreateAnimatedChild240(int32_t a0, int32_t a1, int32_t a2, int32_t a3) { CreateAnimatedChild(a0, a1, a2, a3); }

// Generates one handler per fighter number, because the script's arguments carry no fighter. Only
// presence is tested, so a fighter that is present but not enabled gets this child and, for 15 to
// 17, the lock mark too.
#define KS_CHILD_IF_FIGHTER(f)                                                                    \
  void CharSelect_CBase::CreateChildIfFighter##f(int32_t a0, int32_t a1, int32_t a2, int32_t a3) { \
    if (UiManager()->charSelectController.portraitPresent[f]) CreateAnimatedChild(a0, a1, a2, a3); \
  }
KS_CHILD_IF_FIGHTER(14)
KS_CHILD_IF_FIGHTER(15)
KS_CHILD_IF_FIGHTER(16)
KS_CHILD_IF_FIGHTER(17)
KS_CHILD_IF_FIGHTER(18)
#undef KS_CHILD_IF_FIGHTER

void CharSelect_CBase::CreateLockMarks(int32_t a0, int32_t a1, int32_t a2) { CreateLockMark(a0, a1, a2, 15); }
// The fighter number is fixed by the command, as the script passes only entry and position. With
// portrait 16 present and not enabled the mark appears; in every other case nothing is created.
void CharSelect_CBase::CreateLockMark16(int32_t a0, int32_t a1, int32_t a2) { CreateLockMark(a0, a1, a2, 16); }
void CharSelect_CBase::CreateLockMark17(int32_t a0, int32_t a1, int32_t a2) { CreateLockMark(a0, a1, a2, 17); }

void CharSelect_CBase::CreateFighterNameImage(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  if (GAME_CETCObjParam* child = CreateOfKindAt(a0, charsel::kFighterName, a1, a2)) child->side = uint32_t(a3) & 1;
}

void CharSelect_CBase::CreateCountdown(int32_t a0, int32_t a1, int32_t a2) {
  CreateOfKindAt(a0, charsel::kCountdown, a1, a2);
}

void CharSelect_CBase::RegisterCountdownFont(int32_t a0, int32_t a1) {
  KS_CFontFactory_CharSelect factory(0);
  UiManager()->RegisterLayoutFont(uint32_t(a0), uint32_t(a1), &factory);
}

void CharSelect_CBase::CreateStagePreview(int32_t a0) { CreateOfKind(a0, charsel::kStagePreview); }

// The second argument is the user value and the position follows it, unlike the commands that take
// the position right after the entry.
void CharSelect_CBase::CreateListFocusMark(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  if (GAME_CETCObjParam* child = CreateOfKindAt(a0, charsel::kListFocusMark, a2, a3)) child->userInt[0] = uint32_t(a1);
}

void CharSelect_CBase::CreateColourFrame(int32_t a0, int32_t a1) {
  if (GAME_CETCObjParam* child = CreateOfKind(a0, charsel::kColourFrame)) child->side = uint32_t(a1) & 1;
}

// The side comes from the object running the command, and the second argument is kept as one byte,
// so only values 0 to 255 survive unchanged.
void CharSelect_CBase::CreateSwatch(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  GAME_CETCObjParam* child = CreateOfKindAt(a0, charsel::kSwatch, a2, a3);
  if (!child) return;
  child->side = currentObject->side;
  child->userByte[0] = uint8_t(a1);
}

void CharSelect_CBase::CreateKeySelectPanel(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  CreateOfKindForSide(a0, charsel::kKeySelectPanel, a1, a2, a3);
}

void CharSelect_CBase::CreateAlternatePanel(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  CreateOfKindForSide(a0, charsel::kAlternatePanel, a1, a2, a3);
}

// Network matches only; a team battle plates only the local team's side.
void CharSelect_CBase::CreateNamePlate(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  // Outside network matches the command does nothing, so the same script can serve every game
  // mode.
  if (GAME_GetGameWork().GameMode != kModeNetwork) return;
  if (GAME_IsTeamBattleSession()) {
    const int role = GAME_GetTeamRole();
    if (role != 1 && role != 2) return;
    // Role 1 belongs to side 0 and role 2 to side 1. A member with role 2 therefore gets a plate
    // only from the command whose side argument is odd.
    if ((a3 & 1) != role - 1) return;
  }
  CreateOfKindForSide(a0, charsel::kNamePlate, a1, a2, a3);
}

void CharSelect_CBase::CreateControlTypePanel(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  CreateOfKindForSide(a0, charsel::kControlTypePanel, a1, a2, a3);
}

void CharSelect_CBase::CreateCpuLevelPanel(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  CreateOfKindForSide(a0, charsel::kCpuLevelPanel, a1, a2, a3);
}

// The fourth argument goes into the first user value and the fifth selects the animation. The B
// variant below differs only in its kind.
void CharSelect_CBase::CreateKeyConfigMark(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  if (GAME_CETCObjParam* child = CreateOfKindAt(a0, charsel::kKeyConfigMark, a1, a2)) {
    child->userInt[0] = uint32_t(a3);
    child->SetAnimation(a4);
  }
}

void CharSelect_CBase::CreateKeyConfigMarkB(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  if (GAME_CETCObjParam* child = CreateOfKindAt(a0, charsel::kKeyConfigMarkB, a1, a2)) {
    child->userInt[0] = uint32_t(a3);
    child->SetAnimation(a4);
  }
}

// The side and the fifth argument, kept as the first user value, together tell apart the toggles
// that share this kind.
void CharSelect_CBase::CreateToggle(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  if (GAME_CETCObjParam* child = CreateOfKindForSide(a0, charsel::kToggle, a1, a2, a3)) child->userInt[0] = uint32_t(a4);
}

void CharSelect_CBase::CreateHoverBar(int32_t a0, int32_t a1, int32_t a2) {
  CreateOfKindLikeParent(a0, charsel::kHoverBar, a1, a2);
}

void CharSelect_CBase::CreateNoticeShake(int32_t a0, int32_t a1, int32_t a2) {
  CreateOfKindLikeParent(a0, charsel::kNoticeShake, a1, a2);
}

// Takes only the side from its parent; unlike CreateOfKindLikeParent it sets neither a position
// nor a user value.
void CharSelect_CBase::CreateColourCursor(int32_t a0) {
  if (GAME_CETCObjParam* child = CreateOfKind(a0, charsel::kColourCursor)) child->side = currentObject->side;
}

// These four commands change the object that runs the script and create no child.
void CharSelect_CBase::SelectRenderLayer36() { currentObject->renderLayer = 36; }
void CharSelect_CBase::SelectRenderLayer20() { currentObject->renderLayer = 20; }
void CharSelect_CBase::SelectRenderLayer1() { currentObject->renderLayer = 1; }
void CharSelect_CBase::SelectRenderLayer12() { currentObject->renderLayer = 12; }

void CharSelect_CBase::CreatePlainSprite(int32_t a0, int32_t a1, int32_t a2) {
  CreateOfKindAt(a0, charsel::kPlainSprite, a1, a2);
}

void CharSelect_CBase::Nop258(int32_t, int32_t, int32_t, int32_t) {}
void CharSelect_CBase::Nop272(int32_t, int32_t, int32_t, int32_t) {}
void CharSelect_CBase::Nop273(int32_t, int32_t, int32_t, int32_t) {}

// A network team battle, the local member's team only: one call makes the window of the
// next member of that team who has none, below the windows already made.
void CharSelect_CBase::CreateTeamMemberWindow(int32_t a0, int32_t, int32_t) {
  const int role = GAME_GetTeamRole();
  // Only roles 1 and 2 stand for a team; any other role gets no window.
  if (!GAME_IsTeamBattleSession() || (role != 1 && role != 2)) return;
  const uint8_t team = GAME_GetOwnTeamByte();
  uint32_t shown = 0;
  // Walks the six room places in order and skips empty ones and members of the other team. Members
  // who already have a window are only counted, and the first one without a window is handled.
  for (int i = 0; i < 6; ++i) {
    GAME_CRoomMemberView m{};
    if (!GAME_GetRoomMemberView(i, m) || m.team != team) continue;
    if (charsel::IsTeamWindowMade(uint32_t(i))) {
      ++shown;
      continue;
    }
    // The mark lives outside this class and is what moves the next call on to the next member.
    // Whoever rebuilds the screen depends on these marks being cleared, or no windows would be
    // made.
    charsel::MarkTeamWindowMade(uint32_t(i));
    GAME_CETCObjParam* child = currentObject->CreateChildByName(role == 2 ? "TeamBattleWindowB" : "TeamBattleWindowA");
    if (!child) return;
    child->kind = charsel::kTeamMemberWindow;
    // The count of windows already made sets the row: the first is at 189, the second at 279, the
    // third at 369.
    child->position = {float(a0), 189.0f + 90.0f * float(shown)};
    child->userInt[0] = uint32_t(i);
    // The room place is the link back to the member. The next two values start at -1, which no
    // room place uses, and the fifth starts at the slide's beginning.
    child->userInt[1] = child->userInt[2] = uint32_t(-1);
    child->userInt[3] = 0;
    child->userInt[4] = uint32_t(charsel::kTeamWindowSlideStart);
    // Ends the call after one window, so the script has to issue the command once for each window
    // it wants.
    return;
  }
}

void CharSelect_CBase::CreateTeamDescription(int32_t a0, int32_t a1) {
  if (!GAME_IsTeamBattleSession()) return;
  // Only role 2 selects team B's layout; every other role, including one that is in neither team,
  // gets team A's.
  const bool teamB = GAME_GetTeamRole() == 2;
  GAME_CETCObjParam* child = currentObject->CreateChildByName(teamB ? "TeamBattleWindowDesc_B" : "TeamBattleWindowDesc_A");
  if (!child) return;
  child->kind = charsel::kTeamDescription;
  child->position = {float(a0), float(a1)};
}

void CharSelect_CBase::CreateTeamOrderWindow(int32_t a0, int32_t a1, int32_t a2) {
  const int role = GAME_GetTeamRole();
  // Members of neither team have no order window, although they do get the description and the VS
  // window.
  if (GAME_IsTeamBattleSession() && (role == 1 || role == 2)) CreateOfKindAt(a0, charsel::kTeamOrderWindow, a1, a2);
}

// A member of neither team watches team A's side of the VS window.
void CharSelect_CBase::CreateVsWindow(int32_t a0, int32_t a1) {
  if (!GAME_IsTeamBattleSession()) return;
  const bool teamB = GAME_GetTeamRole() == 2;
  // The script passes one entry for each team and only one is used: role 2 takes the second entry
  // with user value 3, anyone else the first with 2.
  if (GAME_CETCObjParam* child = CreateOfKind(teamB ? a1 : a0, charsel::kVsWindow)) child->userInt[1] = teamB ? 3 : 2;
}
