// The common-action table, the binding of an action to its entry at every action begin,
// the dispatch to the handler slots, and the words the handlers share.
#include <array>
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_InputLayout.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"

namespace common_action {

namespace {

// A copy of the well-known names 22 to 139, made once.
constexpr std::array<VX_String32, kCount> MakeTable() {
  std::array<VX_String32, kCount> table{};
  // Entry i is script name kFirstCommonAction + i, so the order of kAll decides every index in
  // this table and in Slot.
  for (int32_t i = 0; i < kCount; ++i) table[i] = *script_name::kAll[script_name::kFirstCommonAction + i];
  return table;
}
constexpr std::array<VX_String32, kCount> kTable = MakeTable();

// Written out by hand so that it can run at compile time. The last comparison is true only when
// both texts end together, so a mere prefix does not match.
constexpr bool SameText(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// Each handler of the slot list is named after the entry it serves (the level handlers
// after their family's first level): the list and the table must agree entry by entry.
#define KS_SLOT_NAME(name) "CmnAct" #name,
#define KS_LEVEL_SLOT_NAME(name) "CmnAct" #name "Lv1",
constexpr const char* kSlotNames[] = {KS_COMMON_ACTION_SLOTS(KS_SLOT_NAME, KS_LEVEL_SLOT_NAME)};
#undef KS_SLOT_NAME
#undef KS_LEVEL_SLOT_NAME
// 118 entries minus the 15 hit-level ones, plus their two shared handlers, make the 105 slots from
// 986 to 1090.
static_assert(sizeof kSlotNames / sizeof kSlotNames[0] == kLastSlot - kFirstSlot + 1);

constexpr bool SlotsMatchTable() {
  for (int32_t i = 0; i < kCount; ++i) {
    int32_t level = -1;
    const int32_t slot = Slot(i, &level);
    // Levels above 0 are skipped because the list names only the first level of a family.
    // kHitStandLowLv1 is level 0 too, but it shares the slot named after HitStandLv1, so its own
    // text would not match.
    if (level <= 0 && i != kHitStandLowLv1 && !SameText(kSlotNames[slot - kFirstSlot], kTable[i].text)) return false;
  }
  return true;
}
static_assert(SlotsMatchTable());

}  // namespace

// The index wraps instead of failing: 118 gives entry 0. A negative index goes through unsigned
// first, so -1 gives entry 109, not the last one.
const VX_String32& Name(int32_t index) { return kTable[static_cast<uint32_t>(index) % kCount]; }

int32_t Find(const VX_String32& name) {
  if (std::strncmp(name.text, "CmnAct", 6) != 0) return -1;
  for (int32_t i = 0; i < kCount; ++i)
    if (std::strncmp(name.text, kTable[i].text, sizeof name.text) == 0) return i;
  return -1;
}

}  // namespace common_action

namespace {

using Handler = void (OBJ_CCharBase::*)(uint32_t);
#define KS_HANDLER(name) &OBJ_CCharBase::Act##name,
// The two level handlers take an extra argument and do not fit the Handler type. Their null places
// keep the later entries aligned with their slots, and DispatchCommonAction must branch off before
// reaching them.
#define KS_LEVEL_HANDLER(name) nullptr,
constexpr Handler kHandlers[] = {KS_COMMON_ACTION_SLOTS(KS_HANDLER, KS_LEVEL_HANDLER)};
#undef KS_HANDLER
#undef KS_LEVEL_HANDLER

}  // namespace

// The name is looked up only when an action begins; later events reuse the stored index. An action
// outside the table stores -1, so its events reach no handler until another begin binds one.
int OBJ_CCharBase::RunCommonAction(int event) {
  if (event == kEventActionBegun) {
    const VX_String32 name = actionName;
    commonActionIndex = common_action::Find(name);
  }
  DispatchCommonAction(static_cast<uint32_t>(event));
  return 0;
}

// Returns 1 when a handler ran and 0 when no common action is bound. Index 30 becomes ActHitStand
// with level 2; index 38 becomes slot 1011, entry 25 of kHandlers. The calls go through virtual
// methods, so a fighter class's override is the one that runs.
int32_t OBJ_CCharBase::DispatchCommonAction(uint32_t event) {
  int32_t level = -1;
  const int32_t slot = common_action::Slot(commonActionIndex, &level);
  if (slot < 0) return 0;
  if (slot == common_action::kHitStandSlot)
    ActHitStand(event, level);
  else if (slot == common_action::kHitCrouchSlot)
    ActHitCrouch(event, level);
  else
    (this->*kHandlers[slot - common_action::kFirstSlot])(event);
  return 1;
}

void OBJ_CCharBase::SetPermissions(std::initializer_list<int32_t> ids, uint32_t on) {
  using Command = void (OBJ_CBase::*)(uint32_t);
  // Commands 13000 to 13037 by id; the ids without a command stay null.
  static constexpr Command kCommands[] = {
      &OBJ_CBase::Command13000, &OBJ_CBase::Command13001, &OBJ_CBase::Command13002, &OBJ_CBase::Command13003,
      &OBJ_CBase::Command13004, &OBJ_CBase::Command13005, &OBJ_CBase::Command13006, &OBJ_CBase::Command13007,
      &OBJ_CBase::Command13008, &OBJ_CBase::Command13009, &OBJ_CBase::Command13010, &OBJ_CBase::Command13011,
      &OBJ_CBase::Command13012, &OBJ_CBase::Command13013, &OBJ_CBase::Command13014, &OBJ_CBase::Command13015,
      &OBJ_CBase::Command13016, &OBJ_CBase::Command13017, &OBJ_CBase::Command13018, &OBJ_CBase::Command13019,
      nullptr,                  &OBJ_CBase::Command13021, &OBJ_CBase::Command13022, nullptr,
      &OBJ_CBase::Command13024, nullptr,                  &OBJ_CBase::Command13026, &OBJ_CBase::Command13027,
      &OBJ_CBase::Command13028, &OBJ_CBase::Command13029, &OBJ_CBase::Command13030, &OBJ_CBase::Command13031,
      &OBJ_CBase::Command13032, &OBJ_CBase::Command13033, &OBJ_CBase::Command13034, &OBJ_CBase::Command13035,
      &OBJ_CBase::Command13036, &OBJ_CBase::Command13037};
  for (const int32_t id : ids) {
    // An id below 13000 wraps to a large unsigned number and fails the same bound check as one
    // above 13037. Ids 13020, 13023 and 13025 are null and are skipped.
    const uint32_t k = static_cast<uint32_t>(id - 13000);
    if (k < sizeof kCommands / sizeof kCommands[0] && kCommands[k]) (this->*kCommands[k])(on);
  }
}

VX_String32 OBJ_CCharBase::RewriteActionName(const VX_String32& name) {
  // Only NEUTRAL is resolved here, by posture: airborne wins over crouching, and crouching gives
  // way to standing while bit 0x10 of burstFlags is set.
  if (!(name == script_name::NEUTRAL)) return OBJ_CBase::RewriteActionName(name);
  if (IsAirborne()) return script_name::CmnActJumpDown;
  if ((charStateFlags & kPostureCrouching) && !(burstFlags & 0x10)) return script_name::CmnActCrouch;
  return script_name::CmnActStand;
}

void OBJ_CCharBase::RequestCarryingJumpBits(const VX_String32& name) {
  Request(name);
  // The bits are added after Request, so they join the flags of the request then pending instead
  // of replacing them.
  pendingRequest.flags |= moveInputFlags & 0x38000u;
}

void OBJ_CCharBase::PermitNeutral() {
  Permit({13001, 13002, 13003, 13005, 13006, 13014, 13015, 13031, 13008, 13016, 13021, 13019, 13029, 13028});
}

bool OBJ_CCharBase::IsForwardHeld(uint32_t half) const {
  // Only the lowest bit of half counts, so the row index stays 0 or 1. Directions follow the
  // numpad: 6 is forward here and 4 is back in IsBackHeld.
  return inputTable[half & 1][char_input::DirectionBlock(6) + char_input::kGroup] != 0;
}

bool OBJ_CCharBase::IsBackHeld(uint32_t half) const {
  return inputTable[half & 1][char_input::DirectionBlock(4) + char_input::kGroup] != 0;
}
