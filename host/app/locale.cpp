/*
 * Finds the language id from SDL's first preferred locale, then from the environment, taking the
 * first source that names a known language.
 */
#include "host/app/locale.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace host {
namespace {

struct LanguageId {
  const char* code;
  uint32_t id;
};

constexpr LanguageId kLanguages[] = {
    {"ja", 0x11}, {"zh", 0x04}, {"ko", 0x12}, {"en", 0x09}, {"fr", 0x0C}, {"de", 0x07}, {"es", 0x0A}, {"it", 0x10},
};

// Compares two letters, so "ja_JP.UTF-8" matches "ja". 0 means no match and sends the caller on to
// its next source.
uint32_t IdOf(const char* code) {
  if (!code) return 0;
  for (const LanguageId& l : kLanguages)
    if (!std::strncmp(code, l.code, 2)) return l.id;
  return 0;
}

}  // namespace

uint32_t UserUiLanguage() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    uint32_t id = IdOf(locales[0].language);
    SDL_free(locales);
    if (id) return id;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (uint32_t id = IdOf(std::getenv(var))) return id;
  }
  return 0x09;
}

}  // namespace host
