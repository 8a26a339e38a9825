/*
 * Turns readable calls into numbered script commands. The setters look up or compute a command id
 * and pass it with its value to Command, which hands both to the ScriptBuilder and returns this
 * builder for chaining. The builder keeps no record of what was written, only a reference to the
 * script, so the script must outlive it and the order of the calls is the order of the commands.
 */
#include "tools/kit/attack_action.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "Scene/Battle/Object/Char/char_CancelCommands.h"
#include "Scene/Battle/Object/obj_AttackCommands.h"

namespace kit {

namespace {

constexpr uint32_t kReset = 9000, kKind = 9001, kLevel = 9002, kDamage = 9003, kDamagePercent = 10000;
constexpr uint32_t kFirstHeader = 9015;
constexpr int kAttackHeaderBytes = 6;

const KS_HitWordCommands& HitWord(int k) {
  // The check comes before the table access, so a bad k throws instead of reading outside the
  // array.
  if (k < 0 || k >= kHitWordCount) throw std::invalid_argument("no hit word " + std::to_string(k));
  return kHitWordCommands[k];
}

template <size_t N>
uint32_t CancelCommand(const KS_CancelCommand (&rows)[N], uint32_t bit, const char* word) {
  // The whole value is compared: two bits combined in one argument throw unless a row holds
  // exactly that mask.
  for (const KS_CancelCommand& row : rows)
    if (row.bit == bit) return row.id;
  throw std::invalid_argument(std::string("no command switches bit ") + std::to_string(bit) + " of " + word);
}

}  // namespace

uint32_t AttackActionBuilder::FlagCommand(uint32_t bit) {
  for (const KS_AttackFlagCommand& row : kAttackFlagCommands)
    if (row.bit == bit) return row.id;
  // 0 stands for not found. Flag turns it into an exception, while a direct caller has to test for
  // it.
  return 0;
}

AttackActionBuilder& AttackActionBuilder::Begin(const std::string& name) {
  script_.Action(name);
  // The reset goes first, so it cannot clear values set by the calls that follow.
  return Command(kReset);
}

AttackActionBuilder& AttackActionBuilder::Kind(uint32_t kind) { return Command(kKind, {kind}); }
AttackActionBuilder& AttackActionBuilder::Level(int32_t level) { return Command(kLevel, {level}); }
AttackActionBuilder& AttackActionBuilder::Damage(int32_t damage) { return Command(kDamage, {damage}); }
AttackActionBuilder& AttackActionBuilder::DamagePercent(int32_t percent) { return Command(kDamagePercent, {percent}); }

AttackActionBuilder& AttackActionBuilder::Flag(uint32_t bit, bool on) {
  const uint32_t id = FlagCommand(bit);
  if (id == 0) throw std::invalid_argument("no command switches flag bit " + std::to_string(bit));
  return Command(id, {on ? 1u : 0u});
}

AttackActionBuilder& AttackActionBuilder::Hit(int k, int32_t value) { return Command(HitWord(k).setNormal, {value}); }

AttackActionBuilder& AttackActionBuilder::CounterHit(int k, int32_t value) {
  return Command(HitWord(k).setCounter, {value});
}

AttackActionBuilder& AttackActionBuilder::HitHeader(int n, uint32_t value) {
  if (n < 0 || n >= kAttackHeaderBytes) throw std::invalid_argument("no header byte " + std::to_string(n));
  // Header bytes have consecutive ids from 9015, so n = 5 gives 9020.
  return Command(kFirstHeader + static_cast<uint32_t>(n), {value});
}

AttackActionBuilder& AttackActionBuilder::Command(uint32_t id, std::initializer_list<ScriptArg> args) {
  script_.Command(id, args);
  return *this;
}

AttackActionBuilder& AttackActionBuilder::Cell(const std::string& name, uint32_t frames) {
  script_.Cell(name, frames);
  return *this;
}

AttackActionBuilder& AttackActionBuilder::Cancel(uint32_t bit, bool on) {
  // Each of the three setters for single cancel bits searches its own table, so the same bit can
  // lead to a different command in each.
  return Command(CancelCommand(kCancelFlagCommands, bit, "the cancel word"), {on ? 1u : 0u});
}

AttackActionBuilder& AttackActionBuilder::Cancel2(uint32_t bit, bool on) {
  return Command(CancelCommand(kCancelFlag2Commands, bit, "the second cancel word"), {on ? 1u : 0u});
}

AttackActionBuilder& AttackActionBuilder::ContactCancel(uint32_t bit, bool on) {
  return Command(CancelCommand(kContactCancelCommands, bit, "the contact-cancel word"), {on ? 1u : 0u});
}

AttackActionBuilder& AttackActionBuilder::CancelAll(bool on) { return Command(kCancelAllCommand, {on ? 1u : 0u}); }

}  // namespace kit
