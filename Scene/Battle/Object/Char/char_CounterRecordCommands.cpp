// The counter-record and gauge commands: the owner fighter's five HUD counter records,
// combo hits given to the opponent, the alternative gauge filled from the heat, the "qr"
// fighter's gauge and the owner's script words.
#include <cstdint>
#include <cstring>

#include "Scene/Battle/Object/obj_CommandMath.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

using namespace ks_cmd_math;

namespace {

constexpr int kAbyssDoubleCounters = 67;
constexpr uint32_t kHalvesQrGauge = 0x40000;

// The owner fighter's record `index`; null for an index outside 0..4 or an owner that is
// no fighter.
CharCounterRecord* OwnerRecord(OBJ_CBase* o, uint32_t index) {
  OBJ_CCharBase* f = AsFighter(o->owner.Get());
  // The index is unsigned, so a negative script value arrives as a huge number and fails this one
  // comparison.
  return f && index < uint32_t(OBJ_CCharBase::kCounterRecords) ? &f->counterRecords[index] : nullptr;
}

// Both the field and the value fix T, so they must agree exactly: callers pass Signed(v) for the
// signed fields and the raw word for colours. A missing record makes the call do nothing.
template <typename T>
void SetRecordField(OBJ_CBase* o, uint32_t index, T CharCounterRecord::*field, T value) {
  if (CharCounterRecord* record = OwnerRecord(o, index)) record->*field = value;
}

void SwitchRecordFlag(OBJ_CBase* o, uint32_t index, uint32_t bit, uint32_t on) {
  if (CharCounterRecord* record = OwnerRecord(o, index)) Switch(record->flags, bit, on);
}

}  // namespace

// Sets up a whole record at once, except its flags: those keep their bits and are switched one at
// a time by commands such as 23004 and 23005. The value is stored as given, without a check
// against the maximum.
void OBJ_CBase::Command23003(uint32_t index, uint32_t kind, uint32_t hudParam, uint32_t segments, uint32_t maximum,
                             uint32_t value, uint32_t colour, uint32_t colourAlt) {
  CharCounterRecord* record = OwnerRecord(this, index);
  if (!record) return;
  record->kind = Signed(kind);
  record->hudParam = Signed(hudParam);
  record->segments = Signed(segments);
  record->maximum = Signed(maximum);
  record->value = Signed(value);
  record->colour = colour;
  record->colourAlt = colourAlt;
  if (GAME_GetGameWork().GameMode == kModeAbyss) {
    // Only the maximum doubles: a record set up with value 50 of 50 becomes 50 of 100. A later
    // Command23039 replaces the doubled maximum with its plain argument.
    if (GetAbyssState()->IsItemActive(player, kAbyssDoubleCounters, 1))
      record->maximum = Wrap(int64_t(record->maximum) * 2);
  }
}

void OBJ_CBase::Command23004(uint32_t index, uint32_t on) {
  SwitchRecordFlag(this, index, CharCounterRecord::kHideEmpty, on);
}
void OBJ_CBase::Command23005(uint32_t index, uint32_t on) {
  SwitchRecordFlag(this, index, CharCounterRecord::kDigits, on);
}
void OBJ_CBase::Command23006(uint32_t index, uint32_t v) {
  SetRecordField(this, index, &CharCounterRecord::hudParam, Signed(v));
}
void OBJ_CBase::Command23007(uint32_t index, uint32_t argb) {
  SetRecordField(this, index, &CharCounterRecord::colour, argb);
}
void OBJ_CBase::Command23008(uint32_t index, uint32_t v) {
  SetRecordField(this, index, &CharCounterRecord::kind, Signed(v));
}
void OBJ_CBase::Command23009(uint32_t index, uint32_t on) {
  SwitchRecordFlag(this, index, CharCounterRecord::kHideFull, on);
}
void OBJ_CBase::Command23010(uint32_t index, uint32_t on) {
  SwitchRecordFlag(this, index, CharCounterRecord::kPulseAll, on);
}

void OBJ_CBase::Command23011(uint32_t n) {
  // The combo record lives on the side being hit, so the count is raised on the opponent, while
  // the owner is passed as the attacker whose score gets the bonuses.
  if (OBJ_CCharBase* target = AsFighter(opponent.Get())) target->AddComboHits(Signed(n), owner.Get());
}

void OBJ_CBase::Command23034(uint32_t max) {
  OBJ_CCharBase* f = AsFighter(owner.Get());
  if (!f) return;
  // The heat must be read before it is set to 0, as the new gauge is its share of 10000: heat 5000
  // with a maximum of 200 gives 100. The product is formed in 64 bits and divided before it is
  // wrapped.
  const int32_t heat = f->GetHeatGauge();
  f->SetHeatGauge(0);
  f->altGaugeMax = Signed(max);
  f->altGauge = Wrap(int64_t(heat) * Signed(max) / 10000);
}

void OBJ_CBase::Command23038(uint32_t index, uint32_t argb) {
  SetRecordField(this, index, &CharCounterRecord::colourAlt, argb);
}

void OBJ_CBase::Command23039(uint32_t index, uint32_t maximum) {
  CharCounterRecord* record = OwnerRecord(this, index);
  if (!record) return;
  record->maximum = Signed(maximum);
  // The cast needs no check of its own: OwnerRecord returns a record only when the owner is a
  // fighter. The call comes after the new maximum is stored and passes the record's existing
  // value.
  static_cast<OBJ_CCharBase*>(owner.Get())->SetSlotCounter(Signed(index), record->value);
}

void OBJ_CBase::Command23040(uint32_t index, uint32_t on) {
  SwitchRecordFlag(this, index, CharCounterRecord::kNextCaption, on);
}
void OBJ_CBase::Command23041(uint32_t index, uint32_t on) {
  SwitchRecordFlag(this, index, CharCounterRecord::kNoPulse, on);
}

// The "qr" fighter's gauge fills once; while the opponent halves its cap it cannot fill.
void OBJ_CBase::Command23149(uint32_t amount) {
  OBJ_CCharBase* f = AsFighter(owner.Get());
  // Counter 0 doubles as the filled mark: once it is not zero, further amounts are ignored until
  // something sets it back to 0.
  if (!f || std::strcmp(f->charCode.text, "qr") != 0 || f->fighterCounters[0] != 0) return;
  CharCounterRecord& record = f->counterRecords[0];
  const int32_t full = record.maximum;
  const OBJ_CBase* rival = opponent.Get();
  // With a maximum of 100 the halved cap is 50, so the value stops short of the full mark tested
  // below. The cap also pulls down a gauge already above it: 80 plus 5 becomes 50.
  const int32_t cap = rival && (rival->statusFlags & kHalvesQrGauge) ? full / 2 : full;
  record.value = Add(record.value, amount);
  if (record.value > cap) record.value = cap;
  if (record.value >= full) f->fighterCounters[0] = 1;
}

// The third word is stored twice: as a script word and as the maximum of record 0, the record that
// Command23149 fills.
void OBJ_CBase::Command23158(uint32_t a, uint32_t b, uint32_t c) {
  OBJ_CCharBase* f = AsFighter(owner.Get());
  if (!f) return;
  f->scriptWords[0] = Signed(a);
  f->scriptWords[1] = Signed(b);
  f->scriptWords[2] = Signed(c);
  f->counterRecords[0].maximum = Signed(c);
}
