#include "tools/kit/recipe_presses.h"

#include <string>

#include "tools/kit/lesson_packs.h"
#include "tools/kit/sample_fighter.h"

namespace kit {

namespace {

// Frames between one step's presses and the next: the slower "PK" chains four hits only this
// far apart.
constexpr uint32_t kChainGap = 12;

}  // namespace

void AppendRecipeStepPresses(const char* move, std::vector<uint32_t>& codes) {
  using namespace demo_input;
  const auto add = [&codes](std::initializer_list<std::pair<uint32_t, uint32_t>> runs) {
    const std::vector<uint32_t> more = DemoRuns(runs);
    codes.insert(codes.end(), more.begin(), more.end());
  };
  const std::string action = move;
  if (action == "NmlAtk5A") add({{kNeutral | kButtonA, 2}});
  if (action == "NmlAtk5B") add({{kNeutral | kButtonB, 2}});
  if (action == "NmlAtk5C") add({{kNeutral | kButtonC, 2}});
  if (action == kSampleThrowExe) add({{kNeutral | kButtonB | kButtonC, 2}});
  if (action == "Special" || action == "HeatMove")
    add({{kDown, 2}, {kDownToward, 2}, {kToward | (action == "HeatMove" ? kButtonC : kButtonA), 2}});
  add({{kNeutral, kChainGap}});
}

}  // namespace kit
