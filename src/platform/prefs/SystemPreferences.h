#pragma once

#include <filesystem>
#include <optional>

namespace Engine {

/// What the player chose for every program in the desktop's own settings, where the game
/// can read it. Read afresh at each call.
class SystemPreferences {
 public:
  /// Whether the desktop asks programs to keep motion and flashing down: its animations are
  /// switched off ("gtk-enable-animations" false or 0 in the GTK settings, settings.ini of
  /// gtk-4.0 or gtk-3.0 under XDG_CONFIG_HOME, or ~/.config). False when nothing says so.
  static bool ReduceMotion();
  /// The same question of one settings file: none when the file does not say.
  static std::optional<bool> ReduceMotionIn(const std::filesystem::path& settingsIni);
};

}  // namespace Engine
