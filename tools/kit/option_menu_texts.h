// The sample texts of the option menus and key configuration: each row's label, the
// names of its values (the label with "V" and the value) and its help line (the label
// with "T"), the window titles, the questions and the key-configuration prompts.
#pragma once
#include "tools/kit/localize_pack.h"

namespace kit {

LocalizeEntries OptionMenuTexts();

}  // namespace kit
