// A name or text with a number in it, as the sample's image and text families are named:
// NumberedName("ks15banner%02d.hip", 3) is "ks15banner03.hip". The format takes one int.
#pragma once
#include <cstdio>
#include <string>

namespace kit {

inline std::string NumberedName(const char* format, int n) {
  char name[40];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

}  // namespace kit
