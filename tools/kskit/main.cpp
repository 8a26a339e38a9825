// kskit: the content kit's command line.
//   kskit sample <dir>   writes the sample data set the game boots on (<dir>/data/...)
//   kskit seeds <dir>    writes seed files for every fuzz target (<dir>/<target>/...)
//   kskit evtc arcade|story|lesson <source> <output>
//                        compiles a text event script for that engine
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/kit/event_script.h"
#include "tools/kit/sample_data.h"
#include "tools/kskit/seeds.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: kskit sample <output folder>\n       kskit seeds <output folder>\n"
               "       kskit evtc arcade|story|lesson <source> <output>\n");
  return 2;
}

int CompileEvents(const char* setName, const char* source, const char* output) {
  kit::EventSet set;
  if (std::strcmp(setName, "arcade") == 0)
    set = kit::EventSet::kArcade;
  else if (std::strcmp(setName, "story") == 0)
    set = kit::EventSet::kStory;
  else if (std::strcmp(setName, "lesson") == 0)
    set = kit::EventSet::kLesson;
  else
    return Usage();
  std::ifstream in(source);
  if (!in) return std::fprintf(stderr, "kskit: cannot read %s\n", source), 1;
  std::stringstream text;
  text << in.rdbuf();
  kit::Bytes bytes;
  std::string error;
  if (!kit::CompileEventScript(text.str(), set, &bytes, &error))
    return std::fprintf(stderr, "kskit: %s: %s\n", source, error.c_str()), 1;
  return kit::WriteFile(output, bytes) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "evtc") == 0) return CompileEvents(argv[2], argv[3], argv[4]);
  if (argc < 3) return Usage();
  if (std::strcmp(argv[1], "sample") == 0) return kit::WriteSampleData(argv[2]) ? 0 : 1;
  if (std::strcmp(argv[1], "seeds") == 0) return kit::WriteFuzzSeeds(argv[2]) ? 0 : 1;
  return Usage();
}
