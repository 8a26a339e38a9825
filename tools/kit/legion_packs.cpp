/*
 * Builds the sample legion campaign: node maps, roster-page layouts, turn timers, music and
 * English texts. SampleLegionMap describes a map as lists of words made by Node or Absent, and
 * WriteLegionEnemyEntry turns them into bytes. WriteSampleLegionEnemyPack joins the three maps
 * with the layouts and timers, and WriteSampleLegion writes that pack, the images and the music
 * under the data root. Neighbours are stored as index plus one throughout, so that 0 can mean
 * none.
 */
#include "tools/kit/legion_packs.h"

#include <cstdio>
#include <string>

#include "tools/kit/legion_art.h"
#include "tools/kit/pac.h"
#include "tools/kit/sound_pack.h"

namespace kit {

namespace {

constexpr int32_t kFighters[2] = {3, 5};  // roster entries 2 and 4, plus one
constexpr int32_t kMusicCode = 24;         // music id 22, the sample battle's music
// One row per map, written in this order to the timer entries.
constexpr int32_t kTimers[3][5] = {{2, 4, 6, 8, 10}, {3, 6, 9, 12, 15}, {2, 3, 4, 5, 6}};

// A node: present, at (x, y), neighbours (index + 1, 0 none), with `members` enemies.
LegionNodeWords Node(int32_t x, int32_t y, int32_t order, int32_t level, int32_t bonus, const int32_t (&next)[4],
                     int members, int32_t seed, int32_t timeLimit) {
  // These 11 words, five team slots of 4 and the closing zero make the 32 words of a record; a
  // word added in one place must be taken away in another.
  LegionNodeWords w = {1, x, y, order, level, bonus, 0, next[0], next[1], next[2], next[3]};
  for (int m = 0; m < 5; ++m) {
    const bool here = m < members;
    // The two fighters alternate and the seed decides who comes first: seed 1 with three members
    // gives 5, 3, 5. Slots past the team size are zero throughout.
    w.push_back(here ? kFighters[(seed + m) & 1] : 0);
    w.push_back(here ? kMusicCode : 0);
    w.push_back(here && m == 2 ? 1 : 0);
    w.push_back(here ? timeLimit : 0);
  }
  w.push_back(0);
  return w;
}

// The zero in the first word is what sets it apart from a node made by Node, which starts with 1.
LegionNodeWords Absent() { return LegionNodeWords(32, 0); }

}  // namespace

std::vector<LegionNodeWords> SampleLegionMap(int map) {
  std::vector<LegionNodeWords> nodes;
  if (map == 0) {
    for (int i = 0; i < 24; ++i) {
      const int col = i % 6, row = i / 6;
      // The order is up, down, left, right. Node 7 (column 1, row 1) gets 2, 14, 7 and 9, which
      // stand for nodes 1, 13, 6 and 8.
      const int32_t next[4] = {row > 0 ? i - 6 + 1 : 0, row < 3 ? i + 6 + 1 : 0, col > 0 ? i - 1 + 1 : 0,
                               col < 5 ? i + 1 + 1 : 0};
      // Levels rise from 0 to 2 with the distance from the top left. Nodes 3, 10 and 17 carry
      // bonuses 4, 5 and 6. Node 0 has no enemies; the others have one to three.
      nodes.push_back(Node(200 + col * 260, 150 + row * 200, 2 + (i % 3 == 0), (col + row) / 3, i % 7 == 3 ? 1 + i % 6 : 0,
                           next, i == 0 ? 0 : 1 + i % 3, i, 30));
    }
  } else if (map == 1) {
    for (int i = 0; i < 24; ++i) {
      if (i >= 12) {
        // Keeps the map at 24 records, of which the ring uses the first 12.
        nodes.push_back(Absent());
        continue;
      }
      // A ring over two rows: up leads on, down leads back.
      const int32_t next[4] = {(i + 1) % 12 + 1, (i + 11) % 12 + 1, 0, 0};
      // The lower row runs from right to left, which keeps ring neighbours side by side: node 6
      // lies under node 5 and node 11 under node 0, where the ring closes.
      nodes.push_back(Node(265 + (i < 6 ? i : 11 - i) * 150, i < 6 ? 200 : 500, 2, i / 4, i == 6 ? 6 : 0, next,
                           i == 0 ? 0 : 1 + i % 2, i, 40));
    }
  } else {
    // A road 0 - 1 - 2 with the same node named twice by node 1 (right and down).
    const int32_t n0[4] = {0, 0, 0, 2}, n1[4] = {0, 3, 1, 3}, n2[4] = {0, 0, 2, 0};
    // Any map number other than 0 and 1 ends up here.
    nodes.push_back(Node(300, 384, 1, 0, 0, n0, 0, 0, 20));
    nodes.push_back(Node(640, 384, 1, 0, 6, n1, 1, 0, 20));
    nodes.push_back(Node(980, 384, 2, 0, 3, n2, 2, 1, 20));
    for (int i = 3; i < 24; ++i) nodes.push_back(Absent());
  }
  return nodes;
}

// A record always takes 128 bytes: missing words are written as zero and words past the 32nd are
// dropped.
Bytes WriteLegionEnemyEntry(const std::vector<LegionNodeWords>& nodes) {
  ByteWriter w;
  for (const LegionNodeWords& n : nodes)
    for (int word = 0; word < 32; ++word) w.I32(word < int(n.size()) ? n[size_t(word)] : 0);
  return w.Take();
}

Bytes WriteSampleLegionEnemyPack(int shortMap) {
  std::vector<PacEntry> entries;
  char name[40];
  for (int map = 0; map < 3; ++map) {
    Bytes enemy = WriteLegionEnemyEntry(SampleLegionMap(map));
    // Cuts 3,072 bytes to 1,536, which leaves 12 of the 24 records. The default of -1 matches no
    // map.
    if (map == shortMap) enemy.resize(enemy.size() / 2);
    std::snprintf(name, sizeof name, "legion_enemy%d.bin", map + 1);
    entries.push_back({name, enemy});
  }
  for (int page = 0; page < 2; ++page) {
    ByteWriter w;
    // Slots 0 to 4 fill the left column and 5 to 9 the right. Slot 7 is at x = 680, y = 350 and
    // writes 680, 350, 764, 350, 764, 390, 0.
    for (int slot = 0; slot < 10; ++slot) {
      // Portrait, kind label and health bar of a slot, two columns inside the roster panel.
      const int32_t x = 280 + (slot / 5) * 400, y = 150 + (slot % 5) * 100;
      for (int32_t v : {x, y, x + 84, y, x + 84, y + 40, 0}) w.I32(v);
    }
    std::snprintf(name, sizeof name, "playerinfo%d.bin", page + 1);
    entries.push_back({name, w.Take()});
  }
  for (int map = 0; map < 3; ++map) {
    ByteWriter w;
    for (int32_t turn : kTimers[map]) w.I32(turn);
    std::snprintf(name, sizeof name, "legion_cpulv_timer%d.bin", map + 1);
    entries.push_back({name, w.Take()});
  }
  return WritePac(entries);
}

bool WriteSampleLegion(const std::string& dataRoot) {
  // The results are joined with &=, so a failed write does not keep the later files from being
  // tried.
  bool ok = WriteFile(dataRoot + "/legion/legion_enemy.pac", WriteSampleLegionEnemyPack());
  ok &= WriteFile(dataRoot + "/legion/legion_cmn.pac", WritePac(LegionImages()));
  ok &= WriteFile(dataRoot + "/sound/bgm/40_dorama.pac",
                  WriteSoundPack({{"40_dorama.ogg", 88200, 330.0f}}, SoundCodec::OggVorbis, 2, 44100));
  ok &= WriteFile(dataRoot + "/sound/bgm/14_moriagari.pac",
                  WriteSoundPack({{"14_moriagari.ogg", 88200, 440.0f}}, SoundCodec::OggVorbis, 2, 44100));
  return ok;
}

// The only joining messages are for VS and PK, entries 2 and 4 of the roster codes and the two
// fighters in kFighters. Another fighter there would need a message here.
LocalizeEntries LegionTexts() {
  LocalizeEntries texts = {
      {"LEGION_NewGame", u"New campaign"},
      {"LEGION_Continue", u"Continue"},
      {"LEGION_GameRule", u"Rules"},
      {"LEGION_Exit", u"Exit"},
      {"LEGION_Continue_Msg", u"Continue the saved campaign?"},
      {"LEGION_NewGame_Msg", u"A saved campaign exists.^n;Start a new one anyway?"},
      {"LEGION_Map_Refused", u"This map's data cannot be read.^n;Choose another map."},
      {"LEGION_Map_Option", u"Map menu"},
      {"LEGION_Map_Save", u"Save"},
      {"LEGION_Map_QuickSave", u"Quick save"},
      {"LEGION_Map_Title", u"Legion title"},
      {"LEGION_Map_MMenu", u"Main menu"},
      {"LEGION_Map_Close", u"Close"},
      {"LEGION_Go_Title", u"Return to the legion title?"},
      {"LEGION_Go_MMenu", u"Return to the main menu?"},
      {"LEGION_Save", u"Save the campaign?"},
      {"LEGION_QuickSave", u"Keep the campaign for this session?"},
      {"LEGION_Go_Battle", u"Send this order into battle?"},
      {"LEGION_Get_Ok", u"Recruit this fighter?"},
      {"LEGION_Get_Cancel", u"Recruit nobody?"},
      {"LEGION_Get_Cancel2", u"Recruit nobody"},
      {"LEGION_Char_Delete", u"Release this fighter?"},
      {"LEGION_Bonus1", u"The enemy weakens."},
      {"LEGION_Bonus2", u"The enemy weakens greatly."},
      {"LEGION_Bonus3", u"Every enemy weakens."},
      {"LEGION_Bonus4", u"The road ahead is clear."},
      {"LEGION_Bonus5", u"The enemy hesitates."},
      {"LEGION_Bonus6", u"Wounded fighters are restored."},
      {"LEGION_BonusTips1", u"Bonus: conquering here weakens the enemy."},
      {"LEGION_BonusTips2", u"Bonus: conquering here weakens the enemy greatly."},
      {"LEGION_BonusTips3", u"Bonus: conquering here weakens every enemy."},
      {"LEGION_BonusTips4", u"Bonus: conquering here clears the road ahead."},
      {"LEGION_BonusTips5", u"Bonus: conquering here makes the enemy hesitate."},
      {"LEGION_BonusTips6", u"Bonus: conquering here restores the wounded."},
      {"LEGION_GET_MSG_VS", u"VS joins the legion!"},
      {"LEGION_Map_Key_Info", u"^mCross; Move  ^mOK; Attack  ^mNorth; Rules  ^mWest; Roster  ^mStart; Menu"},
      {"LEGION_Map_Player_Key_Info", u"^mLeftRight; Page  ^mNG; Close"},
      {"LEGION_Map_Player_Key_Info2", u"^mOK; Choose a fighter  ^mNG; Back  ^mL1;^mR1; Page"},
      {"LEGION_Map_Option_Key_Info", u"^mUpDown; Select  ^mOK; Choose"},
      {"LEGION_GameRule_Key_Info", u"^mLeftRight; Page  ^mNG; Close"},
      {"LEGION_Vs_Select_Slot", u"^mOK; Add a fighter  ^mNG; Remove  ^mStart; Battle"},
      {"LEGION_Get_Key_Info", u"^mOK; Recruit  ^mLeft; Recruit nobody  ^mL1;^mR1; Roster"},
      {"LEGION_Delete_Key_Info", u"^mOK; Release a fighter  ^mL1;^mR1; Back"},
      {"LEGION_GET_MSG_PK", u"PK joins the legion!"},
  };
  // Adds LEGION_Rule_0_1 to LEGION_Rule_0_10. The number is plain digits, so it can be widened
  // character by character.
  for (int page = 1; page <= 10; ++page) {
    const std::string n = std::to_string(page);
    texts.push_back({"LEGION_Rule_0_" + n, u"Rule page " + std::u16string(n.begin(), n.end())});
  }
  return texts;
}

}  // namespace kit
