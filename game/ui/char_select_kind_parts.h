// The per-kind updates of the character select's elements, one function each, spread over
// the char_select_kinds*.cpp files; CharSelect_UpdateKind dispatches to them.
#pragma once
#include "game/ui/char_select_controller.h"
#include "game/ui/char_select_kinds.h"
#include "game/ui/etc_object.h"

namespace charsel {

void UpdateHighlight(GAME_CETCObjParam& o, const CharSelectController& c);
// The large portrait's flash when its slot is confirmed; its one quad, or none.
void UpdateSelectFlash(GAME_CETCObjParam& o, const CharSelectController& c, bool current);
void UpdateStrip(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateSidePanels(GAME_CETCObjParam& o, const CharSelectController& c);
void DrawSidePanels(GAME_CETCObjParam& o);
// A network side's name plate: its name (and in a team battle the rating), then the sprite.
void DrawNamePlate(GAME_CETCObjParam& o);
// A text ID (or, literal, the text itself) at (x, y) in the colour; align 1 centres it on x.
void DrawCharSelectText(const char* text, bool literal, float x, float y, uint32_t colour, uint32_t layer,
                        uint32_t align = 0);
// The network team battle's windows: a member's window, the team description, the team
// order window (made when the team order starts), the VS window keeping its team's panel.
void DrawTeamMemberWindow(GAME_CETCObjParam& o);
void DrawTeamDescription(GAME_CETCObjParam& o);
void UpdateTeamOrderWindow(GAME_CETCObjParam& o, const CharSelectController& c);
void DrawTeamOrderWindow(GAME_CETCObjParam& o);
void UpdateVsWindow(GAME_CETCObjParam& o, CharSelectController& c);
void DrawTeamVsPanel(GAME_CETCObjParam& o);
void UpdateInfoPanel(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateCentreEffect(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateColourFrame(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateSwatch(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateKeySelectPanel(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateAlternatePanel(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateControlTypePanel(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateCpuLevelPanel(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateKeyConfigMark(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateToggle(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateHoverBar(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateCharInfoWatcher(GAME_CETCObjParam& o, const CharSelectController& c);
void UpdateCharInfo(GAME_CETCObjParam& o);
// Clears the slot's alternate-notice bit when it starts a shake.
void UpdateNoticeShake(GAME_CETCObjParam& o, CharSelectController& c);

}  // namespace charsel
