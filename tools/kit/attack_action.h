// Writes attack actions of fighter and object scripts through the attack record and
// hit-parameter commands: the record's reset, the attack kind and level, damage, flag
// bits, any other record word, the hit words of the normal-hit and counter-hit records,
// the cells that show the attack boxes, and the cancels the action grants. Commands written
// after a cell run on the cell's first frame, so a grant takes effect with the cell before it
// (here on the seventh frame, with "jab2").
//
//   AttackActionBuilder(script).Begin("Jab").Kind(1).Level(2).Hit(7, 20).Cell("jab", 6)
//       .Cell("jab2", 8).Cancel(0x1000).End();
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "tools/kit/ksscript.h"

namespace kit {

class AttackActionBuilder {
 public:
  explicit AttackActionBuilder(ScriptBuilder& script) : script_(script) {}

  // Opens the action and resets both records (9000).
  AttackActionBuilder& Begin(const std::string& name);
  AttackActionBuilder& Kind(uint32_t kind);            // 9001
  AttackActionBuilder& Level(int32_t level);           // 9002, kept within 0..5
  AttackActionBuilder& Damage(int32_t damage);         // 9003
  AttackActionBuilder& DamagePercent(int32_t percent);  // 10000
  // One bit of the flag word by its command; a bit no command switches throws
  // std::invalid_argument.
  AttackActionBuilder& Flag(uint32_t bit, bool on);
  // Hit word k (0 to 22) of the normal-hit or the counter-hit record; header byte n (0 to 5)
  // of the normal-hit record. Out of range throws std::invalid_argument.
  AttackActionBuilder& Hit(int k, int32_t value);
  AttackActionBuilder& CounterHit(int k, int32_t value);
  AttackActionBuilder& HitHeader(int n, uint32_t value);
  // Any other command of the action (a record word by its id, a flow command).
  AttackActionBuilder& Command(uint32_t id, std::initializer_list<ScriptArg> args = {});
  AttackActionBuilder& Cell(const std::string& name, uint32_t frames);
  // Cancel grants: a bit of the fighter's cancel word (the move kinds it lets in), of its
  // second cancel word (the automatic recoveries), of its contact-cancel word; both cancel
  // words at once. A bit no command switches throws std::invalid_argument.
  AttackActionBuilder& Cancel(uint32_t bit, bool on = true);
  AttackActionBuilder& Cancel2(uint32_t bit, bool on = true);
  AttackActionBuilder& ContactCancel(uint32_t bit, bool on = true);
  AttackActionBuilder& CancelAll(bool on);
  // Closes the action.
  ScriptBuilder& End() { return script_.End(); }

  // The command that switches a flag bit, 0 when none does.
  static uint32_t FlagCommand(uint32_t bit);

 private:
  ScriptBuilder& script_;
};

}  // namespace kit
