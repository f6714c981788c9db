#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"

namespace Engine {

class ContentLibrary;
class GameObject;
class World;

/// One load of outside data (a content file, a template instance, a script, a recorded input
/// frame, the preference store): where errors are collected, and the object references
/// waiting for the whole tree to exist. Every reader of the game reports through one, so
/// every bad field reads the same way: "<file>: field "<field>": expected <what>, got <what>".
struct LoadContext {
  std::string file;                       // names the source in every error line
  const ContentLibrary* content = nullptr;  // where asset names are looked up
  GameObject* treeRoot = nullptr;         // what relative object paths start from
  std::vector<std::string> errors;
  std::vector<std::string> warnings;

  struct PendingRef {
    std::string field;
    std::string path;
    GameObject* treeRoot;
    /// Binds the found object (never null); returns an error text, empty on success.
    std::function<std::string(GameObject&)> bind;
  };
  std::vector<PendingRef> refs;

  /// Records "<file>: field "<field>": expected <expected>, got <what was there>".
  void Error(std::string_view field, std::string_view expected, const Json& got);
  /// Records "<file>: field "<field>": <text>" ("<file>: <text>" without a field).
  void Error(std::string_view field, std::string_view text);
  void Warning(std::string_view field, std::string_view text);
  bool ok() const { return errors.empty(); }
  /// Whether an error about the field, or about a field inside it ("layers" for
  /// "layers[0].name"), is recorded already: a check made after the fields are read says
  /// nothing more about a value that did not load.
  bool HasErrorAt(std::string_view field) const;
  /// Logs every collected error and warning; true when there was no error.
  bool Report() const;
};

/// Binds every pending object reference of a load: paths with a leading "/" from the
/// world's scene root, others from the tree root recorded with them. Missing objects become
/// errors of the load; the references stay unset.
void ResolveReferences(LoadContext& ctx, World& world);

/// The largest file of outside data the game reads (content, scripts, recordings). Authored
/// files are a few kilobytes; anything this big is a mistake, refused before it is read.
inline constexpr std::uintmax_t kMaxDataFileBytes = 16u * 1024u * 1024u;

/// Reads and parses one JSON file (at most kMaxDataFileBytes); a missing, oversized, special
/// or malformed file is an error of the context and nothing is returned.
std::optional<Json> ReadJsonFile(const std::filesystem::path& path, LoadContext& ctx);

}  // namespace Engine
