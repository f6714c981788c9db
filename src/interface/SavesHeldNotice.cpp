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
  if (subscribed_) return;
  listening_ = DataSaveLoad::OnSavesHeld.Add([this](std::string) { Show(); });
  subscribed_ = true;
}

void SavesHeldNotice::OnDisable() {
  if (subscribed_) DataSaveLoad::OnSavesHeld.Remove(listening_);
  subscribed_ = false;
}

void SavesHeldNotice::Show() {
  if (shown_) return;
  shown_ = true;
  if (Engine::GameObject* window = popupWindow.Get()) window->SetActive(true);
}
