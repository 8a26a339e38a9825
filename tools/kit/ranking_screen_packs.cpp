/*
 * Supplies two fixed tables, one of plain framed images and one of English texts, each entry
 * paired with the name it is looked up by. Nothing is computed or kept between calls: each call
 * builds a fresh table. The names are data, so their spelling, "carsol" and "Controll" included,
 * has to stay as it is.
 */
#include "tools/kit/ranking_screen_packs.h"

namespace kit {

NamedHips RankingScreenImages() {
  // The six column titles from "date.hip" to "psr.hip", leaving out win and lose, share one size
  // and colour, so they can't be told apart by their picture. "win.hip" and "lose.hip" are both 40
  // by 20 and differ only in colour.
  return {{"date.hip", FramedImage(60, 20, 0xFF5070A0)},
          {"rank.hip", FramedImage(60, 20, 0xFF5070A0)},
          {"win.hip", FramedImage(40, 20, 0xFF2060E0)},
          {"lose.hip", FramedImage(40, 20, 0xFFE02020)},
          {"ratio.hip", FramedImage(60, 20, 0xFF5070A0)},
          {"score.hip", FramedImage(60, 20, 0xFF5070A0)},
          {"points.hip", FramedImage(60, 20, 0xFF5070A0)},
          {"psr.hip", FramedImage(60, 20, 0xFF5070A0)},
          {"frame_2.hip", FramedImage(520, 47, 0xC0203048)},
          {"carsol.hip", FramedImage(16, 24, 0xFFE0E0E0)},
          {"carsol_.hip", FramedImage(16, 24, 0xFFE0E0E0)},
          {"friendfilter.hip", FramedImage(100, 24, 0xFF40A060)},
          {"scrollex.hip", FramedImage(12, 24, 0xFFE0E0E0)},
          {"dmy.hip", FramedImage(4, 4, 0x00000000)},
          {"nww_2.hip", FramedImage(64, 64, 0xC0101828)},
          {"ranking_row.hip", FramedImage(1200, 36, 0xA0183050)}};
}

LocalizeEntries RankingScreenTexts() {
  // Each of the six boards has two entries: its title under its own key, and a description under
  // "LDBD_Text" followed by that whole key. So "LDBD_PointRanking" pairs with
  // "LDBD_TextLDBD_PointRanking", prefix repeated. A new board needs both. In the control tips a
  // button is written as "^m", its name and a semicolon, as in "^mOK;".
  return {
      {"RPT2_ControllForLoadSTEAM", u"^mUpDown; Select  ^mOK; Play  ^mNG; Back"},
      {"RPT2_TextForLoad", u"Choose a replay. Hold the detail button to see who won."},
      {"RPT2_ControllForSaveSTEAM", u"^mUpDown; Select  ^mOK; Save here  ^mNG; Do not save"},
      {"RPT2_TextForSave", u"Choose where to save the replay."},
      {"LDBD_WinRankTotal", u"Wins (all time)"},
      {"LDBD_WinRankMonth", u"Wins (this month)"},
      {"LDBD_ScoreAttackMode", u"Score Attack"},
      {"LDBD_Zarnith", u"Boss Attack"},
      {"LDBD_PointRanking", u"Points"},
      {"LDBD_PSRRanking", u"Player Skill Rating"},
      {"LDBD_TextLDBD_WinRankTotal", u"The most wins of all time, fighter by fighter."},
      {"LDBD_TextLDBD_WinRankMonth", u"The most wins this month."},
      {"LDBD_TextLDBD_ScoreAttackMode", u"The best Score Attack runs, fighter by fighter."},
      {"LDBD_TextLDBD_Zarnith", u"The best Boss Attack runs, fighter by fighter."},
      {"LDBD_TextLDBD_PointRanking", u"The most points from matches."},
      {"LDBD_TextLDBD_PSRRanking", u"The highest skill ratings, fighter by fighter."},
      {"LDBD_ControlPS3", u"^mUpDown; Select  ^mOK; Player card  ^mNG; Back"},
      {"LDBD_BaseInfoError", u"The leaderboard could not be read."},
      {"LDBD_BaseInfoNowConnecting", u"Reading the leaderboard..."},
      {"LDBD_Empty", u"Nobody is on this leaderboard yet."},
      {"LDBD_NowConnecting", u"Reading..."},
      {"LDBD_Error", u"This entry could not be read."},
      {"LDBD_ThereIsNotSelfRank", u"You are not on this leaderboard."},
      {"KS15_ALL_CHARACTER", u"All fighters"},
      {"PLSP_ControlReplayExist", u"^mOK; Replay  ^mNG; Back"},
      {"PLSP_ControlReplayNonPS3", u"^mNG; Back"},
      {"PLSP_PlayerSpec", u"The player's card."},
      {"LBPS_DownloadError", u"The replay could not be downloaded."},
  };
}

}  // namespace kit
