/*
 * Gathers the side's member name, the local name and the session state into one input, lets
 * LayOutNamePlate turn it into placed lines, and draws those as literal text before the object's
 * own sprite.
 */
#include "game/online/char_select_link.h"
#include "game/ui/char_select_kind_parts.h"
#include "game/ui/char_select_team_windows.h"
#include "game/ui/etc_manager.h"

namespace charsel {

void DrawNamePlate(GAME_CETCObjParam& o) {
  const uint32_t side = o.side & 1;
  char sideName[21], localName[21];
  NamePlateInput in{};
  in.side = side;
  in.own = GAME_GetSideMemberName(int(side), sideName) == 1;
  in.sideName = sideName;
  in.teamBattle = GAME_IsTeamBattleSession() != 0;
  GAME_GetLocalMemberName(localName);
  in.localName = localName;
  in.ratingsShown = GAME_IsPlatformOverlayAllowed() != 0;
  // Read only in a team battle with ratings shown; otherwise the zero from in{} stays.
  if (in.teamBattle && in.ratingsShown) in.rating = GAME_GetLocalRating(UiManager()->charSelectController.fighter[side]);
  const NamePlateText t = LayOutNamePlate(o.position.x, o.position.y, in);
  for (uint32_t i = 0; i < t.count; ++i)
    DrawCharSelectText(t.lines[i].text, true, t.lines[i].x, t.lines[i].y, t.lines[i].colour, o.renderLayer);
  o.DrawSprite();
}

}  // namespace charsel
