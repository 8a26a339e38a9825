/*
 * Builds two lists that pair a menu image's file name with the words it carries, one for the main
 * menu and one for the story menus. Both start from fixed tables and add names made from a number
 * or, for the story menus, a fighter code. The two case helpers let one roster code serve as the
 * lower-case part of a file name and as upper-case words. Each call builds a fresh list and keeps
 * no state.
 */
#include "tools/kit/screen_captions.h"

#include <iterator>

#include "tools/kit/boot_packs.h"
#include "tools/kit/numbered_name.h"

namespace kit {

namespace {

// Changes only a to z and widens other bytes as they stand, so it suits plain ASCII text.
std::u16string CaptionUpper(const std::string& text) {
  std::u16string out;
  for (char c : text) out += char16_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return out;
}

std::string CaptionLower(const std::string& text) {
  std::string out;
  for (char c : text) out += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

}  // namespace

Captions MainMenuCaptions() {
  // The entries in the menu's order; Option and Exit have captions of their own names.
  static const char16_t* const kEntries[] = {u"TUTORIAL", u"ARCADE",  u"VERSUS", u"SCORE ATTACK", u"ZARNITH",
                                             u"TRAINING", u"CHALLENGE", u"ABYSS", u"STORY",        u"GALLERY",
                                             u"REPLAY",   u"NETWORK", u"LEGION", u"OPTION",       u"EXIT"};
  // These are positions in kEntries and must move with it when an entry is added or removed before
  // them.
  constexpr int kOption = 13, kExit = 14;
  Captions captions;
  // Row images count from 01 to 13 for LEGION, then OPTION and EXIT take the fixed 13_steam and
  // 14_steam names. Banners simply count on, so OPTION at index 13 gets ks15menu_13_steam.hip and
  // ks15banner14.hip.
  for (int i = 0; i < int(std::size(kEntries)); ++i) {
    const std::string row = i == kOption ? "ks15menu_13_steam.hip" : i == kExit ? "ks15menu_14_steam.hip"
                                                                                : NumberedName("ks15menu_%02d.hip", i + 1);
    captions.push_back({row, kEntries[i]});
    captions.push_back({NumberedName("ks15banner%02d.hip", i + 1), kEntries[i]});
  }
  return captions;
}

Captions StorySelectCaptions() {
  Captions captions = {{"panel_storyselect.hip", u"STORY"},  {"panel_senmei.hip", u"TIPS"},
                       {"storyselect_2.hip", u"STORY SELECT"}, {"tips_2.hip", u"TIPS"},
                       {"vesperline.hip", u"VESPERLINE"},    {"opning.hip", u"OPENING"},
                       {"rname_ex1.hip", u"EXTRA 1"},        {"rname_ex2.hip", u"EXTRA 2"},
                       {"rname_ed.hip", u"ENDING"},          {"icon1_ex1_color.hip", u"EX1"},
                       {"icon1_ex1_mono.hip", u"EX1"},       {"icon1_ex2_color.hip", u"EX2"},
                       {"icon1_ex2_mono.hip", u"EX2"},       {"icon1_ed_color.hip", u"ED"},
                       {"icon1_ed_mono.hip", u"ED"},         {"begginer0.hip", u"EASY OFF"},
                       {"begginer1.hip", u"EASY ON"}};
  // Four images per fighter: a code "AB" gives rname_ab.hip and lname_ab_0.hip with "AB STORY",
  // and both icons with "AB".
  for (int f = 0; f < kRosterFighters; ++f) {
    const std::string code = CaptionLower(kRosterCodes[f]);
    const std::u16string name = CaptionUpper(code);
    captions.push_back({"rname_" + code + ".hip", name + u" STORY"});
    captions.push_back({"icon1_" + code + "_color.hip", name});
    captions.push_back({"icon1_" + code + "_mono.hip", name});
    captions.push_back({"lname_" + code + "_0.hip", name + u" STORY"});
  }
  for (int k = 1; k <= 8; ++k) captions.push_back({NumberedName("tips_title_%d.hip", k), CaptionUpper(NumberedName("tip %d", k))});
  return captions;
}

}  // namespace kit
