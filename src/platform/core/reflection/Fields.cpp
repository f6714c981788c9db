/*
 * Starts the three kinds of visit to a settings list and looks up what its values name. Each visit
 * keeps pointers to the caller's source, context, output or outcome, so these must outlive it.
 * During a load, every name asked for is recorded, and the check for unknown keys compares the
 * source against that record, so it must run after all fields were visited.
 */
#include "platform/core/reflection/Fields.h"

#include <algorithm>

#include "platform/core/ContentLibrary.h"
#include "platform/core/World.h"

namespace Engine {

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

Fields Fields::Caller(std::string_view operation, const Json& args, CallOutcome& outcome, Component* self) {
  Fields f;
  f.self_ = self;
  f.mode_ = Mode::Call;
  f.operation_ = operation;
  f.args_ = &args;
  f.outcome_ = &outcome;
  return f;
}

const Json* Fields::Take(std::string_view name) {
  // Recorded before the lookup, so a field counts as known whether or not the source has it.
  visited_.emplace_back(name);
  if (!source_->is_object()) return nullptr;
  const auto it = source_->find(name);
  return it == source_->end() ? nullptr : &*it;
}

const Json& Fields::Missing() {
  // A static null, so the reference handed to a required field's codec stays valid after the
  // return.
  static const Json nothing;
  return nothing;
}

void Fields::WarnUnknownKeys(std::initializer_list<std::string_view> reserved) {
  if (mode_ != Mode::Load || !source_->is_object()) return;
  for (const auto& [key, value] : source_->items()) {
    if (std::find(visited_.begin(), visited_.end(), key) != visited_.end()) continue;
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    // Join puts the record's own path in front: key "size" under prefix "layers[0]" is reported as
    // "layers[0].size".
    ctx_->Warning(Join(key), "unknown setting, ignored");
  }
}

void detail::ResolveCallReferences(LoadContext& ctx) {
  if (World* world = World::TryCurrent()) {
    ResolveReferences(ctx, *world);
  } else {
    // Operation looks at the context's errors after this returns, so the entry stops the call from
    // running.
    ctx.Error("", "no world is running to find the objects named in the arguments");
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
  const std::string& name = j.get_ref<const std::string&>();
  if (!s.ctx.content) {
    s.ctx.Error(s.field, "no content is loaded to find the asset \"" + name + "\" in");
    return nullptr;
  }
  std::shared_ptr<Asset> asset = s.ctx.content->FindAsset(name);
  if (!asset) {
    s.ctx.Error(s.field, "expected " + expected + ", but there is no asset \"" + name + "\"");
    return nullptr;
  }
  // The asset codec downcasts the result with an unchecked static cast, so a wrong type must be
  // turned away here.
  if (!isExpectedType(*asset)) {
    s.ctx.Error(s.field, "expected " + expected + ", but \"" + name + "\" is a " + std::string(asset->TypeName()));
    return nullptr;
  }
  return asset;
}

}  // namespace Engine
