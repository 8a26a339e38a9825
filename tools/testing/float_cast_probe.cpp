// An out-of-range float-to-int cast, which differs between x86 and ARM: a sanitizer tree
// must stop this program with its report (its test expects the report).
#include <cstdio>

int main(int argc, char**) {
  volatile float value = 3.0e9f * static_cast<float>(argc);
  const int cast = static_cast<int>(value);
  std::printf("%d\n", cast);
  return 0;
}
