// The music packs by music id, read under "data/sound/bgm/": the one table every screen,
// the battle and the gallery's sound page read. Names with fighter codes use the roster's
// codes in lower case.
#pragma once
#include <cstdint>

constexpr int32_t kMusicTrackCount = 85;

inline constexpr const char* kMusicTracks[kMusicTrackCount] = {
    "01_opening.pac",      "02_title.pac",        "03_characterselect.pac", "04_vsinfo.pac",
    "05_rannyu.pac",       "06_ending_a.pac",     "07_ending_b.pac",        "08_staffroll_a.pac",
    "09_staffroll_b.pac",  "10_continue.pac",     "11_gameover.pac",        "12_winner.pac",
    "14_moriagari.pac",    "15_ichigeki.pac",     "20_bgm_dv.pac",          "17_vsvskd.pac",
    "18_qrvssm.pac",       "19_imvsdv.pac",       "16_dvvskd.pac",          "21_bgm_kd.pac",
    "22_bgm_vs.pac",       "23_bgm_im.pac",       "24_bgm_pk.pac",          "25_bgm_gb.pac",
    "26_bgm_sm.pac",       "27_bgm_qr.pac",       "28_bgm_ts.pac",          "29_bgm_os.pac",
    "30_bgm_zk.pac",       "31_bgm_iv.pac",       "32_bossdv.pac",          "33_doucharavs.pac",
    "34_nichijo_a.pac",    "35_nichijo_b.pac",    "37_nichijo_d.pac",       "38_nichijo_e.pac",
    "39_nichijo_f.pac",    "40_dorama.pac",       "41_horror.pac",          "42_hurry.pac",
    "43_gothic.pac",       "44_pop.pac",          "45_Techno.pac",          "46_mainmenu.pac",
    "47_smop.pac",         "48_smop.pac",         "50_op_vo_short.pac",     "52_ts_vo_short.pac",
    "53_ts_vo_loop.pac",   "54_vs_vo_full.pac",   "55_vs_vo_short.pac",     "60_opening15.pac",
    "61_ending15.pac",     "62_dvvsvg.pac",       "63_mivsvs.pac",          "64_bgm_vg.pac",
    "65_bgm_mi.pac",       "66_bossvg.pac",       "67_bgm_ys.pac",          "68_bgm_rp.pac",
    "69_bgm_gh.pac",       "70_bgm_tw.pac",       "71_hekira_short.pac",    "72_ah_1_175.pac",
    "73_ah_2_175.pac",     "74_ah_3_175.pac",     "75_rpd_appear.pac",      "76_ending_c.pac",
    "77_pandoratears.pac", "80_gyagu.pac",        "81_kinpaku.pac",         "82_memory.pac",
    "83_shissou.pac",      "84_god.pac",          "85_shinpi.pac",          "86_sad.pac",
    "87_inaka.pac",        "88_fuan.pac",         "89_wafuu.pac",           "92_bgm_od.pac",
    "93_shinsou_short.pac", "94_odvsos.pac",      "95_mivskd.pac",          "96_ending_ex.pac",
    "97_soukyu_short.pac",
};

// The pack's file name of a track, or null outside the table.
inline const char* GAME_MusicTable(int32_t track) {
  return track >= 0 && track < kMusicTrackCount ? kMusicTracks[track] : nullptr;
}
