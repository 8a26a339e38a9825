#include "host/fs/wildcard.h"

#include <cctype>
#include <cstring>
#include <string>

namespace host::fs {
namespace {

// The pattern in the search's own notation: '<' a star that stops at the name's last
// dot, '>' a question mark that may match nothing before a dot or the end, '"' a dot
// that may also match the end of the name.
constexpr char kDosStar = '<';
constexpr char kDosQm = '>';
constexpr char kDosDot = '"';

std::string Translate(const char* pattern) {
  if (std::strcmp(pattern, "*.*") == 0) return "*";
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    char next = p[1];
    if (*p == '*' && next == '.')
      out += kDosStar;
    else if (*p == '?')
      out += kDosQm;
    else if (*p == '.' && (next == '?' || next == '*' || next == 0))
      out += kDosDot;
    else
      out += *p;
  }
  return out;
}

bool Match(const char* p, const char* n, const char* lastDot) {
  for (;; ++p, ++n) {
    switch (*p) {
      case 0:
        return *n == 0;
      case '*':
        for (const char* rest = n;; ++rest) {
          if (Match(p + 1, rest, lastDot)) return true;
          if (!*rest) return false;
        }
      case kDosStar:
        for (const char* rest = n;; ++rest) {
          if (Match(p + 1, rest, lastDot)) return true;
          if (!*rest || rest == lastDot) return false;
        }
      case kDosQm:
        if (*n == 0 || *n == '.') {
          while (*p == kDosQm) ++p;
          return Match(p, n, lastDot);
        }
        break;
      case kDosDot:
        if (*n == 0) return Match(p + 1, n, lastDot);
        if (*n != '.') return false;
        break;
      default:
        if (*n == 0 || std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*n)))
          return false;
    }
  }
}

}  // namespace

int MatchWildcard(const char* pattern, const char* name) {
  if (!pattern || !name) return 0;
  std::string translated = Translate(pattern);
  return Match(translated.c_str(), name, std::strrchr(name, '.')) ? 1 : 0;
}

}  // namespace host::fs
