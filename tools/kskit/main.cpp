// kskit: the content kit's command line.
//   kskit sample <dir>   writes the sample data set the game boots on (<dir>/data/...)
//   kskit seeds <dir>    writes seed files for every fuzz target (<dir>/<target>/...)
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/kit/sample_data.h"
#include "tools/kskit/seeds.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: kskit sample <output folder>\n       kskit seeds <output folder>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  if (std::strcmp(argv[1], "sample") == 0) return kit::WriteSampleData(argv[2]) ? 0 : 1;
  if (std::strcmp(argv[1], "seeds") == 0) return kit::WriteFuzzSeeds(argv[2]) ? 0 : 1;
  return Usage();
}
