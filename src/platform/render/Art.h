#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Vector2.h"

namespace Engine {

/// The game's pictures: hand-written SVG files under content/art/, named by their path below
/// that folder without ".svg" ("cursor", "ui/button"). A picture's natural size is its SVG
/// width and height (or its viewBox), in art pixels; in the world, 100 art pixels make one
/// world unit. The drawing backend rasterises each picture at the size the screen needs.
class Art {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;

  /// Where pictures are found; the program points it at the content folder's art/.
  static void SetFolder(std::filesystem::path folder);
  static const std::filesystem::path& folder();
  /// The file of a picture, or nothing when there is none by that name.
  static std::optional<std::filesystem::path> PathOf(std::string_view name);
  /// The picture's natural size in art pixels; nothing (and one warning per name) when the
  /// picture is missing or its size cannot be read.
  static std::optional<Vector2> NaturalSize(std::string_view name);
  /// The natural size in world units (a missing picture is one unit square).
  static Vector2 WorldSize(std::string_view name);
  /// Forgets the sizes read so far (the files changed, or a test changed the folder).
  static void ClearCache();
};

}  // namespace Engine
