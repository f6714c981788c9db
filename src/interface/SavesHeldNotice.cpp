/*
 * Opens a message window at most once per component, from whichever comes first: the event heard
 * while enabled, or the check in Start, which catches saves held before this component was
 * listening.
 */
#include "interface/SavesHeldNotice.h"

#include "persistence/DataSaveLoad.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"

void SavesHeldNotice::Describe(Engine::Fields& fields) {
  fields("popupWindow", popupWindow);
  fields.State("shown", shown_);
}

void SavesHeldNotice::Start() {
  if (DataSaveLoad::SavesHeldThisRun()) Show();
}

void SavesHeldNotice::OnEnable() {
  ListenWhileEnabled(DataSaveLoad::OnSavesHeld, [this](const std::string&) { Show(); });
}

void SavesHeldNotice::Show() {
  if (shown_) return;
  shown_ = true;
  if (Engine::GameObject* window = popupWindow.Get()) window->SetActive(true);
}
