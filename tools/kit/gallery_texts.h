// The gallery screen's English texts for the sample language pack: the rate label, the
// purchase and refusal windows, the group titles and one caption per item number.
#pragma once

#include "tools/kit/localize_pack.h"

namespace kit {

LocalizeEntries GalleryTexts();

}  // namespace kit
