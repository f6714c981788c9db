#include "platform/core/reflection/Operations.h"

namespace Engine {

Json DumpComponent(Component& component) {
  Json out = Json::object();
  out["type"] = std::string(component.TypeName());
  out["enabled"] = component.enabled();
  Fields fields = Fields::Dumper(out);
  component.Describe(fields);
  return out;
}

Json DumpObject(GameObject& object) {
  Json out = Json::object();
  out["name"] = object.name();
  out["path"] = object.Path();
  out["active"] = object.activeSelf();
  out["activeInHierarchy"] = object.activeInHierarchy();
  out["tag"] = object.tag();
  out["layer"] = object.layer();
  const Transform& t = object.transform();
  out["position"] = FieldCodec<Vector2>::Dump(t.position());
  out["localPosition"] = FieldCodec<Vector2>::Dump(t.localPosition());
  out["rotation"] = t.rotation();
  out["scale"] = FieldCodec<Vector2>::Dump(t.localScale());
  Json components = Json::array();
  for (const auto& c : object.components()) components.push_back(DumpComponent(*c));
  out["components"] = std::move(components);
  Json children = Json::array();
  for (int i = 0; i < t.childCount(); ++i) children.push_back(t.GetChild(i)->gameObject().name());
  out["children"] = std::move(children);
  return out;
}

CallOutcome CallOperation(GameObject& object, std::string_view call, const Json& args) {
  const auto dot = call.find('.');
  const std::string_view type = dot == std::string_view::npos ? std::string_view{} : call.substr(0, dot);
  const std::string_view op = dot == std::string_view::npos ? call : call.substr(dot + 1);
  bool typeSeen = false;
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    if (!type.empty() && c.TypeName() != type) continue;
    typeSeen = true;
    CallOutcome outcome;
    Fields fields = Fields::Caller(op, args, outcome);
    c.Describe(fields);
    if (outcome.found) return outcome;
  }
  CallOutcome missing;
  if (!type.empty() && !typeSeen) {
    missing.error = "\"" + object.Path() + "\" has no component " + std::string(type);
  } else {
    missing.error = "\"" + object.Path() + "\" has no operation \"" + std::string(call) + "\"";
  }
  return missing;
}

}  // namespace Engine
