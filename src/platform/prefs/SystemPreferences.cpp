/*
 * Turns the desktop's GTK animation setting into a wish for less motion. ReduceMotion() finds the
 * configuration folder from the environment and puts the question to ReduceMotionIn() for gtk-4.0,
 * then gtk-3.0; the first file with an answer decides.
 */
#include "platform/prefs/SystemPreferences.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

namespace Engine {
namespace {

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

// A settings file is a few lines; one that is not is not read further.
constexpr int kMostLines = 10000;

}  // namespace

std::optional<bool> SystemPreferences::ReduceMotionIn(const std::filesystem::path& settingsIni) {
  std::ifstream in(settingsIni);
  if (!in) return std::nullopt;
  std::string line;
  bool inSettings = false;
  for (int n = 0; n < kMostLines && std::getline(in, line); ++n) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      // Any other section header switches this off again, so the key counts only under [Settings].
      inSettings = line == "[Settings]";
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!inSettings || eq == std::string::npos || Trim(line.substr(0, eq)) != "gtk-enable-animations") continue;
    const std::string value = Trim(line.substr(eq + 1));
    // The sense is reversed: animations off means reduce motion. An unknown value such as "yes" is
    // passed over and the scan goes on.
    if (value == "false" || value == "0") return true;
    if (value == "true" || value == "1") return false;
  }
  return std::nullopt;
}

bool SystemPreferences::ReduceMotion() {
  std::filesystem::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    config = std::filesystem::path(home) / ".config";
  } else {
    return false;
  }
  for (const char* gtk : {"gtk-4.0", "gtk-3.0"}) {
    // This tests whether there is an answer, not what it is: a "false" from gtk-4.0 also ends the
    // search.
    if (const auto said = ReduceMotionIn(config / gtk / "settings.ini")) return *said;
  }
  return false;
}

}  // namespace Engine
