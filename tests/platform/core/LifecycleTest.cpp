/*
 * Pins down which callbacks components get, and in what order, when objects are created, switched
 * on and off, moved, destroyed or replaced by a scene load. A Recorder writes its callbacks into
 * the fixture's journal, and the tests compare that journal whole, so an extra, missing or
 * reordered call fails. Step advances the frames; what the journal holds before a step is the
 * immediate effect of the calls made. Ear does the same for event listeners tied to a component's
 * life or to its enabled spans.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

// Writes every callback it gets, with its object's name, into one shared journal.
class Recorder : public Engine::Component {
  ENGINE_TYPE_NAME(Recorder)

 public:
  // With no journal the recorder still counts its updates but writes nothing.
  explicit Recorder(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
  int updates = 0;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    // Only the first update is written, so the journal stays short over many frames; the counter
    // goes on rising.
    if (updates++ == 0) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (journal_) journal_->push_back(gameObject().name() + "." + what);
  }
  std::vector<std::string>* journal_;
};

using Journal = std::vector<std::string>;

// Hears one event for its whole life and, by a method and by a lambda, while it is enabled;
// it never removes anything itself.
class Ear : public Engine::Component {
  ENGINE_TYPE_NAME(Ear)

 public:
  // Both pointers are borrowed. Awake and OnEnable dereference the event, so it may not be null.
  Ear(Engine::Event<int>* event, Journal* journal) : event_(event), journal_(journal) {}

 protected:
  // Awake comes once, so this subscribes a single time. OnEnable subscribes afresh for each
  // enabled span and relies on the listeners of the span before being gone; otherwise one raise
  // would be heard twice.
  void Awake() override { ListenForLife(*event_, &Ear::Always); }
  void OnEnable() override {
    ListenWhileEnabled(*event_, &Ear::WhileOn);
    ListenWhileEnabled(*event_, [this](int n) { journal_->push_back("lambda " + std::to_string(n)); });
  }

 private:
  void Always(int n) { journal_->push_back("life " + std::to_string(n)); }
  void WhileOn(int n) { journal_->push_back("on " + std::to_string(n)); }
  Engine::Event<int>* event_;
  Journal* journal_;
};

class LifecycleTest : public TestSupport::TestWorld {
 protected:
  Journal journal;
};

TEST_F(LifecycleTest, SwitchingOnGoesParentFirstAndOffGoesChildrenFirst) {
  // The parent starts switched off so that adding the recorders calls nothing; on an active object
  // AddComponent would run Awake and OnEnable at once.
  auto& parent = world.CreateObject("P", nullptr, false);
  auto& child = world.CreateObject("C", &parent.transform());
  auto& grandchild = world.CreateObject("G", &child.transform());
  parent.AddComponent<Recorder>(&journal);
  child.AddComponent<Recorder>(&journal);
  grandchild.AddComponent<Recorder>(&journal);
  EXPECT_TRUE(journal.empty()) << "nothing is called while the parent is off";

  parent.SetActive(true);
  // Each object gets Awake and OnEnable together before its child gets either, so a parent's
  // OnEnable can't count on its children being awake.
  EXPECT_EQ(journal, (Journal{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "G.Awake", "G.OnEnable"}));

  journal.clear();
  parent.SetActive(false);
  EXPECT_EQ(journal, (Journal{"G.OnDisable", "C.OnDisable", "P.OnDisable"}));
  // The grandchild's own switch was never touched: activeSelf reports that switch,
  // activeInHierarchy also takes in the ancestors.
  EXPECT_FALSE(grandchild.activeInHierarchy());
  EXPECT_TRUE(grandchild.activeSelf());

  journal.clear();
  parent.SetActive(true);  // Awake only ever once
  EXPECT_EQ(journal, (Journal{"P.OnEnable", "C.OnEnable", "G.OnEnable"}));
}

TEST_F(LifecycleTest, AChildSwitchedOffStaysOffWhenItsParentComesOn) {
  auto& parent = world.CreateObject("P", nullptr, false);
  auto& child = world.CreateObject("C", &parent.transform(), false);
  child.AddComponent<Recorder>(&journal);
  parent.SetActive(true);
  EXPECT_TRUE(journal.empty());
  // The parent is on by now, so the child's own switch was the last thing missing, and its first
  // Awake comes here.
  child.SetActive(true);
  EXPECT_EQ(journal, (Journal{"C.Awake", "C.OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
  auto& o = world.CreateObject("O");
  auto& r = o.AddComponent<Recorder>(&journal);
  EXPECT_EQ(journal, (Journal{"O.Awake", "O.OnEnable"}));
  Step(3);
  EXPECT_EQ(journal, (Journal{"O.Awake", "O.OnEnable", "O.Start", "O.Update"}));
  EXPECT_EQ(r.updates, 3);
}

// A component that creates another object from its Update: the new one starts next frame.
class Spawner : public Engine::Component {
  ENGINE_TYPE_NAME(Spawner)

 public:
  explicit Spawner(Journal* j) : journal(j) {}
  Journal* journal;
  // Null until the first Update, so it also serves as the mark that the object has been made.
  Recorder* spawned = nullptr;

 protected:
  void Update() override {
    if (spawned) return;
    spawned = &world().CreateObject("New").AddComponent<Recorder>(journal);
  }
  Engine::World& world() { return gameObject().world(); }
};

TEST_F(LifecycleTest, AnObjectCreatedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
  auto& spawner = world.CreateObject("S").AddComponent<Spawner>(&journal);
  Step();
  ASSERT_NE(spawner.spawned, nullptr);
  // Awake and OnEnable ran inside the spawner's Update, but the frame that created the object
  // gives it neither Start nor Update.
  EXPECT_EQ(journal, (Journal{"New.Awake", "New.OnEnable"}));
  Step();
  EXPECT_EQ(journal, (Journal{"New.Awake", "New.OnEnable", "New.Start", "New.Update"}));
}

TEST_F(LifecycleTest, AComponentDisabledOnItsOwnIsAwokenButNotEnabled) {
  auto& o = world.CreateObject("O", nullptr, false);
  auto& r = o.AddComponent<Recorder>(&journal);
  // Disabled before its object was ever on, so switching the object on owes it an Awake but no
  // OnEnable.
  r.SetEnabled(false);
  o.SetActive(true);
  EXPECT_EQ(journal, (Journal{"O.Awake"}));
  Step();
  EXPECT_EQ(r.updates, 0);
  r.SetEnabled(true);
  // There is no O.Start although a frame has passed: Start is held back while the component is
  // disabled.
  EXPECT_EQ(journal, (Journal{"O.Awake", "O.OnEnable"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndHandlesThenReadAsNone) {
  auto& parent = world.CreateObject("P");
  auto& child = world.CreateObject("C", &parent.transform());
  parent.AddComponent<Recorder>(&journal);
  auto& childRecorder = child.AddComponent<Recorder>(&journal);
  Engine::Handle<Engine::GameObject> parentHandle = parent.handle();
  Engine::Handle<Engine::GameObject> childHandle = child.handle();
  Engine::Handle<Recorder> recorderHandle = childRecorder.handleAs<Recorder>();
  // Lets Start and Update pass first, so that after the clear the journal holds only what
  // destruction causes.
  Step();
  journal.clear();

  Engine::Destroy(&parent);
  EXPECT_TRUE(parentHandle) << "still there until the frame ends";
  EXPECT_EQ(world.Find("/P"), nullptr) << "but no longer found";
  Engine::Destroy(&parent);  // asking twice is harmless
  Step();

  EXPECT_FALSE(parentHandle);
  // Only the parent was named, yet its child and the child's component go with it, and handles to
  // them turn empty too.
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(recorderHandle);
  EXPECT_EQ(recorderHandle.Get(), nullptr);
  // Children come before parents in each phase, and both OnDisable calls come before the first
  // OnDestroy, so no object is torn down while another is still enabled.
  EXPECT_EQ(journal, (Journal{"C.OnDisable", "P.OnDisable", "C.OnDestroy", "P.OnDestroy"}));
  EXPECT_TRUE(world.roots().empty());
}

TEST_F(LifecycleTest, AListenerDisabledOrDestroyedWithoutRemovingAnythingHearsNoMore) {
  Engine::Event<int> scored;
  auto& o = world.CreateObject("O");
  // The object is active, so AddComponent runs Awake and then OnEnable at once, which puts the
  // lifelong listener ahead of the other two.
  auto& ear = o.AddComponent<Ear>(&scored, &journal);
  scored.Raise(1);
  EXPECT_EQ(journal, (Journal{"life 1", "on 1", "lambda 1"})) << "in the order subscribed";

  journal.clear();
  // Raise 2 falls while the component is disabled and raise 4 while its object is off, so only the
  // lifelong listener answers them; raise 3 falls in a new enabled span and reaches all three.
  ear.SetEnabled(false);
  scored.Raise(2);
  ear.SetEnabled(true);
  scored.Raise(3);
  o.SetActive(false);
  scored.Raise(4);
  o.SetActive(true);
  EXPECT_EQ(journal, (Journal{"life 2", "life 3", "on 3", "lambda 3", "life 4"}))
      << "each enabled span hears once, however often it began";

  // Destroyed while live, then as a component alone: nothing hears the event afterwards.
  Engine::Destroy(&o);
  Step();
  journal.clear();
  scored.Raise(5);
  EXPECT_TRUE(journal.empty());
  // Silence alone could come from listeners that ignore the call; an empty event shows they were
  // removed.
  EXPECT_TRUE(scored.Empty());

  auto& other = world.CreateObject("Other");
  auto& lone = other.AddComponent<Ear>(&scored, &journal);
  // Only the component goes and its object stays, so the listeners have to end with the component
  // itself.
  Engine::Destroy(&lone);
  Step();
  scored.Raise(6);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(scored.Empty());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  auto& o = world.CreateObject("O");
  auto& r = o.AddComponent<Recorder>(&journal);
  auto handle = r.handleAs<Recorder>();
  Engine::Destroy(&r);
  // The component is no longer found as soon as Destroy is called, before the frame ends.
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  Step();
  EXPECT_FALSE(handle);
  EXPECT_TRUE(o.handle());
  EXPECT_TRUE(o.components().empty());
  // There is no Start or Update: the component was marked for destruction before its first frame.
  EXPECT_EQ(journal, (Journal{"O.Awake", "O.OnEnable", "O.OnDisable", "O.OnDestroy"}));
}

TEST_F(LifecycleTest, AnObjectNeverSwitchedOnIsDestroyedWithoutCallbacks) {
  auto& o = world.CreateObject("O", nullptr, false);
  o.AddComponent<Recorder>(&journal);
  Engine::Destroy(&o);
  Step();
  // OnDestroy answers an earlier Awake; this component never had one, so it goes silently.
  EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, MovingUnderASwitchedOffParentSwitchesTheObjectOff) {
  auto& off = world.CreateObject("Off", nullptr, false);
  auto& o = world.CreateObject("O");
  o.AddComponent<Recorder>(&journal);
  journal.clear();
  o.transform().SetParent(&off.transform());
  // The change takes effect inside SetParent, without a step, and brings the same OnDisable as
  // switching off directly.
  EXPECT_EQ(journal, (Journal{"O.OnDisable"}));
  EXPECT_FALSE(o.activeInHierarchy());
}

TEST_F(LifecycleTest, SceneLoadReplacesObjectsButKeepsTheOnesAskedFor) {
  auto& kept = world.CreateObject("Kept");
  // Without this the scene load would remove Kept along with Gone.
  world.KeepAcrossLoads(kept);
  world.CreateObject("Gone").AddComponent<Recorder>(&journal);
  journal.clear();
  content.AddScene("Next", Engine::Json::parse(R"({"type": "Scene", "name": "Next", "objects": [{"name": "Fresh"}]})"));
  world.LoadScene("Next");
  EXPECT_NE(world.Find("/Gone"), nullptr) << "a scene change waits for the end of the frame";
  Step();
  EXPECT_EQ(world.sceneName(), "Next");
  EXPECT_EQ(world.Find("/Gone"), nullptr);
  EXPECT_NE(world.Find("/Kept"), nullptr);
  EXPECT_NE(world.Find("/Fresh"), nullptr);
  // Gone still lives through the whole frame in which the load was asked for, so it gets its Start
  // and Update before it is disabled and destroyed.
  EXPECT_EQ(journal, (Journal{"Gone.Start", "Gone.Update", "Gone.OnDisable", "Gone.OnDestroy"}));
}

}  // namespace
