/*
 * Turns a short fighter description into two scripts in one pack: the character code first, then
 * the looping stands, then the caller's own actions.
 */
#include "tools/kit/private_fighters.h"

#include "tools/kit/fighter_script.h"
#include "tools/kit/pac.h"

namespace kit {

Bytes WritePrivateRoutineFighter(const PrivateRoutineFighter& f) {
  const std::string body = f.fileCode + "_body";
  ScriptBuilder fighter;
  FighterScriptBuilder(fighter).PreInit().Code(f.charCode).End();
  for (const std::string& action : f.standing) {
    fighter.Action(action);
    fighter.Label(0).Cell(body, 6).Goto(0).End();
  }
  if (f.fighterActions) f.fighterActions(fighter);
  ScriptBuilder objects;
  // Without object actions the pack still gets its object script, from an empty builder.
  if (f.objectActions) f.objectActions(objects);
  return WritePac({{"scr_" + f.fileCode + ".bin", fighter.Build()}, {"scr_" + f.fileCode + "ea.bin", objects.Build()}});
}

}  // namespace kit
