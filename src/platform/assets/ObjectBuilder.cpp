#include "platform/assets/ObjectBuilder.h"

#include "platform/assets/Content.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/core/World.h"

namespace Engine {
namespace {

// Templates may use templates, but never themselves: this bounds the nesting.
constexpr int kMaxTemplateDepth = 16;

// A template instance's own keys win over the template's; its components merge into the
// template's component of the same type (or are added); its children are added.
Json MergeInstance(const Json& base, const Json& instance) {
  Json merged = base;
  for (const auto& [key, value] : instance.items()) {
    if (key == "template") continue;
    if (key == "components" && value.is_array() && merged.contains("components") &&
        merged["components"].is_array()) {
      for (const auto& comp : value) {
        bool mergedInto = false;
        if (comp.is_object() && comp.contains("type")) {
          for (auto& existing : merged["components"]) {
            if (existing.is_object() && existing.value("type", Json()) == comp["type"]) {
              existing.merge_patch(comp);
              mergedInto = true;
              break;
            }
          }
        }
        if (!mergedInto) merged["components"].push_back(comp);
      }
    } else if (key == "children" && value.is_array() && merged.contains("children") &&
               merged["children"].is_array()) {
      for (const auto& child : value) merged["children"].push_back(child);
    } else {
      merged[key] = value;
    }
  }
  return merged;
}

}  // namespace

bool ExpandTemplates(Json& spec, const Content* content, LoadContext& ctx, const std::string& where,
                     int depth) {
  bool isInstance = false;
  for (int nesting = depth; spec.is_object() && spec.contains("template"); ++nesting) {
    const Json& name = spec["template"];
    if (!name.is_string()) {
      ctx.Error(where + ".template", "a template name", name);
      spec.erase("template");
      break;
    }
    std::shared_ptr<Template> tmpl = content ? content->Find<Template>(name.get<std::string>()) : nullptr;
    if (!tmpl) {
      ctx.Error(where + ".template", "no template \"" + name.get<std::string>() + "\" exists");
      spec.erase("template");
      break;
    }
    if (nesting >= kMaxTemplateDepth) {
      ctx.Error(where + ".template", "templates nest too deep (does \"" + tmpl->name() + "\" use itself?)");
      spec.erase("template");
      break;
    }
    spec = MergeInstance(tmpl->spec(), spec);
    isInstance = true;
  }
  return isInstance;
}

ObjectBuilder::ObjectBuilder(World& world, Content* content, std::string file)
    : world_(world), content_(content) {
  ctx_.file = std::move(file);
  ctx_.content = content;
}

GameObject* ObjectBuilder::Build(const Json& spec, Transform* parent) {
  std::string where = "objects[" + std::to_string(roots_.size()) + "]";
  if (spec.is_object() && spec.contains("name") && spec["name"].is_string()) {
    where = spec["name"].get<std::string>();
  } else if (spec.is_object() && spec.contains("template") && spec["template"].is_string()) {
    where = spec["template"].get<std::string>();
  }
  bool active = true;
  GameObject* object = BuildObject(spec, parent, nullptr, where, 0, active);
  if (object) roots_.push_back({object->handle(), active});
  return object;
}

GameObject* ObjectBuilder::BuildObject(const Json& specIn, Transform* parent, GameObject* treeRoot,
                                       const std::string& where, int depth, bool& active) {
  if (!specIn.is_object()) {
    ctx_.Error(where, "an object description", specIn);
    return nullptr;
  }
  Json spec = specIn;
  const bool isInstance = ExpandTemplates(spec, content_, ctx_, where, depth);

  std::string name = "GameObject";
  if (spec.contains("name")) FieldCodec<std::string>::Load(spec["name"], name, FieldScope{ctx_, where + ".name"});
  active = true;
  if (spec.contains("active")) FieldCodec<bool>::Load(spec["active"], active, FieldScope{ctx_, where + ".active"});
  // The outermost object is built switched off (Finish switches it on), and everything below
  // it takes its own switch at once: with the outermost one off, no callback runs yet.
  GameObject& object = world_.CreateObject(name, parent, depth == 0 ? false : active);

  // A template's tree resolves relative paths from its own root; plain scene objects from
  // the scene root.
  GameObject* root = isInstance ? &object : treeRoot;
  GameObject* const savedRoot = ctx_.treeRoot;
  ctx_.treeRoot = root;

  ApplyObjectSettings(object, spec, where);
  if (spec.contains("components")) AddComponents(object, spec["components"], where);
  if (spec.contains("children")) {
    const Json& children = spec["children"];
    if (!children.is_array()) {
      ctx_.Error(where + ".children", "a list of objects", children);
    } else {
      for (std::size_t i = 0; i < children.size(); ++i) {
        const Json& child = children[i];
        std::string childName = "children[" + std::to_string(i) + "]";
        if (child.is_object() && child.contains("name") && child["name"].is_string())
          childName = child["name"].get<std::string>();
        bool childActive = true;
        BuildObject(child, &object.transform(), root, where + "/" + childName, depth + 1, childActive);
      }
    }
  }
  ctx_.treeRoot = savedRoot;
  return &object;
}

void ObjectBuilder::ApplyObjectSettings(GameObject& object, const Json& spec, const std::string& where) {
  static const char* const known[] = {"name", "tag", "layer", "active", "position", "rotation",
                                      "scale", "components", "children", "template"};
  for (const auto& [key, value] : spec.items()) {
    bool isKnown = false;
    for (const char* k : known) isKnown = isKnown || key == k;
    if (!isKnown) ctx_.Warning(where + "." + key, "unknown setting, ignored");
  }
  if (spec.contains("tag")) {
    std::string tag;
    if (FieldCodec<std::string>::Load(spec["tag"], tag, FieldScope{ctx_, where + ".tag"})) {
      if (!ProjectSettings::Current().HasTag(tag))
        ctx_.Warning(where + ".tag", "\"" + tag + "\" is not a tag of the project");
      object.SetTag(tag);
    }
  }
  if (spec.contains("layer")) {
    const Json& layer = spec["layer"];
    if (layer.is_string()) {
      const int index = ProjectSettings::Current().NameToLayer(layer.get<std::string>());
      if (index < 0) {
        ctx_.Error(where + ".layer", "a physics layer of the project", layer);
      } else {
        object.SetLayer(index);
      }
    } else if (layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() < 32) {
      object.SetLayer(layer.get<int>());
    } else {
      ctx_.Error(where + ".layer", "a physics layer name or a number from 0 to 31", layer);
    }
  }
  Transform& t = object.transform();
  if (spec.contains("position")) {
    Vector2 p;
    if (FieldCodec<Vector2>::Load(spec["position"], p, FieldScope{ctx_, where + ".position"})) t.SetLocalPosition(p);
  }
  if (spec.contains("rotation")) {
    float r = 0.0f;
    if (FieldCodec<float>::Load(spec["rotation"], r, FieldScope{ctx_, where + ".rotation"})) t.SetLocalRotation(r);
  }
  if (spec.contains("scale")) {
    const Json& s = spec["scale"];
    if (s.is_number()) {
      t.SetLocalScale({s.get<float>(), s.get<float>()});
    } else {
      Vector2 v;
      if (FieldCodec<Vector2>::Load(s, v, FieldScope{ctx_, where + ".scale"})) t.SetLocalScale(v);
    }
  }
}

void ObjectBuilder::AddComponents(GameObject& object, const Json& list, const std::string& where) {
  if (!list.is_array()) {
    ctx_.Error(where + ".components", "a list of components", list);
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& spec = list[i];
    const std::string slot = where + ".components[" + std::to_string(i) + "]";
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
      ctx_.Error(slot + ".type", "a component type name", spec.is_object() ? spec.value("type", Json()) : spec);
      continue;
    }
    const std::string type = spec["type"].get<std::string>();
    std::unique_ptr<Component> component = content_ ? content_->types().CreateComponent(type) : nullptr;
    if (!component) {
      ctx_.Error(slot + ".type", "no component type \"" + type + "\" exists");
      continue;
    }
    Fields fields = Fields::Loader(spec, ctx_, where + "/" + type);
    component->Describe(fields);
    fields.WarnUnknownKeys({"type", "enabled"});
    if (spec.contains("enabled")) {
      bool enabled = true;
      if (FieldCodec<bool>::Load(spec["enabled"], enabled, FieldScope{ctx_, where + "/" + type + ".enabled"}))
        component->SetEnabled(enabled);
    }
    object.AddComponent(std::move(component));
  }
}

bool ObjectBuilder::Finish() {
  ResolveReferences(ctx_, world_);
  auto roots = std::move(roots_);
  roots_.clear();
  for (const auto& root : roots) {
    if (GameObject* o = root.object.Get(); o && root.active) o->SetActive(true);
  }
  return ctx_.Report();
}

}  // namespace Engine
