// A value row's text ID: the label, "V" and the value, negative values and the extremes
// included, cut to the buffer like any other text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>

#include "Scene/Consumer/cons_FrontEndFormat.h"

namespace {

TEST(FrontEndFormat, ValueIdsJoinLabelAndValueAndAreCutToTheBuffer) {
  struct Case {
    const char* label;
    int32_t value;
    size_t size;
    const char* expected;
  };
  const Case cases[] = {
      {"STCL_Volume", 3, 80, "STCL_VolumeV3"},     {"ROW", -12, 80, "ROWV-12"},
      {"ROW", INT_MIN, 80, "ROWV-2147483648"},     {"ROW", INT_MAX, 80, "ROWV2147483647"},
      {"", 0, 80, "V0"},                           {"ROW", 1234, 7, "ROWV12"},
      {"LONGLABEL", 5, 4, "LON"},                  {"ROW", 5, 1, ""},
  };
  for (const Case& c : cases) {
    char out[80];
    std::fill(std::begin(out), std::end(out), 'x');
    FormatValueId(out, c.size, c.label, c.value);
    EXPECT_EQ(std::string(out), c.expected) << c.label << " " << c.value << " in " << c.size;
  }
}

}  // namespace
