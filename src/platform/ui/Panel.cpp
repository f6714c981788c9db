#include "platform/ui/Panel.h"

#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

void Panel::ShowAlone() {
  if (Transform* parent = transform().parent()) {
    // Siblings go off before this one comes on, so no OnDisable sees two pages up.
    for (int i = 0; i < parent->childCount(); ++i) {
      GameObject& sibling = parent->GetChild(i)->gameObject();
      if (&sibling != &gameObject() && sibling.GetComponent<Panel>()) sibling.SetActive(false);
    }
  }
  gameObject().SetActive(true);
}

void Panel::Describe(Fields& fields) { fields.Operation("ShowAlone", &Panel::ShowAlone); }

}  // namespace Engine
