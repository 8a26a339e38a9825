/*
 * Keeps a legion campaign in one shared instance and applies its rules. A battle starts from the
 * fighter the order points at and the current member; ApplyToBattle carries their stored health
 * in, StoreBattleResult brings it back, and ResolveBattle then reads it to move the order, the
 * member and the turn, answering the next phase. Fighters and neighbouring nodes are numbered from
 * 1 with 0 for none, while roster slots, nodes and order places count from 0. LoadFromSave and
 * WriteToSave carry the campaign through the save, without the battle order or enemy team.
 */
#include "game/modes/legion_info.h"

#include <cstdio>
#include <cstring>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/legion_save.h"
#include "game/ui/match_screen_files.h"

namespace {

// Added as play time for a battle without a limit: 99 seconds at 60 frames.
constexpr int32_t kNoLimitFrames = 5940;

int32_t Cap(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

bool Wounded(const LegionRosterEntry& e) { return e.fighter != 0 && e.health != -1 && e.health != e.maxHealth; }

void Restore(LegionRosterEntry& e) { e.health = e.maxHealth = -1; }

}  // namespace

GAME_CLegionInfo* GAME_CLegionInfo::GetInstance() {
  static GAME_CLegionInfo instance;
  return &instance;
}

// ----- the chosen map -----

const LegionEnemyNode* GAME_CLegionInfo::Map() const {
  const LegionTables* tables = GetLegionTables();
  return tables->IsPlayable(map) ? tables->enemy[map] : nullptr;
}

const LegionEnemyNode* GAME_CLegionInfo::CurrentNode() const {
  const LegionEnemyNode* nodes = Map();
  // An absent node's words were never checked, so nothing may read them.
  return nodes && node >= 0 && node < kLegionNodes && nodes[node].present ? &nodes[node] : nullptr;
}

const LegionMember* GAME_CLegionInfo::CurrentMember() const {
  const LegionEnemyNode* n = CurrentNode();
  return n && member >= 0 && member < kLegionMembers ? &n->members[member] : nullptr;
}

// Goes from order place to roster slot to entry, checking both indexes, so an empty place, -1,
// gives null.
LegionRosterEntry* GAME_CLegionInfo::OrderFighter() {
  if (orderPosition < 0 || orderPosition >= kLegionOrder) return nullptr;
  const int32_t slot = order[orderPosition];
  return slot >= 0 && slot < kLegionRoster ? &roster[slot] : nullptr;
}

const LegionRosterEntry* GAME_CLegionInfo::OrderFighter() const {
  return const_cast<GAME_CLegionInfo*>(this)->OrderFighter();
}

// ----- the battle's calls -----

void GAME_CLegionInfo::ApplyToBattle() {
  GAME_CGameWork& work = GAME_GetGameWork();
  if (work.GameMode != kModeLegion) return;
  const int side = work.CurrentSide & 1;
  const LegionRosterEntry* r = OrderFighter();
  // The change is measured from the maximum: 7000 stored of 10000 adds -3000, which gives 7000
  // only while the fighter stands at full health. A stored -1 adds nothing.
  if (OBJ_CBase* f = work.FighterObject[side]; f && r && r->health > 0)
    f->AddHealthAlways(r->health - f->GetMaxHealth());
  const LegionEnemyEntry* e = member >= 0 && member < kLegionMembers ? &enemies[member] : nullptr;
  if (OBJ_CBase* f = work.FighterObject[side ^ 1]; f && e && e->health > 0)
    f->AddHealthAlways(e->health - f->GetMaxHealth());
}

void GAME_CLegionInfo::StoreBattleResult(int32_t timeLeft) {
  GAME_CGameWork& work = GAME_GetGameWork();
  if (work.GameMode != kModeLegion) return;
  const int side = work.CurrentSide & 1;
  LegionRosterEntry* r = OrderFighter();
  LegionEnemyEntry* e = member >= 0 && member < kLegionMembers ? &enemies[member] : nullptr;
  // Measured health goes in first; the result flags below then force the loser to 0, which matters
  // when the loser still has health left. ResolveBattle sees a defeat only through a stored health
  // below 1.
  if (const OBJ_CBase* f = work.FighterObject[side]) SetPlayerFighterState(f->GetHealth(), f->GetMaxHealth());
  if (const OBJ_CBase* f = work.FighterObject[side ^ 1]) SetEnemyFighterState(f->GetHealth(), f->GetMaxHealth());
  const uint32_t result = BATTLE_CObjectManager::GetInstance()->sequence.flags;
  if ((result & 0x200000) && r && r->health > 0) {
    r->health = 0;
  } else if ((result & 0x100000) && e && e->health > 0) {
    e->health = 0;
  } else if (result & 0x400000) {
    if (r && r->health > 0) r->health = 0;
    if (e && e->health > 0) e->health = 0;
  }
  // With a limit of 60 and 45 left, 15 seconds add 900 frames.
  AddPlayTime(battleTime < 1 ? kNoLimitFrames : (battleTime - timeLeft) * 60);
}

void GAME_CLegionInfo::SetPlayerFighterState(int32_t health, int32_t maxHealth) {
  if (LegionRosterEntry* r = OrderFighter()) r->health = health, r->maxHealth = maxHealth;
}

void GAME_CLegionInfo::SetEnemyFighterState(int32_t health, int32_t maxHealth) {
  if (member >= 0 && member < kLegionMembers) enemies[member] = {health, maxHealth};
}

void GAME_CLegionInfo::AddPlayTime(int32_t frames) {
  const int64_t sum = int64_t(playTime) + frames;
  playTime = int32_t(sum < 0 ? 0 : sum > kLegionPlayTimeCap ? kLegionPlayTimeCap : sum);
}

// ----- starting and resetting -----

void GAME_CLegionInfo::ResetRoster() {
  for (LegionRosterEntry& e : roster) e.fighter = e.zero = e.kind = 0, e.health = -1;
}

void GAME_CLegionInfo::ResetBattleOrder() {
  for (int32_t& o : order) o = -1;
  orderCount = orderPosition = 0;
  for (int32_t& f : fallen) f = 0;
  fallenCount = 0;
}

void GAME_CLegionInfo::ResetEnemyTeam() {
  for (LegionEnemyEntry& e : enemies) e = LegionEnemyEntry();
}

void GAME_CLegionInfo::ResetCampaign() {
  phase = kLegionTitle;
  node = member = memberCount = map = turn = retreatRequest = nodeLevel = rosterPage = 0;
  std::memset(conquered, 0, sizeof conquered);
  std::memset(levels, 0, sizeof levels);
  std::memset(stats, 0, sizeof stats);
  playTime = battleTime = 0;
  ResetBattleOrder();
  ResetEnemyTeam();
  ResetRoster();
}

// Turn, statistics, play time and the enemy team are left alone here; StartNewCampaign clears
// them. The chosen map stays too.
void GAME_CLegionInfo::BeginFresh() {
  ResetRoster();
  std::memset(conquered, 0, sizeof conquered);
  std::memset(levels, 0, sizeof levels);
  ResetBattleOrder();
  phase = kLegionTitle;
  node = 0;
}

void GAME_CLegionInfo::StartNewCampaign(int32_t fighter) {
  // A campaign left for the main menu stays in memory; the new one must not inherit its
  // turns, statistics, play time or half-fought enemies.
  turn = retreatRequest = playTime = 0;
  std::memset(stats, 0, sizeof stats);
  ResetEnemyTeam();
  member = 0;
  // The argument counts from 0; the roster keeps it one higher so that 0 can mean an empty slot.
  roster[0].fighter = fighter + 1;
  const LegionEnemyNode* nodes = Map();
  // Levels come from the chosen map, so map must be set before this call; an absent node or an
  // unplayable map gives 0.
  for (int i = 0; i < kLegionNodes; ++i) levels[i] = nodes && nodes[i].present ? nodes[i].level : 0;
  phase = kLegionMapIntro;
}

void GAME_CLegionInfo::LoadFromSave() {
  uint8_t s[kLegionSaveBytes];
  CSaveDataManager::GetSaveData()->CopyOut(kSaveLegionSection, s, kLegionSaveBytes);
  // The check repairs this local copy, not the live save. A dropped section comes back as zeros
  // and is then read as node 0, map 0 and an empty roster, so node and map can index arrays either
  // way.
  CheckLegionSaveSection(s, sizeof s);
  auto word = [&](uint32_t at) {
    int32_t v;
    std::memcpy(&v, s + at, 4);
    return v;
  };
  node = word(kLegionSaveNode);
  map = word(kLegionSaveMap);
  turn = word(kLegionSaveTurn);
  workValue = word(kLegionSaveWorkValue);
  GAME_GetGameWork().MenuSide = workValue & 1;
  for (uint32_t i = 0; i < kLegionNodes; ++i) levels[i] = word(kLegionSaveLevels + 4 * i);
  for (uint32_t i = 0; i < kLegionNodes; ++i) conquered[i] = word(kLegionSaveConquered + 4 * i);
  for (uint32_t e = 0; e < kLegionRoster; ++e) {
    // An entry takes 20 bytes: fighter, zero, health, maximum, kind. WriteToSave must keep the
    // same order.
    const uint32_t at = kLegionSaveRoster + 20 * e;
    roster[e] = {word(at), word(at + 4), word(at + 8), word(at + 12), word(at + 16)};
  }
  for (uint32_t t = 0; t < 4; ++t)
    for (uint32_t f = 0; f < kRosterSize; ++f) stats[t][f] = word(kLegionSaveStats + 4 * (t * kRosterSize + f));
  playTime = word(kLegionSavePlayTime);
}

void GAME_CLegionInfo::WriteToSave() const {
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  auto put = [&](uint32_t at, int32_t v) { save->SetU32(kSaveLegionSection + at, uint32_t(v)); };
  put(kLegionSavePresent, 1);
  for (uint32_t i = 0; i < kLegionNodes; ++i) put(kLegionSaveLevels + 4 * i, levels[i]);
  for (uint32_t i = 0; i < kLegionNodes; ++i) put(kLegionSaveConquered + 4 * i, conquered[i]);
  for (uint32_t e = 0; e < kLegionRoster; ++e) {
    const uint32_t at = kLegionSaveRoster + 20 * e;
    const LegionRosterEntry& r = roster[e];
    put(at, r.fighter), put(at + 4, r.zero), put(at + 8, r.health), put(at + 12, r.maxHealth), put(at + 16, r.kind);
  }
  for (uint32_t t = 0; t < 4; ++t)
    for (uint32_t f = 0; f < kRosterSize; ++f) put(kLegionSaveStats + 4 * (t * kRosterSize + f), stats[t][f]);
  put(kLegionSavePlayTime, playTime);
  put(kLegionSaveNode, node);
  put(kLegionSaveMap, map);
  put(kLegionSaveTurn, turn);
  put(kLegionSaveWorkValue, GAME_GetGameWork().MenuSide);
}

// ----- map and order rules -----

bool GAME_CLegionInfo::IsNodeOpen(int n) const {
  const LegionEnemyNode* nodes = Map();
  if (!nodes || n < 0 || n >= kLegionNodes || conquered[n]) return false;
  // Neighbours count from 1, so next - 1 is the flag's index and 0 means no way in that direction.
  for (int32_t next : nodes[n].neighbour)
    if (next > 0 && next <= kLegionNodes && conquered[next - 1]) return true;
  return false;
}

int GAME_CLegionInfo::GetOrderLimit() const {
  const LegionEnemyNode* n = CurrentNode();
  if (!n) return 0;
  int distinct = 0;
  for (int d = 0; d < 4; ++d) {
    const int32_t next = n->neighbour[d];
    if (next < 1 || next > kLegionNodes || !conquered[next - 1]) continue;
    bool seen = false;
    // A node reached in two directions counts once: neighbours 5, 5, 7 and 0, with 5 and 7
    // conquered, give two distinct nodes and a bonus of 1, so an order size of 3 allows 4.
    for (int e = 0; e < d; ++e) seen |= n->neighbour[e] == next;
    distinct += !seen;
  }
  const int bonus = distinct < 2 ? 0 : distinct == 2 ? 1 : 2;
  const int limit = n->orderSize + bonus;
  return limit > kLegionOrder ? kLegionOrder : limit;
}

bool GAME_CLegionInfo::IsOrderFinished() const {
  // The bounds are tested before the array is read. Without a current node the limit is 0, so the
  // order counts as finished.
  return orderPosition >= GetOrderLimit() || orderPosition >= orderCount || orderPosition >= kLegionOrder ||
         order[orderPosition] == -1;
}

bool GAME_CLegionInfo::CanJoinOrder(int slot) const {
  if (slot < 0 || slot >= kLegionRoster || roster[slot].fighter == 0) return false;
  for (int32_t o : order)
    if (o == slot) return false;
  return true;
}

int GAME_CLegionInfo::CountRoster() const {
  int n = 0;
  for (const LegionRosterEntry& e : roster) n += e.fighter != 0;
  return n;
}

bool GAME_CLegionInfo::IsMapConquered() const {
  const LegionEnemyNode* nodes = Map();
  if (!nodes) return true;
  // Every present node, wherever it lies: counting the first N slots would end a map with
  // a gap early, or never when an absent slot falls among them.
  for (int i = 0; i < kLegionNodes; ++i)
    if (nodes[i].present && !conquered[i]) return false;
  return true;
}

void GAME_CLegionInfo::RaiseLevelsOnTurn() {
  const LegionEnemyNode* nodes = Map();
  if (!nodes) return;
  bool rise = false;
  // Matches are merged into one flag, so a turn listed twice still raises the levels by one.
  // Callers advance turn first.
  for (int32_t t : GetLegionTables()->timer[map]) rise |= t == turn;
  if (!rise) return;
  for (int i = 0; i < kLegionNodes; ++i)
    if (nodes[i].present) levels[i] = Cap(levels[i] + 1, 0, kLegionMaxLevel);
}

void GAME_CLegionInfo::RecoverRoster() {
  const int n = CountRoster();
  if (n == 0) return;
  for (LegionRosterEntry& e : roster) {
    if (!Wounded(e)) continue;
    // Wide: a maximum near the word's limit must not wrap the sum.
    const int64_t health = int64_t(e.health) + e.maxHealth / 5 / n;
    // A fifth of the maximum is shared out over the whole roster, wounded or not: with 4 fighters
    // and a maximum of 10000, a wounded one gains 500. From 9600 that passes the maximum, and the
    // entry returns to -1.
    e.health = health >= e.maxHealth ? -1 : int32_t(health);
  }
}

void GAME_CLegionInfo::Retreat() {
  // The turn advances before RaiseLevelsOnTurn compares it with the timer. The member and enemy
  // team start over, so damage done to the node's enemies is lost.
  ++turn;
  retreatRequest = 0;
  ResetEnemyTeam();
  RaiseLevelsOnTurn();
  member = 0;
  ResetBattleOrder();
}

// A which of 0 records a win, anything else a loss, for the fighter the order points at.
// ResolveBattle must count a loss before it clears the slot, as fighter 0 is turned away here.
void GAME_CLegionInfo::CountResult(int which) {
  const LegionRosterEntry* r = OrderFighter();
  if (!r || r->fighter < 1 || r->fighter > kRosterSize) return;
  const bool unlimited = r->kind == kLegionKindUnlimited;
  const int table = which == 0 ? (unlimited ? kLegionWinsUnlimited : kLegionWins)
                               : (unlimited ? kLegionLossesUnlimited : kLegionLosses);
  int32_t& counter = stats[table][r->fighter - 1];
  if (counter < kLegionStatCap) ++counter;
}

int GAME_CLegionInfo::Recruit(int m, char* key, int keySize) {
  const LegionEnemyNode* n = CurrentNode();
  if (!n || m < 0 || m >= kLegionMembers || n->members[m].fighter == 0) return 0;
  const LegionMember& joining = n->members[m];
  for (LegionRosterEntry& e : roster) {
    // The first free slot is taken, at full health with the maximum not yet known; a full roster
    // gives 0 and leaves key untouched.
    if (e.fighter != 0) continue;
    e = {joining.fighter, 0, -1, -1, joining.kind};
    const int32_t fighter = joining.fighter - 1;
    if (key && keySize > 0) {
      char code[3] = {};
      match_files::FighterCode(fighter, code, true);
      std::snprintf(key, size_t(keySize), "LEGION_GET_MSG_%s",
                    fighter == 11 && joining.kind == kLegionKindUnlimited ? "EX" : code);
    }
    return 1;
  }
  return 0;
}

void GAME_CLegionInfo::ReleaseRosterSlot(int slot) {
  if (slot >= 0 && slot < kLegionRoster) roster[slot] = LegionRosterEntry();
}

void GAME_CLegionInfo::RestoreFighters() {
  int wounded[kLegionRoster];
  int w = 0;
  for (int s = 0; s < kLegionRoster; ++s)
    if (Wounded(roster[s])) wounded[w++] = s;
  // Up to two wounded are all restored; this also keeps w above zero for the remainders below.
  if (w < 3) {
    for (int i = 0; i < w; ++i) Restore(roster[wounded[i]]);
    return;
  }
  const int a = int(VX_Random::Next(0) % uint32_t(w));
  int b = int(VX_Random::Next(0) % uint32_t(w));
  // Two different fighters are needed: with w 5 and both draws 4, b becomes 0.
  if (b == a) b = (b + 1) % w;
  Restore(roster[wounded[a]]);
  Restore(roster[wounded[b]]);
}

const char* GAME_CLegionInfo::ApplyBonus(int bonus) {
  static constexpr const char* kKeys[7] = {nullptr,         "LEGION_Bonus1", "LEGION_Bonus2", "LEGION_Bonus3",
                                           "LEGION_Bonus4", "LEGION_Bonus5", "LEGION_Bonus6"};
  if (bonus < 1 || bonus > 6) return nullptr;
  const LegionEnemyNode* nodes = Map();
  if (nodes && bonus <= 3) {
    // Bonus 1 takes one level and bonus 2 takes two from nodes without an unlimited member; bonus
    // 3 takes one from every present node. Bonuses 4 and 5 change nothing here and only give their
    // key.
    const int32_t step = bonus == 2 ? 2 : 1;
    for (int i = 0; i < kLegionNodes; ++i)
      if (nodes[i].present && (bonus == 3 || !nodes[i].HasUnlimitedMember()))
        levels[i] = Cap(levels[i] - step, 0, kLegionMaxLevel);
  }
  if (bonus == 6) RestoreFighters();
  return kKeys[bonus];
}

// ----- a battle that came back -----

int32_t GAME_CLegionInfo::ResolveBattle(bool* conqueredNode) {
  if (conqueredNode) *conqueredNode = false;
  // A retreat is settled first, so health stored from the abandoned battle neither counts as a
  // result nor costs a fighter.
  if (retreatRequest) {
    Retreat();
    return kLegionMapIntro;
  }
  // Health -1 is full health: only a stored value below 1 is a fighter down.
  if (LegionRosterEntry* r = OrderFighter(); r && r->health < 1 && r->health != -1) {
    CountResult(1);
    // The number is kept here because the slot is emptied next, which also frees it for Recruit.
    if (fallenCount < kLegionOrder) fallen[fallenCount++] = r->fighter;
    r->fighter = 0;
    ++orderPosition;
    if (IsOrderFinished()) return IsRosterEmpty() ? kLegionGameOver : kLegionRetreat;
  }
  if (member >= 0 && member < kLegionMembers && enemies[member].health < 1 && enemies[member].health != -1) {
    CountResult(0);
    // Members are beaten in turn and only the last one conquers the node. The map is checked
    // before the turn advances, so the final node raises no levels.
    if (++member >= memberCount) {
      if (node >= 0 && node < kLegionNodes) conquered[node] = 1;
      if (conqueredNode) *conqueredNode = true;
      if (IsMapConquered()) return kLegionMapConquered;
      ++turn;
      RaiseLevelsOnTurn();
      RecoverRoster();
      return kLegionNodeConquered;
    }
  }
  return kLegionBattle;
}
