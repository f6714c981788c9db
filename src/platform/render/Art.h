#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <map>

#include "platform/core/Vector2.h"
#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// One world's pictures: the folder they are in (WorldDef::artFolder) and the natural sizes
/// read so far. See Art for the names.
class ArtLibrary final : public WorldService {
 public:
  explicit ArtLibrary(World& world);
  explicit ArtLibrary(std::filesystem::path folder);

  /// Points the library at another folder and forgets the sizes read so far.
  void SetFolder(std::filesystem::path folder);
  const std::filesystem::path& folder() const { return folder_; }
  std::optional<std::filesystem::path> PathOf(std::string_view name) const;
  std::optional<Vector2> NaturalSize(std::string_view name);
  Vector2 WorldSize(std::string_view name);

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::optional<Vector2>, std::less<>> sizes_;
};

/// The game's pictures, those of the current world's art library: hand-written SVG files
/// under content/art/, named by their path below that folder without ".svg" ("cursor",
/// "ui/button"). A picture's natural size is its SVG width and height (or its viewBox), in
/// art pixels; in the world, 100 art pixels make one world unit. The drawing backend
/// rasterises each picture at the size the screen needs. Without a world there are none.
class Art {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;

  /// The file of a picture, or nothing when there is none by that name.
  static std::optional<std::filesystem::path> PathOf(std::string_view name);
  /// The picture's natural size in art pixels; nothing (and one warning per name) when the
  /// picture is missing or its size cannot be read.
  static std::optional<Vector2> NaturalSize(std::string_view name);
  /// The natural size in world units (a missing picture is one unit square).
  static Vector2 WorldSize(std::string_view name);
};

}  // namespace Engine
