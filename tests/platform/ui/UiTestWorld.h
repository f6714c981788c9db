#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/ObjectBuilder.h"
#include "platform/core/reflection/Fields.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace TestSupport {

/// What a designer-wired hook in a test scene calls: it counts the calls.
class HookCounter : public Engine::Component {
  ENGINE_TYPE_NAME(HookCounter)

 public:
  int calls = 0;
  void Describe(Engine::Fields& fields) override { fields.Operation("Count", [this] { ++calls; }); }
};

/// A test world with a "/Counter" object for hooks to call, interface objects built from
/// scene JSON, and fingers driven through the scripted touches one frame per step.
class UiTestWorld : public TestWorld {
 protected:
  UiTestWorld() {
    content.types().AddComponent<HookCounter>();
    counter = &world.CreateObject("Counter").AddComponent<HookCounter>();
  }

  /// Empties the world for the next case of a table, keeping a fresh counter.
  void ClearWorld() {
    world.Clear();
    counter = &world.CreateObject("Counter").AddComponent<HookCounter>();
  }

  /// A hook setting that calls the counter.
  static Engine::Json CountHook() {
    return Engine::Json::array({{{"target", "/Counter"}, {"call", "HookCounter.Count"}}});
  }

  /// Builds scene objects from JSON text and fails the test on any load error.
  Engine::GameObject* BuildUi(const std::string& json) {
    Engine::ObjectBuilder builder(world, &content, "test");
    Engine::GameObject* root = builder.Build(Engine::Json::parse(json));
    EXPECT_TRUE(builder.Finish()) << "the test scene loads cleanly";
    return root;
  }

  // A missing object or component ends the test with an exception that names it.
  Engine::GameObject& Object(const std::string& path) {
    Engine::GameObject* o = world.Find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Object(path).GetComponent<T>();
    if (!c) throw std::runtime_error(path + " has no " + std::string(T::StaticTypeName));
    return *c;
  }

  /// The centre of an element on the screen, in pixels.
  Engine::Vector2 CenterOf(const std::string& path) { return Get<Engine::RectTransform>(path).screenRect().center(); }

  // One finger event per frame, as a real finger delivers them.
  void Down(Engine::Vector2 p, int finger = 0) {
    Engine::Input::script().Down(finger, p);
    last_[finger] = p;
    Step();
  }
  void Move(Engine::Vector2 p, int finger = 0) {
    Engine::Input::script().Move(finger, p);
    last_[finger] = p;
    Step();
  }
  /// A lift somewhere else than the finger last was moves it there first: the lift itself
  /// comes a frame later, and this steps both.
  void Up(Engine::Vector2 p, int finger = 0) {
    Engine::Input::script().Up(finger, p);
    Step();
    if (const auto at = last_.find(finger); at != last_.end() && at->second != p) Step();
    last_.erase(finger);
  }
  /// Goes down at the first point, moves through the middle ones and lifts at the last.
  void Stroke(const std::vector<Engine::Vector2>& points, int finger = 0) {
    if (points.empty()) return;
    Down(points.front(), finger);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) Move(points[i], finger);
    Up(points.back(), finger);
  }
  void Tap(Engine::Vector2 p, int finger = 0) { Stroke({p, p}, finger); }

  HookCounter* counter = nullptr;

 private:
  std::map<int, Engine::Vector2> last_;  // where each finger down was last put
};

}  // namespace TestSupport
