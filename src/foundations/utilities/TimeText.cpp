#include "foundations/utilities/TimeText.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace TimeText {

std::string Seconds(double seconds) {
  // Not a number, or more than a lifetime: nothing real; shown as no time at all.
  if (!(seconds > 0.0) || seconds > 1.0e12) return Milliseconds(0);
  return Milliseconds(static_cast<std::int64_t>(std::trunc(seconds * 1000.0)));
}

std::string Milliseconds(std::int64_t milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  if (milliseconds > std::numeric_limits<std::int64_t>::max() - 5) milliseconds -= 5;
  const std::int64_t hundredths = (milliseconds + 5) / 10;
  char text[48];
  std::snprintf(text, sizeof text, "%lld.%02lld s", static_cast<long long>(hundredths / 100),
                static_cast<long long>(hundredths % 100));
  return text;
}

}  // namespace TimeText
