/*
 * Builds the gallery's text table in one pass: fixed labels first, then numbered captions and help
 * lines generated from ranges of item numbers. The ranges within each list are inclusive and do
 * not overlap, so no key is produced twice.
 */
#include "tools/kit/gallery_texts.h"

#include <cstdio>
#include <string>

namespace kit {

LocalizeEntries GalleryTexts() {
  LocalizeEntries texts = {
      {"GV_CompRate", u"Completion"},
      {"GV_ConfirmBuyImage", u"Buy this item?"},
      {"GV_NotEnoughLevel", u"Your level is too low for this item."},
      {"GV_NotEnoughMoney", u"You do not have enough money for this item."},
      {"GV_GroupTitleAC", u"Arcade illustrations"},
      {"GV_GroupTitleAC_Ending", u"Arcade endings"},
      {"GV_GroupTitleVR", u"Story illustrations"},
      {"GV_GroupTitleIC", u"Illustrations for sale"},
      {"GV_GroupTitleSP", u"Special illustrations"},
      {"GV_GroupTitleMovie", u"Movies and scenes"},
      {"GV_GroupTitleContent", u"Extra content"},
      {"GV_GroupArtworks", u"Artworks"},
      {"GV_PleaseWait", u"Please wait..."},
      {"GV_ImageViewWithPattern", u"^mL2;^mR2; Zoom  ^mOK; Page  ^mNorth; Reset  ^mL1;^mR1; Items  ^mNG; Close"},
      {"GV_ImageViewWithoutPattern", u"^mL2;^mR2; Zoom  ^mNorth; Reset  ^mL1;^mR1; Items  ^mNG; Close"},
      {"GV_CannotOpenItem", u"This item cannot be opened."},
      {"GV_ControlSelectImage", u"^mOK; Open  ^mL2;^mR2; Groups  ^mL1;^mR1; Sounds  ^mNG; Back"},
      {"GV_ControlSelectImageBuy", u"^mOK; Buy  ^mL2;^mR2; Groups  ^mL1;^mR1; Sounds  ^mNG; Back"},
      {"GV_ControlSelectImageACED", u"^mOK; Play  ^mL2;^mR2; Groups  ^mL1;^mR1; Sounds  ^mNG; Back"},
  };
  // The caption numbers of the item groups (the arcade endings' 601 to 619 fall inside the
  // special illustrations' range), and the help numbers, which differ for the endings (51 to
  // 69): each item's help line names it, or says how it is unlocked.
  const int ranges[][2] = {{1, 46}, {101, 222}, {400, 418}, {500, 655}, {700, 722}, {800, 843}, {900, 968}};
  // Appends one numbered entry. The format pads the number in the key but the text shows it plain,
  // so 7 yields "GV_ImageText007" with "Gallery item 7".
  const auto add = [&texts](const char* format, int n, const std::u16string& before) {
    char key[32];
    std::snprintf(key, sizeof key, format, n);
    const std::string number = std::to_string(n);
    // Copying char by char into UTF-16 works because the number holds nothing but ASCII digits.
    texts.push_back({key, before + std::u16string(number.begin(), number.end())});
  };
  for (const auto& range : ranges)
    for (int n = range[0]; n <= range[1]; ++n) add("GV_ImageText%03d", n, u"Gallery item ");
  // This list must stay in step with the caption ranges above; 51 to 69 is its only addition.
  const int helpRanges[][2] = {{1, 46}, {51, 69}, {101, 222}, {400, 418}, {500, 655}, {700, 722}, {800, 843}, {900, 968}};
  for (const auto& range : helpRanges)
    for (int n = range[0]; n <= range[1]; ++n) {
      add("GV_SelectImage%03d", n, u"Gallery item ");
      // Every help number needs both forms, open and locked, so the 498 numbers here add 996
      // entries.
      add("GV_SelectImage%03dLock", n, u"Locked: buy it here or unlock it in play. Item ");
    }
  return texts;
}

}  // namespace kit
