/*
 * Returns a fresh list of three refusal messages, each paired with the identifier it is stored
 * under.
 */
#include "tools/kit/key_config_texts.h"

namespace kit {

LocalizeEntries KeyConfigRefusalTexts() {
  return {
      {"KYCF_RefusedMenuKey", u"Enter and Tab start and leave the menus: choose another key"},
      {"KYCF_RefusedLockKey", u"Lock keys cannot be used: choose another key"},
      {"KYCF_RefusedOtherPlayersKey", u"The other player uses this key: choose another key"},
  };
}

}  // namespace kit
