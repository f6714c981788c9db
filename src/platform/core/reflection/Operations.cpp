/*
 * Turns live objects into JSON and calls their operations by name. Both jobs go through each
 * component's Describe: the kind of Fields handed to it decides whether settings are written out
 * or an operation is run. DescribeForCopy sets the copy root and recurses through the whole tree,
 * and until it returns ReferencePath writes paths relative to that root. DumpObject instead
 * describes one object and lists its children by name only. CallOperation deals with the object's
 * own operations first and otherwise asks the components in list order.
 */
#include "platform/core/reflection/Operations.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Engine {
namespace {

// The root of the tree being described for a copy; main thread only, like the rest of the
// game. Describing calls no callback, so nothing else runs while it is set.
const GameObject* copyRoot = nullptr;

Json DescribeObject(const GameObject& object) {
  Json out = Json::object();
  out["name"] = object.name();
  out["tag"] = object.tag();
  out["layer"] = object.layer();
  out["active"] = object.activeSelf();
  const Transform& t = object.transform();
  // Local values, so the tree keeps its layout whatever parent the copy is built under.
  out["position"] = FieldCodec<Vector2>::Dump(t.localPosition());
  out["rotation"] = FieldCodec<float>::Dump(t.localRotation());
  out["scale"] = FieldCodec<Vector2>::Dump(t.localScale());
  Json components = Json::array();
  for (Component* c : object.GetComponents<Component>()) {  // those not being destroyed
    Json spec = Json::object();
    spec["type"] = std::string(c->TypeName());
    spec["enabled"] = c->enabled();
    // The dumper writes into spec, so spec may be moved into the array only after Describe has
    // returned.
    Fields fields = Fields::Dumper(spec);
    c->Describe(fields);
    components.push_back(std::move(spec));
  }
  out["components"] = std::move(components);
  Json children = Json::array();
  for (int i = 0; i < t.childCount(); ++i) {
    const GameObject& child = t.GetChild(i)->gameObject();
    // Skipping a child here drops its whole subtree, since the recursion never enters it.
    if (!child.destroyPending()) children.push_back(DescribeObject(child));
  }
  out["children"] = std::move(children);
  return out;
}

}  // namespace

bool detail::DescribingForCopy() { return copyRoot != nullptr; }

std::string detail::ReferencePath(const GameObject& object) {
  if (!copyRoot) return object.Path();
  std::string path;
  // Climbs from the object to the root, putting each name in front. With root Nest above Egg above
  // Shell, Shell gives "Egg/Shell" and Nest itself gives "."; the root's own name never appears.
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (&t->gameObject() == copyRoot) return path.empty() ? "." : path;
    path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
  }
  return object.Path();  // outside the tree: the same object as before
}

Json DescribeForCopy(const GameObject& root) {
  // Remembers the old root before it is replaced and puts it back on any exit, an exception
  // included, so a nested call hands the outer one its root again.
  struct Scope {
    const GameObject* previous;
    ~Scope() { copyRoot = previous; }
  } scope{copyRoot};
  copyRoot = &root;
  return DescribeObject(root);
}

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
  // World and local positions are both shown, and rotation() is used where DescribeObject takes
  // localRotation().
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
  // Splits at the first dot: "Door.Open" gives type "Door" and operation "Open", "A.B.C" gives "A"
  // and "B.C", and a plain "Open" leaves the type empty, which matches every component.
  const auto dot = call.find('.');
  const std::string_view type = dot == std::string_view::npos ? std::string_view{} : call.substr(0, dot);
  const std::string_view op = dot == std::string_view::npos ? call : call.substr(dot + 1);
  // This branch returns either way, so the name "GameObject" is never looked for among the
  // components.
  if (type == "GameObject") {
    // The object's own operations, for designers to wire as they wire a component's.
    CallOutcome outcome;
    Fields fields = Fields::Caller(op, args, outcome);
    fields.Operation("SetActive", [&object](bool active) { object.SetActive(active); });
    // Placing an object by hand: a scripted run puts a critter exactly where it needs one.
    fields.Operation("SetPosition", [&object](Vector2 at) { object.transform().SetPosition(at); });
    fields.Operation("SetRotation", [&object](float degrees) { object.transform().SetRotation(degrees); });
    if (outcome.found) return outcome;
    outcome.error = "\"" + object.Path() + "\" has no operation \"" + std::string(call) + "\"";
    return outcome;
  }
  bool typeSeen = false;
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    if (!type.empty() && c.TypeName() != type) continue;
    typeSeen = true;
    // A fresh outcome for each component, so nothing left by one without the operation carries
    // over to the next.
    CallOutcome outcome;
    Fields fields = Fields::Caller(op, args, outcome, &c);
    c.Describe(fields);
    // Being found ends the search whatever else the outcome holds, so its error reaches the caller
    // and later components are not tried.
    if (outcome.found) return outcome;
  }
  CallOutcome missing;
  // Only a named type that matched nothing is reported as a missing component; otherwise the
  // operation is what was missing.
  if (!type.empty() && !typeSeen) {
    missing.error = "\"" + object.Path() + "\" has no component " + std::string(type);
  } else {
    missing.error = "\"" + object.Path() + "\" has no operation \"" + std::string(call) + "\"";
  }
  return missing;
}

}  // namespace Engine
