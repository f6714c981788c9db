#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Json.h"
#include "platform/core/reflection/FieldCodec.h"

namespace Engine {

/// Looks an asset up by name for a field; records the error when it is missing or of
/// another type than the field expects.
std::shared_ptr<Asset> LookupAssetForField(const Json& j, std::string_view expectedType,
                                           const std::function<bool(const Asset&)>& isExpectedType,
                                           const FieldScope& s);

/// References to shared data assets are their names; null leaves the reference unset.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static bool Load(const Json& j, std::shared_ptr<T>& v, const FieldScope& s) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    auto asset = LookupAssetForField(
        j, T::StaticTypeName, [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; }, s);
    if (!asset) return false;
    v = std::static_pointer_cast<T>(std::move(asset));
    return true;
  }
  static Json Dump(const std::shared_ptr<T>& v) { return v ? Json(v->name()) : Json(nullptr); }
};

namespace detail {
/// How a reference to the object is written: its path from the scene root, or, while a tree
/// is described for a copy (DescribeForCopy) and the object lies in that tree, its path from
/// the tree's root ("." for the root itself), so that the copy's reference lands in the copy.
std::string ReferencePath(const GameObject& object);
/// True while a tree is described for a copy: run-time state is left out of the description.
bool DescribingForCopy();
}  // namespace detail

/// References to scene objects and components are paths: "/A/B" from the scene root, "B/C"
/// from the root of the template being built ("." for the root itself). They are bound once
/// the whole tree exists; null leaves the reference unset.
template <class T>
struct FieldCodec<Handle<T>> {
  static bool Load(const Json& j, Handle<T>& v, const FieldScope& s) {
    if (j.is_null()) {
      v = nullptr;
      return true;
    }
    if (!j.is_string()) return s.Fail("an object path such as \"/Canvas/Button\"", j);
    Handle<T>* target = &v;
    s.ctx.refs.push_back({s.field, j.get<std::string>(), s.ctx.treeRoot, [target](GameObject& o) -> std::string {
                            if constexpr (std::is_same_v<T, GameObject>) {
                              *target = o.handle();
                              return {};
                            } else if constexpr (std::is_same_v<T, Transform>) {
                              *target = o.transform().handle();
                              return {};
                            } else {
                              T* c = o.GetComponent<T>();
                              if (!c) return "has no " + std::string(T::StaticTypeName);
                              *target = c->template handleAs<T>();
                              return {};
                            }
                          }});
    return true;
  }
  static Json Dump(const Handle<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return detail::ReferencePath(*v);
    } else {
      return detail::ReferencePath(v->gameObject());
    }
  }
};

}  // namespace Engine
