/*
 * Plays finger strokes against small canvases built from JSON and checks who receives the
 * resulting clicks, drags and hits. Down, Move and Up run a frame each, so a component's Update
 * can question the event system in the middle of a stroke. Clicks are counted by a hook written
 * into the button's JSON, while drags are logged by a recorder component and compared afterwards.
 * Points are screen pixels with y growing upward, on a screen whose middle is (540, 960).
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/reflection/Operations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "UiTestWorld.h"

namespace {

using Engine::Vector2;
using Points = std::vector<Vector2>;

// Writes the drag events it receives, with their deltas and what was under the finger.
class DragRecorder : public Engine::Component,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
  ENGINE_TYPE_NAME(DragRecorder)

 public:
  // Objects are kept as names rather than handles, so an entry can still be compared after they
  // are gone.
  struct Heard {
    std::string what;
    Vector2 delta;
    std::vector<std::string> hovered;
  };
  std::vector<Heard> heard;

  void OnBeginDrag(Engine::PointerEventData& d) override { Note("begin", d); }
  void OnDrag(Engine::PointerEventData& d) override { Note("drag", d); }
  void OnEndDrag(Engine::PointerEventData& d) override { Note("end", d); }

 private:
  void Note(const char* what, const Engine::PointerEventData& d) {
    Heard h{what, d.delta, {}};
    for (const auto& o : d.hovered) h.hovered.push_back(o ? o->name() : "gone");
    heard.push_back(std::move(h));
  }
};

// A handle that hands its drags on to its parent, as a list item hands a vertical drag to
// the list it sits in.
class PassOnDrag : public Engine::Component, public Engine::IBeginDragHandler, public Engine::IDragHandler {
  ENGINE_TYPE_NAME(PassOnDrag)

 public:
  int drags = 0;
  void OnBeginDrag(Engine::PointerEventData& d) override {
    Engine::GameObject* parent = &transform().parent()->gameObject();
    // Changing the receiver in the event data sends the drags and the end that follow to the
    // parent. Without it they would keep coming here and count in drags.
    d.pointerDrag = parent->handle();
    // This object has already been given the begin event, so it is passed on by hand. Otherwise
    // the parent would get drags without ever hearing a begin.
    Engine::ExecuteEvents::Execute(parent, d, &Engine::IBeginDragHandler::OnBeginDrag);
  }
  void OnDrag(Engine::PointerEventData&) override { ++drags; }
};

// Asks the interface about finger 0 in its Update, as the game's touch code does.
class OverInterfaceProbe : public Engine::Component {
  ENGINE_TYPE_NAME(OverInterfaceProbe)

 public:
  std::vector<bool> seen;

 protected:
  void Update() override {
    const Engine::EventSystem* es = Engine::EventSystem::current();
    seen.push_back(es && es->IsPointerOverGameObject(0));
  }
};

class EventSystemTest : public TestSupport::UiTestWorld {
 protected:
  EventSystemTest() {
    // The canvases name these two types in JSON, so they are registered before anything is built.
    // OverInterfaceProbe is added from code by its C++ type instead.
    content.types().AddComponent<DragRecorder>();
    content.types().AddComponent<PassOnDrag>();
  }
  // A 200 x 100 button in the middle of the screen, (440, 910) to (640, 1010).
  void BuildButton(bool interactable = true) {
    // The label is a child lying on top of the button, so a tap in the middle hits the label first
    // and the click has to find its way up to the parent.
    BuildUi(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
        {"type": "Button", "interactable": )" + std::string(interactable ? "true" : "false") +
            R"(, "onClick": )" + CountHook().dump() + R"(}],
       "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Play"}]}]}]})");
  }
  static constexpr Vector2 kOn{540, 960};
  static constexpr Vector2 kOff{540, 400};
};

// What decides a click is where the stroke starts and where it ends. {kOn, kOff, kOn, kOn} strays
// 560 pixels and still clicks once, while {kOff, kOn, kOn} lifts on the button and does not click.
// The wobble of (4, 3) is 5 pixels long.
TEST_F(EventSystemTest, AButtonClicksOnAPressAndReleaseOverItOnly) {
  struct Case {
    const char* name;
    bool interactable;
    Points stroke;
    int clicks;
  } cases[] = {
      {"a tap", true, {kOn, kOn}, 1},
      {"a tap on its label", true, {{520, 950}, {520, 950}}, 1},
      {"a wobble under the drag threshold", true, {kOn, kOn + Vector2{4, 3}, kOn + Vector2{4, 3}}, 1},
      {"released elsewhere", true, {kOn, kOff, kOff}, 0},
      {"slid off and back on before lifting", true, {kOn, kOff, kOn, kOn}, 1},
      {"pressed beside it and released over it", true, {kOff, kOn, kOn}, 0},
      {"not interactable", false, {kOn, kOn}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearWorld();
    BuildButton(c.interactable);
    int heard = 0;
    // Declared after heard and so destroyed before it, which keeps the captured reference valid
    // for as long as the subscription exists.
    const Engine::Subscription listening = Get<Engine::Button>("/Canvas/Play").onClick.Subscribe([&heard] { ++heard; });
    Stroke(c.stroke);
    // Two more frames after the lift, so a click that came late or twice would show up in the
    // counts.
    Step(2);
    EXPECT_EQ(counter->calls, c.clicks) << "the designer's hook";
    EXPECT_EQ(heard, c.clicks) << "the code listener";
  }
}

TEST_F(EventSystemTest, ScriptsClickAButtonByOperationAsATapWould) {
  BuildButton();
  EXPECT_TRUE(Engine::CallOperation(Object("/Canvas/Play"), "Button.Click", Engine::Json::array()).error.empty());
  EXPECT_EQ(counter->calls, 1);
  Get<Engine::Button>("/Canvas/Play").interactable = false;
  Engine::LogCapture log;
  Engine::CallOperation(Object("/Canvas/Play"), "Button.Click", Engine::Json::array());
  EXPECT_EQ(counter->calls, 1);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "not interactable"));
}

// The finger's owner is settled where it goes down. The probe records what scripts see during a
// frame, and the direct calls to es ask between frames.
TEST_F(EventSystemTest, AFingerThatWentDownOnTheInterfaceIsTheInterfacesUntilItLifts) {
  BuildButton();
  auto& probe = world.CreateObject("Probe").AddComponent<OverInterfaceProbe>();
  const auto* es = Engine::EventSystem::current();
  ASSERT_TRUE(es);

  Down(kOn);
  EXPECT_EQ(probe.seen.back(), true) << "Updates see it in the very frame the finger goes down";
  Move(kOff);
  EXPECT_TRUE(es->IsPointerOverGameObject(0)) << "still the interface's after leaving the button";
  Up(kOff);
  EXPECT_EQ(probe.seen.back(), true) << "including the frame it lifts";
  Step();
  EXPECT_FALSE(es->IsPointerOverGameObject(0)) << "no finger, nothing over the interface";

  probe.seen.clear();
  Stroke({kOff, kOn, kOn});
  EXPECT_EQ(probe.seen, (std::vector<bool>{false, false, false}))
      << "a stroke begun on the playfield stays the game's even across a button";
  EXPECT_EQ(counter->calls, 0);
  EXPECT_FALSE(es->IsPointerOverGameObject(3)) << "a finger never seen";
}

// Spill is a child of Window, which sits at (540, 1460), but is shifted 500 down. That puts it
// over the button, while the mask's opening is (440, 1410) to (640, 1510), so it can be hit only
// once it is moved back. The veil covers the whole screen and turns up at both points.
TEST_F(EventSystemTest, TouchesLandOnTheFrontMostTargetAcrossCanvasesAndMasks) {
  BuildButton();
  BuildUi(R"({"name": "Popup", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
    {"name": "Veil", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0.5]}]},
    {"name": "Glass", "components": [
       {"type": "RectTransform", "sizeDelta": [1000, 1000]}, {"type": "Image", "raycastTarget": false}]},
    {"name": "Window", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, 500], "sizeDelta": [200, 100]}, {"type": "RectMask2D"}],
     "children": [{"name": "Spill", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, -500], "sizeDelta": [200, 100]}, {"type": "Image"}]}]}]})");
  std::vector<Engine::Handle<Engine::GameObject>> hits;
  auto names = [&](Vector2 at) {
    // The list is reused without being emptied here, so the exact comparisons also require
    // RaycastAll to replace its earlier contents.
    Engine::EventSystem::RaycastAll(at, hits);
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h->name());
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(kOn), (Names{"Veil", "Label", "Play"}))
      << "the popup canvas first; no Glass (not a raycast target) and no Spill (outside its mask's window)";
  Tap(kOn);
  EXPECT_EQ(counter->calls, 0) << "the veil takes the tap";

  Get<Engine::Canvas>("/Popup").SetSortingOrder(-1);
  EXPECT_EQ(names(kOn), (Names{"Label", "Play", "Veil"}));
  Tap(kOn);
  EXPECT_EQ(counter->calls, 1);

  EXPECT_EQ(names({540, 1460}), (Names{"Veil"}))
      << "a mask with no graphic of its own takes no touches";
  Object("/Popup/Window/Spill").GetComponent<Engine::RectTransform>()->anchoredPosition = {0, 0};
  EXPECT_EQ(names({540, 1460}), (Names{"Spill", "Veil"}));
}

// The press is at (540, 960), and (580, 990) is the first point past the threshold. The begin has
// a zero delta, then the drags carry (40, 30), (20, 110) and (20, 10), which add up to (80, 150).
// The small movement held back at first is thus delivered with the first drag, not lost.
TEST_F(EventSystemTest, ADragBeginsPastTheThresholdAndItsDeltasAddUpToTheWholeMovement) {
  BuildUi(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Board", "components": [{"type": "RectTransform", "sizeDelta": [800, 800]}, {"type": "Image"}, {"type": "DragRecorder"}],
     "children": [{"name": "Tile", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
  auto& board = Get<DragRecorder>("/Canvas/Board");
  const Points stroke{{540, 960}, {545, 962}, {580, 990}, {600, 1100}, {620, 1110}};
  Down(stroke[0]);
  Move(stroke[1]);
  EXPECT_TRUE(board.heard.empty()) << "5 pixels is under the threshold";
  Move(stroke[2]);
  Move(stroke[3]);
  Up(stroke[4]);  // the lift moves too

  std::vector<std::string> order;
  Vector2 sum;
  for (const auto& h : board.heard) {
    order.push_back(h.what);
    sum += h.delta;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
  EXPECT_EQ(board.heard.front().delta, Vector2{});
  EXPECT_EQ(board.heard[1].delta, (Vector2{40, 30})) << "the first drag carries the movement since the press";
  EXPECT_EQ(sum, stroke.back() - stroke.front());
  EXPECT_EQ(board.heard.front().hovered, (std::vector<std::string>{"Tile", "Board"})) << "top first";
  EXPECT_EQ(board.heard[2].hovered, (std::vector<std::string>{"Board"})) << "the finger has left the tile";
}

// The press lands on Item, which redirects the drag in its begin. The 40 pixel move gives begin
// and drag, the next move a drag, and the lift at an unchanged point only the end.
TEST_F(EventSystemTest, ADragCanBeHandedOnToAnotherReceiver) {
  BuildUi(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [800, 800]}, {"type": "Image"}, {"type": "DragRecorder"}],
     "children": [{"name": "Item", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "PassOnDrag"}]}]}]})");
  Stroke({{540, 960}, {540, 1000}, {540, 1050}, {540, 1050}});
  std::vector<std::string> order;
  for (const auto& h : Get<DragRecorder>("/Canvas/List").heard) order.push_back(h.what);
  EXPECT_EQ(order, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  EXPECT_EQ(Get<PassOnDrag>("/Canvas/List/Item").drags, 0);
}

TEST_F(EventSystemTest, OneIsMadeWhenNeededAndOnePlacedInTheSceneTakesOver) {
  EXPECT_FALSE(Engine::EventSystem::current()) << "no interface, no event system";
  BuildButton();
  Engine::EventSystem* made = Engine::EventSystem::current();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->gameObject().Path(), "/EventSystem");

  Engine::LogCapture log;
  BuildUi(R"({"name": "Input", "components": [{"type": "EventSystem", "pixelDragThreshold": 20}]})");
  EXPECT_EQ(Engine::EventSystem::current(), Object("/Input").GetComponent<Engine::EventSystem>());
  // The placed system is current at once, but the made one is looked for only after a frame has
  // run. The pointer in made must not be used from here on.
  Step();
  EXPECT_FALSE(world.Find("/EventSystem")) << "the one made on demand is gone";
  Tap(kOn);
  EXPECT_EQ(counter->calls, 1) << "one click, from one event system";

  // A second placed system gets a warning, and the next tap must still add just one click.
  BuildUi(R"({"name": "Extra", "components": [{"type": "EventSystem"}]})");
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "stays idle"));
  Tap(kOn);
  EXPECT_EQ(counter->calls, 2);
}

}  // namespace
