// The game's eight language codes in its own order, for packs written once per language.
#pragma once

namespace kit {

inline constexpr const char* kLanguages[] = {"jpn", "eng", "chi", "kor", "fre", "ita", "ger", "spa"};

}  // namespace kit
