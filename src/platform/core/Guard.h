#pragma once

#include <string_view>

// Guards against a programmer's mistake: a call the game's own code should never make (an
// index past the end, a component given to two objects). A failed guard logs an error
// tagged with its subsystem, "(Engine/Input): ...", and the function returns a harmless
// default, so a shipped game goes on; a debug build also stops there, as an assert would,
// unless a test is capturing the log to check that very error.
//
// A file names its subsystem once, then guards with one line:
//   ENGINE_SUBSYSTEM("Input");
//   ENGINE_FAIL_IF(index < 0, "GetTouch: index " + std::to_string(index) + " is negative");
//   ENGINE_FAIL_IF_V(!world, "no world is running", 0);
// Messages are built only when the guard fails.
//
// Recoverable failures (bad content, a missing file, a bad script line) are not guards:
// they are reported with their file and field and never stop any build.

namespace Engine {

/// Logs a failed guard and, in debug builds outside a log capture, stops the program.
void GuardFailed(std::string_view subsystem, std::string_view message, const char* file, int line);
/// Logs an unrecoverable fault and stops the program in every build.
[[noreturn]] void GuardCrash(std::string_view subsystem, std::string_view message, const char* file, int line);

}  // namespace Engine

#define ENGINE_SUBSYSTEM(name) [[maybe_unused]] constexpr std::string_view engineSubsystem = name

#define ENGINE_FAIL_IF(cond, message)                                          \
  do {                                                                         \
    if (cond) [[unlikely]] {                                                   \
      ::Engine::GuardFailed(engineSubsystem, (message), __FILE__, __LINE__);   \
      return;                                                                  \
    }                                                                          \
  } while (false)

#define ENGINE_FAIL_IF_V(cond, message, value)                                 \
  do {                                                                         \
    if (cond) [[unlikely]] {                                                   \
      ::Engine::GuardFailed(engineSubsystem, (message), __FILE__, __LINE__);   \
      return value;                                                            \
    }                                                                          \
  } while (false)

/// For the rare fault with no default to return (a reference that cannot be made).
#define ENGINE_CRASH_IF(cond, message)                                         \
  do {                                                                         \
    if (cond) [[unlikely]] ::Engine::GuardCrash(engineSubsystem, (message), __FILE__, __LINE__); \
  } while (false)
