/*
 * Reads the legion pack into tables and decides which maps can be played. LoadLegionTables opens
 * the archive, reads the roster page layouts that the maps share, then takes each map's enemy and
 * timer entries. Nodes are decoded by DecodeNode and judged by CheckNode, and a map's tables are
 * filled only once all its checks pass. A failure is carried as a text pointer, with null meaning
 * no objection.
 */
#include "game/modes/legion_tables.h"

#include <cstdio>

#include "Scene/Battle/battle_content.h"
#include "engine/core/byte_view.h"
#include "engine/core/pac_archive.h"
#include "engine/core/refusal_log.h"
#include "game/framework/play_record.h"

namespace {

// Eleven 4-byte words come before the members: seven single values and four neighbours. Five
// members of 16 bytes then end at byte 124 of the 128-byte node.
constexpr uint32_t kMemberOffset = 44, kMemberBytes = 16;
// Within this reach the sum or difference of two positions stays inside 2097152 either way, which
// fits int32_t and is exact as a float.
constexpr int32_t kMapReach = 1 << 20;

const char* CheckNode(const LegionEnemyNode& n) {
  // The word is the node index + 1, so 24 is valid and names node 23, while 0 means no neighbour.
  for (int32_t next : n.neighbour)
    if (next < 0 || next > kLegionNodes) return "a neighbour names no node of the map";
  // The map's lines and camera add and subtract positions of any two neighbours.
  if (n.x < -kMapReach || n.x > kMapReach || n.y < -kMapReach || n.y > kMapReach)
    return "a node's map position lies outside -1048576..1048576";
  if (n.level < 0 || n.level > kLegionMaxLevel) return "a node level lies outside 0..5";
  if (n.bonus < 0 || n.bonus > 6) return "a bonus kind lies outside 0..6";
  // An absent node may hold any stage and member words, but its neighbours, position, level and
  // bonus have been checked by now.
  if (!n.present) return nullptr;
  if (n.stage < 0 || n.stage >= battle_content::kStageCount) return "a node names no stage of the game";
  for (const LegionMember& m : n.members) {
    // The word is the fighter index + 1: 1..19 name the roster, 0 an empty slot.
    if (m.fighter < 0 || m.fighter > kRosterSize) return "a member names no fighter of the game";
    if (m.kind < kLegionKindNormal || m.kind > kLegionKindUnlimited) return "a member kind lies outside 0..2";
    if (m.timeLimit < 0) return "a member's time limit is negative";
  }
  return nullptr;
}

LegionEnemyNode DecodeNode(VX_ByteView v) {
  LegionEnemyNode n;
  n.present = v.I32(0), n.x = v.I32(4), n.y = v.I32(8), n.orderSize = v.I32(12);
  n.level = v.I32(16), n.bonus = v.I32(20), n.stage = v.I32(24);
  for (int d = 0; d < 4; ++d) n.neighbour[d] = v.I32(28 + 4 * uint32_t(d));
  for (uint32_t m = 0; m < kLegionMembers; ++m) {
    const uint32_t at = kMemberOffset + kMemberBytes * m;
    n.members[m] = {v.I32(at), v.I32(at + 4), v.I32(at + 8), v.I32(at + 12)};
  }
  return n;
}

// The entry of that name, an empty view when it is missing.
VX_ByteView Entry(const VX_PacArchive& archive, const char* format, int number) {
  char name[40];
  std::snprintf(name, sizeof name, format, number);
  const int32_t i = archive.Find(name);
  // A missing entry becomes an empty view, so it fails the same length checks as a short one.
  return i < 0 ? VX_ByteView() : VX_ByteView(archive.GetData(uint32_t(i)), archive.GetSize(uint32_t(i)));
}

}  // namespace

int LegionEnemyNode::MemberCount() const {
  int count = 0;
  for (const LegionMember& m : members) count += m.fighter != 0;
  return count;
}

bool LegionEnemyNode::HasUnlimitedMember() const {
  // An empty slot is no member, whatever its kind word holds.
  for (const LegionMember& m : members)
    if (m.fighter != 0 && m.kind == kLegionKindUnlimited) return true;
  return false;
}

LegionTables* GetLegionTables() {
  static LegionTables tables;
  return &tables;
}

const char* LegionEnemyPackPath() { return "data/legion/legion_enemy.pac"; }

const char* CheckLegionEnemyEntry(const uint8_t* data, size_t size) {
  const VX_ByteView v(data, size);
  // The length comes first because the loop cuts 24 nodes of 128 bytes, exactly 3,072, out of the
  // view.
  if (!v.Has(0, kLegionEnemyBytes)) return "an enemy table is shorter than 3,072 bytes";
  for (uint32_t i = 0; i < kLegionNodes; ++i)
    if (const char* why = CheckNode(DecodeNode(v.Sub(i * kLegionNodeBytes, kLegionNodeBytes)))) return why;
  return nullptr;
}

// Clears `out` first, so a failed load leaves no tables from an earlier one. An unreadable pack
// refuses each map and answers 0.
int LoadLegionTables(LegionTables* out, const uint8_t* pac, size_t size) {
  *out = LegionTables();
  VX_PacArchive archive;
  // The order matters: a null pack stops before Check, and Open runs only when Check has no
  // objection.
  const bool open = pac && !VX_PacArchive::Check(pac, size) && archive.Open(pac, size);
  const char* pages = nullptr;
  for (int p = 0; p < kLegionRosterPages && open; ++p) {
    const VX_ByteView v = Entry(archive, "playerinfo%d.bin", p + 1);
    // The layouts serve all maps, so one bad page becomes the reason that refuses each of them.
    if (!v.Has(0, kLegionPlayerInfoBytes)) pages = "a roster page layout is missing or shorter than 280 bytes";
    for (uint32_t s = 0; s < kLegionPageSlots; ++s) {
      // Slots are 28 bytes apart, but only the first six words are taken.
      const uint32_t at = s * 28;
      out->playerInfo[p][s] = {v.I32(at), v.I32(at + 4), v.I32(at + 8), v.I32(at + 12), v.I32(at + 16), v.I32(at + 20)};
    }
  }
  int playable = 0;
  for (int map = 0; map < kLegionMaps; ++map) {
    const VX_ByteView enemy = Entry(archive, "legion_enemy%d.bin", map + 1);
    const VX_ByteView timer = Entry(archive, "legion_cpulv_timer%d.bin", map + 1);
    // The widest cause wins: an unreadable pack, then a bad page layout, then the map's own
    // entries.
    const char* why = !open ? "the legion enemy pack is unreadable" : pages;
    if (!why) why = CheckLegionEnemyEntry(enemy.Data(), enemy.Size());
    if (!why && !timer.Has(0, kLegionTimerBytes)) why = "a level timer table is missing or shorter than 20 bytes";
    if (!why) {
      for (uint32_t i = 0; i < kLegionNodes; ++i)
        out->enemy[map][i] = DecodeNode(enemy.Sub(i * kLegionNodeBytes, kLegionNodeBytes));
      for (uint32_t t = 0; t < kLegionTimerTurns; ++t) out->timer[map][t] = timer.I32(4 * t);
      ++playable;
      continue;
    }
    // Keeping the bare pointer is enough, as each reason is a string literal.
    out->refused[map] = why;
    VX_LogRefusal(LegionEnemyPackPath(), "map %d: %s", map + 1, why);
  }
  return playable;
}
