/*
 * Turns a failed guard into one tagged error line, then decides whether the program stops.
 * GuardFailed returns to its caller when NDEBUG is defined or a log capture is running; GuardCrash
 * never returns.
 */
#include "platform/core/Guard.h"

#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace Engine {
namespace {

std::string GuardLine(std::string_view subsystem, std::string_view message, const char* file, int line) {
  std::string_view where(file);
  // Keeps only the file name: "src/core/Guard.cpp" becomes "Guard.cpp", and a path with no slash
  // stays whole.
  if (const auto slash = where.find_last_of('/'); slash != std::string_view::npos) where.remove_prefix(slash + 1);
  return "(Engine/" + std::string(subsystem) + "): " + std::string(message) + " [" + std::string(where) + ":" +
         std::to_string(line) + "]";
}

}  // namespace

void GuardFailed(std::string_view subsystem, std::string_view message, const char* file, int line) {
  Log::Error(GuardLine(subsystem, message, file, line));
#ifndef NDEBUG
  if (!Log::Capturing()) std::abort();
#endif
}

void GuardCrash(std::string_view subsystem, std::string_view message, const char* file, int line) {
  Log::Error(GuardLine(subsystem, message, file, line));
  std::abort();
}

}  // namespace Engine
