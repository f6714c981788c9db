/*
 * Turns JSON object descriptions into live objects in a world. Each Build call makes one tree:
 * BuildObject merges in templates, reads the object's own keys, adds its components and then
 * recurses into its children. Errors and object references gather in one shared context, while the
 * outermost objects stay switched off. Finish must follow the Build calls, since it binds the
 * references, switches the outermost objects on and logs what was collected.
 */
#include "platform/assets/ObjectBuilder.h"

#include <algorithm>

#include "platform/assets/Content.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {

// A template instance's own keys win over the template's; its components merge into the
// template's component of the same type (or are added); its children are added.
Json MergeInstance(const Json& base, const Json& instance) {
  Json merged = base;
  for (const auto& [key, value] : instance.items()) {
    // Skipping the instance's key leaves the base's own "template" in place, if it has one, and
    // ExpandTemplates then goes on to that template.
    if (key == "template") continue;
    if (key == "components" && value.is_array() && merged.contains("components") &&
        merged["components"].is_array()) {
      for (const auto& comp : value) {
        bool mergedInto = false;
        if (comp.is_object() && comp.contains("type")) {
          for (auto& existing : merged["components"]) {
            // The first component of the type takes the merge. With {"type": "A", "x": 1, "y": 2}
            // in the template and {"type": "A", "x": 5} in the instance, x becomes 5 and y stays
            // 2. A null in the instance removes the key, so the component's default applies.
            if (existing.is_object() && existing.contains("type") && existing["type"] == comp["type"]) {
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
      // Any other value replaces the template's whole, without merging inside it.
      merged[key] = value;
    }
  }
  return merged;
}

/// "layer": a physics layer's name, or its number from 0 to 31.
struct LayerSetting {
  int number = 0;
  std::string name;  // set when given by name; resolved against the world's project
};

/// "scale": one number for both axes, or [x, y].
struct ScaleSetting {
  Vector2 value{1.0f, 1.0f};
};

/// The keys of an object description besides its components, children and template.
struct ObjectKeys {
  std::string name = "GameObject";
  std::string tag = "Untagged";
  LayerSetting layer;
  bool active = true;
  Vector2 position{};
  float rotation = 0.0f;
  ScaleSetting scale;

  void Describe(Fields& fields) {
    fields("name", name)("tag", tag)("layer", layer)("active", active)("position", position)("rotation", rotation)(
        "scale", scale);
  }
};

}  // namespace

template <>
struct FieldCodec<LayerSetting> {
  static bool Load(const Json& j, LayerSetting& v, const FieldScope& s) {
    if (j.is_string()) {
      v.name = j.get<std::string>();
      return true;
    }
    // The integer codec reports into a throwaway context, so a bad value gives one error naming
    // both accepted forms. 31 passes; 32, -1 and 2.5 fail.
    int number = 0;
    LoadContext quiet;
    if (!FieldCodec<int>::Load(j, number, {quiet, ""}) || number < 0 || number >= 32)
      return s.Fail("a physics layer name or a number from 0 to 31", j);
    v = {number, {}};
    return true;
  }
  static Json Dump(const LayerSetting& v) { return v.name.empty() ? Json(v.number) : Json(v.name); }
};

template <>
struct FieldCodec<ScaleSetting> {
  static bool Load(const Json& j, ScaleSetting& v, const FieldScope& s) {
    // The number 2 becomes {2, 2}; anything else must be a form the Vector2 codec accepts.
    if (j.is_number()) {
      float k = 1.0f;
      if (!FieldCodec<float>::Load(j, k, s)) return false;
      v.value = {k, k};
      return true;
    }
    return FieldCodec<Vector2>::Load(j, v.value, s);
  }
  static Json Dump(const ScaleSetting& v) { return FieldCodec<Vector2>::Dump(v.value); }
};

// Merges templates into spec until no "template" key is left, and returns true when at least one
// was merged. On failure the key is erased and the object's remaining keys are kept, so it is
// still built.
bool ExpandTemplates(Json& spec, const Content* content, LoadContext& ctx, const std::string& where,
                     std::vector<std::string>& chain) {
  bool isInstance = false;
  while (spec.is_object() && spec.contains("template")) {
    const Json& name = spec["template"];
    if (!name.is_string()) {
      ctx.Error(where + ".template", "a template name", name);
      spec.erase("template");
      break;
    }
    const std::string templateName = name.get<std::string>();
    std::shared_ptr<Template> tmpl = content ? content->Find<Template>(templateName) : nullptr;
    if (!tmpl) {
      ctx.Error(where + ".template", "no template \"" + templateName + "\" exists");
      spec.erase("template");
      break;
    }
    // The chain also holds templates used by enclosing objects, so a template that places itself
    // among its own children is caught too: A with such a child reports A -> A.
    if (std::find(chain.begin(), chain.end(), templateName) != chain.end()) {
      std::string loop;
      for (const auto& t : chain) loop += t + " -> ";
      ctx.Error(where + ".template", "the template \"" + templateName + "\" uses itself (" + loop + templateName +
                                         "); that copy is left out");
      spec.erase("template");
      break;
    }
    chain.push_back(templateName);
    // The nearer description wins at every step. If an instance uses B and B uses A, the first
    // pass lays the instance over B and the second lays that result over A.
    spec = MergeInstance(tmpl->spec(), spec);
    isInstance = true;
  }
  return isInstance;
}

ObjectBuilder::ObjectBuilder(World& world, const Content* content, std::string file)
    : world_(world), content_(content) {
  ctx_.file = std::move(file);
  ctx_.content = content;
}

GameObject* ObjectBuilder::Build(const Json& spec, Transform* parent, bool ownTree) {
  // An unnamed object is labelled by its template, or else by the number of roots built so far, so
  // the first is objects[0].
  std::string where = "objects[" + std::to_string(roots_.size()) + "]";
  if (spec.is_object() && spec.contains("name") && spec["name"].is_string()) {
    where = spec["name"].get<std::string>();
  } else if (spec.is_object() && spec.contains("template") && spec["template"].is_string()) {
    where = spec["template"].get<std::string>();
  }
  bool active = true;
  // Each outermost object starts with an empty chain, so separate objects may use the same
  // template.
  templateChain_.clear();
  GameObject* object = BuildObject(spec, parent, nullptr, where, 0, active, ownTree);
  if (object) roots_.push_back({object->handle(), active});
  return object;
}

GameObject* ObjectBuilder::BuildObject(const Json& specIn, Transform* parent, GameObject* treeRoot,
                                       const std::string& where, int depth, bool& active, bool ownTree) {
  if (!specIn.is_object()) {
    ctx_.Error(where, "an object description", specIn);
    return nullptr;
  }
  // built_ isn't reset between Build calls, so the object limit covers everything this builder
  // makes, while depth counts from 0 at each outermost object. The error is recorded once, however
  // many objects are dropped.
  if (built_ >= kMaxObjectsPerBuild || depth > kMaxObjectDepth) {
    if (!overLimit_) {
      ctx_.Error(where, built_ >= kMaxObjectsPerBuild
                            ? "more than " + std::to_string(kMaxObjectsPerBuild) +
                                  " objects in one build; the rest are left out"
                            : "objects nest more than " + std::to_string(kMaxObjectDepth) +
                                  " deep; the deeper ones are left out");
    }
    overLimit_ = true;
    return nullptr;
  }
  ++built_;
  // Only a template instance is copied (to merge its template in); a plain description is
  // read where it stands, so deep trees cost no copy per level.
  const std::size_t chainBefore = templateChain_.size();
  Json expanded;
  const Json* spec = &specIn;
  bool isInstance = false;
  if (specIn.contains("template")) {
    expanded = specIn;
    isInstance = ExpandTemplates(expanded, content_, ctx_, where, templateChain_);
    spec = &expanded;
  }

  ObjectKeys keys;
  Fields fields = Fields::Loader(*spec, ctx_, where);
  keys.Describe(fields);
  fields.WarnUnknownKeys({"components", "children", "template"});
  // Passed back so that Build can store the wanted state of an outermost object for Finish.
  active = keys.active;
  // The outermost object is built switched off (Finish switches it on), and everything below
  // it takes its own switch at once: with the outermost one off, no callback runs yet.
  GameObject& object = world_.CreateObject(keys.name, parent, depth == 0 ? false : active);

  // A template's tree (or a copy's) resolves relative paths from its own root; plain scene
  // objects from the scene root.
  GameObject* root = isInstance || ownTree ? &object : treeRoot;
  // Each object reference copies ctx_.treeRoot when its field is read, so the root must be set
  // before components load and put back before the next sibling.
  GameObject* const savedRoot = ctx_.treeRoot;
  ctx_.treeRoot = root;

  {
    const ProjectSettings& project = world_.projectSettings();
    // An unknown tag is set all the same, whereas an unknown layer name is an error and leaves the
    // layer as created.
    if (!project.HasTag(keys.tag)) ctx_.Warning(where + ".tag", "\"" + keys.tag + "\" is not a tag of the project");
    object.SetTag(keys.tag);
    if (!keys.layer.name.empty()) {
      const int index = project.NameToLayer(keys.layer.name);
      if (index < 0) {
        ctx_.Error(where + ".layer", "a physics layer of the project", Json(keys.layer.name));
      } else {
        object.SetLayer(index);
      }
    } else {
      object.SetLayer(keys.layer.number);
    }
    Transform& t = object.transform();
    t.SetLocalPosition(keys.position);
    t.SetLocalRotation(keys.rotation);
    t.SetLocalScale(keys.scale.value);
  }
  // Components can name children that don't exist yet, because their paths wait in ctx_ until
  // Finish.
  if (const auto it = spec->find("components"); it != spec->end()) AddComponents(object, *it, where);
  if (const auto it = spec->find("children"); it != spec->end()) {
    const Json& children = *it;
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
  // Dropping this object's templates lets a sibling use them without being taken for a loop.
  templateChain_.resize(chainBefore);
  return &object;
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
      ctx_.Error(slot + ".type", "a component type name",
                 spec.is_object() ? (spec.contains("type") ? spec["type"] : Json()) : spec);
      continue;
    }
    const std::string type = spec["type"].get<std::string>();
    std::unique_ptr<Component> component = content_ ? content_->types().CreateComponent(type) : nullptr;
    if (!component) {
      ctx_.Error(slot + ".type", "no component type \"" + type + "\" exists");
      continue;
    }
    // The prefix makes field names such as Menu/Button/Image.enabled in error lines.
    Fields fields = Fields::Loader(spec, ctx_, where + "/" + type);
    bool enabled = true;
    // Read here for every component, which also marks the key as known to WarnUnknownKeys.
    fields("enabled", enabled);
    component->Describe(fields);
    fields.WarnUnknownKeys({"type"});
    component->SetEnabled(enabled);
    // Pending references hold the addresses of Handle fields inside the component. Moving the
    // unique_ptr doesn't move the component itself, so those addresses stay valid.
    object.AddComponent(std::move(component));
  }
}

// Binding comes before activation, so callbacks started by switching an object on find their
// references set. The result is false when any error was collected, but the objects built stay in
// the world.
bool ObjectBuilder::Finish() {
  ResolveReferences(ctx_, world_);
  auto roots = std::move(roots_);
  roots_.clear();
  for (const auto& root : roots) {
    // Switching on one root can run code that destroys another, so each handle is looked up again.
    // Roots described as inactive stay off.
    if (GameObject* o = root.object.Get(); o && root.active) o->SetActive(true);
  }
  return ctx_.Report();
}

}  // namespace Engine
