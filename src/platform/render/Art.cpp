/*
 * Finds picture files by name below one art folder and reads their natural size from the start of
 * the file. NaturalSize() resolves the name through PathOf(), reads the svg tag or the PNG header,
 * and keeps the result in sizes_; WorldSize() scales it to world units. The static Art calls
 * forward to the current world's ArtLibrary, and without a world give nothing or a one-unit
 * square.
 */
#include "platform/render/Art.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Engine {
namespace {

/// A length attribute in plain numbers or px; other units (%, em) are not a size we can use.
std::optional<float> ParseLength(const std::string& text) {
  std::istringstream in(text);
  float v = 0.0f;
  if (!(in >> v) || v <= 0.0f) return std::nullopt;
  std::string unit;
  in >> unit;
  // "100%" reads as 100 with the unit "%" and gives nothing, which lets ReadSvgSize fall back to
  // the viewBox.
  if (!unit.empty() && unit != "px") return std::nullopt;
  return v;
}

std::optional<Vector2> ReadSvgSize(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  // Only the first 4096 bytes are searched, so the svg tag has to open within them. If it does not
  // close there, the part that was read is used.
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  const auto open = head.find("<svg");
  if (open == std::string::npos) return std::nullopt;
  const auto close = head.find('>', open);
  const std::string tag = head.substr(open, close == std::string::npos ? std::string::npos : close - open);
  auto attribute = [&tag](const char* name) -> std::optional<std::string> {
    // The leading white space keeps "width" from matching inside "stroke-width". Only values in
    // double quotes are found.
    const std::regex re(std::string("\\s") + name + "\\s*=\\s*\"([^\"]*)\"");
    std::smatch m;
    if (std::regex_search(tag, m, re)) return m[1].str();
    return std::nullopt;
  };
  const auto w = attribute("width"), h = attribute("height");
  if (w && h) {
    const auto pw = ParseLength(*w), ph = ParseLength(*h);
    if (pw && ph) return Vector2{*pw, *ph};
  }
  if (const auto box = attribute("viewBox")) {
    // The four numbers may be separated by spaces or commas.
    std::string cleaned = *box;
    for (char& c : cleaned) if (c == ',') c = ' ';
    std::istringstream nums(cleaned);
    float x = 0, y = 0, bw = 0, bh = 0;
    // "0 0 200 100" gives 200 by 100; the origin is read only to get past it.
    if (nums >> x >> y >> bw >> bh && bw > 0 && bh > 0) return Vector2{bw, bh};
  }
  return std::nullopt;
}

}  // namespace

ArtLibrary::ArtLibrary(World& world) : folder_(world.definition().artFolder) {}

ArtLibrary::ArtLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

void ArtLibrary::SetFolder(std::filesystem::path folder) {
  folder_ = std::move(folder);
  // Sizes are kept by name alone, so those from the old folder would be wrong for the new one.
  sizes_.clear();
}

std::optional<std::filesystem::path> ArtLibrary::PathOf(std::string_view name) const {
  if (name.empty() || folder_.empty()) return std::nullopt;
  // Names come from content files: keep them inside the art folder.
  const std::filesystem::path relative(name);
  if (relative.is_absolute()) return std::nullopt;
  // Compared part by part, so "ui/../../x" is refused while a name like "a..b" is allowed.
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  for (const char* ext : {".svg", ".png"}) {
    std::filesystem::path p = folder_ / relative;
    // Appends the extension rather than replacing one, so "icon.v2" becomes "icon.v2.svg". With
    // both kinds present, the SVG wins.
    p += ext;
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<Vector2> ArtLibrary::NaturalSize(std::string_view name) {
  // A stored "no size" is a hit as well: that keeps the warning to one per name, but a picture
  // added later goes unnoticed until SetFolder() clears the map.
  if (auto it = sizes_.find(name); it != sizes_.end()) return it->second;
  std::optional<Vector2> size;
  const auto path = PathOf(name);
  if (!path) {
    Log::Warning("No picture \"" + std::string(name) + "\" in " +
                 (folder_.empty() ? std::string("this world (it has no art folder)") : folder_.string()));
  } else if (path->extension() == ".svg") {
    size = ReadSvgSize(*path);
    if (!size) Log::Warning(path->string() + ": no width and height or viewBox on the svg element");
  } else {
    // PNG: the size sits in the IHDR chunk, big-endian, at bytes 16..23.
    std::ifstream in(*path, std::ios::binary);
    unsigned char b[24] = {};
    if (in.read(reinterpret_cast<char*>(b), 24)) {
      auto be = [&](int o) { return (b[o] << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3]; };
      // Width bytes 00 00 01 2C make 256 + 44 = 300. Zero, or a value whose top bit turns the int
      // negative, is refused.
      if (be(16) > 0 && be(20) > 0) size = Vector2{static_cast<float>(be(16)), static_cast<float>(be(20))};
    }
    if (!size) Log::Warning(path->string() + ": not a PNG picture");
  }
  sizes_.emplace(std::string(name), size);
  return size;
}

Vector2 ArtLibrary::WorldSize(std::string_view name) {
  const auto size = NaturalSize(name);
  return size ? *size / Art::kPixelsPerUnit : Vector2{1.0f, 1.0f};
}

std::optional<std::filesystem::path> Art::PathOf(std::string_view name) {
  World* world = World::TryCurrent();
  return world ? world->Service<ArtLibrary>().PathOf(name) : std::nullopt;
}

std::optional<Vector2> Art::NaturalSize(std::string_view name) {
  World* world = World::TryCurrent();
  return world ? world->Service<ArtLibrary>().NaturalSize(name) : std::nullopt;
}

Vector2 Art::WorldSize(std::string_view name) {
  World* world = World::TryCurrent();
  return world ? world->Service<ArtLibrary>().WorldSize(name) : Vector2{1.0f, 1.0f};
}

}  // namespace Engine
