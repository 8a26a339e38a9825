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
      {"GV_ImageViewWithPattern", u"Zoom: LT/RT  Page: A  Reset: Y  Items: LB/RB  Close: B"},
      {"GV_ImageViewWithoutPattern", u"Zoom: LT/RT  Reset: Y  Items: LB/RB  Close: B"},
      {"GV_CannotOpenItem", u"This item cannot be opened."},
  };
  // The caption numbers of the item groups (the arcade endings' 601 to 619 fall inside the
  // special illustrations' range).
  const int ranges[][2] = {{1, 46}, {101, 222}, {400, 418}, {500, 655}, {700, 722}, {800, 843}, {900, 968}};
  for (const auto& range : ranges)
    for (int n = range[0]; n <= range[1]; ++n) {
      char key[24];
      std::snprintf(key, sizeof key, "GV_ImageText%03d", n);
      const std::string number = std::to_string(n);
      texts.push_back({key, u"Gallery item " + std::u16string(number.begin(), number.end())});
    }
  return texts;
}

}  // namespace kit
