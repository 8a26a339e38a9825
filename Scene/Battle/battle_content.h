// The battle's content tables: which packs a stage reads, which fighter pairs have voices
// of their own against each other, the music packs by music id, the fighters that have
// a boss script pack and the codes in the HUD's picture names. Data of the game's content,
// kept in one place for the load task, the asset registration and the content kit; until a
// stage has packs of its own its entry points at stage 0's.
#pragma once
#include <cstdint>
#include <string>

namespace battle_content {

constexpr int kFighterCount = 19;
constexpr int kStageCount = 41;
constexpr int kMusicCount = 85;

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

// Music packs below "sound/bgm/", by music id.
inline constexpr const char* kMusic[kMusicCount] = {
    "01_opening.pac",        "02_title.pac",         "03_characterselect.pac", "04_mainmenu.pac",
    "05_rannyu.pac",         "06_versus.pac",        "07_result.pac",          "08_ranking.pac",
    "09_gameover.pac",       "10_continue.pac",      "11_staffroll.pac",       "12_winner.pac",
    "13_story_a.pac",        "14_story_b.pac",       "15_rival_dv_kd.pac",     "16_rival_kd_vs.pac",
    "17_rival_sm_qr.pac",    "18_rival_dv_im.pac",   "19_theme_dv.pac",        "20_theme_kd.pac",
    "21_theme_vs.pac",       "22_theme_im.pac",      "23_theme_pk.pac",        "24_theme_gb.pac",
    "25_theme_sm.pac",       "26_theme_qr.pac",      "27_theme_ts.pac",        "28_theme_os.pac",
    "29_theme_zk.pac",       "30_theme_iv.pac",      "31_boss_dv.pac",         "32_mirror.pac",
    "33_story_c.pac",        "34_story_d.pac",       "35_story_e.pac",         "36_story_f.pac",
    "37_story_g.pac",        "38_story_h.pac",       "41_horror.pac",          "40_story_j.pac",
    "41_tutorial_a.pac",     "42_tutorial_b.pac",    "43_training.pac",        "44_challenge.pac",
    "45_legion.pac",         "46_legion_boss.pac",   "47_abyss_a.pac",         "48_abyss_b.pac",
    "49_abyss_boss.pac",     "50_gallery.pac",       "51_replay.pac",          "52_network.pac",
    "53_ts_vo_loop.pac",     "54_rival_dv_vg.pac",   "55_rival_vs_mi.pac",     "56_theme_vg.pac",
    "57_theme_mi.pac",       "58_boss_vg.pac",       "59_theme_ys.pac",        "60_theme_rp.pac",
    "61_theme_gh.pac",       "62_theme_tw.pac",      "63_event_a.pac",         "64_event_b.pac",
    "65_event_c.pac",        "66_event_d.pac",       "67_event_e.pac",         "68_ending_a.pac",
    "69_ending_b.pac",       "70_ending_c.pac",      "71_ending_d.pac",        "72_ah_1_175.pac",
    "73_ah_2_175.pac",       "74_ah_3_175.pac",      "75_extra_a.pac",         "76_extra_b.pac",
    "77_extra_c.pac",        "78_extra_d.pac",       "79_extra_e.pac",         "80_theme_od.pac",
    "81_extra_f.pac",        "82_rival_os_od.pac",   "83_rival_kd_mi.pac",     "84_extra_g.pac",
    "85_extra_h.pac",
};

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
inline const char* FindMusic(int32_t music) { return music >= 0 && music < kMusicCount ? kMusic[music] : nullptr; }
inline bool HasPairVoices(int32_t own, int32_t opponent) {
  return own >= 0 && own < kFighterCount && opponent >= 0 && opponent < kFighterCount && kPairVoices[own][opponent];
}
inline bool HasBossScript(int32_t fighter) { return fighter >= 0 && fighter < kFighterCount && kBossScripts[fighter]; }
inline const char* FindHudStageCode(int32_t stage) { return stage >= 0 && stage < kHudStageCount ? kHudStageCodes[stage] : nullptr; }

}  // namespace battle_content
