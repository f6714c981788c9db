/*
 * Collects the problems of a load as finished text lines, binds its object references and reads
 * its JSON files. Codecs queue references while fields are read, and ResolveReferences must run
 * once the objects exist but before the errors are judged, since it can add more. Reading a file
 * reports into the same context, so one Report call logs everything.
 */
#include "platform/core/reflection/LoadContext.h"

#include <fstream>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Engine {
namespace {

// Empty parts are dropped: file "a.json", field "size" and text "bad" give: a.json: field "size":
// bad.
std::string Line(const std::string& file, std::string_view field, std::string_view text) {
  std::string line = file.empty() ? std::string() : file + ": ";
  if (!field.empty()) line += "field \"" + std::string(field) + "\": ";
  line += text;
  return line;
}

}  // namespace

void LoadContext::Error(std::string_view field, std::string_view expected, const Json& got) {
  Error(field, "expected " + std::string(expected) + ", got " + DescribeJson(got));
}

void LoadContext::Error(std::string_view field, std::string_view text) {
  errors.push_back(Line(file, field, text));
}

void LoadContext::Warning(std::string_view field, std::string_view text) {
  warnings.push_back(Line(file, field, text));
}

bool LoadContext::HasErrorAt(std::string_view field) const {
  // The opening quote pins the start of the name and the character after it pins the end: "layers"
  // matches "layers[0].name" and "layers.size", but not "layersMax" or "oldlayers".
  const std::string start = "field \"" + std::string(field);
  for (const auto& e : errors) {
    for (auto at = e.find(start); at != std::string::npos; at = e.find(start, at + 1)) {
      const std::size_t next = at + start.size();
      if (next < e.size() && (e[next] == '"' || e[next] == '.' || e[next] == '[')) return true;
    }
  }
  return false;
}

bool LoadContext::Report() const {
  for (const auto& w : warnings) Log::Warning(w);
  for (const auto& e : errors) Log::Error(e);
  return errors.empty();
}

void ResolveReferences(LoadContext& ctx, World& world) {
  // Taking the list out leaves the context's own empty, so a second call binds nothing twice and a
  // bind that queued a reference could not disturb this loop.
  auto refs = std::move(ctx.refs);
  ctx.refs.clear();
  for (auto& ref : refs) {
    GameObject* found = nullptr;
    // The root itself needs its own case, as the relative search below starts from the root's
    // transform.
    if (ref.path == "." && ref.treeRoot) {
      found = ref.treeRoot;
    } else if (!ref.path.empty() && ref.path.front() == '/') {
      found = world.Find(ref.path);
    } else if (ref.treeRoot) {
      Transform* t = ref.treeRoot->transform().Find(ref.path);
      found = t ? &t->gameObject() : nullptr;
    } else {
      // Without a tree root, as for an operation's arguments, a relative path is handed to the
      // world as well.
      found = world.Find(ref.path);
    }
    if (!found) {
      ctx.Error(ref.field, "no object at \"" + ref.path + "\"");
      continue;
    }
    // The bind's text completes the sentence, as in: the object at "/A" has no Button.
    if (std::string problem = ref.bind(*found); !problem.empty())
      ctx.Error(ref.field, "the object at \"" + ref.path + "\" " + problem);
  }
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& path, LoadContext& ctx) {
  // With an error code, the filesystem calls report failure through it instead of throwing out of
  // the load.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    ctx.Error("", "cannot be read: there is no such file");
    return std::nullopt;
  }
  // Pipes and devices (/dev/zero) never end: only plain files are read.
  if (!std::filesystem::is_regular_file(status)) {
    ctx.Error("", "cannot be read: it is not a plain file");
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(path, ec);
  // Exactly 16777216 bytes still passes. If the size cannot be had, the check is skipped and
  // opening the file decides.
  if (!ec && size > kMaxDataFileBytes) {
    ctx.Error("", "is " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxDataFileBytes) +
                      " a data file may be");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ctx.Error("", "cannot be read");
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Tells a failed read from a normal end of file, so text cut short by an error is not parsed.
  if (in.bad()) {
    ctx.Error("", "cannot be read");
    return std::nullopt;
  }
  std::string error;
  auto j = ParseJson(text, error);
  if (!j) ctx.Error("", error);
  return j;
}

}  // namespace Engine
