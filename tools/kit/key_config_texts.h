// The English texts of key configuration's refusals, shown in a window's prompt line when
// the key pressed cannot be bound, for the sample language pack.
#pragma once

#include "tools/kit/localize_pack.h"

namespace kit {

LocalizeEntries KeyConfigRefusalTexts();

}  // namespace kit
