#include <cfloat>

// Compiled with the same options as the narrow-long-double build of the
// frame geometry: fails the build if they leave long double wider than double.
static_assert(LDBL_MANT_DIG == DBL_MANT_DIG, "long double is wider than double in this build");
