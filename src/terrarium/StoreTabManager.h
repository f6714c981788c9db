#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

/// The shop's three pages (0 gems and offers, 1 consumables, 2 decorations) and their tab
/// buttons: one page shows at a time, and every tab but its own can be pressed.
class StoreTabManager : public Engine::Component {
  ENGINE_TYPE_NAME(StoreTabManager)

 public:
  std::vector<Engine::Handle<Engine::GameObject>> pages;  // setting, in page order
  std::vector<Engine::Handle<Engine::Button>> tabs;       // setting, in page order

  void ChangeTab(int index);
  int shown() const { return shown_; }

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override { ChangeTab(0); }

 private:
  int shown_ = 0;
};
