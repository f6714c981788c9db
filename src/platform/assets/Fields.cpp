/*
 * Carries the shared machinery for reading typed values out of content JSON and reporting what
 * went wrong. A Fields visitor is made for loading, dumping or calling, and a type's Describe then
 * runs against it. While loading, problems collect as text in the LoadContext and references to
 * objects wait there as paths. Once the tree exists, ResolveReferences binds those paths, and
 * Report comes last because binding can add errors.
 */
#include "platform/assets/Fields.h"

#include <algorithm>

#include "platform/assets/Content.h"
#include "platform/core/Log.h"

namespace Engine {

std::string DescribeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "nothing";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    // dump() keeps the quotes, so the text three reads as the string "three" and can't be mistaken
    // for a number.
    case Json::value_t::string: return "the string " + value.dump();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + value.dump();
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return value.dump();
  }
}

// For field speed in a.json holding "fast", the line reads: a.json: field "speed": expected a
// number, got the string "fast".
void LoadContext::Error(std::string_view field, std::string_view expected, const Json& got) {
  Error(field, "expected " + std::string(expected) + ", got " + DescribeJson(got));
}

void LoadContext::Error(std::string_view field, std::string_view text) {
  std::string line = file.empty() ? std::string() : file + ": ";
  if (!field.empty()) line += "field \"" + std::string(field) + "\": ";
  line += text;
  errors.push_back(std::move(line));
}

void LoadContext::Warning(std::string_view field, std::string_view text) {
  std::string line = file.empty() ? std::string() : file + ": ";
  if (!field.empty()) line += "field \"" + std::string(field) + "\": ";
  line += text;
  warnings.push_back(std::move(line));
}

// Warnings don't affect the result.
bool LoadContext::Report() const {
  for (const auto& w : warnings) Log::Warning(w);
  for (const auto& e : errors) Log::Error(e);
  return errors.empty();
}

void ResolveReferences(LoadContext& ctx, World& world) {
  // The list is taken out first, so each reference is tried once, whether or not it binds.
  auto refs = std::move(ctx.refs);
  ctx.refs.clear();
  for (auto& ref : refs) {
    GameObject* found = nullptr;
    if (ref.path == "." && ref.treeRoot) {
      found = ref.treeRoot;
    } else if (!ref.path.empty() && ref.path.front() == '/') {
      found = world.Find(ref.path);
    } else if (ref.treeRoot) {
      // Relative paths start at the root stored when the field was read, so that object must still
      // exist here.
      Transform* t = ref.treeRoot->transform().Find(ref.path);
      found = t ? &t->gameObject() : nullptr;
    } else {
      found = world.Find(ref.path);
    }
    if (!found) {
      ctx.Error(ref.field, "no object at \"" + ref.path + "\"");
      continue;
    }
    // The bind text completes the sentence, as in: the object at "/Canvas/Title" has no Button.
    if (std::string problem = ref.bind(*found); !problem.empty())
      ctx.Error(ref.field, "the object at \"" + ref.path + "\" " + problem);
  }
}

// Only pointers to source and ctx are kept, so both must outlive the returned Fields.
Fields Fields::Loader(const Json& source, LoadContext& ctx, std::string prefix) {
  Fields f;
  f.mode_ = Mode::Load;
  f.source_ = &source;
  f.ctx_ = &ctx;
  f.prefix_ = std::move(prefix);
  return f;
}

Fields Fields::Dumper(Json& out) {
  Fields f;
  f.mode_ = Mode::Dump;
  f.out_ = &out;
  return f;
}

Fields Fields::Caller(std::string_view operation, const Json& args, CallOutcome& outcome) {
  Fields f;
  f.mode_ = Mode::Call;
  f.operation_ = operation;
  f.args_ = &args;
  f.outcome_ = &outcome;
  return f;
}

// Call this after Describe: visited_ fills as fields are listed, so an earlier call would report
// valid keys as unknown.
void Fields::WarnUnknownKeys(std::initializer_list<std::string_view> reserved) {
  if (mode_ != Mode::Load || !source_->is_object()) return;
  for (const auto& [key, value] : source_->items()) {
    if (std::find(visited_.begin(), visited_.end(), key) != visited_.end()) continue;
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    ctx_->Warning(Join(key), "unknown setting, ignored");
  }
}

std::shared_ptr<Asset> LookupAssetForField(const Json& j, std::string_view expectedType,
                                           const std::function<bool(const Asset&)>& isExpectedType,
                                           const FieldScope& s) {
  const std::string expected = "the name of a " + std::string(expectedType) + " asset";
  if (!j.is_string()) {
    s.Fail(expected, j);
    return nullptr;
  }
  const std::string name = j.get<std::string>();
  // Fields::Operation loads arguments with a context that has no content, so an asset argument
  // given by name ends here.
  if (!s.ctx.content) {
    s.ctx.Error(s.field, "no content is loaded to find the asset \"" + name + "\" in");
    return nullptr;
  }
  std::shared_ptr<Asset> asset = s.ctx.content->FindAsset(name);
  if (!asset) {
    s.ctx.Error(s.field, "expected " + expected + ", but there is no asset \"" + name + "\"");
    return nullptr;
  }
  // The shared_ptr codec does a static cast on the result, so a wrong type must be refused here.
  if (!isExpectedType(*asset)) {
    s.ctx.Error(s.field, "expected " + expected + ", but \"" + name + "\" is a " + std::string(asset->TypeName()));
    return nullptr;
  }
  return asset;
}

}  // namespace Engine
