// The battle's content tables: which packs a stage reads, which fighter pairs have voices
// of their own against each other, the fighters that have a boss script pack and the codes
// in the HUD's picture names (music is the game's one table, game/framework/music_table.h).
// Data of the game's content, kept in one place for the load task, the asset registration
// and the content kit; until a stage has packs of its own its entry points at stage 0's.
#pragma once
#include <cstdint>
#include <string>

namespace battle_content {

constexpr int kFighterCount = 19;
constexpr int kStageCount = 41;

// Paths below the background folder "bg/": a group folder and the pack name.
struct StagePacks {
  const char* model;
  const char* images;
};

inline constexpr StagePacks kBase = {"cmn/bg_base.pac", "cmn/bg_base_img.pac"};
inline constexpr StagePacks kGateOpen = {"1_0/bg_gate_open.pac", "1_0/bg_gate_open_img.pac"};
inline constexpr StagePacks kMonolisFall = {"1_5/bg_monolis_fall.pac", "1_5/bg_monolis_fall_img.pac"};
inline constexpr StagePacks kGateOpen2 = {"1_5_vr/bg_gate_open_2.pac", "1_5_vr/bg_gate_open_2_img.pac"};

inline constexpr StagePacks kStages[kStageCount] = {
    kBase, kBase, kBase, kBase, kBase, kBase, kBase, kBase, kBase, kBase,             // 0-9
    kBase, kBase, kBase, kGateOpen, kBase, kBase, kBase, kBase, kMonolisFall, kBase,  // 10-19
    kBase, kBase, kBase, kBase, kBase, kBase, kBase, kBase, kBase, kBase,             // 20-29
    kBase, kBase, kGateOpen2, kBase, kBase, kBase, kBase, kBase, kBase, kBase,        // 30-39
    kBase,                                                                            // 40
};

// 1 where own fighter (row) has a voice pack against the opponent (column): so far the
// sample fighters 2 and 4 against each other.
inline constexpr uint8_t kPairVoices[kFighterCount][kFighterCount] = {{}, {}, {0, 0, 0, 0, 1}, {}, {0, 0, 1}};

// Fighters whose boss version runs a script pack of its own ("char_boss_%s_scr.pac").
inline constexpr uint8_t kBossScripts[kFighterCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0};

// HUD picture names: the code of roster index 19, the code of fighter 11's boss form, and a
// four-letter code per stage number 0 to 31.
inline constexpr const char* kHudExtraCode = "hx";
inline constexpr const char* kHudBossFormCode = "i7";
constexpr int32_t kBossFormFighter = 11;
constexpr int kHudStageCount = 32;
inline constexpr const char* kHudStageCodes[kHudStageCount] = {
    "base", "mdlt", "mngt", "town", "chrc", "hlwn", "hlw2", "vllg", "cntn", "pipe", "brdg",
    "gat1", "gat2", "gato", "crcs", "chr2", "grdn", "mnls", "msfl", "mrin", "ctnt", "bdnt",
    "chr3", "vlg2", "gat3", "pip2", "hlw3", "bscl", "gat4", "mnl2", "msem", "trng",
};

// A fighter's two-letter file code in lower case; empty outside the roster.
std::string FileCode(int32_t fighter);

// The entry of a table, or null for an id outside it.
inline const StagePacks* FindStage(int32_t stage) { return stage >= 0 && stage < kStageCount ? &kStages[stage] : nullptr; }
inline bool HasPairVoices(int32_t own, int32_t opponent) {
  return own >= 0 && own < kFighterCount && opponent >= 0 && opponent < kFighterCount && kPairVoices[own][opponent];
}
inline bool HasBossScript(int32_t fighter) { return fighter >= 0 && fighter < kFighterCount && kBossScripts[fighter]; }
inline const char* FindHudStageCode(int32_t stage) { return stage >= 0 && stage < kHudStageCount ? kHudStageCodes[stage] : nullptr; }

}  // namespace battle_content
