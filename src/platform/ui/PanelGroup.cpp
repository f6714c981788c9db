/*
 * Shows one panel and switches its siblings off, called from code or through a wired operation.
 * The operation resolves a name or index to a direct child, then hands it to the static overload,
 * which works from the panel's own parent and needs no PanelGroup there. No record of the choice
 * is kept: shown() reads it back from the children's switches.
 */
#include "platform/ui/PanelGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

void PanelGroup::ShowAlone(GameObject& panel) {
  Transform* parent = panel.transform().parent();
  if (!parent) {
    Log::Warning("\"" + panel.Path() +
                 "\" is at the scene root: it is shown, but it has no panels beside it to hide");
    panel.SetActive(true);
    return;
  }
  // Siblings go off before the panel comes on, so their OnDisable never sees two panels up.
  for (int i = 0; i < parent->childCount(); ++i) {
    GameObject& sibling = parent->GetChild(i)->gameObject();
    if (&sibling != &panel) sibling.SetActive(false);
  }
  panel.SetActive(true);
}

void PanelGroup::ShowAlone(const Json& nameOrIndex) {
  const Transform& t = transform();
  GameObject* panel = nullptr;
  if (nameOrIndex.is_string()) {
    // The parent check refuses a match that is not a direct child.
    if (Transform* child = t.Find(nameOrIndex.get<std::string>()); child && child->parent() == &t)
      panel = &child->gameObject();
  } else if (nameOrIndex.is_number_integer()) {
    // Read wide and range-checked before the cast, so an index too big for int is refused rather
    // than cut short.
    const long long index = nameOrIndex.get<long long>();
    if (index >= 0 && index < t.childCount()) panel = &t.GetChild(static_cast<int>(index))->gameObject();
  }
  if (!panel) {
    Log::Error("PanelGroup \"" + gameObject().Path() + "\" has no panel " + DumpJson(nameOrIndex) +
               " to show (a child's name or index, 0 to " + std::to_string(t.childCount() - 1) + ")");
    return;
  }
  ShowAlone(*panel);
}

std::string PanelGroup::shown() const {
  const Transform& t = transform();
  std::string name;
  int on = 0;
  for (int i = 0; i < t.childCount(); ++i) {
    const GameObject& child = t.GetChild(i)->gameObject();
    if (child.activeSelf()) {
      ++on;
      name = child.name();
    }
  }
  // With several on, name holds the last of them, so the count decides.
  return on == 1 ? name : std::string();
}

void PanelGroup::Describe(Fields& fields) {
  if (fields.mode() == Fields::Mode::Dump) fields.State("shown", shown());
  fields.Operation("ShowAlone", [this](const Json& nameOrIndex) { ShowAlone(nameOrIndex); });
}

}  // namespace Engine
