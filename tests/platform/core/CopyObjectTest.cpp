// Copies of live scene objects (World::Instantiate of an object): what a scrolling strip of
// background tiles, or any other "one more like that one", is made with.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/reflection/Fields.h"
#include "platform/core/reflection/Hook.h"
#include "support/TestWorld.h"

namespace {

using Engine::GameObject;
using Engine::Handle;

// Settings of every kind a copy must carry: a number, a text, references to an object and to
// a component, a hook (references inside a list of records), and state that a copy must not.
class Marker : public Engine::Component {
  ENGINE_TYPE_NAME(Marker)

 public:
  int count = 0;
  std::string label;
  Handle<GameObject> target;
  Handle<Marker> peer;
  Engine::Hook onPoke;
  int wakes = 0;  // run-time state
  int pokes = 0;  // run-time state

  void Describe(Engine::Fields& fields) override {
    fields("count", count)("label", label)("target", target)("peer", peer)("onPoke", onPoke);
    fields.State("wakes", wakes);
    fields.State("pokes", pokes);
    fields.Operation("Poke", [this] { ++pokes; });
  }

 protected:
  void Awake() override { ++wakes; }
};

// A component type the content does not list.
class Unlisted : public Engine::Component {
  ENGINE_TYPE_NAME(Unlisted)
};

class CopyObjectTest : public TestSupport::TestWorld {
 protected:
  CopyObjectTest() {
    content.types().AddComponent<Marker>();
    world.projectSettings().tags = {"Untagged", "Backdrop"};
    world.projectSettings().layers[5] = "Scenery";
  }

  // A layer with two children: "Near", switched on, and "Far", switched off and tagged. The
  // root points at its own child, at the other child's marker, at an object outside the tree
  // and pokes "Near" through its hook; "Near" points back at the root.
  GameObject& BuildLayer() {
    Build(Engine::Json::parse(R"({"name": "Elsewhere"})"));
    return *Build(Engine::Json::parse(R"({"name": "Layer", "layer": "Scenery", "position": [1, 2], "rotation": 30,
        "scale": [2, 3],
        "components": [{"type": "Marker", "count": 7, "label": "hills", "target": "/Layer/Near",
                        "peer": "/Layer/Far", "onPoke": [{"target": "/Layer/Near", "call": "Marker.Poke"}]}],
        "children": [
          {"name": "Near", "position": [0.5, 0], "components": [{"type": "Marker", "target": "/Layer"}]},
          {"name": "Far", "tag": "Backdrop", "active": false,
           "components": [{"type": "Marker", "enabled": false, "target": "/Elsewhere"}]}]})"));
  }
  static Marker& MarkerOf(GameObject& o) { return *o.GetComponent<Marker>(); }
  static GameObject& Child(GameObject& o, const char* name) { return o.transform().Find(name)->gameObject(); }
};

TEST_F(CopyObjectTest, ACopyHasTheSettingsTheOriginalHasNowAndItsOwnTree) {
  GameObject& layer = BuildLayer();
  MarkerOf(layer).count = 9;  // changed since the scene loaded: the copy takes the live value
  MarkerOf(layer).pokes = 4;
  auto& holder = world.CreateObject("Holder");
  holder.transform().SetPosition({10, 0});

  Engine::LogCapture log;
  GameObject* copy = world.Instantiate(layer, &holder.transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0) << "a clean copy says nothing";

  EXPECT_EQ(copy->Path(), "/Holder/Layer");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->transform().localPosition(), (Engine::Vector2{1, 2})) << "the local transform, under the new parent";
  EXPECT_EQ(copy->transform().localRotation(), 30.0f);
  EXPECT_EQ(copy->transform().localScale(), (Engine::Vector2{2, 3}));
  EXPECT_TRUE(copy->activeInHierarchy());
  Marker& m = MarkerOf(*copy);
  EXPECT_EQ(m.count, 9);
  EXPECT_EQ(m.label, "hills");
  EXPECT_EQ(m.wakes, 1) << "the copy woke itself";
  EXPECT_EQ(m.pokes, 0) << "run-time state is not copied";

  ASSERT_EQ(copy->transform().childCount(), 2);
  GameObject& near = Child(*copy, "Near");
  GameObject& far = Child(*copy, "Far");
  EXPECT_EQ(near.transform().GetSiblingIndex(), 0);
  EXPECT_TRUE(near.activeSelf());
  EXPECT_FALSE(far.activeSelf());
  EXPECT_EQ(far.tag(), "Backdrop");
  EXPECT_FALSE(MarkerOf(far).enabled());

  // References into the tree land in the copy; the one out of it stays where it was.
  EXPECT_EQ(m.target.Get(), &near);
  EXPECT_EQ(m.peer.Get(), &MarkerOf(far));
  EXPECT_EQ(MarkerOf(near).target.Get(), copy);
  EXPECT_EQ(MarkerOf(far).target.Get(), world.Find("/Elsewhere"));
  m.onPoke.Invoke();
  EXPECT_EQ(MarkerOf(near).pokes, 1) << "the hook calls the copy's child";
  EXPECT_EQ(MarkerOf(Child(layer, "Near")).pokes, 0);

  // The two live apart: changing or destroying one leaves the other as it was.
  MarkerOf(layer).label = "sea";
  Engine::Destroy(&layer);
  Step();
  EXPECT_EQ(world.Find("/Layer"), nullptr);
  EXPECT_EQ(m.label, "hills");
  EXPECT_EQ(m.target.Get(), &near);
}

TEST_F(CopyObjectTest, ACopyUnderItsOwnOriginalAndACopyOfAnOffObject) {
  GameObject& layer = BuildLayer();
  // A copy made inside the original copies the tree as it was before the copy joined it.
  GameObject* inner = world.Instantiate(layer, &layer.transform());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->transform().childCount(), 2);
  EXPECT_EQ(layer.transform().childCount(), 3);
  EXPECT_EQ(MarkerOf(*inner).target.Get(), &Child(*inner, "Near"));

  // An off original gives an off copy, whose components have not woken.
  layer.SetActive(false);
  GameObject* offCopy = world.Instantiate(layer);
  ASSERT_NE(offCopy, nullptr);
  EXPECT_FALSE(offCopy->activeSelf());
  EXPECT_EQ(MarkerOf(*offCopy).wakes, 0);
  offCopy->SetActive(true);
  EXPECT_EQ(MarkerOf(*offCopy).wakes, 1);
}

TEST_F(CopyObjectTest, WhatCannotBeCopiedIsLoggedAndTheRestIsCopied) {
  // A component made in code whose type the content cannot name: left out, by name.
  auto& original = world.CreateObject("Odd");
  original.AddComponent<Unlisted>();
  original.AddComponent<Marker>().count = 3;
  Engine::LogCapture log;
  GameObject* copy = world.Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "copy of /Odd: field \"Odd.components[0].type\""));
  EXPECT_EQ(copy->GetComponentByTypeName("Unlisted"), nullptr);
  EXPECT_EQ(MarkerOf(*copy).count, 3);

  // Without content there is nothing that knows the component types.
  Engine::World bare;
  auto& lonely = bare.CreateObject("Lonely");
  log.Clear();
  EXPECT_EQ(bare.Instantiate(lonely), nullptr);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "No content is loaded to copy \"/Lonely\""));
}

}  // namespace
