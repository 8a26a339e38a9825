#include <cmath>

// One call the libm check has to report: its own test expects the report.
float KS_LibmCheckProbe(float radians) { return std::sin(radians); }
